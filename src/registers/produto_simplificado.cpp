#include "registers/produto_simplificado.h"

#include "common/conflito.h"

#include "platform/db.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/ajuste_estoque.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/regras_produto.h"
#include "registers/leitura_cadastro.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QSqlQuery>
#include <cmath>

namespace kv {

using namespace ficha;

namespace {

const QString kProdutoNovoSimplificado = QStringLiteral("PRODUTO NOVO");

// A number as the database renders it: the shortest decimal form ("10", "10.5", "0").
QString textoCurto(double valor) {
    return QString::number(valor + 0.0, 'g', 15);
}

// A stored value as the boxes show it "as stored": empty for null, numbers without a trailing
// ".0", texts trimmed.
QString comoGuardado(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return textoCurto(v.toDouble());
    default:
        return v.toString().trimmed();
    }
}

QString dinheiroSimplificado(const QVariant& v) {
    return Money::fromDb(v).toString(2);
}

// The typed amounts and numbers of the record, once conferirNumeros has read them all.
Money valorDinheiro(const QString& caixa) {
    return lerNumeroDigitado(caixa, {{}, TipoNumero::Dinheiro, true, true}).dinheiro;
}
double percentualDigitado(const QString& caixa) {
    return lerNumeroDigitado(caixa, {{}, TipoNumero::Percentual, true, true}).valor;
}
QString taxaDigitada(const QString& caixa) {
    return lerNumeroDigitado(caixa, {{}, TipoNumero::Percentual, false, true})
        .dinheiro.toPlainString();
}
double quantidadeDigitada(const QString& caixa) {
    return arredondarQuantidade(
        lerNumeroDigitado(caixa, {{}, TipoNumero::Quantidade, true, true}).valor);
}

// The typed numbers of the record, under the captions the window shows; the first that is not
// one refuses the save before anything is written. The CST boxes hold codes, not numbers.
QString conferirNumeros(const ProdutoSimplificado& p, bool criando) {
    LeituraCadastro l;
    l.dinheiro(p.preco_compra, QStringLiteral("Custo"));
    // A margin below zero is a price under the cost: the operator may mean it.
    l.ler(p.percentual_lucro, QStringLiteral("Margem %"), TipoNumero::Percentual, true);
    l.dinheiro(p.preco_venda, QStringLiteral("Venda"));
    l.dinheiro(p.preco_promocao, QStringLiteral("Promoção"));
    l.dinheiro(p.cliente_mais, QStringLiteral("P. Cliente Mais"));
    if (criando) l.quantidade(p.estoque_atual, QStringLiteral("Estoque atual"));
    l.quantidade(p.estoque_minimo, QStringLiteral("Est. Mínimo"));
    l.quantidade(p.estoque_seguranca, QStringLiteral("Est. Segurança"));
    l.ler(p.validade, QStringLiteral("Validade"), TipoNumero::Contagem);
    for (const PrecoEspecialTela& e : p.precos_especiais) {
        if (e.vendidoComo.trimmed().isEmpty()) continue;
        l.dinheiro(e.preco, QStringLiteral("Preço"));
        l.quantidade(e.quantidade, QStringLiteral("Quantidades"));
    }
    l.taxa(p.aliq_nac, QStringLiteral("ICMS%"));
    l.taxa(p.fcp, QStringLiteral("FCP%"));
    l.taxa(p.mva, QStringLiteral("MVA%"));
    l.taxa(p.ipi, QStringLiteral("IPI%"));
    l.taxa(p.pis, QStringLiteral("PIS%"));
    l.taxa(p.cofins, QStringLiteral("COFINS%"));
    return l.erro;
}

// A CST box, whose keys are digits only, as its column keeps the code: "01" is "1".
QString numeroTexto(const QString& caixa) {
    return textoCurto(valorNumerico(caixa));
}

} // namespace

