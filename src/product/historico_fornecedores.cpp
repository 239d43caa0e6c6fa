#include "product/historico_fornecedores.h"

#include "platform/db.h"
#include "platform/pesquisa_texto.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace kv {

namespace {

QDate dia(const QVariant& v) {
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

struct Contato {
    QString telefone;
    QString contato;
};

// Bound values per statement of the contact look-up: far below either engine's limit.
constexpr int kNomesPorConsulta = 500;

// The telephone and contact of each trade name, keyed by the name in upper case; where two
// suppliers share a name, the one of the lowest code.
QHash<QString, Contato> contatos(Database& db, const QStringList& nomes) {
    QHash<QString, Contato> porNome;
    for (qsizetype i = 0; i < nomes.size(); i += kNomesPorConsulta) {
        const QStringList parte = nomes.mid(i, kNomesPorConsulta);
        QVariantList params;
        for (const QString& n : parte)
            params << n;
        QSqlQuery q = db.query(consultaContatos(static_cast<int>(parte.size())), params);
        while (proximaLinha(q)) {
            const QString chave = q.value(0).toString().trimmed().toUpper();
            if (!porNome.contains(chave))
                porNome.insert(chave,
                               {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
    }
    return porNome;
}

} // namespace

std::optional<Money> CompraDoProduto::total() const {
    if (!preco || !comprei) return std::nullopt;
    return preco->times(*comprei);
}

QString consultaContatos(int nomes) {
    QStringList marcas;
    for (int i = 0; i < nomes; ++i)
        marcas << QStringLiteral("UPPER(?)");
    return QStringLiteral("SELECT FANTASIA, telefone, contato FROM FORNECEDORES "
                          "WHERE UPPER(FANTASIA) IN (%1) ORDER BY CODIGO")
        .arg(marcas.join(QStringLiteral(", ")));
}

QString consultaComprasDoProduto() {
    return QStringLiteral("SELECT DATA, FORNECEDOR, qt_COMPRADA, PRECO FROM MEDIACUSTO "
                          "WHERE COD_PRODUTO IN (?, ?) ORDER BY DATA DESC, AGORA DESC");
}

HistoricoFornecedores historicoFornecedores(Database& db, const QString& codigo) {
    HistoricoFornecedores h;
    if (codigo.trimmed().isEmpty()) return h;
    QSqlQuery q = db.query(consultaComprasDoProduto(), ficha::formasDoCodigo(codigo));
    QStringList nomes;
    QSet<QString> vistos;
    while (proximaLinha(q)) {
        CompraDoProduto c;
        c.data = dia(q.value(0));
        c.fornecedor = q.value(1).toString().trimmed();
        if (!q.value(2).isNull()) c.comprei = q.value(2).toDouble();
        if (!q.value(3).isNull()) c.preco = Money::fromDb(q.value(3));
        if (!c.fornecedor.isEmpty() && !vistos.contains(c.fornecedor.toUpper())) {
            vistos.insert(c.fornecedor.toUpper());
            nomes << c.fornecedor;
        }
        h.compras.push_back(std::move(c));
    }
    if (h.compras.empty()) return h;

    const QHash<QString, Contato> porNome = contatos(db, nomes);
    double soma = 0;
    for (CompraDoProduto& c : h.compras) {
        const auto achado = porNome.constFind(c.fornecedor.toUpper());
        if (achado != porNome.constEnd()) {
            c.telefone = achado->telefone;
            c.contato = achado->contato;
        }
        soma += c.comprei.value_or(0);
    }
    h.media = arredondarQuantidade(soma) / static_cast<double>(h.compras.size());
    return h;
}

PosicaoEstoque posicaoEstoque(Money custo, Money venda, double estoque) {
    if (estoque <= 0) return {};
    return {custo.times(estoque), venda.times(estoque)};
}

double ProdutoDoFornecedor::markupHoje() const {
    if (custo_hoje.isZero() || venda_hoje.isZero()) return 0;
    return markupSobreCusto(custo_hoje, venda_hoje).value_or(0);
}

QString consultaProdutosDoFornecedor(const QString& fantasia, QVariantList& valores) {
    return QStringLiteral(
               "SELECT P.COD_PRODUTO, P.DIGITO, P.DESCRICAO, D.DATA, P.ESTOQUEATUAL, D.PRECOCUSTO, "
               "P.PRECOCOMPRA, P.PRECOVENDA FROM FORNECEDORES F "
               "INNER JOIN DFORNEC D ON F.CODIGO = D.FORNECEDOR "
               "INNER JOIN PRODUTOS P ON D.PRODUTO = P.COD_PRODUTO WHERE ") +
           condicaoIgual(QStringLiteral("F.FANTASIA"), fantasia, valores) +
           QStringLiteral(" ORDER BY ") + ordemTexto(QStringLiteral("P.DESCRICAO")) +
           QStringLiteral(", P.COD_PRODUTO, D.DATA");
}

std::vector<ProdutoDoFornecedor> produtosDoFornecedor(Database& db, const QString& fantasia) {
    std::vector<ProdutoDoFornecedor> produtos;
    if (fantasia.trimmed().isEmpty()) return produtos;
    QVariantList valores;
    QSqlQuery q = db.query(consultaProdutosDoFornecedor(fantasia.trimmed(), valores), valores);
    while (proximaLinha(q)) {
        ProdutoDoFornecedor p;
        p.codigo = q.value(0).toString().trimmed();
        p.digito = q.value(1).toString().trimmed();
        p.descricao = q.value(2).toString().trimmed();
        p.data_compra = dia(q.value(3));
        p.estoque = q.value(4).toDouble();
        p.custo_no_dia = Money::fromDb(q.value(5));
        p.custo_hoje = Money::fromDb(q.value(6)).rounded(2);
        p.venda_hoje = Money::fromDb(q.value(7)).rounded(2);
        produtos.push_back(std::move(p));
    }
    return produtos;
}

QString consultaCnpjDaNota(const QString& numero, const QString& razaoSocial,
                           QVariantList& valores) {
    valores << numero;
    return QStringLiteral("SELECT CGCFORNECEDOR FROM NFISCAL WHERE NNOTA = ? AND ") +
           condicaoIgual(QStringLiteral("RAZAOSOCIAL"), razaoSocial, valores) +
           QStringLiteral(" LIMIT 1");
}

std::optional<QString> cnpjDaNota(Database& db, const QString& razaoSocial, const QString& numero) {
    QVariantList valores;
    const QVariantList linha = db.linha(consultaCnpjDaNota(numero, razaoSocial, valores), valores);
    if (linha.isEmpty()) return std::nullopt;
    return linha.at(0).toString();
}

} // namespace kv
