#include "platform/xlsx_reader.h"

#include "platform/archive.h"

#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

namespace kv {

void XlsxSheet::set(int row, int column, const QString& value) {
    cells.insert(key(row, column), value);
    rowCount = std::max(rowCount, row);
    columnCount = std::max(columnCount, column);
}

const XlsxSheet* XlsxWorkbook::sheet(const QString& name) const {
    for (const XlsxSheet& s : sheets)
        if (s.name == name) return &s;
    return nullptr;
}

QDate xlsxDate(double serial) {
    const auto days = static_cast<qint64>(serial);
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

namespace {

// The sheet's bounds in every spreadsheet program; a reference beyond them is no cell.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384; // XFD

// What a workbook may hold, far above a supplier's list of a few thousand lines; a 1 MB file
// may inflate to gigabytes.
constexpr zip::Limites kXlsxLimits{10000, qint64(256) << 20, 500};
constexpr int kXlsxMaxRows = 100000;
constexpr qint64 kXlsxMaxCells = 1000000;

// What the sheets read so far hold, against the workbook's limits.
struct XlsxCount {
    int rows = 0;
    qint64 cells = 0;
};

// The attribute by its local name, whatever its prefix.
QString attribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == name) return a.value().toString();
    return {};
}

// The text of a string item (<si> or <is>): its <t> elements, outside phonetic runs, joined.
QString stringItem(QXmlStreamReader& xml) {
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

// False, with the reader's complaint in *error, when the XML is damaged.
bool sharedStrings(const QByteArray& bytes, QStringList* strings, QString* error) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) *strings << stringItem(xml);
    }
    if (xml.hasError()) *error = xml.errorString();
    return !xml.hasError();
}

// "AB12" → row 12, column 28; false when the text is no cell reference within the sheet.
bool cellReference(const QString& ref, int* row, int* column) {
    int c = 0;
    int i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const char16_t letter = ref.at(i).toUpper().unicode();
        if (letter < u'A' || letter > u'Z' || i == 3) return false;
        c = c * 26 + (letter - u'A' + 1);
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (c == 0 || c > kMaxColumn || !ok || r <= 0 || r > kMaxRow) return false;
    *row = r;
    *column = c;
    return true;
}

// "D12" for the messages.
QString xlsxCellName(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// Cells whose place lies outside the sheet's bounds are left out. False, with the complaint
// in *error (naming the cell when one is at fault), when the XML is damaged, a shared string
// index is no string of the workbook, or the workbook passes its rows or cells.
bool readSheet(const QByteArray& bytes, const QStringList& strings, XlsxSheet* sheet,
               XlsxCount* count, QString* error) {
    QXmlStreamReader xml(bytes);
    int row = 0;
    int column = 0;
    int lastCounted = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            const int r = attribute(xml, QLatin1String("r")).toInt();
            // A row past the sheet's last stays past it, however many follow.
            row = r > 0 ? r : std::min(row, kMaxRow) + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const QString ref = attribute(xml, QLatin1String("r"));
            int r = row;
            int c = column + 1;
            const bool placed = ref.isEmpty() ? r >= 1 && r <= kMaxRow && c <= kMaxColumn
                                              : cellReference(ref, &r, &c);
            row = r;
            column = c;
            const QString type = attribute(xml, QLatin1String("t"));
            std::optional<QString> value;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
                if (!xml.isStartElement()) continue;
                if (xml.name() == QLatin1String("v")) {
                    const QString v = xml.readElementText();
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const int index = v.trimmed().toInt(&ok);
                        if (!ok || index < 0 || index >= strings.size()) {
                            *error = QStringLiteral("célula %1: o texto compartilhado \"%2\" "
                                                    "não existe na pasta de trabalho")
                                         .arg(placed ? xlsxCellName(r, c) : ref, v);
                            return false;
                        }
                        value = strings.at(index);
                    } else {
                        value = v;
                    }
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                }
            }
            if (!value || !placed) continue;
            if (r != lastCounted && ++count->rows > kXlsxMaxRows) {
                *error = QStringLiteral("a pasta de trabalho passa de %1 linhas (linha %2)")
                             .arg(kXlsxMaxRows)
                             .arg(r);
                return false;
            }
            lastCounted = r;
            if (++count->cells > kXlsxMaxCells) {
                *error = QStringLiteral("a pasta de trabalho passa de %1 células (célula %2)")
                             .arg(kXlsxMaxCells)
                             .arg(xlsxCellName(r, c));
                return false;
            }
            sheet->set(r, c, *value);
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("linha %1 do XML danificada: %2")
                     .arg(xml.lineNumber())
                     .arg(xml.errorString());
    return !xml.hasError();
}

