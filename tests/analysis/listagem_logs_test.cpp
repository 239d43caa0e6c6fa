/*
 * Checks how a day's log rows become grid rows, a totals summary and the summary lines built from
 * it, for four values of MembroListagem. Tests build LinhaLog rows in memory; the fixture's listar
 * writes them to a temporary month file, opens it and runs listarLogs, which fills the shared grid
 * and returns a ResumoListagem. Assertions then read the grid cells and colours, or pass the
 * summary on to linhaResumo, linhaModalidades or linhasGrupos. Each listar call replaces the file
 * and refills the same grid, so cells must be checked before the next call.
 */
#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "platform/grid.h"
#include "support/linhas_teste.h"
#include "support/logs_teste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Rows and filter both use this date, and the month file's name in caminho() and the "10/03/2026"
// expected below agree with it. Change them together.
const QDate kDiaListagemLogs(2026, 3, 10);
using M = MembroListagem;
// The members that the cancelled-item test loops over. Matricial has a name below but is not in
// the loop.
constexpr M kMembros[] = {M::Simples, M::Sazonal, M::Cupons, M::CuponsNovo};

// Labels the failure traces, since the enum value alone would not tell which member failed. The
// switch has no default, so the return after it covers a value outside the enumerators.
const char* nome(M m) {
    switch (m) {
    case M::Simples:
        return "Simples";
    case M::Sazonal:
        return "Sazonal";
    case M::Cupons:
        return "Cupons";
    case M::CuponsNovo:
        return "CuponsNovo";
    case M::Matricial:
        return "Matricial";
    }
    return "";
}

// Money counts ten-thousandths, so 1.6675 becomes 16675 units. Rounding instead of truncating
// matters because a double such as 12.349 may lie just under its decimal value, and truncation
// would then lose a unit.
Money reaisListagemLogs(double valor) {
    return Money::fromUnits(qRound64(valor * 10000));
}

// One second after another, in one coupon.
QString hora(int n) {
    // Minutes and seconds are padded to two digits: n = 75 gives "10:01:15". The padding keeps the
    // times in order when compared as text.
    return QStringLiteral("10:%1:%2")
        .arg(n / 60, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
}

// Builds an item line whose total is price times quantity, rounded to cents. A negative price
// gives a cancelled line: -10.00 by 2 totals -20.00 while the cost stays positive. The operation
// code is left at LinhaLog's default.
LinhaLog itemListagemLogs(const char* codigo, double preco, double custo, double quantidade,
                          const char* grupo = "MERCEARIA") {
    LinhaLog l;
    l.data = kDiaListagemLogs;
    l.codigo = QString::fromLatin1(codigo);
    l.descricao = QStringLiteral("PRODUTO ") + l.codigo.right(3);
    // The padding is deliberate: the listing is expected to show the name trimmed.
    l.fornecedor = QStringLiteral(" FORNECEDOR ");
    l.grupo = QString::fromLatin1(grupo);
    l.preco = reaisListagemLogs(preco);
    l.custo = reaisListagemLogs(custo);
    l.quantidade = quantidade;
    l.total = reaisListagemLogs(preco).times(quantidade).rounded(2);
    l.cupom = 7;
    return l;
}

// Builds a line that is not an item: a tender, a sale total or a cancellation, told apart by its
// operation code. Price, cost and quantity keep their defaults, so a test that needs a price sets
// it afterwards.
LinhaLog eventoListagemLogs(int operacao, double recebido, double total = 0,
                            const char* descricao = "") {
    LinhaLog l;
    l.data = kDiaListagemLogs;
    l.operacao = operacao;
    l.recebido = reaisListagemLogs(recebido);
    l.total = reaisListagemLogs(total);
    l.descricao = QString::fromUtf8(descricao);
    l.cupom = 7;
    return l;
}

// GoogleTest creates a new fixture for each test, so the folder and grid are shared between the
// listar calls of one test but not between tests.
class ListagemLogsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // The whole day of every checkout, as `membro` lists it.
    ResumoListagem listar(M membro, QList<LinhaLog> linhas, CriteriosListagem criterios = {},
                          const QStringList& modalidades = {}) {
        // Works on the by-value copy, overwriting any time already set. Increasing times follow
        // the list order, so element i is expected in grid row i + 1.
        for (int i = 0; i < linhas.size(); ++i)
            linhas[i].hora = hora(i);
        // A test may call this several times with the same path, and rows left from an earlier
        // call would otherwise mix into the next listing.
        QFile::remove(caminho());
        gravarLogs(caminho(), linhas);
        FiltroLogs f;
        // Both ends are the same day, and no group or product is set. The criteria argument
        // therefore does not narrow the rows that this filter selects.
        f.de = f.ate = kDiaListagemLogs;
        const auto consulta = consultaListagem(f);
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(consulta);
        Database mes;
        EXPECT_TRUE(abrirMesLogs(mes, caminho()));
        return listarLogs(mes, *consulta, membro, criterios, grade.cells(), modalidades);
    }
    QString caminho() const { return pasta.filePath(QStringLiteral("0326.MDB")); }
    // Column 1 stands for the whole row in the colour checks. An invalid colour means that none
    // was set.
    QColor fundo(int linha) const { return grade.backColor(linha, 1); }
    QColor texto(int linha) const { return grade.foreColor(linha, 1); }
    // Columns 8 to 14 of a row.
    QString finais(int linha) const {
        // Empty cells still leave their separators, so a value in the wrong column fails the
        // comparison. An item at cost 8 reads "8.00|10.00|2|20.00|||": cost, price, quantity,
        // total, then columns 12 to 14 empty.
        QStringList c;
        for (int col = 8; col <= 14; ++col)
            c << grade.text(linha, col);
        return c.join(QLatin1Char('|'));
    }

    QTemporaryDir pasta;
    Grid grade;
};

