/*
 * Checks the receivables a demo step writes into a freshly created store by reading the tables
 * back with SQL. The fixture creates the store, opens its main database, runs the older-accounts
 * step, notes the balance of account 01 and then runs the step under test. The tests change
 * nothing: they compare stored totals with sums worked out again from the rows, and the balance
 * with the one noted before.
 */
#include "platform/db.h"
#include "platform/money.h"
#include "setup/contas_antigas_demo.h"
#include "setup/contas_receber_demo.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

const QDate kHojeContasReceber(2026, 3, 10);

class ContasReceberDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpcoesLoja o;
        o.hoje = kHojeContasReceber;
        QString erro;
        ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        ASSERT_TRUE(criarContasAntigasDemo(store.app().paths(), kHojeContasReceber, &erro))
            << erro.toStdString();
        // Read between the two steps: whatever the older accounts did to the balance is already in
        // it, so a later difference belongs to the receivables alone.
        saldoAntes = saldoDoCaixa();
        ASSERT_TRUE(criarContasReceberDemo(store.app().paths(), kHojeContasReceber, &erro))
            << erro.toStdString();
    }

    Money saldoDoCaixa() {
        return Money::fromDb(db.scalar("SELECT SALDO FROM CONTAS WHERE Codigo = '01'"));
    }

    TestStore store;
    Database db;
    Money saldoAntes;
};

TEST_F(ContasReceberDemoTest, EachCustomerOwesWhatItsChequesStillOweAndEachChequeHasItsReceivable) {
    // Column 2 is the total kept in the customer's row, column 3 the same debt summed afresh from
    // CCORRENTE; COALESCE turns a customer without such rows into 0 instead of NULL.
    QSqlQuery q =
        db.query("SELECT c.NOME, c.LIMITE, c.TOTALDEVIDO, (SELECT COALESCE(SUM(VALOR), 0) "
                 "FROM CCORRENTE WHERE CODIGOCLIENTE = c.CODIGO AND SITUACAO <> 1) "
                 "FROM CLIENTES c ORDER BY c.NOME");
    int clientes = 0;
    while (q.next()) {
        ++clientes;
        EXPECT_EQ(Money::fromDb(q.value(2)), Money::fromDb(q.value(3)))
            << q.value(0).toString().toStdString();
    }
    // Without this count an empty customer table would pass, as the loop would compare nothing.
    EXPECT_EQ(clientes, 4);
    // One customer is at its limit, so the window refuses it new cheques.
    EXPECT_EQ(db.scalar("SELECT NOME FROM CLIENTES WHERE TOTALDEVIDO >= LIMITE").toString(),
              "CARLOS EDUARDO SOUZA");
    // Every situation is there.
    EXPECT_EQ(db.textos("SELECT DISTINCT SITUACAO FROM financ ORDER BY SITUACAO"),
              (QStringList{"0", "1", "2", "3", "4"}));
    // Each cheque made one receivable carrying its key; only the cleared one was received.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM financ f JOIN CRECEBER r "
                        "ON r.INDICERECEBER = f.CHAVEPRIMARIA AND r.VALOR = f.VALOR")
                  .toInt(),
              db.scalar("SELECT COUNT(*) FROM financ").toInt());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CRECEBER r JOIN financ f "
                        "ON r.INDICERECEBER = f.CHAVEPRIMARIA WHERE r.BAIXA = 1")
                  .toInt(),
              1);
}

TEST_F(ContasReceberDemoTest, ReceivedRowsWentIntoTheCashBoxAndOpenOnesAreListed) {
    Money recebido;
    QSqlQuery q = db.query("SELECT VALORPAGO, DESCRICAO FROM CRECEBER WHERE BAIXA = 1");
    while (q.next()) {
        recebido += Money::fromDb(q.value(0));
        EXPECT_TRUE(q.value(1).toString().startsWith("Rec:"));
    }
    EXPECT_EQ(saldoDoCaixa(), saldoAntes + recebido);
    // Sums every inflow in FLUXO, whatever its origin, so a row of that kind from another step
    // would break the equality.
    EXPECT_EQ(Money::fromDb(db.scalar("SELECT SUM(VALOR) FROM FLUXO WHERE SAIDAENTRADA = 1")),
              recebido);
    EXPECT_EQ(Money::fromDb(db.scalar("SELECT SUM(valor) FROM MOVIMENTO WHERE codigoorigem = '0' "
                                      "AND descricaoorigem LIKE 'Receb.da Nota:%'")),
              recebido);
    // Open receivables that came from no cheque, due on the store's day or later; ISO text sorts
    // in date order, so comparing strings is enough.
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM CRECEBER WHERE BAIXA = 0 AND INDICERECEBER IS NULL "
                        "AND DATAVENCIMENTO >= ?",
                        {kHojeContasReceber.toString(Qt::ISODate)})
                  .toInt(),
              3);
}

} // namespace
