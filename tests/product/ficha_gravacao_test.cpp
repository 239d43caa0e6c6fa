#include "support/banco_teste.h"
#include "ficha_fixture.h"

#include "platform/files.h"
#include "startup/journal.h"
#include "startup/utilities.h"

#include <QSqlRecord>

using namespace kv;
using kv::test::FichaFixture;

namespace {

const QString kCodigo = QStringLiteral("789100000010");

// Rows of the product's history tables and of the supplier and invoice tables.
struct Contagens {
    int todosOsPrecos, mediaCusto, mediaVenda, dfornec, nfiscal, especiais, auditoria;
    friend bool operator==(const Contagens&, const Contagens&) = default;
};

class FichaGravacaoTest : public FichaFixture {
protected:
    Contagens contagens() {
        return {contar("SELECT COUNT(*) FROM TODOSOSPRECOS"),
                contar("SELECT COUNT(*) FROM MEDIACUSTO"),
                contar("SELECT COUNT(*) FROM MEDIAVENDA"),
                contar("SELECT COUNT(*) FROM DFORNEC"),
                contar("SELECT COUNT(*) FROM NFISCAL"),
                contar("SELECT COUNT(*) FROM PRECOS_ESPECIAIS"),
                static_cast<int>(auditoria().size())};
    }

    // Every column of the product row, in table order.
    QVariantList linha(const QString& tabela, const QString& codigo = kCodigo) {
        QSqlQuery q = db().query(
            QStringLiteral("SELECT * FROM %1 WHERE COD_PRODUTO = ?").arg(tabela), {codigo});
        QVariantList valores;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                valores << q.value(i);
        return valores;
    }

    // A product as the point-of-sale load leaves it: sent (METODO 2), labels printed.
    FichaProduto produtoEnviado() {
        criar(produto(kCodigo, QStringLiteral("CAFE TORRADO 500G")));
        db().exec(
            "UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, IMPRESSO = 1 WHERE COD_PRODUTO = ?",
            {kCodigo});
        return *carregarFicha(db(), kCodigo);
    }

    QVariantList flags() {
        QSqlQuery q = db().query("SELECT METODO, ETIQUETAS, IMPRESSO FROM PRODUTOS "
                                 "WHERE COD_PRODUTO = ?",
                                 {kCodigo});
        q.next();
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    }

    std::vector<Money> vendas() {
        std::vector<Money> precos;
        QSqlQuery q = db().query("SELECT PRECO FROM MEDIAVENDA WHERE COD_PRODUTO = ? "
                                 "ORDER BY ID",
                                 {kCodigo});
        while (q.next())
            precos.push_back(Money::fromDb(q.value(0)));
        return precos;
    }

