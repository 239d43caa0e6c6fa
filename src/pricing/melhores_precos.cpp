/*
 * Compares the prices suppliers offered for the lines of one quotation model. melhorPreco builds a
 * table with a column per supplier and the lowest offer marked, and collects the products whose
 * best offer is above their last cost; marcarAcimaDoCusto can then flag those in the database.
 * melhoresOfertasPorFornecedor instead lists only the winning offers, ordered by supplier. Both
 * read the answers through lerRespostasDoModelo and depend on each line's answers coming from the
 * lowest offer up. The cell functions turn either result into grid text.
 */
#include "pricing/melhores_precos.h"

#include "common/periodo.h"
#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/flags.h"
#include "product/lote.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

// A supplier column's title: the name as the sorted list held it, in a field of 40 characters.
QString tituloFornecedor(const QString& fornecedor) {
    // The second trim removes spaces left at the end by the cut. Column titles and the suppliers
    // of the answers both pass through here, which is what makes them match.
    return fornecedor.trimmed().left(40).trimmed();
}

// Null or unreadable text gives an invalid date, which callers can test with isValid().
QDate dataIso(const QVariant& v) {
    return QDate::fromString(v.toString().trimmed(), Qt::ISODate);
}

} // namespace

// Groups the answers by trimmed line code and keeps the query's order inside each group. Both
// comparisons rely on that order to find the lowest offer without sorting again.
QHash<QString, std::vector<RespostaCotacao>> lerRespostasDoModelo(Database& db,
                                                                  const QString& modelo) {
    QHash<QString, std::vector<RespostaCotacao>> respostas;
    QSqlQuery q = db.query(QString::fromLatin1(kSqlRespostasDoModelo), {modelo});
    while (proximaLinha(q)) {
        RespostaCotacao r;
        r.chave = q.value(0).toLongLong();
        r.modelo = modelo;
        r.fornecedor = q.value(1).toString().trimmed();
        r.codigo = q.value(2).toString().trimmed();
        r.descricao = q.value(3).toString();
        // A null last price stays unset, so that it can be told apart from a price of zero.
        if (!q.value(4).isNull()) r.ultimoPreco = Money::fromDb(q.value(4));
        r.ultimaData = dataIso(q.value(5));
        r.oferecido = Money::fromDb(q.value(6));
        r.dataCotacao = dataIso(q.value(7));
        respostas[r.codigo].push_back(std::move(r));
    }
    return respostas;
}

