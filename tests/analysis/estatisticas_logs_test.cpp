// The statistics of a sales-log search over small month files.

#include "analysis/estatisticas_logs.h"
#include "analysis/logs_mes.h"
#include "platform/db.h"
#include "support/logs_teste.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using Conjunto = ConjuntoEstatisticas;

// Checks the sums, rankings and not-found lists that a log search yields over one month's LOGS
// table, and the query plans behind them. A test builds rows, hands them to gravar, which writes
// and opens the month, and passes the query made by busca to the functions under test. Results are
// joined into text lines, so a comparison covers order and formatting as well as amounts. Most
// cases run against two sets of rules: Simples, which ignores cancellations, and Torvale, which
// takes cancelled coupons back. gravar must come before any query, because it is what opens both
// databases.
const QDate kDiaEstatisticas(2026, 3, 10);

// Rounding to the nearest cent absorbs the binary error of the product, so expected totals can be
// written as exact decimals.
Money reaisEstatisticas(double valor) {
    return Money::fromCents(qRound64(valor * 100));
}

// Leaves checkout, hour and coupon number at their defaults; tests that depend on those set them
// on the returned row. The total follows the sign of the quantity, while the cost follows the sign
// of the price.
LinhaLog vendaEstatisticas(const char* codigo, double quantidade, double preco,
                           const char* descricao = "ITEM", int operacao = 62) {
    LinhaLog l;
    l.data = kDiaEstatisticas;
    l.operacao = operacao;
    l.codigo = QString::fromLatin1(codigo);
    l.descricao = QString::fromLatin1(descricao);
    l.quantidade = quantidade;
    l.preco = reaisEstatisticas(preco);
    l.custo = reaisEstatisticas(preco / 2);
    l.total = reaisEstatisticas(quantidade * preco);
    return l;
}

// A row without code, quantity or price: it carries just what the sums by day, checkout and hour
// need.
LinhaLog eventoEstatisticas(int maquina, int operacao, double total, const char* hora = "10:00:00",
                            QDate dia = kDiaEstatisticas) {
    LinhaLog l;
    l.maquina = maquina;
    l.data = dia;
    l.hora = QString::fromLatin1(hora);
    l.operacao = operacao;
    l.total = reaisEstatisticas(total);
    return l;
}

// Keeps the order of the groups, so comparing the result also checks how they were sorted.
QStringList textos(const std::vector<SomaPorChave>& somas) {
    QStringList t;
    for (const SomaPorChave& s : somas)
        t << s.chave + QLatin1Char('=') + s.total.toString();
    return t;
}

QStringList juntarEstatisticas(const QList<QStringList>& linhas) {
    QStringList t;
    for (const QStringList& l : linhas)
        t << l.join(QLatin1Char('|'));
    return t;
}

// Holds one month file and one scratch database in a temporary folder. The month is replaced by
// each gravar, while the scratch database stays open for the whole test, so what one run leaves in
// it is there for the next.
class EstatisticasLogs : public ::testing::Test {
protected:
    // Can be called several times in a test, each call replacing the month entirely. A failed
    // assertion here returns from this helper but does not stop the calling test.
    void gravar(const QList<LinhaLog>& linhas) {
        // The month must be closed before its file is removed, or mes would still hold the old
        // file when the new one is written.
        mes.close();
        QFile::remove(caminho());
        gravarLogs(caminho(), linhas);
        ASSERT_TRUE(abrirMesLogs(mes, caminho()));
        // Once estat is open the test on the left is enough, so the scratch database is created by
        // the first call and kept by later ones.
        ASSERT_TRUE(estat.isOpen() ||
                    estat.open(dir.filePath(QStringLiteral("ESTAT1.MDB")), Database::Open::Create));
    }
    QString caminho() const { return dir.filePath(QStringLiteral("0326.MDB")); }

    static FiltroLogs mesInteiro() {
        FiltroLogs f;
        f.de = QDate(2026, 3, 1);
        f.ate = QDate(2026, 3, 31);
        return f;
    }
    // Builds the query from the filter alone, without a database. When the filter gives no query,
    // the expectation fails and an empty query is returned, so the test goes on to report instead
    // of throwing on an empty optional.
    static ConsultaLogs busca(const FiltroLogs& f = mesInteiro()) {
        const auto c = consultaListagem(f);
        EXPECT_TRUE(c.has_value());
        return c.value_or(ConsultaLogs{});
    }

    // Declared before the databases so that it is destroyed after them: members go in reverse
    // order, and the folder is removed once they are gone.
    QTemporaryDir dir;
    Database mes, estat;
};

