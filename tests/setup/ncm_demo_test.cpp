/*
 * Checks the NCM table of a generated demo store: the form of its codes, its tax rates, its links
 * from the products and the list behind the finder. The store is built once for the suite with 400
 * products, and each test opens its own Database on that one MERCADO.mdb, so a test that wrote to
 * it would change what later tests see.
 */
#include "platform/db.h"
#include "product/ncm.h"
#include "setup/loja.h"
#include "support/test_store.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// The demo store's NCM table, on the run's engine.
class NcmDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        store = new TestStore;
        OpcoesLoja o;
        o.demo = true;
        o.produtos = 400;
        o.hoje = QDate(2026, 3, 10);
        QString erro;
        ASSERT_TRUE(criarLoja(store->programFolder(), o, &erro)) << erro.toStdString();
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(db.openShared(store->data("MERCADO.mdb"))); }

    static TestStore* store;
    Database db;
};
TestStore* NcmDemoTest::store = nullptr;

TEST_F(NcmDemoTest, EveryCodeHasEightDigitsOnce) {
    const QStringList codigos = db.textos("SELECT NCM FROM NCM");
    EXPECT_GT(codigos.size(), 200);
    static const QRegularExpression oitoDigitos(QStringLiteral("^[0-9]{8}$"));
    for (const QString& c : codigos)
        EXPECT_TRUE(oitoDigitos.match(c).hasMatch()) << c.toStdString();
    // The set drops repeats, so the sizes match only when no code occurs twice.
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), codigos.size());
}

TEST_F(NcmDemoTest, RatesOfImportedGoodsAtLeastThoseOfNationalOnes) {
    // A # in the description marks a heading row, which is kept out of the rate checks.
    QSqlQuery q =
        db.query("SELECT NCM, ALIQ_NAC, ALIQ_IMP FROM NCM WHERE DESCRICAO NOT LIKE '%#%'");
    while (q.next()) {
        SCOPED_TRACE(q.value(0).toString().toStdString());
        const double nac = q.value(1).toDouble(), imp = q.value(2).toDouble();
        // A null rate reads as 0.0 and fails here.
        EXPECT_GE(nac, 10.0);
        EXPECT_GE(imp, nac);
        EXPECT_LE(imp, 50.0);
    }
}

TEST_F(NcmDemoTest, EveryProductCodeIsInTheTable) {
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE NCM IS NULL OR NCM = ''").toInt(), 0);
    EXPECT_GE(db.scalar("SELECT count(DISTINCT NCM) FROM PRODUTOS").toInt(), 20);
    // Comparing the codes themselves, not a count, makes a failure print the ones missing from
    // NCM.
    EXPECT_EQ(db.textos("SELECT DISTINCT NCM FROM PRODUTOS P WHERE NOT EXISTS "
                        "(SELECT 1 FROM NCM N WHERE N.NCM = P.NCM)"),
              QStringList());
}

TEST_F(NcmDemoTest, FinderLeavesTheHeadingsOut) {
    const int cabecalhos = db.scalar("SELECT count(*) FROM NCM WHERE DESCRICAO LIKE '%#%'").toInt();
    EXPECT_EQ(cabecalhos, 5);
    const std::vector<LinhaNcm> lista = listaNcm(db);
    EXPECT_EQ(static_cast<int>(lista.size()),
              db.scalar("SELECT count(*) FROM NCM").toInt() - cabecalhos);
    // Typing "0402" in the finder finds a code of heading 04.02 first.
    const auto primeiro = std::find_if(lista.begin(), lista.end(), [](const LinhaNcm& l) {
        // This matches anywhere in the code: 10040200 would match too, so the startsWith check
        // below depends on the list's order.
        return l.ncm.contains(QStringLiteral("0402"));
    });
    // Stops the test before end() is dereferenced.
    ASSERT_NE(primeiro, lista.end());
    EXPECT_TRUE(primeiro->ncm.startsWith(QStringLiteral("0402"))) << primeiro->ncm.toStdString();
    EXPECT_TRUE(ncmPorCodigo(db, QStringLiteral("04029000")).has_value());
}

} // namespace