// The third item gives the negative margin: (9.00 - 10.00) / 10.00 is -10%, and times quantity 2
// it is -20%, written "-20.00" by the plain listings and "-0.20" by the suites. The item without
// cost shows its price as cost in the plain listings and 0.00 in the suites.
TEST_F(ListagemLogsTest, ItemRowsShowCostValueAndANegativeMarginByMember) {
    const QList<LinhaLog> itens = {
        itemListagemLogs("789100000001", 10.00, 8.00, 2), // margin 25% of cost
        itemListagemLogs("123", 5.00, 0, 1.5),            // no cost
        itemListagemLogs("789100000002", 9.00, 10.00, 2), // unit margin -10% of cost
        itemListagemLogs("789100000003", 0, 0, 1),        // neither price nor cost
    };
    // Columns 8 to 14 of each row; the margin shows only when negative.
    const struct {
        M membro;
        QStringList linhas;
    } casos[] = {
        {M::Simples,
         {"8.00|10.00|2|20.00|||", "5.00|5.00|1.5|7.50|||", "10.00|9.00|2|18.00||-20.00|",
          "0.00|0.00|1|0.00|||"}},
        {M::Sazonal,
         {"8.00|10.00|2|20.00|||", "5.00|5.00|1.5|7.50|||", "10.00|9.00|2|18.00||-20.00|",
          "0.00|0.00|1|0.00|||"}},
        // The suite keeps the cost read, the line total, and the margin as a fraction.
        {M::Cupons,
         {"8.00|10.00|2|20.00|||7", "0.00|5.00|1.5|7.50|||7", "10.00|9.00|2|18.00||-0.20|7",
          "0.00|0.00|1|0.00|||7"}},
        {M::CuponsNovo,
         {"8.00|10.00|2|20.00|||7", "0.00|5.00|1.5|7.50|||7", "10.00|9.00|2|18.00||-0.20|7",
          "0.00|0.00|1|0.00|||7"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(nome(c.membro));
        const ResumoListagem r = listar(c.membro, itens);
        ASSERT_EQ(grade.maxRows(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(finais(i + 1), c.linhas[i]) << i + 1;
        // Short codes are padded with zeros to twelve digits.
        EXPECT_EQ(grade.text(2, 4), "000000000123");
        EXPECT_EQ(grade.text(1, 2), "10/03/2026");
        // The stored time is "10:00:00"; the grid drops the seconds.
        EXPECT_EQ(grade.text(1, 3), "10:00");
        EXPECT_EQ(grade.text(1, 6), "FORNECEDOR");
        // Only the sale below cost is red; no cost and no price give no margin.
        for (int i : {1, 2, 4})
            EXPECT_FALSE(fundo(i).isValid()) << i;
        EXPECT_EQ(fundo(3), corPaleta(4));
        EXPECT_EQ(texto(3), corPaleta(15));
        // 2 x 2.00 - 2 x 1.00
        EXPECT_EQ(r.lucro, reaisListagemLogs(2.00));
        // 20.00 + 7.50 + 18.00 + 0.00. The item without cost counts in the sales although it adds
        // nothing to the profit.
        EXPECT_EQ(r.vendasItens, reaisListagemLogs(45.50));
    }
}

// The plain listing rounds to cents and the suites cut toward zero, so -1.239 becomes -1.24 in one
// and -1.23 in the other. In the last case 65.79 x 2.481 is 163.22499, while the stored total has
// already been rounded up to 163.2250; rounding that again would give 163.23.
TEST_F(ListagemLogsTest, ItemValuesAreRoundedInThePlainListingAndCutInTheSuites) {
    const struct {
        double preco, quantidade, total;
        const char *simples, *cupons;
    } casos[] = {
        {12.349, 1, 12.349, "12.35", "12.34"},
        {12.30, 1, 12.30, "12.30", "12.30"},
        {-1.239, 1, -1.239, "-1.24", "-1.23"},
        {3.335, 0.5, 1.6675, "1.67", "1.66"},
        // 163.22499 rounded once; 163.2250 rounded again would show a cent more.
        {65.79, 2.481, 163.2250, "163.22", "163.22"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.preco);
        LinhaLog l = itemListagemLogs("1", c.preco, 1.00, c.quantidade);
        // Replaces the helper's total, which is already rounded to cents and would hide the
        // difference between rounding and cutting.
        l.total = reaisListagemLogs(c.total);
        listar(M::Simples, {l});
        EXPECT_EQ(grade.text(1, 11), c.simples);
        listar(M::Cupons, {l});
        EXPECT_EQ(grade.text(1, 11), c.cupons);
    }
}

// The sale, its cancellation and an unrelated item are listed in that order. The mark goes in
// column 14 of the sale's row and in column 13 of the cancelled line's row, and only the latter is
// coloured.
TEST_F(ListagemLogsTest, ACancelledItemMarksItsRowAndTheRowAbove) {
    for (const M m : kMembros) {
        SCOPED_TRACE(nome(m));
        LinhaLog outro = itemListagemLogs("789100000002", 3.00, 2.00, 1);
        // A second coupon number shows that column 14 of row 3 comes from its own line.
        outro.cupom = 8;
        const ResumoListagem r =
            listar(m, {itemListagemLogs("789100000001", 10.00, 8.00, 1),
                       itemListagemLogs("789100000001", -10.00, 8.00, 1), outro});
        EXPECT_EQ(grade.text(1, 14), "CANCELADO");
        EXPECT_FALSE(fundo(1).isValid());
        EXPECT_EQ(grade.text(2, 13), "CANCELADO");
        EXPECT_EQ(grade.text(2, 11), "-10.00");
        EXPECT_EQ(fundo(2), corPaleta(3));
        EXPECT_EQ(texto(2), corPaleta(15));
        // Only members whose rules include coupons print the number in column 14. On row 1 the
        // mark takes that cell for every member.
        const bool cupons = regrasListagem(m).cupons;
        EXPECT_EQ(grade.text(2, 14), cupons ? "7" : "");
        EXPECT_EQ(grade.text(3, 14), cupons ? "8" : "");
        // The cancellation takes off exactly what the sale added: its margin and its cost.
        EXPECT_EQ(r.lucro, reaisListagemLogs(1.00));
        EXPECT_EQ(r.custo, reaisListagemLogs(2.00));
        // 10.00 - 10.00 + 3.00: the cancelled line enters with its negative total.
        EXPECT_EQ(r.vendasItens, reaisListagemLogs(3.00));
    }
}

// The sale adds 2 x (9.00 - 10.00) = -2.00 and its cancellation must add +2.00. Taking price minus
// cost on the cancelled line as written would give 2 x (-9.00 - 10.00) = -38.00, because only its
// price is negative.
TEST_F(ListagemLogsTest, ACancelledSaleBelowCostGivesItsLossBack) {
    const ResumoListagem r = listar(M::Simples, {itemListagemLogs("1", 9.00, 10.00, 2),
                                                 itemListagemLogs("1", -9.00, 10.00, 2)});
    EXPECT_EQ(r.lucro, Money());
    EXPECT_EQ(r.custo, Money());
}

// Each expected row is matched to the event at the same position, so the tables below must keep
// the order of this list.
TEST_F(ListagemLogsTest, OtherOperationsAreNamedAndColouredByMember) {
    const QList<LinhaLog> linhas = {
        eventoListagemLogs(51, 5.00),
        eventoListagemLogs(54, 54.00),
        eventoListagemLogs(55, 55.00),
        eventoListagemLogs(56, 56.00),
        eventoListagemLogs(57, 57.00),
        eventoListagemLogs(58, 58.00),
        eventoListagemLogs(99, 60.00),
        eventoListagemLogs(70, 0, 4.50),
        eventoListagemLogs(70, 0, 12.00, "CUPOM CANCELADO"),
        eventoListagemLogs(52, 52.00),
        eventoListagemLogs(41, 0, 0, " CHEQUE "),
        eventoListagemLogs(50, 0, 0, "DINHEIRO"),
    };
    // Per row: columns 10, 12 and 13 as "quantity|total|name", and the palette colours.
    struct Linha {
        const char* celulas;
        // The default -1 is for a row without palette colours; its corPaleta result is compared
        // with what the grid returns for that row.
        int fundo = -1, texto = -1;
    };
    const QList<Linha> simples = {
        {"0||"},
        {"|54.00|DINHEIRO", 2, 15},
        {"0|55.00|CHEQUE", 1, 15},
        {"0|56.00|VASILHAME", 8, 0},
        {"0|57.00|TICKET", 14, 0},
        {"0|58.00|CARTÃO", 5, 15},
        {"0||"},
        {"|0.00|CANCELADO", 3, 15},
        {"|0.00|CANCELADO", 3, 15},
        {"0||"},
        {"0||CHEQUE", 1, 15},
        {"0||DINHEIRO", 2, 15},
    };
    // The season listing names code 56 "OUTROS".
    QList<Linha> sazonal = simples;
    // Index 3 is the fourth event, code 56. All other rows are the same as in the plain listing.
    sazonal[3] = {"0|56.00|OUTROS", 8, 0};
    const struct {
        M membro;
        QList<Linha> linhas;
    } casos[] = {
        {M::Simples, simples},
        {M::Sazonal, sazonal},
        // Code 50 is not listed.
        {M::Cupons,
         {{"0||"},
          {"|54.00|DINHEIRO", 2, 15},
          {"0|55.00|CHEQUE", 1, 15},
          {"0|56.00|OUTROS", 8, 0},
          {"0|57.00|TICKET", 14, 0},
          {"0|58.00|CARTÃO", 5, 15},
          {"|60.00|TOTAL VENDA", 10, 0},
          {"0||CANCELADO", 3, 15},
          {"0|0.00|CUPOM CANC."},
          {"0||"},
          {"0||CHEQUE", 1, 15}}},
        // No modality file here: the older codes mean nothing, code 50 is listed unnamed.
        {M::CuponsNovo,
         {{"0||"},
          {"0||"},
          {"0||"},
          {"0||"},
          {"0||"},
          {"0||"},
          {"|60.00|TOTAL VENDA", 10, 0},
          {"0||CANCELADO", 3, 15},
          {"0|0.00|CUPOM CANC."},
          {"0||"},
          {"0||CHEQUE", 1, 15},
          {"0||"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(nome(c.membro));
        const ResumoListagem r = listar(c.membro, linhas);
        // The summary counts every line read, twelve here, even for Cupons, whose grid has eleven
        // rows because it leaves out code 50. That event comes last, so the rows before it keep
        // their positions.
        EXPECT_EQ(r.linhas, linhas.size());
        ASSERT_EQ(grade.maxRows(), c.linhas.size());
        for (int i = 0; i < c.linhas.size(); ++i) {
            const int l = i + 1;
            EXPECT_EQ(grade.text(l, 10) + "|" + grade.text(l, 12) + "|" + grade.text(l, 13),
                      QString::fromUtf8(c.linhas[i].celulas))
                << l;
            EXPECT_EQ(fundo(l), corPaleta(c.linhas[i].fundo)) << l;
            EXPECT_EQ(texto(l), corPaleta(c.linhas[i].texto)) << l;
        }
    }
    // The suites list a cancellation's line total; the plain listing its price.
    listar(M::Cupons, {eventoListagemLogs(70, 0, 4.50)});
    EXPECT_EQ(grade.text(1, 11), "4.50");
    LinhaLog cancelamento = eventoListagemLogs(70, 0, 4.50);
    // The helper sets no price, which is why the cancellations in the table above show 0.00 in the
    // plain listing.
    cancelamento.preco = reaisListagemLogs(-4.50);
    listar(M::Simples, {cancelamento});
    EXPECT_EQ(grade.text(1, 11), "");
    EXPECT_EQ(grade.text(1, 12), "-4.50");
}

// The items come to 10.00 + 2 x 15.00 = 40.00 at a cost of 6.00 + 2 x 9.00 = 24.00, and 25.00 in
// cash plus 15.00 by card pay for them.
TEST_F(ListagemLogsTest, ACouponPaidInCashAndByCardSumsItsTenders) {
    const QList<LinhaLog> cupom = {
        itemListagemLogs("1", 10.00, 6.00, 1), itemListagemLogs("2", 15.00, 9.00, 2),
        eventoListagemLogs(99, 40.00),         eventoListagemLogs(54, 25.00),
        eventoListagemLogs(58, 15.00),
    };
    const ResumoListagem r = listar(M::Cupons, cupom);
    ASSERT_EQ(grade.maxRows(), 5);
    for (int l = 1; l <= 5; ++l)
        EXPECT_EQ(grade.text(l, 14), "7") << l;
    EXPECT_EQ(fundo(3), corPaleta(10));
    EXPECT_EQ(fundo(4), corPaleta(2));
    EXPECT_EQ(fundo(5), corPaleta(5));
    EXPECT_EQ(r.totalVenda, reaisListagemLogs(40.00));
    EXPECT_EQ(r.custo, reaisListagemLogs(24.00));
    // Cost over sales; with the groups report, profit over cost. An unpaid tender stays empty.
    CriteriosListagem semGrupos;
    // Index 0 is the card, 4 the cash, 5 the sales, 6 the percentage, 7 the cancelled items, 8 the
    // profit and 9 the cost. 24.00 / 40.00 gives 60.00%.
    EXPECT_EQ(linhaResumo(M::Cupons, r, semGrupos),
              QStringList({"15.00", "", "", "", "25.00", "40.00", "60.00%", "", "16.00", "24.00"}));
    CriteriosListagem comGrupos;
    comGrupos.grupos = true;
    // 16.00 / 24.00, written without a percent sign.
    EXPECT_EQ(linhaResumo(M::Cupons, r, comGrupos).at(6), "66.67");
}

TEST_F(ListagemLogsTest, TheSuitesCountEachCancelledLineOnceAndACancelledCouponAddsNothing) {
    QList<LinhaLog> linhas = {
        // Coupon 7: an item cancelled, another paid by card.
        itemListagemLogs("1", 10.00, 6.00, 2),
        itemListagemLogs("1", -10.00, 6.00, 2),
        eventoListagemLogs(70, 0, 20.00),
        itemListagemLogs("3", 4.00, 2.00, 1),
        eventoListagemLogs(99, 4.00),
        eventoListagemLogs(58, 4.00),
        // Coupon 8, paid in cash and cancelled whole.
        itemListagemLogs("2", 5.00, 3.00, 1),
        eventoListagemLogs(54, 5.00),
        eventoListagemLogs(99, 5.00),
        eventoListagemLogs(70, 5.00, 5.00, "CUPOM CANCELADO"),
    };
    // The first six lines stay in coupon 7 and the last four move to coupon 8, so the whole-coupon
    // cancellation must reach only its own coupon.
    for (int i = 6; i < linhas.size(); ++i)
        linhas[i].cupom = 8;
    const ResumoListagem r = listar(M::Cupons, linhas);
    // The cancelled item's line and the cancellation's line are one item of 20.00.
    EXPECT_EQ(r.cancelados, reaisListagemLogs(20.00));
    // The cancelled coupon gives its cash, its sale and its items' cost back.
    EXPECT_EQ(r.tenders[4], Money());
    EXPECT_EQ(r.tenders[0], reaisListagemLogs(4.00));
    EXPECT_EQ(r.totalVenda, reaisListagemLogs(4.00));
    EXPECT_EQ(r.custo, reaisListagemLogs(2.00));
    const QStringList g10 = linhaResumo(M::Cupons, r, {});
    EXPECT_EQ(g10.at(7), "20.00");
    // A tender that was received and given back reads "0.00", unlike one never used, which is
    // empty.
    EXPECT_EQ(g10.at(4), "0.00");
    EXPECT_EQ(g10.at(5), "4.00");
    // Sales of 4.00 less the remaining cost of 2.00. The cancelled item's 12.00 and the cancelled
    // coupon's 3.00 have both been taken off the cost.
    EXPECT_EQ(g10.at(8), "2.00");
    // Without a cancellation the column stays empty.
    EXPECT_EQ(
        linhaResumo(M::Cupons, listar(M::Cupons, {itemListagemLogs("2", 5.00, 3.00, 1)}), {}).at(7),
        "");
}

// A cancelled item counts once whichever rows the journal writes: the newer one follows the
// item's cancelled line with a cancellation row of its amount, which is that item again; a
// cancellation row that follows no such line is one of its own.
TEST_F(ListagemLogsTest, ACancelledItemCountsOnceWhicheverRowsTheJournalWrites) {
    const LinhaLog vendido = itemListagemLogs("1", 10.00, 6.00, 2);
    const LinhaLog cancelado = itemListagemLogs("1", -10.00, 6.00, 2);
    const auto linha70 = [](double total) { return eventoListagemLogs(70, 0, total); };
    // The amount decides whether a cancellation row repeats the line before it: 20.00 after a line
    // of -20.00 adds nothing, while 5.00 after the same line is a further cancellation and makes
    // 25.00.
    const struct {
        const char* nome;
        QList<LinhaLog> linhas;
        double cancelados;
    } casos[] = {
        {"the cancelled line alone", {vendido, cancelado}, 20.00},
        {"the line and its cancellation row", {vendido, cancelado, linha70(20.00)}, 20.00},
        {"two items, each with its row",
         {vendido, cancelado, linha70(20.00), vendido, cancelado, linha70(20.00)},
         40.00},
        {"a cancellation row of another amount", {vendido, cancelado, linha70(5.00)}, 25.00},
        {"a cancellation row alone", {linha70(3.00)}, 3.00},
    };
    for (const M m : {M::Cupons, M::CuponsNovo})
        for (const auto& c : casos)
            EXPECT_EQ(listar(m, c.linhas, {}, {"CARTAO", "DINHEIRO"}).cancelados,
                      reaisListagemLogs(c.cancelados))
                << nome(m) << ": " << c.nome;
}

TEST_F(ListagemLogsTest, TheCustomerBagShowsItsUnitPriceAndNoCost) {
    LinhaLog sacola = itemListagemLogs("0000000000099", 0.10, 0.05, 3);
    sacola.descricao = QStringLiteral("SACOLA CLIENTE");
    const ResumoListagem r = listar(M::Cupons, {sacola});
    EXPECT_EQ(grade.text(1, 8), "0.00");
    EXPECT_EQ(grade.text(1, 11), "0.10");
    EXPECT_EQ(r.custo, Money());
    EXPECT_EQ(r.filtro, reaisListagemLogs(0.30));
    listar(M::Simples, {sacola});
    EXPECT_EQ(grade.text(1, 8), "0.05");
    EXPECT_EQ(grade.text(1, 11), "0.30");
}

TEST_F(ListagemLogsTest, OneGroupOrSomeProductsLeaveTheSuitesTendersUnnamed) {
    const QList<LinhaLog> linhas = {
        itemListagemLogs("1", 10.00, 6.00, 1), itemListagemLogs("1", -10.00, 6.00, 1),
        itemListagemLogs("2", 4.00, 3.00, 2),  eventoListagemLogs(99, 8.00),
        eventoListagemLogs(54, 8.00),
    };
    // The criteria change only how the rows and summary are presented here; listar's own filter
    // still reads every line.
    CriteriosListagem grupo;
    grupo.setor = FiltroLogs::Setor::Grupo;
    CriteriosListagem produtos;
    produtos.produtos = true;
    for (const M m : {M::Cupons, M::CuponsNovo})
        for (const CriteriosListagem& c : {grupo, produtos}) {
            SCOPED_TRACE(nome(m));
            const ResumoListagem r = listar(m, linhas, c, {"CARTAO", "DINHEIRO"});
            EXPECT_EQ(grade.text(2, 13), "CANCELADO");
            for (int l : {4, 5}) {
                EXPECT_EQ(grade.text(l, 13), "") << l;
                EXPECT_FALSE(fundo(l).isValid()) << l;
            }
            // With such a selection the sales are summed from the items, 10.00 - 10.00 + 8.00, and
            // the other cells stay empty.
            EXPECT_EQ(linhaResumo(m, r, c),
                      QStringList({"", "", "", "", "", "8.00", "", "", "", ""}));
            // The modality grid: the same sales beside their cost.
            if (m == M::CuponsNovo) {
                // Seven columns are two modalities and five closing figures: sales 8.00, cost
                // 6.00, profit 2.00 / 6.00 = 33.33%, profit 2.00 and cancelled items 10.00.
                EXPECT_EQ(linhaModalidades(r, 7, c),
                          QStringList({"", "", "8.00", "6.00", "33.33%", "2.00", "10.00"}));
            }
        }
    // The plain listing colours its tenders whatever is chosen.
    listar(M::Simples, linhas, grupo);
    EXPECT_EQ(grade.text(5, 13), "DINHEIRO");
}

// An operation code is a one-based position in the modality list, so 3 is PIX and 4 is DINHEIRO,
// while 5 lies past the end of the four names.
TEST_F(ListagemLogsTest, TheNewerJournalNamesAndSumsTendersByModality) {
    const QStringList modalidades{"CARTAO", "TICKET", "PIX", "DINHEIRO"};
    LinhaLog desconhecido = eventoListagemLogs(5, 9.00, 0, "OUTRA");
    const QList<LinhaLog> linhas = {
        itemListagemLogs("1", 100.00, 70.00, 1),
        itemListagemLogs("2", 50.00, 30.00, 1),
        itemListagemLogs("2", -50.00, 30.00, 1),
        eventoListagemLogs(99, 100.00),
        eventoListagemLogs(3, 10.00),
        eventoListagemLogs(3, 5.00),
        eventoListagemLogs(4, 85.00),
        desconhecido,
        eventoListagemLogs(50, 1.00),
    };
    const ResumoListagem r = listar(M::CuponsNovo, linhas, {}, modalidades);
    ASSERT_EQ(grade.maxRows(), 9);
    EXPECT_EQ(grade.text(5, 13), "PIX");
    EXPECT_EQ(grade.text(5, 12), "10.00");
    EXPECT_EQ(fundo(5), QColor(255, 255, 192));
    EXPECT_FALSE(texto(5).isValid());
    // Cash keeps the cash colours, over the table's.
    EXPECT_EQ(grade.text(7, 13), "DINHEIRO");
    EXPECT_EQ(fundo(7), corPaleta(2));
    EXPECT_EQ(texto(7), corPaleta(15));
    // Beyond the modalities: its description, no sum.
    EXPECT_EQ(grade.text(8, 13), "");
    EXPECT_EQ(grade.text(8, 12), "");
    EXPECT_EQ(grade.text(9, 13), "");
    EXPECT_EQ(grade.text(9, 14), "7");
    // Modalities, TOTAL, CUSTO, LUCRO%, LUCRO R$, ITENS.CANC.
    EXPECT_EQ(linhaModalidades(r, 9), QStringList({"", "", "15.00", "85.00", "100.00", "70.00",
                                                   "42.86%", "30.00", "50.00"}));
    // GRID10 gets nothing but what the groups report revises.
    EXPECT_EQ(linhaResumo(M::CuponsNovo, r, {}), QStringList(10));
    CriteriosListagem grupos;
    grupos.grupos = true;
    EXPECT_EQ(linhaResumo(M::CuponsNovo, r, grupos),
              QStringList({"", "", "", "", "", "", "0.00", "", "0.00", ""}));
}

// Profit is a share of cost, (150.00 - 100.00) / 100.00 = 50.00%. A zero cost has no quotient and
// shows 0.00%, even when there are sales; zero sales against a cost give -100.00%.
TEST_F(ListagemLogsTest, TheModalityGridsProfitHasADefinedFigureForEveryTotal) {
    const struct {
        double vendas, custo;
        const char* lucro;
    } casos[] = {
        {150.00, 100.00, "50.00%"},
        {150.00, 0, "0.00%"},
        {0, 100.00, "-100.00%"},
        {0, 0, "0.00%"},
    };
    for (const auto& c : casos) {
        // The summary is filled by hand, so this checks the formatting alone, without a listing.
        ResumoListagem r;
        r.totalVenda = reaisListagemLogs(c.vendas);
        r.custo = reaisListagemLogs(c.custo);
        // The designed ten columns: the closing five counted from the last.
        const QStringList linha = linhaModalidades(r, 10);
        EXPECT_EQ(linha.at(5), reaisListagemLogs(c.vendas).toString());
        EXPECT_EQ(linha.at(7), c.lucro) << c.vendas << " " << c.custo;
        EXPECT_EQ(linha.at(8),
                  (reaisListagemLogs(c.vendas) - reaisListagemLogs(c.custo)).toString());
    }
}

// In the plain listing the groups sum to 7.00 + 6.00 + 4.00 + 1.50 = 18.50, and 7.00 / 18.50 is
// 37.84%. The suites count LIMPEZA as -4.00, so the total is 10.50 and BEBIDAS rises to 66.67%;
// the positive shares then add up to more than 100.
TEST_F(ListagemLogsTest, GroupSummariesByMember) {
    LinhaLog devolvido = itemListagemLogs("6", 4.00, 2.00, -1, "LIMPEZA");
    // Overrides the -4.00 that the helper computes, so that only the quantity shows the return.
    devolvido.total = reaisListagemLogs(4.00); // a returned quantity written with a positive total
    const QList<LinhaLog> linhas = {
        itemListagemLogs("1", 2.00, 1.00, 1, "MERCEARIA"),
        itemListagemLogs("2", 7.00, 5.00, 1, " BEBIDAS "),
        itemListagemLogs("3", 4.00, 2.00, 1, "MERCEARIA"),
        itemListagemLogs("4", 1.50, 1.00, 1, ""),
        eventoListagemLogs(54, 100.00),
        devolvido,
    };
    // The plain listings: largest first; the suites: by name, a returned quantity taking off,
    // no share for a negative group. Shares show two decimals.
    const struct {
        M membro;
        QStringList linhas;
    } casos[] = {
        {M::Simples,
         {"BEBIDAS|7.00|37.84", "MERCEARIA|6.00|32.43", "LIMPEZA|4.00|21.62",
          "Sem Código|1.50|8.11", "Total|18.50|100.00"}},
        {M::Cupons,
         {"BEBIDAS|7.00|66.67", "LIMPEZA|-4.00|0", "MERCEARIA|6.00|57.14", "Sem Código|1.50|14.29",
          "Total|10.50|100.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(nome(c.membro));
        const ResumoListagem r = listar(c.membro, linhas);
        QStringList obtidas;
        for (const QStringList& l : linhasGrupos(c.membro, r))
            obtidas << l.join(QLatin1Char('|'));
        EXPECT_EQ(obtidas, c.linhas);
    }
    // Nothing sold: every share is 0.
    QStringList vazio;
    // An empty summary still gives the ungrouped row and the total row, with the share written "0"
    // without decimals.
    for (const QStringList& l : linhasGrupos(M::Simples, ResumoListagem{}))
        vazio << l.join(QLatin1Char('|'));
    EXPECT_EQ(vazio, QStringList({"Sem Código|0.00|0", "Total|0.00|0"}));
}

TEST_F(ListagemLogsTest, ThePlainListingsSummaryRow) {
    // 10.00 at cost 8 twice and 9.00 at cost 10 twice; a cost-free item costs its price.
    const QList<LinhaLog> linhas = {
        itemListagemLogs("1", 10.00, 8.00, 2), itemListagemLogs("2", 9.00, 10.00, 2),
        itemListagemLogs("3", 5.00, 0, 1), eventoListagemLogs(54, 43.00)};
    // Sales are 20.00 + 18.00 + 5.00 = 43.00 and cost is 16.00 + 20.00 + 5.00 = 41.00, leaving
    // 2.00. From these come the three ratios below: 2.00 / 41.00 = 4.88%, 41.00 / 43.00 = 95.35%
    // and 43.00 / 41.00 = 1.05.
    const ResumoListagem r = listar(M::Simples, linhas);
    const auto criterios = [](FiltroLogs::Setor setor, bool item38) {
        CriteriosListagem c;
        c.setor = setor;
        c.item38 = item38;
        return c;
    };
    using S = FiltroLogs::Setor;
    const struct {
        M membro;
        CriteriosListagem criterios;
        QStringList linha;
    } casos[] = {
        // All groups: the groups report's figures, computed with or without "Grup&os".
        {M::Simples,
         criterios(S::Todos, false),
         {"", "", "", "", "", "43.00", "4.88", "", "2.00", "41.00"}},
        {M::Simples,
         criterios(S::Nenhum, false),
         {"", "", "", "", "", "43.00", "4.88", "", "2.00", "41.00"}},
        // One group: cost over sales.
        {M::Simples,
         criterios(S::Grupo, false),
         {"0.00", "0.00", "0.00", "0.00", "0.00", "43.00", "95.35%", "0.00", "2.00", "41.00"}},
        // The season listing: sales over cost, unless item 38 keeps the groups report's.
        {M::Sazonal,
         criterios(S::Todos, false),
         {"", "", "", "", "", "43.00", "1.05", "", "2.00", "41.00"}},
        {M::Sazonal,
         criterios(S::Todos, true),
         {"", "", "", "", "", "43.00", "4.88", "", "2.00", "41.00"}},
        {M::Sazonal, criterios(S::Grupo, false), QStringList(10)},
    };
    // One listing serves all the cases, since linhaResumo chooses the ratio and the empty cells
    // from the member and criteria passed to it.
    for (const auto& c : casos) {
        SCOPED_TRACE(nome(c.membro));
        EXPECT_EQ(linhaResumo(c.membro, r, c.criterios), c.linha);
    }
    // Sales a quarter above cost.
    EXPECT_EQ(
        linhaResumo(M::Sazonal, listar(M::Sazonal, {itemListagemLogs("1", 12.50, 10.00, 1)}), {})
            .at(6),
        "1.25");
}

// Each ratio keeps its own format when its divisor is zero: cost over sales has a percent sign,
// the others do not.
TEST_F(ListagemLogsTest, ZeroDivisorsShowZero) {
    const ResumoListagem nada;
    CriteriosListagem grupo;
    grupo.setor = FiltroLogs::Setor::Grupo;
    EXPECT_EQ(linhaResumo(M::Simples, nada, grupo).at(6), "0.00%");
    EXPECT_EQ(linhaResumo(M::Simples, nada, {}).at(6), "0.00");
    EXPECT_EQ(linhaResumo(M::Sazonal, nada, {}).at(6), "0.00");
    EXPECT_EQ(linhaResumo(M::Cupons, nada, {}).at(6), "0.00%");
    CriteriosListagem grupos;
    grupos.grupos = true;
    EXPECT_EQ(linhaResumo(M::Cupons, nada, grupos).at(6), "0.00");
    // A selection without a sale total has sales of 0.
    const ResumoListagem r = listar(M::Cupons, {itemListagemLogs("1", 5.00, 4.00, 1)});
    // Without a code 99 line the sales stay at 0, so the item's cost of 4.00 appears as a loss of
    // 4.00. The slice covers indexes 5 to 9, from sales to cost.
    EXPECT_EQ(linhaResumo(M::Cupons, r, {}).mid(5, 5),
              QStringList({"0.00", "0.00%", "", "-4.00", "4.00"}));
}

} // namespace
