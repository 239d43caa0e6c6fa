#include "registers/produto_simplificado.h"

#include "common/conflito.h"

#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "platform/quantity.h"
#include "product/ajuste_estoque.h"
#include "product/ficha_interno.h"
#include "product/flags.h"
#include "product/lote.h"
#include "product/regras_produto.h"
#include "registers/cadastros.h"
#include "registers/leitura_cadastro.h"
#include "registers/troca_codigo.h"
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

// A price whole: two decimals, up to four when it has them.
QString dinheiroSimplificado(const QVariant& v) {
    return textoValorLote(Money::fromDb(v));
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
        const Money preco = l.dinheiro(e.preco, QStringLiteral("Preço"));
        const double quantidade = l.quantidade(e.quantidade, QStringLiteral("Quantidades"));
        if (l.erro.isEmpty()) l.erro = recusaPrecoEspecial(e.vendidoComo, preco, quantidade);
    }
    l.taxa(p.aliq_nac, QStringLiteral("ICMS%"));
    l.taxa(p.fcp, QStringLiteral("FCP%"));
    l.taxa(p.mva, QStringLiteral("MVA%"));
    l.taxa(p.ipi, QStringLiteral("IPI%"));
    l.taxa(p.pis, QStringLiteral("PIS%"));
    l.taxa(p.cofins, QStringLiteral("COFINS%"));
    return l.erro;
}