MelhoresPrecos melhorPreco(Database& db, const QString& modelo, const OpcoesMelhorPreco& opcoes,
                           const std::function<void(int)>& progresso) {
    MelhoresPrecos m;
    const QList<LinhaCotacao> linhas = lerLinhasCotacao(db, modelo);
    if (linhas.isEmpty()) {
        m.situacao = MelhoresPrecos::Situacao::SemLinhas;
        return m;
    }
    // This asks whether the table has any row at all, not whether this model was answered. A model
    // without answers still gets its lines, just with no offers.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM COTACAO LIMIT 1")).isValid()) {
        m.situacao = MelhoresPrecos::Situacao::SemCotacao;
        return m;
    }

    // Two names alike in their first 40 characters share one column.
    QStringList titulos;
    for (const QString& f : db.textos(QString::fromLatin1(kSqlFornecedoresDoModelo), {modelo}))
        if (const QString t = tituloFornecedor(f); !titulos.contains(t)) titulos << t;
    std::sort(titulos.begin(), titulos.end(), antesNaOrdem);
    m.fornecedores = titulos;
    // Positions are taken after the sort, because they index both the offers of each line and the
    // supplier columns of the grid.
    QHash<QString, int> coluna;
    for (int i = 0; i < titulos.size(); ++i)
        coluna.insert(titulos.at(i), i);

    const QHash<QString, std::vector<RespostaCotacao>> respostas = lerRespostasDoModelo(db, modelo);
    // A named empty vector lets the lookup below bind a reference in both cases, without copying
    // the answers.
    const std::vector<RespostaCotacao> nenhuma;
    QSet<QString> acima;
    int restantes = int(linhas.size());
    m.linhas.reserve(size_t(linhas.size()));
    for (const LinhaCotacao& l : linhas) {
        LinhaMelhorPreco r;
        r.codigo = l.codigo;
        const QString produto = codigoProdutoDaLinha(l.codigo);
        const QVariantList p = produto.isEmpty()
                                   ? QVariantList()
                                   : db.linha(QString::fromLatin1(kSqlProdutoDaLinha), {produto});
        // A line with no matching product keeps only its code, but it still gets a row and still
        // counts in the progress.
        if (!p.isEmpty()) {
            r.produto = true;
            r.estoqueAtual = p.at(0).toDouble();
            r.estoqueMinimo = p.at(1).toDouble();
            if (!p.at(2).isNull()) r.ultimoCusto = Money::fromDb(p.at(2));
            r.descricao = l.produto;
            r.ultimaData = l.ultimaData;
            if (!opcoes.semCompras) {
                // Tells "not asked for" from "asked, but no purchase found"; the purchase cell is
                // blank only in the first case. Sales are counted only from a valid purchase date.
                r.comprasLidas = true;
                r.ultimaCompra =
                    dataIso(db.scalar(QString::fromLatin1(kSqlUltimaCompra), {produto}));
                if (r.ultimaCompra.isValid())
                    r.vendidos = arredondarQuantidade(
                        db.scalar(QString::fromLatin1(kSqlVendidosDesde),
                                  {produto, r.ultimaCompra.toString(Qt::ISODate)})
                            .toDouble());
            }
            const auto achadas = respostas.constFind(l.codigo);
            const std::vector<RespostaCotacao>& daLinha =
                achadas == respostas.constEnd() ? nenhuma : *achadas;
            r.ofertas.assign(size_t(titulos.size()), std::nullopt);
            if (!daLinha.empty()) {
                r.respondida = true;
                r.ultimoPreco = daLinha.front().ultimoPreco;
            }
            // From the lowest offer: a column keeps its supplier's lowest; two names alike in
            // their first 40 characters share it, where a price given beats none (0 or less).
            for (const RespostaCotacao& a : daLinha) {
                // With offers of 0, 4.10 and 4.50 falling in one column, 0 is stored first, 4.10
                // replaces it and 4.50 changes nothing.
                const auto c = coluna.constFind(tituloFornecedor(a.fornecedor));
                if (c == coluna.constEnd()) continue;
                std::optional<Money>& celula = r.ofertas[size_t(*c)];
                if (!celula || (*celula <= Money() && a.oferecido > Money())) celula = a.oferecido;
            }
            // The lowest offer above zero; on a tie the leftmost column, the alphabetically
            // first supplier.
            for (size_t i = 0; i < r.ofertas.size(); ++i) {
                const Money v = r.ofertas[i].value_or(Money());
                // The strict comparison makes the leftmost column win a tie: with 5.00, none, 4.80
                // and 4.80 the choice moves from index 0 to 2 and stays there. If no offer is
                // above zero, melhor stays negative.
                if (v > Money() && (r.melhor < 0 || v < *r.ofertas[size_t(r.melhor)]))
                    r.melhor = int(i);
            }
            // A missing or zero last cost gives nothing to compare with, and an offer equal to the
            // cost is not above it. The set reports a product once, with the first line that
            // qualifies, even when several lines lead to it.
            if (r.melhor >= 0 && r.ultimoCusto && !r.ultimoCusto->isZero() &&
                *r.ofertas[size_t(r.melhor)] > *r.ultimoCusto && !acima.contains(produto)) {
                acima.insert(produto);
                m.acimaDoCusto.push_back({produto, l.produto, *r.ofertas[size_t(r.melhor)]});
            }
        }
        m.linhas.push_back(std::move(r));
        // The callback gets the lines still to do: for three lines it is called with 2, 1 and 0.
        if (progresso) progresso(--restantes);
    }
    return m;
}

// The condition is tested again in the UPDATE itself, since the cost may have changed after the
// comparison. Products that no longer meet it, or no longer exist, update no row and are returned
// to the caller. The commit comes after the last product, so the flags are stored together.
QList<AcimaDoCusto> marcarAcimaDoCusto(Database& db, const QList<AcimaDoCusto>& produtos) {
    QList<AcimaDoCusto> deixados;
    Transaction t(db);
    for (const AcimaDoCusto& p : produtos)
        if (db.execCount(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ? AND "
                                        "ULTPRECOCUSTO <> 0 AND ULTPRECOCUSTO < ?")
                             .arg(atribuicaoAlteracao(Alteracao::CotacaoAcimaDoCusto)),
                         {p.codigo, p.oferta.toDb()}) == 0)
            deixados.push_back(p);
    t.commit();
    return deixados;
}

