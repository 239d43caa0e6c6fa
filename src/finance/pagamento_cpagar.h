#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>

namespace kv {

class App;

// A listed payable as the payables listing's grid holds it, every cell as typed.
struct LinhaCpagar {
    qint64 chave = 0;   // CHAVEPRIMARIA
    QString vencimento; // "dd/mm/yyyy"
    QString descricao;
    QString documento; // the account item
    QString valor;
    QString pagamento; // "dd/mm/yyyy" or empty
    QString valor_pago;
    QString ok; // "X", "x" or empty: settled
};

struct ResultadoCpagar {
    bool ok = false;
    QString erro; // the message to show when not ok
};

// Pays the payable of the row from the account whose code stands for the number in
// `contaSaida`, in one transaction with its audit record.
ResultadoCpagar pagarContaPagar(App& app, const LinhaCpagar& linha, const QString& contaSaida);

// Stores the rows as edited, in one transaction with an audit record per row.
ResultadoCpagar alterarContasPagar(App& app, const QList<LinhaCpagar>& linhas);

} // namespace kv
