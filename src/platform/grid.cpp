#include "platform/grid.h"

#include "platform/ampulheta.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>

namespace kv {

namespace {

bool ehEnter(const QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

bool ehSetaVertical(const QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<const QKeyEvent*>(evento);
    return (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A cell editor's "," typed after a bare number ("12", "-3", nothing yet) becomes ".", the
// decimal point the grid's readers take. Anywhere else it stays: in a text ("ARROZ 1,5KG",
// "PROD, TESTE") and after a "." ("1.234,56", a number with its thousands marked).
bool numeroEmDigitacao(const QObject* alvo) {
    const auto* editor = qobject_cast<const QLineEdit*>(alvo);
    if (!editor) return true;
    QString resto = editor->text();
    if (editor->hasSelectedText())
        resto.remove(editor->selectionStart(), editor->selectedText().size());
    for (const QChar c : resto)
        if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return false;
    return true;
}

class VirgulaParaPonto : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->text() != QLatin1String(",") || !numeroEmDigitacao(alvo)) return false;
        QKeyEvent ponto(QEvent::KeyPress, Qt::Key_Period, tecla->modifiers(), QStringLiteral("."));
        QCoreApplication::sendEvent(alvo, &ponto);
        return true;
    }
};

// A text compared as the operator reads it: without accents and letter case.
QString semAcentoNemCaixa(const QString& texto) {
    QString t = texto.normalized(QString::NormalizationForm_D);
    t.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return t.toCaseFolded();
}

// Letters typed on a drop-down cell choose the first entry that begins with everything typed
// since the list opened, whatever the accents and letter case; a letter that no entry continues
// is refused with a beep and typing goes on from what was taken. The choice goes into the cell
// when the cell is left, not at each letter.
class BuscaNaLista : public QObject {
public:
    explicit BuscaNaLista(QComboBox* lista) : QObject(lista), lista_(lista) {}
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (k->key() == Qt::Key_Backspace) {
            digitado_.chop(1);
            return true;
        }
        const QString letra = k->text();
        if (letra.isEmpty() || !letra.at(0).isPrint()) return false;
        const QString procurado = semAcentoNemCaixa(digitado_ + letra);
        for (int i = 0; i < lista_->count(); ++i) {
            if (!semAcentoNemCaixa(lista_->itemText(i)).startsWith(procurado)) continue;
            digitado_ += letra;
            lista_->setCurrentIndex(i);
            return true;
        }
        QApplication::beep();
        return true;
    }

private:
    QComboBox* lista_;
    QString digitado_;
};

} // namespace

