#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv {

// What a cell shows and how the operator changes it. A check box holds its state as its text:
// "1" ticked, "2" greyed (three-state boxes only), anything else clear; a drop-down list holds
// the chosen entry's text.
enum class CellType { Text, CheckBox, TriStateCheckBox, ComboBox };

// One key of a block sort: a grid column and its direction.
struct SortKey {
    int col = 1;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// The cells of a Grid, 1-based as the windows address them: row 0 holds the column headings,
// rows 1 to maxRows() the data. Each row is packed into one block (one byte per character when
// the row's text is Latin-1), and colours, cell types and locks live in a side record that only
// the rows having them carry, so a listing of a million rows stays small and those properties
// move with their row when rows are sorted, inserted or deleted.
//
// Content beyond the row or column count is kept: lowering maxRows hides rows, raising it shows
// them again; text() reads them all the same. Lowering it to 0 empties the grid: the rows' content
// goes as clear() takes it.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxCols = 65535;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    int maxRows() const { return maxRows_; }
    void setMaxRows(int rows);
    int maxCols() const { return maxCols_; }
    void setMaxCols(int cols);

    // Row 0 is the headings row; column 0 and negative positions hold nothing.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Writes texts[0] into firstCol, texts[1] into the next column and so on, in one pass over
    // the row; the row's other cells keep their content.
    void setRowTexts(int row, const QStringList& texts, int firstCol = 1);
    // Raises the row count by one and writes the texts into the new last row.
    int appendRow(const QStringList& texts);
    // Empties every data row, beyond the row count too, with its colours, types and locks; the
    // headings, the column settings and the counts stay.
    void clear();

    // A column's type applies to each of its cells that has no type of its own.
    void setColType(int col, CellType type, const QStringList& items = {});
    void setCellType(int row, int col, CellType type, const QStringList& items = {});
    CellType cellType(int row, int col) const;
    QStringList comboItems(int row, int col) const;

    // An invalid colour stands for the grid's own. A cell's colour is drawn over its row's;
    // setting a row's colour replaces the colours of the row's cells.
    void setBackColor(int row, int col, const QColor& color);
    void setForeColor(int row, int col, const QColor& color);
    void setRowBackColor(int row, const QColor& color);
    void setRowForeColor(int row, const QColor& color);
    QColor backColor(int row, int col) const;
    QColor foreColor(int row, int col) const;
    void clearColors();

    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;

    // Text cells take typing only in an editable grid; check boxes and drop-down lists work in
    // any grid. A locked cell takes nothing.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void setColLocked(int col, bool locked);
    void setCellLocked(int row, int col, bool locked);
    bool isLocked(int row, int col) const;

    // Blank rows in at `row`, or rows out from `row`; the rows below move, content beyond the
    // row count with them. The row count does not change.
    void insertBlankRows(int row, int count);
    void removeGridRows(int row, int count);

    // Stable sort of the whole rows row1..row2 (with their colours, types and locks) by the
    // keys in turn. Under each key the cells fall into classes, in this order: empty; numbers
    // (blanks, a sign, digits with one "." or "," as decimal mark: "12.50", "-3", "0,5"), by
    // value; dates "dd/mm/yyyy", optionally with " hh:mm" or " hh:mm:ss", by the moment they
    // stand for; other texts, ignoring letter case and accents ("Água" sorts with "agua").
    // A descending key reverses classes and values; equal cells keep their order either way.
    // Returns, for each position row1 + i, the number the row now there had before the sort.
    std::vector<int> sortRows(int row1, int row2, const std::vector<SortKey>& keys);
    // Puts rows row1.. in the order a sort returned (the row numbered order[i] moves to
    // row1 + i), so that a companion grid can follow a sort. False, and nothing moved, unless
    // `order` is a permutation of row1..row1 + order.size() - 1.
    bool reorderRows(int row1, const std::vector<int>& order);

    // QAbstractTableModel, 0-based: model row r is grid row r + 1, model column c grid column
    // c + 1.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Tells the views now of the changes still waiting for the event loop: an editor opened next
    // then shows them, and is not refilled (its text unselected) when they arrive.
    void flushChanges();

signals:
    // The operator changed a cell (typed text, a check box or a drop-down choice).
    void cellEdited(int row, int col);

private:
    struct RowExtra;
    struct Row {
        std::unique_ptr<unsigned char[]> cells; // packed texts, null when all are empty
        std::unique_ptr<RowExtra> extra;        // colours, types, locks; null when none
        Row();
        Row(Row&&) noexcept;
        Row& operator=(Row&&) noexcept;
        ~Row();
    };
    struct ColInfo {
        CellType type = CellType::Text;
        QStringList items;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool locked = false;
    };

    const Row* rowAt(int row) const;
    Row& rowRef(int row);
    RowExtra& extraOf(int row);
    ColInfo& colRef(int col);
    const ColInfo* colAt(int col) const;
    void writeCells(int row, int firstCol, const QString* texts, int count);
    bool setCellText(int row, int col, const QString& text); // true when it changed
    // Repaints rows row1..row2 once control returns to the event loop, so that filling a grid
    // cell by cell costs no signal per cell.
    void changed(int row1, int row2);

    int maxRows_ = 0;
    int maxCols_ = 0;
    bool editable_ = false;
    std::vector<QString> headings_;
    std::vector<ColInfo> cols_;
    std::vector<Row> rows_; // rows_[i] is grid row i + 1
    bool flushPending_ = false;
    int dirtyFirst_ = 0;
    int dirtyLast_ = 0;
};

} // namespace kv
