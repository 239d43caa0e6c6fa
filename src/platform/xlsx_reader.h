#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

// One worksheet as read back: the cell values as text (numbers as their stored digits,
// formulas as their cached value), addressed 1-based like the grids.
struct XlsxSheet {
    QString name;
    int rowCount = 0;    // the last row holding a cell
    int columnCount = 0; // the last column holding a cell
    QString cell(int row, int column) const { return cells.value(key(row, column)); }
    bool has(int row, int column) const { return cells.contains(key(row, column)); }
    void set(int row, int column, const QString& value);

private:
    static qint64 key(int row, int column) { return (qint64(row) << 20) | column; }
    QHash<qint64, QString> cells;
};

struct XlsxWorkbook {
    QList<XlsxSheet> sheets; // in the workbook's order
    const XlsxSheet* sheet(const QString& name) const;
};

// Reads an .xlsx workbook: the sheets named by xl/workbook.xml through its relationships
// (relative or absolute targets), shared strings (rich text runs joined, phonetic runs
// skipped), inline strings, booleans, formula strings and numbers; namespace prefixes are
// ignored. No value and the reason in *error (naming the sheet and cell where one is at fault)
// when the file is not a readable workbook: damaged XML or entries, a shared string index that
// names no string, two sheets of one name or of one entry, or more entries, uncompressed bytes,
// rows or cells than a workbook is allowed; nothing of such a workbook is given back.
std::optional<XlsxWorkbook> readXlsx(const QString& path, QString* error = nullptr);

// The day an Excel date serial stands for (1900 system, with its phantom 29 February 1900).
QDate xlsxDate(double serial);

} // namespace kv
