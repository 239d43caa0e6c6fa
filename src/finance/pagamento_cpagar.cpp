/*
 * Pays one payable from an account, or writes back a list of edited payables. Both paths turn
 * typed cells into dates and amounts before a transaction starts, then write CPAGAR under a
 * condition built from the values read earlier; a write that touches no row ends the operation. A
 * payment goes on to record its entries and lower the account's balance. The audit comes just
 * before the commit, and a return ahead of that commit abandons the earlier writes.
 */
#include "finance/pagamento_cpagar.h"

#include "common/periodo.h"
#include "finance/conflito_financeiro.h"
#include "finance/contas.h"
#include "finance/despesas.h"
#include "finance/lancamento.h"
#include "finance/listagem_cpagar.h"
#include "platform/db.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QDate>
#include <QStringList>
#include <exception>
#include <optional>

namespace kv {

namespace {

// Dates are stored in this form and compared with `lido` in it, so changing it would make
// untouched dates look edited.
const QString kIsoPagamentoCpagar = QStringLiteral("yyyy-MM-dd");
const QString kTelaPagamentoCpagar = QStringLiteral("dd/MM/yyyy");
const QString kFalhaAuditoria = QStringLiteral("a auditoria não pôde ser gravada.");

// A date cell as typed in any of the forms the date normaliser takes.
std::optional<QDate> lerData(const QString& texto) {
    return dataDigitada(converter_data(texto.trimmed()));
}

// A missing date becomes a null of text type, which binds as NULL rather than as an empty text.
QVariant textoOuNulo(const std::optional<QDate>& data) {
    return data ? QVariant(data->toString(kIsoPagamentoCpagar))
                : QVariant(QMetaType(QMetaType::QString));
}

// Nothing written for the key: another machine changed the row since the read, or deleted it
// (`excluida` then says so).
ResultadoCpagar recusaOutraMaquinaCpagar(Database& db, qint64 chave, const QString& excluida) {
    // The query selects a constant, so a valid result means the row exists, whatever its columns
    // hold.
    const bool existe =
        db.scalar(QStringLiteral("SELECT 1 FROM CPAGAR WHERE CHAVEPRIMARIA = ?"), {chave})
            .isValid();
    return {false, existe ? mensagemOutraMaquina() : excluida, chave};
}

QString textoDoErroPagamento(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

// Starts with AND because it is appended straight after the key's condition. COALESCE is needed
// since `NULL = ?` is never true in SQL. The seven placeholders must stay in the order of
// valoresLidosCpagar, or one column would be compared with another's value and untouched rows
// refused.
const QString kComoLidoCpagar = QStringLiteral(
    " AND COALESCE(DATAVENCIMENTO, '') = ? AND COALESCE(DESCRICAO, '') = ? AND "
    "COALESCE(DOCUMENTO, '') = ? AND COALESCE(VALOR, 0) = ? AND COALESCE(DATAPAGAMENTO, '') = ? "
    "AND COALESCE(VALORPAGO, 0) = ? AND COALESCE(BAIXA, 0) = ?");

QVariantList valoresLidosCpagar(const CpagarLido& l) {
    // A null QString would bind NULL, which equals nothing.
    const auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    // Same order as the placeholders of kComoLidoCpagar; the key is left out because the callers
    // put it in front.
    return {texto(l.vencimento),
            texto(l.descricao),
            texto(l.documento),
            l.valor.toDb(),
            texto(l.pagamento),
            l.valor_pago.toDb(),
            l.baixa};
}

const QString kColunaValorLstcpag = QStringLiteral("Valor");
const QString kColunaValorPagoLstcpag = QStringLiteral("Valor Pago");

ResultadoCpagar pagarContaPagar(App& app, const LinhaCpagar& linha, const QString& contaSaida) {
    if (!podeGravarFicha(app.state))
        return {false, QStringLiteral("Operador sem permissão para pagar contas.")};
    const QString codigo = contaSaida.trimmed();
    if (codigo.isEmpty()) return {false, QStringLiteral("É obrigatório o uso da conta Pagadora!")};
    const std::optional<QDate> vencimento = lerData(linha.vencimento);
    if (!vencimento) return {false, QStringLiteral("Data de vencimento inválida!")};
    // The due date is already validated, so a blank cell can borrow it; a payment date typed
    // wrongly is refused, not replaced.
    const std::optional<QDate> pagamento =
        linha.pagamento.trimmed().isEmpty() ? vencimento : lerData(linha.pagamento);
    if (!pagamento) return {false, QStringLiteral("Data de pagamento inválida!")};
    const NumeroDigitado lidoDevido = valorLancamento(linha.valor, kColunaValorLstcpag);
    if (!lidoDevido.ok()) return {false, lidoDevido.erro};
    const NumeroDigitado lidoPago = valorLancamento(linha.valor_pago, kColunaValorPagoLstcpag);
    if (!lidoPago.ok()) return {false, lidoPago.erro};
    const Money devido = lidoDevido.dinheiro;
    Money pago = lidoPago.dinheiro;
    // Zero means paid in full: with 150.00 due, `pago` becomes 150.00 and the DELETE below is
    // chosen.
    if (pago.isZero()) pago = devido;
    if (pago > devido)
        return {false, QStringLiteral("O valor pago não pode ser maior que o valor da conta.")};

    Database& db = app.mercado();
    try {
        Transaction t(db);
        const std::optional<Conta> conta = contaDigitada(db, codigo);
        if (!conta) return {false, QStringLiteral("Conta não cadastrada!")};
        // Read before the write, because a full payment deletes the row while its account code is
        // still needed for FLUXO and MOVIMENTO.
        const QVariantList cpagar = db.linha(
            QStringLiteral("SELECT CODIGO_CONTA, DOCUMENTO FROM CPAGAR WHERE CHAVEPRIMARIA = ?"),
            {linha.chave});
        if (cpagar.isEmpty()) return {false, financeiro::mensagemContaPagarExcluida(), linha.chave};
        QString codigoConta = cpagar.at(0).toString().trimmed();
        // A payable without an account code takes the one for its stored document, not for the
        // text in the grid cell.
        if (codigoConta.isEmpty()) codigoConta = codigoDoItemDespesa(cpagar.at(1).toString());

        // What is left unpaid stays payable; a full payment settles the payable by removing it.
        // Either only while the row holds what was read: a payment made meanwhile on another
        // machine is not paid twice.
        const QVariantList lidos = valoresLidosCpagar(linha.lido);
        // With 100.00 due and 30.00 paid, the UPDATE leaves VALOR at 70.00 and clears the payment
        // columns, so the rest stands as an unpaid payable; with 100.00 paid, the DELETE runs. The
        // remainder is bound before the key, and the values read come last.
        const int escritas =
            pago == devido
                ? db.execCount(QStringLiteral("DELETE FROM CPAGAR WHERE CHAVEPRIMARIA = ?") +
                                   kComoLidoCpagar,
                               QVariantList{linha.chave} + lidos)
                : db.execCount(QStringLiteral("UPDATE CPAGAR SET VALOR = ?, VALORPAGO = 0, "
                                              "DATAPAGAMENTO = NULL, BAIXA = 0 WHERE "
                                              "CHAVEPRIMARIA = ?") +
                                   kComoLidoCpagar,
                               QVariantList{(devido - pago).toDb(), linha.chave} + lidos);
        // Leaving here keeps a payment that settled nothing out of FLUXO, MOVIMENTO and the
        // balance.
        if (escritas == 0)
            return recusaOutraMaquinaCpagar(db, linha.chave,
                                            financeiro::mensagemContaPagarExcluida());

        const QString doc = linha.descricao + QStringLiteral(" Doc.") + linha.documento;
        const QString dia = pagamento->toString(kIsoPagamentoCpagar);
        db.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                               "SAIDAENTRADA) VALUES (?, ?, ?, ?, 0)"),
                {dia,
                 QStringLiteral("Pg. :") + doc + QStringLiteral(" C/Conta: ") + codigo +
                     QStringLiteral(" em ") + pagamento->toString(kTelaPagamentoCpagar),
                 pago.toDb(), codigoConta});
        db.exec(QStringLiteral("INSERT INTO MOVIMENTO (data, codigoorigem, descricaoorigem, "
                               "codigodestino, descricaodestino, valor, CODIGO_CONTA) "
                               "VALUES (?, '0', ?, ?, ?, ?, ?)"),
                {dia, QStringLiteral("Pagamento da Conta :") + doc, codigo, conta->descricao,
                 pago.toDb(), codigoConta});
        // The negated amount lowers the balance. Outcomes other than Movido return before the
        // commit, which drops the CPAGAR change and both entries as well.
        switch (moverSaldoConta(db, conta->id, -pago)) {
        case SaldoMovido::Movido:
            break;
        case SaldoMovido::ContaInexistente:
            return {false, QStringLiteral("Conta não cadastrada!")};
        case SaldoMovido::AcimaDoLimite:
            return {false, QStringLiteral("A conta ") + codigo +
                               QStringLiteral(" ficaria com saldo acima do maior valor aceito.")};
        }
        // The audit routine has told the operator why it failed; nothing is kept unaudited.
        if (!gravar_auditoria(app, QStringLiteral("Pagamento da Conta :") + doc +
                                       QStringLiteral(" através da Conta: ") + codigo))
            return {false, kFalhaAuditoria};
        t.commit();
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the uncommitted transaction, so only the message is left
        // to hand back.
        return {false, textoDoErroPagamento(e)};
    }
    return {true, {}};
}

// Works in two passes: the first collects the changed rows or returns the first error found, the
// second writes them. A bad date in the last row is therefore found before any transaction starts.
ResultadoCpagar alterarContasPagar(App& app, const QList<LinhaCpagar>& linhas) {
    if (!podeGravarFicha(app.state))
        return {false, QStringLiteral("Operador sem permissão para alterar as contas a pagar.")};

    struct Alteracao {
        const LinhaCpagar* linha;
        QString numero;     // the row named in the messages
        CpagarLido nova;    // what the row stores
        QVariant pagamento; // the payment date, NULL when blank
    };
    // Every row is checked before anything is written: one bad row stores none.
    std::vector<Alteracao> alteracoes;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaCpagar& l = linhas.at(i);
        if (l.chave <= 0) continue;
        // A row left as the listing showed it is not written back: the cells show amounts in
        // cents, a missing mark blank and dates as typed.
        if (QStringList{l.vencimento, l.descricao, l.documento, l.valor, l.pagamento, l.valor_pago,
                        l.ok} == celulasCpagar(l.lido).mid(0, 7))
            continue;
        // The grid row wins over the place in the list: index 2 gives "3." when `linha` is 0, but
        // "7." when it is 7. The dot closes the date messages.
        const QString numero = QString::number(l.linha > 0 ? l.linha : i + 1) + QLatin1Char('.');
        const std::optional<QDate> vencimento = lerData(l.vencimento);
        if (!vencimento)
            return {false, QStringLiteral("Data de vencimento inválida na linha ") + numero};
        std::optional<QDate> pagamento;
        if (!l.pagamento.trimmed().isEmpty()) {
            pagamento = lerData(l.pagamento);
            if (!pagamento)
                return {false, QStringLiteral("Data de pagamento inválida na linha ") + numero};
        }
        const int linha = l.linha > 0 ? l.linha : int(i) + 1;
        QString recusa = recusaValorLancamento(l.valor, kColunaValorLstcpag, linha);
        if (recusa.isEmpty())
            recusa = recusaValorLancamento(l.valor_pago, kColunaValorPagoLstcpag, linha);
        if (!recusa.isEmpty()) return {false, recusa};
        // Relies on the amount checks above having passed. A blank payment date becomes "", the
        // form in which a NULL was read, so that `nova` and `lido` can be compared. Any mark that
        // is not blank counts as settled.
        CpagarLido nova{l.chave,
                        vencimento->toString(kIsoPagamentoCpagar),
                        l.descricao,
                        l.documento,
                        valorLancamento(l.valor, kColunaValorLstcpag).dinheiro,
                        pagamento ? pagamento->toString(kIsoPagamentoCpagar) : QStringLiteral(""),
                        valorLancamento(l.valor_pago, kColunaValorPagoLstcpag).dinheiro,
                        l.ok.trimmed().isEmpty() ? 0 : 1};
        // A row as it was read is not written back: that would undo what another machine
        // changed in it meanwhile.
        if (nova == l.lido) continue;
        // The payment date goes along twice: as text in `nova` for comparing and returning, and as
        // a nullable value for the UPDATE.
        alteracoes.push_back({&l, numero, std::move(nova), textoOuNulo(pagamento)});
    }

