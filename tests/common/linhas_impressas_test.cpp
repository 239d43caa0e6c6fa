#include "common/linhas_impressas.h"

#include "platform/grid.h"

#include <gtest/gtest.h>

using namespace kv;

// A listing prints (and totals) the selected block's rows, or every row without a block; each
// row as the cells of the columns asked for, as shown.
TEST(LinhasImpressas, TheBlockOrEveryRowWithTheColumnsAsked) {
    Grid grade;
    grade.setMaxCols(4);
    grade.setMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            grade.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));

    FaixaImpressa f = faixaImpressa(grade);
    EXPECT_FALSE(f.bloco);
    EXPECT_EQ(f.primeira, 1);
    EXPECT_EQ(f.ultima, 4);
    EXPECT_EQ(linhasImpressas(grade, f, 2, 3),
              (QList<QStringList>{{"1.2", "1.3"}, {"2.2", "2.3"}, {"3.2", "3.3"}, {"4.2", "4.3"}}));

    // The block's columns do not matter: the printout takes its own.
    grade.selectBlock({2, 3, 3, 4});
    f = faixaImpressa(grade);
    EXPECT_TRUE(f.bloco);
    EXPECT_EQ(f.primeira, 2);
    EXPECT_EQ(f.ultima, 3);
    EXPECT_EQ(linhasImpressas(grade, f, 1, 2),
              (QList<QStringList>{{"2.1", "2.2"}, {"3.1", "3.2"}}));

    grade.setMaxRows(0);
    grade.clearSelection();
    f = faixaImpressa(grade);
    EXPECT_FALSE(f.bloco);
    EXPECT_TRUE(linhasImpressas(grade, f, 1, 4).isEmpty());
}
