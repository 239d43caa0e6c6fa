#include "stock/posicao_estoque.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "startup/manutencao_diaria.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace kv {

namespace {

QString texto(const QSqlQuery& r, const char* campo) {
    return r.value(QLatin1String(campo)).toString().trimmed();
}

bool promocaoMostrada(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao) {
    if (p.precoPromocao <= Money()) return false;
    switch (listagem) {
    case ListagemPosicao::PasseValor:
        return true;
    case ListagemPosicao::GrupoAtual:
    case ListagemPosicao::GrupoData:
        return !semPromocao && p.promocaoAtiva > 0;
    default:
        return !semPromocao;
    }
}

bool zeroAbaixo(ListagemPosicao listagem) {
    return listagem != ListagemPosicao::GrupoAtual && listagem != ListagemPosicao::GrupoData &&
           listagem != ListagemPosicao::PasseValor;
}

} // namespace

ProdutoPosicao produtoPosicao(const QSqlQuery& r) {
    ProdutoPosicao p;
    p.codigo = texto(r, "COD_PRODUTO");
    p.digito = texto(r, "DIGITO");
    p.descricao = r.value(QStringLiteral("DESCRICAO")).toString();
    p.fornecedor = r.value(QStringLiteral("FORNECEDOR")).toString();
    p.grupo = r.value(QStringLiteral("GRUPO")).toString();
    p.unidade = texto(r, "UNIDADE");
    const QVariant estoque = r.value(QStringLiteral("ESTOQUEATUAL"));
    if (!estoque.isNull()) p.estoque = estoque.toDouble();
    p.precoCompra = Money::fromDb(r.value(QStringLiteral("PRECOCOMPRA")));
    p.precoVenda = Money::fromDb(r.value(QStringLiteral("PRECOVENDA")));
    p.precoPromocao = Money::fromDb(r.value(QStringLiteral("PRECOPROMOCAO")));
    p.promocaoAtiva = r.value(QStringLiteral("PROMOCAOATIVA")).toDouble();
    return p;
}

LinhaPosicao linhaPosicao(const ProdutoPosicao& p, ListagemPosicao listagem, bool semPromocao) {
    LinhaPosicao linha;
    linha.promocao = promocaoMostrada(p, listagem, semPromocao);
    // Columns 4 and 5 are valued as shown, with two decimals.
    const Money custo = p.precoCompra.rounded(2);
    const Money venda = (linha.promocao ? p.precoPromocao : p.precoVenda).rounded(2);

    double quantidade = p.estoque.value_or(0);
    // The all-group listing of the current stock values whole units, halves to the even one.
    if (listagem == ListagemPosicao::TodosAtual) quantidade = std::nearbyint(quantidade) + 0.0;
    const bool vazia = !p.estoque && (listagem == ListagemPosicao::GrupoData ||
                                      listagem == ListagemPosicao::PasseValor);

    const Money totalCusto = custo.times(quantidade);
    const Money totalVenda = venda.times(quantidade);
    linha.totalCusto = totalCusto.rounded(2);
    linha.totalVenda = totalVenda.rounded(2);
    const bool unidade =
        listagem == ListagemPosicao::TodosData || listagem == ListagemPosicao::Excel;
    linha.celulas = {p.codigo + QLatin1Char('-') + p.digito,
                     p.descricao,
                     p.fornecedor,
                     custo.toString(2),
                     venda.toString(2),
                     vazia ? QString() : textoQuantidade(quantidade),
                     linha.totalCusto.toString(2),
                     linha.totalVenda.toString(2),
                     (totalVenda - totalCusto).toString(2),
                     percentualPosicao(linha.totalCusto, linha.totalVenda, listagem),
                     unidade ? p.unidade : QString()};
    return linha;
}

QString percentualPosicao(Money custo, Money venda, ListagemPosicao listagem) {
    if (custo.isZero() || (zeroAbaixo(listagem) && custo < Money())) return QStringLiteral("0.00");
    const double percentual =
        (static_cast<double>(venda.units()) / static_cast<double>(custo.units()) - 1.0) * 100.0;
    return QString::number(percentual + 0.0, 'f', 2);
}

bool abrirFotoEstoque(const App& app, const QDate& dia, Database& foto) {
    const QString caminho = caminhoFotoEstoque(app, dia);
    if (!QFileInfo::exists(caminho)) return false;
    return foto.open(caminho, Database::Open::MustExist) &&
           foto.tableExists(QStringLiteral("ESTOQUE"));
}

} // namespace kv
