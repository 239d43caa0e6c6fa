/*
 * Checks that criarEsquemaNotas can run on a new, an old or an already filled store database
 * without losing what it holds. One test goes through the whole start-up with the function
 * registered in the app's schema list; the others call it directly on a database they have just
 * created. Each test has its own TestStore, so no rows pass from one to another. The last test
 * reads query plans, which ties the indexes the schema makes to the SQL that depends on them.
 */
#include "invoices/registros_nota.h"
#include "invoices/schema.h"

#include "platform/db.h"
#include "setup/loja.h"
#include "startup/app.h"
#include "startup/startup.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// A store made before the invoice tables had their own schema: NFISCAL and CODIGODOFORNECEDOR
// in their older shape, with rows, no ALTERADO, IMPOSTOS or XML_ENTRADA, and its own tax
// situations. Its start adds what is missing and keeps what it holds.
TEST(EsquemaNotas, StoreMadeBeforeGetsTheInvoiceTablesAtItsStart) {
    TestStore store;
    ASSERT_TRUE(store.criarLoja(OpcoesLoja{}));
    {
        // The older shape is built on a connection of its own, whose block ends before Main runs,
        // so the start meets a finished store.
        Database db;
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb")));
        for (const char* tabela :
             {"NFISCAL", "CODIGODOFORNECEDOR", "ALTERADO", "IMPOSTOS", "XML_ENTRADA"})
            db.exec(QStringLiteral("DROP TABLE %1").arg(tabela));
        // None of the nine NFISCAL columns checked further down, from nomedooperador to
        // VALOR_ICMS, is in this table, so finding them later proves that the start added them.
        db.exec("CREATE TABLE NFISCAL (CGCFORNECEDOR TEXT, RAZAOSOCIAL TEXT, NNOTA TEXT, "
                "SERIE TEXT, DEMISSA TEXT, VALLIQ INTEGER, VALICMS INTEGER, VALIPI INTEGER, "
                "VALTOTAL INTEGER, CODPRODUTO TEXT, DESCRICAO TEXT, QTD REAL, QUANTIDADE REAL, "
                "VALOR INTEGER, PRECOCUSTO INTEGER, ACRESCIMO REAL, PRECOFINAL INTEGER, "
                "TOTAL INTEGER, PRECOVENDAANTERIOR INTEGER, PERCENTUALLUCRO REAL, "
                "PRECOVENDA INTEGER, UNIDADE TEXT, DATAENTRADA TEXT, OBSERVACAO TEXT, GRUPO TEXT)");
        db.exec("INSERT INTO NFISCAL (NNOTA, CODPRODUTO) VALUES ('77', '000000001234')");
        db.exec("CREATE TABLE CODIGODOFORNECEDOR (CODIGO INTEGER, CODIGOESPECIAL TEXT, "
                "COD_PRODUTO TEXT)");
        db.exec("INSERT INTO CODIGODOFORNECEDOR VALUES (7, '123', '12345')");
        // The filling writes the numbers 1 to 12 here, so 'FF' marks the row as the store's own
        // and shows up any rewrite.
        db.exec("UPDATE ALIQUOTA SET CORRESPONDENTE = 'FF' WHERE SEQUENCIA = 1");
    }
    App& app = store.app();
    // The list is replaced, not extended: the invoice schema is the only one in it when the start
    // runs.
    app.esquemasMercado = {criarEsquemaNotas};
    ASSERT_EQ(Main(app, "1x", "CAIXA"), JanelaInicial::Estoque);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());

    Database& db = app.mercado();
    for (const char* tabela : {"ALTERADO", "IMPOSTOS", "XML_ENTRADA"})
        EXPECT_TRUE(db.tableExists(tabela)) << tabela;
    for (const char* coluna : {"nomedooperador", "PIS", "COFINS", "IPI", "CFOP", "GENERO", "NCM",
                               "BASE_CALCULO_ICMS", "VALOR_ICMS"})
        EXPECT_TRUE(db.columnExists("NFISCAL", coluna)) << coluna;
    // DESCRICAO is checked here and not for NFISCAL, whose older shape already had it.
    for (const char* coluna : {"PIS", "COFINS", "IPI", "CFOP", "GENERO", "NCM", "BASE_CALCULO_ICMS",
                               "VALOR_ICMS", "DESCRICAO"})
        EXPECT_TRUE(db.columnExists("CODIGODOFORNECEDOR", coluna)) << coluna;
    EXPECT_EQ(db.scalar("SELECT NNOTA FROM NFISCAL").toString(), "77");
    EXPECT_EQ(db.scalar("SELECT CODIGOESPECIAL FROM CODIGODOFORNECEDOR").toString(), "123");
    // Twelve and not twenty-four: the situations were already there, so the start added no second
    // set.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ALIQUOTA").toInt(), 12);
    EXPECT_EQ(db.scalar("SELECT CORRESPONDENTE FROM ALIQUOTA WHERE SEQUENCIA = 1").toString(),
              "FF");
}

