/*
 * Keeps each row's texts in one packed block of bytes and serves them to Qt views as a table
 * model. Writes of cell text rebuild the row's block through repack. Changes made by code are
 * merged by changed into one range of rows, which flushChanges reports from the event loop, while
 * an edit coming through setData is reported at once. Colours, own cell types and cell locks sit
 * in a RowExtra that a row gets only when one is set, and they travel with the row when rows are
 * sorted, inserted or deleted. Rows may be stored beyond maxRows_, and a shown row may have
 * nothing stored, in which case it reads as empty.
 */
#include "platform/grid_model.h"

#include <QBrush>
#include <QMetaObject>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace kv {

namespace {

// A packed row: the cell count (uint16), a flag telling UTF-16 from Latin-1 (one byte), one
// spare byte, the end offset of each cell in characters (uint32 each), then the characters.
// Trailing empty cells are not stored.
constexpr std::size_t kHeader = 4;

// A view that does not own the block, so it must not outlive it; a null pointer stands for a row
// without cells. Example in Latin-1: "ab", "", "c" gives count 3 and ends 2, 2, 3; the characters
// start at byte 4 + 12 = 16, and the third cell is the one character at byte 16 + 2 = 18.
class PackedRow {
public:
    explicit PackedRow(const unsigned char* p) : p_(p) {}

    int count() const {
        if (!p_) return 0;
        std::uint16_t n;
        std::memcpy(&n, p_, sizeof n);
        return n;
    }
    bool wide() const { return p_ && p_[2]; }
    std::size_t begin(int i) const { return i == 0 ? 0 : end(i - 1); }
    // Reads the offset table unchecked: `i` must be below count(), which length() tests before
    // coming here.
    std::size_t end(int i) const {
        std::uint32_t e;
        std::memcpy(&e, p_ + kHeader + 4 * std::size_t(i), sizeof e);
        return e;
    }
    const unsigned char* chars(int i) const {
        return p_ + kHeader + 4 * std::size_t(count()) + begin(i) * (wide() ? 2 : 1);
    }
    std::size_t length(int i) const { return i < count() ? end(i) - begin(i) : 0; }

    // Leaves before chars() for an empty cell, which also covers a null block and a column past
    // the stored ones.
    QString cell(int i) const {
        const std::size_t n = length(i);
        if (n == 0) return {};
        if (!wide())
            return QString::fromLatin1(reinterpret_cast<const char*>(chars(i)), qsizetype(n));
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), chars(i), 2 * n);
        return s;
    }

    bool cellEquals(int i, const QString& text) const {
        const std::size_t n = length(i);
        if (n != std::size_t(text.size())) return false;
        // An empty cell past a row's stored cells has no characters to read.
        if (n == 0) return true;
        if (wide()) return std::memcmp(chars(i), text.utf16(), 2 * n) == 0;
        // Each stored byte is compared as a UTF-16 unit, so a text with a character above 0xff
        // never matches a Latin-1 row.
        const unsigned char* c = chars(i);
        for (std::size_t k = 0; k < n; ++k)
            if (c[k] != text.at(qsizetype(k)).unicode()) return false;
        return true;
    }

private:
    const unsigned char* p_;
};

bool isLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0xff; });
}

