#include "finance/schema.h"
#include "platform/db.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// Stores made before the older finance module kept only a few columns of its tables, without
// keys: the schema gives each its key and columns and keeps the rows.
TEST(EsquemaFinancasAntigas, TablesMadeBeforeGainTheirKeyAndKeepTheirRows) {
    TestStore store;
    Database db;
    ASSERT_TRUE(db.openShared(store.data(QStringLiteral("MERCADO.mdb")), Database::Open::Create));
    db.exec("CREATE TABLE DESPESAS (CODIGO TEXT, DESCRICAO TEXT)");
    db.exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('10.1', 'USO COZINHA')");
    db.exec("CREATE TABLE MOVIMENTO (data TEXT)");
    db.exec("INSERT INTO MOVIMENTO (data) VALUES ('2026-03-01')");
    db.exec("CREATE TABLE FLUXO (DESCRICAO TEXT, CODIGO_CONTA TEXT)");
    db.exec("INSERT INTO FLUXO (DESCRICAO, CODIGO_CONTA) VALUES ('Luz', '3.1'), ('Agua', '3.2')");

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        criarEsquemaFinancasAntigas(db);
        for (const char* tabela : {"DESPESAS", "MOVIMENTO", "FLUXO", "CONTAS"})
            EXPECT_TRUE(db.columnExists(QString::fromLatin1(tabela), QStringLiteral("ID")))
                << tabela;
        EXPECT_TRUE(db.columnExists(QStringLiteral("CPAGAR"), QStringLiteral("CHAVEPRIMARIA")));
        EXPECT_EQ(db.textos("SELECT CODIGO || ' ' || DESCRICAO FROM DESPESAS"),
                  QStringList{"10.1 USO COZINHA"});
        EXPECT_EQ(db.textos("SELECT data FROM MOVIMENTO"), QStringList{"2026-03-01"});
        EXPECT_EQ(db.textos("SELECT DESCRICAO FROM FLUXO ORDER BY ID"),
                  (QStringList{"Luz", "Agua"}));
        // The cash flow keeps its date first.
        EXPECT_EQ(db.columns(QStringLiteral("FLUXO")).value(0).toUpper(), "DATA");
    }
    // New rows are numbered by the engine.
    db.exec("INSERT INTO DESPESAS (CODIGO, DESCRICAO) VALUES ('3.1', 'LUZ')");
    EXPECT_EQ(db.scalar("SELECT COUNT(DISTINCT ID) FROM DESPESAS").toInt(), 2);
}

} // namespace