// Drop-down lists as editors, and check boxes that toggle on a click anywhere in the cell or on
// the space bar.
class Grid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* pintor, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(pintor, option, index);
        grid_->alargarParaFigura(index, option);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = criarEditor(parent, option, index);
        grid_->editorAberto_ = editor;
        return editor;
    }

    QWidget* criarEditor(QWidget* parent, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
        if (!isCombo(index)) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            // A key that opens the editor reaches it through this filter too.
            if (editor && grid_->virgulaComoPonto_)
                editor->installEventFilter(new VirgulaParaPonto(editor));
            if (auto* texto = qobject_cast<QLineEdit*>(editor)) {
                connect(texto, &QLineEdit::textEdited, grid_,
                        [grid = grid_, row = index.row() + 1,
                         col = index.column() + 1](const QString& digitado) {
                            emit grid->editorTextEdited(row, col, digitado);
                        });
                if (grid_->preparaEditor_) grid_->preparaEditor_(texto, index.column() + 1);
            }
            return editor;
        }
        auto* box = new QComboBox(parent);
        box->addItems(grid_->comboItems(index.row() + 1, index.column() + 1));
        box->installEventFilter(new BuscaNaLista(box));
        // A choice applies at once, as in a list cell; the editor then goes away.
        connect(box, &QComboBox::activated, grid_, [grid = grid_, box] {
            grid->commitData(box);
            grid->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        // A cell holding more than its editor's limit (stored by another writer) opens whole:
        // leaving it unchanged must not cut it.
        if (auto* texto = qobject_cast<QLineEdit*>(editor)) {
            const qsizetype tamanho = index.data(Qt::EditRole).toString().size();
            if (tamanho > texto->maxLength()) texto->setMaxLength(static_cast<int>(tamanho));
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // A list closed without a choice leaves the cell as it was, even a text not in the list.
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(event);
            toggle = e->button() == Qt::LeftButton && option.rect.contains(e->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle) return false;
        const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
        const Qt::CheckState next = (flags & Qt::ItemIsUserTristate)
                                        ? Qt::CheckState((int(state) + 1) % 3)
                                        : (state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return model->setData(index, int(next), Qt::CheckStateRole);
    }

protected:
    // The view makes the delegate the event filter of each editor it opens: Enter is taken here
    // before the editor sees it and before the delegate's own queued commit.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* editor = qobject_cast<QLineEdit*>(objeto);
        // Up and Down leave the cell as they do on the grid, where the window hears them: what
        // was typed goes in, the editor closes and the grid takes the key (and its release).
        if (editor && ehSetaVertical(evento)) {
            const auto* k = static_cast<const QKeyEvent*>(evento);
            QKeyEvent seta(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            grid_->commitData(editor);
            grid_->closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(grid_, &seta);
            return true;
        }
        if (!editor || !grid_->aoEnter_ || !ehEnter(evento))
            return QStyledItemDelegate::eventFilter(objeto, evento);
        grid_->commitData(editor);
        grid_->closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_->aoEnter_(grid_->activeRow(), grid_->activeCol());
        return true;
    }

private:
    bool isCombo(const QModelIndex& index) const {
        return grid_->cellType(index.row() + 1, index.column() + 1) == CellType::ComboBox;
    }

    Grid* grid_;
};

Grid::Grid(QWidget* parent) : QTableView(parent), cells_(new GridModel(this)) {
    setModel(cells_);
    auto* delegado = new Delegate(this);
    setItemDelegate(delegado);
    // Tab and Shift+Tab leave the cell; the next cell's editor opens only while the cursor is
    // still there. A window that moves the cursor itself when a cell is left keeps it where it
    // put it, and the keys typed next go to that cell, not to an editor opened beside it.
    disconnect(delegado, SIGNAL(closeEditor(QWidget*, QAbstractItemDelegate::EndEditHint)), this,
               SLOT(closeEditor(QWidget*, QAbstractItemDelegate::EndEditHint)));
    connect(delegado, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint dica) {
                const bool tab = dica == QAbstractItemDelegate::EditNextItem ||
                                 dica == QAbstractItemDelegate::EditPreviousItem;
                QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : dica);
                if (!tab) return;
                const QPersistentModelIndex seguinte(moveCursor(
                    dica == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                    Qt::NoModifier));
                if (dica == QAbstractItemDelegate::EditNextItem && aoPassarDoFim_ &&
                    passaDoFim(seguinte)) {
                    aoPassarDoFim_();
                    return;
                }
                if (!seguinte.isValid()) return;
                // As the view itself moves on: the cell alone selected, Shift+Tab too.
                QItemSelectionModel::SelectionFlags selecao = QItemSelectionModel::NoUpdate;
                if (selectionMode() != NoSelection)
                    selecao =
                        QItemSelectionModel::ClearAndSelect |
                        (selectionBehavior() == SelectRows      ? QItemSelectionModel::Rows
                         : selectionBehavior() == SelectColumns ? QItemSelectionModel::Columns
                                                                : QItemSelectionModel::NoUpdate);
                selectionModel()->setCurrentIndex(seguinte, selecao);
                if (currentIndex() == seguinte && (seguinte.flags() & Qt::ItemIsEditable) &&
                    !(editTriggers() & QAbstractItemView::CurrentChanged)) {
                    // What leaving the cell worked out on the row reaches the view first: the
                    // editor opens on it with its text selected, and a key typed replaces it.
                    cells_->flushChanges();
                    edit(seguinte);
                }
            });
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);

    connect(cells_, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                applyColViews(first + 1, last + 1);
                alargarAosTitulos(first + 1, last + 1);
            });
    connect(cells_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation o, int first, int last) {
                if (o == Qt::Horizontal) alargarAosTitulos(first + 1, last + 1);
            });
    connect(cells_, &GridModel::cellEdited, this, &Grid::onCellEdited);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { onHeadingClicked(section + 1); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit cellDoubleClicked(section + 1, 0); });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row() + 1, i.column() + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                const int row = now.isValid() ? now.row() + 1 : 0;
                const int previousRow = before.isValid() ? before.row() + 1 : 0;
                emit currentCellChanged(row, now.isValid() ? now.column() + 1 : 0, previousRow,
                                        before.isValid() ? before.column() + 1 : 0);
                celulaPendente_ = false;
                if (row != previousRow) emit currentRowChanged(row, previousRow);
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selectingAll_) allSelected_ = false;
    });
}