// `old` with its cells first..first + n - 1 replaced by `texts`.
std::unique_ptr<unsigned char[]> repack(PackedRow old, int first, const QString* texts, int n) {
    // `old` is read until the new block is complete, so its memory has to live that long; the
    // callers assign the result over the old block only after this returns.
    const int oldCount = old.count();
    // Cell lengths as they will be after the change. Past the old count the length is 0, so
    // writing cell 5 of a two-cell row leaves cells 3 and 4 as empty entries.
    auto length = [&](int i) -> std::size_t {
        if (i >= first && i < first + n) return std::size_t(texts[i - first].size());
        return old.length(i);
    };
    // Example: with "a", "", "c" stored, emptying the third cell takes count from 3 to 1, since
    // the second is empty too. Nothing left gives null, which PackedRow reads as an empty row.
    int count = std::max(oldCount, first + n);
    while (count > 0 && length(count - 1) == 0)
        --count;
    if (count == 0) return nullptr;

    // A wide row stays wide even when its last non-Latin-1 text is replaced, until it is emptied
    // altogether; this spares scanning the cells that are kept.
    bool wide = old.wide();
    for (int i = 0; i < n && !wide; ++i)
        wide = !isLatin1(texts[i]);
    const std::size_t width = wide ? 2 : 1;
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += length(i);

    // The block comes uninitialised, so every byte, the spare one included, has to be written
    // below.
    auto block = std::make_unique_for_overwrite<unsigned char[]>(kHeader + 4 * std::size_t(count) +
                                                                 total * width);
    unsigned char* p = block.get();
    // The count is stored in 16 bits, so kMaxCols, which bounds the columns callers write, must
    // not exceed 65535.
    const std::uint16_t count16 = std::uint16_t(count);
    std::memcpy(p, &count16, sizeof count16);
    p[2] = wide;
    p[3] = 0;
    unsigned char* ends = p + kHeader;
    unsigned char* out = ends + 4 * std::size_t(count);
    std::uint32_t end = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t len = length(i);
        if (i >= first && i < first + n) {
            const QString& t = texts[i - first];
            if (wide)
                std::memcpy(out, t.utf16(), 2 * len);
            else
                for (std::size_t k = 0; k < len; ++k)
                    out[k] = static_cast<unsigned char>(t.at(qsizetype(k)).unicode());
        } else if (len > 0) {
            const unsigned char* src = old.chars(i);
            if (wide == old.wide()) {
                std::memcpy(out, src, len * width);
            } else {
                // Widening Latin-1 to UTF-16 only extends each byte with zeros. The opposite
                // conversion cannot arise, because `wide` starts from old.wide().
                for (std::size_t k = 0; k < len; ++k) {
                    const char16_t c = src[k];
                    std::memcpy(out + 2 * k, &c, 2);
                }
            }
        }
        out += len * width;
        // Offsets count characters, not bytes; chars() doubles them for a wide row.
        end += std::uint32_t(len);
        std::memcpy(ends + 4 * std::size_t(i), &end, sizeof end);
    }
    return block;
}

// Sorting

// The sort key of one cell. A text keeps its first four folded characters here, so that most
// comparisons need not reach the text itself.
struct SortValue {
    // The order of these values is the sort order between kinds: ascending puts blanks first, then
    // numbers, dates and texts; descending reverses that.
    enum Kind : unsigned char { Empty, Number, Date, Text };
    // Also holds a date, in the form parseDate gives it.
    double number = 0;
    std::uint64_t prefix = 0;
    int row = 0; // offset of the cell's row in the block being sorted
    Kind kind = Empty;
};

// One key column over the block: its values, and the folded texts by row offset.
struct SortColumn {
    std::vector<SortValue> values;
    // Filled only for cells of kind Text. Indexing by SortValue::row keeps the lookup right while
    // the values themselves are moved about by the sort.
    std::vector<QString> texts;
};

// Each character of the Latin ranges mapped to its base letter in lower case.
const std::array<char16_t, 0x250>& foldTable() {
    // Built once, on first use. "É" decomposes to "E" plus an accent and ends as "e"; a character
    // whose decomposition does not begin with a letter, such as a lone acute accent, keeps its own
    // place.
    static const std::array<char16_t, 0x250> table = [] {
        std::array<char16_t, 0x250> t{};
        for (std::size_t u = 0; u < t.size(); ++u) {
            QChar c(static_cast<char16_t>(u));
            const QString parts = c.decomposition();
            if (!parts.isEmpty() && parts.at(0).isLetter()) c = parts.at(0);
            t[u] = c.toCaseFolded().unicode();
        }
        return t;
    }();
    return table;
}

// Maps one character to one character, so the result has the length of `s`. Beyond the table only
// the case is folded and accents stay.
QString folded(const QString& s) {
    const auto& table = foldTable();
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (QChar c : s)
        *o++ = c.unicode() < table.size() ? QChar(table[c.unicode()]) : c.toCaseFolded();
    return out;
}

