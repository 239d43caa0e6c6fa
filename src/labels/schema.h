#pragma once

#include <QString>

namespace kv {

class Database;
class Paths;

// The label layouts of the directly driven printers (one of the store's shared databases):
// TERMICA1 (TSC) and TERMICA2 (Datamax) hold the layout in use, TERMICA1_PADRAO and
// TERMICA2_PADRAO its factory default; each is read through its first row
// (labels/layouts_termica.h).
inline constexpr char kArquivoTermica[] = "TERMICA.MDB";

// Makes the four tables where missing and gives each table that has no row its factory layout,
// in one transaction.
void criarEsquemaTermica(Database& db);
// Opens (creating when missing) the data folder's layout database and makes its tables; false
// with the reason in *erro.
bool abrirTermica(Database& db, const Paths& paths, QString* erro);

// The label-sheet database "dados\pimaco.mdb" (one of the store's shared databases): table
// `pimaco`, one record per position of a label sheet.
inline constexpr char kArquivoPimaco[] = "pimaco.mdb";

// The main database's tables of sheet prints: the report work table `creport` (positions 0 to
// 5, then the row's order and the key of the print job that wrote it) and the one-row poster
// settings `CARTAZ`. A `creport` made before print jobs had keys is made afresh: it only ever
// holds the rows of a print under way.
void criarEsquemaEtiquetas(Database& db);
void criarEsquemaPimaco(Database& db);
// Opens the data folder's label-sheet database (creating it when missing) and makes its table;
// false with the reason in *erro.
bool abrirPimaco(Database& db, const Paths& paths, QString* erro);

} // namespace kv
