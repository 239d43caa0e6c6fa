/*
 * Checks the price table window: which products it lists under a group and two exclusion boxes,
 * how promotions and special prices appear, and what reaches the matrix printer, the PDF and the
 * product record. SetUp inserts five products that cover each mix of zero and non-zero stock and
 * price, and kLinhas holds the grid row expected for each, so the tests can state a listing as
 * indexes into it. Options come from app().state, which the tests fill before the step that
 * depends on them. Special prices are off unless a test calls precosEspeciais() before abrir().
 */
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/money.h"
#include "pricing/TABPVEND.h"
#include "pricing/janelas_precos.h"
#include "pricing/tabela_precos.h"
#include "registers/loja_registros.h"
#include "support/linhas_teste.h"
#include "support/matricial_teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::paginaCondensada;

namespace {

const QString kTitulo = QStringLiteral("Tabela de Preços de Venda");

struct ProdutoTabpvend {
    const char* codigo;
    const char* digito;
    const char* descricao;
    const char* grupo;
    double estoque;
    const char* venda;
    const char* promocao; // nullptr: no value
};

// Stock and price, zero or not, in every combination, and a group with an apostrophe.
const ProdutoTabpvend kProdutosTabpvend[] = {
    {"000000000101", "1", "AGUA MINERAL", "BEBIDAS", 10, "2.5", "2"},
    {"000000000102", "2", "CERVEJA", "BEBIDAS", 0, "4", "0"},
    {"000000000103", "3", "SUCO", "BEBIDAS", 5, "0", nullptr},
    {"000000000104", "4", "BISCOITO", "D'OURO", 2.5, "3", "0"},
    {"000000000105", "5", "DOCE DE LEITE", "D'OURO", 0, "0", "1"},
};

// Row i belongs to product i of kProdutosTabpvend. The promotion field is empty both for a zero
// and for a missing value; a positive one is shown with two decimals.
const QStringList kLinhas = {
    "000000000101-1|AGUA MINERAL|BEBIDAS|10|2.50|2.00",
    "000000000102-2|CERVEJA|BEBIDAS|0|4.00|",
    "000000000103-3|SUCO|BEBIDAS|5|0.00|",
    "000000000104-4|BISCOITO|D'OURO|2.5|3.00|",
    "000000000105-5|DOCE DE LEITE|D'OURO|0|0.00|1.00",
};

class TabpvendTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        int codigo = 0;
        // Out of alphabetical order on purpose of the check on the group box, which sorts them.
        // LIMPEZA has no products and so gives the tests an empty group to list and to print.
        for (const char* g : {"LIMPEZA", "D'OURO", "BEBIDAS"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {++codigo, QString::fromUtf8(g)});
        for (const ProdutoTabpvend& p : kProdutosTabpvend)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, GRUPO, ESTOQUEATUAL, "
                      "PRECOVENDA, PRECOPROMOCAO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {QString::fromLatin1(p.codigo), QString::fromLatin1(p.digito),
                       QString::fromUtf8(p.descricao), QString::fromUtf8(p.grupo), p.estoque,
                       Money::readNumber(QString::fromLatin1(p.venda)).toDb(),
                       p.promocao ? Money::readNumber(QString::fromLatin1(p.promocao)).toDb()
                                  : QVariant()});
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {QStringLiteral("TABPVEND"), QStringLiteral("pproduto")};
    }

    TABPVEND* abrir() { return mostrar<TABPVEND>(QStringLiteral("TABPVEND")); }

    // Two kinds of special price and prices for two products.
    void precosEspeciais() {
        // "S" in this item brings in the special price columns, so it is set before the window
        // opens. CAIXA is inserted first but has SEQUENCIA 2, so the column order expected later,
        // ATACADO and then CAIXA, comes from SEQUENCIA.
        app().state.itens_configuracao[35] = QStringLiteral("S");
        db().exec("INSERT INTO DESCRICAO_DOS_PRECOS_ESPECIAIS (SEQUENCIA, DESCRICAO) VALUES "
                  "(2, 'CAIXA'), (1, 'ATACADO')");
        // A kind repeated keeps its first price; a price of another kind is not shown.
        db().exec("INSERT INTO PRECOS_ESPECIAIS (CODIGO, VENDIDO_COMO, PRECO, QUANTIDADES, "
                  "SEQUENCIA) VALUES ('000000000101', 'ATACADO', 21000, 6, 1), "
                  "('000000000101', 'ATACADO', 19000, 12, 2), "
                  "('000000000101', 'CAIXA', 200000, 24, 3), "
                  "('000000000101', 'FARDO', 90000, 6, 4), "
                  "('000000000104', 'CAIXA', 0, 10, 1)");
    }

    // The listing under a group and the two boxes, as the operator asks for it.
    static void listar(TABPVEND* w, int grupo, bool precoZero, bool quantidadeZero) {
        // The flags are the state of the boxes, and a ticked box leaves products out: precoZero
        // true hides those priced at zero. The click on Listar comes last so that it finds all
        // three choices in place.
        w->Combo1->setCurrentIndex(grupo);
        w->Check2->setChecked(precoZero);
        w->Check3->setChecked(quantidadeZero);
        w->Command3->click();
    }
};