// Each code on its own checkout: which checkouts a set counts, each with its single row.
TEST_F(EstatisticasLogs, EachSetCountsItsCodesAndCheckoutsWithOneSale) {
    // Pairs of operation and total; the position in the list gives the checkout. Operation 1 lands
    // on checkout 3, 48 on 4, 62 on 7 and 5 on 12, and these four add up to 1 + 1 + 1 + 2.50 =
    // 5.50. The codes 0, -1, 49, 61, 63, 70 and 99 must leave no group behind.
    const std::pair<int, double> codigos[] = {{0, 1},  {-1, 1}, {1, 1},   {48, 1},
                                              {49, 1}, {61, 1}, {62, 1},  {63, 1},
                                              {70, 1}, {99, 1}, {70, -3}, {5, 2.5}};
    QList<LinhaLog> linhas;
    int maquina = 0;
    for (const auto& [codigo, total] : codigos)
        linhas << eventoEstatisticas(++maquina, codigo, total);
    gravar(linhas);
    const struct {
        Conjunto conjunto;
        QStringList caixas;
        const char *dia, *hora;
    } casos[] = {
        // Tender rows (1 to 48) that carry a TOTAL are counted as sales: checkouts 3, 4 and 12.
        {Conjunto::Simples, {"12=2.50", "3=1.00", "4=1.00", "7=1.00"}, "10=5.50", "10:00=5.50"},
        // A cancellation (70) that is no cancelled coupon's takes nothing off.
        {Conjunto::Torvale, {"12=2.50", "3=1.00", "4=1.00", "7=1.00"}, "10=5.50", "10:00=5.50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.conjunto));
        // Checkouts come by falling total, equal totals by checkout number: 12 leads with 2.50,
        // then 3, 4 and 7 with 1.00 each.
        EXPECT_EQ(textos(somasPorCaixa(mes, busca(), c.conjunto)), c.caixas);
        EXPECT_EQ(textos(somasPorDia(mes, busca(), c.conjunto)), QStringList{c.dia});
        EXPECT_EQ(textos(somasPorHora(mes, busca(), c.conjunto)), QStringList{c.hora});
    }
}

// The suite's coupons as its point of sale writes them: an item cancelled within a coupon (its
// negative line, then a cancellation with the amount) and a coupon cancelled whole.
TEST_F(EstatisticasLogs, TheSuitesSumsKeepOnlyTheSalesThatStand) {
    const auto linha = [](int maquina, int operacao, double total, const char* hora,
                          const char* descricao = "ITEM", int dia = 10) {
        LinhaLog l = eventoEstatisticas(maquina, operacao, total, hora, QDate(2026, 3, dia));
        l.descricao = QString::fromLatin1(descricao);
        return l;
    };
    // Checkout 1 gives 10 - 10 + 4 = 4.00; its 70 without description repeats an amount the
    // negative line has already taken off, so it must change nothing. Checkout 2 sells 5.00 and
    // the 70 described as CUPOM CANCELADO takes it back. No coupon numbers are set, so that
    // cancellation has just its own amount to go by.
    gravar({linha(1, 62, 10, "09:10:00"), linha(1, 62, -10, "09:10:05"),
            linha(1, 70, 10, "09:10:05", ""), linha(1, 62, 4, "09:10:10"),
            linha(1, 99, 0, "09:10:20", ""), linha(2, 62, 5, "11:20:00"),
            linha(2, 99, 0, "11:20:10", ""), linha(2, 70, 5, "11:20:30", "CUPOM CANCELADO"),
            linha(3, 62, 3, "10:00:00", "ITEM", 11)});
    // Before, the cancellations added their amounts as sales: 24.00 on the 10th.
    EXPECT_EQ(textos(somasPorDia(mes, busca(), Conjunto::Torvale)),
              QStringList({"10=4.00", "11=3.00"}));
    // A checkout whose sales were all cancelled keeps its row at 0.00 instead of disappearing, and
    // sorts last.
    EXPECT_EQ(textos(somasPorCaixa(mes, busca(), Conjunto::Torvale)),
              QStringList({"1=4.00", "3=3.00", "2=0.00"}));
    // Hours stay in time order whatever their totals, unlike the checkouts above.
    EXPECT_EQ(textos(somasPorHora(mes, busca(), Conjunto::Torvale)),
              QStringList({"09:00=4.00", "10:00=3.00", "11:00=0.00"}));
}

// A coupon cancelled whole takes back its own rows at their hours, wherever its cancellation
// falls: a search by hours that holds its items and not the cancellation counts none of it, and
// one that holds only the cancellation takes nothing from the other sales.
TEST_F(EstatisticasLogs, ACancelledCouponTakesBackItsItemsAtTheirOwnHours) {
    // Gives each row its coupon number, which ties a cancellation to the items it takes back.
    const auto linha = [](int operacao, double total, const char* hora, int cupom,
                          const char* descricao = "ITEM") {
        LinhaLog l = eventoEstatisticas(2, operacao, total, hora);
        l.descricao = QString::fromLatin1(descricao);
        l.cupom = cupom;
        return l;
    };
    // Coupon 1 sells 300.00 + 39.91 = 339.91 within the minute 07:00 and is cancelled at 07:01:00.
    // Coupons 2 and 3 stand, leaving 20.00 at 07:00 and 5.00 at 08:00.
    gravar({linha(62, 300, "07:00:41", 1), linha(62, 39.91, "07:00:55", 1),
            linha(99, 0, "07:00:58", 1, ""), linha(70, 339.91, "07:01:00", 1, "CUPOM CANCELADO"),
            linha(62, 20, "07:30:00", 2), linha(62, 5, "08:10:00", 3)});
    // The second case starts after the items of coupon 1 but includes its cancellation; taking off
    // 339.91 there would push 25.00 below zero. The third ends with the minute 07:00, so it holds
    // both items and not the cancellation, and must still show 0.00.
    const struct {
        const char *de, *ate;
        QStringList dias, horas;
    } casos[] = {
        {"00:00", "23:59", {"10=25.00"}, {"07:00=20.00", "08:00=5.00"}},
        {"07:01", "23:59", {"10=25.00"}, {"07:00=20.00", "08:00=5.00"}},
        {"00:00", "07:00", {"10=0.00"}, {"07:00=0.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + "-" + c.ate);
        FiltroLogs f = mesInteiro();
        f.horaDe = QString::fromLatin1(c.de);
        f.horaAte = QString::fromLatin1(c.ate);
        EXPECT_EQ(textos(somasPorDia(mes, busca(f), Conjunto::Torvale)), c.dias);
        EXPECT_EQ(textos(somasPorHora(mes, busca(f), Conjunto::Torvale)), c.horas);
        // All rows are on checkout 2, so its total equals the day's: mid(3) drops the "10=" of
        // "10=25.00" and leaves the amount.
        EXPECT_EQ(textos(somasPorCaixa(mes, busca(f), Conjunto::Torvale)),
                  QStringList{"2=" + c.dias.first().mid(3)});
    }
}

TEST_F(EstatisticasLogs, DaysAndHoursGroupAndSort) {
    // The 2nd sums to 3 + 17 = 20.00 within one hour, and the 31st to 3 + 50 = 53.00 over two
    // hours and two checkouts.
    gravar({eventoEstatisticas(1, 62, 3, "09:05:10", QDate(2026, 3, 2)),
            eventoEstatisticas(1, 62, 17, "09:59:59", QDate(2026, 3, 2)),
            eventoEstatisticas(2, 62, 100, "10:00:00", QDate(2026, 3, 15)),
            eventoEstatisticas(2, 62, 3, "23:59:30", QDate(2026, 3, 31)),
            eventoEstatisticas(3, 62, 50, "12:00:00", QDate(2026, 3, 31))});
    // Days are ordered by falling total, not by date, and keep their leading zero.
    EXPECT_EQ(textos(somasPorDia(mes, busca(), Conjunto::Simples)),
              QStringList({"15=100.00", "31=53.00", "02=20.00"}));
    // By the hour of the day (seconds and minutes apart in one hour), "23:59" reaching 23:59:30.
    const auto horas = somasPorHora(mes, busca(), Conjunto::Torvale);
    EXPECT_EQ(textos(horas),
              QStringList({"09:00=20.00", "10:00=100.00", "12:00=50.00", "23:00=3.00"}));
    // ordenarPorTotal sorts in place, so a copy is sorted and horas keeps its time order for the
    // lists below.
    auto ordenadas = horas;
    ordenarPorTotal(ordenadas);
    EXPECT_EQ(juntarEstatisticas(linhasSomas(ordenadas)),
              QStringList({"10:00|100.00", "12:00|50.00", "09:00|20.00", "23:00|3.00"}));
    // The lists compare the right-aligned totals as text: a shorter total after a longer one.
    const QStringList itens = itensPorHora(horas);
    EXPECT_EQ(itens, QStringList({"      3.00  23:00     ", "     20.00  09:00     ",
                                  "     50.00  12:00     ", "    100.00  10:00     "}));
    // The best hours are the same items with the largest total first. The padding makes text order
    // agree with the amounts: a space sorts before a digit, so 50.00 stays below 100.00.
    EXPECT_EQ(itensMelhoresHoras(itens).first(), "    100.00  10:00     ");
    EXPECT_EQ(itensMelhoresHoras(itens).last(), "      3.00  23:00     ");
    // Nothing qualifying: no groups at all.
    FiltroLogs vazio = mesInteiro();
    // No row is on checkout 9. The sum must then give an empty list, not a single group of zero.
    vazio.maquina = 9;
    EXPECT_TRUE(somasPorHora(mes, busca(vazio), Conjunto::Simples).empty());
    EXPECT_TRUE(itensPorHora({}).isEmpty());
    EXPECT_TRUE(rotulosHoras({}).isEmpty());
}

TEST_F(EstatisticasLogs, AtMostFifteenHourLabelsSpreadFromFirstToLast) {
    // Labels n hours from "01:00" on, so the number in a label is also its row, counted from 1.
    // Values past 23 are no real hours but serve as row numbers.
    const auto horas = [](int n) {
        QStringList h;
        for (int i = 1; i <= n; ++i)
            h << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral(":00");
        return h;
    };
    // Turns the chosen labels back into row numbers by their first two digits.
    const auto linhas = [](const QStringList& rotulos) {
        QList<int> r;
        for (const QString& t : rotulos)
            r << t.left(2).toInt();
        return r;
    };
    // Up to 15 hours are all labelled. Beyond that the expected rows follow 1 + k * n / 15
    // rounded, for k from 0 to 14: with n = 20, k = 2 gives 1 + 2.67, row 4. With n = 24 the last
    // is 1 + 22.4, row 23, so the final hour can go without a label.
    const struct {
        int n;
        QList<int> linhas;
    } casos[] = {
        {20, {1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {1, {1}},
        {24, {1, 3, 4, 6, 7, 9, 11, 12, 14, 15, 17, 19, 20, 22, 23}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(rotulosHoras(horas(c.n))), c.linhas) << c.n;
}

TEST_F(EstatisticasLogs, APlainRankingByValueQuantityAndProduct) {
    // The quantity stays positive and the total alone is negative, so it is the sign of the total
    // that keeps this row out.
    LinhaLog devolvido = vendaEstatisticas("000000000001", 1, 2.00);
    devolvido.total = reaisEstatisticas(-2.00); // taken back: left out of the rankings
    // What ranks is 6.00 + 2.50 + 10.00 + 2.00 = 20.50 over 3 + 1 + 1 + 0.5 = 5.5 units. By value,
    // product 2 leads with 10.00 / 20.50 = 48.780 percent.
    gravar({vendaEstatisticas("000000000001", 3, 2.00), vendaEstatisticas("000000000001", 1, 2.50),
            vendaEstatisticas("000000000002", 1, 10.00), devolvido,
            vendaEstatisticas("000000000003", 0.5, 4.00),
            vendaEstatisticas("000000000001", 1, 2.00, "ITEM", 70)}); // no cancellation counted
    const MaisVendidos r = maisVendidos(mes, busca(), Conjunto::Simples);
    // A product at two prices: two rows by value and by quantity, one by product.
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porValor, Participacao::Valor, true)),
              QStringList({"000000000002|ITEM|1.000|10.00|48.780|5.00|10.00",
                           "000000000001|ITEM|3.000|6.00|29.268|1.00|2.00",
                           "000000000001|ITEM|1.000|2.50|12.195|1.25|2.50",
                           "000000000003|ITEM|0.500|2.00|9.756|2.00|4.00"}));
    // The same rows with shares of 5.5 units: 3 / 5.5 is 54.545. The two rows of one unit tie at
    // 18.182 and follow the product code.
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porQuantidade, Participacao::Quantidade, true)),
              QStringList({"000000000001|ITEM|3.000|6.00|54.545|1.00|2.00",
                           "000000000001|ITEM|1.000|2.50|18.182|1.25|2.50",
                           "000000000002|ITEM|1.000|10.00|18.182|5.00|10.00",
                           "000000000003|ITEM|0.500|2.00|9.091|2.00|4.00"}));
    // Merging the prices gives product 1 its 4 units and 8.50, a share of 4 / 5.5 = 72.727. The
    // last argument drops the cost and price columns, which have no single value once prices are
    // merged.
    EXPECT_EQ(
        juntarEstatisticas(linhasRanking(r.porProduto, Participacao::Quantidade, false)),
        QStringList({"000000000001|ITEM|4.000|8.50|72.727", "000000000002|ITEM|1.000|10.00|18.182",
                     "000000000003|ITEM|0.500|2.00|9.091"}));
    // Nothing not found: an empty row and the totals.
    EXPECT_EQ(juntarEstatisticas(
                  linhasNaoEncontrados(naoEncontrados(mes, estat, busca(), Conjunto::Simples))),
              QStringList({"||", "TOTAIS|0.000|0.00"}));
}

