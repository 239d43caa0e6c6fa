#include "platform/xlsx_reader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <minizip/unzip.h>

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
constexpr ZPOS64_T kReserveMax = 16 * 1024 * 1024;

// The entries of a zip archive, read whole on request.
class Zip {
public:
    explicit Zip(const QString& path) : zip_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip() {
        if (zip_) unzClose(zip_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool isOpen() const { return zip_ != nullptr; }

    // The entry's bytes; no value when the archive has no such entry (names compared
    // without regard to case, as Office does).
    std::optional<QByteArray> read(const QString& name) {
        if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip_) != UNZ_OK)
            return std::nullopt;
        QByteArray data;
        // The size in the entry's header is only a hint: a damaged archive may claim anything.
        data.reserve(
            static_cast<qsizetype>(std::min<ZPOS64_T>(info.uncompressed_size, kReserveMax)));
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        const bool crcOk = unzCloseCurrentFile(zip_) == UNZ_OK;
        if (n < 0 || !crcOk) return std::nullopt;
        return data;
    }

private:
    unzFile zip_;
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

// Cells whose place lies outside the sheet's bounds are left out. False, with the reader's
// complaint in *error, when the XML is damaged.
bool readSheet(const QByteArray& bytes, const QStringList& strings, XlsxSheet* sheet,
               QString* error) {
    QXmlStreamReader xml(bytes);
    int row = 0;
    int column = 0;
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
                        const int index = v.toInt();
                        value =
                            index >= 0 && index < strings.size() ? strings.at(index) : QString();
                    } else {
                        value = v;
                    }
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                }
            }
            if (value && placed) sheet->set(r, c, *value);
        }
    }
    if (xml.hasError()) *error = xml.errorString();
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
    Zip zip(path);
    if (!zip.isOpen()) return fail(QStringLiteral("Não é uma pasta de trabalho .xlsx: ") + path);
    const std::optional<QByteArray> workbook = zip.read(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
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
    QString damaged;
    if (const std::optional<QByteArray> bytes = zip.read(stringsEntry);
        bytes && !sharedStrings(*bytes, &strings, &damaged))
        return fail(QStringLiteral("Textos da pasta de trabalho danificados: ") + damaged);

    XlsxWorkbook result;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet")) continue;
        XlsxSheet sheet;
        sheet.name = attribute(xml, QLatin1String("name"));
        const std::optional<QByteArray> bytes =
            zip.read(targets.value(attribute(xml, QLatin1String("id"))));
        if (!bytes)
            return fail(QStringLiteral("Planilha ausente na pasta de trabalho: ") + sheet.name);
        if (!readSheet(*bytes, strings, &sheet, &damaged))
            return fail(QStringLiteral("Planilha danificada: ") + sheet.name +
                        QStringLiteral(": ") + damaged);
        result.sheets << sheet;
    }
    if (xml.hasError()) return fail(xml.errorString());
    return result;
}

} // namespace kv
