#include "gerador/gerador_vendas.h"
#include "platform/db.h"
#include "setup/loja.h"
#include "setup/registros_demo.h"
#include "startup/utilities.h"
#include "support/linhas_teste.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::linhasDaConsulta;
using kv::test::TestStore;

namespace {

const QDate kHojeRegistros(2026, 3, 10);

// The row counts the demo adds to, to see that a second run adds nothing.
QStringList contagensRegistros(Database& db) {
    QStringList c;
    for (const char* t : {"MEDIACUSTO", "NFISCAL", "MEDIAVENDA", "DESEMPENHO", "PRECOS_ESPECIAIS",
                          "DESCRICAO_DOS_PRECOS_ESPECIAIS", "PRODUTOS_INATIVOS", "FORNECEDORES",
                          "DFORNEC", "CODIGODOFORNECEDOR"})
        c << QString::fromLatin1(t) + QLatin1Char('=') +
                 db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)))
                     .toString();
    c << db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE PROMOCAOATIVA > 0").toString();
    return c;
}

TEST(DemoRegistros, WhatTheRegistersAndTheirListingsShow) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 200;
    o.hoje = kHojeRegistros;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    ASSERT_TRUE(criarRegistrosDemo(store.app().paths(), kHojeRegistros, &erro))
        << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));

    // Purchases: one product on thirty invoices (more than the panel's 20), one on three, a
    // weighed one in fractions of a kilo; every purchase has its invoice line.
    const QStringList porProduto = linhasDaConsulta(
        db, "SELECT COUNT(*) FROM MEDIACUSTO WHERE NOTAFISCAL >= '7001' GROUP BY COD_PRODUTO "
            "ORDER BY COUNT(*) DESC");
    ASSERT_GE(porProduto.size(), 10);
    EXPECT_EQ(porProduto.first(), "30");
    EXPECT_TRUE(porProduto.contains("3"));
    EXPECT_GE(db.scalar("SELECT COUNT(*) FROM MEDIACUSTO m JOIN PRODUTOS p "
                        "ON p.COD_PRODUTO = m.COD_PRODUTO WHERE p.UNIDADE = 'KG' "
                        "AND m.qt_COMPRADA = 1.25")
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MEDIACUSTO m WHERE NOTAFISCAL >= '7001' AND NOT "
                        "EXISTS (SELECT 1 FROM NFISCAL n WHERE n.NNOTA = m.NOTAFISCAL AND "
                        "n.RAZAOSOCIAL = m.FORNECEDOR "
                        "AND n.CODPRODUTO = m.COD_PRODUTO AND n.DATAENTRADA = m.DATA)")
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM NFISCAL n WHERE NOT EXISTS (SELECT 1 FROM "
                        "FORNECEDORES f WHERE f.CGC = n.CGCFORNECEDOR)")
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar("SELECT MAX(DATA) FROM MEDIACUSTO WHERE NOTAFISCAL >= '7001'").toString(),
              "2026-03-06");

    // Sale prices: the newest of each product is today's price.
    EXPECT_EQ(db.scalar("SELECT MAX(c) FROM (SELECT COUNT(*) AS c FROM MEDIAVENDA "
                        "GROUP BY COD_PRODUTO) x")
                  .toInt(),
              24);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MEDIAVENDA v JOIN PRODUTOS p "
                        "ON p.COD_PRODUTO = v.COD_PRODUTO WHERE v.DATA = '2026-03-09' "
                        "AND v.PRECO <> p.PRECOVENDA")
                  .toInt(),
              0);

    // Three weeks of daily sales of the same products.
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM DESEMPENHO d WHERE DATA >= '2026-02-17' AND "
                        "EXISTS (SELECT 1 FROM MEDIAVENDA v WHERE v.COD_PRODUTO = d.COD_PRODUTO)")
                  .toInt(),
              100);

    // Special prices, numbered per product; one product has twelve.
    EXPECT_EQ(db.scalar("SELECT MAX(c) FROM (SELECT COUNT(*) AS c FROM PRECOS_ESPECIAIS "
                        "GROUP BY CODIGO) x")
                  .toInt(),
              12);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM PRECOS_ESPECIAIS e WHERE NOT EXISTS (SELECT 1 "
                        "FROM PRODUTOS p WHERE p.COD_PRODUTO = e.CODIGO)")
                  .toInt(),
              0);

    // Deactivated products under codes the catalogue does not hold, with their check digit.
    const QStringList inativos = linhasDaConsulta(
        db, "SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS_INATIVOS ORDER BY COD_PRODUTO");
    ASSERT_EQ(inativos.size(), 6);
    for (const QString& l : inativos) {
        const QStringList c = l.split('|');
        EXPECT_EQ(c.at(1), digito_ean13(c.at(0))) << l.toStdString();
        EXPECT_FALSE(c.at(2).isEmpty());
        EXPECT_FALSE(
            db.scalar("SELECT 1 FROM PRODUTOS WHERE COD_PRODUTO = ?", {c.at(0)}).isValid());
    }

    // Products on promotion, and the register's menu entries shown.
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM PRODUTOS WHERE PROMOCAOATIVA > 0").toInt(), 0);
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store.data("CFGTVL20.MDB")));
    EXPECT_EQ(
        cfg.scalar("SELECT VALOR FROM CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 111").toString(),
        "S");

    // Suppliers: every row whole, one known by a CPF and one by a CNPJ typed as bare digits; the
    // first with more invoices than its window lists, links and item codes, two of products no
    // longer in the catalogue.
    EXPECT_EQ(linhasDaConsulta(db, "SELECT CODIGO, ENDERECO, BAIRRO, EMAIL, STATUS FROM "
                                   "FORNECEDORES WHERE ENDERECO IS NULL OR BAIRRO IS NULL OR "
                                   "EMAIL IS NULL OR STATUS IS NULL"),
              QStringList());
    EXPECT_EQ(linhasDaConsulta(db, "SELECT CGC FROM FORNECEDORES WHERE CGC NOT LIKE '%/%' "
                                   "ORDER BY CGC"),
              QStringList({"04252011000110", "12345678909"}));
    EXPECT_GT(db.scalar("SELECT COUNT(DISTINCT NNOTA) FROM NFISCAL n JOIN FORNECEDORES f "
                        "ON f.CGC = n.CGCFORNECEDOR WHERE f.CODIGO = 1")
                  .toInt(),
              50);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM DFORNEC WHERE FORNECEDOR = 1").toInt(), 12);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM CODIGODOFORNECEDOR c WHERE CODIGO = 1 AND NOT "
                        "EXISTS (SELECT 1 FROM PRODUTOS p WHERE p.COD_PRODUTO = "
                        "SUBSTR(c.COD_PRODUTO, 1, LENGTH(c.COD_PRODUTO) - 1))")
                  .toInt(),
              2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM GRUPOS WHERE PERCENTUALLUCRO IS NULL").toInt(), 0);
    EXPECT_EQ(linhasDaConsulta(db, "SELECT SEQUENCIA FROM MOTIVOS ORDER BY SEQUENCIA").first(),
              "1");

    // A second run adds nothing.
    const QStringList antes = contagensRegistros(db);
    ASSERT_TRUE(criarRegistrosDemo(store.app().paths(), kHojeRegistros, &erro))
        << erro.toStdString();
    EXPECT_EQ(contagensRegistros(db), antes);
}