TEST_F(EstatisticasLogs, TheSuiteRanksNegativesAndSkipsCancelledCoupons) {
    // A 70 that carries a product and is not described as CUPOM CANCELADO ranks here, unlike in
    // the plain set. The amounts sum to 6 - 9 + 5 - 5 = -3.00, and dividing by that negative sum
    // flips the signs: 6 / -3 is -200 percent and -9 / -3 is 300.
    gravar({vendaEstatisticas("000000000001", 2, 3.00),
            vendaEstatisticas("000000000001", -3, 3.00, "ITEM", 70),
            vendaEstatisticas("000000000002", 1, 5.00), vendaEstatisticas("000000000002", -1, 5.00),
            vendaEstatisticas("000000000004", 1, 1.00, "CUPOM CANCELADO"),
            vendaEstatisticas("000000000005", 1, 1.00, "CUPOM CANCELADO", 70)});
    const MaisVendidos r = maisVendidos(mes, busca(), Conjunto::Torvale);
    // The negative rows rank with price and total negative (a negative quantity is a group of
    // its own, at the negated price).
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porValor, Participacao::Valor, true)),
              QStringList({"000000000001|ITEM|2.000|6.00|-200.000|1.50|3.00",
                           "000000000002|ITEM|1.000|5.00|-166.667|2.50|5.00",
                           "000000000002|ITEM|-1.000|-5.00|166.667|2.50|-5.00",
                           "000000000001|ITEM|-3.000|-9.00|300.000|1.50|-3.00"}));
    // Quantities are held in whole thousandths, so -3000 is -3.000 units; the most negative
    // quantity ranks last.
    EXPECT_EQ(r.porQuantidade.back().milesimos, -3000);
    // Per product: product 2 sums to nothing and is left out.
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porProduto, Participacao::Quantidade, false)),
              QStringList({"000000000001|ITEM|-1.000|-3.00|100.000"}));
    // All amounts nothing: no shares.
    gravar({vendaEstatisticas("000000000001", 0, 0)});
    const MaisVendidos zero = maisVendidos(mes, busca(), Conjunto::Torvale);
    // With a sum of zero there is nothing to divide by: the share column is left blank, but the
    // row itself stays.
    EXPECT_EQ(juntarEstatisticas(linhasRanking(zero.porValor, Participacao::Valor, true)),
              QStringList({"000000000001|ITEM|0.000|0.00||0.00|0.00"}));
    // The ranking by product leaves out a product whose quantities sum to zero, even when it is
    // the one product sold.
    EXPECT_TRUE(zero.porProduto.empty());
}

