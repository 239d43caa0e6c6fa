/*
 * Creates a store for a fixed date, adds demo cheques and staff with criarChequesPessoalDemo, and
 * queries the two databases that hold them. The fixture repeats this for each test, so a test
 * starts from fresh rows and cannot see what another one did. The tests read through their own
 * connections, opened only after the demo function has returned, and mostly check totals and
 * relations between rows rather than exact lists.
 */
#include "finance/schema.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/money.h"
#include "setup/loja.h"
#include "setup/pessoal_demo.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// Fixes today, so that the age limit gives the same date on each run: 399 days before it is
// 2025-02-04.
const QDate kHojePessoal(2026, 3, 10);

class PessoalDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja o;
        o.hoje = kHojePessoal;
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
        ASSERT_TRUE(criarChequesPessoalDemo(store.app().paths(), kHojePessoal, &erro))
            << erro.toStdString();
        ASSERT_TRUE(mercado.openShared(store.data("MERCADO.mdb")));
        ASSERT_TRUE(cheque.openShared(store.data(QString::fromLatin1(kArquivoCheque))));
    }

    // Declared before the two connections so that it is destroyed after them, once both have
    // closed.
    TestStore store;
    Database mercado;
    Database cheque;
};

TEST_F(PessoalDemoTest, ChequesInEverySituationWithTheirCustomersAndNoneDueForThePurge) {
    EXPECT_EQ(mercado.scalar("SELECT COUNT(DISTINCT SITUACAO) FROM FORMAS_DE_PAGAMENTO").toInt(),
              8);
    EXPECT_EQ(mercado
                  .scalar("SELECT COUNT(*) FROM FORMAS_DE_PAGAMENTO f WHERE NOT EXISTS "
                          "(SELECT 1 FROM ADM a WHERE a.RGALUNO = f.matricula)")
                  .toInt(),
              0);
    // The register's automatic purge starts at 400 days: the demo's cheques all stay.
    EXPECT_GE(mercado.scalar("SELECT MIN(DATA_VENCIMENTO) FROM FORMAS_DE_PAGAMENTO").toString(),
              kHojePessoal.addDays(-399).toString(Qt::ISODate));
    EXPECT_EQ(mercado.scalar("SELECT COUNT(DISTINCT SITUACAO) FROM CHEQUES").toInt(), 5);
}

TEST_F(PessoalDemoTest, PrintedChequesCarryTheirAmountInWords) {
    QSqlQuery q = cheque.query("SELECT VALOR, EXTENSO FROM ARQUIVODECHEQUES");
    int n = 0;
    while (q.next()) {
        ++n;
        // The amount in words must stand in parentheses, exactly as built here from VALOR.
        EXPECT_EQ(q.value(1).toString(),
                  QLatin1Char('(') + Money::fromDb(q.value(0)).inWords() + QLatin1Char(')'));
    }
    EXPECT_GT(n, 3);
    EXPECT_EQ(cheque.scalar("SELECT COUNT(*) FROM DADOSDOCHEQUE").toInt(), 1);
}

TEST_F(PessoalDemoTest, EveryMonthOfAnActiveEmployeeBalancesAndHasItsSalaryLine) {
    EXPECT_EQ(mercado.scalar("SELECT COUNT(*) FROM FUNCIONARIOS WHERE EM_ATIVIDADE = 0").toInt(),
              1);
    // Each month's rows carry the month's balance: its credits minus its debits.
    QSqlQuery q = mercado.query(
        "SELECT NUMEROINTERNO, SUBSTR(DATA, 1, 7), SUM(VALORCREDITO) - SUM(VALORDEBITO), "
        "MIN(SALDO), MAX(SALDO), SUM(CASE WHEN DESCRICAO LIKE 'SAL%' THEN 1 ELSE 0 END) "
        "FROM RECEITASDESPESAS GROUP BY NUMEROINTERNO, SUBSTR(DATA, 1, 7)");
    int meses = 0;
    while (q.next()) {
        ++meses;
        SCOPED_TRACE(q.value(0).toString().toStdString() + " " +
                     q.value(1).toString().toStdString());
        // The balance is compared with both MIN and MAX of SALDO, so every row of the month must
        // carry it, not just one of them.
        EXPECT_EQ(q.value(2).toLongLong(), q.value(3).toLongLong());
        EXPECT_EQ(q.value(3).toLongLong(), q.value(4).toLongLong());
        EXPECT_EQ(q.value(5).toInt(), 1);
    }
    // The query gives one row per employee and month, and four times four makes 16. Without this
    // count an empty table would skip the loop and pass.
    EXPECT_EQ(meses, 4 * 4);
    // This month's salary line is not printed yet.
    EXPECT_EQ(mercado
                  .scalar("SELECT COUNT(*) FROM RECEITASDESPESAS WHERE DATA >= ? AND "
                          "DESCRICAO LIKE 'SAL%' AND COALESCE(REGISTRADO, '') = ''",
                          {kHojePessoal.toString("yyyy-MM-01")})
                  .toInt(),
              4);
}

} // namespace
