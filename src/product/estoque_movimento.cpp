/*
 * Changes product stock and keeps three things in step: the total in ESTOQUEATUAL, its split
 * between SALAO and DEPOSITO, and the movement journal. moverEstoque() adds or takes a quantity on
 * a side the caller names, while definirEstoque() sets a counted total and lets
 * acompanharDivisao() pass the difference to a side. divisaoAcompanhando() gives the same split
 * rule as SQL text for statements built elsewhere. The last two methods insert outgoing sales and
 * invoice rows. None of them opens a transaction, so the caller decides what is committed
 * together.
 */
#include "product/estoque_movimento.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "startup/app.h"
#include "startup/journal.h"

#include <QSqlQuery>
#include <cmath>

namespace kv {

namespace {

// Only builds the error; the callers throw it when the product's row does not come back.
DbError produtoInexistente(const QString& codigo) {
    return DbError(QStringLiteral("o produto %1 não existe").arg(codigo));
}

} // namespace

// Split stock is the default: any setting other than exactly "N", an empty one included, counts as
// divided.
bool estoqueDividido(const RunState& s) {
    return s.item(28) != QLatin1String("N");
}

EstoqueMovido moverEstoque(App& app, AnexoMovimentacao& journal, const MudancaEstoque& m,
                           bool dividido) {
    Database& db = app.mercado();
    const QString codigo = m.cod_produto.trimmed();
    // Rounded before use, so the total, the side and the journal all work with the same amount. A
    // quantity too small to survive the rounding becomes 0 and leaves no journal line.
    const double delta = arredondarQuantidade(m.quantidade);
    const QString lado =
        m.lado == LadoEstoque::Salao ? QStringLiteral("SALAO") : QStringLiteral("DEPOSITO");
    // The quantities come back from the UPDATE itself: what another copy stored a moment ago
    // is in them, whatever the screen showed.
    const QString divisao =
        dividido ? QStringLiteral(", %1 = COALESCE(%1, 0) + ?").arg(lado) : QString();
    // The values follow the order of the question marks: the total, then the side when the stock
    // is divided, then the code. Changing the statement means changing this order too.
    QVariantList valores{delta};
    if (dividido) valores << delta;
    valores << codigo;
    double atual = 0;
    double lateral = 0;
    EstoqueMovido r;
    {
        const QVariantList q = db.linha(
            QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + ?%1 "
                           "WHERE COD_PRODUTO = ? RETURNING ESTOQUEATUAL, DESCRICAO%2")
                .arg(divisao, dividido ? QStringLiteral(", ") + lado : QString()),
            valores);
        // RETURNING gives one row for each updated product, so an empty answer means that no
        // product has this code.
        if (q.isEmpty()) throw produtoInexistente(codigo);
        atual = q.at(0).toDouble();
        r.descricao = q.at(1).toString();
        if (dividido) lateral = q.at(2).toDouble();
    }
    // Sums of doubles drift below the third decimal: the stored values are put back on it. The
    // transaction holds the write lock, so nothing changed them in between.
    r.atual = arredondarQuantidade(atual);
    // Worked back from the new total instead of being read beforehand: a stock of 7.5 after adding
    // 2.5 was 5, even if another copy had just changed it.
    r.anterior = arredondarQuantidade(r.atual - delta);
    const double lateralArredondado = arredondarQuantidade(lateral);
    // The second write is made only when rounding altered a value. Without a split, lateral stays
    // 0 and only the total decides.
    if (r.atual != atual || lateralArredondado != lateral) {
        if (dividido)
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ?, %1 = ? "
                                   "WHERE COD_PRODUTO = ?")
                        .arg(lado),
                    {r.atual, lateralArredondado, codigo});
        else
            db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
                    {r.atual, codigo});
    }
    // The journal takes the amount without its sign and the direction as a separate kind: a delta
    // of -3 is recorded as 3 with kMovimentacaoSubtrair. A zero movement is not recorded.
    if (delta != 0)
        journal.registrar({codigo, r.descricao, r.anterior, std::abs(delta), m.motivo, m.operador,
                           m.origem, delta > 0 ? kMovimentacaoSomar : kMovimentacaoSubtrair},
                          app.clock().today());
    return r;
}

// Reads the old total first, because both the split and the journal need it and the update
// overwrites it. Going from 10 to 7 takes 3 from SALAO; going from 10 to 12 adds 2 to DEPOSITO.
EstoqueMovido definirEstoque(App& app, AnexoMovimentacao& journal, const QString& cod_produto,
                             double quantidade, const QString& motivo, const QString& operador,
                             const QString& origem) {
    Database& db = app.mercado();
    const QString codigo = cod_produto.trimmed();
    EstoqueMovido r;
    {
        const QVariantList q = db.linha(QStringLiteral("SELECT ESTOQUEATUAL, DESCRICAO FROM "
                                                       "PRODUTOS WHERE COD_PRODUTO = ?"),
                                        {codigo});
        if (q.isEmpty()) throw produtoInexistente(codigo);
        r.anterior = arredondarQuantidade(q.at(0).toDouble());
        r.descricao = q.at(1).toString();
    }
    r.atual = arredondarQuantidade(quantidade);
    db.exec(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ? WHERE COD_PRODUTO = ?"),
            {r.atual, codigo});
    acompanharDivisao(db, estoqueDividido(app.state), codigo, r.anterior, r.atual);
    // Unlike a movement, this records the resulting total rather than the difference, and it does
    // so even when the total did not change.
    journal.registrar(
        {codigo, r.descricao, r.anterior, r.atual, motivo, operador, origem, kMovimentacaoDefinir},
        app.clock().today());
    return r;
}

