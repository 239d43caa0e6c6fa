/*
 * Checks the two windows that value the stock by group. POSINV does its work while it is being
 * built: it goes through the groups, adds up cost and sale, logs a row per group with products in
 * INVENTARIO and, when shown through the window list, closes itself. INVENT lists the same capital
 * for a chosen day from the stock snapshot, for one group or for all of them, and prints it. SetUp
 * stores the products and takes the snapshot, so the expected figures come from one small table.
 */
#include "platform/db.h"
#include "registers/loja_registros.h"
#include "startup/manutencao_diaria.h"
#include "stock/INVENT.h"
#include "stock/POSINV.h"
#include "support/linhas_teste.h"
#include "support/operador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kv;
using namespace kv::test;

namespace {

// Two groups with products and one without; today's snapshot holds them as they are.
class InventJanelaTest : public LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        // Stops when the base SetUp failed, since its ASSERT returned from that function alone.
        if (HasFatalFailure()) return;
        int n = 1;
        // VAZIO gets no products: it must appear in the group boxes but have no row in INVENTARIO
        // or in the per-group listing.
        for (const char* g : {"MERCEARIA", "BEBIDAS", "VAZIO"})
            db().exec("INSERT INTO GRUPOS (CODIGO, DESCRICAO) VALUES (?, ?)",
                      {n++, QString::fromLatin1(g)});
        // Prices here are in hundredths and are multiplied by 100 on insert, as the table keeps
        // ten-thousandths: 200 is stored as 20000 and shown as 2.00.
        struct P {
            const char* codigo;
            const char* descricao;
            const char* grupo;
            double estoque;
            qint64 custo, venda, promocao;
            int ativa;
        } produtos[] = {
            {"000000000001", "CERVEJA", "BEBIDAS", 3.5, 200, 300, 250, 1},
            {"000000000002", "AGUA", "BEBIDAS", 0, 100, 150, 0, 0},
            {"000000000003", "ARROZ 5KG", "MERCEARIA", 2.5, 1000, 1500, 0, 0},
            {"000000000004", "FEIJAO", "MERCEARIA", 4, 500, 800, 0, 0},
            {"000000000005", "SAL", "MERCEARIA", 10, 100, 90, 0, 0},
        };
        // The check digit is simply the last character of the 12-character code, so rice shows as
        // 000000000003-3 in POSINV.
        for (const P& p : produtos)
            db().exec("INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, FORNECEDOR, GRUPO, "
                      "UNIDADE, ESTOQUEATUAL, PRECOCOMPRA, PRECOVENDA, PRECOPROMOCAO, "
                      "PROMOCAOATIVA) VALUES (?, ?, ?, 'ATACADAO', ?, 'UN', ?, ?, ?, ?, ?)",
                      {p.codigo, QString(QChar(p.codigo[11])), p.descricao, p.grupo, p.estoque,
                       p.custo * 100, p.venda * 100, p.promocao * 100, p.ativa});
        // Has to come after the inserts, because the snapshot holds the products as they are at
        // this moment.
        ASSERT_TRUE(fotografarEstoque(app()));
        app().windows().add("POSINV", [this] { return new POSINV(app(), processos); });
        app().windows().add("INVENT", [this] { return new INVENT(app(), processos); });
        janelas << "POSINV"
                << "INVENT";
    }

    int inventario() { return contar("SELECT COUNT(*) FROM INVENTARIO"); }

    // Sends the window's printing to the PDF file that the tests read back; null when the window
    // did not open.
    INVENT* abrirInvent() {
        INVENT* w = mostrar<INVENT>("INVENT");
        if (w) w->setDestinoImpressao(pdf());
        return w;
    }
    // A date typed into a box and the box left.
    static void digitar(QLineEdit* caixa, const QString& texto) {
        entrar(caixa);
        caixa->setText(texto);
        sair(caixa);
    }
};

