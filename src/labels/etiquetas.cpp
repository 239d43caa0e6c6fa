#include "labels/etiquetas.h"

#include "platform/db.h"
#include "platform/quantity.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <algorithm>

namespace kv {

ConfigEtiquetas lerItem29(const QString& item) {
    ConfigEtiquetas c;
    const QString aparado = item.trimmed();
    c.semImpressora = aparado.isEmpty();
    if (!item.isEmpty()) c.tipo = item.back();
    c.pasta = item.left(3);
    if (aparado.size() > 4) c.separador = aparado.mid(4);
    return c;
}

std::optional<int> quantidadeEtiquetas(App& app) {
    if (app.item(73) != QLatin1String("S")) return 1;
    return perguntarQuantidade(app, QString::fromLatin1(kQuantas));
}

std::optional<int> perguntarQuantidade(App& app, const QString& pergunta) {
    const std::optional<QString> resposta =
        app.dialogs().input(pergunta, QString::fromLatin1(kTituloPellaro), QStringLiteral("1"));
    if (!resposta) return std::nullopt;
    // Named as the question asks it: "QUANTAS ETIQUETAS? " gives "QUANTAS ETIQUETAS".
    QString campo = pergunta.trimmed();
    if (campo.endsWith(QLatin1Char('?'))) campo.chop(1);
    const NumeroDigitado n = lerNumeroDigitado(*resposta, {campo, TipoNumero::Contagem, false});
    if (!n.ok()) {
        app.dialogs().warning(n.erro, QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    }
    if (n.inteiro() < 1) return std::nullopt;
    return int(n.inteiro());
}

NumeroDigitado lerContagemEtiquetas(const QString& texto, const QString& campo) {
    return lerNumeroDigitado(texto, {campo, TipoNumero::Contagem, false});
}

NumeroDigitado lerContagemListagem(const QString& texto) {
    return lerContagemEtiquetas(texto, QStringLiteral("Qtd.Etiq."));
}

std::optional<QString> perguntarQuantidadeTodos(App& app, const QString& campo) {
    const std::optional<QString> resposta =
        app.dialogs().input(QStringLiteral("Digite a quantidade para TODOS (zero, desiste)"),
                            QString::fromLatin1(kTituloPellaro), QStringLiteral("0"));
    if (!resposta) return std::nullopt;
    const NumeroDigitado n = lerContagemEtiquetas(*resposta, campo);
    if (!n.ok()) {
        app.dialogs().warning(n.erro, QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    }
    if (n.inteiro() == 0) return std::nullopt;
    return QString::number(n.inteiro());
}

std::optional<int> contagemListagem(const QString& texto) {
    const NumeroDigitado n = lerContagemListagem(texto);
    if (!n.ok() || n.inteiro() < 1) return std::nullopt;
    // The count's limit (999,999,999) fits an int.
    return int(n.inteiro());
}

QString campoEsquerda(const QString& texto, int largura) {
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

QString campoDireita(const QString& texto, int largura) {
    return texto.left(largura).rightJustified(largura, QLatin1Char(' '));
}

QString antesDaArroba(const QString& texto) {
    const qsizetype arroba = texto.indexOf(QLatin1Char('@'));
    return arroba < 0 ? texto : texto.left(arroba);
}

QString campoCodigo(const QString& codigo, const QString& digito) {
    return campoEsquerda(codigo.trimmed() + QLatin1Char(' ') + digito.trimmed(), 15);
}

QString textoPreco(Money preco) {
    return QStringLiteral("R$ ") + preco.toString(2);
}

QString textoPrecoVirgula(Money preco) {
    QString texto = textoPreco(preco);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto >= 0) texto[ponto] = QLatin1Char(',');
    return texto;
}

QString campoPreco(Money preco) {
    return campoDireita(textoPreco(preco), 13);
}

NumeroDigitado lerPrecoDaTela(const QString& texto, const QString& campo) {
    return lerNumeroDigitado(texto, {campo, TipoNumero::Dinheiro, false});
}

std::optional<Money> precoDigitado(App& app, const QString& texto, const QString& campo,
                                   const QString& titulo) {
    const NumeroDigitado n = lerPrecoDaTela(texto, campo);
    if (n.ok()) return n.dinheiro;
    app.dialogs().warning(n.erro, titulo);
    return std::nullopt;
}

QString tituloJanelaEtiquetas(PedidoEtiqueta::Janela janela) {
    return QString::fromLatin1(janela == PedidoEtiqueta::Janela::Form_Produtos ? kTituloTorvaleQX
                                                                               : kTituloPellaro);
}

namespace {

// The captions of the price boxes, as each window shows them.
QString rotuloCaixaPreco(PedidoEtiqueta::Janela janela, CaixaPreco caixa) {
    using Janela = PedidoEtiqueta::Janela;
    switch (caixa) {
    case CaixaPreco::Venda:
        return janela == Janela::cprodut         ? QStringLiteral("Preço Venda")
               : janela == Janela::Form_Produtos ? QStringLiteral("Venda")
                                                 : QStringLiteral("P.Venda");
    case CaixaPreco::Promocao:
        return janela == Janela::Form_Produtos ? QStringLiteral("Promoção")
                                               : QStringLiteral("P.Promocional");
    case CaixaPreco::ClienteMais:
        return janela == Janela::Form_Produtos ? QStringLiteral("P. Cliente Mais")
                                               : QStringLiteral("Cliente +");
    }
    return {};
}

} // namespace

bool promocaoNaLinha(const LinhaEtiqueta& linha) {
    return linha.promocao.trimmed() == QLatin1String("1");
}

NumeroDigitado lerCaixaPreco(PedidoEtiqueta::Janela janela, const EtiquetaTela& tela,
                             CaixaPreco caixa) {
    const QString& texto = caixa == CaixaPreco::Venda      ? tela.precoVenda
                           : caixa == CaixaPreco::Promocao ? tela.precoPromocao
                                                           : tela.clienteMais;
    return lerPrecoDaTela(texto, rotuloCaixaPreco(janela, caixa));
}

std::optional<Money> precoDaTela(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela,
                                 CaixaPreco caixa) {
    const NumeroDigitado n = lerCaixaPreco(janela, tela, caixa);
    if (n.ok()) return n.dinheiro;
    app.dialogs().warning(n.erro, tituloJanelaEtiquetas(janela));
    return std::nullopt;
}

const QString& textoPrecoDaLinha(const LinhaEtiqueta& linha) {
    return promocaoNaLinha(linha) ? linha.precoPromocao : linha.precoVenda;
}

std::optional<Money> precoDaLinha(App& app, const LinhaEtiqueta& linha) {
    // Named by the batch tab's column titles.
    return precoDigitado(app, textoPrecoDaLinha(linha),
                         promocaoNaLinha(linha) ? QStringLiteral("Prom") : QStringLiteral("Venda"),
                         QString::fromLatin1(kTituloPellaro));
}

Money precoImpresso(int promocaoAtiva, Money precoPromocao, Money precoVenda) {
    return promocaoAtiva > 0 && precoPromocao > Money() ? precoPromocao : precoVenda;
}

std::optional<Money> ProdutoEtiqueta::clienteMaisAcimaDeZero() const {
    if (clienteMais && *clienteMais > Money()) return clienteMais;
    return std::nullopt;
}

std::optional<ProdutoEtiqueta> lerProdutoEtiqueta(Database& mercado, const QString& codigo) {
    QSqlQuery q = mercado.query(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PROMOCAOATIVA, "
                       "PRECOPROMOCAO, PRECOVENDA, CLIENTE_MAIS FROM PRODUTOS "
                       "WHERE COD_PRODUTO = ?"),
        {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    ProdutoEtiqueta p;
    p.codigo = q.value(0).toString();
    p.digito = q.value(1).toString();
    p.descricao = q.value(2).toString();
    p.unidade = q.value(3).toString();
    p.promocaoAtiva = q.value(4).toInt();
    p.precoPromocao = Money::fromDb(q.value(5));
    p.precoVenda = Money::fromDb(q.value(6));
    if (!q.value(7).isNull()) p.clienteMais = Money::fromDb(q.value(7));
    return p;
}

namespace {

// A stored number as a box shows it, which lerNumeroDigitado reads back exactly: every decimal
// the column keeps, after a comma.
QString textoGravado(const QString& ponto) {
    QString texto = ponto;
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

QString textoGravado(Money valor) {
    return textoGravado(valor.toString(4));
}

} // namespace

EtiquetaTela etiquetaGravada(Database& mercado, const EtiquetaTela& tela) {
    EtiquetaTela gravada;
    gravada.grande = tela.grande;
    const QString codigo = tela.codigo.trimmed();
    if (codigo.isEmpty()) return gravada;
    const std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(mercado, codigo);
    if (!p) return gravada;
    gravada.codigo = p->codigo;
    gravada.digito = p->digito;
    gravada.descricao = p->descricao;
    gravada.unidade = p->unidade;
    gravada.precoVenda = textoGravado(p->precoVenda);
    gravada.precoPromocao = textoGravado(p->precoPromocao);
    if (p->clienteMais) gravada.clienteMais = textoGravado(*p->clienteMais);
    gravada.promocao = p->emPromocao();

    std::vector<PrecoEspecialTela> marcas;
    for (const PrecoEspecialTela& linha : tela.precosEspeciais)
        if (!linha.vendidoComo.trimmed().isEmpty()) marcas.push_back(linha);
    QSqlQuery q = mercado.query(QStringLiteral("SELECT VENDIDO_COMO, PRECO, QUANTIDADES "
                                               "FROM PRECOS_ESPECIAIS WHERE CODIGO = ? "
                                               "ORDER BY SEQUENCIA"),
                                {codigo});
    while (proximaLinha(q)) {
        const QString nome = q.value(0).toString().trimmed();
        QString marca = QStringLiteral("0");
        const auto par = std::find_if(marcas.begin(), marcas.end(), [&](const auto& linha) {
            return linha.vendidoComo.trimmed() == nome;
        });
        if (par != marcas.end()) {
            marca = par->marca;
            marcas.erase(par);
        }
        gravada.precosEspeciais.push_back({nome, textoGravado(Money::fromDb(q.value(1))),
                                           textoGravado(textoQuantidade(q.value(2).toDouble())),
                                           marca});
    }
    return gravada;
}

} // namespace kv
