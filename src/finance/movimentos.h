#pragma once

#include "platform/numero_digitado.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class App;
class Database;

// A movement as the entry grid holds it: the cells as typed, and the accounts its two codes
// resolved to when the cursor left them, so that the save moves money between those very
// accounts.
struct MovimentoDigitado {
    QString data; // "dd/mm/yyyy" (or any shape converter_data reads); empty: the row is skipped
    QString codigoOrigem;
    QString descricaoOrigem;
    QString codigoDestino;
    QString descricaoDestino;
    QString historico;
    QString valor;
    qint64 idOrigem = 0; // CONTAS.ID; 0 when the code found no account
    qint64 idDestino = 0;
};

struct ResultadoMovimentos {
    bool ok = false;
    // Why nothing was written: a row refused (shown as it is), or the database's description
    // (shown after "Ocorreu o erro: "). Both empty when the audit routine already told why.
    QString recusa;
    QString erro;
    int gravados = 0;
};

// Saves the dated rows, all or none in one transaction: the origin's balance goes down and the
// destination's up by the amount (an empty balance counts 0), a MOVIMENTO row records it and,
// when the destination is linked to an expense account (CONTABILIDADE of a numeric value above
// 0), a cash-flow outflow in FLUXO with its audit record. A row with an account that did not
// resolve, the same account on both sides, an invalid date or an amount that is not a number above
// 0 refuses the whole save before anything is written; so does a read-only operator, and a balance
// that would pass the largest typed amount rolls it all back.
ResultadoMovimentos gravarMovimentos(App& app, const std::vector<MovimentoDigitado>& linhas);

// The amount of a movement as typed in its "Valor R$" cell: "," or "." before the decimals,
// never negative; blank reads 0 (a dated row still needs an amount above 0 to be saved).
NumeroDigitado lerValorMovimento(const QString& texto);

// Whether MOVIMENTO holds any row.
bool haMovimentos(Database& db);

// The account list of the movement listing: "(Todas)" with number 0, then every account by
// name, each its name in 30 characters and its number right-aligned in 5.
QStringList itensContasMovimento(Database& db);

// What the movement listing selects.
struct FiltroMovimentos {
    QDate inicio;
    QDate fim;
    qint64 conta = 0; // the account's number; 0 for every account
    bool credito = false;
    bool debito = false;
};

// The movements of the period by date, each as the listing's cells: date dd/mm/yyyy, origin
// code and name, destination code and name, the amount without sign "0.00", the history.
// With one account, "Crédito" takes the rows whose destination stands for its number,
// "Débito" those whose origin does, both either; neither box lists nothing, nor does an
// invalid start date.
std::vector<QStringList> listarMovimentos(Database& db, const FiltroMovimentos& filtro);

// The period statement of the listing (first day, the day after the last), for its plan.
QString consultaMovimentosPeriodo();

} // namespace kv
