#include "platform/db.h"
#include "product/flags.h"
#include "product/schema.h"
#include "support/test_store.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace kv;

namespace {

class FlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        criarEsquemaProdutos(db);
        // Labels printed earlier (ETIQUETAS holds the job's count), IMPRESSO never written.
        for (const char* codigo : {"000000000001", "000000000002"})
            db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, METODO, ETIQUETAS) VALUES (?, 2, 5)",
                    {codigo});
    }

    QVariantList flags(const QString& codigo) {
        QSqlQuery q = db.query("SELECT METODO, ETIQUETAS, IMPRESSO FROM PRODUTOS "
                               "WHERE COD_PRODUTO = ?",
                               {codigo});
        q.next();
        return {q.value(0), q.value(1), q.value(2)};
    }

    test::TestStore store;
    Database db;
};

TEST_F(FlagsTest, EachKindSetsItsFlagsOnThatProductOnly) {
    struct Caso {
        Alteracao tipo;
        QVariantList esperado;
    };
    const Caso casos[] = {
        {Alteracao::EtiquetasDevidas, {1, 1, 0}},
        {Alteracao::SemEtiquetas, {1, 5, QVariant()}},
        {Alteracao::Liberado, {2, 5, QVariant()}},
        {Alteracao::LiberadoComEtiquetas, {2, 1, 0}},
        {Alteracao::CotacaoAcimaDoCusto, {3, 5, QVariant()}},
    };
    for (const Caso& c : casos) {
        db.exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 5, IMPRESSO = NULL");
        EXPECT_TRUE(marcarAlteracao(db, "000000000001", c.tipo));
        const QVariantList f = flags("000000000001");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f[i].isNull(), c.esperado[i].isNull())
                << static_cast<int>(c.tipo) << "/" << i;
            if (!c.esperado[i].isNull()) {
                EXPECT_EQ(f[i].toInt(), c.esperado[i].toInt())
                    << static_cast<int>(c.tipo) << "/" << i;
            }
        }
        const QVariantList outro = flags("000000000002");
        EXPECT_EQ(outro[0].toInt(), 2);
        EXPECT_EQ(outro[1].toInt(), 5);
    }
}

// A count queued and not yet printed (IMPRESSO 0) stays; after a printed job, or with none
// queued, labels due make one.
TEST_F(FlagsTest, LabelsDueKeepAQueuedCountElseMakeOne) {
    const struct {
        QVariant etiquetas;
        QVariant impresso;
        int depois;
    } casos[] = {
        {7, 0, 7},  {1, 0, 1}, {0, 0, 1},          {QVariant(), 0, 1},
        {-2, 0, 1}, {7, 1, 1}, {7, QVariant(), 1},
    };
    for (Alteracao tipo : {Alteracao::EtiquetasDevidas, Alteracao::LiberadoComEtiquetas}) {
        for (const auto& c : casos) {
            db.exec("UPDATE PRODUTOS SET ETIQUETAS = ?, IMPRESSO = ?", {c.etiquetas, c.impresso});
            EXPECT_TRUE(marcarAlteracao(db, "000000000001", tipo));
            EXPECT_EQ(flags("000000000001")[1].toInt(), c.depois)
                << static_cast<int>(tipo) << " " << c.etiquetas.toString().toStdString() << " "
                << c.impresso.toString().toStdString();
            EXPECT_EQ(flags("000000000001")[2].toInt(), 0);
        }
    }
    // The batch form marks every row the same way and passes over rows already so marked.
    db.exec("UPDATE PRODUTOS SET METODO = 2, ETIQUETAS = 7, IMPRESSO = 0");
    db.exec("UPDATE PRODUTOS SET ETIQUETAS = 4, IMPRESSO = 1 WHERE COD_PRODUTO = '000000000002'");
    EXPECT_EQ(marcarTodos(db, Alteracao::EtiquetasDevidas), 2);
    EXPECT_EQ(flags("000000000001")[1].toInt(), 7);
    EXPECT_EQ(flags("000000000002")[1].toInt(), 1);
    EXPECT_EQ(marcarTodos(db, Alteracao::EtiquetasDevidas), 0);
}

TEST_F(FlagsTest, UnknownCodeChangesNothing) {
    EXPECT_FALSE(marcarAlteracao(db, "000000000009", Alteracao::EtiquetasDevidas));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE METODO <> 2").toInt(), 0);
}

TEST_F(FlagsTest, TheLoadReleasesEveryProductButThoseLeftOut) {
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, METODO) VALUES ('000000000003', NULL)");
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, METODO) VALUES ('000000000004', 1)");
    // Products without a code, left out under "".
    db.exec("INSERT INTO PRODUTOS (COD_PRODUTO, METODO) VALUES (NULL, 1), ('', 1)");
    marcarAlteracao(db, "000000000001", Alteracao::EtiquetasDevidas);
    db.exec("CREATE TEMP TABLE DEIXADOS (COD_PRODUTO TEXT)");
    db.exec("INSERT INTO DEIXADOS VALUES ('000000000004'), ('')");

    // Product 2 is marked already and is not written again; product 4 was left out of the load.
    EXPECT_EQ(marcarTodos(db, Alteracao::Liberado, "DEIXADOS"), 2);
    EXPECT_EQ(flags("000000000001")[0].toInt(), 2);
    EXPECT_EQ(flags("000000000003")[0].toInt(), 2);
    EXPECT_EQ(flags("000000000004")[0].toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PRODUTOS WHERE COALESCE(COD_PRODUTO, '') = '' "
                        "AND METODO = 1")
                  .toInt(),
              2);
    // Releasing leaves the labels due as they were.
    EXPECT_EQ(flags("000000000001")[1].toInt(), 1);
    EXPECT_EQ(flags("000000000001")[2].toInt(), 0);

    EXPECT_EQ(marcarTodos(db, Alteracao::Liberado), 3);
    EXPECT_EQ(marcarTodos(db, Alteracao::Liberado), 0);
}

} // namespace
