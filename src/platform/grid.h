#pragma once

#include "platform/grid_model.h"

#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QLineEdit;

namespace kv {

// A rectangle of cells, 1-based, corners included.
struct GridBlock {
    int row = 0;
    int col = 0;
    int row2 = 0;
    int col2 = 0;
    bool operator==(const GridBlock&) const = default;
};

// The spreadsheet grid of the windows, addressed as the windows describe it: rows and columns
// count from 1, row 0 holds the column headings (text(0, c) is the heading of column c) and, in
// the click signals, column 0 is the row-number column. The cells live in a GridModel (see
// there for storage, content kept beyond the counts and the sort order); the calls below are
// the model's, for the windows to read like their descriptions.
//
// A click on a column heading sorts all rows ascending by that column (under the hourglass)
// and then reports headingClicked; the window copies lastSortColumn() where it keeps it.
// The corner button (or selectAll()) selects the whole sheet: currentRow() is then -1.
//
// Filling: raise maxRows once and write each row with setRowTexts; setText per cell and
// appendRow per row work too but cost more on big listings.
// A number, an amount, a date or a code: what a grid shows and prints whole, never cut.
bool pareceNumero(const QString& texto);

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // The cells, for code that reads or fills a grid without its widget (printing, export).
    GridModel& cells() { return *cells_; }
    const GridModel& cells() const { return *cells_; }

    int maxRows() const { return cells_->maxRows(); }
    void setMaxRows(int rows) { cells_->setMaxRows(rows); }
    int maxCols() const { return cells_->maxCols(); }
    void setMaxCols(int cols) { cells_->setMaxCols(cols); }

    QString text(int row, int col) const { return cells_->text(row, col); }
    void setText(int row, int col, const QString& text) { cells_->setText(row, col, text); }
    void setRowTexts(int row, const QStringList& texts, int firstCol = 1) {
        cells_->setRowTexts(row, texts, firstCol);
    }
    int appendRow(const QStringList& texts) { return cells_->appendRow(texts); }
    // A listing's rows, written from row 1 the cheap way above; maxRows becomes their count.
    void preencher(std::span<const QStringList> linhas) {
        setMaxRows(int(linhas.size()));
        int r = 0;
        for (const QStringList& l : linhas)
            setRowTexts(++r, l);
    }
    void clear() { cells_->clear(); }

