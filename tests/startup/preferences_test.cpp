/*
 * Drives the load-or-save preference routine through the shared run state, and the plain functions
 * beside it, with a fixture of its own for each test. The helpers put the key, the mode and, for a
 * save, the value into app.state, call the routine and read the outcome back from padr_valor. The
 * operator in nome_operador is part of the look-up, so tests switch it between calls, and the row
 * count shows whether a call stored anything.
 */
#include "startup/preferences.h"

#include "support/test_store.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::TestStore;

namespace {

constexpr int kCarregar = 0;
constexpr int kGravar = 1;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed open ends SetUp here, and gtest then skips the test body instead of running it
        // without a table.
        ASSERT_TRUE(app.mercado().openShared(store.data("MERCADO.mdb"), Database::Open::Create));
        criarEsquemaPadronizacao(app.mercado());
        app.state.nome_operador = QStringLiteral("1<GERENTE>11111111");
    }
    QString carregar(const QString& rotina) {
        // padr_valor is not cleared before the load, so a value left by an earlier call would show
        // through if the routine did not overwrite it.
        app.state.padr_rotina = rotina;
        app.state.padr_modo = kCarregar;
        ler_gravar_padronizacao(app);
        return app.state.padr_valor;
    }
    void gravar(const QString& rotina, const QString& valor) {
        app.state.padr_rotina = rotina;
        app.state.padr_modo = kGravar;
        app.state.padr_valor = valor;
        ler_gravar_padronizacao(app);
    }
    // A grid row count as its window keeps it: loaded, and set to its default when below 1.
    int linhasDaGrade(const QString& rotina, int padrao) {
        // A key never stored loads as "0", which is below 1, so the default is saved: for 20 the
        // load leaves "0", the save leaves "20" and the return below reads 20.
        if (carregar(rotina).toInt() < 1) gravar(rotina, QString::number(padrao));
        return app.state.padr_valor.toInt();
    }
    int linhas() { return app.mercado().scalar("SELECT count(*) FROM PADRONIZACAO").toInt(); }

    TestStore store;
    // Bound to store, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    App& app = store.app();
};

TEST_F(PreferencesTest, KeyNeverStoredLoadsEmptyAndStoresNothing) {
    app.state.padr_valor = "35"; // left by an earlier use of the routine
    EXPECT_EQ(carregar("NUM_VAZIOS"), "0");
    EXPECT_EQ(linhas(), 0);

    // A new operator opening the product record: each grid gets its own default.
    EXPECT_EQ(linhasDaGrade("GRID_VENDIDOS", 20), 20);
    EXPECT_EQ(linhasDaGrade("GRID1", 11), 11);
    EXPECT_EQ(ler_padronizacao(app, "GRID1"), "11");
    // The default is handed back but not stored, so the count below stays at the two grids saved
    // above.
    EXPECT_EQ(ler_padronizacao(app, "GRID2", "7"), "7");
    EXPECT_EQ(linhas(), 2);
}

TEST_F(PreferencesTest, SavedValuesLoadBack) {
    gravar("pproduto/Check4", "1");
    EXPECT_EQ(carregar("pproduto/Check4"), "1");
    EXPECT_EQ(carregar("PPRODUTO/CHECK4"), "1") << "keys match whatever their case";
    app.state.nome_operador = QStringLiteral("1<gerente>11111111");
    EXPECT_EQ(carregar("pproduto/Check4"), "1") << "and so do operators";
    // Both the key and the operator now differ in case from the stored row, and the save must
    // still find that row rather than add a second one.
    gravar("PProduto/Check4", "1");
    EXPECT_EQ(linhas(), 1) << "the stored key keeps its first spelling";
    app.state.nome_operador = QStringLiteral("1<GERENTE>11111111");

    gravar("pproduto/Check4", "0");
    EXPECT_EQ(carregar("pproduto/Check4"), "0");
    EXPECT_EQ(linhas(), 1) << "a save replaces the operator's value";

    gravar("GRID1", "");
    EXPECT_EQ(app.state.padr_valor, "0");
    // The run state and a later load both say "0", while the column itself holds an empty text and
    // not a null.
    const QVariant guardado =
        app.mercado().scalar("SELECT PADRAO FROM PADRONIZACAO WHERE ROTINA = 'GRID1'");
    EXPECT_FALSE(guardado.isNull());
    EXPECT_EQ(guardado.toString(), "");
    EXPECT_EQ(carregar("GRID1"), "0");

    gravar("NUM_VAZIOS", "  60 ");
    EXPECT_EQ(carregar("NUM_VAZIOS"), "60");
}

