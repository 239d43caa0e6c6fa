#include "platform/controles.h"

#include <gtest/gtest.h>

using namespace kv;

// The operator's own moves count, entering or leaving; focus given back by the window's
// activation or a pop-up does not.
TEST(FocoDoOperador, OnlyTheOperatorsOwnMoves) {
    const struct {
        Qt::FocusReason razao;
        bool doOperador;
    } casos[] = {
        {Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
        {Qt::MouseFocusReason, true},  {Qt::ShortcutFocusReason, true},
        {Qt::OtherFocusReason, true},  {Qt::ActiveWindowFocusReason, false},
        {Qt::PopupFocusReason, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.razao));
        for (const QEvent::Type tipo : {QEvent::FocusIn, QEvent::FocusOut}) {
            const QFocusEvent evento(tipo, c.razao);
            EXPECT_EQ(focoDoOperador(&evento), c.doOperador);
        }
    }
}
