#include "platform/db.h"
#include "support/servidor_teste.h"
#include "support/test_store.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using kv::Database;
using kv::DbError;
using kv::Transaction;
using kv::test::TestStore;

namespace {

// Two copies of the program on one store on the server; `b` stands for the other machine, or
// for the server's administrator.
class DbQuedaTest : public ::testing::Test {
protected:
    void SetUp() override {
        KV_PRECISA_SERVIDOR();
        ASSERT_TRUE(a.openShared(store.data("T.mdb"), Database::Open::Create))
            << a.lastError().toStdString();
        ASSERT_TRUE(b.openShared(store.data("T.mdb")));
        a.exec("CREATE TABLE T (A INTEGER)");
    }
    void TearDown() override { kv::definirLimiteOciosoEmTransacao(60); }
    // What a restart of the server does to a's session.
    void derrubar() {
        const QVariant pid = a.scalar("SELECT pg_backend_pid()");
        b.scalar("SELECT pg_terminate_backend(?)", {pid});
    }
    int linhas() { return b.scalar("SELECT count(*) FROM T").toInt(); }
    TestStore store;
    Database a;
    Database b;
};

// The save that met the lost session says so once; the next one works on a new session, which
// has the store's schema and settings again.
TEST_F(DbQuedaTest, ASessionTheServerEndedIsOpenedAgainAtTheNextAction) {
    const struct {
        const char* nome;
        std::function<void(Database&)> gravar;
    } casos[] = {
        {"exec", [](Database& d) { d.exec("INSERT INTO T VALUES (1)"); }},
        {"com valores", [](Database& d) { d.exec("INSERT INTO T VALUES (?)", {2}); }},
        {"transação",
         [](Database& d) {
             Transaction t(d);
             d.exec("INSERT INTO T VALUES (?)", {3});
             t.commit();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = linhas();
        derrubar();
        try {
            c.gravar(a);
            ADD_FAILURE() << "the lost session went unnoticed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("não responde"))) << e.what();
        }
        EXPECT_EQ(linhas(), antes);
        ASSERT_NO_THROW(c.gravar(a));
        EXPECT_EQ(linhas(), antes + 1);
        EXPECT_EQ(a.scalar("SELECT current_setting('lock_timeout')").toString(), "15s");
    }
    // A database closed on purpose stays closed.
    a.close();
    EXPECT_THROW(a.exec("INSERT INTO T VALUES (9)"), DbError);
}

// A copy that stopped answering inside a transaction (a frozen machine) keeps the store's write
// lock only until the server's limit ends its session; the other machine then writes, and the
// frozen one, when it wakes, is told and works again.
TEST_F(DbQuedaTest, AFrozenSessionReleasesTheWriteLockWithinTheLimit) {
    kv::definirLimiteOciosoEmTransacao(1);
    Database congelada;
    ASSERT_TRUE(congelada.openShared(store.data("T.mdb")));
    {
        auto t = std::make_unique<Transaction>(congelada);
        congelada.exec("INSERT INTO T VALUES (1)");
        QElapsedTimer relogio;
        relogio.start();
        {
            Transaction outra(b);
            b.exec("INSERT INTO T VALUES (2)");
            outra.commit();
        }
        EXPECT_LT(relogio.elapsed(), 10000);
        EXPECT_THROW(t->commit(), DbError);
    }
    EXPECT_EQ(linhas(), 1);
    ASSERT_NO_THROW(congelada.exec("INSERT INTO T VALUES (3)"));
    EXPECT_EQ(linhas(), 2);
}

} // namespace
