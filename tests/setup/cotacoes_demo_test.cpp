/*
 * Builds a demo store of 600 products, adds the demo quotations and checks them through the
 * pricing readers and through SQL. The single test follows the data from the model in use to its
 * lines, then to the suppliers' offers, the ties between them and the purchase history. It ends by
 * running the quotation step again on the same store, so the earlier counts also serve to show
 * that the step can be repeated.
 */
#include "platform/db.h"
#include "pricing/cotacao.h"
#include "setup/cotacoes_demo.h"
#include "setup/loja.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::TestStore;

namespace {

const QDate kHojeCotacoes(2026, 3, 10);

TEST(DemoCotacoes, AModelInUseAnsweredByThreeSuppliersAndAYearOfPurchases) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 600;
    o.hoje = kHojeCotacoes;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    ASSERT_TRUE(criarCotacoesDemo(store.app().paths(), kHojeCotacoes, &erro)) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));

    const QString modelo = cotacaoAtual(db);
    EXPECT_EQ(modelo, "COMPRAS DA SEMANA");
    EXPECT_EQ(lerModelos(db).size(), 2);
    const QList<LinhaCotacao> linhas = lerLinhasCotacao(db, modelo);
    // 24 catalogue lines and 2 free ones; fatal because the checks below index up to 25.
    ASSERT_EQ(linhas.size(), 26);
    // Catalogue lines carry the product's code with its check digit, a price and a date; the
    // free lines are numbered by their place.
    for (int i = 0; i < 24; ++i) {
        const LinhaCotacao& l = linhas.at(i);
        // The line's code is split as the product table keeps it: the first 12 characters are
        // COD_PRODUTO and the rest is DIGITO.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE COD_PRODUTO = ? AND DIGITO = ?",
                            {l.codigo.left(12), l.codigo.mid(12)})
                      .toInt(),
                  1)
            << l.codigo.toStdString();
        EXPECT_TRUE(l.ultimoPreco && l.ultimaData.isValid());
    }
    // Places count from one, so the line at index 24 is "25".
    EXPECT_EQ(linhas.at(24).codigo, "25");
    EXPECT_EQ(linhas.at(25).codigo, "26");
    EXPECT_FALSE(linhas.at(25).ultimoPreco);

    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT FORNECEDOR) FROM COTACAO WHERE MODELO = ?", {modelo})
                  .toInt(),
              3);
    // Lines whose lowest offer is shared by two or three suppliers.
    const QStringList empates = linhasDaConsulta(
        db,
        "SELECT c.CODIGO, COUNT(*) FROM COTACAO c WHERE c.MODELO = ? AND c.PRECOOFERECIDO > 0 "
        "AND c.PRECOOFERECIDO = (SELECT MIN(d.PRECOOFERECIDO) FROM COTACAO d WHERE "
        "d.MODELO = c.MODELO AND d.CODIGO = c.CODIGO AND d.PRECOOFERECIDO > 0) "
        "GROUP BY c.CODIGO HAVING COUNT(*) > 1 ORDER BY COUNT(*)",
        {modelo});
    // Each row reads "code|suppliers" and the smallest ties come first, so the first row must be a
    // two-way tie and the last a three-way one; that takes at least two rows. The query leaves out
    // offers of 0, which do occur, since a 0 would otherwise be the lowest price.
    ASSERT_GE(empates.size(), 2);
    EXPECT_TRUE(empates.first().endsWith("|2"));
    EXPECT_TRUE(empates.last().endsWith("|3"));
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM COTACAO WHERE PRECOOFERECIDO = 0").toInt(), 1);

    // A year of purchases, each with its invoice number.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MEDIACUSTO WHERE NOTAFISCAL IS NULL OR "
                        "NOTAFISCAL = ''")
                  .toInt(),
              0);
    const QVariantList periodo =
        db.linha("SELECT MIN(DATA), MAX(DATA) FROM MEDIACUSTO WHERE NOTAFISCAL LIKE '6%'");
    ASSERT_EQ(periodo.size(), 2);
    // ISO dates compare correctly as text. The purchases must begin by the end of March 2025 and
    // end between February 2026 and the store's day, never after it.
    EXPECT_LE(periodo.at(0).toString(), "2025-03-31");
    EXPECT_GE(periodo.at(1).toString(), "2026-02-01");
    EXPECT_LE(periodo.at(1).toString(), "2026-03-10");

    // A second run adds nothing.
    const QStringList antes = linhasDaConsulta(
        db, "SELECT (SELECT COUNT(*) FROM COTACAO), (SELECT COUNT(*) FROM MEDIACUSTO)");
    // Both tables are counted before and after in one row, so a line added to either one shows up.
    ASSERT_TRUE(criarCotacoesDemo(store.app().paths(), kHojeCotacoes, &erro)) << erro.toStdString();
    EXPECT_EQ(linhasDaConsulta(
                  db, "SELECT (SELECT COUNT(*) FROM COTACAO), (SELECT COUNT(*) FROM MEDIACUSTO)"),
              antes);
}

} // namespace