TEST_F(TabpvendTest, OpensOnEveryGroupWithBothBoxesTickedAndItsOwnControls) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), kTitulo);
    QStringList itens;
    for (int i = 0; i < w->Combo1->count(); ++i)
        itens << w->Combo1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"(Todos)", "BEBIDAS", "D'OURO", "LIMPEZA"}));
    EXPECT_EQ(w->Combo1->currentIndex(), 0);
    EXPECT_TRUE(w->Check2->isChecked());
    EXPECT_TRUE(w->Check3->isChecked());
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Check1->text(), "Todos os grupos ");
    EXPECT_EQ(w->Check2->text(), "Exceto c/ preço &zero");
    EXPECT_EQ(w->Check3->text(), "Exceto c/&quantidade zero");
    EXPECT_EQ(w->Command3->text(), "&Listar");
    EXPECT_EQ(w->Command1[0]->text(), "&Imprimir");
    EXPECT_EQ(w->Command1[2]->text(), "&Reconstruir Listagem");
    EXPECT_EQ(w->Command1[4]->text(), "&Sair");
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(4)"), w->Command1[4]);
    // The indexes of Command1 have gaps: 0, 2 and 4 are buttons, while 1 and 3 must not exist on
    // this window.
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(1)"), nullptr);
    EXPECT_EQ(w->findChild<QPushButton*>("Command1(3)"), nullptr);
    Grid* g = w->grade();
    ASSERT_EQ(g->maxCols(), 6);
    QStringList titulos;
    for (int c = 1; c <= 6; ++c)
        titulos << g->text(0, c);
    EXPECT_EQ(titulos,
              (QStringList{"Código", "Descrição", "Grupo", "Quant.", "Preço R$", "Promoção"}));
    // Both boxes start ticked, which leaves the two products that have stock as well as a price:
    // AGUA MINERAL and BISCOITO.
    EXPECT_EQ(test::linhasDaGrade(*g), (QStringList{kLinhas[0], kLinhas[3]}));
}

TEST_F(TabpvendTest, ListsTheProductsOfEachGroupUnderTheTwoBoxes) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    struct Caso {
        int grupo; // position in Combo1
        bool precoZero;
        bool quantidadeZero;
        QList<int> linhas; // indexes into kLinhas
    };
    // Take {0, true, false}: every group, zero prices left out, zero stock kept. SUCO and DOCE DE
    // LEITE drop out for their price, CERVEJA stays without stock, and rows 0, 1 and 3 remain.
    // Group 3 is LIMPEZA, which is empty even with both boxes clear.
    const Caso casos[] = {
        {0, true, true, {0, 3}},     {0, true, false, {0, 1, 3}},
        {0, false, true, {0, 2, 3}}, {0, false, false, {0, 1, 2, 3, 4}},
        {1, true, true, {0}},        {1, false, false, {0, 1, 2}},
        {1, false, true, {0, 2}},    {2, true, true, {3}},
        {2, false, false, {3, 4}},   {3, false, false, {}},
    };
    for (const Caso& c : casos) {
        listar(w, c.grupo, c.precoZero, c.quantidadeZero);
        QStringList esperadas;
        for (int i : c.linhas)
            esperadas << kLinhas[i];
        EXPECT_EQ(test::linhasDaGrade(*w->grade()), esperadas)
            << c.grupo << " " << c.precoZero << " " << c.quantidadeZero;
    }
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    // A box changed alone does not list again; a click on a group does.
    w->Check2->setChecked(false);
    // The last case left LIMPEZA listed with Check3 clear, so the grid is empty at this point.
    // With both boxes now clear, the choice of D'OURO brings both its products, DOCE DE LEITE
    // included.
    EXPECT_EQ(w->grade()->maxRows(), 0);
    w->Combo1->setCurrentIndex(2);
    // setCurrentIndex does not send activated, so the signal is emitted by hand as the operator's
    // choice would.
    emit w->Combo1->activated(2);
    EXPECT_EQ(test::linhasDaGrade(*w->grade()), (QStringList{kLinhas[3], kLinhas[4]}));
}

