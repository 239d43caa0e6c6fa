/*
 * Checks the reading of xlsx workbooks into sheets of text cells, addressed by row and column from
 * 1. Test files are made on the spot, either by libxlsxwriter or by zipping hand-written XML parts
 * with minizip, which allows forms and faults that a normal writer wouldn't produce. readXlsx()
 * then has to give back the whole workbook, or nothing plus an error text; a partly read workbook
 * is never accepted. The last test covers the conversion of date serials on its own.
 */
#include "platform/xlsx_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

using namespace kv;

namespace {

// With constant_memory libxlsxwriter flushes rows as it goes and stores texts inside the cells
// instead of in a shared table, so both ways of holding text get read. In that mode cells must be
// written in row order, as they are here.
void writeWithXlsxwriter(const QString& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* first = workbook_add_worksheet(wb, "Lista");
    worksheet_write_string(first, 0, 0, "CÓDIGO", nullptr);
    worksheet_write_string(first, 0, 1, "DESCRIÇÃO", nullptr);
    worksheet_write_string(first, 2, 0, "0000789", nullptr);
    worksheet_write_number(first, 2, 1, 12.5, nullptr);
    // The writer counts from 0 and the reader from 1: row 3, column 27 here is cell(4, 28), which
    // is AB4.
    worksheet_write_boolean(first, 3, 27, 1, nullptr);
    // The last argument is the stored result of the formula; the reader returns it and computes
    // nothing.
    worksheet_write_formula_str(first, 4, 0, "=A3", nullptr, "0000789");
    lxw_worksheet* second = workbook_add_worksheet(wb, "Outra");
    worksheet_write_string(second, 1, 1, "B2", nullptr);
    // Closing is what writes the file and frees the workbook, so errors in writing show up here. A
    // failed ASSERT leaves only this helper, and the calling test goes on to fail at reading.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

void addEntry(zipFile zip, const char* name, const QByteArray& data) {
    ASSERT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
}

// A workbook as other programs write them: prefixed elements, an absolute target, a sheet file
// not named sheet1.xml, rich and phonetic runs, inline strings and cells without references.
void writeForeign(const QString& path) {
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // The sheet is linked only by rId9; neither its sheetId of 7 nor its place in the list leads
    // to the right part.
    addEntry(
        zip, "xl/workbook.xml",
        R"(<?xml version="1.0"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:sheets><x:sheet name="Dados" sheetId="7" r:id="rId9"/></x:sheets></x:workbook>)");
    // The sheet's target starts with a slash and counts from the root of the archive; strs.xml has
    // none and counts from the xl folder.
    addEntry(
        zip, "xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strs.xml"/></Relationships>)");
    // String 1 is split into the runs "ri" and "ch ", read together as "rich " with its last blank
    // kept; the phonetic text beside them is not part of the value.
    addEntry(
        zip, "xl/strs.xml",
        R"(<?xml version="1.0"?><x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:si><x:t>plain &amp; simple</x:t></x:si><x:si><x:r><x:t>ri</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">ch </x:t></x:r><x:rPh sb="0" eb="1"><x:t>PHONETIC</x:t></x:rPh></x:si></x:sst>)");
    // Cells without a reference follow the one before: after B2 come C2 and D2. The second row has
    // no number either, so it is row 3 and its cells are A3 and B3.
    addEntry(
        zip, "xl/worksheets/data.xml",
        R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row r="2"><x:c r="B2" t="s"><x:v>1</x:v></x:c><x:c t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c><x:c><x:v>-3.25</x:v></x:c></x:row><x:row><x:c t="s"><x:v>0</x:v></x:c><x:c t="str"><x:f>A3</x:f><x:v>cached</x:v></x:c></x:row></x:sheetData></x:worksheet>)");
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

TEST(XlsxReader, ReadsBackWhatXlsxwriterWritesInBothModes) {
    for (bool constantMemory : {false, true}) {
        SCOPED_TRACE(constantMemory);
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.xlsx");
        writeWithXlsxwriter(path, constantMemory);
        QString error;
        const std::optional<XlsxWorkbook> wb = readXlsx(path, &error);
        ASSERT_TRUE(wb) << error.toStdString();
        ASSERT_EQ(wb->sheets.size(), 2);
        const XlsxSheet& s = wb->sheets[0];
        EXPECT_EQ(s.name, "Lista");
        EXPECT_EQ(s.cell(1, 1), "CÓDIGO");
        EXPECT_EQ(s.cell(1, 2), "DESCRIÇÃO");
        // Row 2 was skipped by the writer; has() tells a cell that was never there from one with a
        // value.
        EXPECT_FALSE(s.has(2, 1));
        EXPECT_EQ(s.cell(3, 1), "0000789");
        EXPECT_EQ(s.cell(3, 2), "12.5");
        EXPECT_EQ(s.cell(4, 28), "1");
        EXPECT_EQ(s.cell(5, 1), "0000789");
        // The counts are the highest row and column in use, not the number of filled cells: row 5
        // comes from the formula, column 28 from the boolean.
        EXPECT_EQ(s.rowCount, 5);
        EXPECT_EQ(s.columnCount, 28);
        ASSERT_NE(wb->sheet("Outra"), nullptr);
        EXPECT_EQ(wb->sheet("Outra")->cell(2, 2), "B2");
        EXPECT_EQ(wb->sheet("Nenhuma"), nullptr);
    }
}

TEST(XlsxReader, ReadsWorkbooksOfOtherPrograms) {
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.xlsx");
    writeForeign(path);
    QString error;
    const std::optional<XlsxWorkbook> wb = readXlsx(path, &error);
    ASSERT_TRUE(wb) << error.toStdString();
    ASSERT_EQ(wb->sheets.size(), 1);
    const XlsxSheet& s = wb->sheets[0];
    EXPECT_EQ(s.name, "Dados");
    EXPECT_EQ(s.cell(2, 2), "rich ");
    EXPECT_EQ(s.cell(2, 3), "inline");
    EXPECT_EQ(s.cell(2, 4), "-3.25");
    EXPECT_EQ(s.cell(3, 1), "plain & simple");
    EXPECT_EQ(s.cell(3, 2), "cached");
}

TEST(XlsxReader, RefusesWhatIsNoWorkbook) {
    QTemporaryDir dir;
    QFile text(dir.filePath("x.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("CODIGO;DESCRICAO\n");
    text.close();
    const QString emptyZip = dir.filePath("empty.xlsx");
    // Opening and closing at once gives a valid archive without a single entry, so the refusal has
    // to come from the missing workbook part and not from the zip format.
    zipClose(zipOpen(QFile::encodeName(emptyZip).constData(), APPEND_STATUS_CREATE), nullptr);

    for (const QString& path : {text.fileName(), emptyZip, dir.filePath("missing.xlsx")}) {
        QString error;
        EXPECT_FALSE(readXlsx(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// A one-sheet workbook around the given sheet XML (and shared strings, when not empty).
void writeMinimal(const QString& path, const QByteArray& sheetData,
                  const QByteArray& strings = {}) {
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // The namespace is a bare "r" instead of the standard one, so the tests built on this helper
    // need a reader that doesn't insist on it.
    addEntry(
        zip, "xl/workbook.xml",
        R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    addEntry(
        zip, "xl/_rels/workbook.xml.rels",
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)");
    // No relationship names this part, so the reader has to find it by its usual path.
    if (!strings.isEmpty()) addEntry(zip, "xl/sharedStrings.xml", strings);
    addEntry(zip, "xl/worksheets/sheet1.xml",
             "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>");
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

TEST(XlsxReader, CellsOutsideTheSheetsBoundsAreLeftOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bounds.xlsx");
    // The limits are column XFD, which is 24*676 + 6*26 + 4 = 16384, and row 1048576. XFE1 and
    // A1048577 lie one past them, the long letters would overflow a column number, É is no column
    // letter and rows start at 1. Row 2147483647 is the largest 32-bit int, so the unnumbered row
    // after it must be dropped without the count wrapping round to a valid row.
    writeMinimal(path, R"(<row r="1"><c r="AAAAAAAAAAAAAAAAAAAAAAAAAAAAA1"><v>1</v></c>)"
                       R"(<c r="XFE1"><v>2</v></c><c r="É1"><v>3</v></c><c r="A0"><v>4</v></c>)"
                       R"(<c r="XFD1048576"><v>last</v></c><c r="A1048577"><v>5</v></c></row>)"
                       R"(<row r="99999999"><c><v>6</v></c></row><row r="2"><c><v>ok</v></c></row>)"
                       R"(<row r="2147483647"><c><v>7</v></c></row><row><c><v>8</v></c></row>)");
    QString error;
    const std::optional<XlsxWorkbook> wb = readXlsx(path, &error);
    ASSERT_TRUE(wb) << error.toStdString();
    // value(0) gives an empty sheet if there is none, where operator[] would go out of range.
    const XlsxSheet& s = wb->sheets.value(0);
    EXPECT_EQ(s.cell(1048576, 16384), "last");
    EXPECT_EQ(s.cell(2, 1), "ok");
    // The one cell in the far corner sets both counts; the dropped cells have no part in them.
    EXPECT_EQ(s.rowCount, 1048576);
    EXPECT_EQ(s.columnCount, 16384);
    // Looks in the top corner, where a dropped cell would turn up if its reference were cut short
    // or wrapped instead of refused.
    for (const char* v : {"1", "2", "3", "4", "5", "6", "7", "8"})
        for (int r : {1, 2})
            for (int c = 1; c <= 3; ++c)
                EXPECT_NE(s.cell(r, c), v);
}

TEST(XlsxReader, DamagedSheetOrStringsAreReportedNotReadInPart) {
    QTemporaryDir dir;
    struct Caso {
        const char* name;
        QByteArray sheet;
        QByteArray strings;
    };
    // In the first file the second cell is never closed, after a complete A1. In the second the
    // text that A1 uses is complete and the damage comes after it; the workbook is refused all the
    // same.
    for (const Caso& k :
         {Caso{"sheet.xlsx", R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></row>)", {}},
          Caso{"strings.xlsx", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
               "<sst><si><t>a</t></si><si><t>b</sst>"}}) {
        SCOPED_TRACE(k.name);
        const QString path = dir.filePath(k.name);
        writeMinimal(path, k.sheet, k.strings);
        QString error;
        EXPECT_FALSE(readXlsx(path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// A workbook of the given entries, each deflated as the given XML.
void writeEntries(const QString& path, const QList<std::pair<const char*, QByteArray>>& entries) {
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries)
        addEntry(zip, name, data);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Names and ids go into the XML unescaped, so callers must pass plain text. Two sheets may be
// given the same id, which one of the cases below needs.
QByteArray sheetsNamed(const QList<std::pair<QByteArray, QByteArray>>& sheets) {
    QByteArray xml = R"(<workbook xmlns:r="r"><sheets>)";
    for (const auto& [name, id] : sheets)
        xml += R"(<sheet name=")" + name + R"(" r:id=")" + id + R"("/>)";
    return xml + "</sheets></workbook>";
}

// Every fault refuses the whole workbook with a message naming where it lies; nothing of it is
// given back.
TEST(XlsxReader, RefusesBadWorkbooksWhole) {
    QTemporaryDir dir;
    // Shared by every case. Only samename.xlsx has a sheet that uses rId2; in the others its
    // target isn't in the archive, and the message expected there is about a different fault.
    const QByteArray rels =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)";
    // Two texts, so 0 and 1 are valid indexes and 2 is the first one outside.
    const QByteArray strings = "<sst><si><t>7890000000112</t></si><si><t>3,75</t></si></sst>";
    auto sheet = [](const QByteArray& rows) {
        return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    };
    const QByteArray good =
        sheet(R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>1</v></c></row>)");
    // One row more than the limit of 100000. The rows carry no numbers, so the reader has to count
    // them, and the message names row 100001.
    QByteArray manyRows;
    for (int r = 1; r <= 100001; ++r)
        manyRows += "<row><c><v>1</v></c></row>";
    struct Caso {
        const char* name;
        QList<std::pair<const char*, QByteArray>> entries;
        const char* message;
    };
    const QByteArray one = sheetsNamed({{"S", "rId1"}});
    // Every case carries one fault and the part of the message that locates it. "1e3" would pass
    // as 1000 in a parser for real numbers but is no index. "S" and "s" clash because sheet names
    // are compared without regard to case. Of three sheets on one part, the first two are named.
    // The 2 << 20 blanks, 2 MiB, deflate to roughly a thousandth, well past the limit of 500
    // times.
    const Caso casos[] = {
        {"index.xlsx",
         {{"xl/workbook.xml", one},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/sharedStrings.xml", strings},
          {"xl/worksheets/sheet1.xml",
           sheet(R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>2</v></c></row>)")}},
         "Planilha S, célula D3: o texto compartilhado \"2\""},
        {"notindex.xlsx",
         {{"xl/workbook.xml", one},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/sharedStrings.xml", strings},
          {"xl/worksheets/sheet1.xml",
           sheet(
               R"(<row r="3"><c r="A3" t="s"><v>0</v></c><c r="D3" t="s"><v>1e3</v></c></row>)")}},
         "célula D3: o texto compartilhado \"1e3\""},
        {"nostrings.xlsx",
         {{"xl/workbook.xml", one},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/worksheets/sheet1.xml", good}},
         "célula A3: o texto compartilhado \"0\""},
        {"samename.xlsx",
         {{"xl/workbook.xml", sheetsNamed({{"S", "rId1"}, {"s", "rId2"}})},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/sharedStrings.xml", strings},
          {"xl/worksheets/sheet1.xml", good},
          {"xl/worksheets/sheet2.xml", good}},
         "duas planilhas chamadas s"},
        {"sameentry.xlsx",
         {{"xl/workbook.xml", sheetsNamed({{"S", "rId1"}, {"T", "rId1"}, {"U", "rId1"}})},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/sharedStrings.xml", strings},
          {"xl/worksheets/sheet1.xml", good}},
         "Planilhas S e T com o mesmo conteúdo"},
        {"bomb.xlsx",
         {{"xl/workbook.xml", one},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/worksheets/sheet1.xml", sheet(QByteArray(2 << 20, ' '))}},
         "\"xl/worksheets/sheet1.xml\" cresce mais de 500 vezes"},
        {"rows.xlsx",
         {{"xl/workbook.xml", one},
          {"xl/_rels/workbook.xml.rels", rels},
          {"xl/worksheets/sheet1.xml", sheet(manyRows)}},
         "Planilha S, a pasta de trabalho passa de 100000 linhas (linha 100001)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        writeEntries(path, c.entries);
        QString error;
        EXPECT_FALSE(readXlsx(path, &error));
        // The messages hold accented letters in UTF-8, so they are decoded before comparing. Only
        // a part is matched, leaving the rest of the wording free.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

// A strings entry whose bytes no longer match its CRC is refused, not read as no strings.
TEST(XlsxReader, DamagedStringsPartRefusesTheWorkbook) {
    QTemporaryDir dir;
    const QString path = dir.filePath("crc.xlsx");
    QByteArray strings = "<sst>";
    // Many different numbers keep the deflated part long enough for the byte changed below to fall
    // inside it; repeated text would shrink to almost nothing.
    for (int i = 0; i < 2000; ++i)
        strings += "<si><t>" + QByteArray::number(i * 7919) + "</t></si>";
    strings += "</sst>";
    writeMinimal(path, R"(<row r="3"><c r="A3" t="s"><v>0</v></c></row>)", strings);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The first match is the name in the entry's local header, since the archive's directory with
    // its second copy stands at the end. The name takes 20 bytes and the data follows, so 200
    // bytes on lies in the compressed strings.
    const qsizetype i = bytes.indexOf("xl/sharedStrings.xml") + 200;
    // XOR with a value other than zero always changes the byte, and the length stays the same, so
    // every offset in the archive still holds.
    bytes[i] = char(bytes[i] ^ 0x55);
    // readAll() left the position at the end; without going back, the write would append a second
    // copy.
    f.seek(0);
    f.write(bytes);
    f.close();
    QString error;
    EXPECT_FALSE(readXlsx(path, &error));
    EXPECT_TRUE(error.startsWith("Textos da pasta de trabalho danificados: " + path))
        << error.toStdString();
}

TEST(XlsxReader, DateSerialsFollowTheSpreadsheetCalendar) {
    // The spreadsheet calendar counts a 29 February 1900 that never existed, as serial 60. That is
    // why 59 is 28 February and 61 already 1 March: up to 59 the days count from 31 December 1899,
    // from 61 on from 30 December.
    EXPECT_EQ(xlsxDate(45351), QDate(2024, 2, 29));
    EXPECT_EQ(xlsxDate(1), QDate(1900, 1, 1));
    EXPECT_EQ(xlsxDate(59), QDate(1900, 2, 28));
    EXPECT_EQ(xlsxDate(61), QDate(1900, 3, 1));
    // The fraction is the time of day, here 18:00; it is dropped and doesn't round up to the next
    // day.
    EXPECT_EQ(xlsxDate(45356.75), QDate(2024, 3, 5));
}

} // namespace