    QString operador() { return app().state.nome_operador; }
};

TEST_F(FichaGravacaoTest, CreatingAProductStoresEveryFieldWithItsHistories) {
    FichaProduto f = produto(kCodigo, QStringLiteral("CAFE TORRADO 500G"));
    f.fornecedor = QStringLiteral("BETA");
    f.grupo = QStringLiteral("BEBIDAS");
    f.unidade = QStringLiteral("KG");
    f.situacao_tributaria = QStringLiteral("3");
    f.estoque_minimo = 2.5;
    f.preco_compra = Money::fromCents(1000);
    f.preco_venda = Money::fromCents(1500);
    f.descricao_abreviada = QStringLiteral("CAFE 500G");
    f.ultima_nota = QStringLiteral("123");
    f.ultima_serie = QStringLiteral("1");
    f.aplicacao = QStringLiteral("GONDOLA 3");
    f.validade = QStringLiteral("180");
    f.sif = QStringLiteral("99");
    f.etiqueta_grande = true;
    f.pede_supervisor = true;
    f.limite_por_venda = 6;
    f.estoque_seguranca = 1.25;
    f.sazonalidade = QStringLiteral("INVERNO-");
    f.pis = QStringLiteral("1.65");
    f.cofins = QStringLiteral("7.6");
    f.cfop = QStringLiteral("5102");
    f.genero = QStringLiteral("00");
    f.cest = QStringLiteral("cest:");
    f.ncm = QStringLiteral("09012100");
    f.aliq_nac = Money::fromUnits(134500);
    f.aliq_imp = Money::fromUnits(210000);
    f.cliente_mais = Money::fromCents(1300);
    f.promocao_ativa = true;
    f.preco_promocao = Money::fromCents(1350);
    // More special prices than the record's grid ever showed: all of them are kept.
    for (int i = 1; i <= 12; ++i)
        f.precos_especiais.push_back(
            {QStringLiteral("CX %1").arg(i), Money::fromCents(1400 * i), double(i)});

    const FichaProduto lido = criar(f);

    FichaProduto esperado = f;
    esperado.digito = digito_ean13(kCodigo);
    esperado.genero = QStringLiteral("0");
    esperado.cest = QString();
    esperado.percentual_lucro = 35.0; // promotional price over the cost
    esperado.inicio_promocao = store.clock().today();
    esperado.metodo = 1;
    esperado.etiquetas = 1;
    esperado.impresso = 0;
    EXPECT_TRUE(lido == esperado);
    EXPECT_EQ(lido.precos_especiais, esperado.precos_especiais);
    EXPECT_EQ(lido.cliente_mais, esperado.cliente_mais);
    EXPECT_EQ(lido.percentual_lucro, esperado.percentual_lucro);
    EXPECT_EQ(lido.descricao_abreviada, esperado.descricao_abreviada);

    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ? AND "
                     "PRECOVENDAANTERIOR = 0 AND PRECOCUSTOANTERIOR = 0 AND "
                     "PRECOVENDAATUAL = 150000 AND PRECOCUSTOATUAL = 100000 AND "
                     "DATA = '2026-03-10 09:30:00' AND FORNECEDOR = 'BETA'",
                     {kCodigo}),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO = ? AND PRECO = 100000 "
                     "AND DATA = '2026-03-10' AND AGORA = '09:30:00' AND NOTAFISCAL = ''",
                     {kCodigo}),
              1);
    EXPECT_EQ(vendas(), (std::vector<Money>{Money::fromCents(1500), Money::fromCents(1350)}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 2 AND PRODUTO = ? AND "
                     "PRECOCUSTO = 100000 AND DATA = '2026-03-10'",
                     {kCodigo}),
              1);
    EXPECT_EQ(contar("SELECT MAX(SEQUENCIA) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?", {kCodigo}),
              12);
    EXPECT_EQ(auditoria(), QStringList{"Cadastro do PRODUTO CAFE TORRADO 500G"});

    const ResultadoFicha denovo = gravarFicha(app(), {f, std::nullopt, {}});
    EXPECT_FALSE(denovo.ok);
    EXPECT_EQ(denovo.mensagem, QStringLiteral("Este produto já está cadastrado!"));
}

// A deactivated product keeps its code for its reactivation: a new product under it is refused
// before the save and inside it, and nothing is written.
TEST_F(FichaGravacaoTest, ANewProductUnderADeactivatedCodeIsRefused) {
    db().exec("INSERT INTO PRODUTOS_INATIVOS (COD_PRODUTO, DIGITO, DESCRICAO) "
              "VALUES (?, '0', 'CAFE ANTIGO')",
              {kCodigo});
    db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, PRECO) VALUES (?, '2025-01-05', 30000)",
              {kCodigo});
    const Contagens antes = contagens();
    const GravacaoFicha g{produto(kCodigo, QStringLiteral("CAFE NOVO")), std::nullopt, {}};
    for (const ResultadoFicha& r : {verificarGravacao(app(), g), gravarFicha(app(), g)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem,
                  QStringLiteral("Este produto está DESATIVADO! Reative-o para usar o código."));
        EXPECT_EQ(r.campo, CampoFicha::Codigo);
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {kCodigo}), 0);
    EXPECT_EQ(contagens(), antes);
}

TEST_F(FichaGravacaoTest, UnchangedSaveWritesOnlyItsAuditRecord) {
    // With and without a running promotion: loading a product whose promotion is on is no
    // change of the promotion.
    for (const bool promocao : {false, true}) {
        db().exec("DELETE FROM PRODUTOS");
        FichaProduto f = produto(kCodigo, QStringLiteral("CAFE TORRADO 500G"));
        f.promocao_ativa = promocao;
        f.preco_promocao = Money::fromCents(promocao ? 700 : 0);
        criar(f);
        db().exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, INICIOPROMOCAO = "
                  "CASE WHEN PROMOCAOATIVA = 1 THEN '2026-03-01' END WHERE COD_PRODUTO = ?",
                  {kCodigo});
        const FichaProduto c = *carregarFicha(db(), kCodigo);
        const Contagens antes = contagens();
        ASSERT_TRUE(alterar(c, c).ok);
        EXPECT_EQ(flags(), (QVariantList{2, 5, 0})) << promocao;
        Contagens esperado = antes;
        ++esperado.auditoria;
        EXPECT_EQ(contagens(), esperado) << promocao;
        EXPECT_EQ(auditoria().constLast(), QStringLiteral("Alterado: CAFE TORRADO 500G ->"));
        EXPECT_TRUE(*carregarFicha(db(), kCodigo) == c) << promocao;
    }
}