void acompanharDivisao(Database& db, bool dividido, const QString& cod_produto, double anterior,
                       double atual) {
    const double diferenca = arredondarQuantidade(atual - anterior);
    if (!dividido || diferenca == 0) return;
    // A shortfall comes off SALAO and a surplus goes to DEPOSITO; the difference carries its own
    // sign, so one addition serves both cases.
    const QString lado = diferenca < 0 ? QStringLiteral("SALAO") : QStringLiteral("DEPOSITO");
    // Relative, in one statement: what another copy moved a moment ago still counts.
    db.exec(
        QStringLiteral("UPDATE PRODUTOS SET %1 = %2 WHERE COD_PRODUTO = ?")
            .arg(lado, arredondarQuantidadeSql(QStringLiteral("COALESCE(%1, 0) + ?").arg(lado))),
        {diferenca, cod_produto.trimmed()});
}

// Returns assignments that begin with a comma, to be placed after another one in the SET list of
// an UPDATE on PRODUTOS, or an empty text when the stock is not divided. novo is pasted in as SQL,
// twice for each column, so a question mark inside it would need four bound values.
QString divisaoAcompanhando(const RunState& s, const QString& novo) {
    if (!estoqueDividido(s)) return {};
    const QString atual = QStringLiteral("COALESCE(PRODUTOS.ESTOQUEATUAL, 0)");
    // In an UPDATE the right-hand sides see the row as it was, so ESTOQUEATUAL is still the old
    // total even if the same statement changes it. With 10 stored and a new total of 7, SALAO
    // changes by -3 and DEPOSITO by 0.
    const auto lado = [&](const char* coluna, const char* comparacao) {
        return QStringLiteral(", %1 = %2")
            .arg(QLatin1String(coluna),
                 arredondarQuantidadeSql(
                     QStringLiteral("COALESCE(PRODUTOS.%1, 0) + CASE WHEN (%2) %3 %4 THEN (%2) - "
                                    "%4 ELSE 0 END")
                         .arg(QLatin1String(coluna), novo, QLatin1String(comparacao), atual)));
    };
    return lado("SALAO", "<") + lado("DEPOSITO", ">");
}

void gravarSaida(Database& db, const LinhaSaida& s) {
    db.exec(QStringLiteral("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, "
                           "quantidade, data, origem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {s.cod_produto.trimmed(), s.descricao.trimmed(), s.preco_venda.toDb(), s.grupo,
             arredondarQuantidade(s.quantidade), ficha::textoData(s.data), s.origem});
}

void gravarLinhaNfiscal(Database& db, const LinhaNfiscal& l) {
    // Texts are never null: an empty one stays an empty text, as the readers compare them.
    const auto texto = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    // A null that still has a type: the column receives NULL rather than an empty text.
    const QVariant textoNulo(QMetaType(QMetaType::QString));
    // Keeps two cases apart: an absent value is stored as NULL, while one that is present but
    // empty is stored as an empty text.
    const auto opcional = [&](const std::optional<QString>& t) {
        return t ? QVariant(texto(*t)) : textoNulo;
    };
    const auto dinheiro = [](const std::optional<Money>& m) {
        return m ? m->toDb() : QVariant(QMetaType(QMetaType::LongLong));
    };
    // An invalid QDate means that no date is known and is stored as NULL, not as a text that
    // readers would have to parse.
    const auto data = [&](const QDate& dia) {
        return dia.isValid() ? QVariant(ficha::textoData(dia)) : textoNulo;
    };
    // Values are bound by position, so a new column must take the same place in the column list,
    // the question marks and the values below.
    db.exec(QStringLiteral("INSERT INTO NFISCAL (CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, "
                           "DEMISSA, VALLIQ, VALICMS, VALIPI, VALTOTAL, CODPRODUTO, DESCRICAO, "
                           "QTD, QUANTIDADE, VALOR, PRECOCUSTO, ACRESCIMO, PRECOFINAL, TOTAL, "
                           "PRECOVENDAANTERIOR, PERCENTUALLUCRO, PRECOVENDA, UNIDADE, "
                           "DATAENTRADA, nomedooperador, OBSERVACAO, GRUPO, PIS, COFINS, IPI, "
                           "CFOP, GENERO, NCM, BASE_CALCULO_ICMS, VALOR_ICMS) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {texto(l.cgc_fornecedor),
             texto(l.razao_social),
             texto(l.nnota),
             texto(l.serie),
             data(l.emissao),
             dinheiro(l.valliq),
             dinheiro(l.valicms),
             dinheiro(l.valipi),
             l.valtotal.toDb(),
             texto(l.cod_produto),
             texto(l.descricao),
             arredondarQuantidade(l.qtd),
             arredondarQuantidade(l.quantidade),
             l.valor.toDb(),
             l.preco_custo.toDb(),
             l.acrescimo,
             l.preco_final.toDb(),
             l.total.toDb(),
             l.preco_venda_anterior.toDb(),
             l.percentual_lucro,
             l.preco_venda.toDb(),
             texto(l.unidade),
             data(l.entrada),
             texto(l.operador),
             texto(l.observacao),
             texto(l.grupo),
             opcional(l.pis),
             opcional(l.cofins),
             opcional(l.ipi),
             opcional(l.cfop),
             opcional(l.genero),
             opcional(l.ncm),
             dinheiro(l.base_calculo_icms),
             dinheiro(l.valor_icms)});
}

} // namespace kv