TEST_F(TabpvendTest, TheQueryBindsTheGroupSoAnApostropheListsItsProducts) {
    const ConsultaTabelaPrecos c = consultaTabelaPrecos({QStringLiteral("D'OURO"), false, false});
    // The name travels in parametros and not in the SQL text, so its apostrophe cannot end a
    // literal early.
    EXPECT_FALSE(c.sql.contains("D'OURO"));
    EXPECT_EQ(c.parametros, QVariantList{QStringLiteral("D'OURO")});
    EXPECT_EQ(test::linhasDaConsulta(db(), c.sql, c.parametros).size(), 2);
    // A group named like a condition lists nothing rather than everything.
    const ConsultaTabelaPrecos truque =
        consultaTabelaPrecos({QStringLiteral("X' OR '1'='1"), false, false});
    EXPECT_TRUE(test::linhasDaConsulta(db(), truque.sql, truque.parametros).isEmpty());
}

TEST_F(TabpvendTest, APositivePromotionShowsOnYellowAndAnyOtherIsEmptyOnWhite) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 0, false, false);
    Grid* g = w->grade();
    ASSERT_EQ(g->maxRows(), 5);
    const QColor amarelo(255, 255, 0), branco(255, 255, 255);
    // Follows the promotions 2, 0, none, 0 and 1 of the five products. The same array also tells
    // which cells must be empty, since white and empty go together.
    const QColor esperadas[] = {amarelo, branco, branco, branco, amarelo};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(g->backColor(r, 6), esperadas[r - 1]) << r;
        EXPECT_EQ(g->text(r, 6).isEmpty(), esperadas[r - 1] == branco) << r;
    }
    // The colour goes with its row when the titles sort the list.
    g->sortByColumn(2);
    EXPECT_EQ(g->text(2, 2), "BISCOITO");
    EXPECT_EQ(g->backColor(2, 6), branco);
    EXPECT_EQ(g->text(4, 2), "DOCE DE LEITE");
    EXPECT_EQ(g->backColor(4, 6), amarelo);
}

TEST_F(TabpvendTest, ADoubleClickHandsTheThirteenDigitsToTheProductRecord) {
    QString paraFicha, atual, grade;
    // A simulated window takes the name of the product record, and its callback copies the shared
    // state into the locals. They are captured by reference, so they have to outlive that window.
    app().windows().add(QStringLiteral("pproduto"), [&] {
        return new test::FichaSimulada([&] {
            paraFicha = app().state.codigo_para_ficha;
            atual = app().state.codigo_produto_atual;
            grade = app().state.codigo_grade_fixo;
        });
    });
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grade()->text(2, 1), "000000000104-4");
    w->grade()->setActiveCell(2, 3);
    w->alterar();
    // The hyphen is dropped from 000000000104-4 and the digit joined to the twelve of the code,
    // giving thirteen. codigo_grade_fixo keeps the twelve without the digit.
    EXPECT_EQ(paraFicha, "0000000001044");
    EXPECT_EQ(atual, "0000000001044");
    EXPECT_EQ(grade, "000000000104");
    EXPECT_EQ(app().state.form_chamador, "TABPVEND");
    EXPECT_EQ(app().state.retorno_cadastro, 1);
}

TEST_F(TabpvendTest, WithSpecialPricesEachKindHasAColumnWithEachProductsPrice) {
    precosEspeciais();
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    Grid* g = w->grade();
    ASSERT_EQ(g->maxCols(), 8);
    EXPECT_EQ(g->text(0, 7), "ATACADO");
    EXPECT_EQ(g->text(0, 8), "CAIXA");
    // AGUA MINERAL shows 2.10, the first of its two ATACADO prices, and 20.00 for CAIXA. A missing
    // price and a zero one look different: BISCOITO has no ATACADO row and the cell is empty,
    // while its stored CAIXA price of 0 shows as 0.00.
    EXPECT_EQ(test::linhasDaGrade(*g),
              (QStringList{kLinhas[0] + "|2.10|20.00", kLinhas[3] + "||0.00"}));
    // The same per group.
    listar(w, 2, true, true);
    EXPECT_EQ(test::linhasDaGrade(*g), QStringList{kLinhas[3] + "||0.00"});

    const PrecosPorTipo precos = precosEspeciaisDaTabela(db(), {QString(), false, false});
    // The outer key is the product code, and only 101 and 104 have special prices, hence two
    // entries. The inner key is the kind, with the price in ten-thousandths.
    EXPECT_EQ(precos.size(), 2);
    EXPECT_EQ(precos.value("000000000101").value("ATACADO"), 21000);
}

