/*
 * Creates a demo store, adds three exits by hand, runs criarPrecosDemo and checks what it leaves:
 * rounding rules, pricing methods, customer prices, price history, exit costs and the daily
 * checkout total. The exits go in first because the costs and the total are checked against them.
 * At the end the function runs a second time, and the counts from contagensPrecos must not move.
 */
#include "platform/db.h"
#include "platform/money.h"
#include "pricing/arredondamento.h"
#include "pricing/schema.h"
#include "setup/loja.h"
#include "setup/precos_demo.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::TestStore;

namespace {

const QDate kHojePrecos(2026, 3, 10);

// Returns four counts in one result line, so that the state before and after a run can be compared
// with a single EXPECT_EQ.
QStringList contagensPrecos(Database& db) {
    return linhasDaConsulta(
        db, "SELECT (SELECT COUNT(*) FROM TODOSOSPRECOS), (SELECT COUNT(*) FROM tvendas), "
            "(SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 3), "
            "(SELECT COUNT(*) FROM PRODUTOS WHERE CLIENTE_MAIS > 0)");
}

TEST(DemoPrecos, WhatThePricingWindowsShow) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 200;
    o.hoje = kHojePrecos;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    // The exits need a product with a cost above zero, or the cost check further down would say
    // little. The ORDER BY makes the pick repeatable.
    const QString produto = db.scalar("SELECT COD_PRODUTO FROM PRODUTOS WHERE PRECOCOMPRA > 0 "
                                      "ORDER BY COD_PRODUTO")
                                .toString();
    // Two checkout sales and an order's exit on one day.
    for (const char* origem : {"PDV001", "PDV002", "Pedido 1"})
        db.exec("INSERT INTO SAIDAS (codigoproduto, DESCRICAO, precovenda, grupo, quantidade, "
                "data, origem) VALUES (?, 'X', ?, 'G', 1.5, '2026-03-09', ?)",
                {produto, Money::fromCents(1001).toDb(), QString::fromLatin1(origem)});
    ASSERT_TRUE(criarPrecosDemo(store.app().paths(), kHojePrecos, &erro)) << erro.toStdString();

    Database banco;
    ASSERT_TRUE(abrirArredonda(banco, store.app().paths(), &erro));
    const ListaArredondamento regras = carregarArredondamento(banco);
    EXPECT_EQ(regras.size(), 16u);
    // Both prices go up to the next one ending in 9: 4.45 to 4.49 and 12.91 to 12.99.
    EXPECT_EQ(arredondar(regras, Money::fromCents(445)), Money::fromCents(449));
    EXPECT_EQ(arredondar(regras, Money::fromCents(1291)), Money::fromCents(1299));

    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 1").toInt(), 1);
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE METODO = 3").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE CLIENTE_MAIS > 0 AND "
                        "(CLIENTE_MAIS >= PRECOVENDA OR CLIENTE_MAIS % 100 <> 0)")
                  .toInt(),
              0);
    // Keeps the check above from passing merely because no product has a CLIENTE_MAIS price.
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE CLIENTE_MAIS > 0").toInt(), 10);

    // Every product with history ends at today's prices, its first change about a year ago.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM TODOSOSPRECOS t JOIN PRODUTOS p ON "
                        "p.COD_PRODUTO = t.CODIGO WHERE t.DATA = (SELECT MAX(DATA) FROM "
                        "TODOSOSPRECOS u WHERE u.CODIGO = t.CODIGO) AND "
                        "(t.PRECOVENDAATUAL <> p.PRECOVENDA OR t.PRECOCUSTOATUAL <> p.PRECOCOMPRA)")
                  .toInt(),
              0);
    EXPECT_GE(db.scalar("SELECT COUNT(DISTINCT CODIGO) FROM TODOSOSPRECOS").toInt(), 20);
    // ISO dates sort as text in date order, so a plain string comparison is enough.
    EXPECT_LT(db.scalar("SELECT MIN(DATA) FROM TODOSOSPRECOS").toString(), "2025-05-01");

    // Exits cost what their product costs; the day's checkout total leaves the order out.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM SAIDAS s JOIN PRODUTOS p ON p.COD_PRODUTO = "
                        "s.codigoproduto WHERE s.custo IS NULL OR s.custo <> p.PRECOCOMPRA")
                  .toInt(),
              0);
    // Each exit is 1.5 × 10.01 = 15.015, so PDV001 and PDV002 make 30.03; counting Pedido 1 as
    // well would give 45.045.
    EXPECT_EQ(
        linhasDaConsulta(db, "SELECT data, Valor FROM tvendas"),
        QStringList{"2026-03-09|" + QString::number(Money::fromCents(3003).toDb().toLongLong())});

    const QStringList antes = contagensPrecos(db);
    ASSERT_TRUE(criarPrecosDemo(store.app().paths(), kHojePrecos, &erro)) << erro.toStdString();
    EXPECT_EQ(contagensPrecos(db), antes);
    EXPECT_EQ(carregarArredondamento(banco).size(), 16u);
}

} // namespace
