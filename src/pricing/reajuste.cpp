/*
 * Changes sale prices or costs by a percentage in three stages: a query and a row formatter fill
 * the list, a calculation proposes the new price of one row without touching the database, and the
 * store writes all rows in one transaction. The `custo` flag runs through all three and selects
 * the column that is filtered, computed and guarded. Items bring back the prices as they were
 * listed, and the UPDATE matches a product only while its row still holds them, so a change made
 * in between is reported and not overwritten.
 */
#include "pricing/reajuste.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "startup/app.h"
#include "startup/audit.h"

#include <cmath>

namespace kv {

ConsultaReajuste consultaReajuste(const FiltroReajuste& f) {
    ConsultaReajuste c;
    c.sql = QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOCOMPRA, "
                           "PRECOVENDA, CLIENTE_MAIS, ESTOQUEATUAL FROM PRODUTOS "
                           "WHERE COD_PRODUTO <> ''");
    // The condition receives the parameter list along with the text, so clauses and values have to
    // be added in the same order: description first, then group.
    c.sql += ficha::condicaoDescricao(f.descricao, false, c.parametros);
    if (!f.grupo.isEmpty()) {
        c.sql += QStringLiteral(" AND GRUPO = ?");
        c.parametros << f.grupo;
    }
    // A price never set counts as zero.
    if (f.zerados)
        c.sql += f.custo ? QStringLiteral(" AND COALESCE(PRECOCOMPRA, 0) <= 0")
                         : QStringLiteral(" AND COALESCE(PRECOVENDA, 0) <= 0");
    c.sql += QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("DESCRICAO")) +
             QStringLiteral(", COD_PRODUTO");
    return c;
}

QString percentualLucro(Money preco, Money custo) {
    if (preco.isZero() || custo.isZero()) return QStringLiteral("0.00%");
    const double lucro = (preco - custo).toDoubleForRatio() / custo.toDoubleForRatio() * 100.0;
    return QString::number(lucro, 'f', 2) + QLatin1Char('%');
}

// Reads by position, so the columns must stay in the order in which `consultaReajuste` selects
// them.
QStringList linhaReajuste(const QSqlQuery& q) {
    const Money custo = Money::fromDb(q.value(4));
    const Money venda = Money::fromDb(q.value(5));
    const Money clienteMais = Money::fromDb(q.value(6));
    // No cliente+ price, no margin of it.
    const QString lucroCliente =
        clienteMais > Money() ? percentualLucro(clienteMais, custo) : QString();
    // The code as stored: the store finds the product by it.
    return {q.value(0).toString() + QLatin1Char('-') + q.value(1).toString(),
            q.value(2).toString(),
            q.value(3).toString(),
            custo.toString(),
            venda.toString(),
            QStringLiteral("0"),
            percentualLucro(venda, custo),
            clienteMais.toString(),
            lucroCliente,
            q.value(7).toString().trimmed()};
}

NumeroDigitado lerPercentual(const QString& texto) {
    return lerNumeroDigitado(
        texto, {QStringLiteral("Percentual desejado"), TipoNumero::Percentual, false, true});
}

// Works in floating point on purpose, as an estimate ahead of the exact calculation. A cut of 10
// uses the factor 0.9, so 200.00 is tested as 180.00; the absolute value also catches a cut far
// above 100 per cent that would go beyond the limit below zero.
bool reajusteCabe(Money base, Money percentual, bool paraMais) {
    const double fator = 1.0 + (paraMais ? 1.0 : -1.0) * percentual.toDoubleForRatio() / 100.0;
    return std::abs(base.toDoubleForRatio() * fator) <=
           limiteDigitado(TipoNumero::Dinheiro).toDoubleForRatio();
}