    ResultadoCpagar resultado;
    // Nothing to store counts as success, without a transaction or an audit record.
    if (alteracoes.empty()) {
        resultado.ok = true;
        return resultado;
    }
    Database& db = app.mercado();
    try {
        Transaction t(db);
        QStringList auditoria;
        for (const Alteracao& a : alteracoes) {
            const LinhaCpagar& l = *a.linha;
            const CpagarLido& n = a.nova;
            // A blank mark un-settles the payable; the account code follows the account item.
            // Only over what was read: a row another machine changed is not overwritten.
            const int gravadas = db.execCount(
                QStringLiteral("UPDATE CPAGAR SET DATAVENCIMENTO = ?, DESCRICAO = ?, "
                               "DOCUMENTO = ?, VALOR = ?, DATAPAGAMENTO = ?, VALORPAGO = ?, "
                               "BAIXA = ?, CODIGO_CONTA = ? WHERE CHAVEPRIMARIA = ?") +
                    kComoLidoCpagar,
                QVariantList{n.vencimento, n.descricao, n.documento, n.valor.toDb(), a.pagamento,
                             n.valor_pago.toDb(), n.baixa, codigoDoItemDespesa(l.documento),
                             l.chave} +
                    valoresLidosCpagar(l.lido));
            // `resultado.gravadas` may already hold earlier rows, but a fresh result is returned,
            // so abandoned updates are not reported as stored. chopped(1) turns "3." into "3" for
            // use in mid-sentence.
            if (gravadas == 0)
                return recusaOutraMaquinaCpagar(db, l.chave,
                                                QStringLiteral("A conta a pagar da linha ") +
                                                    a.numero.chopped(1) +
                                                    QStringLiteral(" não existe mais."));
            // Gathered here and written after the loop, so a row refused later leaves no audit
            // record for the ones before it.
            auditoria << QStringLiteral("Alteração da Conta a Pagar ") + l.descricao +
                             QStringLiteral(" Doc.") + l.documento;
            resultado.gravadas.push_back(n);
        }
        if (!gravar_auditoria(app, auditoria)) return {false, kFalhaAuditoria};
        t.commit();
    } catch (const std::exception& e) {
        return {false, textoDoErroPagamento(e)};
    }
    resultado.ok = true;
    return resultado;
}

} // namespace kv