Grid::~Grid() {
    // An editor still open when the grid goes loses the focus while the view is half destroyed:
    // what it holds is no longer written back.
    if (editorAberto_) editorAberto_->removeEventFilter(itemDelegate());
    itemDelegate()->disconnect(this);
}

void Grid::setComboIndex(int row, int col, int index) {
    setText(row, col, comboItems(row, col).value(index));
}

Grid::ColView& Grid::colView(int col) {
    if (colViews_.size() < std::size_t(col)) colViews_.resize(std::size_t(col));
    return colViews_[std::size_t(col) - 1];
}

void Grid::applyColViews(int first, int last) {
    last = std::min(last, int(colViews_.size()));
    for (int col = first; col <= last; ++col) {
        const ColView& v = colViews_[std::size_t(col) - 1];
        if (v.width >= 0)
            setColumnWidth(col - 1, v.width > 0 ? std::max(v.width, larguraDoTitulo(col)) : 0);
        setColumnHidden(col - 1, v.hidden);
    }
}

// The heading's text and margins; the header's own size hint also reserves room for a sort
// arrow the grid never shows, and would widen columns whose heading fits.
int Grid::larguraDoTitulo(int col) const {
    const QString titulo = cells_->text(0, col);
    if (titulo.isEmpty()) return 0;
    const QHeaderView* cabecalho = horizontalHeader();
    const QFontMetrics fm(cabecalho->font());
    int maior = 0;
    for (const QString& linha : titulo.split(QLatin1Char('\n')))
        maior = std::max(maior, fm.horizontalAdvance(linha));
    return maior + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho) + 2;
}

bool pareceNumero(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^[-+]?(R\\$ *)?[0-9][0-9.,/:%-]*$"));
    return re.match(texto.trimmed()).hasMatch();
}

void Grid::alargarParaFigura(const QModelIndex& index, const QStyleOptionViewItem& option) {
    if (option.rect.width() <= 0) return;
    const QString texto = index.data().toString().trimmed();
    const int margem = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int precisa = option.fontMetrics.horizontalAdvance(texto) + margem + 1;
    // Measured first: only a cell that overflows is asked whether it holds a figure.
    if (precisa <= option.rect.width() || !pareceNumero(texto)) return;
    const int coluna = index.column();
    QMetaObject::invokeMethod(
        this,
        [this, coluna, precisa] {
            if (columnWidth(coluna) > 0 && columnWidth(coluna) < precisa)
                setColumnWidth(coluna, precisa);
        },
        Qt::QueuedConnection);
}

void Grid::alargarAosTitulos(int first, int last) {
    last = std::min(last, maxCols());
    for (int col = std::max(first, 1); col <= last; ++col) {
        const int largura = columnWidth(col - 1);
        const int titulo = larguraDoTitulo(col);
        if (largura > 0 && largura < titulo) setColumnWidth(col - 1, titulo);
    }
}

void Grid::setColWidth(int col, int width) {
    if (col < 1 || col > GridModel::kMaxCols) return;
    colView(col).width = std::max(width, 0);
    applyColViews(col, std::min(col, maxCols()));
}

int Grid::colWidth(int col) const {
    if (col >= 1 && col <= maxCols()) return columnWidth(col - 1);
    if (col >= 1 && std::size_t(col) <= colViews_.size() &&
        colViews_[std::size_t(col) - 1].width >= 0)
        return colViews_[std::size_t(col) - 1].width;
    return horizontalHeader()->defaultSectionSize();
}

void Grid::alargarAoConteudo(int col) {
    if (col < 1 || col > maxCols()) return;
    // The editor's frame around the text too, which a real display's font needs besides.
    const int largura =
        std::max(sizeHintForColumn(col - 1) +
                     2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4,
                 horizontalHeader()->sectionSizeHint(col - 1));
    if (largura > colWidth(col)) setColWidth(col, largura);
}

