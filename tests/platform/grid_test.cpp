/*
 * Drives a shown Grid through its own calls and through simulated mouse and keyboard events, then
 * reads back texts, colours, signals and model data. Grid rows and columns count from 1, with row
 * 0 for the headings, while the Qt model beneath counts from 0, so the fixture's helpers convert
 * between the two. A typical test fills the grid, acts on it and lets pending events run before it
 * looks at an editor or a width. Two parameterised fixtures run heading-click sorting over tables
 * of cases, and the closing tests follow a highlighted cursor row from call to call.
 */
#include "platform/grid.h"
#include "support/operador.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using kv::CellType;
using kv::Grid;
using kv::GridBlock;
using kv::SortKey;

namespace {

// Gives each test a new grid in a window already on screen. The click helpers aim at pixel
// positions taken from the view and its headers, so they need the window laid out first.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(700, 500);
        grid.show();
        // A fatal failure here makes googletest skip the test body, so no click is sent to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // The column count only grows here: with setMaxCols(3) done before and rows of two cells, it
    // stays 3. The row count comes from preencher, which sets it to the number of rows given.
    void fill(const std::vector<QStringList>& rows) {
        int cols = 0;
        for (const QStringList& r : rows)
            cols = std::max(cols, int(r.size()));
        grid.setMaxCols(std::max(cols, grid.maxCols()));
        grid.preencher(rows);
        QCoreApplication::processEvents(); // lets the headers take their new size
    }
    // Reads down to maxRows only, so rows stored beyond a lowered count do not show up in the
    // result.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= grid.maxRows(); ++r)
            out << grid.text(r, col);
        return out;
    }
    // Cell (1, 1) of the grid is index (0, 0) of the model. The index is made by grid.cells() and
    // serves both model calls, such as data, and view calls, such as visualRect and edit.
    QModelIndex index(int row, int col) const { return grid.cells().index(row - 1, col - 1); }
    QPoint cellCentre(int row, int col) const { return grid.visualRect(index(row, col)).center(); }
    void clickCell(int row, int col) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
    // Clicks the middle of the section, because a press near its edge would take hold of the
    // resize handle instead. The section position is relative to the viewport, so it allows for
    // scrolling.
    void clickHeading(int col) {
        QHeaderView* h = grid.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2,
                                 h->height() / 2));
    }
    QPoint rowNumberCentre(int row) const {
        const QHeaderView* h = grid.verticalHeader();
        return {h->width() / 2, h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2};
    }
    void clickRowNumber(int row) {
        QHeaderView* h = grid.verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, rowNumberCentre(row));
    }
    // The view's open editors are children of its viewport. A closed editor can stay there until
    // its deferred deletion runs, so only a visible one counts. Returns null when no editor of
    // type W is open.
    template <class W> W* editor() const {
        const auto found = grid.viewport()->findChildren<W*>();
        for (W* w : found)
            if (w->isVisible()) return w;
        return nullptr;
    }

    Grid grid;
};

TEST_F(GridTest, CellTextsComeBackExactlyWhateverTheirCharactersAndOrderOfWriting) {
    // 70000 characters is more than a 16-bit length can hold (65535), so a store with narrower
    // lengths or offsets would give this text back cut.
    const QString longText(70000, QLatin1Char('x'));
    // The last text is written as two literals because a hex escape takes in every hex digit that
    // follows: joined, the c would become part of the escape. The emoji takes two UTF-16 units, so
    // it also checks that a pair is not split.
    const QStringList texts = {QStringLiteral("Ação"),
                               QString(),
                               QStringLiteral("12.50"),
                               QStringLiteral("€ 5"),
                               QStringLiteral("😀 ok"),
                               longText,
                               QStringLiteral("a\tb\x1f"
                                              "c")};
    grid.setMaxCols(int(texts.size()));
    grid.setMaxRows(2);
    // Written out of order, wide characters arriving after Latin-1 ones and the other way round.
    for (int col : {3, 1, 7, 5, 2, 6, 4})
        grid.setText(1, col, texts[col - 1]);
    // Row 2 gets the same texts in a single call, so writing cell by cell and writing a whole row
    // must give the same result.
    grid.setRowTexts(2, texts);
    for (int row : {1, 2})
        for (int col = 1; col <= int(texts.size()); ++col)
            EXPECT_EQ(grid.text(row, col), texts[col - 1]) << row << "," << col;

    // Overwriting with shorter, empty and narrower texts keeps the neighbours.
    grid.setText(1, 5, QStringLiteral("plain"));
    grid.setText(1, 7, QString());
    // The last argument is the first column to write: "B" and "C" go into columns 2 and 3, while
    // column 1 and those from 4 on keep their texts.
    grid.setRowTexts(2, {QStringLiteral("B"), QStringLiteral("C")}, 2);
    EXPECT_EQ(grid.text(1, 5), "plain");
    EXPECT_EQ(grid.text(1, 6), longText);
    EXPECT_EQ(grid.text(1, 7), "");
    EXPECT_EQ(grid.text(2, 1), "Ação");
    EXPECT_EQ(grid.text(2, 2), "B");
    EXPECT_EQ(grid.text(2, 3), "C");
    EXPECT_EQ(grid.text(2, 4), "€ 5");
    // Reading outside the grid gives an empty text, be it column 99 of seven or row 9 of two.
    EXPECT_EQ(grid.text(2, 99), "");
    EXPECT_EQ(grid.text(9, 1), "");
    // An empty text into a row that holds no cells yet, or past its last stored cell, is a no-op.
    grid.setMaxRows(3);
    grid.setText(3, 4, QString());
    grid.setText(2, 7, QString());
    EXPECT_EQ(grid.text(3, 4), "");
    EXPECT_EQ(grid.text(2, 6), longText);

    // Row 0 is the headings row, shown as the column titles.
    grid.setRowTexts(0, {QStringLiteral("Código"), QStringLiteral("Descrição")});
    EXPECT_EQ(grid.text(0, 2), "Descrição");
    // Header sections count from 0, so section 1 is column 2, and the title of vertical section 1
    // is the row number "2".
    EXPECT_EQ(grid.cells().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Descrição");
    EXPECT_EQ(grid.cells().headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), "2");
}