QString codigoFormatado(const QString& caixa) {
    const QString t = caixa.trimmed();
    const QString digitos = somenteDigitos(t);
    if (!t.isEmpty() && digitos == t) return t.rightJustified(12, QLatin1Char('0'));
    const double n = std::floor(valorNumerico(t));
    if (n <= 0) return {};
    return QString::number(qlonglong(n)).rightJustified(12, QLatin1Char('0'));
}

namespace {

// What the change rules compare the record with: the row as stored before this save. A stored
// value that is empty (null or blank) never counts as different.
struct Guardado {
    QVariant venda, custo, promocao, mais, promocaoAtiva, grupo, fornecedor, descricao, abreviada;

    static bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
    static bool mudou(const QVariant& guardado, Money novo) {
        return !vazio(guardado) && Money::fromDb(guardado) != novo;
    }
    static bool mudou(const QVariant& guardado, const QString& novo) {
        return !vazio(guardado) && guardado.toString().trimmed() != novo.trimmed();
    }
};

std::optional<Guardado> lerGuardado(Database& db, const QString& codigo) {
    QSqlQuery q = db.query(QStringLiteral("SELECT PRECOVENDA, PRECOCOMPRA, PRECOPROMOCAO, "
                                          "CLIENTE_MAIS, PROMOCAOATIVA, GRUPO, FORNECEDOR, "
                                          "DESCRICAO, DESCRICAOABREVIADA FROM PRODUTOS "
                                          "WHERE COD_PRODUTO = ?"),
                           {codigo});
    if (!proximaLinha(q)) return std::nullopt;
    return Guardado{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                    q.value(5), q.value(6), q.value(7), q.value(8)};
}

// A save refused once the transaction began: nothing is committed.
struct Recusada {
    ResultadoFicha resultado;
};

ResultadoFicha recusaTorvale(const QString& mensagem) {
    ResultadoFicha r = recusaFicha(mensagem, Dialogs::Icon::Warning);
    r.titulo = QString::fromUtf8(kTituloTorvaleQX);
    r.campo = CampoFicha::Codigo;
    return r;
}

// Steps 4, 6, 9, 11 and 12: every column the record writes, but the promotion price.
void escreverColunas(App& app, const ProdutoSimplificado& p, const QString& codigo) {
    Database& db = app.mercado();
    const Money venda = valorDinheiro(p.preco_venda);
    // The rate as read, so that the table is matched by the number typed ("18,5" is 18.5).
    const QString aliquota = p.aliq_nac.trimmed().isEmpty() ? QString() : taxaDigitada(p.aliq_nac);
    const QString situacao = valorNumerico(app.state.item(64)) == 1
                                 ? sequencia_por_csosn(db, p.genero.trimmed())
                                 : sequencia_aliquota(db, p.genero.trimmed(), aliquota);
    db.exec(
        QStringLiteral(
            "UPDATE PRODUTOS SET PRECO2 = ?, PIS = ?, CST_PIS = ?, COFINS = ?, CST_COFINS = ?, "
            "IPI = ?, CST_IPI = ?, CFOP = ?, GENERO = ?, CEST = ?, NCM = ?, ALIQ_NAC = ?, "
            "FCP = ?, MVA = ?, ORIGEM = ?, PRECOVENDA = ?, PRECOCOMPRA = ?, CLIENTE_MAIS = ?, "
            "DESCRICAO = ?, DESCRICAOABREVIADA = ?, PERCENTUALLUCRO = ?, PROMOCAOATIVA = ?, "
            "UNIDADE = ?, VALIDADE = ?, ESTOQUE_DE_SEGURANCA = ?, ESTOQUEMINIMO = ?, "
            "UNIT1 = ?, FORNECEDOR = ?, GRUPO = ?, SAZONALIDADE = ?, SITUACAOTRIBUTARIA = ? "
            "WHERE COD_PRODUTO = ?"),
        {venda.toString(4).toDouble(),
         taxaDigitada(p.pis),
         numeroTexto(p.cst_pis),
         taxaDigitada(p.cofins),
         numeroTexto(p.cst_cofins),
         taxaDigitada(p.ipi),
         numeroTexto(p.cst_ipi),
         p.cfop.trimmed(),
         p.genero.trimmed(),
         p.cest.trimmed(),
         p.ncm.trimmed(),
         valorDinheiro(p.aliq_nac).toDb(),
         percentualDigitado(p.fcp),
         percentualDigitado(p.mva),
         p.origem.trimmed().left(1),
         venda.toDb(),
         valorDinheiro(p.preco_compra).toDb(),
         valorDinheiro(p.cliente_mais).toDb(),
         p.descricao.left(40).trimmed(),
         p.descricao_abreviada.left(20).trimmed(),
         percentualDigitado(p.percentual_lucro),
         p.promocao_ativa ? 1 : 0,
         p.unidade,
         textoCurto(lerNumeroDigitado(p.validade, {{}, TipoNumero::Contagem, false, true}).valor),
         quantidadeDigitada(p.estoque_seguranca),
         quantidadeDigitada(p.estoque_minimo),
         p.pede_supervisor ? 1 : 0,
         p.fornecedor.trimmed(),
         p.grupo,
         p.sazonalidade,
         situacao,
         codigo});
}

// Step 10: the rows with a "vendido como", top to bottom, numbered from 1.
void reescreverPrecosEspeciais(Database& db, const QString& codigo,
                               const std::vector<PrecoEspecialTela>& precos) {
    db.exec(QStringLiteral("DELETE FROM PRECOS_ESPECIAIS WHERE CODIGO = ?"), {codigo});
    int sequencia = 0;
    for (const PrecoEspecialTela& e : precos) {
        if (e.vendidoComo.trimmed().isEmpty()) continue;
        db.exec(QStringLiteral("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, "
                               "QUANTIDADES, SEQUENCIA) VALUES (?, ?, ?, ?, ?)"),
                {codigo, e.vendidoComo.trimmed(), valorDinheiro(e.preco).toDb(),
                 quantidadeDigitada(e.quantidade), ++sequencia});
    }
}

// An existing product: its columns, flags and histories; returns its audit texts.
QStringList alterar(App& app, const ProdutoSimplificado& p, const QString& codigo) {
    Database& db = app.mercado();
    const std::optional<Guardado> g = lerGuardado(db, codigo);
    if (!g) throw Recusada{recusaTorvale(QStringLiteral("Este produto não está cadastrado!"))};
    const QDateTime agora = app.clock().now();

    const Money venda = valorDinheiro(p.preco_venda);
    const Money custo = valorDinheiro(p.preco_compra);
    const Money promocao = valorDinheiro(p.preco_promocao);
    const Money mais = valorDinheiro(p.cliente_mais);
    const QString descricao = p.descricao.trimmed();
    const QString abreviada = p.descricao_abreviada.left(20).trimmed();

    const bool vendaMudou = Guardado::mudou(g->venda, venda);
    const bool custoMudou = Guardado::mudou(g->custo, custo);
    const bool maisMudou = Guardado::mudou(g->mais, mais);
    const bool precoPromocaoMudou = Guardado::mudou(g->promocao, promocao);
    const bool promocaoMudou =
        precoPromocaoMudou ||
        (!Guardado::vazio(g->promocaoAtiva) && (g->promocaoAtiva.toInt() != 0) != p.promocao_ativa);
    const bool grupoMudou = Guardado::mudou(g->grupo, p.grupo);
    const bool fornecedorMudou = Guardado::mudou(g->fornecedor, p.fornecedor);
    const bool descricaoMudou = Guardado::mudou(g->descricao, p.descricao.left(40).trimmed());
    const bool abreviadaMudou = Guardado::mudou(g->abreviada, abreviada);

    escreverColunas(app, p, codigo);
    // The promotion price is written when the promotion changed, or first stored when the row
    // had none, so that a promotion switched on never runs without its price.
    if (promocaoMudou)
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ?, INICIOPROMOCAO = ? "
                               "WHERE COD_PRODUTO = ?"),
                {promocao.toDb(), textoData(agora.date()), codigo});
    else if (g->promocao.isNull())
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?"),
                {promocao.toDb(), codigo});
    if (vendaMudou || grupoMudou || maisMudou || promocaoMudou || abreviadaMudou)
        marcarAlteracao(db, codigo, Alteracao::EtiquetasDevidas);
    reescreverPrecosEspeciais(db, codigo, p.precos_especiais);

    Historicos historicos(db);
    if (custoMudou && custo > Money())
        historicos.custo(LinhaCusto{codigo, p.fornecedor.trimmed(), custo, {}, {}, {}, {}}, agora);
    if (vendaMudou && venda > Money()) historicos.venda(codigo, venda, agora);
    if (precoPromocaoMudou && promocao > Money()) historicos.venda(codigo, promocao, agora);

    const auto seta = [](const QString& rotulo, const QVariant& antes, const QString& depois) {
        return rotulo + comoGuardado(antes) + QStringLiteral(" -> ") + depois;
    };
    const auto moeda = [](const QVariant& v) {
        return v.isNull() ? QString() : Money::fromDb(v).toPlainString();
    };
    const auto setaMoeda = [&](const QString& rotulo, const QVariant& antes, const QString& caixa) {
        return rotulo + moeda(antes) + QStringLiteral(" -> ") + caixa;
    };
    const QString textoCusto =
        custoMudou ? setaMoeda(QStringLiteral(" Custo: "), g->custo, p.preco_compra) : QString();
    const QString textoVenda =
        vendaMudou ? setaMoeda(QStringLiteral(" Venda: "), g->venda, p.preco_venda) : QString();
    const QString textoPromo =
        precoPromocaoMudou && !promocao.isZero()
            ? setaMoeda(QStringLiteral(" Promo: "), g->promocao, p.preco_promocao)
            : QString();
    const QString textoMais =
        maisMudou ? setaMoeda(QStringLiteral(" Mais: "), g->mais, p.cliente_mais) : QString();

    QStringList auditoria;
    auditoria << QStringLiteral("Alterado: ") + descricao + QStringLiteral(" ->") + textoCusto +
                     textoVenda;
    if (!textoPromo.isEmpty() || !textoMais.isEmpty())
        auditoria << QStringLiteral("Alterado:") + descricao + QStringLiteral(" ->") + textoPromo +
                         textoMais;
    if (fornecedorMudou)
        auditoria << QStringLiteral("Alterado:") + descricao + QLatin1Char('>') +
                         seta(QStringLiteral(" Forn: "), g->fornecedor, p.fornecedor.trimmed());
    if (grupoMudou)
        auditoria << QStringLiteral("Alterado:") + descricao + QLatin1Char('>') +
                         seta(QStringLiteral(" Grupo: "), g->grupo, p.grupo.trimmed());
    if (descricaoMudou)
        auditoria << QStringLiteral("Alterado: ") + comoGuardado(g->descricao) +
                         QStringLiteral("<para> ") + p.descricao;
    if (abreviadaMudou)
        auditoria << QStringLiteral("Alterado:") + comoGuardado(g->abreviada) +
                         QStringLiteral("<para>") + p.descricao_abreviada;
    return auditoria;
}