// `s` must not be empty, as its first character is read straight away. Either "," or "." is taken
// as the decimal mark, but only one: "1,5" and "1.5" both give 1.5, while "1.234,56" is refused
// and sorts as text.
bool parseNumber(QStringView s, double& value) {
    if (s.size() > 64) return false;
    char buf[66];
    std::size_t n = 0;
    qsizetype i = 0;
    if (s.at(0) == u'+' || s.at(0) == u'-') {
        // A "+" is skipped rather than copied because std::from_chars does not accept one.
        if (s.at(0) == u'-') buf[n++] = '-';
        ++i;
    }
    bool digits = false;
    bool mark = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            buf[n++] = char(c);
            digits = true;
        } else if ((c == u'.' || c == u',') && !mark) {
            buf[n++] = '.';
            mark = true;
        } else {
            return false;
        }
    }
    // Refuses a lone sign or mark, such as "-" or ",".
    if (!digits) return false;
    const auto r = std::from_chars(buf, buf + n, value);
    return r.ec == std::errc() && r.ptr == buf + n;
}

// "dd/mm/yyyy", "dd/mm/yyyy hh:mm" or "dd/mm/yyyy hh:mm:ss" as yyyymmdd plus the fraction of
// the day.
bool parseDate(QStringView s, double& value) {
    // The length test comes first because the fixed positions read below rely on it.
    if (s.size() != 10 && s.size() != 16 && s.size() != 19) return false;
    auto number = [&](qsizetype at, int digits, int& out) {
        out = 0;
        for (int k = 0; k < digits; ++k) {
            const char16_t c = s.at(at + k).unicode();
            if (c < u'0' || c > u'9') return false;
            out = out * 10 + (c - u'0');
        }
        return true;
    };
    int d, m, y;
    if (s.at(2) != u'/' || s.at(5) != u'/' || !number(0, 2, d) || !number(3, 2, m) ||
        !number(6, 4, y) || d < 1 || d > 31 || m < 1 || m > 12)
        return false;
    int hh = 0, mm = 0, ss = 0;
    if (s.size() > 10) {
        if (s.at(10) != u' ' || s.at(13) != u':' || !number(11, 2, hh) || !number(14, 2, mm) ||
            hh > 23 || mm > 59)
            return false;
        if (s.size() == 19 && (s.at(16) != u':' || !number(17, 2, ss) || ss > 59)) return false;
    }
    // Later moments give larger values: 05/03/2024 18:00 becomes 20240305.75, as 64800 / 86400 is
    // 0.75.
    value = y * 10000.0 + m * 100 + d + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

// Blanks around the cell are ignored when deciding its kind, so a cell of spaces counts as empty
// and " 12 " as a number. A text is folded untrimmed, so its leading spaces do count in the order.
// `foldedText` is written only for a text.
SortValue sortValue(const QString& cell, int row, QString& foldedText) {
    SortValue v;
    v.row = row;
    const QStringView s = QStringView(cell).trimmed();
    if (s.isEmpty()) return v;
    if (parseNumber(s, v.number)) {
        v.kind = SortValue::Number;
    } else if (parseDate(s, v.number)) {
        v.kind = SortValue::Date;
    } else {
        v.kind = SortValue::Text;
        foldedText = folded(cell);
        // The first character lands in the highest 16 bits, so comparing the integers orders texts
        // by their first four characters. Missing ones count as 0: "ab" gives 0x0061006200000000
        // and comes before "abc".
        for (qsizetype i = 0; i < 4; ++i)
            v.prefix = v.prefix << 16 | (i < foldedText.size() ? foldedText.at(i).unicode() : 0);
    }
    return v;
}

// Negative, zero or positive, in ascending sense. `texts` must belong to the column both values
// came from. Texts that differ only in case or in accents removed by the folding compare equal,
// which leaves the decision to the next key.
int compare(const SortValue& a, const SortValue& b, const std::vector<QString>& texts) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case SortValue::Number:
    case SortValue::Date:
        return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    case SortValue::Text:
        // Differing prefixes settle the order; equal ones, as for "Maria" and "Mario", need the
        // whole folded texts.
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        return texts[std::size_t(a.row)].compare(texts[std::size_t(b.row)]);
    case SortValue::Empty:
        break;
    }
    return 0;
}