TEST_F(GridTest, ContentBeyondALoweredRowCountComesBackWhenItIsRaised) {
    fill({{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}});
    grid.setRowBackColor(4, Qt::yellow);
    // Rows 3 to 5 leave the model but stay stored with their colours, which is why raising the
    // count further down brings back "r4" and its yellow.
    grid.setMaxRows(2);
    EXPECT_EQ(grid.cells().rowCount(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 2);

    grid.setMaxRows(5);
    EXPECT_EQ(grid.cells().data(index(4, 1), Qt::DisplayRole).toString(), "r4");
    EXPECT_EQ(grid.backColor(4, 1), QColor(Qt::yellow));
    EXPECT_EQ(column(1), (QStringList{"r1", "r2", "r3", "r4", "r5"}));

    // Appending raises the count by one and fills the new last row.
    EXPECT_EQ(grid.appendRow({"r6", "x"}), 6);
    EXPECT_EQ(grid.maxRows(), 6);
    EXPECT_EQ(grid.text(6, 2), "x");

    // Emptying drops every row's content, kept rows included, and leaves the count.
    grid.setText(0, 1, "Título");
    grid.setMaxRows(3);
    // Rows 4 to 6 lie beyond the count at this moment, so only raising it again can show whether
    // they were emptied as well. The heading in row 0 does not count as content and survives.
    grid.clear();
    grid.setMaxRows(6);
    EXPECT_EQ(column(1), QStringList(6, QString()));
    EXPECT_FALSE(grid.backColor(4, 1).isValid());
    EXPECT_EQ(grid.text(0, 1), "Título");
}

// A grid emptied to no rows and refilled, a row written only in some columns (a total under its
// column), shows nothing of the earlier listing.
TEST_F(GridTest, AGridEmptiedToNoRowsKeepsNothingOfTheEarlierListing) {
    grid.setMaxCols(3);
    grid.setText(0, 1, "Código");
    fill({{"789", "FARINHA", "16.39"}, {"456", "SAL", "2.00"}});
    grid.setRowBackColor(1, Qt::yellow);
    // Zero differs from other lowered counts: it drops the stored rows instead of keeping them.
    // Otherwise row 1 would come back with "789" and "FARINHA" beside the new total, still yellow.
    grid.setMaxRows(0);
    grid.setMaxRows(1);
    grid.setText(1, 3, "0.00");
    EXPECT_EQ(grid.text(1, 1), "");
    EXPECT_EQ(grid.text(1, 2), "");
    EXPECT_FALSE(grid.backColor(1, 1).isValid());
    grid.setMaxRows(2);
    EXPECT_EQ(grid.text(2, 2), "");
    EXPECT_EQ(grid.text(0, 1), "Código");
}

// A figure in view shows whole: its column widens to it, headings too; a text longer than its
// column keeps the width and is cut.
TEST_F(GridTest, FiguresAndHeadingsShowWholeAndTextsKeepTheirColumnsWidth) {
    grid.setMaxCols(3);
    grid.setRowTexts(0, {"Cód", "Descrição do produto vendido", "Total"});
    // Starts far narrower than the figures and headings, so a wider column afterwards can only
    // come from the grid's own widening.
    for (int c = 1; c <= 3; ++c)
        grid.setColWidth(c, 20);
    fill({{"7891234567890", "UMA DESCRIÇÃO MUITO MAIS LONGA QUE A COLUNA", "11204.50"},
          {"12", "SAL", "R$ 1,234.56"}});
    // repaint() draws the viewport at once, and the pass over pending events lets queued resizes
    // finish, so the widths read below are settled.
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    const QFontMetrics fm(grid.font());
    // The headings can have a font of their own, so their texts are measured with that one.
    const QFontMetrics fmTitulo(grid.horizontalHeader()->font());
    EXPECT_GT(grid.colWidth(1), fm.horizontalAdvance("7891234567890"));
    EXPECT_GT(grid.colWidth(3), fm.horizontalAdvance("R$ 1,234.56"));
    // Column 2 must end between two widths: wide enough for its heading, yet narrower than the
    // long description in row 1, which is a text and not a figure.
    EXPECT_GT(grid.colWidth(2), fmTitulo.horizontalAdvance("Descrição do produto vendido"));
    EXPECT_LT(grid.colWidth(2),
              fm.horizontalAdvance("UMA DESCRIÇÃO MUITO MAIS LONGA QUE A COLUNA"));
}

// A listing refilled with fewer rows: the count follows the new rows, each written from row 1 and
// column 1, shown by the view, and the headings stay.
TEST_F(GridTest, FillingWritesEachRowFromTheFirstAndSetsTheCountToTheRows) {
    grid.setMaxCols(3);
    grid.setRowTexts(0, {"Código", "Descrição", "Qtd"});
    fill({{"1", "ARROZ", "5"}, {"2", "FEIJÃO", "7"}, {"3", "SAL", "9"}});
    // A QList this time, where fill passes a std::vector: preencher takes either. The second row
    // is one cell short of the three columns, so rows of uneven length are accepted.
    const QList<QStringList> novas = {{"8", "ÓLEO", "1"}, {"9", "AÇÚCAR"}};
    grid.preencher(novas);
    EXPECT_EQ(grid.maxRows(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(column(1), (QStringList{"8", "9"}));
    EXPECT_EQ(column(2), (QStringList{"ÓLEO", "AÇÚCAR"}));
    EXPECT_EQ(grid.text(1, 3), "1");
    EXPECT_EQ(grid.text(0, 2), "Descrição");

    // Filling with no rows is valid and brings the count down to 0; it does not leave the earlier
    // listing in place.
    grid.preencher(std::vector<QStringList>{});
    EXPECT_EQ(grid.maxRows(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

// One listing for column 2 and the order expected after an ascending sort. The test also indexes
// cells by the original row, which is how it tells whether each row moved as a whole.
struct SortCase {
    // Becomes part of the googletest name, so it may hold only letters, digits and underscores,
    // and must differ from the other cases.
    const char* name;
    QStringList cells;
    QStringList sorted;
};

class GridSortTest : public GridTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSortTest, HeadingClickSortsRowsAscendingAndTheirColoursAndChecksFollow) {
    const SortCase& c = GetParam();
    grid.setColType(3, CellType::CheckBox);
    std::vector<QStringList> rows;
    // Column 1 keeps the row's original index as an id, and the tick and background are derived
    // from it: id 3 is ticked and has red 30. After the sort, the id read from a row tells which
    // text, tick and colour must stand beside it.
    for (int i = 0; i < c.cells.size(); ++i)
        rows.push_back({QString::number(i), c.cells[i], i % 2 ? "1" : "0"});
    fill(rows);
    for (int i = 0; i < c.cells.size(); ++i)
        grid.setRowBackColor(i + 1, QColor(10 * i, 0, 0));
    grid.setForeColor(2, 2, Qt::blue);
    // Taken before the click, because row 2 may hold another row's content afterwards.
    const QString blueRowId = grid.text(2, 1);
    QSignalSpy headings(&grid, &Grid::headingClicked);

    clickHeading(2);

    EXPECT_EQ(column(2), c.sorted);
    EXPECT_EQ(grid.lastSortColumn(), 2);
    ASSERT_EQ(headings.size(), 1);
    EXPECT_EQ(headings[0][0].toInt(), 2);
    for (int r = 1; r <= grid.maxRows(); ++r) {
        const int id = grid.text(r, 1).toInt();
        EXPECT_EQ(grid.text(r, 2), c.cells[id]);
        EXPECT_EQ(grid.backColor(r, 1), QColor(10 * id, 0, 0));
        EXPECT_EQ(grid.isChecked(r, 3), id % 2 == 1);
        // Compares two yes-or-no answers in each row, so it fails both when the blue did not
        // follow its row and when some other row is blue.
        EXPECT_EQ(grid.foreColor(r, 2) == QColor(Qt::blue), grid.text(r, 1) == blueRowId);
    }
}

// Kinds sort as empty cells, numbers, dates, then texts. "0,5" counts as the number 0.5 and the
// blanks round " 7 " are ignored, but "1.234,56" and a lone "-" are texts. Keys that compare equal
// keep their order, so "Água" stays ahead of "agua". Dates go by day and then time, which puts
// 09:05:10 before 10:30 on 15/01/2024.
INSTANTIATE_TEST_SUITE_P(
    Orders, GridSortTest,
    ::testing::Values(SortCase{"NumbersByValue",
                               {"10", "9", "100.5", "-2", "", "0,5", " 7 "},
                               {"", "-2", "0,5", " 7 ", "9", "10", "100.5"}},
                      SortCase{"TextsIgnoringCaseAndAccents",
                               {"banana", "Água", "abacaxi", "Zebra", "agua", "ÉCLAIR", "ervilha"},
                               {"abacaxi", "Água", "agua", "banana", "ÉCLAIR", "ervilha", "Zebra"}},
                      SortCase{"DatesByDay",
                               {"02/01/2024", "31/12/2023", "01/02/2024", "15/01/2024 10:30",
                                "15/01/2024 09:05:10"},
                               {"31/12/2023", "02/01/2024", "15/01/2024 09:05:10",
                                "15/01/2024 10:30", "01/02/2024"}},
                      SortCase{"EmptyThenNumbersThenDatesThenTexts",
                               {"abc", "01/01/2000", "12", "", "1.234,56", "-"},
                               {"", "12", "01/01/2000", "-", "1.234,56", "abc"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(GridTest, BlockSortByTwoKeysMovesOnlyTheBlockAndCanBeRepeatedOnACompanion) {
    fill({{"head", "0"},
          {"B", "1"},
          {"a", "5"},
          {"B", "30"},
          {"A", "7"},
          {"c", "2"},
          {"tail", "0"}});
    // Sorts rows 2 to 6 by column 1 ascending and, among equals, by column 2 descending. "a" and
    // "A" are equal in the first key, so 7 comes before 5. Each entry of the result is the row a
    // line came from: "A" was in row 5, so the list begins with 5.
    const std::vector<int> order =
        grid.sortRows(2, 6, {SortKey{1, Qt::AscendingOrder}, SortKey{2, Qt::DescendingOrder}});

    EXPECT_EQ(column(1), (QStringList{"head", "A", "a", "B", "B", "c", "tail"}));
    EXPECT_EQ(column(2), (QStringList{"0", "7", "5", "30", "1", "2", "0"}));
    EXPECT_EQ(order, (std::vector<int>{5, 3, 4, 2, 6}));
    // Sorting a block does not count as sorting by a column, so this stays at its initial 0.
    EXPECT_EQ(grid.lastSortColumn(), 0);

    Grid companion;
    companion.setMaxCols(1);
    companion.setMaxRows(7);
    // Each row holds its own number, so the texts after the reordering spell out which row went
    // where.
    for (int r = 1; r <= 7; ++r)
        companion.setText(r, 1, QString::number(r));
    ASSERT_TRUE(companion.reorderRows(2, order));
    QStringList paired;
    for (int r = 1; r <= 7; ++r)
        paired << companion.text(r, 1);
    EXPECT_EQ(paired, (QStringList{"1", "5", "3", "4", "2", "6", "7"}));
    // An order has to name each row of its block once. {2, 2, 3} repeats row 2 and {2, 9} names a
    // row beyond the seven; both are refused, and the "5" still in row 2 shows that nothing moved.
    EXPECT_FALSE(companion.reorderRows(2, {2, 2, 3}));
    EXPECT_FALSE(companion.reorderRows(2, {2, 9}));
    EXPECT_EQ(companion.text(2, 1), "5");

    // "head" and "tail" both hold 0 and must stay in that order even when descending, so a
    // descending sort cannot be an ascending one reversed.
    grid.sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(column(2), (QStringList{"30", "7", "5", "2", "1", "0", "0"}));
    EXPECT_EQ(grid.text(6, 1), "head"); // equal keys keep their order
    EXPECT_EQ(grid.lastSortColumn(), 2);
}

TEST_F(GridTest, InsertedAndDeletedRowsShiftTheRowsBelowAndLeaveTheCount) {
    fill({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    grid.setRowBackColor(2, Qt::cyan);
    grid.setMaxRows(4); // "e" is kept beyond the count

    // Two blank rows go in at row 2. The count stays 4, so "c" and "d" are pushed beyond it, to
    // join "e" until the count is raised to 7.
    grid.insertRows(2, 2);
    EXPECT_EQ(grid.maxRows(), 4);
    EXPECT_EQ(column(1), (QStringList{"a", "", "", "b"}));
    EXPECT_EQ(grid.backColor(4, 1), QColor(Qt::cyan));
    EXPECT_FALSE(grid.backColor(2, 1).isValid());
    grid.setMaxRows(7);
    EXPECT_EQ(column(1), (QStringList{"a", "", "", "b", "c", "d", "e"}));

    // Takes out "a" and the two blank rows. The four rows left move up with their colours, and
    // since the count stays 7, three empty rows appear at the foot.
    grid.deleteRows(1, 3);
    EXPECT_EQ(grid.maxRows(), 7);
    EXPECT_EQ(column(1), (QStringList{"b", "c", "d", "e", "", "", ""}));
    EXPECT_EQ(grid.backColor(1, 1), QColor(Qt::cyan));

    grid.deleteRows(6);    // past the stored rows: nothing happens
    grid.insertRows(0, 1); // no row 0 to insert at
    EXPECT_EQ(column(1), (QStringList{"b", "c", "d", "e", "", "", ""}));
}

TEST_F(GridTest, CellColoursDrawOverTheRowAndARowColourReplacesThem) {
    fill({{"a", "b"}, {"c", "d"}});
    grid.setRowBackColor(1, Qt::yellow);
    grid.setBackColor(1, 2, Qt::red);
    EXPECT_EQ(grid.backColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(grid.backColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(grid.cells().data(index(1, 2), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    // An invalid value, not a white brush, is what lets the view draw its normal background in a
    // cell without colour.
    EXPECT_FALSE(grid.cells().data(index(2, 1), Qt::BackgroundRole).isValid());

    // Setting the row's colour discards the red of cell (1, 2) for good; otherwise the red would
    // still draw over the white.
    grid.setRowBackColor(1, Qt::white);
    EXPECT_EQ(grid.backColor(1, 2), QColor(Qt::white));

    grid.setForeColor(2, 1, Qt::blue);
    // Clears text colours as well as backgrounds, both those set on a row and those set on a
    // single cell.
    grid.clearColors();
    EXPECT_FALSE(grid.backColor(1, 1).isValid());
    EXPECT_FALSE(grid.foreColor(2, 1).isValid());
}

TEST_F(GridTest, CheckBoxesToggleOnAClickOrSpaceUnlessLocked) {
    grid.setColType(1, CellType::CheckBox);
    // A type set on one cell applies to that cell alone: (1, 2) is a three-state box, while (2, 2)
    // below it stays plain text. Types set before the fill are kept by it.
    grid.setCellType(1, 2, CellType::TriStateCheckBox);
    fill({{"", ""}, {"", ""}, {"1", ""}});
    grid.setCellLocked(3, 1, true);
    QSignalSpy toggled(&grid, &Grid::checkToggled);
    QSignalSpy changed(&grid, &Grid::cellChanged);

    clickCell(2, 1);
    EXPECT_EQ(grid.text(2, 1), "1");
    EXPECT_TRUE(grid.isChecked(2, 1));
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled[0], (QVariantList{2, 1, true}));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], (QVariantList{2, 1}));

    clickCell(2, 1);
    EXPECT_EQ(grid.text(2, 1), "0");
    EXPECT_EQ(toggled.last(), (QVariantList{2, 1, false}));

    // The locked cell is ticked already, so an ignored click shows in two ways: the text stays "1"
    // and no third toggle is reported.
    clickCell(3, 1);
    EXPECT_EQ(grid.text(3, 1), "1");
    EXPECT_EQ(toggled.size(), 2);

    grid.setActiveCell(1, 1);
    // The key goes to the grid itself and acts on the active cell, hence setActiveCell just
    // before.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(grid.isChecked(1, 1));

    // A three-state box goes clear, greyed, ticked, clear; a plain cell beside it holds text.
    QStringList states;
    for (int i = 0; i < 3; ++i) {
        clickCell(1, 2);
        states << grid.text(1, 2);
    }
    // The cell starts with an empty text, which counts as clear, so the first click gives "2", the
    // greyed state; "1" is ticked and "0" is clear.
    EXPECT_EQ(states, (QStringList{"2", "1", "0"}));
    // The stored text is "0" here, yet the display text is empty, so the digit is not drawn beside
    // the box.
    EXPECT_EQ(grid.cells().data(index(2, 1), Qt::DisplayRole).toString(), "");
    clickCell(2, 2);
    EXPECT_EQ(grid.text(2, 2), "");
}

TEST_F(GridTest, DropDownListsHoldTheChosenEntryAndReportItsIndex) {
    const QStringList situations = {"0-Aguardando/OK", "1-Devolvido 1vez", "2-Devolvido 2vez"};
    grid.setColType(2, CellType::ComboBox, situations);
    fill({{"x", ""}, {"y", ""}});
    // The type of a single cell wins over that of its column, so (2, 2) has no list although
    // column 2 does.
    grid.setCellType(2, 2, CellType::Text);

    grid.setComboIndex(1, 2, 1);
    EXPECT_EQ(grid.text(1, 2), "1-Devolvido 1vez");
    EXPECT_EQ(grid.comboIndex(1, 2), 1);
    grid.setText(1, 2, "outro");
    EXPECT_EQ(grid.comboIndex(1, 2), -1);
    // An index past the three entries empties the cell; it does not leave "outro" there.
    grid.setComboIndex(1, 2, 9);
    EXPECT_EQ(grid.text(1, 2), "");
    EXPECT_EQ(grid.comboItems(2, 2), QStringList());

    // The operator opens the list with a click and picks the third entry.
    grid.setComboIndex(1, 2, 0);
    QSignalSpy chosen(&grid, &Grid::comboChanged);
    QSignalSpy changed(&grid, &Grid::cellChanged);
    clickCell(1, 2);
    auto* box = editor<QComboBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 0);
    // The box opened on entry 0, so one Down reaches entry 1. Moving with the arrow already counts
    // as choosing: the text goes in and both signals fire without Enter.
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.text(1, 2), "1-Devolvido 1vez");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], (QVariantList{1, 2, 1}));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], (QVariantList{1, 2}));
    EXPECT_EQ(editor<QComboBox>(), nullptr); // the choice closed the list

    // A text outside the list survives a list opened and left without a choice.
    QCoreApplication::processEvents();
    grid.setText(1, 2, "outro");
    clickCell(1, 2);
    box = editor<QComboBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), -1);
    // Hands the box's value to the model as the view does when a cell is left. With no entry
    // selected (index -1), the delegate must leave the cell's text alone and not write an empty
    // one.
    grid.itemDelegate()->setModelData(box, grid.model(), index(1, 2));
    EXPECT_EQ(grid.text(1, 2), "outro");
    QTest::keyClick(box, Qt::Key_Escape);

    // The cell typed as text has no list; a locked list does not open.
    clickCell(2, 2);
    EXPECT_EQ(editor<QComboBox>(), nullptr);
    grid.setColLocked(2, true);
    clickCell(1, 2);
    EXPECT_EQ(editor<QComboBox>(), nullptr);
}

// Letters typed on a drop-down cell pick the entry they begin, whatever the accents and case; a
// letter no entry continues is refused and the entry taken so far stays. The choice goes in when
// the cell is left.
TEST_F(GridTest, LettersTypedOnADropDownCellPickTheEntryTheyBegin) {
    const QStringList grupos = {"BAZAR", "BEBIDAS", "BISCOITOS", "AÇÚCAR E DOCES"};
    grid.setEditable(true);
    grid.setColType(1, CellType::ComboBox, grupos);
    fill({{"", "x"}});
    // The cases run in order on one cell, and the last depends on the one before. "BX" takes B,
    // which begins "BAZAR", and refuses X. "Q" begins no entry, so the "BAZAR" left by the
    // previous case stays.
    const std::pair<const char*, const char*> casos[] = {
        {"BISCOITOS", "BISCOITOS"},   {"BI", "BISCOITOS"}, {"be", "BEBIDAS"},
        {"acucar", "AÇÚCAR E DOCES"}, {"BX", "BAZAR"},     {"Q", "BAZAR"}};
    for (const auto& [digitado, escolhido] : casos) {
        SCOPED_TRACE(digitado);
        grid.setFocus();
        clickCell(1, 1);
        ASSERT_NE(editor<QComboBox>(), nullptr);
        test::teclar(QString::fromUtf8(digitado));
        test::tecla(Qt::Key_Tab);
        EXPECT_EQ(grid.text(1, 1), QString::fromUtf8(escolhido));
        // Tab is what leaves the cell here: it puts the choice in and moves on to column 2.
        EXPECT_EQ(grid.activeCol(), 2);
    }
}

// A window that goes while a cell is still being typed in takes its grid with it quietly.
TEST(GridFechada, AGridDestroyedWithACellOpenGoesQuietly) {
    // Held by a pointer so that the test picks the moment of destruction, while the editor is
    // still open.
    auto grade = std::make_unique<Grid>();
    grade->setMaxCols(2);
    grade->setMaxRows(1);
    grade->setEditable(true);
    test::abrirJanela(grade.get());
    // Ending with Key_unknown leaves the editor open, which the check for a focused line edit
    // confirms before the grid goes.
    test::digitarNaCelula(grade.get(), 1, 1, QStringLiteral("12"), Qt::Key_unknown);
    ASSERT_NE(qobject_cast<QLineEdit*>(test::foco()), nullptr);
    grade.reset();
    // Runs the deletions put off during the destruction now, so that trouble in them shows up
    // within this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keys typed on a cell that takes no typing leave the cursor where the operator put it.
TEST_F(GridTest, KeysOnACellThatTakesNoTypingLeaveTheCursorWhereItIs) {
    fill({{"1,00", "a"}, {"1,59", "b"}, {"2", "c"}});
    grid.setFocus();
    clickCell(3, 1);
    // Qt's item views search for typed text by default, and "1,59" is the text of row 2, so a
    // search would pull the cursor up from row 3.
    test::teclar("1,59");
    EXPECT_EQ(grid.activeRow(), 3);
    EXPECT_EQ(grid.activeCol(), 1);
}

TEST_F(GridTest, TypedTextGoesInOnlyWhereTheGridIsEditableAndTheCellIsNotLocked) {
    fill({{"", ""}});
    QSignalSpy changed(&grid, &Grid::cellChanged);
    // A grid does not take typing until setEditable(true), so no editor opens here.
    grid.edit(index(1, 1));
    EXPECT_EQ(editor<QLineEdit>(), nullptr);

    grid.setEditable(true);
    grid.edit(index(1, 1));
    auto* line = editor<QLineEdit>();
    ASSERT_NE(line, nullptr);
    line->setText("12.50");
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.text(1, 1), "12.50");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], (QVariantList{1, 1}));

    grid.setColLocked(2, true);
    grid.edit(index(1, 2));
    EXPECT_EQ(editor<QLineEdit>(), nullptr);
    // The lock holds in the model too: a direct setData is refused, not just the opening of an
    // editor.
    EXPECT_FALSE(grid.cells().setData(index(1, 2), "x", Qt::EditRole));
    EXPECT_EQ(grid.text(1, 2), "");
}

TEST_F(GridTest, ACommaTypedBecomesAPointWhereTheGridAsksForIt) {
    fill({{"", ""}});
    grid.setEditable(true);
    // The second pass finds the cell still holding "1,5" from the first. Typing has to replace
    // that text, not add to it, for the result to be "1.5".
    for (const bool converte : {false, true}) {
        SCOPED_TRACE(converte);
        grid.setVirgulaComoPonto(converte);
        grid.setCurrentIndex(index(1, 1));
        // The first key opens the editor and goes into it; the rest are typed there.
        QTest::keyClick(&grid, Qt::Key_1, Qt::NoModifier);
        auto* line = editor<QLineEdit>();
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, ",5");
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.text(1, 1), converte ? "1.5" : "1,5");
        grid.setCurrentIndex(index(1, 2));
        // Here the comma itself is the key that opens the editor, so it arrives by another route
        // than one typed into an open editor and must be converted there as well.
        QTest::keyClick(&grid, Qt::Key_Comma, Qt::NoModifier, ',');
        line = editor<QLineEdit>();
        ASSERT_NE(line, nullptr);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.text(1, 2), converte ? "." : ",");
    }
}