// A new product under a free code, with its opening stock; returns its audit texts.
QStringList incluir(App& app, AnexoMovimentacao* journal, const ProdutoSimplificado& p,
                    const QString& codigo) {
    Database& db = app.mercado();
    const QVariantList dono =
        db.linha(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE COD_PRODUTO = ?"), {codigo});
    if (!dono.isEmpty())
        throw Recusada{recusaTorvale(QStringLiteral("Este código já esta em uso no produto: ") +
                                     dono.at(0).toString().trimmed())};

    const QString digito = p.digito.trimmed().isEmpty() ? digito_ean13(codigo) : p.digito.trimmed();
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, ESTOQUEATUAL, SALAO, "
                           "DEPOSITO, METODO, ETIQUETAS, IMPRESSO, PROMOCAO) "
                           "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0)"),
            {codigo, digito});
    escreverColunas(app, p, codigo);
    const QDate hoje = app.clock().today();
    db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ?, INICIOPROMOCAO = ? "
                           "WHERE COD_PRODUTO = ?"),
            {valorDinheiro(p.preco_promocao).toDb(),
             p.promocao_ativa ? QVariant(textoData(hoje)) : QVariant(QMetaType(QMetaType::QString)),
             codigo});
    // A new product's labels are due and the checkouts must learn it.
    marcarAlteracao(db, codigo, Alteracao::EtiquetasDevidas);
    reescreverPrecosEspeciais(db, codigo, p.precos_especiais);

    QStringList auditoria;
    if (journal) {
        AjusteEstoque a;
        a.cod_produto = codigo;
        a.sentido = SentidoAjuste::Acrescimo;
        a.quantidade = p.estoque_atual;
        a.motivo = kProdutoNovoSimplificado;
        a.custo = valorDinheiro(p.preco_compra);
        a.margem = percentualDigitado(p.percentual_lucro);
        const ResultadoAjuste r = ajustarEstoqueNaTransacao(app, *journal, a, auditoria);
        if (!r) throw Recusada{r};
    }
    auditoria << QStringLiteral("Cadastro do Produto ") + p.descricao.trimmed();
    return auditoria;
}

} // namespace

