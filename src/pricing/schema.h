#pragma once

#include <QString>

namespace kv {

class Database;
class Paths;

// The main database's table of the whole store's daily sale totals, `tvendas` (`data` ISO date,
// `Valor` money). The margin report reads it; the checkouts' side fills it. Gives the exits of an
// older store their unit cost column. The quotation tables:
// - `COTACOES` (`ORDEM`, `NOME_DA_COTACAO`, `USANDO` "1" for the model in use, "0" otherwise);
// - `COTACAOPROD` (`MODELO`, `LINHA` 1.. in the saved order, `CODIGO` 13 digits or the free
//   line's number, `PRODUTO`, `ULTIMOPRECO` money or Null, `ULTIMADATA` ISO date or Null);
// - `COTACAO`, one answer per line, supplier and model (`CHAVEPRIMARIA` numbered by the
//   engine, `MODELO`, `FORNECEDOR` up to 50 characters, `CODIGO`, `DESCRICAO`, `ULTIMOPRECO`,
//   `ULTIMADATA`, `PRECOOFERECIDO` money, 0 for no offer, `DATACOTACAO` ISO date).
void criarEsquemaPrecos(Database& db);

// The cents-rounding rules of the percent readjust (one of the store's shared databases):
// `ARREDONDAMENTO`, one rule per row, consulted in `SEQUENCIA` order; `TEM` the two cents
// digits a computed price has, `SERA` the two it gets.
inline constexpr char kArquivoArredonda[] = "arredonda.MDB";
void criarEsquemaArredonda(Database& db);
// Opens the data folder's rounding database, making it and its table when missing; false with
// the reason in *erro.
bool abrirArredonda(Database& db, const Paths& paths, QString* erro);

} // namespace kv
