/*
 * Runs the valuation pass and the capital window by direct calls on the Estoque object, then
 * checks which windows remain loaded and how many INVENTARIO rows were written. SetUp builds the
 * menu on the fixture's store, and TearDown unloads both windows whether or not the test opened
 * them.
 */
#include "stock/INVENT.h"
#include "stock/balanco_fixture.h"
#include "stock/menu_estoque.h"

using namespace kv;
using namespace kv::test;

namespace {

// The stock window's two routines that no menu entry reaches: the capital in stock, alone or
// after a valuation pass.
class JanelasValorizacaoTest : public BalancoFixture {
protected:
    void SetUp() override {
        BalancoFixture::SetUp();
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"INVENT", "POSINV"}); }

    int linhasInventario() { return db().scalar("SELECT COUNT(*) FROM INVENTARIO").toInt(); }

    MenuEstoque menu;
};

TEST_F(JanelasValorizacaoTest, ThePassLogsEachGroupAndLeavesTheCapitalWindowOpen) {
    menu.estoque().mostrarPosinvInvent();
    EXPECT_EQ(app().windows().loaded("POSINV"), nullptr);
    auto* invent = qobject_cast<INVENT*>(app().windows().loaded("INVENT"));
    ASSERT_NE(invent, nullptr);
    EXPECT_TRUE(invent->isVisible());
    EXPECT_EQ(linhasInventario(), 2);
    // Two rows with a single distinct HORA: the groups of one pass share one time stamp.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT HORA) FROM INVENTARIO").toInt(), 1);
}

TEST_F(JanelasValorizacaoTest, TheCapitalWindowAloneWritesNothing) {
    menu.estoque().mostrarInvent();
    auto* invent = qobject_cast<INVENT*>(app().windows().loaded("INVENT"));
    ASSERT_NE(invent, nullptr);
    EXPECT_TRUE(invent->isVisible());
    EXPECT_EQ(app().windows().loaded("POSINV"), nullptr);
    EXPECT_EQ(linhasInventario(), 0);
}

} // namespace