// Only a bare number in the typing turns its comma into a point: a text keeps its commas, and
// so does a number with its thousands marked by points.
TEST_F(GridTest, ACommaStaysInATextAndAfterAThousandsPoint) {
    fill({{""}, {""}, {""}, {""}, {""}});
    grid.setEditable(true);
    grid.setVirgulaComoPonto(true);
    // Gives each case its own row, so a text from one cannot pass for the result of the next; the
    // fill above needs a row for each case.
    int linha = 0;
    const struct {
        const char* digitado;
        const char* guardado;
    } casos[] = {
        {"12,5", "12.5"},
        {"-3,25", "-3.25"},
        {"ARROZ TIO 1,5KG", "ARROZ TIO 1,5KG"},
        {"PROD, TESTE", "PROD, TESTE"},
        {"1.234,56", "1.234,56"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        grid.setCurrentIndex(index(++linha, 1));
        const QString texto = QString::fromUtf8(c.digitado);
        // The first character goes to the grid, which opens the editor with it, and the rest goes
        // to the editor. Each case begins with an ASCII character, so toLatin1 loses nothing.
        QTest::keyClick(&grid, texto.at(0).toLatin1(), Qt::NoModifier);
        auto* line = editor<QLineEdit>();
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, texto.mid(1));
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.text(linha, 1), QString::fromUtf8(c.guardado));
    }
}