TEST_F(FichaGravacaoTest, PriceAndPromotionChangedInOneSaveApplyBoth) {
    const FichaProduto c = produtoEnviado();
    const Contagens antes = contagens();
    FichaProduto n = c;
    n.preco_venda = Money::fromCents(900);
    n.promocao_ativa = true;
    n.preco_promocao = Money::fromCents(750);
    ASSERT_TRUE(alterar(c, n).ok);

    const FichaProduto lido = *carregarFicha(db(), kCodigo);
    EXPECT_EQ(lido.preco_venda, Money::fromCents(900));
    EXPECT_TRUE(lido.promocao_ativa);
    EXPECT_EQ(lido.preco_promocao, Money::fromCents(750));
    EXPECT_EQ(lido.inicio_promocao, store.clock().today());
    EXPECT_EQ(lido.autorizacao, operador());
    EXPECT_EQ(flags(), (QVariantList{1, 1, 0}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE PRECOVENDAANTERIOR = 80000 AND "
                     "PRECOVENDAATUAL = 90000 AND PRECOCUSTOANTERIOR = 50000 AND "
                     "PRECOCUSTOATUAL = 50000"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO"), antes.mediaCusto);
    // Creation left the first sale price; this save the new one and the promotional one.
    EXPECT_EQ(vendas(), (std::vector<Money>{Money::fromCents(800), Money::fromCents(900),
                                            Money::fromCents(750)}));
    const QStringList aud = auditoria().mid(antes.auditoria);
    EXPECT_EQ(aud, (QStringList{"Alterado: CAFE TORRADO 500G -> Venda: 8.00 -> 9.00",
                                "Alterado:CAFE TORRADO 500G -> Promo: 0.00 -> 7.50"}));

    // Switching it off again: the sale price takes effect once more.
    db().exec("UPDATE PRODUTOS SET METODO = 2 WHERE COD_PRODUTO = ?", {kCodigo});
    FichaProduto off = lido;
    off.promocao_ativa = false;
    ASSERT_TRUE(alterar(lido, off).ok);
    EXPECT_EQ(flags(), (QVariantList{1, 1, 0}));
    EXPECT_EQ(vendas().size(), 4u);
    EXPECT_EQ(vendas().back(), Money::fromCents(900));
}

TEST_F(FichaGravacaoTest, PromotionalPriceChangedWhileRunningReachesLabelsAndCheckouts) {
    FichaProduto c = produtoEnviado();
    FichaProduto n = c;
    n.promocao_ativa = true;
    n.preco_promocao = Money::fromCents(700);
    ASSERT_TRUE(alterar(c, n).ok);
    db().exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, IMPRESSO = 1 WHERE COD_PRODUTO = ?",
              {kCodigo});
    c = *carregarFicha(db(), kCodigo);
    n = c;
    n.preco_promocao = Money::fromCents(650);
    ASSERT_TRUE(alterar(c, n).ok);
    EXPECT_EQ(flags(), (QVariantList{1, 1, 0}));
    EXPECT_EQ(vendas().back(), Money::fromCents(650));
}

TEST_F(FichaGravacaoTest, EachChangeSetsItsFlags) {
    struct Caso {
        const char* nome;
        void (*mudar)(FichaProduto&);
        QVariantList flags;
    } casos[] = {
        {"grupo", [](FichaProduto& f) { f.grupo = QStringLiteral("LIMPEZA"); }, {1, 1, 0}},
        {"tributação",
         [](FichaProduto& f) { f.situacao_tributaria = QStringLiteral("4"); },
         {1, 1, 0}},
        {"abreviada",
         [](FichaProduto& f) { f.descricao_abreviada = QStringLiteral("CAFE"); },
         {1, 1, 0}},
        {"preços especiais",
         [](FichaProduto& f) {
             f.precos_especiais = {{QStringLiteral("CX 12"), Money::fromReais(90), 12},
                                   {QString(), Money::fromReais(1), 1},
                                   {QStringLiteral("FARDO"), Money::fromReais(40), 6}};
         },
         {1, 5, 1}},
        {"descrição",
         [](FichaProduto& f) { f.descricao = QStringLiteral("CAFE EXTRA 500G"); },
         {2, 5, 1}},
        {"custo", [](FichaProduto& f) { f.preco_compra = Money::fromReais(6); }, {2, 5, 1}},
    };
    for (const Caso& caso : casos) {
        db().exec("DELETE FROM PRODUTOS");
        db().exec("DELETE FROM PRECOS_ESPECIAIS");
        const FichaProduto c = produtoEnviado();
        FichaProduto n = c;
        caso.mudar(n);
        ASSERT_TRUE(alterar(c, n).ok) << caso.nome;
        EXPECT_EQ(flags(), caso.flags) << caso.nome;
    }
}

TEST_F(FichaGravacaoTest, SpecialPricesAreRenumberedWithoutEmptyRows) {
    const FichaProduto c = produtoEnviado();
    FichaProduto n = c;
    n.precos_especiais = {{QStringLiteral("CX 12"), Money::fromReais(90), 12},
                          {QString(), Money::fromReais(1), 1},
                          {QStringLiteral("FARDO"), Money::fromReais(40), 6}};
    ASSERT_TRUE(alterar(c, n).ok);
    QSqlQuery q = db().query("SELECT VENDIDO_COMO, SEQUENCIA FROM PRECOS_ESPECIAIS "
                             "WHERE CODIGO = ? ORDER BY SEQUENCIA",
                             {kCodigo});
    QStringList linhas;
    while (q.next())
        linhas << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
    EXPECT_EQ(linhas, (QStringList{"CX 12/1", "FARDO/2"}));
}

TEST_F(FichaGravacaoTest, CostHistoryOnlyForACostAboveZero) {
    const FichaProduto c = produtoEnviado();
    const Contagens antes = contagens();
    FichaProduto n = c;
    n.preco_compra = Money();
    ASSERT_TRUE(alterar(c, n).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS"), antes.todosOsPrecos + 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO"), antes.mediaCusto);
    EXPECT_EQ(auditoria().constLast(),
              QStringLiteral("Alterado: CAFE TORRADO 500G -> Custo: 5.00 -> 0.00"));

    const FichaProduto c2 = *carregarFicha(db(), kCodigo);
    n = c2;
    n.preco_compra = Money::fromCents(520);
    ASSERT_TRUE(alterar(c2, n).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE PRECO = 52000 AND FORNECEDOR = 'ALFA' "
                     "AND qt_COMPRADA IS NULL AND NOTAFISCAL = ''"),
              1);
}

