#include "common/aguarde.h"
#include "platform/grid.h"
#include "platform/quantity.h"
#include "product/janelas_produto.h"
#include "registers/loja_registros.h"
#include "stock/janelas_estoque.h"
#include "stock/qtdMprd.h"
#include "stock/quantidade_minima.h"
#include "support/banco_teste.h"
#include "support/linhas_teste.h"
#include "support/operador.h"
#include "support/programa_demo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kv;
using namespace kv::test;

namespace {

const QDate kHoje(2026, 3, 10);
const QString kJanela = QStringLiteral("qtdMprd");

struct ProdutoQtdMprd {
    const char* codigo;
    const char* descricao;
    const char* unidade = "UN";
    const char* fornecedor = "NESTLE";
    const char* grupo = "MERCEARIA";
    QVariant estoque = 0.0;
    QVariant minimo = 7.0;
    QVariant seguranca = 8.0;
    const char* sazonalidade = "";
    qint64 compra = 25'000; // 2.50
};

class QtdMprdTest : public LojaRegistros {
public:
    void SetUp() override {
        LojaRegistros::SetUp();
        janelas << kJanela;
        registrarJanelasEstoque(app(), processos);
        fornecedor(1, "NESTLE", 4);
        fornecedor(2, "SADIA", QVariant());
        // Two suppliers of one trade name: the first by code gives the days.
        fornecedor(3, "Granja", 1);
        fornecedor(4, "GRANJA", 9);
        fornecedor(6, "SETE", 7);
    }

