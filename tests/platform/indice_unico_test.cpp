/*
 * Checks what criarIndiceUnico does with a table that already repeats a key: it does not throw,
 * the rows stay, and the repeats are reported through avisoRepeticoes. Uniqueness is enforced once
 * the repeats are gone and the function is called again. Reading the notice for a path also takes
 * it away, so a test keeps the text in a variable before checking it.
 */
#include "platform/db.h"
#include "platform/indice_unico.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

using kv::Database;
using kv::DbError;
using kv::IndiceUnico;
using kv::test::TestStore;

namespace {

class IndiceUnicoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.openShared(store.data("T.mdb"), Database::Open::Create))
            << db.lastError().toStdString();
        db.exec("CREATE TABLE CLIENTE (CODIGO INTEGER, DOC TEXT, NOME TEXT)");
        kv::avisoRepeticoes({});
    }
    void inserir(int codigo, const QString& doc) {
        db.exec("INSERT INTO CLIENTE (CODIGO, DOC, NOME) VALUES (?, ?, 'X')", {codigo, doc});
    }
    // The condition leaves empty documents out of the index, so any number of clients without one
    // can coexist, as rows 4, 5 and 8 do.
    const IndiceUnico porDocumento{"CLIENTE_DOC", "CLIENTE", "DOC", "Um cliente por documento",
                                   "DOC <> ''"};
    TestStore store;
    Database db;
};

// An older store that already repeats a key starts with its rows, the repeats named once, and
// gets the unique index at the first start after they were mended.
TEST_F(IndiceUnicoTest, RepeatsAreNamedAndKeptUntilMended) {
    inserir(1, "111");
    inserir(2, "111");
    inserir(3, "222");
    inserir(4, "");
    inserir(5, "");

    ASSERT_NO_THROW(kv::criarIndiceUnico(db, porDocumento));
    const QString aviso = kv::avisoRepeticoes(db.path());
    EXPECT_TRUE(aviso.contains(QStringLiteral("Um cliente por documento (CLIENTE): 111 (2)")))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("222")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(db.path())) << aviso.toStdString();
    EXPECT_TRUE(kv::avisoRepeticoes(db.path()).isEmpty()) << "named once";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM CLIENTE").toInt(), 5);
    // Nothing stops another repeat meanwhile, but the key is still read through an index.
    inserir(6, "222");
    // The query repeats the index's condition, since a partial index serves only queries that
    // imply it.
    EXPECT_FALSE(db.plano("SELECT NOME FROM CLIENTE WHERE DOC = ? AND DOC <> ''", {"333"})
                     .indices.isEmpty());

    // Both repeats must go, row 2 for "111" and row 6 for "222"; either one left would block the
    // unique index.
    db.exec("DELETE FROM CLIENTE WHERE CODIGO IN (2, 6)");
    ASSERT_NO_THROW(kv::criarIndiceUnico(db, porDocumento));
    EXPECT_TRUE(kv::avisoRepeticoes(db.path()).isEmpty());
    EXPECT_THROW(inserir(7, "111"), DbError);
    inserir(8, "");
    EXPECT_EQ(db.plano("SELECT NOME FROM CLIENTE WHERE DOC = ? AND DOC <> ''", {"333"}).indices,
              QStringList{"CLIENTE_DOC"});
}

TEST_F(IndiceUnicoTest, SeveralColumnsNameTheWholeKey) {
    inserir(1, "A");
    inserir(1, "A");
    inserir(1, "B");
    // No condition is given, and the pair forms the key: 1 / A occurs twice, 1 / B once.
    kv::criarIndiceUnico(db, {"CLIENTE_CHAVE", "CLIENTE", "CODIGO, DOC", "Um por código e doc"});
    const QString aviso = kv::avisoRepeticoes(db.path());
    EXPECT_TRUE(aviso.contains("1 / A (2)")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("1 / B")) << aviso.toStdString();
}

} // namespace
