/*
 * Checks the rules that link a product's tax-situation code to its CFOP, the default list entry,
 * the goods' origin and the profit margin, first as plain functions and then through the product
 * window. The tax regime comes from configuration item 64 and decides which codes the main
 * database offers. In the window, choosing a code writes it to Text1[18] and may change the CFOP
 * in Text1[17]. The regime must therefore be set before the list is filled.
 */
#include "common/recording_runner.h"
#include "platform/db.h"
#include "registers/Form_Produtos.h"
#include "registers/impostos_simplificados.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "support/etiquetas_registradas.h"
#include "support/test_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;

namespace {

// A new store (no demo catalogue) with its main database open and an empty configuration.
class ImpostosSimplificadosTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        app().state.nivel_operador = 2;
        // Creates 150 empty items so that a test can assign one by number without running past the
        // end of the list.
        app().state.itens_configuracao = QStringList(150, QString());
    }
    // The window was built over the app, the runner and the labels, so it is released while they
    // still exist. Declaring janela last gives the same order when the members are destroyed.
    void TearDown() override { janela.reset(); }

    App& app() { return store.app(); }
    Database& db() { return app().mercado(); }
    // Items are numbered from 1 and the list from 0, so item 64 is stored at index 63. The number
    // must lie between 1 and 150.
    void item(int n, const QString& valor) { app().state.itens_configuracao[n - 1] = valor; }

    // Each call replaces the window before it, so a reference from an earlier call is no longer
    // valid. The new window is built before the old one is destroyed.
    Form_Produtos& abrirJanela() {
        janela = std::make_unique<Form_Produtos>(app(), runner, etiquetas);
        return *janela;
    }

    test::TestStore store;
    test::RecordingRunner runner;
    EtiquetasRegistradas etiquetas;
    std::unique_ptr<Form_Produtos> janela;
};

