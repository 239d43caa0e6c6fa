/*
 * Drives the listLOG window through its own buttons and grids and checks the ABC curve and the
 * operating result it shows. The curve tests write the best-seller grids by hand, choose a measure
 * with Option3 and click Command3, which splits the products into GRID13, grid14 and grid15.
 * Sorting, sub-curves, storing and printing start from those class grids, so Command3 has to come
 * first. The operating result takes sales from GRID10 and expenses from FLUXO, CPAGAR and amounts
 * typed into its grid. Message boxes are answered and recorded through dialogos().
 */
#include "analysis/curva_abc.h"
#include "analysis/menu_financeiro.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

const QString kTituloAbc = QStringLiteral("Pellaro Sistemas");

// Both rankings are put in place without running a search, so the expected splits follow from the
// texts below.
class AbcJanelaTest : public MenuFinanceiroLogs {
protected:
    // The ranking by value a search leaves: rice 50 %, juice 30 %, beans 20 %.
    listLOG* abrirComMaisVendidos() {
        listLOG* w = abrir();
        if (!w) return nullptr;
        w->GRID5->setMaxRows(3);
        w->GRID5->setRowTexts(1, {kArroz, "ARROZ 5KG", "10", "50.00", "50.000", "4.00", "5.00"});
        w->GRID5->setRowTexts(2, {kSuco, "SUCO UVA 1L", "5", "30.00", "30.000", "5.00", "6.00"});
        w->GRID5->setRowTexts(3, {kFeijao, "FEIJAO 1KG", "4", "20.00", "20.000", "0", "5.00"});
        w->GRID12->setMaxRows(2);
        w->GRID12->setRowTexts(1, {kSuco, "SUCO UVA 1L", "15", "30.00", "75.000"});
        w->GRID12->setRowTexts(2, {kArroz, "ARROZ 5KG", "5", "50.00", "25.000"});
        return w;
    }
    // Letter and date joined by "|". COALESCE turns NULL into an empty text, so an unclassified
    // product reads "|" whether its columns are NULL or empty.
    QString letra(const char* codigo) {
        return mercado()
            .scalar(QStringLiteral("SELECT COALESCE(ABC_AGORA, '') || '|' || "
                                   "COALESCE(DATA_ABC_AGORA, '') FROM PRODUTOS "
                                   "WHERE COD_PRODUTO = ?"),
                    {QString::fromLatin1(codigo)})
            .toString();
    }
};