// A relationship target as an archive entry name: relative to "xl/" or absolute.
QString entryName(const QString& target) {
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QString t = target;
    while (t.startsWith(QLatin1String("./")))
        t.remove(0, 2);
    return QStringLiteral("xl/") + t;
}

} // namespace

std::optional<XlsxWorkbook> readXlsx(const QString& path, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<XlsxWorkbook> {
        if (error) *error = why;
        return std::nullopt;
    };
    zip::Leitor zip(path, kXlsxLimits);
    if (!zip.aberto()) return fail(QStringLiteral("Não é uma pasta de trabalho .xlsx: ") + path);
    if (!zip.erro().isEmpty()) return fail(zip.erro());
    // An entry the workbook names; none when the archive lacks it, an error when it is there
    // but cannot be read.
    QString damaged;
    auto read = [&zip, &damaged](const QString& name) -> std::optional<QByteArray> {
        const qsizetype i = zip.procurar(name);
        if (i < 0) return std::nullopt;
        return zip.ler(i, &damaged);
    };
    const std::optional<QByteArray> workbook = read(QStringLiteral("xl/workbook.xml"));
    if (!damaged.isEmpty()) return fail(damaged);
    const std::optional<QByteArray> rels = read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!damaged.isEmpty()) return fail(damaged);
    if (!workbook || !rels) return fail(QStringLiteral("Pasta de trabalho sem planilhas: ") + path);

    QHash<QString, QString> targets;
    QString stringsEntry = QStringLiteral("xl/sharedStrings.xml");
    QXmlStreamReader relsXml(*rels);
    while (!relsXml.atEnd()) {
        relsXml.readNext();
        if (relsXml.isStartElement() && relsXml.name() == QLatin1String("Relationship")) {
            const QString target = entryName(attribute(relsXml, QLatin1String("Target")));
            targets.insert(attribute(relsXml, QLatin1String("Id")), target);
            if (attribute(relsXml, QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                stringsEntry = target;
        }
    }
    QStringList strings;
    const std::optional<QByteArray> stringBytes = read(stringsEntry);
    if (!damaged.isEmpty() || (stringBytes && !sharedStrings(*stringBytes, &strings, &damaged)))
        return fail(QStringLiteral("Textos da pasta de trabalho danificados: ") + damaged);

    XlsxWorkbook result;
    XlsxCount count;
    QSet<QString> sheetNames;             // in lower case, as the spreadsheet programs compare
    QHash<QString, QString> sheetOfEntry; // the sheet that read each entry, by its name
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet")) continue;
        XlsxSheet sheet;
        sheet.name = attribute(xml, QLatin1String("name"));
        if (sheetNames.contains(sheet.name.toLower()))
            return fail(QStringLiteral("Pasta de trabalho com duas planilhas chamadas ") +
                        sheet.name);
        sheetNames.insert(sheet.name.toLower());
        const QString sheetEntry = targets.value(attribute(xml, QLatin1String("id")));
        // Every sheet its own entry: one entry named again and again would be read as often.
        if (sheetOfEntry.contains(sheetEntry.toLower()))
            return fail(QStringLiteral("Planilhas %1 e %2 com o mesmo conteúdo: %3")
                            .arg(sheetOfEntry.value(sheetEntry.toLower()), sheet.name, sheetEntry));
        sheetOfEntry.insert(sheetEntry.toLower(), sheet.name);
        const std::optional<QByteArray> bytes = read(sheetEntry);
        if (!damaged.isEmpty())
            return fail(QStringLiteral("Planilha danificada: ") + sheet.name +
                        QStringLiteral(": ") + damaged);
        if (!bytes)
            return fail(QStringLiteral("Planilha ausente na pasta de trabalho: ") + sheet.name);
        if (!readSheet(*bytes, strings, &sheet, &count, &damaged))
            return fail(QStringLiteral("Planilha ") + sheet.name + QStringLiteral(", ") + damaged);
        result.sheets << sheet;
    }
    if (xml.hasError()) return fail(xml.errorString());
    return result;
}

} // namespace kv