TEST_F(FichaGravacaoTest, AuthorisationIsAskedOnceAndSigned) {
    const FichaProduto c = produtoEnviado();
    FichaProduto venda = c;
    venda.preco_venda = Money::fromCents(990);
    FichaProduto promo = c;
    promo.preco_promocao = Money::fromCents(700);
    FichaProduto ligada = c;
    ligada.promocao_ativa = true;
    ligada.preco_promocao = c.preco_venda;
    db().exec("UPDATE PRODUTOS SET PRECOPROMOCAO = ? WHERE COD_PRODUTO = ?",
              {c.preco_venda.toDb(), kCodigo});
    FichaProduto carregadaLigada = c;
    carregadaLigada.preco_promocao = c.preco_venda;

    EXPECT_EQ(perguntaAutorizacao(app(), {venda, c, {}}), QString());
    item(30, QStringLiteral("s"));
    EXPECT_EQ(perguntaAutorizacao(app(), {venda, c, {}}),
              QStringLiteral("Quem autorizou alteração do preco de venda ?"));
    EXPECT_EQ(perguntaAutorizacao(app(), {promo, c, {}}),
              QStringLiteral("Quem autorizou alteração do preco de venda de promoção?"));
    EXPECT_EQ(perguntaAutorizacao(app(), {ligada, carregadaLigada, {}}),
              QStringLiteral("Quem autorizou alteração do preco de venda atual para o de "
                             "promoção?"));
    EXPECT_EQ(perguntaAutorizacao(app(), {c, c, {}}), QString());
    EXPECT_EQ(perguntaAutorizacao(app(), {venda, std::nullopt, {}}), QString());

    ASSERT_TRUE(alterar(carregadaLigada, ligada, QStringLiteral("MARIA")).ok);
    EXPECT_EQ(carregarFicha(db(), kCodigo)->autorizacao, QStringLiteral("MARIA"));

    // A second occasion in the same save signs with the operator.
    FichaProduto c2 = *carregarFicha(db(), kCodigo);
    FichaProduto ambos = c2;
    ambos.preco_venda = Money::fromCents(1000);
    ambos.preco_promocao = Money::fromCents(600);
    ASSERT_TRUE(alterar(c2, ambos, QStringLiteral("MARIA")).ok);
    EXPECT_EQ(carregarFicha(db(), kCodigo)->autorizacao, operador());
}