TEST_F(PreferencesTest, LookUpIsAnIndexSearch) {
    gravar("GRID1", "15");
    // The statement is spelled out here, not taken from the routine, so a change to the routine's
    // query does not reach this test.
    const PlanoConsulta plano =
        app.mercado().plano("SELECT PADRAO FROM PADRONIZACAO WHERE UPPER(ROTINA) = UPPER(?) AND "
                            "UPPER(OPERADOR) = UPPER(?) LIMIT 1",
                            {QString("grid1"), app.state.nome_operador});
    EXPECT_TRUE(plano.indices.contains("PADRONIZACAO_CHAVE")) << plano.texto.toStdString();
    EXPECT_TRUE(plano.varreduras.isEmpty()) << plano.texto.toStdString();
}

TEST_F(PreferencesTest, OperatorsKeepSeparateValues) {
    gravar("NFENTRAUTO/option2", "2");
    app.state.nome_operador = QStringLiteral("7<D'ÁVILA>10130001");
    EXPECT_EQ(carregar("NFENTRAUTO/option2"), "0");
    gravar("NFENTRAUTO/option2", "1");
    // A key with a quote and SQL in it must be stored as plain text: it loads back whole and the
    // other rows survive, which makes three in the end.
    gravar("chave'); DELETE FROM PADRONIZACAO; --", "3");
    EXPECT_EQ(carregar("NFENTRAUTO/option2"), "1");
    EXPECT_EQ(carregar("chave'); DELETE FROM PADRONIZACAO; --"), "3");
    app.state.nome_operador = QStringLiteral("1<GERENTE>11111111");
    EXPECT_EQ(carregar("NFENTRAUTO/option2"), "2");
    EXPECT_EQ(linhas(), 3);
    EXPECT_TRUE(store.dialogs().messages.isEmpty());
}

TEST_F(PreferencesTest, PlainFunctionsTakeTheCallersDefault) {
    Database& db = app.mercado();
    EXPECT_EQ(ler_padronizacao(db, "GRID_VENDIDOS", "OP", "20"), "20");
    EXPECT_EQ(ler_padronizacao(db, "GRID_VENDIDOS", "OP"), "");
    EXPECT_EQ(linhas(), 0);
    // From here a row exists, so the caller's default no longer applies: an empty or null stored
    // value reads as "0".
    gravar_padronizacao(db, "GRID_VENDIDOS", "OP", "");
    EXPECT_EQ(ler_padronizacao(db, "GRID_VENDIDOS", "OP", "20"), "0");
    db.exec("UPDATE PADRONIZACAO SET PADRAO = NULL");
    EXPECT_EQ(ler_padronizacao(db, "GRID_VENDIDOS", "OP", "20"), "0");
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndFailedLoadGivesTheEmptyValue) {
    app.mercado().exec("DROP TABLE PADRONIZACAO");
    gravar("GRID1", "15");
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.first().text.startsWith("Ocorreu o erro: "));
    // The value that could not be saved stays in the run state, so the caller can go on using it.
    EXPECT_EQ(app.state.padr_valor, "15");

    EXPECT_EQ(carregar("GRID1"), "0");
    // The failed load adds no message of its own; the one counted is still that of the save.
    EXPECT_EQ(store.dialogs().messages.size(), 1);
}

} // namespace