namespace {

// Whether the product as stored now differs from the copy the window read in a value the save
// writes; the stock is shown only. Read inside the save's transaction, under its write lock; a
// product gone is the save's own refusal.
bool mudouDesdeALeitura(Database& db, const ProdutoSimplificado& lido) {
    std::optional<ProdutoSimplificado> agora = carregarProdutoSimplificado(db, lido.cod_produto);
    if (!agora) return false;
    ProdutoSimplificado antes = lido;
    antes.estoque_atual.clear();
    agora->estoque_atual.clear();
    return *agora != antes;
}

} // namespace

std::optional<ProdutoSimplificado> carregarProdutoSimplificado(Database& db,
                                                               const QString& codigo) {
    const QString c = codigoFormatado(codigo);
    if (c.isEmpty()) return std::nullopt;
    QSqlQuery q = db.query(
        QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO, DESCRICAOABREVIADA, PRECOCOMPRA, "
                       "PERCENTUALLUCRO, PRECOVENDA, PRECOPROMOCAO, PROMOCAOATIVA, CLIENTE_MAIS, "
                       "ESTOQUEMINIMO, ESTOQUE_DE_SEGURANCA, ESTOQUEATUAL, VALIDADE, NCM, CEST, "
                       "CFOP, GENERO, ALIQ_NAC, FCP, MVA, CST_IPI, IPI, CST_PIS, PIS, CST_COFINS, "
                       "COFINS, ORIGEM, FORNECEDOR, GRUPO, UNIDADE, UNIT1, SAZONALIDADE "
                       "FROM PRODUTOS WHERE COD_PRODUTO = ?"),
        {c});
    if (!proximaLinha(q)) return std::nullopt;
    const auto v = [&q](int i) { return q.value(i); };
    ProdutoSimplificado p;
    p.cod_produto = v(0).toString().trimmed();
    p.digito = v(1).toString().trimmed();
    p.descricao = v(2).toString();
    p.descricao_abreviada = v(3).toString();
    p.preco_compra = dinheiroSimplificado(v(4));
    p.percentual_lucro = QString::number(v(5).toDouble(), 'f', 2);
    p.preco_venda = dinheiroSimplificado(v(6));
    p.preco_promocao = dinheiroSimplificado(v(7));
    p.promocao_ativa = valorNumerico(v(8).toString()) != 0;
    p.cliente_mais = dinheiroSimplificado(v(9));
    p.estoque_minimo = comoGuardado(v(10));
    p.estoque_seguranca = comoGuardado(v(11));
    const double estoque = arredondarQuantidade(v(12).toDouble());
    p.estoque_atual = QString::number(std::abs(estoque) < 0.001 ? 0.0 : estoque, 'f', 3);
    p.validade = comoGuardado(v(13));
    p.ncm = comoGuardado(v(14));
    p.cest = comoGuardado(v(15));
    p.cfop = comoGuardado(v(16));
    p.genero = comoGuardado(v(17));
    p.aliq_nac = v(18).isNull() ? QString() : Money::fromDb(v(18)).toPlainString();
    p.fcp = comoGuardado(v(19));
    p.mva = comoGuardado(v(20));
    p.cst_ipi = comoGuardado(v(21));
    p.ipi = comoGuardado(v(22));
    p.cst_pis = comoGuardado(v(23));
    p.pis = comoGuardado(v(24));
    p.cst_cofins = comoGuardado(v(25));
    p.cofins = comoGuardado(v(26));
    p.origem = QString::number(valorInteiro(v(27).toString()));
    p.fornecedor = v(28).toString().trimmed();
    p.grupo = v(29).toString().trimmed();
    p.unidade = v(30).toString().trimmed();
    p.pede_supervisor = valorNumerico(v(31).toString()) != 0;
    p.sazonalidade = v(32).toString().trimmed();

    QSqlQuery e = db.query(QStringLiteral("SELECT VENDIDO_COMO, PRECO, QUANTIDADES "
                                          "FROM PRECOS_ESPECIAIS WHERE CODIGO = ? "
                                          "ORDER BY SEQUENCIA"),
                           {c});
    while (proximaLinha(e))
        p.precos_especiais.push_back(
            {e.value(0).toString().trimmed(),
             e.value(1).isNull() ? QString() : Money::fromDb(e.value(1)).toPlainString(),
             comoGuardado(e.value(2)), QStringLiteral("0")});
    return p;
}

