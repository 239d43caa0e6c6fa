/*
 * Checks the quotation hub's menu bar at its opening size: each action's geometry must be
 * non-empty and lie inside the bar's rectangle, and Qt's extension button must not be visible.
 */
#include "pricing/COTACAO.h"
#include "pricing/janelas_precos.h"
#include "registers/loja_registros.h"
#include "support/operador.h"

#include <QAction>
#include <QMenuBar>
#include <QToolButton>

using namespace kv;

namespace {

class CotacaoTamanhoTest : public test::LojaRegistros {
protected:
    void SetUp() override {
        LojaRegistros::SetUp();
        if (HasFatalFailure()) return;
        registrarJanelasPrecos(app(), processos, etiquetas);
        janelas = {"COTACAO"};
    }
};

// The hub opens with each of its menu items in view on the bar, none behind the "››" button.
TEST_F(CotacaoTamanhoTest, TheHubOpensWithEveryMenuItemInView) {
    app().windows().show(QStringLiteral("COTACAO"));
    auto* w = qobject_cast<COTACAO*>(app().windows().loaded(QStringLiteral("COTACAO")));
    ASSERT_TRUE(w);
    test::abrirJanela(w);
    for (QAction* a : w->barra->actions()) {
        SCOPED_TRACE(a->text().toStdString());
        const QRect r = w->barra->actionGeometry(a);
        EXPECT_FALSE(r.isEmpty());
        EXPECT_TRUE(w->barra->rect().contains(r));
    }
    // Qt puts menu actions that do not fit behind this internal button; it may be absent or
    // present but hidden, and both pass.
    auto* dobra = w->barra->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!dobra || !dobra->isVisible());
}

} // namespace