bool isCheck(CellType t) {
    return t == CellType::CheckBox || t == CellType::TriStateCheckBox;
}

} // namespace

// What a row holds besides its texts. Only cells with a setting of their own get an entry, found
// by a linear search over the few expected.
struct GridModel::RowExtra {
    struct Cell {
        int col = 0;
        QColor back;
        QColor fore;
        bool locked = false;
        // Set once the cell has been given a type of its own. Without it, an entry created just
        // for a colour or a lock would hide the column's type behind the default Text.
        bool typed = false;
        CellType type = CellType::Text;
        QStringList items;
    };
    QColor back;
    QColor fore;
    std::vector<Cell> cells;

    const Cell* find(int col) const {
        const auto it =
            std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.col == col; });
        return it == cells.end() ? nullptr : &*it;
    }
    // Adds an entry when the column has none. The reference holds only until another entry is
    // added, since the vector may then move.
    Cell& get(int col) {
        const auto it =
            std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.col == col; });
        if (it != cells.end()) return *it;
        cells.push_back(Cell{});
        cells.back().col = col;
        return cells.back();
    }
};

// Defined here, after RowExtra, because destroying the one a row owns needs the complete type.
GridModel::Row::Row() = default;
GridModel::Row::Row(Row&&) noexcept = default;
GridModel::Row& GridModel::Row::operator=(Row&&) noexcept = default;
GridModel::Row::~Row() = default;

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Only the count shown to views changes: raising it allocates no rows, and lowering it to anything
// above 0 keeps the stored rows, which reappear when it is raised again. Going from 3 to 5
// announces the 0-based rows 3 and 4. The count has to change between the begin and end calls, as
// Qt's model protocol demands.
void GridModel::setMaxRows(int rows) {
    rows = std::max(rows, 0);
    if (rows > maxRows_) {
        beginInsertRows({}, maxRows_, rows - 1);
        maxRows_ = rows;
        endInsertRows();
    } else if (rows < maxRows_) {
        beginRemoveRows({}, rows, maxRows_ - 1);
        maxRows_ = rows;
        endRemoveRows();
    }
    // A grid emptied is refilled row by row, often only some columns of a row (a total under
    // its column): nothing of the earlier listing may show through.
    if (rows == 0) std::vector<Row>().swap(rows_);
}

// Texts and column settings beyond the new count stay stored and show again when the count is
// raised.
void GridModel::setMaxCols(int cols) {
    cols = std::clamp(cols, 0, kMaxCols);
    if (cols > maxCols_) {
        beginInsertColumns({}, maxCols_, cols - 1);
        maxCols_ = cols;
        endInsertColumns();
    } else if (cols < maxCols_) {
        beginRemoveColumns({}, cols, maxCols_ - 1);
        maxCols_ = cols;
        endRemoveColumns();
    }
}

// Null for row 0, whose headings are kept elsewhere, and for rows nothing was stored in; readers
// treat null as an empty row.
const GridModel::Row* GridModel::rowAt(int row) const {
    return row >= 1 && std::size_t(row) <= rows_.size() ? &rows_[std::size_t(row) - 1] : nullptr;
}

// `row` must be at least 1. Growing the vector may move every row, so a Row pointer or reference
// obtained earlier must not be used after this call.
GridModel::Row& GridModel::rowRef(int row) {
    if (rows_.size() < std::size_t(row)) rows_.resize(std::size_t(row));
    return rows_[std::size_t(row) - 1];
}

GridModel::RowExtra& GridModel::extraOf(int row) {
    Row& r = rowRef(row);
    if (!r.extra) r.extra = std::make_unique<RowExtra>();
    return *r.extra;
}

// Grows on demand like rowRef, with the same effect on earlier references; `col` must be at least
// 1.
GridModel::ColInfo& GridModel::colRef(int col) {
    if (cols_.size() < std::size_t(col)) cols_.resize(std::size_t(col));
    return cols_[std::size_t(col) - 1];
}