// The panel's daily sales fill only the days the checkouts did not sell on: a sold day holds
// what its sales logs say.
TEST(DemoRegistros, DailySalesKeepWhatTheSalesLogsSay) {
    TestStore store;
    OpcoesLoja o;
    o.demo = true;
    o.produtos = 200;
    o.hoje = kHojeRegistros;
    QString erro;
    ASSERT_TRUE(criarLoja(store.programFolder(), o, &erro)) << erro.toStdString();
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
    gerador::OpcoesVendas vendas;
    vendas.inicio = kHojeRegistros.addDays(-10);
    vendas.fim = kHojeRegistros.addDays(-1);
    vendas.caixas = 1;
    vendas.cuponsPorCaixaDia = 5;
    ASSERT_TRUE(gerador::gerarVendas(store.app().paths(), db, vendas, &erro))
        << erro.toStdString();
    const QString vendidos = "SELECT COD_PRODUTO, DATA, QUANTIDADE FROM DESEMPENHO WHERE DATA >= "
                             "'2026-02-28' ORDER BY DATA, COD_PRODUTO";
    const QStringList antes = linhasDaConsulta(db, vendidos);
    ASSERT_FALSE(antes.isEmpty());

    ASSERT_TRUE(criarRegistrosDemo(store.app().paths(), kHojeRegistros, &erro))
        << erro.toStdString();
    EXPECT_EQ(linhasDaConsulta(db, vendidos), antes);
    // The weeks before the logs get the panel's sales.
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM DESEMPENHO WHERE DATA >= '2026-02-17' "
                        "AND DATA < '2026-02-28'")
                  .toInt(),
              50);
}

} // namespace
