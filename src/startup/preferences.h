#pragma once

#include <QString>

namespace kv {

class App;
class Database;

// Per-operator preferences of some windows (check boxes, an option group, grid row counts):
// table PADRONIZACAO (ROTINA the key, OPERADOR, PADRAO the value) of the main database. Keys
// and operators match whatever their letter case.
void criarEsquemaPadronizacao(Database& db);

// The value `operador` stored under `rotina`, blanks around it removed; an empty stored value
// reads back as "0". A key the operator never stored gives `padrao` and stores nothing.
// Throws DbError.
QString ler_padronizacao(Database& db, const QString& rotina, const QString& operador,
                         const QString& padrao = QString());

// Stores `valor` as given (an empty text stays empty) under the operator's key, replacing what
// was there. Throws DbError.
void gravar_padronizacao(Database& db, const QString& rotina, const QString& operador,
                         const QString& valor);

// The largest row count the count preferences take: their boxes hold four digits, and their
// grids and lists are filled row by row.
inline constexpr int kMaiorContagemPadronizacao = 9999;

// A row count kept as a preference ("GRID1", "NUM_VAZIOS" …): the stored count when it is from 1
// to `maximo`; otherwise (none stored, below 1, beyond what the window can show, no number)
// `padrao`, which is stored in its place. Throws DbError.
int ler_contagem_padronizacao(Database& db, const QString& rotina, const QString& operador,
                              int padrao, int maximo = kMaiorContagemPadronizacao);

// The same for the operator of the run (`nome_operador`) in the main database.
QString ler_padronizacao(App& app, const QString& rotina, const QString& padrao = QString());
void gravar_padronizacao(App& app, const QString& rotina, const QString& valor);

// The routine as the windows call it, through the run state: with `padr_modo` 0 it loads
// `padr_rotina` of `nome_operador` into `padr_valor` (a key never stored loads as the empty
// value); any other `padr_modo` saves `padr_valor`. On return `padr_valor` is never empty: an
// empty value becomes "0". A failed load also gives the empty value; a failed save is shown
// ("Ocorreu o erro: ") and leaves `padr_valor` as it was.
void ler_gravar_padronizacao(App& app);

} // namespace kv
