/*
 * Creates a demo store of 200 products, adds the demo stock counts and compares grouped totals
 * from three tables with fixed rows. CONTA_ESTOQUE holds the counts per operator, TURMAS the
 * counts of two teams, and DEPOSITOSALAO the transfers between store-room and floor. The results
 * are exact, so a change in the demo's quantities must be matched here.
 */
#include "platform/db.h"
#include "setup/estoque_demo.h"
#include "setup/loja.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::TestStore;

namespace {

// The transfer dates expected below hang on this day: seven days back is 2026-03-03 and the day
// before is 2026-03-09.
const QDate kHojeDemoEstoque(2026, 3, 10);

TEST(DemoEstoque, ACountPerCounterATeamCountAndAWeekOfTransfers) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 200;
    o.hoje = kHojeDemoEstoque;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    ASSERT_TRUE(criarContagensDemo(store.app().paths(), kHojeDemoEstoque, &erro))
        << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));

    // Two counters, one on the floor and one in the store-room, counting the same products.
    EXPECT_EQ(linhasDaConsulta(db, "SELECT OPERADOR, COUNT(*), SUM(SALAO), SUM(DEPOSITO) "
                                   "FROM CONTA_ESTOQUE GROUP BY OPERADOR ORDER BY OPERADOR"),
              (QStringList{"JOÃO|8|52|0", "MARIA|8|0|138"}));
    // The join drops a count whose product does not exist, so 16 means that both operators' 8 rows
    // all found theirs.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CONTA_ESTOQUE c JOIN PRODUTOS p "
                        "ON p.COD_PRODUTO = c.COD_PRODUTO")
                  .toInt(),
              16);

    // Ten agreed, three disagreed on, two waiting for team 2.
    EXPECT_EQ(linhasDaConsulta(
                  db, "SELECT CASE WHEN a.QUANTIDADE = b.QUANTIDADE THEN 'IGUAL' "
                      "WHEN b.QUANTIDADE = '0' THEN 'FALTA' ELSE 'DIFERENTE' END AS situacao, "
                      "COUNT(*) FROM TURMAS a JOIN TURMAS b ON b.CODIGOPRODUTO = a.CODIGOPRODUTO "
                      "AND b.NUMERODATURMA = 2 WHERE a.NUMERODATURMA = 1 GROUP BY situacao "
                      "ORDER BY situacao"),
              (QStringList{"DIFERENTE|3", "FALTA|2", "IGUAL|10"}));
    // The 15 products compared above (10 + 3 + 2) have one row per team, hence 30. That comparison
    // tests equality first, so a 0 from team 2 means waiting only when team 1 counted something
    // else.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TURMAS t JOIN PRODUTOS p "
                        "ON p.COD_PRODUTO = t.SOCODIGODOPRODUTO")
                  .toInt(),
              30);

    // The seven days before today; the Saturday's goods went back to the store-room.
    EXPECT_EQ(linhasDaConsulta(db, "SELECT MIN(data), MAX(data), COUNT(*) FROM DEPOSITOSALAO"),
              QStringList{"2026-03-03|2026-03-09|28"});
    // A negative quantity is a transfer back to the store-room; a second day with one would add a
    // row and fail.
    EXPECT_EQ(linhasDaConsulta(db, "SELECT data, SUM(quantidade) FROM DEPOSITOSALAO "
                                   "WHERE quantidade < 0 GROUP BY data"),
              QStringList{"2026-03-07|-8"});
}

} // namespace
