/*
 * Applies edits from a stock listing to PRODUTOS rows, either one cell or a batch of quantities. A
 * cell edit reads the product, checks that the field still shows what the operator saw, parses the
 * typed text and writes that column together with its side records in one transaction. The raw
 * values kept from the read let the UPDATE repeat the check inside the statement itself. The batch
 * sets its quantities without such a comparison. Stock changes on either path attach the movement
 * journal before the transaction opens, and the commit comes last, so leaving earlier keeps the
 * data as it was.
 */
#include "stock/edicao_posicao.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/estoque_movimento.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"
#include "stock/conflito_estoque.h"
#include "stock/quantidade_digitada.h"

#include <optional>

namespace kv {

namespace {

// The order is that of the search, not of the text: in "2+3*4" the "*" is found first, so the left
// part is "2+3", which does not read as one number and is refused.
const QString kOperadores = QStringLiteral("*+-");

Movimentacao movimento(const App& app, const QString& codigo, const QString& descricao,
                       double antes, double depois) {
    return {codigo,
            descricao,
            antes,
            depois,
            QString::fromUtf8(kMotivoTroca),
            app.state.codigo_operador,
            QString::fromUtf8(kOrigemTroca),
            kMovimentacaoDefinir};
}

// The typed members serve display, comparison and journalling, with the stock already rounded.
// `guardado` keeps the database values untouched, because the UPDATE has to match what is stored
// and not a rounded copy.
struct Produto {
    QString descricao;
    QString fornecedor;
    Money custo;
    Money venda;
    double estoque = 0;
    QVariantList guardado; // DESCRICAO, PRECOCOMPRA, PRECOVENDA, ESTOQUEATUAL as stored
};

std::optional<Produto> lerProdutoPosicao(Database& db, const QString& codigo) {
    const QVariantList r =
        db.linha(QStringLiteral("SELECT DESCRICAO, FORNECEDOR, PRECOCOMPRA, PRECOVENDA, "
                                "ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                 {codigo});
    if (r.isEmpty()) return std::nullopt;
    // `guardado` skips FORNECEDOR, so its positions differ from the SELECT's: PRECOCOMPRA is
    // column 2 of the row but entry 1 here. colunaDoCampo relies on this order.
    return Produto{r.at(0).toString(),
                   r.at(1).toString(),
                   Money::fromDb(r.at(2)),
                   Money::fromDb(r.at(3)),
                   arredondarQuantidade(r.at(4).toDouble()),
                   {r.at(0), r.at(2), r.at(3), r.at(4)}};
}

// The field of the cell as the listing shows it, to compare with what the cell showed.
QString celulaDoProduto(const Produto& p, CampoPosicao campo) {
    switch (campo) {
    case CampoPosicao::Descricao:
        return p.descricao.trimmed();
    case CampoPosicao::Custo:
        return p.custo.rounded(2).toString(2);
    case CampoPosicao::Venda:
        return p.venda.rounded(2).toString(2);
    // Quantity leaves the switch to the shared return, so the function also has a result for a
    // value outside the enum.
    case CampoPosicao::Quantidade:
        break;
    }
    return textoQuantidade(p.estoque);
}

// The column of PRODUTOS a cell writes, and its place in Produto::guardado.
QString colunaDoCampo(CampoPosicao campo, int* indice) {
    switch (campo) {
    case CampoPosicao::Descricao:
        *indice = 0;
        return QStringLiteral("DESCRICAO");
    case CampoPosicao::Custo:
        *indice = 1;
        return QStringLiteral("PRECOCOMPRA");
    case CampoPosicao::Venda:
        *indice = 2;
        return QStringLiteral("PRECOVENDA");
    case CampoPosicao::Quantidade:
        break;
    }
    *indice = 3;
    return QStringLiteral("ESTOQUEATUAL");
}

} // namespace

NumeroDigitado calcularQuantidade(const QString& texto) {
    const QString campo = QStringLiteral("Quantidade");
    // The last flag is false here and true for the plain number below: an operand may not be
    // empty, so "3*" is refused, while an emptied cell reads as 0.
    const RegraNumero regra{campo, TipoNumero::Quantidade, true, false};
    const QString t = texto.trimmed();
    for (const QChar op : kOperadores) {
        // Searching from position 1 keeps a leading minus as a sign: "-5" finds no operator and
        // reads as a number, "10-3" splits at 2 into 10 and 3, and "5--3" splits at 1 into 5 and
        // -3, giving 8.
        const qsizetype i = t.indexOf(op, 1);
        if (i < 0) continue;
        const NumeroDigitado a = lerNumeroDigitado(QStringView(t).left(i), regra);
        if (!a.ok()) return a;
        const NumeroDigitado b = lerNumeroDigitado(QStringView(t).mid(i + 1), regra);
        if (!b.ok()) return b;
        const double r = op == QLatin1Char('*')   ? a.valor * b.valor
                         : op == QLatin1Char('+') ? a.valor + b.valor
                                                  : a.valor - b.valor;
        return quantidadeCalculada(r, texto, campo);
    }
    // An emptied cell, as before, is 0.
    NumeroDigitado n = lerNumeroDigitado(t, {campo, TipoNumero::Quantidade, true, true});
    // A refused number passes through here too with its error intact, so callers must test ok()
    // before using the value.
    n.valor = arredondarQuantidade(n.valor);
    return n;
}

// Works from the cheapest refusal to the costliest: permission, existence, stale cell, unreadable
// or unchanged value, and then the writes. The returns inside the transaction skip the commit,
// which is what undoes any history or journal row already added.
ResultadoEdicaoPosicao gravarCelulaPosicao(App& app, const QString& codigo, CampoPosicao campo,
                                           const QString& texto, const QString& lido) {
    if (!podeGravarFicha(app.state)) return {DesfechoEdicaoPosicao::SemDireito, {}, {}};
    Database& db = app.mercado();
    try {
        // The journal is attached before the transaction, as the quantity change needs it.
        std::optional<AnexoMovimentacao> journal;
        // Declared ahead of the transaction, the journal is also destroyed after it, so the
        // attachment outlasts the transaction on every exit.
        if (campo == CampoPosicao::Quantidade)
            journal.emplace(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        ConferenciaProdutos conferencia(db, {codigo});
        const std::optional<Produto> p = lerProdutoPosicao(db, codigo);
        if (!p) return {DesfechoEdicaoPosicao::NaoAchado, {}, {}};
        const QString agora = celulaDoProduto(*p, campo);
        // This compares displayed text: a stored cost of 12.504 shows as 12.50 and matches a
        // listing that said 12.50. The UPDATE further down compares the raw value.
        if (agora != lido.trimmed()) return {DesfechoEdicaoPosicao::Alterado, {}, agora};

        int indice = 0;
        const QString coluna = colunaDoCampo(campo, &indice);
        QVariant valor;
        QString antes;
        QString depois;
        // Stays empty for a description; prices and quantities return their normalised text for
        // the cell.
        QString gravado;
        Alteracao marca = Alteracao::SemEtiquetas;
        switch (campo) {
        case CampoPosicao::Descricao:
            // The comparison is untrimmed, so a change of outer spaces alone is still written,
            // although the audit text trims both sides.
            if (texto == p->descricao) return {DesfechoEdicaoPosicao::Igual, {}, {}};
            valor = texto;
            antes = p->descricao.trimmed();
            depois = texto.trimmed();
            break;
        case CampoPosicao::Custo:
        case CampoPosicao::Venda: {
            const bool venda = campo == CampoPosicao::Venda;
            const NumeroDigitado digitado = lerNumeroDigitado(
                texto, {venda ? QStringLiteral("P.Venda R$") : QStringLiteral("P.Custo R$"),
                        TipoNumero::Dinheiro, false, true});
            if (!digitado.ok()) return {DesfechoEdicaoPosicao::Recusado, digitado.erro, {}};
            const Money novo = digitado.dinheiro;
            const Money velho = venda ? p->venda : p->custo;
            // Compared with the amount read from the row, not with its two-decimal text, so
            // equality here does not depend on how the cell displays it.
            if (novo == velho) return {DesfechoEdicaoPosicao::Igual, {}, novo.toString(2)};
            valor = novo.toDb();
            antes = velho.toString(2);
            depois = novo.toString(2);
            gravado = depois;
            if (venda) marca = Alteracao::EtiquetasDevidas;
            // Both old prices go in first, then both new ones, with the untouched price repeated:
            // a sale price going from 10 to 12 at cost 6 passes 10, 6, 12, 6.
            ficha::historicoPrecos(db,
                                   {codigo, p->descricao, p->fornecedor, p->venda, p->custo,
                                    venda ? novo : p->venda, venda ? p->custo : novo},
                                   app.clock().now());
            break;
        }
        case CampoPosicao::Quantidade: {
            const NumeroDigitado digitado = calcularQuantidade(texto);
            if (!digitado.ok()) return {DesfechoEdicaoPosicao::Recusado, digitado.erro, {}};
            // Both sides of the equality test below have been through arredondarQuantidade, so
            // digits beyond its precision do not count as a change.
            const double novo = arredondarQuantidade(digitado.valor);
            if (novo == p->estoque)
                return {DesfechoEdicaoPosicao::Igual, {}, textoQuantidade(novo)};
            valor = novo;
            antes = textoQuantidade(p->estoque);
            depois = textoQuantidade(novo);
            gravado = depois;
            // The optional is filled under the same condition that leads to this case;
            // dereferencing it for another field would be invalid.
            journal->registrar(movimento(app, codigo, p->descricao, p->estoque, novo),
                               app.clock().today());
            break;
        }
        }
        // Compared again by the UPDATE: on the server the read above takes no lock.
        QVariantList params{valor, codigo};
        // Call this once the new value and the code are in `params`: its condition goes at the end
        // of the statement, after their two placeholders.
        const QString ainda = condicaoAindaIgual(coluna, p->guardado.at(indice), params);
        if (db.execCount(
                QStringLiteral("UPDATE PRODUTOS SET %1 = ? WHERE COD_PRODUTO = ?").arg(coluna) +
                    ainda,
                params) == 0) {
            // Zero rows means that the product vanished or its field changed after the first read.
            // Reading again tells the two apart and supplies the current text for the cell.
            const std::optional<Produto> outro = lerProdutoPosicao(db, codigo);
            if (!outro) return {DesfechoEdicaoPosicao::NaoAchado, {}, {}};
            return {DesfechoEdicaoPosicao::Alterado, {}, celulaDoProduto(*outro, campo)};
        }
        if (campo == CampoPosicao::Quantidade)
            acompanharDivisao(db, estoqueDividido(app.state), codigo, p->estoque, valor.toDouble());
        marcarAlteracao(db, codigo, marca);
        conferencia.conferir();
        // An audit record that cannot be written (its message shown) leaves the change unmade.
        if (!gravar_auditoria(app, QStringLiteral("Alteração do PRODUTO ") + codigo +
                                       QLatin1Char(' ') + coluna + QLatin1Char(' ') + antes +
                                       QStringLiteral(" > ") + depois))
            return {DesfechoEdicaoPosicao::Erro, {}, {}};
        t.commit();
        return {DesfechoEdicaoPosicao::Gravado, {}, gravado};
    } catch (const DbError& e) {
        return {DesfechoEdicaoPosicao::Erro, e.message(), {}};
    }
}

// Reads each product's present stock, journals the move and then sets the listed quantity. A code
// listed twice is handled twice: from 10, with 4 and then 6 listed, the journal gets 10 to 4 and 4
// to 6, and `trocados` rises by 2.
ResultadoTroca trocarQuantidades(App& app, const std::vector<QuantidadeListada>& linhas) {
    ResultadoTroca r;
    if (app.state.nivel_operador != 2 || !podeGravarFicha(app.state)) {
        r.erro = QString::fromUtf8(kSemPermissaoFicha);
        return r;
    }
    Database& db = app.mercado();
    try {
        AnexoMovimentacao journal(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        // Taken once, so a run that crosses midnight journals all its rows under one date.
        const QDate hoje = app.clock().today();
        for (const QuantidadeListada& l : linhas) {
            const QVariantList atual =
                db.linha(QStringLiteral(
                             "SELECT DESCRICAO, ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?"),
                         {l.codigo});
            // A missing product is counted and skipped rather than treated as a failure, so the
            // other rows still go through.
            if (atual.isEmpty()) {
                ++r.ausentes;
                continue;
            }
            const double nova = arredondarQuantidade(l.quantidade);
            journal.registrar(
                movimento(app, l.codigo, atual.at(0).toString(), atual.at(1).toDouble(), nova),
                hoje);
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
                    {nova, l.codigo});
            acompanharDivisao(db, estoqueDividido(app.state), l.codigo, atual.at(1).toDouble(),
                              nova);
            ++r.trocados;
        }
        t.commit();
        r.ok = true;
    } catch (const DbError& e) {
        // Clears the counts gathered before the failure; they would otherwise report products
        // whose change was rolled back.
        r = ResultadoTroca();
        r.erro = e.message();
    }
    return r;
}

} // namespace kv