const GridModel::ColInfo* GridModel::colAt(int col) const {
    return col >= 1 && std::size_t(col) <= cols_.size() ? &cols_[std::size_t(col) - 1] : nullptr;
}

QString GridModel::text(int row, int col) const {
    if (col < 1 || row < 0) return {};
    if (row == 0)
        return std::size_t(col) <= headings_.size() ? headings_[std::size_t(col) - 1] : QString();
    const Row* r = rowAt(row);
    return r ? PackedRow(r->cells.get()).cell(col - 1) : QString();
}

// True only when the content really changed. It leaves reporting of body cells to the caller,
// since setText defers the signal and setData sends it at once; headings are reported here.
bool GridModel::setCellText(int row, int col, const QString& text) {
    if (row < 0 || col < 1 || col > kMaxCols) return false;
    if (row == 0) {
        if (headings_.size() < std::size_t(col)) headings_.resize(std::size_t(col));
        QString& heading = headings_[std::size_t(col) - 1];
        if (heading == text) return false;
        heading = text;
        // A heading may be set before its column exists; it is then stored without a signal.
        if (col <= maxCols_) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        return true;
    }
    const Row* stored = rowAt(row);
    // Comparing first avoids rebuilding the block, and also avoids creating a row just to store an
    // empty text in it.
    if (PackedRow(stored ? stored->cells.get() : nullptr).cellEquals(col - 1, text)) return false;
    Row& r = rowRef(row);
    r.cells = repack(PackedRow(r.cells.get()), col - 1, &text, 1);
    return true;
}

void GridModel::setText(int row, int col, const QString& text) {
    if (setCellText(row, col, text)) changed(row, row);
}

// Replaces the whole span with a single repack, where one setText per cell would rebuild the row
// each time. It needs `row` and `firstCol` of at least 1, which setRowTexts has checked. Texts
// that would pass kMaxCols are dropped, and the row is reported even if nothing differs.
void GridModel::writeCells(int row, int firstCol, const QString* texts, int count) {
    count = std::min(count, kMaxCols - firstCol + 1);
    if (count <= 0) return;
    Row& r = rowRef(row);
    r.cells = repack(PackedRow(r.cells.get()), firstCol - 1, texts, count);
    changed(row, row);
}

// Cells outside the span keep their content: three texts written from column 2 touch columns 2 to
// 4 only.
void GridModel::setRowTexts(int row, const QStringList& texts, int firstCol) {
    if (row < 0 || firstCol < 1) return;
    if (row == 0) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            setCellText(0, firstCol + int(i), texts.at(i));
        return;
    }
    writeCells(row, firstCol, texts.constData(), int(std::min<qsizetype>(texts.size(), kMaxCols)));
}

// Returns the new row's number. If that row was still stored from before the count was lowered,
// its cells to the right of `texts` keep what they held.
int GridModel::appendRow(const QStringList& texts) {
    setMaxRows(maxRows_ + 1);
    setRowTexts(maxRows_, texts);
    return maxRows_;
}

// Colours, own cell types and cell locks go with the rows, including those beyond the count. The
// counts, the headings and the column settings remain.
void GridModel::clear() {
    std::vector<Row>().swap(rows_);
    changed(1, maxRows_);
}

// Cells with a type of their own, set by setCellType, keep it.
void GridModel::setColType(int col, CellType type, const QStringList& items) {
    if (col < 1 || col > kMaxCols) return;
    ColInfo& c = colRef(col);
    c.type = type;
    c.items = items;
    changed(1, maxRows_);
}

void GridModel::setCellType(int row, int col, CellType type, const QStringList& items) {
    if (row < 1 || col < 1 || col > kMaxCols) return;
    RowExtra::Cell& c = extraOf(row).get(col);
    c.typed = true;
    c.type = type;
    c.items = items;
    changed(row, row);
}

// The cell's own type wins over the column's, and Text is the fallback.
CellType GridModel::cellType(int row, int col) const {
    if (row < 1) return CellType::Text;
    if (const Row* r = rowAt(row); r && r->extra)
        if (const RowExtra::Cell* c = r->extra->find(col); c && c->typed) return c->type;
    const ColInfo* c = colAt(col);
    return c ? c->type : CellType::Text;
}