// The suite's coupons as its point of sale writes them: a cancelled item's line keeps the quantity
// sold with price and total negative, then a cancellation without product; a coupon cancelled
// whole is one row naming its checkout, day and number.
TEST_F(EstatisticasLogs, TheSuitesRankingsKeepOnlyTheItemsThatStand) {
    // A cancelled item is written with a negative price, which makes the total negative while the
    // quantity stays as sold.
    const auto item = [](const char* codigo, double quantidade, double preco, int maquina,
                         int cupom, int dia = 10) {
        LinhaLog l = vendaEstatisticas(codigo, quantidade, preco);
        l.maquina = maquina;
        l.cupom = cupom;
        l.data = QDate(2026, 3, dia);
        // The cost is taken from the absolute price, so the line that cancels an item has the same
        // positive cost as the sale: 2.50 for both 5.00 and -5.00.
        l.custo = reaisEstatisticas(std::abs(preco) / 2);
        return l;
    };
    const auto evento = [](int maquina, int operacao, double total, int cupom,
                           const char* descricao = "") {
        LinhaLog l = eventoEstatisticas(maquina, operacao, total);
        l.cupom = cupom;
        l.descricao = QString::fromLatin1(descricao);
        return l;
    };
    // Coupon 6 of checkout 1 on the 10th is cancelled whole, taking back one unit of product 1 and
    // two of product 2. The same number on checkout 2 and on the 11th belongs to other coupons and
    // must stand. Product 1 is left with 2 + 4 + 1 = 7 units, or 21.00.
    gravar({item("000000000001", 2, 3.00, 1, 5), item("000000000002", 1, 5.00, 1, 5),
            item("000000000002", 1, -5.00, 1, 5), evento(1, 70, 5, 5), evento(1, 99, 6, 5),
            item("000000000001", 1, 3.00, 1, 6), item("000000000002", 2, 5.00, 1, 6),
            evento(1, 99, 13, 6), evento(1, 70, 13, 6, "CUPOM CANCELADO"),
            item("000000000001", 4, 3.00, 2, 6), item("000000000001", 1, 3.00, 1, 6, 11)});
    // The cancelled item has quantity 1 in the log but ranks as -1.000, the sign coming from its
    // amount. That lets product 2 sum to zero units and drop out of the ranking by product. Shares
    // are over 21 + 5 - 5 = 21.00, so 5 / 21 is 23.810.
    const MaisVendidos r = maisVendidos(mes, busca(), Conjunto::Torvale);
    // Before, product 1 sold 8 and product 2 four; the item's cancellation ranked 5.00 without a
    // code.
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porValor, Participacao::Valor, true)),
              QStringList({"000000000001|ITEM|7.000|21.00|100.000|1.50|3.00",
                           "000000000002|ITEM|1.000|5.00|23.810|2.50|5.00",
                           "000000000002|ITEM|-1.000|-5.00|-23.810|2.50|-5.00"}));
    EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porProduto, Participacao::Quantidade, false)),
              QStringList({"000000000001|ITEM|7.000|21.00|100.000"}));
}