CalculoReajuste calcularReajuste(const ParametrosReajuste& p, const ListaArredondamento& regras,
                                 Money custo, Money venda) {
    const Money base = p.custo ? custo : venda;
    CalculoReajuste c;
    if (!reajusteCabe(base, p.percentual, p.paraMais)) {
        c.recusado = true;
        return c;
    }
    // The percentage is handed over as text with four decimals, so that the exact amount does not
    // pass through a double.
    const Money mudanca = base.percent(QStringView(p.percentual.toString(4)));
    Money novo = p.paraMais ? base + mudanca : base - mudanca;
    // Without a rule for its cents the price goes on as computed. For example, 10.00 raised by 7.5
    // per cent is 10.75, and a rule from 75 to 90 makes it 10.90.
    if (const std::optional<Money> r = arredondar(regras, novo)) novo = *r;
    c.novo = novo.rounded(2);
    // Tested after the rounding, because a small price can vanish there: 0.04 cut by 90 per cent
    // is 0.004, which becomes 0.00 and is refused. A base of 0.00 stays 0.00 and is accepted.
    if (c.novo < Money() || (c.novo.isZero() && !base.isZero())) {
        c.recusado = true;
        c.novo = Money();
        return c;
    }
    // In cost mode the column shows the percentage applied, not a margin; in sale mode it shows
    // the margin of the new price over the unchanged cost.
    c.lucro = p.custo ? p.percentual.toString() + QLatin1Char('%') : percentualLucro(c.novo, custo);
    if (!p.custo && p.clienteMais) {
        c.clienteMais = venda;
        c.lucroClienteMais = percentualLucro(venda, custo);
    }
    return c;
}

