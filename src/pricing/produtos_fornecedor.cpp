/*
 * Finds the products linked to a supplier and turns each into the text cells of a grid row. A
 * trade name from the first query is the key of the second, which compares it trimmed and so
 * gathers the links of several supplier rows sharing one name. The reading loop folds many link
 * rows into one product and depends on the ORDER BY for it: the rows of a code must be adjacent
 * and oldest first. NULL columns travel as empty optionals and end as empty cells, while the
 * markup takes a missing price as zero.
 */
#include "pricing/produtos_fornecedor.h"

#include "pricing/margem.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"

#include <QSqlQuery>
#include <algorithm>

namespace kv {

namespace {

std::optional<Money> dinheiroFornecedor(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return Money::fromDb(v);
}

std::optional<double> quantidadeFornecedor(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return arredondarQuantidade(v.toDouble());
}

QString textoFornecedor(const std::optional<double>& q) {
    return q ? textoQuantidade(*q) : QString();
}

QString textoFornecedor(const std::optional<Money>& m) {
    return m ? m->toString(2) : QString();
}

} // namespace

QStringList fantasiasFornecedores(Database& db) {
    QStringList nomes = db.textos(QStringLiteral(
        "SELECT DISTINCT TRIM(FANTASIA) FROM FORNECEDORES WHERE TRIM(FANTASIA) <> ''"));
    nomes.removeDuplicates();
    std::sort(nomes.begin(), nomes.end(), antesNaOrdem);
    return nomes;
}

std::vector<ProdutoFornecedor> produtosDoFornecedor(Database& db, const QString& fantasia,
                                                    bool soFaltas,
                                                    const std::function<void(qint64)>& aoContar,
                                                    const std::function<void()>& aCadaLink) {
    // A product's links come together, oldest first, so that the last one read is its latest.
    // NULLs are given values so that both engines order them alike.
    QString de = QStringLiteral(
        " FROM FORNECEDORES F INNER JOIN DFORNEC D ON D.FORNECEDOR = F.CODIGO "
        "INNER JOIN PRODUTOS P ON P.COD_PRODUTO = D.PRODUTO WHERE TRIM(F.FANTASIA) = ?");
    // A NULL minimum makes the first comparison unknown, so only the second one can let such a
    // product in.
    if (soFaltas)
        de += QStringLiteral(" AND (P.ESTOQUEATUAL <= P.ESTOQUEMINIMO OR P.ESTOQUEATUAL < 0)");
    const QVariantList parametros{fantasia.trimmed()};
    // Counts links, not products: a product linked three times counts three here and calls
    // `aCadaLink` three times, so both callbacks speak of the same unit. The two queries share
    // `de` and its parameter to keep it so.
    const qint64 links = db.scalar(QStringLiteral("SELECT COUNT(*)") + de, parametros).toLongLong();
    if (aoContar) aoContar(links);

    std::vector<ProdutoFornecedor> produtos;
    if (links == 0) return produtos;
    QSqlQuery q =
        db.query(QStringLiteral("SELECT P.COD_PRODUTO, P.DIGITO, P.DESCRICAO, P.ESTOQUEATUAL, "
                                "P.PRECOVENDA, P.ESTOQUEMINIMO, D.PRECOCUSTO, D.DATA") +
                     de + QStringLiteral(" ORDER BY ") +
                     ordemTexto(QStringLiteral("COALESCE(P.DESCRICAO, '')")) +
                     QStringLiteral(", P.COD_PRODUTO, COALESCE(D.DATA, ''), "
                                    "COALESCE(D.PRECOCUSTO, 0)"),
                 parametros);
    QString ultimoCodigo;
    while (proximaLinha(q)) {
        if (aCadaLink) aCadaLink();
        const QString cod = q.value(0).toString();
        // The test for an empty list is needed because a first product whose code is an empty
        // string would equal the initial `ultimoCodigo` and find no element to update.
        if (produtos.empty() || cod != ultimoCodigo) {
            ProdutoFornecedor p;
            p.codigo = cod.trimmed() + q.value(1).toString().trimmed();
            p.descricao = q.value(2).toString();
            p.estoque = quantidadeFornecedor(q.value(3));
            p.venda = dinheiroFornecedor(q.value(4));
            p.minimo = quantidadeFornecedor(q.value(5));
            produtos.push_back(std::move(p));
            ultimoCodigo = cod;
        }
        // Every column of the link comes from the same, latest row.
        ProdutoFornecedor& p = produtos.back();
        // Each later link overwrites the one before: an older link at 5.00 followed by a newer one
        // at 6.00 leaves 6.00. A NULL cost in the newest link also replaces an older cost, leaving
        // the cell empty.
        p.custo = dinheiroFornecedor(q.value(6));
        // The first ten characters are the ISO day, without any time after it. NULL or unreadable
        // text gives an invalid date, which the grid shows as an empty cell.
        p.data = QDate::fromString(q.value(7).toString().left(10), Qt::ISODate);
    }
    return produtos;
}

QString markupSobreCusto(const std::optional<Money>& venda, const std::optional<Money>& custo) {
    const Money v = venda.value_or(Money());
    const Money c = custo.value_or(Money());
    // A zero cost must leave here, before it becomes the divisor. Otherwise a sale price of 15.00
    // over a cost of 10.00 gives 5.00 / 10.00, shown as "50.00".
    if (v.isZero() || c.isZero()) return QStringLiteral("0.00");
    return percentualMargem(v - c, c)->toString(2);
}

QStringList celulasProdutoFornecedor(const ProdutoFornecedor& p) {
    return {p.codigo,
            p.descricao,
            textoFornecedor(p.custo),
            textoFornecedor(p.estoque),
            p.data.isValid() ? p.data.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            textoFornecedor(p.venda),
            markupSobreCusto(p.venda, p.custo),
            textoFornecedor(p.minimo),
            QString(),
            QString()};
}

} // namespace kv
