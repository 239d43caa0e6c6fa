#pragma once

#include "finance/lancamento.h"

#include <QString>
#include <vector>

namespace kv {

class App;

// The captions of the grid's amount columns, which name them in a refusal.
extern const QString kColunaValorCreceber;
extern const QString kColunaValorRecebidoCreceber;

// One row of the receivables entry grid, every cell as typed.
struct LancamentoCreceber {
    QString vencimento; // "dd/mm/yyyy" (or any form the date normaliser takes); empty: not stored
    QString descricao;
    QString valor;
    QString recebimento; // empty while not received
    QString valor_recebido;
    QString paga; // any text: already received
};

// Stores every row with a due date, in grid order. A row marked "Paga" is money already in: one
// FLUXO row (SAIDAENTRADA 1, no account code) dated with the receipt date, else the due date,
// for the received value, else the due value, and no receivable. Any other row is one open
// CRECEBER row: dates as ISO (no receipt date: NULL), a blank description as one blank, the
// amounts as valorLancamento reads them (blank: 0), BAIXA 0, no cheque key; such a row owing
// nothing, or with a received value, is refused (no listing would show it again). Each stored row
// is audited as "Inclusão da Conta a receber " + its description. One transaction, the audit
// records written just before the commit; an amount that does not read or a date that is no day
// (the message names its row) or a failing statement stores nothing and says why. A read-only
// operator stores nothing.
ResultadoLancamentoGrade gravarContasReceber(App& app,
                                             const std::vector<LancamentoCreceber>& linhas);

} // namespace kv