TEST_F(GridTest, SelectedBlockWholeRowsAndTheCornerThatSelectsTheSheet) {
    fill({{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}, {"d", "4", "w"}});
    QSignalSpy rows(&grid, &Grid::currentRowChanged);
    QSignalSpy clicks(&grid, &Grid::cellClicked);

    clickCell(2, 2);
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.activeCol(), 2);
    EXPECT_FALSE(grid.selectedBlock()); // one cell is not a block
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last()[0].toInt(), 2);
    EXPECT_EQ(clicks.last(), (QVariantList{2, 2}));

    grid.selectBlock({2, 1, 3, 2});
    // A block lists first row, first column, last row and last column: here rows 2 to 3 of columns
    // 1 to 2.
    EXPECT_EQ(grid.selectedBlock(), (GridBlock{2, 1, 3, 2}));

    clickRowNumber(3);
    EXPECT_EQ(grid.selectedBlock(), (GridBlock{3, 1, 3, 3}));
    // Column 0 in the signal stands for the row number at the left.
    EXPECT_EQ(clicks.last(), (QVariantList{3, 0}));

    // QTableView offers no accessor for its corner button, so it is looked up by type.
    auto* corner = grid.findChild<QAbstractButton*>();
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(corner, Qt::LeftButton);
    // Selecting the whole sheet leaves no current row, reported as -1, until a cell is clicked
    // again.
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(grid.selectedBlock(), (GridBlock{1, 1, 4, 3}));

    clickCell(4, 1);
    EXPECT_EQ(grid.currentRow(), 4);

    // Without sorting, a heading click still selects the column and is reported.
    grid.setSortOnHeadingClick(false);
    QSignalSpy headings(&grid, &Grid::headingClicked);
    // With "zz" in row 1, an ascending sort of column 3 would bring "w" to the top, so finding
    // "zz" still there shows that the click did not sort.
    grid.setText(1, 3, "zz");
    clickHeading(3);
    EXPECT_EQ(headings.size(), 1);
    EXPECT_EQ(grid.text(1, 3), "zz");
    EXPECT_EQ(grid.selectedBlock(), (GridBlock{1, 3, 4, 3}));
}