// The second argument is the CFOP already in the box, returned unchanged for codes without a rule,
// such as 090 or an empty one. Codes are compared by value, so "60" gives 5405 just as "060" does.
TEST(ImpostosSimplificados, CfopDoCodigoEscolhido) {
    struct Caso {
        const char* codigo;
        const char* cfop; // what the CFOP box holds afterwards; it held "5949" before
    } casos[] = {
        {"000", "5102"}, {"020", "5102"}, {"030", "5102"}, {"040", "5102"}, {"041", "5102"},
        {"050", "5102"}, {"051", "5102"}, {"101", "5102"}, {"102", "5102"}, {"103", "5102"},
        {"300", "5102"}, {"400", "5102"}, {"010", "5405"}, {"060", "5405"}, {"070", "5405"},
        {"500", "5405"}, {"60", "5405"},  {"090", "5949"}, {"201", "5949"}, {"900", "5949"},
        {"", "5949"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cfopDoCodigo(QString::fromLatin1(c.codigo), QStringLiteral("5949")),
                  QString::fromLatin1(c.cfop))
            << c.codigo;
}

TEST(ImpostosSimplificados, EntradaPadraoEGeneroGuardado) {
    // The arguments are the regime and the number of entries, and the result is an index. Regime 1
    // starts on the second entry, so a list of one entry has no default and gives -1.
    EXPECT_EQ(situacaoPadrao(1, 10), 1);
    EXPECT_EQ(situacaoPadrao(3, 11), 0);
    EXPECT_EQ(situacaoPadrao(0, 0), -1);
    EXPECT_EQ(situacaoPadrao(1, 1), -1);

    const QStringList entradas = {"000-Tributada integralmente", "010-Com ST", "060-ICMS ST",
                                  "102-Sem crédito"};
    // The stored code is matched by number against the start of each entry, so "60" and " 060 "
    // both find index 2. An empty or non-numeric text must give -1, as reading it as zero would
    // select entry 000.
    struct Caso {
        const char* genero;
        int indice;
    } casos[] = {{"0", 0},   {"000", 0}, {"60", 2}, {" 060 ", 2},
                 {"102", 3}, {"90", -1}, {"", -1},  {"abc", -1}};
    for (const Caso& c : casos)
        EXPECT_EQ(situacaoDoGenero(entradas, QString::fromLatin1(c.genero)), c.indice) << c.genero;
}

TEST(ImpostosSimplificados, Origens) {
    EXPECT_EQ(origensMercadoria(), QStringList({"0-Nacional", "1-Estrangeira Importação direta",
                                                "2-Estrangeira Adquirida no mercado interno"}));
    // The origin digit doubles as the index in the list. "1.5" is refused rather than cut to 1,
    // and 3 is already past the end.
    struct Caso {
        const char* origem;
        int indice;
    } casos[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", -1}, {"", -1}, {"1.5", -1}, {"-1", -1}};
    for (const Caso& c : casos)
        EXPECT_EQ(origemDaMercadoria(QString::fromLatin1(c.origem)), c.indice) << c.origem;
    EXPECT_EQ(origensMercadoria().at(origemDaMercadoria(QStringLiteral("1"))),
              QStringLiteral("1-Estrangeira Importação direta"));
}

// The margin is taken on the selling price: cost 8 and price 10 give 2 / 10 = 20.00. With the
// promotion active the price is 7, so -1 / 7 = -14.29. A price of zero gives 0.00 instead of a
// division by zero. Cost 3.0001 against 3 is a loss that rounds to zero, so it has no minus sign
// and is not marked negative.
TEST(ImpostosSimplificados, LucroDoPainel) {
    struct Caso {
        const char *custo, *venda, *promocao;
        bool ativa;
        const char* margem;
        bool negativa;
    } casos[] = {
        {"8", "10", "7", false, "20.00", false},   {"8", "10", "7", true, "-14.29", true},
        {"8", "0", "", false, "0.00", false},      {"0", "10", "", false, "100.00", false},
        {"10", "10", "", false, "0.00", false},    {"3", "3.001", "", false, "0.03", false},
        {"3.0001", "3", "", false, "0.00", false},
    };
    for (const Caso& c : casos) {
        const LucroPainel l =
            lucroPainel(QString::fromLatin1(c.custo), QString::fromLatin1(c.venda),
                        QString::fromLatin1(c.promocao), c.ativa);
        EXPECT_EQ(l.margem, QString::fromLatin1(c.margem)) << c.custo << " " << c.venda;
        EXPECT_EQ(l.negativa, c.negativa) << c.custo << " " << c.venda;
    }
    const LucroPainel l = lucroPainel("8", "10", "7", true);
    EXPECT_EQ(l.custo, "8.00");
    // The panel shows the price the margin was worked out from, here the promotional 7 and not the
    // regular 10.
    EXPECT_EQ(l.venda, "7.00");
}

TEST_F(ImpostosSimplificadosTest, RegimeDecideOsCodigosOferecidos) {
    item(64, "1");
    EXPECT_EQ(regimeTributario(app().state), 1);
    const QStringList simples = situacoesTributarias(db(), 1);
    ASSERT_EQ(simples.size(), 10);
    EXPECT_EQ(simples.first(), "101-Tributada pelo Simples Nacional com permissão de crédito");
    // Applies the default index to the list read from the database, so a change in the order of
    // the entries would show up here.
    EXPECT_EQ(simples.at(situacaoPadrao(1, 10)),
              "102-Tributada pelo Simples Nacional sem permissão de crédito");
    EXPECT_EQ(simples.last(), "900-Outros");
    // The first three characters are the code. Simples codes start at 101 and the normal ones stay
    // below 100, so the two lists cannot mix.
    for (const QString& e : simples)
        EXPECT_GE(e.left(3).toInt(), 101) << e.toStdString();

    item(64, "3");
    EXPECT_EQ(regimeTributario(app().state), 3);
    const QStringList normal = situacoesTributarias(db(), 3);
    ASSERT_EQ(normal.size(), 11);
    EXPECT_EQ(normal.at(situacaoPadrao(3, 11)), "000-Tributada integralmente");
    EXPECT_TRUE(normal.contains("060-ICMS cobrado anteriormente por substituição tributária"));
    for (const QString& e : normal)
        EXPECT_LT(e.left(3).toInt(), 100) << e.toStdString();

    // A blank regime item offers no codes at all rather than falling back to one of the two lists.
    item(64, "");
    EXPECT_TRUE(situacoesTributarias(db(), regimeTributario(app().state)).isEmpty());
}

// The operator's choice in the tax-situation list writes the code and, for the codes the rule
// knows, the CFOP.
TEST_F(ImpostosSimplificadosTest, EscolhaNaListaPreencheCodigoECfop) {
    Form_Produtos& w = abrirJanela();
    struct Caso {
        const char* regime;
        const char* codigo;
        const char* cfop;
    } casos[] = {{"1", "500", "5405"}, {"1", "900", "1111"}, {"1", "102", "5102"},
                 {"3", "060", "5405"}, {"3", "000", "5102"}, {"3", "090", "1111"}};
    for (const Caso& c : casos) {
        item(64, c.regime);
        w.Combo2->clear();
        // The window was built before the regime was set, so the test refills the list itself for
        // each case.
        w.Combo2->addItems(situacoesTributarias(db(), regimeTributario(app().state)));
        const int i = situacaoDoGenero(
            [&] {
                QStringList l;
                for (int k = 0; k < w.Combo2->count(); ++k)
                    l << w.Combo2->itemText(k);
                return l;
            }(),
            QString::fromLatin1(c.codigo));
        ASSERT_GE(i, 0) << c.codigo;
        // No rule yields 1111, so finding it afterwards proves that the choice left the CFOP
        // alone, as codes 900 and 090 must.
        w.Text1[17]->setText("1111");
        w.Text1[18]->clear();
        w.Combo2->setCurrentIndex(i);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
        // to stand in for the operator.
        emit w.Combo2->activated(i);
        EXPECT_EQ(w.Text1[18]->text(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(w.Text1[17]->text(), QString::fromLatin1(c.cfop)) << c.codigo;
    }
}

// A cleared record (New mode) starts on the regime's default entry with its CFOP, and on the
// first origin; the list is yellow while it has the focus.
TEST_F(ImpostosSimplificadosTest, RegistroNovoComecaNaEntradaPadrao) {
    struct Caso {
        const char* regime;
        const char* entrada;
        int entradas;
    } casos[] = {{"1", "102-Tributada pelo Simples Nacional sem permissão de crédito", 10},
                 {"3", "000-Tributada integralmente", 11}};
    for (const Caso& c : casos) {
        // Both settings are made before the window is built, because the new record takes its list
        // and default entry from them.
        item(64, c.regime);
        app().state.modo_novo_produto = -1;
        Form_Produtos& w = abrirJanela();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.modo(), Form_Produtos::Modo::Novo);
        EXPECT_EQ(w.Combo2->count(), c.entradas);
        EXPECT_EQ(w.Combo2->currentText(), QString::fromUtf8(c.entrada));
        EXPECT_EQ(w.Text1[18]->text(), QString::fromUtf8(c.entrada).left(3));
        // Both defaults, 102 and 000, belong to the codes that give 5102, so the expected CFOP is
        // the same under either regime.
        EXPECT_EQ(w.Text1[17]->text(), "5102");
        EXPECT_EQ(w.Combo4->count(), 3);
        EXPECT_EQ(w.Combo4->currentText(), "0-Nacional");
    }

    // Uses the window left by the last pass of the loop. It must be active before the focus is
    // set, or the list would not receive the focus event that changes its colour.
    QWidget& w = *janela;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    janela->Combo2->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->Combo2->palette().color(QPalette::Base), QColor(255, 255, 192));
    // Moving the focus to another box takes it from the list, whose background must then return to
    // white.
    janela->Text1[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->Combo2->palette().color(QPalette::Base), QColor(255, 255, 255));
}

} // namespace