// The texts that go into the checkouts' fixed lines, under the captions the window shows: a
// line break pasted into one would cut the line there.
QString conferirTextos(const ProdutoSimplificado& p) {
    QList<std::pair<QString, QString>> textos = {
        {p.descricao, QStringLiteral("Descrição")},
        {p.descricao_abreviada, QStringLiteral("Descr. Abreviada")}};
    for (const PrecoEspecialTela& e : p.precos_especiais)
        textos.append({e.vendidoComo, QStringLiteral("Vendido como")});
    for (const auto& [texto, legenda] : textos)
        if (texto != textoDeUmaLinha(texto))
            return legenda + QStringLiteral(" não pode ter quebra de linha nem tabulação.");
    return {};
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
// text that is empty (null or blank) never counts as different. A price or cost stored empty is
// none: the first one typed is a change like any other (its flags, history row and audit), while
// the box left at 0 changes nothing.
struct Guardado {
    QVariant venda, custo, promocao, mais, promocaoAtiva, grupo, fornecedor, descricao, abreviada;

    static bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
    static bool mudou(const QVariant& guardado, Money novo) {
        return Money::fromDb(guardado) != novo;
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

// Whether the operator changed what the record showed: with no record as read (a new product),
// everything is new.
template <class T>
bool digitado(const ProdutoSimplificado& p, const ProdutoSimplificado* lido,
              T ProdutoSimplificado::*campo) {
    return !lido || p.*campo != lido->*campo;
}

// Steps 4, 6, 9, 11 and 12: every column the record writes, but the promotion price. Editing a
// product (`lido`, the record as it was read), only the columns of the boxes the operator changed
// are written: a stored value the boxes show another way (a NULL as "0", a rate as "18.00") stays
// as stored.
void escreverColunas(App& app, const ProdutoSimplificado& p, const QString& codigo,
                     const ProdutoSimplificado* lido) {
    Database& db = app.mercado();
    using P = ProdutoSimplificado;
    const auto mudou = [&](auto campo) { return digitado(p, lido, campo); };
    const Money venda = valorDinheiro(p.preco_venda);
    QStringList atribuicoes;
    QVariantList valores;
    const auto coluna = [&](const char* nome, bool escrever, const QVariant& valor) {
        if (!escrever) return;
        atribuicoes << QLatin1String(nome) + QStringLiteral(" = ?");
        valores << valor;
    };
    coluna("PRECO2", mudou(&P::preco_venda), venda.toString(4).toDouble());
    coluna("PIS", mudou(&P::pis), taxaDigitada(p.pis));
    coluna("CST_PIS", mudou(&P::cst_pis), numeroTexto(p.cst_pis));
    coluna("COFINS", mudou(&P::cofins), taxaDigitada(p.cofins));
    coluna("CST_COFINS", mudou(&P::cst_cofins), numeroTexto(p.cst_cofins));
    coluna("IPI", mudou(&P::ipi), taxaDigitada(p.ipi));
    coluna("CST_IPI", mudou(&P::cst_ipi), numeroTexto(p.cst_ipi));
    coluna("CFOP", mudou(&P::cfop), p.cfop.trimmed());
    coluna("GENERO", mudou(&P::genero), p.genero.trimmed());
    coluna("CEST", mudou(&P::cest), p.cest.trimmed());
    coluna("NCM", mudou(&P::ncm), p.ncm.trimmed());
    coluna("ALIQ_NAC", mudou(&P::aliq_nac), valorDinheiro(p.aliq_nac).toDb());
    coluna("FCP", mudou(&P::fcp), percentualDigitado(p.fcp));
    coluna("MVA", mudou(&P::mva), percentualDigitado(p.mva));
    coluna("ORIGEM", mudou(&P::origem), p.origem.trimmed().left(1));
    coluna("PRECOVENDA", mudou(&P::preco_venda), venda.toDb());
    coluna("PRECOCOMPRA", mudou(&P::preco_compra), valorDinheiro(p.preco_compra).toDb());
    coluna("CLIENTE_MAIS", mudou(&P::cliente_mais), valorDinheiro(p.cliente_mais).toDb());
    coluna("DESCRICAO", mudou(&P::descricao), p.descricao.left(40).trimmed());
    coluna("DESCRICAOABREVIADA", mudou(&P::descricao_abreviada),
           p.descricao_abreviada.left(20).trimmed());
    coluna("PERCENTUALLUCRO", mudou(&P::percentual_lucro), percentualDigitado(p.percentual_lucro));
    coluna("PROMOCAOATIVA", mudou(&P::promocao_ativa), p.promocao_ativa ? 1 : 0);
    coluna("UNIDADE", mudou(&P::unidade), p.unidade);
    coluna(
        "VALIDADE", mudou(&P::validade),
        textoCurto(lerNumeroDigitado(p.validade, {{}, TipoNumero::Contagem, false, true}).valor));
    coluna("ESTOQUE_DE_SEGURANCA", mudou(&P::estoque_seguranca),
           quantidadeDigitada(p.estoque_seguranca));
    coluna("ESTOQUEMINIMO", mudou(&P::estoque_minimo), quantidadeDigitada(p.estoque_minimo));
    coluna("UNIT1", mudou(&P::pede_supervisor), p.pede_supervisor ? 1 : 0);
    coluna("FORNECEDOR", mudou(&P::fornecedor), p.fornecedor.trimmed());
    coluna("GRUPO", mudou(&P::grupo), p.grupo);
    coluna("SAZONALIDADE", mudou(&P::sazonalidade), p.sazonalidade);
    if (mudou(&P::genero) || mudou(&P::aliq_nac)) {
        // The rate as read, so that the table is matched by the number typed ("18,5" is 18.5).
        const QString aliquota =
            p.aliq_nac.trimmed().isEmpty() ? QString() : taxaDigitada(p.aliq_nac);
        coluna("SITUACAOTRIBUTARIA", true,
               valorNumerico(app.state.item(64)) == 1
                   ? sequencia_por_csosn(db, p.genero.trimmed())
                   : sequencia_aliquota(db, p.genero.trimmed(), aliquota));
    }
    if (atribuicoes.isEmpty()) return;
    valores << codigo;
    db.exec(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE COD_PRODUTO = ?")
                .arg(atribuicoes.join(QStringLiteral(", "))),
            valores);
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

// An existing product: its columns, flags and histories; returns its audit texts. With the
// record as it was read, only what the operator changed is written.
QStringList alterar(App& app, const ProdutoSimplificado& p, const QString& codigo,
                    const ProdutoSimplificado* lido) {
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

    using P = ProdutoSimplificado;
    const auto caixa = [&](auto campo) { return digitado(p, lido, campo); };
    const bool vendaMudou = caixa(&P::preco_venda) && Guardado::mudou(g->venda, venda);
    const bool custoMudou = caixa(&P::preco_compra) && Guardado::mudou(g->custo, custo);
    const bool maisMudou = caixa(&P::cliente_mais) && Guardado::mudou(g->mais, mais);
    const bool precoPromocaoMudou =
        caixa(&P::preco_promocao) && Guardado::mudou(g->promocao, promocao);
    const bool promocaoMudou =
        precoPromocaoMudou || (caixa(&P::promocao_ativa) && !Guardado::vazio(g->promocaoAtiva) &&
                               (g->promocaoAtiva.toInt() != 0) != p.promocao_ativa);
    const bool grupoMudou = caixa(&P::grupo) && Guardado::mudou(g->grupo, p.grupo);
    const bool fornecedorMudou =
        caixa(&P::fornecedor) && Guardado::mudou(g->fornecedor, p.fornecedor);
    const bool descricaoMudou =
        caixa(&P::descricao) && Guardado::mudou(g->descricao, p.descricao.left(40).trimmed());
    const bool abreviadaMudou =
        caixa(&P::descricao_abreviada) && Guardado::mudou(g->abreviada, abreviada);

    escreverColunas(app, p, codigo, lido);
    // The promotion price is written when the promotion changed, or stored as typed (0) when the
    // row had none, so that a promotion switched on never runs without its price.
    if (promocaoMudou)
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ?, INICIOPROMOCAO = ? "
                               "WHERE COD_PRODUTO = ?"),
                {promocao.toDb(), textoData(agora.date()), codigo});
    else if (g->promocao.isNull() && caixa(&P::preco_promocao))
        db.exec(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?"),
                {promocao.toDb(), codigo});
    if (vendaMudou || grupoMudou || maisMudou || promocaoMudou || abreviadaMudou)
        marcarAlteracao(db, codigo, Alteracao::EtiquetasDevidas);
    if (caixa(&P::precos_especiais)) reescreverPrecosEspeciais(db, codigo, p.precos_especiais);

    Historicos historicos(db);
    if (custoMudou && custo > Money())
        historicos.custo(LinhaCusto{codigo, p.fornecedor.trimmed(), custo, {}, {}, {}, {}}, agora);
    if (vendaMudou && venda > Money()) historicos.venda(codigo, venda, agora);
    if (precoPromocaoMudou && promocao > Money()) historicos.venda(codigo, promocao, agora);

    const auto seta = [](const QString& rotulo, const QVariant& antes, const QString& depois) {
        return rotulo + comoGuardado(antes) + QStringLiteral(" -> ") + depois;
    };
    const auto moeda = [](const QVariant& v) { return Money::fromDb(v).toPlainString(); };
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
    if (const std::optional<DonoDoCodigo> dono = donoDoCodigo(db, codigo))
        throw Recusada{recusaTorvale(mensagemCodigoOcupado(*dono))};

    // A code a deleted product held starts clean: its histories are not the new product's.
    limparRestosDoCodigo(db, codigo);
    const QString digito = p.digito.trimmed().isEmpty() ? digito_ean13(codigo) : p.digito.trimmed();
    db.exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, ESTOQUEATUAL, SALAO, "
                           "DEPOSITO, METODO, ETIQUETAS, IMPRESSO, PROMOCAO) "
                           "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0)"),
            {codigo, digito});
    escreverColunas(app, p, codigo, nullptr);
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

QString mensagemCodigoOcupado(const DonoDoCodigo& dono) {
    return dono.desativado
               ? mensagemCodigoDesativado(dono.descricao)
               : QStringLiteral("Este código já esta em uso no produto: ") + dono.descricao;
}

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

ProdutoSimplificado manterNaoDigitados(ProdutoSimplificado tela,
                                       const ProdutoSimplificado& mostrado,
                                       const ProdutoSimplificado& lido) {
    const auto manter = [&](auto... campos) {
        ((tela.*campos == mostrado.*campos ? void(tela.*campos = lido.*campos) : void()), ...);
    };
    using P = ProdutoSimplificado;
    manter(&P::descricao, &P::descricao_abreviada, &P::preco_compra, &P::percentual_lucro,
           &P::preco_venda, &P::preco_promocao, &P::promocao_ativa, &P::cliente_mais,
           &P::estoque_minimo, &P::estoque_seguranca, &P::validade, &P::ncm, &P::cest, &P::cfop,
           &P::genero, &P::aliq_nac, &P::fcp, &P::mva, &P::cst_ipi, &P::ipi, &P::cst_pis, &P::pis,
           &P::cst_cofins, &P::cofins, &P::origem, &P::fornecedor, &P::grupo, &P::unidade,
           &P::pede_supervisor, &P::sazonalidade, &P::precos_especiais);
    return tela;
}

ResultadoFicha gravarProdutoSimplificado(App& app, const ProdutoSimplificado& p, bool criando,
                                         const std::optional<ProdutoSimplificado>& lido) {
    if (!podeGravarFicha(app.state)) return semPermissaoFicha();
    const QString codigo = criando ? codigoFormatado(p.cod_produto) : p.cod_produto.trimmed();
    if (codigo.isEmpty()) return {false, {}, {}, Dialogs::Icon::None, CampoFicha::Codigo};
    if (valorNumerico(codigo) <= 0) {
        ResultadoFicha r = recusaFicha(mensagemCodigoZero(p.cod_produto), Dialogs::Icon::Warning);
        r.titulo = QString::fromUtf8(kTituloTorvaleQX);
        r.campo = CampoFicha::Codigo;
        return r;
    }
    if (const QString erro = conferirNumeros(p, criando) + conferirTextos(p); !erro.isEmpty()) {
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
        ConferenciaProdutos conferencia(db, app.state, {codigo},
                                        kRegrasPreco | kRegraTributacao | kRegraImpostos);
        if (!criando && lido && mudouDesdeALeitura(db, *lido)) {
            ResultadoFicha r = recusaTorvale(mensagemOutraMaquina());
            r.campo = CampoFicha::Nenhum;
            r.recarregar = true;
            return r;
        }
        const QStringList auditoria = criando
                                          ? incluir(app, journal ? &*journal : nullptr, p, codigo)
                                          : alterar(app, p, codigo, lido ? &*lido : nullptr);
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
