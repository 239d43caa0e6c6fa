#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace kv {

class App;

// A payable's columns as the listing read them from CPAGAR (NULL read as "" or 0), so that a
// save can tell whether another machine changed the row since.
struct CpagarLido {
    qint64 chave = 0;
    QString vencimento; // as stored, "YYYY-MM-DD"
    QString descricao;
    QString documento;
    Money valor;
    QString pagamento;
    Money valor_pago;
    qint64 baixa = 0;
    friend bool operator==(const CpagarLido&, const CpagarLido&) = default;
};

// The condition, after the key's, that a CPAGAR row still holds what was read (NULLs compared as
// they were read), and its values: a SQLite file gives a deleted payable's key to the next one
// saved, so the key alone may name another payable.
extern const QString kComoLidoCpagar;
QVariantList valoresLidosCpagar(const CpagarLido& l);

// A listed payable as the payables listing's grid holds it, every cell as typed.
struct LinhaCpagar {
    qint64 chave = 0;   // CHAVEPRIMARIA
    QString vencimento; // "dd/mm/yyyy"
    QString descricao;
    QString documento; // the account item
    QString valor;
    QString pagamento; // "dd/mm/yyyy" or empty
    QString valor_pago;
    QString ok;        // "X", "x" or empty: settled
    int linha = 0;     // the grid row, as messages name it; 0: the place in the list
    CpagarLido lido{}; // the row as it was read
};

// The captions of the listing's amount columns, which name them in a refusal.
extern const QString kColunaValorLstcpag;
extern const QString kColunaValorPagoLstcpag;

struct ResultadoCpagar {
    bool ok = false;
    QString erro; // the message to show when not ok
    // The key of the row another machine changed or deleted since it was read: the message
    // is shown as it is and the row read again.
    qint64 reler = 0;
    std::vector<CpagarLido> gravadas{}; // the rows an edit stored, as they now are
};

// Pays the payable of the row from the account whose code stands for the number in
// `contaSaida`, in one transaction with its audit record. A blank payment date is the due date,
// a blank or zero paid amount the amount due; the paid amount and the payment date go alike to
// FLUXO, MOVIMENTO and the account's SALDO. Paid in full, the payable is deleted; paid in part,
// it stays open for the rest. Amounts are read as valorLancamento reads them. Refused, with
// nothing written, for a read-only operator, a blank or unknown account, a payable no longer
// there, a bad date or amount (the message names the cell), a paid amount above the amount due
// and a balance that would pass the largest typed amount. The payable must still hold what was
// read (`linha.lido`): paid, edited or deleted meanwhile on another machine, it is refused with
// `reler` set.
ResultadoCpagar pagarContaPagar(App& app, const LinhaCpagar& linha, const QString& contaSaida);

// Stores the rows as edited, each by its key, in one transaction with an audit record per row:
// the settled flag follows the mark (a blank one un-settles) and CODIGO_CONTA the account item.
// Every row is checked first: a bad date or amount (the message names its row and cell), a key
// no longer in CPAGAR, or a row that no longer holds what was read (another machine changed
// it; `reler` set) stores none. Rows without a key, and rows whose cells still say what was
// read, are left out.
ResultadoCpagar alterarContasPagar(App& app, const QList<LinhaCpagar>& linhas);

} // namespace kv
