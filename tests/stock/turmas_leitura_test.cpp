#include "platform/grid.h"
#include "stock/menu_estoque.h"
#include "stock/turmas.h"
#include "stock/turmas_fixture.h"
#include "support/operador.h"

#include <QFontMetrics>
#include <QStyle>

using namespace kv;
using namespace kv::test;

namespace {

class TurmasLeituraTest : public TurmasFixture {
protected:
    void SetUp() override {
        TurmasFixture::SetUp();
        menu.montar(store, processos);
    }
    void TearDown() override { menu.fechar({"turmas"}); }

    MenuEstoque menu;
};

// The check lists each product by its whole description, in each of its three grids.
TEST_F(TurmasLeituraTest, TheCheckShowsWholeDescriptions) {
    const QString longa = QStringLiteral("CARNE BOVINA CONTRA FILE VALE VERDE KG");
    db().exec("UPDATE PRODUTOS SET DESCRICAO = ?", {longa});
    ASSERT_TRUE(lancar(1, kArroz, "5"));
    ASSERT_TRUE(lancar(2, kArroz, "5"));
    ASSERT_TRUE(lancar(1, kFeijao, "5"));
    auto* w = menu.abrir<turmas>(QStringLiteral("&Diversos|Lançar &Balanço|Por &Equipe"),
                                 QStringLiteral("turmas"));
    ASSERT_TRUE(w);
    clicar(w, QStringLiteral("&Conferir contagem"));
    for (Grid* g : {w->grid1, w->grid2, w->grid3}) {
        SCOPED_TRACE(g->objectName().toStdString());
        ASSERT_GE(g->maxRows(), 1);
        EXPECT_EQ(g->text(1, 2), longa);
        const int margens =
            2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        EXPECT_GE(g->colWidth(2), g->fontMetrics().horizontalAdvance(longa) + margens);
    }
}

} // namespace