    void setColType(int col, CellType type, const QStringList& items = {}) {
        cells_->setColType(col, type, items);
    }
    void setCellType(int row, int col, CellType type, const QStringList& items = {}) {
        cells_->setCellType(row, col, type, items);
    }
    CellType cellType(int row, int col) const { return cells_->cellType(row, col); }
    QStringList comboItems(int row, int col) const { return cells_->comboItems(row, col); }
    bool isChecked(int row, int col) const { return text(row, col) == QLatin1String("1"); }
    void setChecked(int row, int col, bool checked) {
        setText(row, col, checked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The position of the cell's text in its drop-down list, -1 when it is not there.
    int comboIndex(int row, int col) const { return comboItems(row, col).indexOf(text(row, col)); }
    // Chooses the list's entry at `index`; out of the list, the cell is emptied.
    void setComboIndex(int row, int col, int index);

    void setBackColor(int row, int col, const QColor& c) { cells_->setBackColor(row, col, c); }
    void setForeColor(int row, int col, const QColor& c) { cells_->setForeColor(row, col, c); }
    void setRowBackColor(int row, const QColor& c) { cells_->setRowBackColor(row, c); }
    void setRowForeColor(int row, const QColor& c) { cells_->setRowForeColor(row, c); }
    QColor backColor(int row, int col) const { return cells_->backColor(row, col); }
    QColor foreColor(int row, int col) const { return cells_->foreColor(row, col); }
    void clearColors() { cells_->clearColors(); }

    void setColAlignment(int col, Qt::Alignment a) { cells_->setColAlignment(col, a); }
    Qt::Alignment colAlignment(int col) const { return cells_->colAlignment(col); }
    // Width in pixels (0 while hidden) and hiding; both may be set before the column exists
    // and hold when the column count is lowered and raised again.
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    // Widens the column (never narrows it) until its heading and the texts it holds show whole.
    void alargarAoConteudo(int col);
    // The width the grid needs to show every visible column without scrolling across: the
    // columns, the row numbers, the vertical scroll bar and the frame.
    int larguraDasColunas() const;
    void setColHidden(int col, bool hidden);
    bool isColHidden(int col) const;

    void setEditable(bool editable);
    bool isEditable() const { return cells_->isEditable(); }
    // A "," typed into a cell after a bare number becomes ".", the decimal point of the numbers
    // the cells hold; in a text, or after a thousands ".", it stays a comma.
    void setVirgulaComoPonto(bool sim) { virgulaComoPonto_ = sim; }
    // Called with each text editor a cell opens, and the cell's column, before the typing
    // reaches it: a window limits the length or filters the keys of a column there.
    void setPreparaEditor(std::function<void(QLineEdit* editor, int col)> prepara) {
        preparaEditor_ = std::move(prepara);
    }
    // Enter (the main key or the keypad's) on the grid or in a cell's open text editor, both of
    // which the grid control reported to its window: what was typed goes into the cell and the
    // editor closes, then `acao` runs with the active cell in place of the grid's own handling.
    void setAoEnter(std::function<void(int row, int col)> acao) { aoEnter_ = std::move(acao); }
    // Tab from the grid's last cell, typed or not: `acao` runs (a window opens its next row
    // there) and the focus stays in the grid instead of going on to the next control.
    void setAoPassarDoFim(std::function<void()> acao) { aoPassarDoFim_ = std::move(acao); }
    // The window's handling of leaving a cell (its checks and the cells worked out from it),
    // which the window also runs when the cursor moves. An action (a button, its Alt shortcut,
    // a menu entry) runs it through concluirEdicao on the active cell the operator changed and
    // has not left; false says the cell is wrong and stops the action.
    void setAoSairDaCelula(std::function<bool(int row, int col)> acao) {
        aoSairDaCelula_ = std::move(acao);
    }
    // Finishes the typing before an action: the open editor's text goes into its cell and, when
    // the operator changed the active cell since the cursor came to it, the leave handling above
    // runs there. False when that handling refused the cell (the cell stays to be left again).
    bool concluirEdicao();
    // The open editor's text goes into its cell and the editor closes; nothing else runs.
    void fecharEditorAberto();
    void setColLocked(int col, bool locked) { cells_->setColLocked(col, locked); }
    void setCellLocked(int row, int col, bool locked) { cells_->setCellLocked(row, col, locked); }
    bool isLocked(int row, int col) const { return cells_->isLocked(row, col); }

    // As the grid control did, these leave maxRows() alone: the window raises or lowers it.
    void insertRows(int row, int count = 1) { cells_->insertBlankRows(row, count); }
    void deleteRows(int row, int count = 1) { cells_->removeGridRows(row, count); }

    // Sorts rows 1..maxRows() by one column and remembers it as lastSortColumn(); the rows
    // setLinhasFixasNoFim keeps stay where they are. Both sorts return, for each row position
    // sorted, the row it held before (GridModel::sortRows).
    std::vector<int> sortByColumn(int col, Qt::SortOrder order = Qt::AscendingOrder);
    std::vector<int> sortRows(int row1, int row2, const std::vector<SortKey>& keys) {
        return cells_->sortRows(row1, row2, keys);
    }
    bool reorderRows(int row1, const std::vector<int>& order) {
        return cells_->reorderRows(row1, order);
    }
    int lastSortColumn() const { return lastSortColumn_; }
    void setSortOnHeadingClick(bool on) { sortOnHeadingClick_ = on; }
    // The last `linhas` rows (an empty row and the totals under a listing, say) stay at the
    // bottom through sortByColumn and a heading click.
    void setLinhasFixasNoFim(int linhas) { linhasFixasNoFim_ = std::max(linhas, 0); }
    int linhasFixasNoFim() const { return linhasFixasNoFim_; }

    // The active cell (0 when there is none); setting it scrolls it into view.
    int activeRow() const;
    int activeCol() const;
    void setActiveCell(int row, int col);
    // The active row, or -1 while the whole sheet is selected.
    int currentRow() const;
    // The selected block, when more than one cell or a whole row is selected.
    std::optional<GridBlock> selectedBlock() const;
    void selectBlock(const GridBlock& block);
    void selectAll() override;

    using QTableView::edit;
    void keyboardSearch(const QString& search) override;

signals:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void headingClicked(int col);
    void currentCellChanged(int row, int col, int previousRow, int previousCol);
    void currentRowChanged(int row, int previousRow);
    // The operator changed a cell: typed text, a check box, a drop-down choice. A check box
    // also reports checkToggled and a drop-down list comboChanged, before this.
    void cellChanged(int row, int col);
    void checkToggled(int row, int col, bool checked);
    void comboChanged(int row, int col, int index);
    // Each change the operator makes in a cell's open text editor, with the editor's text; the
    // cell takes the text only when the editor closes.
    void editorTextEdited(int row, int col, const QString& text);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    class Delegate;
    struct ColView {
        int width = -1; // -1: the header's default
        bool hidden = false;
    };

    ColView& colView(int col);
    void applyColViews(int first, int last);
    // A column is never narrower than its heading: the width its text needs to show whole.
    int larguraDoTitulo(int col) const;
    void alargarAosTitulos(int first, int last);
    // The cell just drawn holds a figure its column cannot show whole: the column widens to it
    // once the drawing is over.
    void alargarParaFigura(const QModelIndex& index, const QStyleOptionViewItem& option);
    void onHeadingClicked(int col);
    void onCellEdited(int row, int col);
    void seguirCursor();
    bool passaDoFim(const QModelIndex& seguinte) const;

    GridModel* cells_;
    std::vector<ColView> colViews_;
    int lastSortColumn_ = 0;
    bool sortOnHeadingClick_ = true;
    int linhasFixasNoFim_ = 0;
    bool allSelected_ = false;
    bool selectingAll_ = false;
    bool virgulaComoPonto_ = false;
    std::function<void(QLineEdit*, int)> preparaEditor_;
    std::function<void(int, int)> aoEnter_;
    std::function<bool(int, int)> aoSairDaCelula_;
    std::function<void()> aoPassarDoFim_;
    QPointer<QWidget> editorAberto_;
    // The operator changed the active cell and the cursor has not left it yet.
    bool celulaPendente_ = false;
};

// A window's grid named as its code addresses it, with its column headings, rows and, where
// given, column widths in pixels.
Grid* criarGrade(QWidget* pai, const QString& nome, const QStringList& titulos, int linhas = 0,
                 const QList<int>& larguras = {});

// The listings' cursor row: yellow while the cursor is on it, the grid's own colour again when
// the cursor leaves it, or `fora` where the window gives its rows another. A refill or a sort
// takes the colours away with the rows: `esquecer` then drops the row without painting.
class DestaqueLinha {
public:
    explicit DestaqueLinha(const QColor& fora = {}) : fora_(fora) {}
    void destacar(Grid& grade, int linha);
    void esquecer() { linha_ = 0; }
    int linha() const { return linha_; }

private:
    QColor fora_;
    int linha_ = 0;
};

} // namespace kv
