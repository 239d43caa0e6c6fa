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

} // namespace kv
