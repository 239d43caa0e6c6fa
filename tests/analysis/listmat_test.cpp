/*
 * Runs the listmat window against a month of checkout log rows written by the test itself, then
 * reads back its grids and the messages it raised. The fixture opens the window by name and
 * unloads it after each test. The listing tests share one order: write the rows with gravarMes,
 * open the window, set the period, hours or checkout, click Command1[0], then read grid1. Messages
 * pile up in dialogos(), so a test with several searches clears them in between.
 */
#include "analysis/listagem_logs.h"
#include "analysis/listmat.h"
#include "analysis/menu_financeiro.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"

#include <QComboBox>
#include <QPushButton>

using namespace kv;
using namespace kv::test;

namespace {

// Must stay the day the window takes as today: the rows are dated with it, and the tests spell it
// out as 10/03/2026.
const QDate kHojeListmat(2026, 3, 10);
const QString kTituloListmat = QStringLiteral("Pellaro Sistemas");

// One unit sold, so the total equals the price. Product and coupon are the same in each row, which
// leaves checkout, hour and operation to tell rows apart.
LinhaLog vendaListmat(int maquina, const char* hora, double preco, int operacao = 62) {
    LinhaLog l;
    l.maquina = maquina;
    l.data = kHojeListmat;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.codigo = QStringLiteral("789100000002");
    l.descricao = QStringLiteral("SUCO UVA 1L");
    // Rounded, not truncated: 1.15 * 100 is slightly under 115 as a double and would lose a cent.
    l.preco = Money::fromCents(qRound64(preco * 100));
    l.quantidade = 1;
    l.total = l.preco;
    l.cupom = 41;
    return l;
}

// The older sales-log window, reached by its name as nothing in the program opens it.
class ListmatTest : public MenuFinanceiroLogs {
protected:
    // The window goes first, while what the base fixture set up still stands.
    void TearDown() override {
        app().windows().unload(QStringLiteral("listmat"));
        MenuFinanceiroLogs::TearDown();
    }
    listmat* abrirListmat() {
        app().windows().show(QStringLiteral("listmat"));
        return janela<listmat>(QStringLiteral("listmat"));
    }
};

TEST_F(ListmatTest, ItOpensWithTodayAndTheWholeDay) {
    listmat* w = abrirListmat();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Sintegra Matricial");
    EXPECT_EQ(w->Command1[0]->text(), "&Pesquisar agora");
    EXPECT_EQ(w->Combo2->count(), 100);
    EXPECT_EQ(w->Combo2->currentText(), "(Todos Cx)");
    EXPECT_EQ(w->Combo2->itemText(99), "Cx.99");
    EXPECT_EQ(w->GRID2->text(1, 1), "10/03/2026");
    EXPECT_EQ(w->GRID2->text(1, 2), "10/03/2026");
    EXPECT_EQ(w->grid3->text(1, 1), "00:00");
    EXPECT_EQ(w->grid3->text(1, 2), "23:59");
    ASSERT_EQ(w->grid1->maxCols(), 13);
    // Row 0 holds the headings. Grid columns count from 1 and the titles array from 0, hence c -
    // 1.
    for (int c = 1; c <= 13; ++c)
        EXPECT_EQ(w->grid1->text(0, c), kTitulosListagem[c - 1]);
    // Closing unloads it and shows nothing else.
    w->close();
    // Asked of the window list by name, since w may dangle once closed.
    EXPECT_EQ(app().windows().loaded(QStringLiteral("listmat")), nullptr);
}

TEST_F(ListmatTest, ItListsOneCheckoutOrAllFromOneMinutePastMidnight) {
    // The two edges: 00:00:30 comes before a start of 00:01 and is left out, while 23:59:30 still
    // belongs to an end of 23:59.
    gravarMes({vendaListmat(3, "00:00:30", 1.00), vendaListmat(7, "00:01:00", 2.00),
               vendaListmat(3, "12:00:00", 3.00), vendaListmat(7, "23:59:30", 4.00)});
    listmat* w = abrirListmat();
    ASSERT_TRUE(w);
    w->grid3->setRowTexts(1, {QString(), QString()});
    const struct {
        int caixa;
        QStringList maquinas, horas;
    } casos[] = {{0, {"7", "3", "7"}, {"00:01", "12:00", "23:59"}},
                 {7, {"7", "7"}, {"00:01", "23:59"}}};
    for (const auto& c : casos) {
        w->Combo2->setCurrentIndex(c.caixa);
        w->Command1[0]->click();
        EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
        EXPECT_EQ(colunaDaGrade(*w->grid1, 1), c.maquinas) << c.caixa;
        EXPECT_EQ(colunaDaGrade(*w->grid1, 3), c.horas) << c.caixa;
    }
    // The blank hours were filled in as they were used.
    EXPECT_EQ(w->grid3->text(1, 1), "00:01");
    EXPECT_EQ(w->grid3->text(1, 2), "23:59");
    EXPECT_EQ(w->grid1->maxCols(), 13);
}

TEST_F(ListmatTest, TheSuitesCancellationIsShownAsInThePlainListing) {
    item(43, QStringLiteral("s"));
    LinhaLog cancelamento = vendaListmat(1, "10:01:00", 5.00, 70);
    cancelamento.descricao = QStringLiteral("CUPOM CANCELADO");
    LinhaLog total = vendaListmat(1, "10:02:00", 0, 99);
    total.descricao = QStringLiteral("TOTAL VENDA");
    // The 5.00 stands only in recebido, with price and total at zero, so the blank column 12 below
    // shows it is not listed as a total.
    total.recebido = Money::fromCents(500);
    gravarMes({vendaListmat(1, "10:00:00", 5.00), cancelamento, total});
    listmat* w = abrirListmat();
    ASSERT_TRUE(w);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // Rows follow the hours: 1 is the sale, 2 the cancellation, 3 the coupon total.
    ASSERT_EQ(w->grid1->maxRows(), 3);
    // The cancellation: its price as the total, no coupon marks.
    EXPECT_EQ(w->grid1->text(2, 10), "");
    EXPECT_EQ(w->grid1->text(2, 12), "5.00");
    EXPECT_EQ(w->grid1->text(2, 13), "CANCELADO");
    // The coupon total is a plain row, not "TOTAL VENDA".
    EXPECT_EQ(w->grid1->text(3, 12), "");
    EXPECT_EQ(w->grid1->text(3, 13), "");
    // The item's value: the checkout's total.
    EXPECT_EQ(w->grid1->text(1, 11), "5.00");
    EXPECT_EQ(w->grid1->maxCols(), 13);
}

TEST_F(ListmatTest, MonthsThatDifferOrAMissingMonthStopTheListing) {
    gravarMes({vendaListmat(1, "10:00:00", 5.00)});
    listmat* w = abrirListmat();
    ASSERT_TRUE(w);
    // Two periods that cross months, the second also crossing years, then two within one month:
    // April has no rows written, and March has a sale but none on the 11th or 12th.
    const struct {
        const char *de, *ate;
        QString mensagem;
    } casos[] = {{"28/02/2026", "10/03/2026",
                  QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano.")},
                 {"10/03/2025", "10/04/2026",
                  QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano.")},
                 {"01/04/2026", "02/04/2026", QStringLiteral("SEM MOVIMENTO")},
                 {"11/03/2026", "12/03/2026", QStringLiteral("SEM MOVIMENTO")}};
    for (const auto& c : casos) {
        dialogos().clear();
        w->GRID2->setRowTexts(1, {QString::fromLatin1(c.de), QString::fromLatin1(c.ate)});
        w->Command1[0]->click();
        ASSERT_EQ(dialogos().messages.size(), 1) << c.de;
        EXPECT_EQ(dialogos().messages[0].text, c.mensagem) << c.de;
        EXPECT_EQ(dialogos().messages[0].title, kTituloListmat);
        EXPECT_EQ(w->grid1->maxRows(), 0) << c.de;
    }
    // A blank date is today.
    dialogos().clear();
    w->GRID2->setRowTexts(1, {QString(), QString()});
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty());
    EXPECT_EQ(w->GRID2->text(1, 1), "10/03/2026");
    // The sale of the 10th is found only if both blank dates became today.
    EXPECT_EQ(w->grid1->maxRows(), 1);
}

} // namespace