int Grid::larguraDasColunas() const {
    int largura = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden()) largura += verticalHeader()->sizeHint().width();
    for (int c = 1; c <= maxCols(); ++c)
        if (!isColHidden(c)) largura += colWidth(c);
    return largura;
}

void Grid::setColHidden(int col, bool hidden) {
    if (col < 1 || col > GridModel::kMaxCols) return;
    colView(col).hidden = hidden;
    applyColViews(col, std::min(col, maxCols()));
}

bool Grid::isColHidden(int col) const {
    return col >= 1 && std::size_t(col) <= colViews_.size() &&
           colViews_[std::size_t(col) - 1].hidden;
}

void Grid::setEditable(bool editable) {
    cells_->setEditable(editable);
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

std::vector<int> Grid::sortByColumn(int col, Qt::SortOrder order) {
    lastSortColumn_ = col;
    return cells_->sortRows(1, maxRows() - linhasFixasNoFim_, {{col, order}});
}

void Grid::onHeadingClicked(int col) {
    // A cell still being typed would write its text back into whatever row the sort brings under
    // it: what was typed goes into its own row first.
    fecharEditorAberto();
    if (sortOnHeadingClick_) {
        Ampulheta ampulheta;
        sortByColumn(col);
    }
    emit headingClicked(col);
}

void Grid::fecharEditorAberto() {
    if (state() != QAbstractItemView::EditingState || !editorAberto_) return;
    QWidget* editor = editorAberto_;
    editorAberto_ = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool Grid::concluirEdicao() {
    fecharEditorAberto();
    if (!celulaPendente_) return true;
    celulaPendente_ = false;
    const int row = activeRow();
    const int col = activeCol();
    if (!aoSairDaCelula_ || row < 1 || col < 1 || row > maxRows() || col > maxCols()) return true;
    if (aoSairDaCelula_(row, col)) return true;
    celulaPendente_ = true;
    return false;
}

void Grid::onCellEdited(int row, int col) {
    if (row == activeRow() && col == activeCol()) celulaPendente_ = true;
    switch (cellType(row, col)) {
    case CellType::CheckBox:
    case CellType::TriStateCheckBox:
        emit checkToggled(row, col, isChecked(row, col));
        break;
    case CellType::ComboBox:
        emit comboChanged(row, col, comboIndex(row, col));
        break;
    case CellType::Text:
        break;
    }
    emit cellChanged(row, col);
}

int Grid::activeRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int Grid::activeCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void Grid::setActiveCell(int row, int col) {
    const QModelIndex i = cells_->index(row - 1, col - 1);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i);
}

int Grid::currentRow() const {
    return allSelected_ ? -1 : activeRow();
}

std::optional<GridBlock> Grid::selectedBlock() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return std::nullopt;
    GridBlock b{INT_MAX, INT_MAX, 0, 0};
    for (const QItemSelectionRange& r : selection) {
        b.row = std::min(b.row, r.top() + 1);
        b.col = std::min(b.col, r.left() + 1);
        b.row2 = std::max(b.row2, r.bottom() + 1);
        b.col2 = std::max(b.col2, r.right() + 1);
    }
    const bool oneCell = b.row == b.row2 && b.col == b.col2;
    const bool wholeRow = b.col == 1 && b.col2 == maxCols();
    if (oneCell && !wholeRow) return std::nullopt;
    return b;
}

