// The statistics tabs of the sales-log window after a search.

#include "analysis/listagem_logs.h"
#include "analysis/menu_financeiro.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace kv;
using namespace kv::test;

namespace {

// Drives the sales-log window as a user would and compares the text its statistics grids and lists
// show. Each test writes a small month of log rows, opens the window, ticks the Check4 boxes and
// clicks Command1[0] last, since the click runs the search. The fixture's pesquisar does this for
// the whole of March; two tests do the steps themselves to change one of them. Failures within a
// search surface in dialogos(), so each test checks its messages along with the grids.
const QDate kHojeJanelaEstat(2026, 3, 10);

// Rounds to the nearest cent because the product can fall just short: 1.15 * 100 is
// 114.99999999999999 in a double, which truncation would turn into 114.
Money reaisJanelaEstat(double valor) {
    return Money::fromCents(qRound64(valor * 100));
}

// The cost is half the price and the total is quantity times price, so a price of 12.00 costs
// 6.00, and a negative quantity gives a negative total at a positive price.
LinhaLog linha(int maquina, const char* hora, const char* codigo, double quantidade, double preco,
               const char* descricao = "ARROZ 5KG", int operacao = 62,
               QDate dia = kHojeJanelaEstat) {
    LinhaLog l;
    l.maquina = maquina;
    l.data = dia;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.codigo = QString::fromLatin1(codigo);
    l.descricao = QString::fromLatin1(descricao);
    l.quantidade = quantidade;
    l.preco = reaisJanelaEstat(preco);
    l.custo = reaisJanelaEstat(preco / 2);
    l.total = reaisJanelaEstat(quantidade * preco);
    l.grupo = QStringLiteral("MERCEARIA");
    return l;
}

QStringList itens(const QListWidget& l) {
    QStringList t;
    for (int i = 0; i < l.count(); ++i)
        t << l.item(i)->text();
    return t;
}

class EstatisticasJanela : public MenuFinanceiroLogs {
protected:
    // Returns null when the window does not open, so the caller must assert the result before
    // using it.
    listLOG* pesquisar() {
        listLOG* w = abrir();
        if (!w) return nullptr;
        for (QCheckBox* c : w->Check4)
            c->setChecked(true);
        // The range covers all of March because some rows fall on the 11th, a day after
        // kHojeJanelaEstat.
        w->GRID2->setRowTexts(1, {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
        w->Command1[0]->click();
        return w;
    }
};

TEST_F(EstatisticasJanela, ASearchFillsEveryStatistic) {
    item(38, QStringLiteral("S")); // no correction pass
    gravarMes({linha(1, "09:10:00", kArroz, 2, 10.00), linha(2, "09:20:00", kArroz, 1, 12.00),
               linha(2, "15:00:00", kSuco, 3, 4.00, "SUCO UVA 1L", 62, kHojeJanelaEstat.addDays(1)),
               linha(3, "16:00:00", "000000000077", 0.5, 8.00, "ITEM NAO ENCONTRADO")});
    listLOG* w = pesquisar();
    ASSERT_TRUE(w);
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // Shares are taken over 44.00, without the 4.00 of the item not found: 20.00 / 44.00 is 45.455
    // and 12.00 / 44.00 is 27.273. A product sold at two prices keeps two rows.
    EXPECT_EQ(
        linhasDaGrade(*w->GRID5),
        QStringList({QStringLiteral("%1|ARROZ 5KG|2.000|20.00|45.455|5.00|10.00").arg(kArroz),
                     QStringLiteral("%1|ARROZ 5KG|1.000|12.00|27.273|6.00|12.00").arg(kArroz),
                     QStringLiteral("%1|SUCO UVA 1L|3.000|12.00|27.273|2.00|4.00").arg(kSuco)}));
    EXPECT_EQ(w->GRID7->text(1, 1), kSuco);
    // Here the two prices of kArroz join: 2 + 1 = 3 of the 6 units, a share of 50 by quantity
    // although the amounts differ.
    EXPECT_EQ(linhasDaGrade(*w->GRID12),
              QStringList({QStringLiteral("%1|ARROZ 5KG|3.000|32.00|50.000").arg(kArroz),
                           QStringLiteral("%1|SUCO UVA 1L|3.000|12.00|50.000").arg(kSuco)}));
    EXPECT_EQ(linhasDaGrade(*w->grid_ne),
              QStringList({"000000000077|0.500|4.00", "||", "TOTAIS|0.500|4.00"}));
    EXPECT_EQ(w->grid_ne->activeRow(), 3);
    // Every checkout, the one with a single sale too.
    EXPECT_EQ(linhasDaGrade(*w->grid6), QStringList({"2|24.00", "1|20.00", "3|4.00"}));
    EXPECT_EQ(linhasDaGrade(*w->grid8), QStringList({"09:00|32.00", "15:00|12.00", "16:00|4.00"}));
    EXPECT_EQ(linhasDaGrade(*w->GRID9), QStringList({"09:00|15:00|16:00"}));
    EXPECT_EQ(itens(*w->List3).first(), "     32.00  09:00     ");
    EXPECT_EQ(itens(*w->List4).size(), 3);
    EXPECT_EQ(linhasDaGrade(*w->GRID11), QStringList({"10|36.00", "11|12.00"}));
}

TEST_F(EstatisticasJanela, TheSuitesRankingPaintsNegativeQuantities) {
    item(43, QStringLiteral("S"));
    item(38, QStringLiteral("S"));
    // The second row keeps linha's default description, hence ARROZ 5KG beside kSuco below. The
    // third, a 62 described as CUPOM CANCELADO, stays out of the rankings but counts in the hour:
    // 20.00 - 4.00 + 3.00 = 19.00.
    gravarMes({linha(1, "09:10:00", kArroz, 2, 10.00), linha(1, "09:11:00", kSuco, -1, 4.00),
               linha(1, "09:12:00", kFeijao, 1, 3.00, "CUPOM CANCELADO")});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    w->Option1[1]->setChecked(true);
    for (QCheckBox* c : w->Check4)
        c->setChecked(true);
    w->Command1[0]->click();
    EXPECT_TRUE(dialogos().messages.isEmpty()) << dialogos().texts().join('|').toStdString();
    // The ranked amounts sum to 16.00 with the return, so the shares are 20 / 16 = 125 and -4 / 16
    // = -25 percent.
    EXPECT_EQ(
        linhasDaGrade(*w->GRID5),
        QStringList({QStringLiteral("%1|ARROZ 5KG|2.000|20.00|125.000|5.00|10.00").arg(kArroz),
                     QStringLiteral("%1|ARROZ 5KG|-1.000|-4.00|-25.000|2.00|-4.00").arg(kSuco)}));
    for (Grid* g : {w->GRID5, w->GRID7}) {
        EXPECT_EQ(g->backColor(1, 1), corPaleta(15));
        EXPECT_EQ(g->foreColor(1, 1), corPaleta(0));
        EXPECT_EQ(g->backColor(2, 1), corPaleta(3));
        EXPECT_EQ(g->foreColor(2, 1), corPaleta(15));
    }
    // The suite's hours in time order, adding what the days add: the return taken off.
    EXPECT_EQ(linhasDaGrade(*w->grid8), QStringList({"09:00|19.00"}));
}

// Two tender rows whose totals add beyond what a sum can hold, in one hour on two days and two
// checkouts: the hourly sum fails, the others fill.
TEST_F(EstatisticasJanela, AFailingStatisticLeavesItsGridEmptyAndTheOthersFill) {
    item(38, QStringLiteral("S"));
    LinhaLog a = linha(1, "10:00:00", "", 0, 0, "", 5);
    // One such total fits in 64 signed bits, but two make 2^63, one more than the largest value.
    a.total = Money::fromUnits(qint64(1) << 62);
    LinhaLog b = a;
    b.maquina = 2;
    b.data = kHojeJanelaEstat.addDays(1);
    gravarMes({linha(1, "09:10:00", kArroz, 2, 10.00), a, b});
    listLOG* w = pesquisar();
    ASSERT_TRUE(w);
    ASSERT_EQ(dialogos().messages.size(), 1);
    EXPECT_TRUE(dialogos().texts().first().startsWith("Ocorreu o erro: "))
        << dialogos().texts().first().toStdString();
    // The hour labels and the hour list come out empty too, as they depend on the same hourly
    // sums.
    EXPECT_EQ(w->grid8->maxRows(), 0);
    EXPECT_EQ(w->GRID9->maxRows(), 0);
    EXPECT_EQ(w->List3->count(), 0);
    EXPECT_EQ(w->grid6->maxRows(), 2);
    EXPECT_EQ(w->GRID11->maxRows(), 2);
    EXPECT_EQ(w->GRID5->maxRows(), 1);
}

// The statistics' work database taken away during the search (another copy of the program on
// this machine): the rankings, which read the month alone, still fill; the not-found list
// empties and says why.
TEST_F(EstatisticasJanela, TheRankingsDoNotNeedTheWorkDatabase) {
    item(38, QStringLiteral("S"));
    gravarMes({linha(1, "09:10:00", kArroz, 2, 10.00),
               linha(3, "16:00:00", "000000000077", 0.5, 8.00, "ITEM NAO ENCONTRADO")});
    listLOG* w = abrir();
    ASSERT_TRUE(w);
    for (QCheckBox* c : w->Check4)
        c->setChecked(true);
    w->GRID2->setRowTexts(1, {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
    // The group totals are shown after the listing, before the other statistics.
    const QString estat1 = caminhoTrabalho(app().paths(), QStringLiteral("ESTAT1.MDB"));
    bool tirado = false;
    // Runs while the click is still inside the search; the flag makes the swap happen once,
    // however many insertions follow.
    QObject::connect(w->GRID4->model(), &QAbstractItemModel::rowsInserted, w, [&] {
        if (tirado) return;
        // A folder in the file's place keeps the database from simply being created again, which
        // removing the file alone would allow.
        tirado = QFile::remove(estat1) && QDir().mkpath(estat1);
    });
    w->Command1[0]->click();
    ASSERT_TRUE(tirado);
    ASSERT_EQ(dialogos().messages.size(), 1) << dialogos().texts().join('|').toStdString();
    EXPECT_TRUE(dialogos().texts().first().startsWith("Ocorreu o erro: "));
    EXPECT_EQ(
        linhasDaGrade(*w->GRID5),
        QStringList{QStringLiteral("%1|ARROZ 5KG|2.000|20.00|100.000|5.00|10.00").arg(kArroz)});
    EXPECT_EQ(w->GRID7->maxRows(), 1);
    EXPECT_EQ(w->GRID12->maxRows(), 1);
    EXPECT_EQ(w->grid_ne->maxRows(), 0);
    // The item not found still counts as a sale at checkout 3.
    EXPECT_EQ(w->grid6->maxRows(), 2);
}

} // namespace