TEST_F(FichaGravacaoTest, RefusedSaveWritesNothing) {
    const FichaProduto c = produtoEnviado();
    const QVariantList antes = linha(QStringLiteral("PRODUTOS"));
    const Contagens contagensAntes = contagens();
    struct Caso {
        const char* item64;
        const char* genero;
        bool promocao;
        qint64 promocaoCentavos;
        qint64 maisCentavos;
        const char* mensagem;
        CampoFicha campo;
    } casos[] = {
        {"1", "60", false, 0, 0,
         "CSOSN não permitido para Simples Nacional, Permitidos: "
         "101,102,103,201,202,203,300,400,500,900.",
         CampoFicha::Imposto},
        {"", "101", false, 0, 0,
         "CST não permitido para Lucro Real, Permitidos: 00,10,20,30,40,41,50,51,60,70,90.",
         CampoFicha::Imposto},
        {"", "41", true, 0, 0, "Promoção ativada sem preço! Ajuste para gravar.",
         CampoFicha::PrecoPromocao},
        {"1", "150", true, 600, 650,
         "O preço do cliente+ não pode ser maior que o preço de promoção", CampoFicha::ClienteMais},
        {"", "0", false, 0, 900, "O preço do cliente+ não pode ser maior que o preço de venda",
         CampoFicha::PrecoVenda},
    };
    for (const Caso& caso : casos) {
        item(64, QString::fromLatin1(caso.item64));
        FichaProduto n = c;
        n.preco_venda = Money::fromCents(850); // a price change that would write histories
        n.fornecedor = QStringLiteral("BETA");
        n.genero = QString::fromLatin1(caso.genero);
        n.promocao_ativa = caso.promocao;
        n.preco_promocao = Money::fromCents(caso.promocaoCentavos);
        n.cliente_mais = Money::fromCents(caso.maisCentavos);
        const ResultadoFicha r = alterar(c, n);
        EXPECT_FALSE(r.ok) << caso.mensagem;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(r.campo, caso.campo) << caso.mensagem;
        EXPECT_EQ(linha(QStringLiteral("PRODUTOS")), antes) << caso.mensagem;
        EXPECT_EQ(contagens(), contagensAntes) << caso.mensagem;
    }

    // The bounds are all that is checked: CSOSN 150 and CST 41 pass.
    item(64, QStringLiteral(" 1 "));
    FichaProduto n = c;
    n.genero = QStringLiteral("150");
    EXPECT_TRUE(alterar(c, n).ok);
    item(64, QString());
    n.genero = QStringLiteral("41");
    EXPECT_TRUE(alterar(*carregarFicha(db(), kCodigo), n).ok);
}

TEST_F(FichaGravacaoTest, ChangedCodeIsRefusedBeforeAnyWrite) {
    const FichaProduto c = produtoEnviado();
    const Contagens antes = contagens();
    FichaProduto n = c;
    n.cod_produto = QStringLiteral("789100000011");
    n.fornecedor = QStringLiteral("BETA");
    const ResultadoFicha r = alterar(c, n);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("ATENÇÃO, O CÓDIGO DO PRODUTO NÃO PODE SER ALTERADO, "
                                         "CASO TENHA DIGITADO ERRADO, EXCLUA ESTE PRODUTO E "
                                         "CADASTRE NOVAMENTE."));
    EXPECT_EQ(r.titulo, QStringLiteral("Pellaro Sistemas"));
    EXPECT_EQ(contagens(), antes);

    // A product deleted meanwhile on another machine is not written again.
    db().exec("DELETE FROM PRODUTOS");
    const ResultadoFicha sumiu = alterar(c, c);
    EXPECT_FALSE(sumiu.ok);
    EXPECT_EQ(sumiu.mensagem, QStringLiteral("Este produto não está cadastrado!"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 0);

    // A record without a code saves nothing and says nothing.
    FichaProduto vazio = c;
    vazio.cod_produto = QStringLiteral("000000000000");
    const ResultadoFicha semCodigo = gravarFicha(app(), {vazio, std::nullopt, {}});
    EXPECT_FALSE(semCodigo.ok);
    EXPECT_TRUE(semCodigo.mensagem.isEmpty());
}