// Beer is worth 3.5 x 2.00 = 7.00 at cost and 3.5 x 2.50 = 8.75 at its running promotion price, a
// gain of 25%. The grocery group costs 25 + 20 + 10 = 55.00 and sells for 37.50 + 32.00 + 9.00 =
// 78.50; its gain of 23.50 is 42.7%, logged as 42 with the decimals cut.
TEST_F(InventJanelaTest, ThePassLogsOnLoadThenClosesItselfAndShowsTheStockWindow) {
    app().windows().show("POSINV");
    // The window has already closed itself by the time show() returns.
    EXPECT_EQ(app().windows().loaded("POSINV"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
    EXPECT_EQ(linhasDaConsulta(db(), "SELECT GRUPO, TOTAL_DO_CUSTO, TOTAL_DA_VENDA, SALDO, "
                                     "PERCENTUAL_DE_LUCRO, DATA, HORA FROM INVENTARIO "
                                     "ORDER BY GRUPO"),
              QStringList({"BEBIDAS|70000|87500|17500|25|2026-03-10|09:30:00",
                           "MERCEARIA|550000|785000|235000|42|2026-03-10|09:30:00"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty())
        << store.dialogs().texts().join('\n').toStdString();
    // The stock window's second routine shows the capital window next.
    INVENT* invent = abrirInvent();
    ASSERT_NE(invent, nullptr);
    EXPECT_EQ(invent->SSTab1->tabText(invent->SSTab1->currentIndex()), "Em um grupo");
}

TEST_F(InventJanelaTest, ThePassGridsHoldTheLastGroupAndItsTotals) {
    // Built directly instead of through the window list, so that it is still there to be read
    // after its pass.
    POSINV w(app(), processos);
    EXPECT_EQ(w.windowTitle(), "Tabela de Preços de Custo");
    // MERCEARIA is the last group with products, so its rows are the ones left. Salt sells below
    // cost and must show its loss, -1.00.
    EXPECT_EQ(linhasDaGrade(*w.grid1),
              QStringList({"000000000003-3|ARROZ 5KG|ATACADAO|10.00|15.00|2.5|25.00|37.50|12.50",
                           "000000000004-4|FEIJAO|ATACADAO|5.00|8.00|4|20.00|32.00|12.00",
                           "000000000005-5|SAL|ATACADAO|1.00|0.90|10|10.00|9.00|-1.00"}));
    // The percentage appears here as three digits, so 42 is written 042.
    EXPECT_EQ(linhasDaGrade(*w.grid2), QStringList({"55.00|78.50|23.50|042"}));
    EXPECT_EQ(w.Combo1->count(), 3);

    w.setDestinoImpressao(pdf());
    w.grid1->selectAll();
    w.imprimirgrid();
    esperarTrechos(textoDoPdf(pdf()),
                   {"LOJA TESTE", "Tabela de Preços de Custo", "FEIJAO", "32.00"});
    w.imprimirgrid2();
    esperarTrechos(textoDoPdf(pdf()),
                   {"Posição do estoque em 10/03/2026", "Total do custo", "78.50", "042"});
}

TEST_F(InventJanelaTest, AFailedPassShowsTheErrorAndStillCloses) {
    // Without the table the log cannot be written. One message must come for the whole pass, not
    // one per group, and the window must not stay open.
    db().exec("DROP TABLE INVENTARIO");
    app().windows().show("POSINV");
    ASSERT_EQ(store.dialogs().texts().size(), 1);
    EXPECT_TRUE(store.dialogs().texts()[0].startsWith("Ocorreu o erro: "));
    EXPECT_EQ(app().windows().loaded("POSINV"), nullptr);
}

// The pass still works out and shows the totals for this operator; it just skips the writing,
// without a message.
TEST_F(InventJanelaTest, AReadOnlyOperatorsPassWritesNothing) {
    app().state.nivel_operador = 0;
    POSINV w(app(), processos);
    EXPECT_EQ(inventario(), 0);
    EXPECT_EQ(linhasDaGrade(*w.grid2), QStringList({"55.00|78.50|23.50|042"}));
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
}

TEST_F(InventJanelaTest, OneGroupListsItsDayAndTheZerosBoxListsItsOwnTab) {
    INVENT* w = abrirInvent();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Situação do capital empatado em estoque e lucro geral.");
    QStringList grupos;
    for (int i = 0; i < w->Combo1->count(); ++i)
        grupos << w->Combo1->itemText(i);
    // Sorted by name, although MERCEARIA was stored first.
    EXPECT_EQ(grupos, QStringList({"BEBIDAS", "MERCEARIA", "VAZIO"}));
    EXPECT_EQ(w->Combo1->currentText(), "BEBIDAS");

    // No date: nothing happens.
    w->Command2->click();
    EXPECT_EQ(w->grid2->maxRows(), 0);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());

    digitar(w->Text1[1], "100326");
    EXPECT_EQ(w->Text1[1]->text(), "10/03/2026");
    w->Command2->click();
    // Water has no stock, so its cost is zero and its percentage must come out as 0.00 and not as
    // a division by zero. Beer shows both prices and a 1 for the running promotion, which is why
    // 2.50 and not 3.00 is multiplied by 3.5. A blank row and the totals close the list.
    EXPECT_EQ(linhasDaGrade(*w->grid2),
              QStringList({"0000000000022|AGUA|0|1.00|0.00|1.50|0.00|0|0.00|0.00|0.00",
                           "0000000000011|CERVEJA|3.5|2.00|7.00|3.00|2.50|1|8.75|1.75|25.00",
                           "||||||||||", "TOTAIS APURADOS||||7.00||||8.75|1.75|25.00"}));

    // Ticking the zeros box lists this tab again, without the water; the other tab stays.
    w->Check1->click();
    // The two empty texts are the blank row and the totals row, whose caption stands in the first
    // column.
    EXPECT_EQ(colunaDaGrade(*w->grid2, 2), QStringList({"CERVEJA", "", ""}));
    EXPECT_EQ(w->grid1->maxRows(), 0);

    // With this box ticked the promotion is left out: the flag turns 0 and the sale becomes 3.5 x
    // 3.00 = 10.50. Row 1 is beer, as the zeros box still hides the water.
    w->Check2->setChecked(true);
    w->Command2->click();
    EXPECT_EQ(w->grid2->text(1, 8), "0");
    EXPECT_EQ(w->grid2->text(1, 9), "10.50");

    // A date that is no date empties the box.
    digitar(w->Text1[1], "31/02/2026");
    EXPECT_EQ(w->Text1[1]->text(), "");
}

// One group's main path by the keys: the group typed into its box, the day typed short and
// Enter, which lists.
TEST_F(InventJanelaTest, AnOperatorTypesTheGroupAndTheDayAndLists) {
    INVENT* w = abrirInvent();
    ASSERT_NE(w, nullptr);
    // Real key presses need a window that is open and can take the focus.
    abrirJanela(w);
    digitarNaCaixa(w->Combo1, "MERCEARIA");
    // The box is left by Enter here, so this one key has to complete the date and start the
    // listing.
    digitarNaCaixa(w->Text1[1], "100326", Qt::Key_Return);
    EXPECT_TRUE(store.dialogs().texts().isEmpty());
    EXPECT_EQ(w->Text1[1]->text(), "10/03/2026");
    EXPECT_EQ(colunaDaGrade(*w->grid2, 2), QStringList({"ARROZ 5KG", "FEIJAO", "SAL", "", ""}));
}

TEST_F(InventJanelaTest, PerGroupListingSortsAboveTheClosingRowsAndPrints) {
    INVENT* w = abrirInvent();
    ASSERT_NE(w, nullptr);
    digitar(w->Text1[0], "10/03/2026");
    w->Command1->click();
    // This listing takes the sale price and not the promotion: beer gives 10.50, a gain of 3.50 or
    // 50%. VAZIO has no row, and the totals carry no percentage.
    EXPECT_EQ(linhasDaGrade(*w->grid1),
              QStringList({"BEBIDAS|7.00|10.50|3.50|50.00", "MERCEARIA|55.00|78.50|23.50|42.73",
                           "||||", "TOTAIS APURADOS|62.00|89.00|27.00|"}));

    // By "% Lucro", then by "Grupo": the closing rows stay at the bottom.
    emit w->grid1->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 1),
              QStringList({"MERCEARIA", "BEBIDAS", "", "TOTAIS APURADOS"}));
    emit w->grid1->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(colunaDaGrade(*w->grid1, 1),
              QStringList({"BEBIDAS", "MERCEARIA", "", "TOTAIS APURADOS"}));

    w->Command3->click();
    esperarTrechos(textoDoPdf(pdf()),
                   {"LOJA TESTE", "Situação do capital empatado em estoque e lucro geral.",
                    "MERCEARIA", "TOTAIS APURADOS", "89.00"});

    // A month without a snapshot file: only the closing rows.
    digitar(w->Text1[0], "15/01/2026");
    // A day that has no snapshot is no error: the list is emptied down to its closing rows, with
    // totals of zero.
    w->Command1->click();
    EXPECT_EQ(linhasDaGrade(*w->grid1), QStringList({"||||", "TOTAIS APURADOS|0.00|0.00|0.00|"}));

    // Closing the window brings the stock window back, counted by the fixture.
    w->Command4->click();
    EXPECT_EQ(app().windows().loaded("INVENT"), nullptr);
    EXPECT_EQ(estoqueMostrado, 1);
}

// The figure 78.50 in the printed text shows that the totals row is printed along with the three
// products.
TEST_F(InventJanelaTest, OneGroupPrintsEveryRowUnderTheCaption) {
    INVENT* w = abrirInvent();
    ASSERT_NE(w, nullptr);
    w->Combo1->setCurrentText("MERCEARIA");
    digitar(w->Text1[1], "10/03/2026");
    w->Command2->click();
    w->Command5->click();
    esperarTrechos(textoDoPdf(pdf()), {"Situação do capital empatado em estoque e lucro geral.",
                                       "ARROZ 5KG", "FEIJAO", "SAL", "TOTAIS APURADOS", "78.50"});
}

} // namespace