TEST_F(EstatisticasLogs, NotFoundItemsAreListedApartWithExactTotals) {
    // Both sets must agree on these rows. estat stays open over the two passes, so rows kept from
    // the first would double the count checked at the end of the second.
    for (const Conjunto conjunto : {Conjunto::Simples, Conjunto::Torvale}) {
        SCOPED_TRACE(int(conjunto));
        LinhaLog devolvido = vendaEstatisticas("000000000009", 1, 3.00, "NAO ENCONTRADO");
        devolvido.total = reaisEstatisticas(-3.00);
        // Product 1 not found adds up to 1 + 2 + 0.5 = 3.500 units and 7.00. The sale described as
        // ARROZ has the same code but is a product found, so rows are told apart by description
        // and not by code.
        gravar({vendaEstatisticas("000000000001", 1, 2.00, "PRODUTO NAO ENCONTRADO"),
                vendaEstatisticas("000000000001", 2, 2.00, "PRODUTO NAO ENCONTRADO"),
                vendaEstatisticas("000000000001", 0.5, 2.00, "PRODUTO NAO ENCONTRADO"), devolvido,
                vendaEstatisticas("000000000001", 1, 2.00, "ARROZ"),
                vendaEstatisticas("000000000007", 1, 2.00, "nao encontrado")}); // case matters
        const MaisVendidos r = maisVendidos(mes, busca(), conjunto);
        // The row taken back is listed with its quantity as written, 1.000, and its negative
        // total. The totals are then 3.5 + 1 = 4.500 units and 7.00 - 3.00 = 4.00.
        EXPECT_EQ(
            juntarEstatisticas(linhasNaoEncontrados(naoEncontrados(mes, estat, busca(), conjunto))),
            QStringList({"000000000001|3.500|7.00", "000000000009|1.000|-3.00", "||",
                         "TOTAIS|4.500|4.00"}));
        // Never ranked, also under a registered product's code.
        EXPECT_EQ(juntarEstatisticas(linhasRanking(r.porProduto, Participacao::Quantidade, false)),
                  QStringList({"000000000001|ARROZ|1.000|2.00|50.000",
                               "000000000007|nao encontrado|1.000|2.00|50.000"}));
        EXPECT_EQ(r.porValor.size(), 2u);
        // The scratch table holds this run's rows only.
        EXPECT_EQ(estat.scalar(QStringLiteral("SELECT COUNT(*) FROM NAO_ENCONTRADOS")).toInt(), 4);
    }
}