// By value rice's 50 does not fill A; juice takes the sum to 80 and, as the crossing row, still
// belongs to A. Beans start B.
TEST_F(AbcJanelaTest, AnalysesByValueQuantityOrNothing) {
    listLOG* w = abrirComMaisVendidos();
    ASSERT_TRUE(w);
    w->Option3[0]->setChecked(true);
    w->Command3->click();
    EXPECT_EQ(colunaDaGrade(*w->GRID13, 1), (QStringList{kArroz, kSuco, "", ""}));
    // The margin is over cost: (5.00 - 4.00) / 4.00 is 25 %. Row 4 is the totals row, after two
    // products and an empty row: 50.00 + 30.00.
    EXPECT_EQ(w->GRID13->text(1, 8), "25.00");
    EXPECT_EQ(w->GRID13->text(4, 4), "80.00");
    EXPECT_EQ(colunaDaGrade(*w->grid14, 1), (QStringList{kFeijao, "", ""}));
    EXPECT_EQ(w->grid14->text(1, 8), ""); // no cost
    EXPECT_EQ(w->grid14->text(1, 10), "20.00");
    EXPECT_EQ(w->grid15->maxRows(), 0);
    EXPECT_EQ(w->Label6->text(), "2");
    EXPECT_EQ(w->Label7->text(), "1");
    EXPECT_EQ(w->Label8->text(), "0");
    EXPECT_EQ(w->GRIDTOTAL->text(1, 1), "19");
    EXPECT_EQ(w->GRIDTOTAL->text(1, 2), "100.00");

    w->Option3[1]->setChecked(true);
    w->Command3->click();
    EXPECT_EQ(colunaDaGrade(*w->GRID13, 1), (QStringList{kSuco, "", ""}));
    EXPECT_EQ(colunaDaGrade(*w->grid14, 1), (QStringList{kArroz, "", ""}));
    // The ranking by quantity has no cost column, so rice's 4.00 from the split before must not
    // linger here.
    EXPECT_EQ(w->GRID13->text(1, 6), "");

    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the exclusiveness
    // goes first; otherwise a measure would stay chosen and the click would split again.
    w->Option3[0]->setAutoExclusive(false);
    w->Option3[0]->setChecked(false);
    w->Option3[1]->setAutoExclusive(false);
    w->Option3[1]->setChecked(false);
    w->Command3->click();
    for (Grid* g : {w->GRID13, w->grid14, w->grid15})
        EXPECT_EQ(g->maxRows(), 0);
    EXPECT_EQ(w->Label6->text(), "0");
    EXPECT_EQ(w->GRIDTOTAL->text(1, 1), "0");
    EXPECT_EQ(w->GRIDTOTAL->text(1, 2), "0.00");
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

TEST_F(AbcJanelaTest, IncoherentLimitsSplitNothing) {
    listLOG* w = abrirComMaisVendidos();
    ASSERT_TRUE(w);
    w->Option3[0]->setChecked(true);
    w->GRIDABC->setText(1, 1, QStringLiteral("0"));
    w->Command3->click();
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_EQ(dialogos().messages[0].text,
              QStringLiteral("NÃO POSSO FAZER O RATEIO COM PERCENTUAIS INCOERENTES."));
    EXPECT_EQ(dialogos().messages[0].title, kTituloAbc);
    EXPECT_EQ(w->GRID13->maxRows(), 0);
}

TEST_F(AbcJanelaTest, HeaderClickSortsTheProductsAndSubCurveSplitsAClass) {
    listLOG* w = abrirComMaisVendidos();
    ASSERT_TRUE(w);
    w->Option3[0]->setChecked(true);
    w->Command3->click();
    // Sections count from 0 and grid columns from 1, so section 2 is column 3. Quantities 5 and 10
    // put juice above rice, while the empty row and the total of 15 stay last.
    emit w->GRID13->horizontalHeader()->sectionClicked(2); // "Quant."
    EXPECT_EQ(colunaDaGrade(*w->GRID13, 1), (QStringList{kSuco, kArroz, "", ""}));
    EXPECT_EQ(w->GRID13->text(4, 3), "15");

    w->Option4[0]->setChecked(true);
    // The sub-curve takes the class grid in its present order, so juice is still first in the
    // lists below.
    w->Command_sub_curvas[0]->click();
    // By value the shares are of the class's value: 30 of 80 and 50 of 80.
    EXPECT_EQ(colunaDaGrade(*w->GRID_SERVICO, 5), (QStringList{"37.500", "62.500"}));
    EXPECT_EQ(colunaDaGrade(*w->grid_sub_a, 1), (QStringList{kSuco, kArroz, "", ""}));
    // The sub-curve's own sort, too, leaves its empty row and totals row last.
    emit w->grid_sub_a->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(colunaDaGrade(*w->grid_sub_a, 1), (QStringList{kArroz, kSuco, "", ""}));
    EXPECT_EQ(w->Label4[0]->text(), "2");
    EXPECT_EQ(w->Label4[1]->text(), "0");
}

TEST_F(AbcJanelaTest, StoresTheClassesAfterYes) {
    listLOG* w = abrirComMaisVendidos();
    ASSERT_TRUE(w);
    w->Option3[0]->setChecked(true);
    w->Command3->click();
    dialogos().answer(Dialogs::Answer::No);
    w->Command4[4]->click();
    EXPECT_EQ(letra(kArroz), "|");

    dialogos().answer(Dialogs::Answer::Yes);
    w->Command4[4]->click();
    // The refused question, the question asked again and the closing notice; index 1 is therefore
    // the one answered with Yes.
    ASSERT_EQ(dialogos().messages.size(), 3);
    const auto& pergunta = dialogos().messages[1];
    EXPECT_EQ(pergunta.text,
              QStringLiteral(
                  "ATENÇÃO, DESEJA REALMENTE GRAVAR A INDICAÇÃO DAS CURVAS PARA OS PRODUTOS?"));
    EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(pergunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(dialogos().messages[2].text,
              QStringLiteral("PRONTO, A INDICAÇÃO DAS CURVAS FOI ACRESCENTADA AOS PRODUTOS"));
    const QString hoje = app().clock().today().toString(Qt::ISODate);
    EXPECT_EQ(letra(kArroz), "A|" + hoje);
    EXPECT_EQ(letra(kSuco), "A|" + hoje);
    EXPECT_EQ(letra(kFeijao), "B|" + hoje);
}

TEST_F(AbcJanelaTest, PrintsAClassWithItsTitle) {
    listLOG* w = abrirComMaisVendidos();
    ASSERT_TRUE(w);
    w->Option3[0]->setChecked(true);
    w->Command3->click();
    const QString pdf = store.programFolder() + QStringLiteral("/curva_a.pdf");
    w->setDestinoImpressao(pdf);
    w->Command4[1]->click();
    EXPECT_EQ(w->GRID13->text(1, 16), ".");
    // simplified() folds line breaks and runs of spaces into single spaces, so the title matches
    // however the PDF breaks it. It counts 2 products, not the grid's 4 rows.
    const QString texto = textoDoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains("Curva A com 2 produtos de (todos os setores) Emitido em " +
                               app().clock().today().toString("dd/MM/yyyy")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("ARROZ 5KG")) << texto.toStdString();
}

TEST_F(AbcJanelaTest, OperatingResult) {
    Database& m = mercado();
    for (const char* c : {"2", "2.1", "2.2"})
        m.exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, 'D')"),
               {QString::fromLatin1(c)});
    // Only the row with SAIDAENTRADA 0 may count: 150 is expected below, and 999 would show in the
    // total if the filter failed.
    m.exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, SAIDAENTRADA) "
                          "VALUES ('2026-03-05', 'F', ?, '2.1', 0), "
                          "('2026-03-06', 'F', ?, '2.1', 1)"),
           {Money::fromReais(150).toDb(), Money::fromReais(999).toDb()});
    // Likewise only the bill with BAIXA 0 counts, 100 and not 500.
    m.exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, VALOR, CODIGO_CONTA, BAIXA) "
                          "VALUES ('2026-03-20', ?, '2.2', 0), ('2026-03-21', ?, '2.2', 1)"),
           {Money::fromReais(100).toDb(), Money::fromReais(500).toDb()});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    // The sales figure is read from this cell, so the test needs no sales records.
    w->GRID10->setText(1, 6, QStringLiteral("1000.00"));
    w->Text3[0]->setText(QStringLiteral("01/03/2026"));
    w->Text3[1]->setText(QStringLiteral("31/03/2026"));
    w->Command5->click();
    EXPECT_EQ(w->grid_operacionais->maxRows(), 50);
    EXPECT_EQ(w->grid_operacionais->text(1, 1), QStringLiteral("Vendas no período (+)"));
    EXPECT_EQ(w->grid_operacionais->text(1, 2), "1000.00");
    EXPECT_EQ(w->grid_operacionais->text(3, 1), "Contas operacionais pagas (-)");
    EXPECT_EQ(w->grid_operacionais->text(3, 2), "150.00");
    EXPECT_EQ(w->grid_operacionais->text(4, 1), "Contas operacionais a pagar (-)");
    EXPECT_EQ(w->grid_operacionais->text(4, 2), "100.00");
    EXPECT_EQ(w->grid_total->text(1, 2), "250.00");
    EXPECT_EQ(w->grid_total->text(1, 3), "25.00");

    // The operator's own line, typed as the grid takes it; row 2 counts as well.
    GridModel& celulas = w->grid_operacionais->cells();
    // Model indexes count from 0: (6, 1) is row 7, column 2. The edit alone raises 250.00 to
    // 350.00, without another click on Command5.
    ASSERT_TRUE(celulas.setData(celulas.index(6, 1), QStringLiteral("100.00"), Qt::EditRole));
    EXPECT_EQ(w->grid_total->text(1, 2), "350.00");
    EXPECT_EQ(w->grid_total->text(1, 3), "35.00");
    ASSERT_TRUE(celulas.setData(celulas.index(1, 1), QStringLiteral("50"), Qt::EditRole));
    EXPECT_EQ(w->grid_total->text(1, 2), "400.00");

    // An amount typed key by key over the computed ones, "," after a bare number taken as "."
    // as it is typed; with its thousands marked it reads as meant.
    struct Caso {
        // Each amount is added to the 400.00 already there and the share is of 1000.00 sold:
        // "100,5" gives 500.50 and 50.05 %, and "1.234,5" reads as 1234.50.
        const char* digitado;
        const char* despesas; // total and share afterwards; none: refused
        const char* share;
    } casos[] = {
        {"100,5", "500.50", "50.05"}, {"0", "400.00", "40.00"},  {"1.234,5", "1634.50", "163.45"},
        {"abc", nullptr, nullptr},    {"-10", nullptr, nullptr}, {"1,23456", nullptr, nullptr},
    };
    // The operator on the price calculation's tab, where the grid shows.
    w->SSTab1->setCurrentIndex(listLOG::CurvaAbc);
    w->SSTab2->setCurrentIndex(2);
    // focusWidget() finds the cell editor only while this window is active, so the typing below
    // cannot start earlier.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos().clear();
        w->grid_operacionais->setFocus();
        w->grid_operacionais->setActiveCell(8, 2);
        const QString texto = QString::fromLatin1(c.digitado);
        // The first key goes to the grid and opens the editor, which takes the focus; the
        // remaining keys must go to that editor.
        QTest::keyClick(w->grid_operacionais, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, w->grid_operacionais);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid takes the editor's text queued
        if (c.despesas) {
            EXPECT_TRUE(dialogos().messages.isEmpty())
                << dialogos().texts().join(';').toStdString();
            EXPECT_EQ(w->grid_total->text(1, 2), QString::fromLatin1(c.despesas));
            EXPECT_EQ(w->grid_total->text(1, 3), QString::fromLatin1(c.share));
            continue;
        }
        // Told with what arrived in the cell; no total, the cursor back on the amount.
        ASSERT_EQ(dialogos().messages.size(), 1);
        EXPECT_TRUE(dialogos().messages[0].text.startsWith(
            QStringLiteral("Valor: \"%1\" ").arg(QString(texto).replace(',', '.'))))
            << dialogos().messages[0].text.toStdString();
        // A refused amount blanks both totals, so an older sum cannot pass for the current one.
        EXPECT_EQ(w->grid_total->text(1, 2), "");
        EXPECT_EQ(w->grid_total->text(1, 3), "");
        EXPECT_EQ(w->grid_operacionais->activeRow(), 8);
        EXPECT_EQ(w->grid_operacionais->activeCol(), 2);
    }
    // Model row 7 is grid row 8, the cell with the refused text. Emptying it brings back 250 + 100
    // + 50.
    ASSERT_TRUE(celulas.setData(celulas.index(7, 1), QString(), Qt::EditRole));
    EXPECT_EQ(w->grid_total->text(1, 2), "400.00");
    // Drops the last refusal, so the check for silence at the end covers only the steps from here
    // on.
    dialogos().clear();

    // No sales: no share.
    w->GRID10->setText(1, 6, QString());
    // Computing again discards the operator's 100.00 and 50.00, hence 250.00 and not 400.00.
    w->Command5->click();
    EXPECT_EQ(w->grid_total->text(1, 2), "250.00");
    EXPECT_EQ(w->grid_total->text(1, 3), "");

    // An inverted period empties the boxes and computes nothing, without a message.
    w->GRID10->setText(1, 6, QStringLiteral("1000.00"));
    w->Text3[0]->setText(QStringLiteral("10/03/2026"));
    w->Text3[1]->setText(QStringLiteral("05/03/2026"));
    w->Command5->click();
    EXPECT_EQ(w->Text3[0]->text(), "");
    EXPECT_EQ(w->Text3[1]->text(), "");
    EXPECT_EQ(w->grid_operacionais->text(1, 2), "1000.00");
    EXPECT_EQ(w->grid_operacionais->text(3, 2), "");
    EXPECT_EQ(w->grid_total->text(1, 2), "0.00");
    EXPECT_TRUE(dialogos().messages.isEmpty());
}

} // namespace