TEST_F(TabpvendTest, WithoutTheItemTheKindsAreNotShown) {
    precosEspeciais();
    // Overrides the "S" that precosEspeciais() has just set. The kinds and prices stay in the
    // database, so the item alone accounts for the missing columns.
    app().state.itens_configuracao[35] = QStringLiteral("N");
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grade()->maxCols(), 6);
}

// The trailing blanks count: the special price titles are appended straight after them, and the
// print is compared byte for byte.
const QByteArray kCabecalho = "CODIGO         DESCRICAO                                GRUPO"
                              "                QT.     VENDA   PROM.   ";

TEST_F(TabpvendTest, TheMatrixPrintIsTitledWithTheGroupByteForByte) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        imprimirGradeNaMatricial(w),
        paginaCondensada(
            "Tabela de Precos de Venda GRUPO ( (Todos) )", kCabecalho,
            {"000000000101-1 AGUA MINERAL                             BEBIDAS                   "
             "10    2.50    2.00 ",
             "000000000104-4 BISCOITO                                 D'OURO                   "
             "2.5    3.00         "})
            .toStdString());
    // The accents are dropped on paper, where Preços becomes Precos, but the title kept in
    // form_chamador still has them.
    EXPECT_EQ(app().state.form_chamador, "Tabela de Preços de Venda GRUPO ( (Todos) )");
    EXPECT_EQ(processos.runs.size(), 1);
}

TEST_F(TabpvendTest, WithSpecialPricesTheMatrixPrintHasFourMoreColumns) {
    precosEspeciais();
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 2, true, true);
    // Four columns are headed although two kinds exist. For BISCOITO, P.1 is blank for want of an
    // ATACADO price, P.2 has the 0.00 of CAIXA, and P.3 and P.4 are blank.
    EXPECT_EQ(imprimirGradeNaMatricial(w),
              paginaCondensada("Tabela de Precos de Venda GRUPO ( D'OURO )",
                               kCabecalho + "P.1     P.2     P.3     P.4     ",
                               {"000000000104-4 BISCOITO                                 D'OURO "
                                "                  2.5    3.00                    0.00        "
                                "         "})
                  .toStdString());
}

TEST_F(TabpvendTest, TheGridPrintWantsASelectionAndCarriesTheGroupInItsTitle) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    listar(w, 1, false, false);
    w->setDestinoImpressao(pdf());
    // Nothing is selected yet, so this click ends in the request for a selection instead of a
    // print.
    w->Command1[0]->click();
    EXPECT_EQ(store.dialogs().texts(), QStringList{"Selecione as linhas que deseja imprimir"});
    store.dialogs().clear();
    const QString texto = imprimirGradeNoPdf(w);
    esperarTrechos(texto, {"LOJA TESTE", "Tabela de Preços de Venda GRUPO ( BEBIDAS )",
                           "000000000103-3", "CERVEJA", "Página "});
    // BISCOITO belongs to D'OURO, so finding it would mean that the print went beyond the BEBIDAS
    // listed on the grid.
    EXPECT_FALSE(texto.contains("BISCOITO"));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(TabpvendTest, EveryGroupPrintsEachGroupWithProductsInTurn) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    app().state.itens_configuracao[50] = QStringLiteral("S");
    w->Check1->setChecked(true);
    w->Command1[0]->click();
    // BEBIDAS and D'OURO print; LIMPEZA has nothing to print and asks nothing.
    EXPECT_EQ(processos.runs.size(), 2);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(w->Combo1->currentText(), "LIMPEZA");
    EXPECT_EQ(app().state.form_chamador, "Tabela de Preços de Venda GRUPO ( D'OURO )");
    EXPECT_TRUE(QString::fromLatin1(impresso()).contains("000000000104-4 BISCOITO"));
}

TEST_F(TabpvendTest, SairShowsTheStockWindowAndUnloads) {
    TABPVEND* w = abrir();
    ASSERT_NE(w, nullptr);
    w->Command1[4]->click();
    // A deletion deferred by Qt waits for an event loop, and none is running in the test. The
    // pending deletions are delivered by hand before the test asks whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app().windows().loaded(QStringLiteral("TABPVEND")), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

} // namespace
