#include "platform/db.h"
#include "platform/files.h"
#include "setup/gravacao_demo.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

// The demo's rows go into the store's main database whole or not at all.
TEST(GravacaoDemoTest, WritesInOneTransactionOrNothing) {
    TestStore store;
    const Paths paths(store.programFolder(), store.driveC());
    Database db;
    ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create))
        << db.lastError().toStdString();
    db.exec("CREATE TABLE T (A INTEGER)");
    const auto linhas = [&db] { return db.scalar("SELECT count(*) FROM T").toInt(); };

    QString erro;
    EXPECT_TRUE(gravarNaLojaDemo(paths, &erro, [](Database& d) {
        d.exec("INSERT INTO T (A) VALUES (1)");
        d.exec("INSERT INTO T (A) VALUES (2)");
    })) << erro.toStdString();
    EXPECT_EQ(linhas(), 2);

    // A failing statement undoes the rows written before it and is named.
    EXPECT_FALSE(gravarNaLojaDemo(paths, &erro, [](Database& d) {
        d.exec("INSERT INTO T (A) VALUES (3)");
        d.exec("INSERT INTO NENHUMA (A) VALUES (4)");
    }));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Ocorreu o erro: "))) << erro.toStdString();
    EXPECT_EQ(linhas(), 2);

    // A store without its main database runs nothing and says why.
    TestStore vazia;
    erro.clear();
    bool rodou = false;
    EXPECT_FALSE(gravarNaLojaDemo(Paths(vazia.programFolder(), vazia.driveC()), &erro,
                                  [&rodou](Database&) { rodou = true; }));
    EXPECT_FALSE(rodou);
    EXPECT_FALSE(erro.isEmpty());
}

} // namespace