ResultadoFicha gravarProdutoSimplificado(App& app, const ProdutoSimplificado& p, bool criando,
                                         const std::optional<ProdutoSimplificado>& lido) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    const QString codigo = criando ? codigoFormatado(p.cod_produto) : p.cod_produto.trimmed();
    if (codigo.isEmpty() || valorNumerico(codigo) <= 0)
        return {false, {}, {}, Dialogs::Icon::None, CampoFicha::Codigo};
    if (const QString erro = conferirNumeros(p, criando); !erro.isEmpty()) {
        ResultadoFicha r = recusaFicha(erro, Dialogs::Icon::Warning);
        r.titulo = QString::fromUtf8(kTituloTorvaleQX);
        return r;
    }
    Database& db = app.mercado();
    try {
        // The opening stock is journalled in the save's own transaction.
        std::optional<AnexoMovimentacao> journal;
        if (criando && quantidadeAjuste(p.estoque_atual) != 0)
            journal.emplace(db, caminhoMovimentacao(app.paths()));
        Transaction t(db);
        ConferenciaProdutos conferencia(db, app.state, {codigo}, kRegrasPreco | kRegraTributacao);
        if (!criando && lido && mudouDesdeALeitura(db, *lido)) {
            ResultadoFicha r = recusaTorvale(mensagemOutraMaquina());
            r.campo = CampoFicha::Nenhum;
            r.recarregar = true;
            return r;
        }
        const QStringList auditoria = criando
                                          ? incluir(app, journal ? &*journal : nullptr, p, codigo)
                                          : alterar(app, p, codigo);
        conferencia.conferir();
        if (!gravar_auditoria(app, auditoria)) return auditoriaNaoGravadaFicha();
        t.commit();
    } catch (const Recusada& r) {
        return r.resultado;
    } catch (const DbError& e) {
        return falhaGravacaoFicha(e);
    }
    return {};
}

} // namespace kv