TEST_F(EstatisticasLogs, TheSearchsFiltersHold) {
    const auto linha = [](int maquina, const char* hora, const char* grupo, double valor) {
        LinhaLog l = vendaEstatisticas("000000000001", 1, valor);
        l.maquina = maquina;
        l.hora = QString::fromLatin1(hora);
        l.grupo = QString::fromLatin1(grupo);
        return l;
    };
    // The values 1, 2, 4 and 8 give a different sum for each choice of rows, so a total shows
    // exactly which ones a filter let through: 6.00 can come from the two rows of checkout 2
    // alone.
    gravar({linha(1, "09:00:00", "MERCEARIA", 1), linha(2, "09:30:00", "BEBIDAS", 2),
            linha(2, "15:00:00", "MERCEARIA", 4), linha(1, "16:00:00", "BEBIDAS", 8)});
    FiltroLogs caixa = mesInteiro();
    caixa.maquina = 2;
    FiltroLogs tarde = mesInteiro();
    tarde.horaDe = QStringLiteral("10:00");
    FiltroLogs grupo = mesInteiro();
    grupo.setor = FiltroLogs::Setor::Grupo;
    grupo.grupo = QStringLiteral("BEBIDAS");
    // No row has this product, so each statistic must come out empty and sum to 0.00.
    FiltroLogs produto = mesInteiro();
    produto.produtos = {QStringLiteral("000000000002")};
    const struct {
        const char* nome;
        FiltroLogs filtro;
        const char* total; // of the day, the checkouts, the hours and the value ranking
    } casos[] = {{"checkout", caixa, "6.00"},
                 {"hours", tarde, "12.00"},
                 {"group", grupo, "10.00"},
                 {"product", produto, "0.00"},
                 {"month", mesInteiro(), "15.00"}};
    // Works on the sums and on the ranking rows alike, as both have a total; an empty list gives
    // the zero of a new Money.
    const auto soma = [](const auto& grupos) {
        Money m;
        for (const auto& g : grupos)
            m += g.total;
        return m.toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ConsultaLogs b = busca(c.filtro);
        EXPECT_EQ(soma(somasPorDia(mes, b, Conjunto::Simples)), c.total);
        EXPECT_EQ(soma(somasPorCaixa(mes, b, Conjunto::Torvale)), c.total);
        EXPECT_EQ(soma(somasPorHora(mes, b, Conjunto::Simples)), c.total);
        EXPECT_EQ(soma(maisVendidos(mes, b, Conjunto::Simples).porValor), c.total);
    }
}