TEST_F(FichaGravacaoTest, SupplierChangeLinksTheProductAndRecordsAnInvoiceLine) {
    const FichaProduto c = produtoEnviado(); // supplier ALFA, linked when created
    ASSERT_EQ(
        contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 1 AND PRODUTO = ?", {kCodigo}), 1);
    // Configuration item 46 holds a folder, whatever its letters: the link is made anyway.
    item(46, QStringLiteral("C:\\DADOS"));
    FichaProduto n = c;
    n.fornecedor = QStringLiteral("BETA");
    n.preco_compra = Money::fromCents(550);
    ASSERT_TRUE(alterar(c, n).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 2 AND PRODUTO = ? AND "
                     "PRECOCUSTO = 50000 AND DATA = '2026-03-10'",
                     {kCodigo}),
              1);
    QSqlQuery q = db().query("SELECT CGCFORNECEDOR, RAZAOSOCIAL, NNOTA, SERIE, DEMISSA, VALLIQ, "
                             "VALTOTAL, CODPRODUTO, QTD, PRECOCUSTO, PRECOVENDA, UNIDADE, "
                             "DATAENTRADA FROM NFISCAL");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("22222222000122"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("BETA"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(Money::fromDb(q.value(5)), Money::fromCents(550));
    EXPECT_EQ(Money::fromDb(q.value(6)), Money::fromCents(800));
    EXPECT_EQ(q.value(7).toString(), kCodigo);
    EXPECT_EQ(q.value(8).toDouble(), 0);
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("UN"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(auditoria().mid(1, 2),
              (QStringList{"Alterado: CAFE TORRADO 500G -> Custo: 5.00 -> 5.50",
                           "Alterado:CAFE TORRADO 500G-> Forn: ALFA -> BETA"}));

    // A supplier already linked to other products still gets its link to this one.
    const FichaProduto outro = criar([] {
        FichaProduto f = produto(QStringLiteral("789100000020"), QStringLiteral("CHA MATE"));
        f.fornecedor = QStringLiteral("BETA");
        return f;
    }());
    db().exec("DELETE FROM DFORNEC WHERE PRODUTO = '789100000020'");
    ASSERT_TRUE(alterar(outro, outro).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 2 AND PRODUTO = "
                     "'789100000020' AND PRECOCUSTO = 50000"),
              1);

    // A trade name stored with a trailing blank is the name the box shows trimmed.
    db().exec("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) VALUES "
              "(4, 'GAMA DISTRIBUIDORA', 'GAMA ', '44444444000144')");
    FichaProduto gama = outro;
    gama.fornecedor = QStringLiteral("gama");
    ASSERT_TRUE(alterar(outro, gama).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 4 AND PRODUTO = "
                     "'789100000020'"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM NFISCAL WHERE CGCFORNECEDOR = '44444444000144' AND "
                     "RAZAOSOCIAL = 'GAMA' AND CODPRODUTO = '789100000020'"),
              1);
}

TEST_F(FichaGravacaoTest, DatabaseFailureMidSaveLeavesEverythingAsItWas) {
    const FichaProduto c = produtoEnviado();
    const QVariantList antes = linha(QStringLiteral("PRODUTOS"));
    const Contagens contagensAntes = contagens();
    test::recusar(db(), "MEDIAVENDA", "INSERT", "falha simulada");
    FichaProduto n = c;
    n.preco_venda = Money::fromCents(990);
    n.grupo = QStringLiteral("LIMPEZA");
    n.fornecedor = QStringLiteral("BETA");
    n.precos_especiais = {{QStringLiteral("CX"), Money::fromReais(50), 6}};
    const ResultadoFicha r = alterar(c, n);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o erro: ")))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("falha simulada")));
    EXPECT_EQ(r.icone, Dialogs::Icon::Critical);
    EXPECT_EQ(linha(QStringLiteral("PRODUTOS")), antes);
    EXPECT_EQ(contagens(), contagensAntes);

    test::permitir(db(), "MEDIAVENDA");
    EXPECT_TRUE(alterar(c, n).ok);
}

TEST_F(FichaGravacaoTest, DeletionTakesTheHistoriesAndLeavesTheRest) {
    const FichaProduto c = produtoEnviado();
    FichaProduto n = c;
    n.preco_venda = Money::fromCents(850);
    n.precos_especiais = {{QStringLiteral("CX"), Money::fromReais(50), 6}};
    ASSERT_TRUE(alterar(c, n).ok);
    db().exec("INSERT INTO SAIDAS (codigoproduto, quantidade) VALUES (?, 1)", {kCodigo});
    // A product whose older history rows carry its code without the zero fill.
    const QString curto = QStringLiteral("000000001234");
    criar(produto(curto, QStringLiteral("OUTRO")));
    db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, PRECO) VALUES ('1234', 1)");
    db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO) VALUES ('1234', 1)");
    db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, PRECOVENDAATUAL) VALUES ('1234', 1)");
    db().exec("INSERT INTO DFORNEC (FORNECEDOR, PRODUTO) VALUES (2, '1234')");
    // Rows under other widths of the same number, which a product created later would inherit.
    for (const char* c : {"0001234", "0000000001234"}) {
        db().exec("INSERT INTO MEDIACUSTO (COD_PRODUTO, PRECO) VALUES (?, 1)", {c});
        db().exec("INSERT INTO MEDIAVENDA (COD_PRODUTO, PRECO) VALUES (?, 1)", {c});
        db().exec("INSERT INTO TODOSOSPRECOS (CODIGO, PRECOVENDAATUAL) VALUES (?, 1)", {c});
    }
    const Contagens antes = contagens();

    app().state.nivel_operador = 1;
    EXPECT_FALSE(excluirProduto(app(), curto).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {curto}), 1);

    app().state.nivel_operador = 2;
    ASSERT_TRUE(excluirProduto(app(), curto).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ?", {curto}), 0);
    const QString formas =
        QStringLiteral(" IN ('1234', '0001234', '000000001234', '0000000001234')");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO" + formas), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIACUSTO WHERE COD_PRODUTO" + formas), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MEDIAVENDA WHERE COD_PRODUTO" + formas), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DFORNEC WHERE PRODUTO" + formas), 0);
    EXPECT_EQ(auditoria().constLast(), QStringLiteral("Exclusão do Produto OUTRO"));
    // The other product keeps everything.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS WHERE CODIGO = ?", {kCodigo}), 2);

    ASSERT_TRUE(excluirProduto(app(), kCodigo).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TODOSOSPRECOS") +
                  contar("SELECT COUNT(*) FROM "
                         "MEDIACUSTO") +
                  contar("SELECT COUNT(*) FROM MEDIAVENDA") +
                  contar("SELECT COUNT(*) FROM DFORNEC"),
              0);
    // Special prices, stock exits and invoice lines stay.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRECOS_ESPECIAIS WHERE CODIGO = ?", {kCodigo}), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS"), 1);
    EXPECT_EQ(contagens().auditoria, antes.auditoria + 2);

    const ResultadoFicha denovo = excluirProduto(app(), kCodigo);
    EXPECT_FALSE(denovo.ok);
    EXPECT_EQ(denovo.mensagem, QStringLiteral("Este produto não está cadastrado!"));
}

