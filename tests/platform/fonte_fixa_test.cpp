#include "platform/fonte_fixa.h"
#include "support/fonte_teste.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace kv;

// Lines laid out with blanks end in one column at every size the windows ask for, whatever
// face fontconfig gives "monospace" on this machine.
TEST(FonteFixa, EveryCharacterAdvancesAlikeAtEverySize) {
    for (const qreal pontos : {0.0, 8.0, 8.25, 9.75, 12.0}) {
        SCOPED_TRACE(pontos);
        const QFont fonte = fonteFixa(pontos);
        EXPECT_TRUE(test::larguraUnica(fonte));
        if (pontos > 0) {
            EXPECT_EQ(fonte.pointSizeF(), pontos);
        }
        const QFontMetricsF medidas(fonte);
        EXPECT_EQ(medidas.horizontalAdvance(QStringLiteral("0000000001236          7")),
                  medidas.horizontalAdvance(QStringLiteral("ÁRVORE Wi,.        12.50")));
    }
}