ResultadoReajuste gravarReajuste(App& app, const ParametrosReajuste& p, const QString& autorizacao,
                                 const std::vector<ItemReajuste>& itens) {
    ResultadoReajuste r;
    // Whoever authorised a sale-price change is named, never a blank.
    const QString autorizador = autorizacao.trimmed();
    // Concerns sale mode only, and is checked before anything is prepared or written.
    if (!p.custo && app.state.itemSim(30) && autorizador.isEmpty()) {
        r.erro = QStringLiteral("Falta o nome de quem autorizou a alteração do preço de venda.");
        return r;
    }
    Database& db = app.mercado();
    const QDateTime agora = app.clock().now();
    // Column names come from this fixed list only.
    QString sets;
    // Each piece added to `sets` brings its placeholder, and the loop below binds by position
    // under the same conditions. A column added, moved or made conditional here needs the same
    // change there.
    if (!p.promocao)
        sets += p.custo ? QStringLiteral("PRECOCOMPRA = ?, ") : QStringLiteral("PRECOVENDA = ?, ");
    sets += QStringLiteral("PERCENTUALLUCRO = ?, AUTORIZACAO = ?, ");
    if (p.promocao) sets += QStringLiteral("PRECOPROMOCAO = ?, PROMOCAOATIVA = 1, ");
    const bool clienteMais = p.clienteMais && !p.custo;
    if (clienteMais) sets += QStringLiteral("CLIENTE_MAIS = ?, ");
    // Closes the list, since every piece before it ends in a comma. It must bring no placeholder
    // of its own, as the loop binds nothing for it.
    sets += atribuicaoAlteracao(Alteracao::SemEtiquetas);
    const QString textoAuditoria = p.custo ? QStringLiteral("Alteração do preco de custo ")
                                           : QStringLiteral("Alteração do preco de venda ");
    // The row must still hold what the new price was computed from; RETURNING gives the other
    // price as it stands, for the history.
    QString condicao = p.custo ? QStringLiteral(" AND COALESCE(PRECOCOMPRA, 0) = ?")
                               : QStringLiteral(" AND COALESCE(PRECOVENDA, 0) = ?");
    // The last placeholder of the statement, so its value is bound after the base price. COALESCE
    // lets a price never set match a listed zero.
    if (clienteMais) condicao += QStringLiteral(" AND COALESCE(CLIENTE_MAIS, 0) = ?");
    try {
        // Declared before the transaction, so that they go after its rollback on failure.
        QSqlQuery gravar =
            db.prepare(QStringLiteral("UPDATE PRODUTOS SET ") + sets +
                       QStringLiteral(" WHERE COD_PRODUTO = ?") + condicao +
                       QStringLiteral(" RETURNING DESCRICAO, FORNECEDOR, PRECOVENDA, PRECOCOMPRA"));
        QSqlQuery existe =
            db.prepare(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?"));
        ficha::Historicos historicos(db);
        Transaction t(db);
        QStringList codigos;
        for (const ItemReajuste& i : itens)
            codigos << i.codigo;
        // Created inside the transaction and before the first UPDATE, with the codes of all items.
        // `conferir` runs after the last UPDATE and ahead of the audit, so a DbError there leaves
        // no audit records behind.
        ConferenciaProdutos conferencia(db, app.state, codigos, kRegrasPreco);
        QStringList auditoria;
        auditoria.reserve(qsizetype(itens.size()));
        for (const ItemReajuste& i : itens) {
            if (!p.promocao) gravar.addBindValue(i.novo.toDb());
            gravar.addBindValue(i.percentualLucro);
            // Written for every product, also when nobody was asked: empty, never null.
            gravar.addBindValue(autorizador.isNull() ? QStringLiteral("") : autorizador);
            if (p.promocao) gravar.addBindValue(i.novo.toDb());
            if (clienteMais) gravar.addBindValue(i.clienteMais.toDb());
            gravar.addBindValue(i.codigo);
            gravar.addBindValue(p.custo ? i.custo.toDb() : i.venda.toDb());
            if (clienteMais) gravar.addBindValue(i.clienteMaisLido.toDb());
            runPrepared(gravar);
            // No returned row means that the UPDATE matched nothing, either because the product is
            // gone or because its price changed. The second query tells the two apart, and neither
            // case stops the other items.
            if (!proximaLinha(gravar)) {
                gravar.finish();
                existe.addBindValue(i.codigo);
                runPrepared(existe);
                if (proximaLinha(existe))
                    r.alterados << i.rotulo + QLatin1Char(' ') + i.descricao.trimmed();
                else
                    ++r.ausentes;
                existe.finish();
                continue;
            }
            const QString descricao = gravar.value(0).toString();
            const QString fornecedor = gravar.value(1).toString();
            const Money venda = Money::fromDb(gravar.value(2));
            const Money custo = Money::fromDb(gravar.value(3));
            // The four values are copied out first, because finishing the query discards its row;
            // the statement is then free for the next item.
            gravar.finish();

            if (!p.custo) historicos.venda(i.codigo, i.novo, agora);
            // The price of the mode was checked to be the listed one; the other is as stored.
            const Money vendaAntes = p.custo ? venda : i.venda;
            // RETURNING gives the row after the UPDATE, so the changed column may already hold the
            // new price and its old value has to come from the item. A sale price going from 10.00
            // to 11.00 over a stored cost of 7.00 is recorded as 10.00 and 7.00 before, 11.00 and
            // 7.00 after.
            const Money custoAntes = p.custo ? i.custo : custo;
            historicos.precos({i.codigo, descricao, fornecedor, vendaAntes, custoAntes,
                               p.custo ? vendaAntes : i.novo, p.custo ? i.novo : custoAntes},
                              agora);
            auditoria << textoAuditoria + i.rotulo;
            ++r.gravados;
        }
        conferencia.conferir();
        // The audit file cannot roll back: it is written last, and its failure undoes the rest.
        if (!auditoria.isEmpty() && !gravar_auditoria(app, auditoria)) {
            // Leaving without a commit rolls the transaction back, so the products counted so far
            // were not stored after all.
            r.gravados = 0;
            r.alterados.clear();
            return r;
        }
        t.commit();
        // Set only after the commit, so a commit that throws still reports failure. Products left
        // out do not prevent success; they are told by `alterados` and `ausentes`.
        r.ok = true;
    } catch (const DbError& e) {
        r.gravados = 0;
        r.alterados.clear();
        r.erro = e.message();
    }
    return r;
}

} // namespace kv