    void produto(const ProdutoQtdMprd& p) {
        db().exec(QStringLiteral("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, "
                                 "FORNECEDOR, GRUPO, ESTOQUEATUAL, ESTOQUEMINIMO, "
                                 "ESTOQUE_DE_SEGURANCA, SAZONALIDADE, PRECOCOMPRA) "
                                 "VALUES (?, '7', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(p.codigo), QString::fromUtf8(p.descricao),
                   QString::fromLatin1(p.unidade), QString::fromLatin1(p.fornecedor),
                   QString::fromLatin1(p.grupo), p.estoque, p.minimo, p.seguranca,
                   QString::fromLatin1(p.sazonalidade), p.compra});
    }
    void fornecedor(int codigo, const char* fantasia, const QVariant& status) {
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, STATUS) "
                                 "VALUES (?, ?, ?, ?)"),
                  {codigo, QString::fromLatin1(fantasia), QString::fromLatin1(fantasia), status});
    }
    // `quantidade` sold on each day today - `de` .. today - `ate`.
    void vendas(const char* codigo, double quantidade, int de, int ate) {
        for (int d = de; d >= ate; --d)
            vender(codigo, quantidade, kHoje.addDays(-d));
    }
    void vender(const char* codigo, double quantidade, const QDate& dia) {
        db().exec(QStringLiteral(
                      "INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(codigo), dia.toString(Qt::ISODate), quantidade});
    }
    // Minimum and safety quantity of a product, as stored.
    QString quantidades(const char* codigo) {
        const QVariantList l =
            db().linha(QStringLiteral("SELECT ESTOQUEMINIMO, ESTOQUE_DE_SEGURANCA FROM PRODUTOS "
                                      "WHERE COD_PRODUTO = ?"),
                       {QString::fromLatin1(codigo)});
        return textoQuantidade(l.value(0).toDouble()) + QLatin1Char('|') +
               textoQuantidade(l.value(1).toDouble());
    }

    qtdMprd* abrir() {
        store.clock().set(QDateTime(kHoje, QTime(9, 0)));
        return mostrar<qtdMprd>(kJanela);
    }
};

TEST(QuantidadesMinimas, RoundOnceFromTheExactValue) {
    struct Caso {
        qint64 somaMilesimos;
        int entrega, seguranca;
        const char* unidade;
        QuantidadesMinimas esperado;
    } casos[] = {
        {90'000, 4, 5, "UN", {12, 15}},      // 3 a day
        {3'000, 7, 5, "UN", {1, 1}},         // 0.1 a day: 0.7 and 0.5 up
        {3'000, 7, 5, "KG", {0.7, 0.5}},     // weighed: three decimals
        {3'000, 7, 5, "uk", {0.7, 0.5}},     // any unit holding a K
        {74'988, 1, 5, "UN", {2, 12}},       // 2.4996 is 2, 12.498 is 12
        {74'988, 1, 5, "KG", {2.5, 12.498}}, // 2.4996 is 2.500
        {0, 4, 5, "UN", {0, 0}},             // no sales
        {-90'000, 4, 5, "UN", {-12, -15}},   // returns: halves away from zero too
        {45'000, 1, 1, "UN", {2, 2}},        // 1.5 is 2
        {1'000'000'000'000, 9999, 9999, "KG", {333300000000.0, 333300000000.0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.somaMilesimos);
        EXPECT_EQ(quantidadesMinimas(c.somaMilesimos, c.entrega, c.seguranca,
                                     QString::fromLatin1(c.unidade)),
                  c.esperado);
    }
}

TEST_F(QtdMprdTest, GerarAgoraAveragesTheLastThirtyDaysTimesTheSupplierDays) {
    struct Caso {
        ProdutoQtdMprd produto;
        std::function<void(QtdMprdTest&)> vendas;
        int diasSeguranca;
        const char* esperado;
    } casos[] = {
        // 3 a day on each of the 30 days, supplier of 4 days; item 59 empty or 0 counts 5.
        {{"000000000001", "TRES POR DIA"},
         [](QtdMprdTest& t) { t.vendas("000000000001", 3, 29, 0); },
         0,
         "12|15"},
        {{"000000000002", "ITEM 59 SETE"},
         [](QtdMprdTest& t) { t.vendas("000000000002", 3, 29, 0); },
         7,
         "12|21"},
        // Only today - 29 .. today count: the day before and tomorrow do not.
        {{"000000000003", "JANELA"},
         [](QtdMprdTest& t) {
             t.vender("000000000003", 15, kHoje.addDays(-29));
             t.vender("000000000003", 15, kHoje);
             t.vender("000000000003", 900, kHoje.addDays(-30));
             t.vender("000000000003", 900, kHoje.addDays(1));
             t.vender("000000000003", 900, kHoje.addDays(-364));
         },
         0,
         "4|5"},
        // 0.1 a day with a supplier of 7 days: 0.7 and 0.5.
        {{"000000000004", "UM DECIMO UN", "UN", "SETE"},
         [](QtdMprdTest& t) { t.vendas("000000000004", 0.1, 29, 0); },
         0,
         "1|1"},
        {{"000000000005", "UM DECIMO KG", "KG", "SETE"},
         [](QtdMprdTest& t) { t.vendas("000000000005", 0.1, 29, 0); },
         0,
         "0.7|0.5"},
        // 2.4996 a day with a supplier of 1 day: 2 units, 2.5 kilos.
        {{"000000000006", "QUEBRADO UN", "UN", "granja"},
         [](QtdMprdTest& t) {
             t.vendas("000000000006", 2.5, 29, 1);
             t.vender("000000000006", 2.488, kHoje);
         },
         0,
         "2|12"},
        {{"000000000007", "QUEBRADO KG", "KG", "GRANJA"},
         [](QtdMprdTest& t) {
             t.vendas("000000000007", 2.5, 29, 1);
             t.vender("000000000007", 2.488, kHoje);
         },
         0,
         "2.5|12.498"},
        // An empty "Dias para entrega" counts 2.
        {{"000000000008", "SEM PRAZO", "UN", "SADIA"},
         [](QtdMprdTest& t) { t.vendas("000000000008", 3, 29, 0); },
         0,
         "6|15"},
        // A found supplier without sales in the window gives 0.
        {{"000000000009", "PARADO"},
         [](QtdMprdTest& t) { t.vender("000000000009", 50, kHoje.addDays(-40)); },
         0,
         "0|0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.produto.descricao);
        db().exec(QStringLiteral("DELETE FROM PRODUTOS"));
        db().exec(QStringLiteral("DELETE FROM DESEMPENHO"));
        produto(c.produto);
        c.vendas(*this);
        EXPECT_EQ(gerar_agora(db(), kTodosQtdMprd, c.diasSeguranca, kHoje), 1);
        EXPECT_EQ(quantidades(c.produto.codigo), c.esperado);
    }
}

TEST_F(QtdMprdTest, ProductsWithoutAFoundSupplierKeepTheirQuantities) {
    produto({"000000000001", "ACHADO", "UN", "nestle"});
    produto({"000000000002", "SEM FORNECEDOR", "UN", ""});
    produto({"000000000003", "FORNECEDOR EM BRANCO", "UN", "   "});
    produto({"000000000004", "DESCONHECIDO", "UN", "ZAFFARI"});
    for (const char* c : {"000000000001", "000000000002", "000000000003", "000000000004"})
        vendas(c, 3, 29, 0);
    // A supplier with no trade name matches no product.
    fornecedor(5, "", 3);

    int semFornecedor = -1;
    EXPECT_EQ(gerar_agora(db(), kTodosQtdMprd, 0, kHoje, &semFornecedor), 1);
    EXPECT_EQ(semFornecedor, 3);
    EXPECT_EQ(quantidades("000000000001"), "12|15");
    for (const char* c : {"000000000002", "000000000003", "000000000004"})
        EXPECT_EQ(quantidades(c), "7|8") << c;
}

TEST_F(QtdMprdTest, OneGroupOrEveryProductIsComputed) {
    produto({"000000000001", "MERCEARIA A", "UN", "NESTLE", "MERCEARIA"});
    produto({"000000000002", "MERCEARIA B", "UN", "NESTLE", "Mercearia"});
    produto({"000000000003", "BEBIDA", "UN", "NESTLE", "BEBIDAS"});
    for (const char* c : {"000000000001", "000000000002", "000000000003"})
        vendas(c, 3, 29, 0);

    EXPECT_EQ(gerar_agora(db(), QStringLiteral("MERCEARIA"), 0, kHoje), 2);
    EXPECT_EQ(quantidades("000000000002"), "12|15");
    EXPECT_EQ(quantidades("000000000003"), "7|8");
    EXPECT_EQ(gerar_agora(db(), kTodosQtdMprd, 0, kHoje), 3);
    EXPECT_EQ(quantidades("000000000003"), "12|15");
}

TEST_F(QtdMprdTest, AFailedWriteLeavesEveryProductAsItWas) {
    produto({"000000000001", "PRIMEIRO"});
    produto({"000000000002", "SEGUNDO"});
    vendas("000000000001", 3, 29, 0);
    vendas("000000000002", 3, 29, 0);
    recusar(db(), QStringLiteral("PRODUTOS"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"), QStringLiteral("OLD.COD_PRODUTO = '000000000002'"));
    EXPECT_THROW(gerar_agora(db(), kTodosQtdMprd, 0, kHoje), DbError);
    EXPECT_EQ(quantidades("000000000001"), "7|8");
    EXPECT_EQ(quantidades("000000000002"), "7|8");
}

TEST_F(QtdMprdTest, TheSalesAreReadThroughAnIndexOfDesempenho) {
    for (const QString& grupo : {kTodosQtdMprd, QStringLiteral("MERCEARIA")}) {
        SCOPED_TRACE(grupo.toStdString());
        const ConsultaQtdMprd c = consultaVendasDaJanela(grupo, kHoje);
        const PlanoConsulta plano = db().plano(c.sql, c.parametros);
        EXPECT_TRUE(plano.indices.contains("DESEMPENHO_PRODUTO_DIA") ||
                    plano.indices.contains("DESEMPENHO_DATA"))
            << plano.texto.toStdString();
        EXPECT_FALSE(plano.varreduras.contains("DESEMPENHO")) << plano.texto.toStdString();
        EXPECT_FALSE(plano.varreduras.contains("FORNECEDORES")) << plano.texto.toStdString();
        if (grupo != kTodosQtdMprd) {
            EXPECT_FALSE(plano.varreduras.contains("PRODUTOS")) << plano.texto.toStdString();
        }
    }
}

TEST_F(QtdMprdTest, TheListingKeepsTheProductsBelowTheComparedQuantity) {
    produto({"000000000001", "IGUAL AO MINIMO", "UN", "NESTLE", "MERCEARIA", 7.0, 7.0, 9.0});
    produto({"000000000002", "ZERADO", "UN", "NESTLE", "MERCEARIA", 0.0, 3.0, 2.0});
    produto({"000000000003", "NEGATIVO", "UN", "NESTLE", "MERCEARIA", -1.0, 2.0, 0.0});
    produto({"000000000004", "abaixo", "KG", "NESTLE", "Bebidas", 1.5, 2.25, 1.0, "PASCOA-"});
    produto({"000000000005", "SEM ESTOQUE", "UN", "NESTLE", "BEBIDAS", QVariant(), 3.0, QVariant(),
             "PASCOA INFANTIL-NATAL-"});
    produto({"000000000006", "ACIMA", "UN", "NESTLE", "BEBIDAS", 10.0, 3.0, 4.0, "NATAL-"});

    const QString igual = "000000000001-7|IGUAL AO MINIMO|2.50|7|7|9";
    const QString zerado = "000000000002-7|ZERADO|2.50|0|3|2";
    const QString negativo = "000000000003-7|NEGATIVO|2.50|-1|2|0";
    const QString abaixo = "000000000004-7|abaixo|2.50|1.5|2.25|1";
    const QString semEstoque = "000000000005-7|SEM ESTOQUE|2.50||3|";
    using C = ComparacaoQtdMprd;
    struct Caso {
        FiltroQtdMprd filtro;
        QStringList linhas;
    } casos[] = {
        {{}, {abaixo, negativo, semEstoque, zerado}},
        {{kTodosQtdMprd, kTodosQtdMprd, C::Minima, true}, {abaixo}},
        {{kTodosQtdMprd, kTodosQtdMprd, C::Seguranca, false}, {igual, negativo, zerado}},
        {{kTodosQtdMprd, kTodosQtdMprd, C::Seguranca, true}, {igual}},
        {{"bebidas", kTodosQtdMprd, C::Minima, false}, {abaixo, semEstoque}},
        // A season only whole: "PASCOA" is not "PASCOA INFANTIL".
        {{kTodosQtdMprd, "pascoa", C::Minima, false}, {abaixo}},
        {{"BEBIDAS", "NATAL", C::Minima, false}, {semEstoque}},
        {{"MERCEARIA", "NATAL", C::Minima, false}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro.grupo.toStdString() + " " + c.filtro.sazonal.toStdString());
        QStringList linhas;
        for (const QStringList& l : listarQuantidadeMinima(db(), c.filtro))
            linhas << l.join('|');
        EXPECT_EQ(linhas, c.linhas);
    }
}

// Season names may hold "-", the stored separator: the season chosen in its box by keys lists
// exactly the products that have it whole, as the season list reads their texts; "MAES" and
// "DIA" do not list the products of "DIA-DAS-MAES".
TEST_F(QtdMprdTest, AHyphenatedSeasonListsExactlyItsProducts) {
    int sequencia = 0;
    for (const char* nome :
         {"DIA", "DIA-DAS-MAES", "MAES", "NATAL", "PRE-NATAL", "NATAL-ESPECIAL", "ESPECIAL"})
        db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)",
                  {++sequencia, QString::fromLatin1(nome)});
    produto(
        {"000000000001", "BOMBOM", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "DIA-DAS-MAES-"});
    produto({"000000000002", "FLORES", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "MAES-"});
    produto({"000000000003", "PANETONE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "NATAL-DIA-"});
    // Kept names overlapping by a word: PRE-NATAL and ESPECIAL, read by the longest name first.
    produto({"000000000004", "CESTA", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0,
             "PRE-NATAL-ESPECIAL-"});
    produto({"000000000005", "CHOCOTONE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0,
             "NATAL-ESPECIAL-"});
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const struct {
        const char* estacao;
        QStringList produtos;
    } casos[] = {
        {"DIA-DAS-MAES", {"BOMBOM"}},      {"MAES", {"FLORES"}},     {"DIA", {"PANETONE"}},
        {"NATAL-ESPECIAL", {"CHOCOTONE"}}, {"PRE-NATAL", {"CESTA"}}, {"ESPECIAL", {"CESTA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        escolherNaCaixa(w->Combo2, QString::fromLatin1(c.estacao));
        ASSERT_EQ(w->Combo2->currentText(), QString::fromLatin1(c.estacao));
        clicar(w, QStringLiteral("&Listar"));
        EXPECT_EQ(colunaDaGrade(*w->grade(), 2), c.produtos);
    }
}

// Older texts hold names that overlap one another ("NATAL-ANO NOVO" ends where "ANO NOVO-NATAL"
// begins) and a name that begins another: the season chosen by keys lists exactly the products
// whose text holds it as the season list reads it.
TEST_F(QtdMprdTest, AnOverlappingSeasonListsExactlyItsProducts) {
    int sequencia = 0;
    for (const char* nome :
         {"NATAL-ANO NOVO", "ANO NOVO-NATAL", "NATAL", "ANO NOVO", "FESTA", "FESTA-JUNINA"})
        db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)",
                  {++sequencia, QString::fromLatin1(nome)});
    produto({"000000000001", "A CESTA", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0,
             "NATAL-ANO NOVO-NATAL-"});
    produto({"000000000002", "B ESPUMANTE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0,
             "ANO NOVO-NATAL-"});
    produto({"000000000003", "C PANETONE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "NATAL-"});
    produto(
        {"000000000004", "D LENTILHA", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "ANO NOVO-"});
    produto(
        {"000000000005", "E PACOCA", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "FESTA-JUNINA-"});
    produto(
        {"000000000006", "F BALAO", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "FESTA-ANO NOVO-"});
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    const struct {
        const char* estacao;
        QStringList produtos;
    } casos[] = {
        {"NATAL-ANO NOVO", {"A CESTA"}},
        {"ANO NOVO-NATAL", {"B ESPUMANTE"}},
        {"NATAL", {"A CESTA", "C PANETONE"}},
        {"ANO NOVO", {"D LENTILHA", "F BALAO"}},
        {"FESTA", {"F BALAO"}},
        {"FESTA-JUNINA", {"E PACOCA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estacao);
        escolherNaCaixa(w->Combo2, QString::fromLatin1(c.estacao));
        ASSERT_EQ(w->Combo2->currentText(), QString::fromLatin1(c.estacao));
        clicar(w, QStringLiteral("&Listar"));
        EXPECT_EQ(colunaDaGrade(*w->grade(), 2), c.produtos);
    }
}

TEST_F(QtdMprdTest, OpensWithItsListsAndTheComputationOnlyWhereItem11Allows) {
    db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), (2, 'BEBIDAS')");
    db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
              "VALUES (1, 'PASCOA'), (2, 'NATAL')");
    struct Caso {
        const char* item11;
        int nivel;
        bool habilitado;
    } casos[] = {{"S", 2, true}, {"s", 1, true}, {"N", 2, false}, {"", 2, false}, {"S", 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item11 + std::to_string(c.nivel));
        app().state.itens_configuracao[10] = QString::fromLatin1(c.item11);
        app().state.nivel_operador = c.nivel;
        qtdMprd* w = abrir();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Listagem de Produtos em Quantidade Mínima e de Segurança");
        EXPECT_EQ(w->gerarQuantidades->text(),
                  "&Gerar quantidade Mínima e de Segurança agora (só por grupo ou geral) ");
        EXPECT_EQ(w->gerarQuantidades->isEnabled(), c.habilitado);
        EXPECT_EQ(w->gerarQuantidades->objectName(), "Command1(4)");
        EXPECT_EQ(w->Combo1->currentText(), "(Todos)");
        EXPECT_EQ(w->Combo1->itemText(1), "BEBIDAS");
        EXPECT_EQ(w->Combo1->itemText(2), "MERCEARIA");
        EXPECT_EQ(w->Combo2->currentText(), "(Todos)");
        EXPECT_EQ(w->Combo2->itemText(1), "NATAL");
        EXPECT_EQ(w->Combo2->itemText(2), "PASCOA");
        EXPECT_TRUE(w->Option1[0]->isChecked());
        EXPECT_EQ(w->grade()->maxRows(), 0);
        EXPECT_TRUE(w->findChild<QPushButton*>("Command1(3)")->isVisible());
        app().windows().unload(kJanela);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QtdMprdTest, GerarAsksThenComputesTheGroupWhateverTheSeasonAndListsAgain) {
    db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (1, 'MERCEARIA'), (2, 'BEBIDAS')");
    db().exec("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
              "VALUES (1, 'NATAL')");
    produto({"000000000001", "CAFE", "UN", "NESTLE", "MERCEARIA", 5.0, 0.0, 0.0, "NATAL-"});
    produto({"000000000002", "ARROZ", "UN", "NESTLE", "MERCEARIA", 5.0, 0.0, 0.0});
    produto({"000000000003", "SUCO", "UN", "NESTLE", "BEBIDAS", 5.0, 0.0, 0.0});
    // Its supplier is not registered under that trade name.
    produto({"000000000004", "FEIJAO", "UN", "ZAFFARI", "MERCEARIA", 5.0, 0.0, 0.0});
    for (const char* c : {"000000000001", "000000000002", "000000000003", "000000000004"})
        vendas(c, 3, 29, 0);
    app().state.itens_configuracao[10] = QStringLiteral("S");
    app().state.itens_configuracao[58] = QStringLiteral("abc");
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Combo1->setCurrentText("MERCEARIA");
    w->Combo2->setCurrentText("NATAL");

    // "No" changes nothing.
    store.dialogs().answer(Dialogs::Answer::No);
    w->gerarQuantidades->click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.first();
    EXPECT_EQ(m.text, "Tem certeza que deseja recalcular as quantidades mínimas e de segurança "
                      "agora, vai demorar um pouco.");
    EXPECT_EQ(m.title, "Pellaro Sistemas");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(quantidades("000000000001"), "0|0");
    EXPECT_EQ(w->grade()->maxRows(), 0);

    store.dialogs().answer(Dialogs::Answer::Yes);
    w->gerarQuantidades->click();
    EXPECT_EQ(quantidades("000000000001"), "12|15");
    EXPECT_EQ(quantidades("000000000002"), "12|15");
    EXPECT_EQ(quantidades("000000000003"), "0|0");
    // Listed again under the filters shown: the group's product of the season.
    EXPECT_EQ(linhasDaGrade(*w->grade()), QStringList{"000000000001-7|CAFE|2.50|5|12|15"});
    // The product left as it was is not passed over in silence.
    EXPECT_EQ(quantidades("000000000004"), "0|0");
    ASSERT_EQ(store.dialogs().messages.size(), 3);
    EXPECT_EQ(store.dialogs().messages.last().text,
              "1 produto(s) ficaram com as quantidades mínima e de segurança anteriores: o "
              "fornecedor da ficha não foi encontrado pelo nome fantasia no cadastro de "
              "fornecedores.");
}

TEST_F(QtdMprdTest, AFailedComputationSaysSoAndWritesNothing) {
    produto({"000000000001", "CAFE", "UN", "NESTLE", "MERCEARIA", 5.0, 0.0, 0.0});
    vendas("000000000001", 3, 29, 0);
    app().state.itens_configuracao[10] = QStringLiteral("S");
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    recusar(db(), QStringLiteral("PRODUTOS"), QStringLiteral("UPDATE"),
            QStringLiteral("disco cheio"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->gerarQuantidades->click();
    ASSERT_EQ(store.dialogs().messages.size(), 2);
    EXPECT_TRUE(store.dialogs().messages.last().text.startsWith("Ocorreu o erro: "));
    EXPECT_TRUE(store.dialogs().messages.last().text.contains("disco cheio"));
    EXPECT_EQ(quantidades("000000000001"), "0|0");
}

TEST_F(QtdMprdTest, ListsSortsOpensTheRecordAndLeaves) {
    produto({"000000000001", "CAFE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 3.0, "", 90'000});
    produto({"000000000002", "ARROZ", "UN", "NESTLE", "MERCEARIA", 2.0, 10.0, 3.0, "", 15'000});
    produto({"000000000003", "BISCOITO", "UN", "NESTLE", "MERCEARIA", 0.0, 5.0, 3.0, "", 40'000});
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command3->click();
    Grid* g = w->grade();
    EXPECT_EQ(colunaDaGrade(*g, 2), (QStringList{"ARROZ", "BISCOITO", "CAFE"}));
    // The safety quantity, the empty stocks left out.
    w->Option1[1]->setChecked(true);
    w->Check1->setChecked(true);
    w->Command3->click();
    EXPECT_EQ(colunaDaGrade(*g, 2), (QStringList{"ARROZ", "CAFE"}));
    w->Option1[0]->setChecked(true);
    w->Check1->setChecked(false);
    w->Command3->click();

    // The purchase price sorts from the dearest; the other columns ascending.
    QHeaderView* h = g->horizontalHeader();
    auto clicar = [h](int coluna) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna - 1) + 5, h->height() / 2));
    };
    clicar(3);
    EXPECT_EQ(colunaDaGrade(*g, 3), (QStringList{"9.00", "4.00", "1.50"}));
    clicar(5);
    EXPECT_EQ(colunaDaGrade(*g, 5), (QStringList{"3", "5", "10"}));

    // A double click hands the row's product over; the record's save lists again.
    RunState visto;
    app().windows().add(QStringLiteral("pproduto"), [this, &visto] {
        return new FichaSimulada([this, &visto] {
            visto = app().state;
            db().exec("UPDATE PRODUTOS SET ESTOQUEATUAL = 20 WHERE COD_PRODUTO = ?",
                      {app().state.codigo_grade_fixo});
            QTimer::singleShot(0, [this] { retorno(app(), QStringLiteral("pproduto")); });
        });
    });
    janelas.prepend(QStringLiteral("pproduto"));
    const QRect celula = g->visualRect(g->model()->index(1, 1)); // BISCOITO
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(visto.form_chamador, "qtdMprd");
    EXPECT_EQ(visto.codigo_grade_fixo, "000000000003");
    EXPECT_EQ(visto.codigo_produto_atual, "0000000000037");
    EXPECT_EQ(visto.codigo_para_ficha, "0000000000037");
    EXPECT_EQ(visto.modo_abertura, 1);
    EXPECT_EQ(visto.retorno_cadastro, 1);
    EXPECT_EQ(visto.retornar_apos_gravar, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(colunaDaGrade(*g, 2), (QStringList{"ARROZ", "CAFE"}));

    // "S&air" shows the stock window and unloads the window and the wait window.
    janelaAguarde(app());
    app().windows().hide(QStringLiteral("Estoque"));
    const int mostrado = estoqueMostrado;
    w->findChild<QPushButton*>("Command1(3)")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(kJanela), nullptr);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("aguarde")), nullptr);
    EXPECT_GT(estoqueMostrado, mostrado);
}

// The real record handed a product from the listing: a printout made in the record (the
// supplier panel's) does not lose the way back, so a deletion returns to the rebuilt listing;
// once the listing is left, the record opened from the menu stays open after a save.
TEST_F(QtdMprdTest, TheRecordsPrintKeepsItsReturnAndTheFlagsEndWithTheHandOver) {
    produto({"000000000001", "CAFE", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 4.0, "", 90'000});
    produto({"000000000002", "ARROZ", "KG", "NESTLE", "MERCEARIA", 2.5, 10.125, 3.0, "", 15'000});
    for (int dia = 1; dia <= 3; ++dia)
        db().exec(QStringLiteral("INSERT INTO MEDIACUSTO (COD_PRODUTO, DATA, AGORA, FORNECEDOR, "
                                 "PRECO, qt_COMPRADA) VALUES ('000000000001', ?, '10:00:00', "
                                 "'NESTLE', 25000, 12)"),
                  {QStringLiteral("2026-03-0%1").arg(dia)});
    app().state.unidades_validas = {QStringLiteral("UN"), QStringLiteral("KG")};
    db().exec(QStringLiteral("UPDATE PRODUTOS SET SITUACAOTRIBUTARIA = '1'"));
    registrarJanelasProduto(app(), processos, etiquetas);
    janelas.prepend(QStringLiteral("pproduto"));
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    test::abrirJanela(w);
    w->Command3->click();
    Grid* g = w->grade();
    ASSERT_EQ(colunaDaGrade(*g, 2), (QStringList{"ARROZ", "CAFE"}));

    store.dialogs().responder = [](const Dialogs::Message&) { return Dialogs::Answer::Yes; };
    store.dialogs().printer(pdf());
    bool impresso = false;
    QTimer::singleShot(100, [&] {
        QWidget* ficha = app().windows().loaded(QStringLiteral("pproduto"));
        ASSERT_NE(ficha, nullptr);
        test::clicarAba(ficha, QStringLiteral("Diversos"));
        test::clicar(ficha, QStringLiteral("Imprimir"));
        impresso = QFileInfo::exists(pdf());
        test::clicarAba(ficha, QStringLiteral("&Pesquisar/Alterar"));
        test::clicar(ficha, QStringLiteral("&Excluir"));
    });
    test::duploCliqueCelula(g, 2, 2);
    EXPECT_TRUE(impresso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = "
                                    "'000000000001'")),
              0);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("pproduto")), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(colunaDaGrade(*g, 2), QStringList{"ARROZ"});

    test::clicar(w, QStringLiteral("S&air"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    store.dialogs().clear();
    mostrarComoOMenu(app(), QStringLiteral("pproduto"));
    QWidget* ficha = app().windows().loaded(QStringLiteral("pproduto"));
    ASSERT_NE(ficha, nullptr);
    test::abrirJanela(ficha);
    test::digitarNaCaixa(ficha->findChild<QLineEdit*>(QStringLiteral("Text1(0)")),
                         QStringLiteral("0000000000027"), Qt::Key_Return);
    test::digitarNaCaixa(ficha->findChild<QLineEdit*>(QStringLiteral("Text1(10)")),
                         QStringLiteral("7,77"));
    test::atalhoAlt(ficha, QStringLiteral("&Gravar"));
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE COD_PRODUTO = "
                                    "'000000000002'")),
              77700);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("pproduto")), ficha);
    EXPECT_TRUE(ficha->isVisible());
}

TEST_F(QtdMprdTest, PrintsTheGridOrTheMatrixColumns) {
    produto(
        {"000000000001", "CAFÉ TORRADO", "UN", "NESTLE", "MERCEARIA", 1.0, 3.0, 4.0, "", 90'000});
    produto({"000000000002", "ARROZ", "KG", "NESTLE", "MERCEARIA", 2.5, 10.125, 3.0, "", 15'000});
    qtdMprd* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command3->click();

    const QString pdf = imprimirGradeNoPdf(w);
    esperarTrechos(pdf, {"LOJA TESTE", "Listagem de Produtos em Quantidade Mínima e de Segurança",
                         "000000000001-7", "CAFÉ TORRADO", "9.00", "10.125"});

    EXPECT_EQ(imprimirGradeNaMatricial(w),
              paginaMatricial("Listagem de Produtos em Quantidade Minima e de Seguranca",
                              "CODIGO         DESCRICAO            QT.ATUAL  QT.MIN    ",
                              {"000000000002-7 ARROZ                2.5       10.125   ",
                               "000000000001-7 CAFE TORRADO         1         3        "}));

    // Without a selection nothing prints.
    w->grade()->clearSelection();
    w->grade()->setActiveCell(1, 1);
    store.dialogs().clear();
    w->botaoImprimir()->click();
    EXPECT_TRUE(store.dialogs().shown("Selecione as linhas que deseja imprimir"));
}

} // namespace