QStringList GridModel::comboItems(int row, int col) const {
    if (row < 1) return {};
    // A cell with its own type uses its own list even when that is empty, without falling back to
    // the column's.
    if (const Row* r = rowAt(row); r && r->extra)
        if (const RowExtra::Cell* c = r->extra->find(col); c && c->typed) return c->items;
    const ColInfo* c = colAt(col);
    return c ? c->items : QStringList();
}

void GridModel::setBackColor(int row, int col, const QColor& color) {
    if (row < 1 || col < 1 || col > kMaxCols) return;
    extraOf(row).get(col).back = color;
    changed(row, row);
}

void GridModel::setForeColor(int row, int col, const QColor& color) {
    if (row < 1 || col < 1 || col > kMaxCols) return;
    extraOf(row).get(col).fore = color;
    changed(row, row);
}

// Colours set earlier on single cells are dropped, as backColor would prefer them and leave gaps
// in the row's colour. To make one cell stand out, colour the row first and the cell afterwards.
void GridModel::setRowBackColor(int row, const QColor& color) {
    if (row < 1) return;
    RowExtra& e = extraOf(row);
    e.back = color;
    for (RowExtra::Cell& c : e.cells)
        c.back = QColor();
    changed(row, row);
}

void GridModel::setRowForeColor(int row, const QColor& color) {
    if (row < 1) return;
    RowExtra& e = extraOf(row);
    e.fore = color;
    for (RowExtra::Cell& c : e.cells)
        c.fore = QColor();
    changed(row, row);
}

// An invalid QColor means "not set": the cell's colour is tried first, then the row's, and if both
// are unset data() gives no brush and the view uses its own colours.
QColor GridModel::backColor(int row, int col) const {
    const Row* r = rowAt(row);
    if (!r || !r->extra) return {};
    const RowExtra::Cell* c = r->extra->find(col);
    return c && c->back.isValid() ? c->back : r->extra->back;
}

QColor GridModel::foreColor(int row, int col) const {
    const Row* r = rowAt(row);
    if (!r || !r->extra) return {};
    const RowExtra::Cell* c = r->extra->find(col);
    return c && c->fore.isValid() ? c->fore : r->extra->fore;
}

void GridModel::clearColors() {
    for (Row& r : rows_) {
        if (!r.extra) continue;
        r.extra->back = r.extra->fore = QColor();
        for (RowExtra::Cell& c : r.extra->cells)
            c.back = c.fore = QColor();
    }
    changed(1, maxRows_);
}

void GridModel::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 1 || col > kMaxCols) return;
    colRef(col).alignment = alignment;
    changed(1, maxRows_);
}

Qt::Alignment GridModel::colAlignment(int col) const {
    const ColInfo* c = colAt(col);
    return c ? c->alignment : Qt::AlignLeft;
}

// Governs Text cells only; check boxes and drop-down lists can be changed regardless, unless
// locked.
void GridModel::setEditable(bool editable) {
    editable_ = editable;
}

void GridModel::setColLocked(int col, bool locked) {
    if (col >= 1 && col <= kMaxCols) colRef(col).locked = locked;
}

void GridModel::setCellLocked(int row, int col, bool locked) {
    if (row >= 1 && col >= 1 && col <= kMaxCols) extraOf(row).get(col).locked = locked;
}

// A locked column locks all its cells, whatever the cell's own flag says. Only setData and flags
// ask this, so setText and the other calls from code write to locked cells as well.
bool GridModel::isLocked(int row, int col) const {
    if (const ColInfo* c = colAt(col); c && c->locked) return true;
    const Row* r = rowAt(row);
    const RowExtra::Cell* c = r && r->extra ? r->extra->find(col) : nullptr;
    return c && c->locked;
}