TEST_F(FichaGravacaoTest, DeletionFailureKeepsProductAndHistories) {
    produtoEnviado();
    const Contagens antes = contagens();
    test::recusar(db(), "PRODUTOS", "DELETE", "falha simulada");
    EXPECT_FALSE(excluirProduto(app(), kCodigo).ok);
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 1);
}

class FichaDesativacaoTest : public FichaGravacaoTest {
protected:
    int movimentos(const QString& onde = QStringLiteral("1 = 1")) {
        Database j;
        EXPECT_TRUE(j.openShared(caminhoMovimentacao(app().paths())));
        return j.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTACAO WHERE ") + onde).toInt();
    }
};

TEST_F(FichaDesativacaoTest, DeactivationMovesTheRowUnchangedAndJournalsItsStock) {
    produtoEnviado();
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 12.5, SALAO = 10, DEPOSITO = 2.5, "
              "DATAPROMOCAO1 = '2026-01-01', PRECO1 = 7 WHERE COD_PRODUTO = ?",
              {kCodigo});
    const QVariantList ativo = linha(QStringLiteral("PRODUTOS"));
    ASSERT_TRUE(desativarProduto(app(), kCodigo).ok);

    EXPECT_EQ(linha(QStringLiteral("PRODUTOS")), QVariantList());
    EXPECT_EQ(linha(QStringLiteral("PRODUTOS_INATIVOS")), ativo);
    QSqlQuery q = db().query("SELECT codigoproduto, DESCRICAO, precovenda, grupo, quantidade, "
                             "data, origem FROM SAIDAS");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), kCodigo);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CAFE TORRADO 500G"));
    EXPECT_EQ(Money::fromDb(q.value(2)), Money::fromCents(800));
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 12.5);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("DESATIVADO POR ") + operador());
    EXPECT_EQ(movimentos("COD_PRODUTO = '789100000010' AND QTD_ANTERIOR = 12.5 AND "
                         "QTD_MOVIMENTO = 12.5 AND QTD_FINAL = 0 AND MOTIVO = 'DESATIVADO' AND "
                         "DATA_MOVIMENTO = '2026-03-10' AND OPERADOR = '" +
                         operador() + "'"),
              1);
    EXPECT_EQ(auditoria().constLast(), QStringLiteral("789100000010 DESATIVADO"));
}