TEST_F(EstatisticasLogs, AFailingStatementThrows) {
    gravar({vendaEstatisticas("000000000001", 1, 1)});
    // Dropping the table makes each statement fail at once. busca is not affected, since it does
    // not read the month.
    mes.exec(QStringLiteral("DROP TABLE LOGS"));
    EXPECT_THROW(somasPorDia(mes, busca(), Conjunto::Simples), DbError);
    EXPECT_THROW(somasPorCaixa(mes, busca(), Conjunto::Simples), DbError);
    EXPECT_THROW(somasPorHora(mes, busca(), Conjunto::Simples), DbError);
    EXPECT_THROW(maisVendidos(mes, busca(), Conjunto::Simples), DbError);
    EXPECT_THROW(naoEncontrados(mes, estat, busca(), Conjunto::Simples), DbError);
    // A sum beyond what it can hold fails while the groups are read, not as their end.
    LinhaLog enorme = eventoEstatisticas(1, 5, 0);
    // One total of 2^62 units fits in 64 signed bits, while two together pass the largest value by
    // one.
    enorme.total = Money::fromUnits(qint64(1) << 62);
    LinhaLog outro = enorme;
    outro.maquina = 2;
    // A different day and checkout with the same hour: each day holds one of the two totals, but
    // the hour 10:00 has to add both.
    outro.data = kDiaEstatisticas.addDays(1);
    // The row at 09:00 forms a good group ahead of the failing one. Were the error taken for the
    // end of the rows, somasPorHora would return that group alone and the loss would go unnoticed.
    // Writing the month again also brings back the table dropped above.
    gravar({eventoEstatisticas(1, 62, 1, "09:00:00"), enorme, outro});
    EXPECT_EQ(somasPorDia(mes, busca(), Conjunto::Simples).size(), 2u);
    EXPECT_THROW(somasPorHora(mes, busca(), Conjunto::Simples), DbError);
}

TEST_F(EstatisticasLogs, QuantitiesShowThreeDecimals) {
    // The sign must survive a whole part of zero: -1 / 1000 is 0 in integers, so "-0.001" cannot
    // get its minus from the whole part. The fraction is padded to three digits, as 7 gives
    // "0.007".
    const std::pair<qint64, const char*> casos[] = {
        {0, "0.000"}, {3500, "3.500"}, {-1, "-0.001"}, {-12345, "-12.345"}, {7, "0.007"}};
    for (const auto& [m, texto] : casos)
        EXPECT_EQ(textoMilesimos(m), texto);
}

