#include "finance/creceber.h"

#include "platform/db.h"
#include "platform/money.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QVariant>

namespace kv {

namespace {

bool vazio(const QString& texto) {
    return texto.trimmed().isEmpty();
}

// The day of a cell, or the whole batch fails naming the grid row.
QString diaOuFalha(const QString& texto, int linha) {
    const std::optional<QDate> dia = dataLancamento(texto);
    if (!dia)
        throw DbError(QStringLiteral("a data \"%1\" da linha %2 não é válida")
                          .arg(texto.trimmed())
                          .arg(linha));
    return dia->toString(Qt::ISODate);
}

// A cell's text as stored: an empty cell is an empty text, not NULL.
QString textoCreceber(const QString& celula) {
    return celula.isNull() ? QString(QLatin1String("")) : celula;
}

} // namespace

const QString kColunaValorCreceber = QStringLiteral("Valor R$");
const QString kColunaValorRecebidoCreceber = QStringLiteral("Valor Receb. R$");

ResultadoLancamentoGrade gravarContasReceber(App& app,
                                             const std::vector<LancamentoCreceber>& linhas) {
    ResultadoLancamentoGrade r;
    if (!podeGravarFicha(app.state)) {
        r.erro = QStringLiteral("Operador sem permissão para gravar contas a receber.");
        return r;
    }
    // Every amount reads before anything is stored: one that does not stores none.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LancamentoCreceber& l = linhas[i];
        if (vazio(l.vencimento)) continue;
        const int linha = int(i) + 1;
        r.erro = recusaValorLancamento(l.valor, kColunaValorCreceber, linha);
        if (r.erro.isEmpty())
            r.erro = recusaValorLancamento(l.valor_recebido, kColunaValorRecebidoCreceber, linha);
        // An open receivable is listed and received only while it is owed something and
        // nothing of it came in: a value left out, or money in without the mark, would leave
        // a row no listing shows again.
        // Marked received, the row is money in: the amount that goes to the cash flow (the
        // received value, or the value when none) must be money.
        if (r.erro.isEmpty() && !vazio(l.paga)) {
            const bool comRecebido = !vazio(l.valor_recebido);
            const QString coluna =
                comRecebido ? kColunaValorRecebidoCreceber : kColunaValorCreceber;
            if (valorLancamento(comRecebido ? l.valor_recebido : l.valor, coluna).dinheiro.isZero())
                r.erro =
                    QStringLiteral("Linha %1: %2 deve ser maior que zero.").arg(linha).arg(coluna);
        }
        if (r.erro.isEmpty() && vazio(l.paga)) {
            if (valorLancamento(l.valor, kColunaValorCreceber).dinheiro.isZero())
                r.erro = QStringLiteral("Linha %1: %2 deve ser maior que zero.")
                             .arg(linha)
                             .arg(kColunaValorCreceber);
            else if (!valorLancamento(l.valor_recebido, kColunaValorRecebidoCreceber)
                          .dinheiro.isZero())
                r.erro = QStringLiteral("Linha %1: marque Paga para o %2 ou apague-o.")
                             .arg(linha)
                             .arg(kColunaValorRecebidoCreceber);
        }
        if (!r.erro.isEmpty()) return r;
    }
    Database& db = app.mercado();
    return gravarLinhasLancamento(app, linhas.size(), [&](std::size_t i) -> std::optional<QString> {
        const LancamentoCreceber& l = linhas[i];
        if (vazio(l.vencimento)) return std::nullopt;
        const int linha = int(i) + 1;
        const QString vencimento = diaOuFalha(l.vencimento, linha);
        const QString recebimento =
            vazio(l.recebimento) ? QString() : diaOuFalha(l.recebimento, linha);
        const Money valor = valorLancamento(l.valor, kColunaValorCreceber).dinheiro;
        const Money recebido =
            valorLancamento(l.valor_recebido, kColunaValorRecebidoCreceber).dinheiro;
        if (!vazio(l.paga)) {
            db.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, SAIDAENTRADA) "
                                   "VALUES (?, ?, ?, 1)"),
                    {recebimento.isEmpty() ? vencimento : recebimento, textoCreceber(l.descricao),
                     (vazio(l.valor_recebido) ? valor : recebido).toDb()});
        } else {
            db.exec(QStringLiteral("INSERT INTO CRECEBER (DATAVENCIMENTO, DESCRICAO, VALOR, "
                                   "DATAPAGAMENTO, VALORPAGO, BAIXA) VALUES (?, ?, ?, ?, ?, 0)"),
                    {vencimento, l.descricao.isEmpty() ? QStringLiteral(" ") : l.descricao,
                     valor.toDb(),
                     recebimento.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                           : QVariant(recebimento),
                     recebido.toDb()});
        }
        return QStringLiteral("Inclusão da Conta a receber ") + l.descricao;
    });
}

} // namespace kv
