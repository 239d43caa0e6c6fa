#include "platform/colunas_esquema.h"
#include "platform/db.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;

// An older store's tables gain only the columns they lack, with the given types and their rows
// kept; a second run changes nothing. On the store's engine (SQLite file or test server).
TEST(ColunasEsquema, AddsOnlyWhatATableLacks) {
    test::TestStore store;
    Database db;
    ASSERT_TRUE(db.openShared(store.data("T.mdb"), Database::Open::Create))
        << db.lastError().toStdString();
    db.exec("CREATE TABLE VELHA (A TEXT)");
    db.exec("CREATE TABLE OUTRA (B INTEGER, C REAL)");
    db.exec("INSERT INTO VELHA (A) VALUES ('guardada')");
    constexpr ColunaEsquema colunas[] = {
        {"VELHA", "A", "TEXT"}, {"VELHA", "VALOR", "INTEGER"},   {"VELHA", "DIA", "TEXT"},
        {"OUTRA", "C", "REAL"}, {"OUTRA", "PERCENTUAL", "REAL"},
    };
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        adicionarColunasQueFaltam(db, colunas);
        EXPECT_EQ(db.columns("VELHA").join(' ').toUpper(), "A VALOR DIA");
        EXPECT_EQ(db.columns("OUTRA").join(' ').toUpper(), "B C PERCENTUAL");
    }
    // The types as given: an integer and a text are stored and read back as such.
    db.exec("UPDATE VELHA SET VALOR = 12345, DIA = '2026-03-01'");
    db.exec("INSERT INTO OUTRA (B, PERCENTUAL) VALUES (1, 12.5)");
    const QVariantList velha = db.linha("SELECT A, VALOR, DIA FROM VELHA");
    ASSERT_EQ(velha.size(), 3);
    EXPECT_EQ(velha.at(0).toString(), "guardada");
    EXPECT_EQ(velha.at(1).toLongLong(), 12345);
    EXPECT_EQ(velha.at(2).toString(), "2026-03-01");
    EXPECT_DOUBLE_EQ(db.scalar("SELECT PERCENTUAL FROM OUTRA").toDouble(), 12.5);
}