void Grid::selectBlock(const GridBlock& block) {
    const QModelIndex from = cells_->index(std::max(block.row, 1) - 1, std::max(block.col, 1) - 1);
    const QModelIndex to =
        cells_->index(std::min(block.row2, maxRows()) - 1, std::min(block.col2, maxCols()) - 1);
    if (!from.isValid() || !to.isValid()) return;
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void Grid::selectAll() {
    selectingAll_ = true;
    QTableView::selectAll();
    selectingAll_ = false;
    allSelected_ = true;
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A double click whose window moved the cursor on (an aid that fills the cell and goes to the
    // next) opens no editor on the cell left behind: the keys go where the cursor now is.
    if (trigger == DoubleClicked && index.isValid() && index != currentIndex()) return false;
    // A drop-down list opens on a click or F2 in any grid, editable or not.
    const bool release = event && event->type() == QEvent::MouseButtonRelease;
    if (index.isValid() && cellType(index.row() + 1, index.column() + 1) == CellType::ComboBox &&
        (release || trigger == SelectedClicked || trigger == DoubleClicked ||
         trigger == EditKeyPressed))
        return QTableView::edit(index, AllEditTriggers, event);
    return QTableView::edit(index, trigger, event);
}

void Grid::keyboardSearch(const QString&) {
    // Letters typed on a cell that takes no typing leave the cursor where it is.
}

void Grid::keyPressEvent(QKeyEvent* event) {
    if (aoEnter_ && ehEnter(event) && state() != EditingState) {
        aoEnter_(activeRow(), activeCol());
        return;
    }
    if (aoPassarDoFim_ && event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier &&
        state() != EditingState && passaDoFim(moveCursor(MoveNext, Qt::NoModifier))) {
        aoPassarDoFim_();
        return;
    }
    QTableView::keyPressEvent(event);
    seguirCursor();
}

bool Grid::passaDoFim(const QModelIndex& seguinte) const {
    // Tab from the last cell finds none, or goes round to the first.
    const QModelIndex atual = currentIndex();
    return atual.isValid() &&
           (!seguinte.isValid() || seguinte.row() < atual.row() ||
            (seguinte.row() == atual.row() && seguinte.column() <= atual.column()));
}

// The grid holds one block. Qt stretches it to a Ctrl+clicked cell or row heading, which
// selects, prints and changes the rows in between that the operator meant to leave out; a
// Ctrl+click starts a new block instead, as a plain click does (Shift+click still stretches).
QItemSelectionModel::SelectionFlags Grid::selectionCommand(const QModelIndex& index,
                                                           const QEvent* event) const {
    const bool clique = !event || event->type() == QEvent::MouseButtonPress;
    const Qt::KeyboardModifiers teclas = event && clique
                                             ? static_cast<const QMouseEvent*>(event)->modifiers()
                                             : QGuiApplication::keyboardModifiers();
    if (clique && selectionMode() == ContiguousSelection && index.isValid() &&
        (teclas & Qt::ControlModifier) && !(teclas & Qt::ShiftModifier))
        return QItemSelectionModel::ClearAndSelect |
               (selectionBehavior() == SelectRows      ? QItemSelectionModel::Rows
                : selectionBehavior() == SelectColumns ? QItemSelectionModel::Columns
                                                       : QItemSelectionModel::NoUpdate);
    return QTableView::selectionCommand(index, event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    seguirCursor();
}

void Grid::seguirCursor() {
    // A window that moves the cursor while the cell is being left (a code looked up sends it to
    // the next cell to type) would otherwise leave the highlight on the cell the key or click
    // chose, and the keys would go where the highlight is not.
    const QModelIndex atual = currentIndex();
    if (!atual.isValid() || selectionMode() == NoSelection || !selectionModel()) return;
    const QModelIndexList marcadas = selectionModel()->selectedIndexes();
    if (marcadas.isEmpty()) return;
    const bool porLinha = selectionBehavior() == SelectRows;
    const int linha = marcadas.front().row();
    // Only the one cell (or row) highlighted follows; a block the operator chose stays.
    for (const QModelIndex& i : marcadas)
        if (porLinha ? i.row() != linha : marcadas.size() != 1) return;
    if (porLinha ? linha == atual.row() : marcadas.front() == atual) return;
    selectionModel()->select(
        atual, QItemSelectionModel::ClearAndSelect |
                   (porLinha ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
}

void DestaqueLinha::destacar(Grid& grade, int linha) {
    if (linha_ > 0 && linha_ <= grade.maxRows()) grade.setRowBackColor(linha_, fora_);
    linha_ = linha > 0 && linha <= grade.maxRows() ? linha : 0;
    if (linha_ > 0) grade.setRowBackColor(linha_, QColor(255, 255, 0));
}

Grid* criarGrade(QWidget* pai, const QString& nome, const QStringList& titulos, int linhas,
                 const QList<int>& larguras) {
    auto* g = new Grid(pai);
    g->setObjectName(nome);
    g->setMaxCols(static_cast<int>(titulos.size()));
    g->setMaxRows(linhas);
    for (int c = 1; c <= titulos.size(); ++c) {
        g->setText(0, c, titulos.at(c - 1));
        if (c <= larguras.size()) g->setColWidth(c, larguras.at(c - 1));
    }
    return g;
}

} // namespace kv
