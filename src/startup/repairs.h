#pragma once

#include <QString>

namespace kv {

class App;
class Paths;

// One-time repairs of the main database that start-up runs. A marker file in the data folder
// records that a repair was done, so that it runs once per installation. A failure is shown as
// "Ocorreu o erro: " + its description, leaves the data as it was and writes no marker; start-up
// goes on and the repair runs again at the next start.

// When configuration item 57 upper-cased is "S" and "DADOS\ELGIN.TXT" is missing: numbers
// PRODUTOS.PRECO1 1, 2, 3 ... in table order, then creates the empty marker. True when it ran.
bool numerar_preco1(App& app);

// When "DADOS\SERVICO.TXT" is missing: gives the FLUXO rows the old program left the account code
// their description names (contaFluxoCorrigida) and then writes the marker. Only such rows: an
// outflow whose account is no expense account (DESPESAS) gets the corrected code when that one
// is; a row that already names an expense account, as every payment this program books does,
// and money that came in are left as they are. The marker follows the stored repair, so a
// repair that stops half way is done again. True when it ran.
bool corrigir_contas_fluxo(App& app);

// Writes the cash-flow repair's marker "DADOS\SERVICO.TXT", the line "1": a store this program
// makes holds no row of the old program. False with the reason in *erro.
bool marcarContasFluxoCorrigidas(const Paths& paths, QString* erro);

// The account code the cash-flow repair leaves on a row with this description and code:
// the number after "Doc." when above 0 ("0.0" format below 1), "0.1" for "Doc.DUPLICATA" and
// "Pg. :Forn.", and then at most two characters after the first ".".
QString contaFluxoCorrigida(const QString& descricao, const QString& conta);

} // namespace kv