TEST_F(GridTest, DoubleClicksReportTheCellOrTheRowNumber) {
    fill({{"a", "b"}, {"c", "d"}});
    QSignalSpy doubles(&grid, &Grid::cellDoubleClicked);
    clickCell(2, 2); // QTest sends the double click alone; the view wants the press before it
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, 2));
    QTest::mouseDClick(grid.verticalHeader()->viewport(), Qt::LeftButton, {}, rowNumberCentre(1));
    ASSERT_EQ(doubles.size(), 2);
    EXPECT_EQ(doubles[0], (QVariantList{2, 2}));
    EXPECT_EQ(doubles[1], (QVariantList{1, 0}));
}

TEST_F(GridTest, HiddenColumnsAndWidthsHoldAcrossColumnCounts) {
    grid.setColHidden(3, true);
    grid.setColWidth(2, 77);
    fill({{"a", "b", "secret", "d"}});
    // isColumnHidden is Qt's and counts from 0, while isColHidden counts from 1: both calls ask
    // about the third column.
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_TRUE(grid.isColHidden(3));
    EXPECT_FALSE(grid.isColHidden(2));
    EXPECT_EQ(grid.colWidth(2), 77);
    EXPECT_EQ(grid.text(1, 3), "secret");

    // A Qt header forgets the width and hidden state of sections it loses, so the grid has to
    // apply both again when the columns return.
    grid.setMaxCols(1);
    grid.setMaxCols(4);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.colWidth(2), 77);

    grid.setColHidden(3, false);
    EXPECT_FALSE(grid.isColumnHidden(2));
    grid.setColAlignment(4, Qt::AlignRight);
    EXPECT_EQ(grid.colAlignment(4), Qt::AlignRight);
    // colAlignment gives back just what was set; the model adds vertical centring for the view.
    EXPECT_EQ(grid.cells().data(index(1, 4), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

// The rows a window keeps under a listing (an empty row, totals) stay put; the rest sort.
struct KeptRowsCase {
    const char* name;
    // Rows at the foot that the sort leaves out. It may exceed the number of rows, in which case
    // nothing is sorted.
    int kept;
    QStringList sorted; // column 1 after a click on its heading
};

class GridKeptRowsTest : public GridTest, public ::testing::WithParamInterface<KeptRowsCase> {};

TEST_P(GridKeptRowsTest, AHeadingClickSortsOnlyTheRowsAboveTheKeptOnes) {
    const KeptRowsCase& c = GetParam();
    fill({{"30", "c"}, {"10", "a"}, {"20", "b"}, {"", ""}, {"60", "Total"}});
    grid.setRowBackColor(5, Qt::cyan);
    grid.setLinhasFixasNoFim(c.kept);
    QSignalSpy headings(&grid, &Grid::headingClicked);

    clickHeading(1);

    EXPECT_EQ(column(1), c.sorted);
    // The click is reported and the column recorded even in the cases where no row can move.
    EXPECT_EQ(headings.size(), 1);
    EXPECT_EQ(grid.lastSortColumn(), 1);
    // Each row's colour went with it.
    for (int r = 1; r <= grid.maxRows(); ++r)
        EXPECT_EQ(grid.backColor(r, 1) == QColor(Qt::cyan), grid.text(r, 1) == "60") << r;
}

// With none kept, the empty row sorts to the top and "Total" goes by its 60. With four of five
// kept, a single row is left to sort, so nothing moves; nine kept gives the same result.
INSTANTIATE_TEST_SUITE_P(
    Counts, GridKeptRowsTest,
    ::testing::Values(KeptRowsCase{"EmptyAndTotalsKept", 2, {"10", "20", "30", "", "60"}},
                      KeptRowsCase{"NoneKept", 0, {"", "10", "20", "30", "60"}},
                      KeptRowsCase{"AllButOneKept", 4, {"30", "10", "20", "", "60"}},
                      KeptRowsCase{"MoreKeptThanRows", 9, {"30", "10", "20", "", "60"}}),
    [](const ::testing::TestParamInfo<KeptRowsCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(GridTest, SortByColumnKeepsTheSameRowsAndReportsTheOrderOfTheRowsItSorted) {
    fill({{"30", "c"}, {"10", "a"}, {"20", "b"}, {"", ""}, {"60", "Total"}});
    grid.setLinhasFixasNoFim(2);
    // The order covers the three sorted rows only, by their original numbers: "c" was in row 1,
    // "b" in row 3 and "a" in row 2.
    EXPECT_EQ(grid.sortByColumn(2, Qt::DescendingOrder), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(column(2), (QStringList{"c", "b", "a", "", "Total"}));
}

// Enter on the grid or in a cell's open editor runs the window's step, which finds what was
// typed already in the cell and the editor gone.
TEST_F(GridTest, EnterInAnOpenCellOrOnTheGridRunsTheWindowsStepAfterTheTextGoesIn) {
    fill({{"", "", "", ""}, {"", "", "", ""}});
    grid.setEditable(true);
    kv::test::abrirJanela(&grid);
    struct Visto {
        int row;
        int col;
        QString text;
        bool editorOpen;
    };
    std::vector<Visto> vistos;
    // Records what the step sees at the moment it runs: the stored text and whether an editor is
    // still visible. It refers to vistos by reference, so that vector has to outlive the time the
    // step is set.
    grid.setAoEnter([&](int row, int col) {
        vistos.push_back({row, col, grid.text(row, col), editor<QLineEdit>() != nullptr});
        grid.setActiveCell(row, col + 1); // the window moves on
    });

    struct Caso {
        const char* name;
        int row;
        int col;
        const char* typed; // empty: Enter on the cell, no editor open
        Qt::Key key;
    } const casos[] = {
        {"Return in an editor", 1, 1, "12", Qt::Key_Return},
        {"keypad Enter in an editor", 2, 1, "3.5", Qt::Key_Enter},
        {"Return on the cell", 2, 3, "", Qt::Key_Return},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        vistos.clear();
        kv::test::digitarNaCelula(&grid, c.row, c.col, c.typed, c.key);
        // One Enter must run the step once; a key handled by both the editor and the grid would
        // leave two records.
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].row, c.row);
        EXPECT_EQ(vistos[0].col, c.col);
        EXPECT_EQ(vistos[0].text, c.typed);
        EXPECT_FALSE(vistos[0].editorOpen);
        EXPECT_EQ(grid.text(c.row, c.col), c.typed);
        // Where the window put the cursor, with no editor opened there.
        EXPECT_EQ(grid.activeRow(), c.row);
        EXPECT_EQ(grid.activeCol(), c.col + 1);
        EXPECT_EQ(editor<QLineEdit>(), nullptr);
        EXPECT_EQ(kv::test::foco(), &grid);
    }

    // Without a step, Enter only hands the text to the cell.
    grid.setAoEnter({});
    vistos.clear();
    kv::test::digitarNaCelula(&grid, 1, 2, "7", Qt::Key_Return);
    EXPECT_TRUE(vistos.empty());
    EXPECT_EQ(grid.text(1, 2), "7");
    // With no step to move it, the cursor stays on the cell just typed in.
    EXPECT_EQ(grid.activeCol(), 2);
}

TEST_F(GridTest, EachChangeTypedInACellEditorIsReportedWithTheEditorsText) {
    fill({{"", "old"}});
    grid.setEditable(true);
    kv::test::abrirJanela(&grid);
    QSignalSpy typed(&grid, &Grid::editorTextEdited);
    QSignalSpy changed(&grid, &Grid::cellChanged);

    // The key that opens the editor is the first change.
    kv::test::digitarNaCelula(&grid, 1, 2, "ab", Qt::Key_unknown);
    kv::test::tecla(Qt::Key_Backspace);
    ASSERT_EQ(typed.size(), 3);
    EXPECT_EQ(typed[0], (QVariantList{1, 2, "a"}));
    EXPECT_EQ(typed[1], (QVariantList{1, 2, "ab"}));
    EXPECT_EQ(typed[2], (QVariantList{1, 2, "a"}));
    // While the editor is open its text is reported apart from the cell's: the cell still holds
    // "old", and cellChanged waits for the text to go in.
    EXPECT_EQ(grid.text(1, 2), "old");
    EXPECT_EQ(changed.size(), 0);

    // Escape drops the typing: the cell keeps its text, and nothing more is reported.
    kv::test::tecla(Qt::Key_Escape);
    EXPECT_EQ(typed.size(), 3);
    EXPECT_EQ(grid.text(1, 2), "old");
}

} // namespace

TEST(DestaqueLinhaTest, OnlyTheCursorRowIsYellowAndAForgottenRowIsNotRepainted) {
    Grid g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    g.setRowBackColor(3, Qt::cyan);
    // Made without a colour, so a row the highlight leaves goes back to having none.
    kv::DestaqueLinha destaque;
    const QColor amarelo(255, 255, 0);
    destaque.destacar(g, 2);
    EXPECT_EQ(g.backColor(2, 1), amarelo);
    destaque.destacar(g, 1);
    EXPECT_EQ(g.backColor(1, 2), amarelo);
    EXPECT_FALSE(g.backColor(2, 1).isValid());
    // A row beyond the grid highlights nothing.
    destaque.destacar(g, 9);
    // Row 0 means nothing is highlighted. Row 1 still loses its yellow, because the row left is
    // restored even when the new one does not exist.
    EXPECT_EQ(destaque.linha(), 0);
    EXPECT_FALSE(g.backColor(1, 1).isValid());
    // After a refill the old row's colour is the new row's own: it is left as it is.
    destaque.destacar(g, 2);
    // Drops the remembered row without touching the grid, so the next destacar has no earlier row
    // to restore and row 2 keeps its yellow.
    destaque.esquecer();
    destaque.destacar(g, 1);
    EXPECT_EQ(g.backColor(2, 1), amarelo);
    EXPECT_EQ(g.backColor(3, 1), QColor(Qt::cyan));
}

TEST(DestaqueLinhaTest, TheRowLeftTakesTheColourTheWindowGivesItsRows) {
    Grid g;
    g.setMaxCols(2);
    g.setMaxRows(3);
    const QColor fundo(240, 240, 240);
    // With a colour given, the row left behind is painted with it, where the default would clear
    // it. Row 1 is never highlighted, so it gets no colour at all.
    kv::DestaqueLinha destaque(fundo);
    destaque.destacar(g, 2);
    destaque.destacar(g, 3);
    EXPECT_EQ(g.backColor(2, 2), fundo);
    EXPECT_EQ(g.backColor(3, 1), QColor(255, 255, 0));
    EXPECT_FALSE(g.backColor(1, 1).isValid());
}
