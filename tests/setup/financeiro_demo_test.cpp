/*
 * Creates a demo store of 200 products, adds a year of demo finance and checks the titles, their
 * instalments and their links. The single test opens three databases in turn: financeiro.MDB for
 * accounts and titles, CLIENTES.MDB for customers and MERCADO.mdb for the suppliers. Store and
 * finance share one fixed day, from which the expected dates are worked out.
 */
#include "finance/titulos.h"
#include "platform/db.h"
#include "setup/financeiro_demo.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// The demo store's finance, on the run's engine.
TEST(FinanceiroDemo, AYearOfTitlesPaidPartlyPaidAndOverdue) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 200;
    o.hoje = QDate(2026, 3, 10);
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    ASSERT_TRUE(criarFinanceiroDemo(store.app().paths(), o.hoje, &erro)) << erro.toStdString();

    Database fin;
    ASSERT_TRUE(fin.openShared(store.data("financeiro.MDB")));
    for (const char* tabela : {"PLANO_CONTAS", "SUB_CONTAS", "TIPO_PAGAMENTO"})
        EXPECT_GT(fin.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(), 3)
            << tabela;
    Database clientes;
    ASSERT_TRUE(clientes.openShared(store.data("CLIENTES.MDB")));
    EXPECT_GT(clientes.scalar("SELECT COUNT(*) FROM clientes").toInt(), 3);

    for (const char* tabela : {"N_CONTA_PAGAR", "N_CONTAS_RECEBER"}) {
        // Names the table in any failure of this round, as both go through the same checks.
        SCOPED_TRACE(tabela);
        const QStringList status = fin.textos(
            QStringLiteral("SELECT DISTINCT STATUS FROM %1 ORDER BY STATUS").arg(tabela));
        // The list is sorted and without repeats, so equality means that each state occurs and no
        // fourth one exists.
        EXPECT_EQ(status, (QStringList{"ABERTO", "ATRASADO", "PAGO"}));
        // 365 days before 2026-03-10 is 2025-03-10, the date of the oldest title in both tables.
        EXPECT_EQ(fin.scalar(QStringLiteral("SELECT MIN(DATA) FROM %1").arg(tabela)).toString(),
                  o.hoje.addDays(-365).toString(Qt::ISODate));
    }
    // Every title's instalments add up to its net value, and some instalment is partly paid.
    EXPECT_EQ(fin.scalar("SELECT COUNT(*) FROM N_CONTA_PAGAR t WHERE t.VALOR_TOTAL - t.DESCONTO <> "
                         "(SELECT SUM(c.VALOR) FROM CONTA_PAGAR c WHERE c.INDICE = t.INDICE)")
                  .toInt(),
              0);
    // An instalment that is still ABERTO but has a row in P_CONTA_PAGAR has been paid in part.
    EXPECT_GT(fin.scalar("SELECT COUNT(*) FROM CONTA_PAGAR c WHERE c.STATUS = 'ABERTO' AND "
                         "EXISTS (SELECT 1 FROM P_CONTA_PAGAR p WHERE p.INDICE = c.INDICE AND "
                         "p.PARCELA = c.PARCELA)")
                  .toInt(),
              0);
    // Payables are kept against the demo suppliers.
    Database mercado;
    ASSERT_TRUE(mercado.openShared(store.data("MERCADO.mdb")));
    const QStringList cnpjs = mercado.textos("SELECT CGC FROM FORNECEDORES");
    // The supplier key of a payable is the CGC text itself, so any difference in its punctuation
    // would count as unknown.
    for (const QString& id : fin.textos("SELECT DISTINCT FORNECEDOR_ID FROM N_CONTA_PAGAR"))
        EXPECT_TRUE(cnpjs.contains(id)) << id.toStdString();
}

} // namespace