// Each statement over a month reads one index that holds every column it needs.
class PlanosEstatisticas : public EstatisticasLogs {
protected:
    // What a plan should show: the one index it reads, whether SQLite sorts in a temporary B-tree,
    // and whether the index covers the statement without going to the table.
    struct Esperado {
        const char* indice;
        bool ordena;
        bool cobre = true;
    };
    // Fails if the plan uses another or a further index, or scans. valores must match the
    // placeholders of sql in number and order.
    void verificar(const char* nome, const QString& sql, const QVariantList& valores, Esperado e) {
        const PlanoConsulta p = mes.plano(sql, valores);
        const std::string texto = p.texto.toStdString();
        EXPECT_EQ(p.indices, QStringList{QLatin1String(e.indice)}) << nome << "\n" << texto;
        EXPECT_TRUE(p.varreduras.isEmpty()) << nome << "\n" << texto;
        // Compared for equality, not just required, so a plan that starts or stops covering shows
        // up either way. The same holds for the sort below.
        EXPECT_EQ(p.texto.contains(QLatin1String("COVERING INDEX ") + e.indice), e.cobre)
            << nome << "\n"
            << texto;
        EXPECT_EQ(p.texto.contains(QLatin1String("TEMP B-TREE")), e.ordena) << nome << "\n"
                                                                            << texto;
    }
};

TEST_F(PlanosEstatisticas, EachStatementReadsOneCoveringIndex) {
    // One row is enough, as the plans are examined and not the results; the call is needed to
    // create the table and its indexes.
    gravar({vendaEstatisticas("000000000001", 1, 1)});
    FiltroLogs caixa = mesInteiro();
    caixa.maquina = 7;
    for (const Conjunto c : {Conjunto::Simples, Conjunto::Torvale}) {
        SCOPED_TRACE(int(c));
        // Days come in the index's order; checkouts and hours are sorted.
        const ConsultaLogs m = busca();
        verificar("days", sqlSomasPorDia(m), m.valores, {"LOGS_ORDEM", false});
        verificar("checkouts", sqlSomasPorCaixa(m), m.valores, {"LOGS_ORDEM", true});
        verificar("hours", sqlSomasPorHora(m), m.valores, {"LOGS_ORDEM", true});
        // The cancellations that name no coupon: few rows, read from the table.
        verificar("cancelled coupons", sqlCanceladosPorDia(m), m.valores,
                  {"LOGS_VENDAS", false, false});
        // A numbered one's own rows, read on its checkout and day.
        verificar("a cancelled coupon's sums",
                  sqlSomasCanceladoPorHora(m),
                  QVariantList{1, "2026-03-10", "10:00:00", 9} + m.valores,
                  {"LOGS_CAIXA", true, false});
        // Ranking sorts even on a covering index, because its groups do not follow the order of
        // the index.
        verificar("ranking", sqlRanking(m, c), m.valores, {"LOGS_VENDAS", true});
        // A cancelled coupon's rows are read backwards from its cancellation, in the index's
        // order.
        const QVariantList cupom{1, "2026-03-10", "10:00:00", "10:00:00", 9};
        // The coupon's values follow those of the search here, while the coupon's sums above take
        // theirs first; swapping them would bind dates and numbers to the wrong placeholders.
        verificar("a cancelled coupon", sqlCupomCancelado(m), m.valores + cupom,
                  {"LOGS_CAIXA", false, false});
        verificar("not found", sqlNaoEncontrados(m, c), m.valores, {"LOGS_VENDAS", false});
        const ConsultaLogs um = busca(caixa);
        verificar("one checkout's days", sqlSomasPorDia(um), um.valores, {"LOGS_CAIXA", false});
        // With the checkout fixed there is a single group, so the sort needed for all checkouts
        // falls away.
        verificar("one checkout", sqlSomasPorCaixa(um), um.valores, {"LOGS_CAIXA", false});
        // Fixing the checkout does not help the hours: grouping by hour across several days still
        // needs a sort.
        verificar("one checkout's hours", sqlSomasPorHora(um), um.valores, {"LOGS_CAIXA", true});
        // The plain set's one code seeks LOGS_VENDAS; the suite's two read the checkout's rows.
        const bool suite = c == Conjunto::Torvale;
        // Reading through LOGS_CAIXA means going to the table for the other columns, so the
        // suite's statement is expected not to be covered while the plain one is.
        verificar("one checkout's ranking", sqlRanking(um, c), um.valores,
                  {suite ? "LOGS_CAIXA" : "LOGS_VENDAS", true, !suite});
        verificar("one checkout's not found", sqlNaoEncontrados(um, c), um.valores,
                  {suite ? "LOGS_CAIXA" : "LOGS_VENDAS", false, !suite});
    }
}

} // namespace
} // namespace kv::test
