/*
 * Checks the operating result: which account codes count as sub-accounts, how a typed column
 * splits into sales and expenses, the share one takes of the other, and the expenses summed from
 * the database. The first three run over tables of cases and need no store. The database tests
 * share a fixture whose setup opens a store and fills in chart accounts, after which each test
 * adds its own movements and compares the sums for a period. One test looks at query plans instead
 * of sums.
 */
#include "analysis/resultado_operacional.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "setup/operacional_demo.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The part before the dot must be above zero and the decimals must not be all zeros, so "1.05"
// passes while "2.00" is just account 2. Outer blanks and a trailing letter are tolerated.
TEST(ResultadoOperacional, SubAccountsAreDecimalCodesAboveOne) {
    const struct {
        const char* codigo;
        bool conta;
    } casos[] = {{"1.1", true},  {"2.3", true},   {"10.10", true}, {" 2.3 ", true},
                 {"1.05", true}, {"2.3A", true},  {"1", false},    {"2", false},
                 {"2.0", false}, {"2.00", false}, {"0.5", false},  {"", false},
                 {"A.1", false}, {".5", false},   {"-2.5", false}, {"5", false}};
    for (const auto& c : casos)
        EXPECT_EQ(contaOperacional(QString::fromLatin1(c.codigo)), c.conta) << c.codigo;
}

// The first value is the sales and the rest add up as expenses, with blanks counting as zero:
// 100,00 and 250.50 give 35050 cents. In " 1.234.567 " the dots separate thousands, while in
// "1000.00" the dot is the decimal mark.
TEST(ResultadoOperacional, TheValueColumnReadsAsTypedOrStopsAtTheFirstAmountThatDoesNot) {
    const struct {
        QStringList valores;
        qint64 vendas, despesas; // cents
        // Counted from one with the sales row included, so "abc" in third place gives 3.
        int linha;               // the refused row; 0: read
        const char* erro;        // how the message begins
    } casos[] = {
        {{"1000.00", "", "100,00", "250.50"}, 100000, 35050, 0, ""},
        {{"1.000,00", " 1.234.567 ", "0,5"}, 100000, 123456750, 0, ""},
        {{"", ""}, 0, 0, 0, ""},
        {{"1000.00", "100.00", "abc", "250.50"}, 0, 0, 3, "Valor: \"abc\" "},
        {{"1000.00", "-50"}, 0, 0, 2, "Valor: \"-50\" "},
        {{"12,3,4", "1"}, 0, 0, 1, "Valor: \"12,3,4\" "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valores.join(';').toStdString());
        const ColunaResultado r = lerColunaResultado(c.valores, QStringLiteral("Valor"));
        EXPECT_EQ(r.linha, c.linha);
        if (c.linha == 0)
            EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        else
            EXPECT_TRUE(r.erro.startsWith(QString::fromUtf8(c.erro))) << r.erro.toStdString();
        // A refused row leaves both totals at zero, even when the sales above it could be read.
        EXPECT_EQ(r.vendas, Money::fromCents(c.vendas));
        EXPECT_EQ(r.despesas, Money::fromCents(c.despesas));
    }
}

// The share is text with two decimals, 1 over 3 giving "33.33". Zero sales give an empty text, as
// there is nothing to divide by.
TEST(ResultadoOperacional, Share) {
    const struct {
        qint64 despesas, vendas;
        const char* share;
    } casos[] = {{25000, 100000, "25.00"}, {0, 100000, "0.00"}, {100, 0, ""}, {1, 3, "33.33"}};
    for (const auto& c : casos)
        EXPECT_EQ(percentualTotal(Money::fromCents(c.despesas), Money::fromCents(c.vendas)),
                  QString::fromLatin1(c.share));
}

class DespesasOperacionaisTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString erro;
        ASSERT_TRUE(store.abrirLoja(&erro)) << erro.toStdString();
        // Only 5.1 and 5.2 qualify as sub-accounts here. 7.1 is left out so that a test can post
        // to an account the chart lacks.
        for (const char* c : {"5", "5.1", "5.2", "0.5", "6"})
            db().exec(QStringLiteral("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES (?, 'X')"),
                      {QString::fromLatin1(c)});
    }
    Database& db() { return store.app().mercado(); }
    // The amount is rounded to whole cents because a double times 100 can land just below the
    // intended cent. A saidaEntrada of 0 is an outflow, 1 a receipt.
    void fluxo(const char* data, double valor, const char* conta, int saidaEntrada = 0) {
        db().exec(QStringLiteral("INSERT INTO FLUXO (DATA, DESCRICAO, VALOR, CODIGO_CONTA, "
                                 "SAIDAENTRADA) VALUES (?, 'F', ?, ?, ?)"),
                  {QString::fromLatin1(data), Money::fromCents(qRound64(valor * 100)).toDb(),
                   QString::fromLatin1(conta), saidaEntrada});
    }
    // A baixa of 0 leaves the payable open, and 1 marks it settled.
    void pagar(const char* vencimento, double valor, const char* conta, int baixa = 0) {
        db().exec(QStringLiteral("INSERT INTO CPAGAR (DATAVENCIMENTO, VALOR, CODIGO_CONTA, BAIXA) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(vencimento), Money::fromCents(qRound64(valor * 100)).toDb(),
                   QString::fromLatin1(conta), baixa});
    }
    TestStore store;
};