// A store upgraded over the years: PRODUTOS_INATIVOS got two columns appended at its end that
// PRODUTOS holds in its middle. Every value lands in the column of its name.
TEST_F(FichaDesativacaoTest, AnUpgradedStoresRowKeepsEachValueInItsColumn) {
    produtoEnviado();
    db().exec("UPDATE PRODUTOS SET ALIQ_NAC = 18, ALIQ_IMP = 4, ESTOQUEATUAL = 2 WHERE "
              "COD_PRODUTO = ?",
              {kCodigo});
    QStringList colunas = db().columns(QStringLiteral("PRODUTOS"));
    colunas.removeIf([](const QString& c) {
        return c.compare(QStringLiteral("ALIQ_NAC"), Qt::CaseInsensitive) == 0 ||
               c.compare(QStringLiteral("ALIQ_IMP"), Qt::CaseInsensitive) == 0;
    });
    colunas << QStringLiteral("ALIQ_NAC") << QStringLiteral("ALIQ_IMP");
    QStringList citadas;
    for (const QString& c : colunas)
        citadas << quoteIdentifier(c);
    db().exec(QStringLiteral("DROP TABLE PRODUTOS_INATIVOS"));
    db().exec(
        QStringLiteral("CREATE TABLE PRODUTOS_INATIVOS AS SELECT %1 FROM PRODUTOS WHERE 1 = 0")
            .arg(citadas.join(QStringLiteral(", "))));
    const QString lista = citadas.join(QStringLiteral(", "));
    const QVariantList ativo = db().linha(QStringLiteral("SELECT %1 FROM PRODUTOS").arg(lista));

    ASSERT_TRUE(desativarProduto(app(), kCodigo).ok);
    EXPECT_EQ(db().linha(QStringLiteral("SELECT %1 FROM PRODUTOS_INATIVOS").arg(lista)), ativo);
}

TEST_F(FichaDesativacaoTest, FailedDeactivationChangesNothing) {
    produtoEnviado();
    db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 3 WHERE COD_PRODUTO = ?", {kCodigo});
    const qsizetype auditados = auditoria().size();
    test::recusar(db(), "PRODUTOS", "DELETE", "falha simulada");
    EXPECT_FALSE(desativarProduto(app(), kCodigo).ok);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS_INATIVOS"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM SAIDAS"), 0);
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(auditoria().size(), auditados);
}

TEST_F(FichaGravacaoTest, ReadOnlyOperatorsCannotWrite) {
    const FichaProduto c = produtoEnviado();
    const QVariantList antes = linha(QStringLiteral("PRODUTOS"));
    const Contagens contagensAntes = contagens();
    FichaProduto n = c;
    n.preco_venda = Money::fromCents(990);

    struct Caso {
        int nivel;
        const char* alterar1;
        bool grava, exclui;
    } casos[] = {
        {0, "", false, false},
        {2, "13", false, false},
        {1, "", true, false},
    };
    for (const Caso& caso : casos) {
        app().state.nivel_operador = caso.nivel;
        app().state.programa_alterar[0] = QString::fromLatin1(caso.alterar1);
        EXPECT_EQ(podeGravarFicha(app().state), caso.grava);
        EXPECT_EQ(podeExcluirFicha(app().state), caso.exclui);
        if (caso.grava) continue;
        const ResultadoFicha r = alterar(c, n);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.mensagem.isEmpty());
        EXPECT_FALSE(
            gravarFicha(
                app(),
                {produto(QStringLiteral("789100000030"), QStringLiteral("NOVO")), std::nullopt, {}})
                .ok);
        EXPECT_FALSE(excluirProduto(app(), kCodigo).ok);
        EXPECT_FALSE(desativarProduto(app(), kCodigo).ok);
        EXPECT_EQ(linha(QStringLiteral("PRODUTOS")), antes);
        EXPECT_EQ(contagens(), contagensAntes);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM PRODUTOS"), 1);
    }
}

} // namespace
