/*
 * Turns the rows typed in the payables grid into CPAGAR records, and supplies the supplier name
 * and the wording for an invoice's payable. gravarLancamentos passes over the rows twice: first it
 * only checks amounts and returns a refusal, then a callback inserts one row at a time and returns
 * its audit text. Dates are not part of the first pass; a bad one surfaces as a DbError inside the
 * callback.
 */
#include "finance/cpagar.h"

#include "finance/despesas.h"
#include "platform/db.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QSqlQuery>

namespace kv {

namespace {

// What an empty text column stores.
QString ouUmBrancoCpagar(const QString& texto) {
    // Only a truly empty text is replaced; one made of several blanks is stored as typed.
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

QDate dataOuFalha(const QString& texto) {
    const std::optional<QDate> dia = dataLancamento(texto);
    if (!dia) throw DbError(QStringLiteral("a data \"%1\" não é válida").arg(texto.trimmed()));
    return *dia;
}

} // namespace

const QString kColunaValorCpagar = QStringLiteral("Valor R$");
const QString kColunaValorPagoCpagar = QStringLiteral("Valor Pago R$");

ResultadoLancamentoGrade gravarLancamentos(App& app, const std::vector<LancamentoCpagar>& linhas) {
    ResultadoLancamentoGrade r;
    if (!podeGravarFicha(app.state)) {
        r.erro = QStringLiteral("Operador sem permissão para gravar contas a pagar.");
        return r;
    }
    // Every amount reads before anything is stored: one that does not stores none.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LancamentoCpagar& l = linhas[i];
        if (l.vencimento.trimmed().isEmpty()) continue;
        const int linha = int(i) + 1;
        r.erro = recusaValorLancamento(l.valor, kColunaValorCpagar, linha);
        if (r.erro.isEmpty())
            r.erro = recusaValorLancamento(l.valor_pago, kColunaValorPagoCpagar, linha);
        if (!r.erro.isEmpty()) return r;
    }
    Database& db = app.mercado();
    return gravarLinhasLancamento(app, linhas.size(), [&](std::size_t i) -> std::optional<QString> {
        const LancamentoCpagar& l = linhas[i];
        // Must be the same test as in the checking pass, or an amount nobody checked would reach
        // the INSERT.
        if (l.vencimento.trimmed().isEmpty()) return std::nullopt;
        const QDate vencimento = dataOuFalha(l.vencimento);
        // A null of string type, bound as NULL unless a payment date was typed.
        QVariant pagamento = QVariant(QMetaType(QMetaType::QString));
        if (!l.pagamento.trimmed().isEmpty())
            pagamento = dataOuFalha(l.pagamento).toString(Qt::ISODate);
        const QString documento = ouUmBrancoCpagar(l.conta);
        // BAIXA follows the paid mark alone: a row with a payment date but a blank mark is stored
        // with 0. The account text goes whole into DOCUMENTO, and its code into CODIGO_CONTA.
        db.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, DESCRICAO, DOCUMENTO, VALOR, "
                               "DATAPAGAMENTO, VALORPAGO, BAIXA, CODIGO_CONTA) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {vencimento.toString(Qt::ISODate), ouUmBrancoCpagar(l.descricao), documento,
                 valorLancamento(l.valor, kColunaValorCpagar).dinheiro.toDb(), pagamento,
                 valorLancamento(l.valor_pago, kColunaValorPagoCpagar).dinheiro.toDb(),
                 l.paga.trimmed().isEmpty() ? 0 : 1, codigoDoItemDespesa(l.conta)});
        return QStringLiteral("Inclusão da Conta a Pagar ") + l.descricao + QLatin1Char(' ') +
               documento.trimmed() + QLatin1Char(' ') + l.conta;
    });
}

std::optional<QString> fantasiaDoFornecedor(Database& db, const QString& cnpj) {
    // If several suppliers share the CGC, the lowest CODIGO wins, so the answer does not vary
    // between calls.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT FANTASIA FROM FORNECEDORES WHERE CGC = ? ORDER BY CODIGO LIMIT 1"),
        {cnpj.trimmed()});
    if (!proximaLinha(q)) return std::nullopt;
    return q.value(0).toString();
}

QString descricaoNotaFornecedor(const QString& fantasia, const QString& numeroNota) {
    // Only the name is cut: one of 23 characters loses its last three, while the invoice number
    // stays whole.
    return QStringLiteral("Forn. ") + fantasia.left(20) + QStringLiteral(" Ref. NF ") + numeroNota;
}

} // namespace kv