TEST_F(DespesasOperacionaisTest, SumsOutflowsAndOpenPayablesOfTheSubAccounts) {
    fluxo("2024-03-01", 100.00, "5.1");
    fluxo("2024-03-31 18:00:00", 10.50, "5.2"); // a time on the last day still counts
    fluxo("2024-03-15", 1000.00, "5");          // the account itself
    fluxo("2024-03-15", 700.00, "0.5");
    fluxo("2024-03-15", 300.00, "5.1", 1); // a receipt
    fluxo("2024-02-29", 50.00, "5.1");     // before the period
    fluxo("2024-04-01", 50.00, "5.2");     // after
    fluxo("2024-03-10", 9.00, "7.1");      // not in the chart
    pagar("2024-03-05", 200.00, "5.1");
    pagar("2024-03-06", 20.00, "5.2");
    pagar("2024-03-07", 400.00, "5.1", 1); // settled
    pagar("2024-03-07", 800.00, "5");
    pagar("2024-04-01", 80.00, "5.1");
    const DespesasOperacionais d =
        despesasOperacionais(db(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Paid is 100.00 + 10.50 and payable is 200.00 + 20.00; every other row fails one condition.
    EXPECT_EQ(d.pagas, Money::fromCents(11050));
    EXPECT_EQ(d.aPagar, Money::fromCents(22000));

    // Swapping the dates would find the payables of 5 and 6 March, so the zero below shows that a
    // reversed period stays empty.
    const DespesasOperacionais invertido =
        despesasOperacionais(db(), QDate(2024, 3, 10), QDate(2024, 3, 5));
    EXPECT_TRUE(invertido.pagas.isZero());
    EXPECT_TRUE(invertido.aPagar.isZero());
}

TEST_F(DespesasOperacionaisTest, NoSubAccountsNoMovementGiveZero) {
    // Removes 5.1, 5.2 and 0.5 but keeps 5, whose outflow must not count by itself.
    db().exec(QStringLiteral("DELETE FROM DESPESAS WHERE CODIGO LIKE '%.%'"));
    fluxo("2024-03-01", 100.00, "5");
    const DespesasOperacionais d =
        despesasOperacionais(db(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_TRUE(d.pagas.isZero());
    EXPECT_TRUE(d.aPagar.isZero());
}

TEST_F(DespesasOperacionaisTest, EachTableIsReadThroughItsIndex) {
    if (db().onServer()) GTEST_SKIP() << "plans pinned on SQLite";
    const QVariantList periodo{QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01")};
    const PlanoConsulta fluxoPlano = db().plano(QString::fromLatin1(kSomaFluxoPorConta), periodo);
    EXPECT_TRUE(fluxoPlano.indices.contains("FLUXO_SAIDA_DATA")) << fluxoPlano.texto.toStdString();
    // Finding the index in the plan does not rule out a full scan elsewhere in the same statement,
    // so both are checked.
    EXPECT_TRUE(fluxoPlano.varreduras.isEmpty()) << fluxoPlano.texto.toStdString();
    const PlanoConsulta cpagarPlano = db().plano(QString::fromLatin1(kSomaCpagarPorConta), periodo);
    EXPECT_TRUE(cpagarPlano.indices.contains("CPAGAR_ABERTAS_VENCIMENTO"))
        << cpagarPlano.texto.toStdString();
    EXPECT_TRUE(cpagarPlano.varreduras.isEmpty()) << cpagarPlano.texto.toStdString();
}

TEST_F(DespesasOperacionaisTest, TheDemoHasPaidAndOpenExpensesThisMonth) {
    // The demo data and the period take the same day from the store's clock, so they cannot fall
    // in different months.
    const QDate hoje = store.app().clock().today();
    QString erro;
    ASSERT_TRUE(criarOperacionalDemo(store.app().paths(), hoje, &erro)) << erro.toStdString();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    const DespesasOperacionais d =
        despesasOperacionais(db(), primeiro, primeiro.addMonths(1).addDays(-1));
    EXPECT_FALSE(d.pagas.isZero());
    EXPECT_FALSE(d.aPagar.isZero());
    // The store's own accounts stay as they were.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM DESPESAS WHERE CODIGO = '5'")).toInt(), 1);
}

} // namespace
