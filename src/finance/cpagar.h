#pragma once

#include "finance/lancamento.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class App;
class Database;

// The captions of the grid's amount columns, which name them in a refusal.
extern const QString kColunaValorCpagar;
extern const QString kColunaValorPagoCpagar;

// One row of the payables entry grid, every cell as typed.
struct LancamentoCpagar {
    QString vencimento; // "dd/mm/yyyy" (or any form the date normaliser takes); empty: not stored
    QString descricao;
    QString conta; // the account item ("10.1  USO COZINHA")
    QString valor;
    QString pagamento; // empty while unpaid
    QString valor_pago;
    QString paga; // any text: settled
};

// Stores every row with a due date as one CPAGAR row: the dates as ISO (no payment date: NULL),
// a blank description or account as one blank, the amounts as valorLancamento reads them
// (blank: 0), BAIXA 1 when the row is marked paid, CODIGO_CONTA the account item's code. One
// transaction with an audit record per row, written just before the commit; an amount that does
// not read, a date that is no day or a failing statement stores nothing and says why. A
// read-only operator stores nothing.
ResultadoLancamentoGrade gravarLancamentos(App& app, const std::vector<LancamentoCpagar>& linhas);

// The trade name (FANTASIA) of the supplier with this CGC; nothing when there is none.
std::optional<QString> fantasiaDoFornecedor(Database& db, const QString& cnpj);

// The description of an invoice's payable, the wording the invoice viewer and the payables
// listing find it by: "Forn. " + the first 20 characters of the trade name + " Ref. NF " + the
// number.
QString descricaoNotaFornecedor(const QString& fantasia, const QString& numeroNota);

} // namespace kv