QStringList celulasMelhorPreco(const LinhaMelhorPreco& l) {
    // Nine fixed cells come first, then one per supplier in the order of the titles; cells 7 and 8
    // stay empty.
    QStringList c(9 + qsizetype(l.ofertas.size()));
    c[0] = l.codigo;
    if (!l.produto) return c;
    c[1] = textoQuantidade(l.estoqueAtual);
    c[2] = textoQuantidade(l.estoqueMinimo);
    if (l.comprasLidas)
        c[3] = QLatin1Char(' ') + dataNaTela(l.ultimaCompra) + QStringLiteral(" - ") +
               textoQuantidade(l.vendidos).rightJustified(10);
    c[4] = l.descricao;
    // Prices show the decimals they are compared with: two, up to four when they have them.
    if (l.respondida && l.ultimoPreco) c[5] = textoValorLote(*l.ultimoPreco);
    c[6] = dataNaTela(l.ultimaData);
    for (size_t i = 0; i < l.ofertas.size(); ++i) {
        if (!l.ofertas[i]) continue;
        QString& celula = c[9 + qsizetype(i)];
        celula = textoValorLote(*l.ofertas[i]);
        if (int(i) == l.melhor) celula += QStringLiteral("***");
    }
    return c;
}

OfertasAgrupadas melhoresOfertasPorFornecedor(Database& db, const QString& modelo) {
    OfertasAgrupadas o;
    const QList<LinhaCotacao> linhas = lerLinhasCotacao(db, modelo);
    if (linhas.isEmpty()) {
        o.semLinhas = true;
        return o;
    }
    const QHash<QString, std::vector<RespostaCotacao>> respostas = lerRespostasDoModelo(db, modelo);
    QSet<QString> vistos;
    for (const LinhaCotacao& l : linhas) {
        // A code repeated in the model is handled once, otherwise its winning offers would be
        // listed again.
        if (vistos.contains(l.codigo)) continue;
        vistos.insert(l.codigo);
        const auto achadas = respostas.constFind(l.codigo);
        if (achadas == respostas.constEnd()) continue;
        // From the lowest offer, those of 0 (no price given) passed over.
        std::vector<const RespostaCotacao*> vencedoras;
        for (const RespostaCotacao& a : *achadas) {
            if (a.oferecido.isZero()) continue;
            // The break is correct only because the offers ascend: after the first different price
            // no later one can tie. Offers of 0, 2.10, 2.10 and 2.35 leave two winners, each
            // recorded with one tie.
            if (!vencedoras.empty() && a.oferecido != vencedoras.front()->oferecido) break;
            vencedoras.push_back(&a);
        }
        for (const RespostaCotacao* a : vencedoras)
            o.linhas.push_back({*a, int(vencedoras.size()) - 1});
    }
    // The sorted list's item: the supplier in 50 characters, "-" and the key in 10.
    auto item = [](const OfertaAgrupada& a) {
        // Longer names are cut to 50 characters and the key is padded on the left, so keys 9 and
        // 10 line up by their last digit when the texts are compared.
        return a.resposta.fornecedor.leftJustified(50, QLatin1Char(' '), true) + QLatin1Char('-') +
               QString::number(a.resposta.chave).rightJustified(10);
    };
    // Items that compare equal keep the order of the model's lines.
    std::stable_sort(o.linhas.begin(), o.linhas.end(),
                     [&item](const OfertaAgrupada& a, const OfertaAgrupada& b) {
                         return antesNaOrdem(item(a), item(b));
                     });
    return o;
}

QStringList celulasOfertaAgrupada(const OfertaAgrupada& o) {
    const RespostaCotacao& r = o.resposta;
    // The code is followed by one arrow for each other supplier at the same price, and stands
    // alone when there was no tie.
    return {r.codigo + QStringLiteral(" --> ").repeated(o.empates),
            QString(),
            r.descricao,
            r.oferecido.toPlainString(),
            dataNaTela(r.dataCotacao),
            r.fornecedor,
            QString(),
            r.ultimoPreco ? r.ultimoPreco->toString(2) : QString()};
}

} // namespace kv