// Does not change maxRows_, so rows pushed past it remain stored but unseen. Example: with 4 rows
// stored, inserting 2 at row 2 moves rows 2 to 4 to 4 to 6 and leaves 2 and 3 blank.
void GridModel::insertBlankRows(int row, int count) {
    if (row < 1 || count < 1 || std::size_t(row) > rows_.size())
        return; // nothing stored from there on: nothing moves
    const std::size_t at = std::size_t(row) - 1;
    const std::size_t n = std::size_t(count);
    rows_.resize(rows_.size() + n);
    // Moves from the end backwards because source and destination overlap; going forwards would
    // overwrite rows not yet moved.
    std::move_backward(rows_.begin() + std::ptrdiff_t(at), rows_.end() - std::ptrdiff_t(n),
                       rows_.end());
    for (std::size_t i = at; i < at + n; ++i)
        rows_[i] = Row();
    changed(row, maxRows_);
}

// The rows below move up and the count stays, so the last shown rows take whatever was stored
// beyond them, or read as empty. Views are told of changed content, not of removed rows.
void GridModel::removeGridRows(int row, int count) {
    if (row < 1 || count < 1 || std::size_t(row) > rows_.size()) return;
    const std::size_t at = std::size_t(row) - 1;
    const std::size_t end = std::min(rows_.size(), at + std::size_t(count));
    rows_.erase(rows_.begin() + std::ptrdiff_t(at), rows_.begin() + std::ptrdiff_t(end));
    changed(row, maxRows_);
}

// The range may reach past the stored rows: those count as empty and come first in ascending
// order. An empty result means nothing was sorted.
std::vector<int> GridModel::sortRows(int row1, int row2, const std::vector<SortKey>& keys) {
    row1 = std::max(row1, 1);
    if (row2 < row1 || keys.empty()) return {};
    const std::size_t n = std::size_t(row2 - row1) + 1;
    std::vector<SortColumn> columns(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        columns[k].values.resize(n);
        columns[k].texts.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            columns[k].values[i] =
                sortValue(text(row1 + int(i), keys[k].col), int(i), columns[k].texts[i]);
    }
    // Descending reverses the test, not the rows, so rows equal on every key keep their earlier
    // order in both directions. It is called only for a nonzero comparison.
    auto result = [&](std::size_t k, int c) {
        return keys[k].order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    // The first key's values are sorted in place, which keeps the sort within the cache; the
    // other keys are looked up by row only on ties.
    std::vector<SortValue> sorted = columns[0].values;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const SortValue& a, const SortValue& b) {
        if (const int c = compare(a, b, columns[0].texts); c != 0) return result(0, c);
        for (std::size_t k = 1; k < keys.size(); ++k) {
            const std::vector<SortValue>& v = columns[k].values;
            if (const int c =
                    compare(v[std::size_t(a.row)], v[std::size_t(b.row)], columns[k].texts);
                c != 0)
                return result(k, c);
        }
        return false;
    });
    // Turns offsets into row numbers. With row1 = 10 and the values 5, 3, 5, the result is 11, 10,
    // 12: position 10 now holds what was row 11.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = row1 + sorted[i].row;
    reorderRows(row1, order);
    return order;
}

// order[i] is the row whose content goes to position row1 + i: with row1 = 5 and 7, 5, 6, row 5
// receives the old row 7. The list is checked in full before anything moves, so a refusal leaves
// the grid untouched.
bool GridModel::reorderRows(int row1, const std::vector<int>& order) {
    if (row1 < 1 || order.empty()) return false;
    const std::size_t n = order.size();
    std::vector<bool> seen(n);
    for (int from : order) {
        // Subtracted in 64 bits so that an extreme row number cannot overflow. In range, without
        // repeats and n long together prove that each row of the block appears once.
        const long long i = static_cast<long long>(from) - row1;
        if (i < 0 || std::size_t(i) >= n || seen[std::size_t(i)]) return false;
        seen[std::size_t(i)] = true;
    }
    // Makes sure the whole block is stored; it has to precede `base`, because growing the vector
    // would invalidate that iterator.
    rowRef(row1 + int(n) - 1);
    const auto base = rows_.begin() + (row1 - 1);
    // A second vector is needed since moving rows directly within the block would overwrite some
    // before they are read. Rows move whole, without copying their texts.
    std::vector<Row> moved(n);
    for (std::size_t i = 0; i < n; ++i)
        moved[i] = std::move(base[order[i] - row1]);
    std::move(moved.begin(), moved.end(), base);
    changed(row1, row1 + int(n) - 1);
    return true;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : maxRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : maxCols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        // A check cell gives no text to draw, or its stored "0", "1" or "2" would appear beside
        // the box; EditRole still returns it.
        return isCheck(cellType(row, col)) ? QVariant() : QVariant(text(row, col));
    case Qt::EditRole:
        return text(row, col);
    case Qt::CheckStateRole: {
        const CellType t = cellType(row, col);
        if (!isCheck(t)) return {};
        const QString v = text(row, col);
        if (v == QLatin1String("1")) return int(Qt::Checked);
        // Anything but "1", or "2" in a three-state cell, shows unchecked, the empty cell
        // included.
        return int(t == CellType::TriStateCheckBox && v == QLatin1String("2") ? Qt::PartiallyChecked
                                                                              : Qt::Unchecked);
    }
    case Qt::TextAlignmentRole:
        return int(colAlignment(col) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const QColor c = role == Qt::BackgroundRole ? backColor(row, col) : foreColor(row, col);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return {};
    }
}

