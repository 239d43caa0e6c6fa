/*
 * Checks the demo's daily stock pictures and its minimum quantities, both worked out from the
 * sales in DESEMPENHO. Each test creates a demo store of 300 products, replaces all sales with a
 * few known ones for one product, runs the step and compares the result with hand-made figures.
 * The pictures live in a separate database file per month, found from the day.
 */
#include "platform/db.h"
#include "setup/fotos_estoque_demo.h"
#include "setup/loja.h"
#include "startup/manutencao_diaria.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

const QDate kHojeFotosEstoque(2026, 3, 10);

// Opens the file of the day's month and reads one product's stock. EXPECT is used because ASSERT
// cannot stand in a function that returns a value; a missing row gives 0.
double estoqueNaFoto(TestStore& store, const QDate& dia, const QString& codigo) {
    Database foto;
    EXPECT_TRUE(foto.open(caminhoFotoEstoque(store.app().paths(), dia)));
    return foto
        .scalar("SELECT ESTOQUEATUAL FROM ESTOQUE WHERE DATA_DA_COLETA = ? AND COD_PRODUTO = ?",
                {dia.toString(Qt::ISODate), codigo})
        .toDouble();
}

TEST(DemoFotosEstoque, EachDayHoldsTodaysStockPlusWhatWasSoldAfterIt) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 300;
    o.hoje = kHojeFotosEstoque;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    const QString codigo =
        db.scalar("SELECT MIN(COD_PRODUTO) FROM PRODUTOS WHERE ESTOQUEATUAL > 0").toString();
    const double atual =
        db.scalar("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo}).toDouble();
    // The demo store may bring sales of its own; with them gone, the four below are the only ones
    // that can move the product's figures.
    db.exec("DELETE FROM DESEMPENHO");
    for (const auto& [dias, quantidade] : {std::pair{0, 1.0}, {1, 2.0}, {5, 3.5}, {40, 4.0}})
        db.exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, ?)",
                {codigo, kHojeFotosEstoque.addDays(-dias).toString(Qt::ISODate), quantidade});

    ASSERT_TRUE(criarFotosEstoqueDemo(store.app().paths(), kHojeFotosEstoque, &erro))
        << erro.toStdString();
    struct Caso {
        int diasAtras;
        double esperado;
    };
    // Going back, a day's stock is today's plus the sales after that day, not those of the day
    // itself. One day back adds today's 1; two days add 1 + 2 = 3; five days still 3, as the 3.5
    // was sold that very day; six days 6.5; 41 days 10.5, and nothing more changes by day 80.
    for (const Caso& c : {Caso{1, atual + 1}, Caso{2, atual + 3}, Caso{5, atual + 3},
                          Caso{6, atual + 6.5}, Caso{41, atual + 10.5}, Caso{80, atual + 10.5}})
        EXPECT_DOUBLE_EQ(estoqueNaFoto(store, kHojeFotosEstoque.addDays(-c.diasAtras), codigo),
                         c.esperado)
            << c.diasAtras;

    // Every product on every day from three months back to yesterday; today is left to the
    // daily pass.
    Database marco;
    ASSERT_TRUE(marco.open(caminhoFotoEstoque(store.app().paths(), kHojeFotosEstoque)));
    // 1 to 9 March; the 10th is the store's day.
    EXPECT_EQ(marco.scalar("SELECT COUNT(DISTINCT DATA_DA_COLETA) FROM ESTOQUE").toInt(), 9);
    EXPECT_EQ(marco
                  .scalar("SELECT COUNT(*) FROM ESTOQUE WHERE DATA_DA_COLETA = ?",
                          {kHojeFotosEstoque.toString(Qt::ISODate)})
                  .toInt(),
              0);
    Database dezembro;
    ASSERT_TRUE(dezembro.open(caminhoFotoEstoque(store.app().paths(), QDate(2025, 12, 10))));
    EXPECT_EQ(dezembro.scalar("SELECT MIN(DATA_DA_COLETA) FROM ESTOQUE").toString(), "2025-12-10");
    // The December file starts on the 10th and runs to the 31st: 22 days of 300 products.
    EXPECT_EQ(dezembro.scalar("SELECT COUNT(*) FROM ESTOQUE").toInt(), 22 * 300);

    // A second run keeps the days already written.
    marco.exec("UPDATE ESTOQUE SET ESTOQUEATUAL = 999 WHERE COD_PRODUTO = ?", {codigo});
    ASSERT_TRUE(criarFotosEstoqueDemo(store.app().paths(), kHojeFotosEstoque, &erro))
        << erro.toStdString();
    // Had the second run worked the day out again, the 999 would be gone; the unchanged row count
    // rules out duplicates.
    EXPECT_EQ(estoqueNaFoto(store, kHojeFotosEstoque.addDays(-1), codigo), 999);
    EXPECT_EQ(marco.scalar("SELECT COUNT(*) FROM ESTOQUE").toInt(), 9 * 300);
}

TEST(DemoFotosEstoque, MinimumQuantitiesComeFromTheLastThirtyDaysOfSales) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 300;
    o.hoje = kHojeFotosEstoque;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // A product in units whose supplier delivers in 4 days, selling 3 a day.
    const QString codigo = db.scalar("SELECT MIN(p.COD_PRODUTO) FROM PRODUTOS p JOIN "
                                     "FORNECEDORES f ON f.FANTASIA = p.FORNECEDOR WHERE "
                                     "UPPER(p.UNIDADE) NOT LIKE '%K%'")
                               .toString();
    ASSERT_FALSE(codigo.isEmpty());
    // STATUS holds the supplier's delivery time in days, and 4 is the factor the expected minimum
    // rests on.
    db.exec("UPDATE FORNECEDORES SET STATUS = 4 WHERE FANTASIA = (SELECT FORNECEDOR FROM "
            "PRODUTOS WHERE COD_PRODUTO = ?)",
            {codigo});
    db.exec("DELETE FROM DESEMPENHO");
    // Thirty days, today included, of 3 units each: 90 in all, an average of 3 a day.
    for (int d = 0; d < 30; ++d)
        db.exec("INSERT INTO DESEMPENHO (COD_PRODUTO, DATA, QUANTIDADE) VALUES (?, ?, 3)",
                {codigo, kHojeFotosEstoque.addDays(-d).toString(Qt::ISODate)});

    ASSERT_TRUE(calcularQuantidadesMinimasDemo(store.app().paths(), kHojeFotosEstoque, &erro))
        << erro.toStdString();
    const QVariantList q = db.linha(
        "SELECT ESTOQUEMINIMO, ESTOQUE_DE_SEGURANCA FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo});
    ASSERT_EQ(q.size(), 2);
    // 3 a day over the 4 days of delivery makes 12; the safety stock is 3 a day over 5 days, 15.
    EXPECT_EQ(q.at(0).toDouble(), 12);
    EXPECT_EQ(q.at(1).toDouble(), 15); // item 59 empty: five days
}

} // namespace