// The twelve tax situations are made for an empty table only, never over the store's own.
TEST(EsquemaNotas, TaxSituationsOnlyInAnEmptyTable) {
    TestStore store;
    Database db;
    // criarLoja is not called in this test, so the database has to be created by the opening
    // itself.
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
    criarEsquemaNotas(db);
    // SEQUENCIA gives the numeric order; sorted as text, "10" would come before "2".
    EXPECT_EQ(db.textos("SELECT CORRESPONDENTE FROM ALIQUOTA ORDER BY SEQUENCIA"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(db.textos("SELECT DESCRICAO FROM ALIQUOTA"), QStringList(12, "NADA"));
    db.exec("UPDATE ALIQUOTA SET CORRESPONDENTE = 'FF' WHERE SEQUENCIA = 1");
    criarEsquemaNotas(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ALIQUOTA").toInt(), 12);
    EXPECT_EQ(db.scalar("SELECT CORRESPONDENTE FROM ALIQUOTA WHERE SEQUENCIA = 1").toString(),
              "FF");
    // What counts is that the table is empty, not that it is new: once its rows are deleted, the
    // next run fills it again.
    db.exec("DELETE FROM ALIQUOTA");
    criarEsquemaNotas(db);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ALIQUOTA").toInt(), 12);
}

// The look-ups of the posting writers are index searches on both engines.
TEST(EsquemaNotas, PostingLookUpsUseTheirIndexes) {
    TestStore store;
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
    criarEsquemaNotas(db);
    struct Caso {
        const char* sql;
        QVariantList params;
        const char* indice;
    };
    const Caso casos[] = {
        {"SELECT NOVO FROM ALTERADO WHERE CODIGO = ?", {"0000000012345"}, "ALTERADO_CODIGO"},
        {"SELECT PIS FROM CODIGODOFORNECEDOR WHERE CODIGO = ? AND COD_PRODUTO = ? "
         "AND CODIGOESPECIAL = ?",
         {7, "12345", "00123-A"},
         "CODIGODOFORNECEDOR_CODIGO"},
        {"SELECT 1 FROM XML_ENTRADA WHERE XML_ENTRADA = ?", {"3526"}, "XML_ENTRADA_CHAVE"},
        {"SELECT NNOTA FROM NFISCAL WHERE CODPRODUTO = ?", {"000000001234"}, "NFISCAL_CODPRODUTO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const PlanoConsulta plano = db.plano(c.sql, c.params);
        // Both checks are needed, since a plan can use the index in one step and still scan a
        // table in another.
        EXPECT_TRUE(plano.indices.contains(c.indice)) << plano.texto.toStdString();
        EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
    }
    // A supplier's item code, however a link stored it, is looked for among that supplier's
    // links only.
    QVariantList valores{7};
    // valores already holds 7 because CODIGO = ? is the first placeholder; the condition's own
    // values must follow it in the order of their marks.
    const QString vinculo = QStringLiteral("SELECT COD_PRODUTO FROM CODIGODOFORNECEDOR WHERE "
                                           "CODIGO = ? AND ") +
                            condicaoCodigoDoFornecedor(QStringLiteral("00123"), valores);
    const PlanoConsulta plano = db.plano(vinculo, valores);
    EXPECT_TRUE(plano.indices.contains("CODIGODOFORNECEDOR_CODIGO")) << plano.texto.toStdString();
    EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
}

} // namespace