// The path of edits made through a view, and the only writer that obeys locks and types. An
// accepted value equal to the stored one returns true without any signal.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    if (isLocked(row, col)) return false;
    const CellType t = cellType(row, col);
    QString v;
    if (role == Qt::CheckStateRole) {
        if (!isCheck(t)) return false;
        const auto state = Qt::CheckState(value.toInt());
        v = state == Qt::Checked ? QStringLiteral("1")
            : state == Qt::PartiallyChecked && t == CellType::TriStateCheckBox
                ? QStringLiteral("2")
                : QStringLiteral("0");
    } else if (role == Qt::EditRole) {
        // A drop-down cell takes its choice even while the grid is not editable.
        if (isCheck(t) || (t == CellType::Text && !editable_)) return false;
        v = value.toString();
    } else {
        return false;
    }
    // Reported immediately and with the text already stored, so a slot on cellEdited reads the new
    // value.
    if (setCellText(row, col, v)) {
        emit dataChanged(index, index);
        emit cellEdited(row, col);
    }
    return true;
}

// Has to agree with what setData accepts, otherwise a view would open an editor whose text is then
// refused.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    if (isLocked(row, col)) return f;
    switch (cellType(row, col)) {
    case CellType::CheckBox:
        return f | Qt::ItemIsUserCheckable;
    case CellType::TriStateCheckBox:
        return f | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
    case CellType::ComboBox:
        return f | Qt::ItemIsEditable;
    case CellType::Text:
        break;
    }
    return editable_ ? f | Qt::ItemIsEditable : f;
}

// Row headings number the positions, so they do not follow the rows through a sort.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? text(0, section + 1) : QString::number(section + 1);
}

// Merges a burst of writes into one signal: changes to rows 3 and 9 before the event loop runs are
// reported as rows 3 to 9. Rows beyond the count are left out, since no view shows them.
void GridModel::changed(int row1, int row2) {
    row1 = std::max(row1, 1);
    row2 = std::min(row2, maxRows_);
    if (row1 > row2) return;
    if (flushPending_) {
        dirtyFirst_ = std::min(dirtyFirst_, row1);
        dirtyLast_ = std::max(dirtyLast_, row2);
        return;
    }
    flushPending_ = true;
    dirtyFirst_ = row1;
    dirtyLast_ = row2;
    // Queued, so it runs once control returns to the event loop; with `this` as context, Qt drops
    // the call if the model is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushChanges(); }, Qt::QueuedConnection);
}

void GridModel::flushChanges() {
    if (!flushPending_) return;
    // Cleared before the signal, so a slot that writes to the grid schedules a new flush instead
    // of having its change lost.
    flushPending_ = false;
    // The count may have been lowered since the change was noted, and an index past it would be
    // invalid.
    const int last = std::min(dirtyLast_, maxRows_);
    if (dirtyFirst_ <= last && maxCols_ > 0)
        emit dataChanged(index(dirtyFirst_ - 1, 0), index(last - 1, maxCols_ - 1));
}

} // namespace kv
