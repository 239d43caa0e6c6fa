/*
 * Feeds TSPL and DPL byte streams to a label checker, through a file or a serial port, and
 * compares what it reports: a success flag, one text per label, or an error that starts with the
 * offset of the refused byte. Small builders assemble the streams, and one sample label per
 * language, with its expected listing, is the base of most cases. Refusal cases mostly alter a
 * copy of a sample in one spot, so the expected offset is computed from the altered stream.
 */
#include "support/etiquetadora.h"

#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

namespace {

// TSPL lines, each ended by CR LF.
QByteArray tspl(std::initializer_list<const char*> linhas) {
    QByteArray s;
    for (const char* l : linhas)
        s += QByteArray(l) + "\r\n";
    return s;
}

// The system commands and the heat and dot-size records that open every DPL label.
const QByteArray inicioDpl = "\x02"
                             "f295\r\x02"
                             "0220\r\x02L\rH30\rD11\r";

// One DPL label: the opening, the records (each ended by CR), "E".
QByteArray dpl(std::initializer_list<const char*> registros) {
    // The opening copied here is written as adjacent literals because a hex escape takes all the
    // hex digits that follow it: joined up, \x02 would absorb f295 or 0220.
    QByteArray s = inicioDpl;
    for (const char* r : registros)
        s += QByteArray(r) + '\r';
    // No CR follows the E, so two labels can be concatenated directly and the next one starts with
    // its own \x02.
    return s + 'E';
}

const QByteArray cafeTspl =
    tspl({"CLS", "DIRECTION 0", "TEXT 20,10,\"ROMAN.TTF\",0,1,8,\"OFERTA\"",
          "TEXT 20,45,\"ROMAN.TTF\",0,1,10,\"CAFE PILAO 500G\"",
          "TEXT 20,110,\"ROMAN.TTF\",0,1,12,\"R$ 5,89\"",
          "BARCODE 30,150,\"EAN13\",60, 1, 0, 2, 4,\"7896579420119\"", "PRINT 1,1"});
// The listing keeps direction, positions, texts and the barcode number; CLS, PRINT, font sizes and
// the barcode's own position and dimensions are left out, so a change in those would not show up
// here.
const QString cafeTsplLido =
    QStringLiteral("DIRECTION 0 | TEXT 20,10 \"OFERTA\" | TEXT 20,45 \"CAFE PILAO 500G\" | "
                   "TEXT 20,110 \"R$ 5,89\" | EAN13 7896579420119");

// Built at static initialisation from inicioDpl, which must stay defined above it in this file. In
// a text record the six digits before the text are the listed position: 025100OFERTA reads as
// 025,100 "OFERTA". The barcode record ends with the 13 digits of the EAN.
const QByteArray arrozDpl = dpl({"191104000025100OFERTA", "191104000050010ARROZ TIPO 1 5KG",
                                 "192204000075010R$ 22,90", "1F62039001200807891000000014"});
const QString arrozDplLido =
    QStringLiteral("H30 | TEXT 025,100 \"OFERTA\" | TEXT 050,010 \"ARROZ TIPO 1 5KG\" | "
                   "TEXT 075,010 \"R$ 22,90\" | EAN13 7891000000014");

class Etiquetadora : public ::testing::Test {
protected:
    // Passes the bytes through a real file, whose name is reused by every case of a test: Truncate
    // keeps a longer earlier stream from leaving a tail behind. EXPECT is used because ASSERT
    // cannot return from a function that has a result.
    ResultadoEtiquetadora conferir(const QByteArray& dados, const char* linguagem) {
        const QString caminho = pasta_.filePath(QStringLiteral("etiqueta.prn"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
        // Closing flushes the buffered bytes; without it the checker could read a short file.
        f.close();
        return conferirArquivo(caminho, QString::fromLatin1(linguagem));
    }

private:
    // Created anew for each test and deleted, with the file in it, when the fixture is destroyed.
    QTemporaryDir pasta_;
};

TEST_F(Etiquetadora, AcceptsTheLabelStreamsAndListsEachLabel) {
    struct Caso {
        const char* nome;
        const char* linguagem;
        QByteArray dados;
        QStringList etiquetas;
    };
    // Labels are listed in stream order, not by position: the two-line DPL case expects 025, 250,
    // 050, 075. An empty text record still appears, as "". The turned TSPL label also covers a
    // fractional font size, 1.5, and a barcode at 0,0 with height 0.
    const Caso casos[] = {
        {"TSPL com a primeira linha", "tspl", cafeTspl, {cafeTsplLido}},
        {"TSPL sem a primeira linha, virada",
         "tspl",
         tspl({"CLS", "DIRECTION 1", "TEXT 5,40,\"ROMAN.TTF\",0,1,1.5,\"LEITE INTEGRAL 1L\"",
               "TEXT 5,90,\"ROMAN.TTF\",0,1,2,\"R$ 1234,50\"",
               "BARCODE 0,0,\"EAN13\",0, 1, 0, 2, 4,\"0000789123457\"", "PRINT 1,1"}),
         {QStringLiteral("DIRECTION 1 | TEXT 5,40 \"LEITE INTEGRAL 1L\" | TEXT 5,90 \"R$ "
                         "1234,50\" | EAN13 0000789123457")}},
        {"TSPL, duas etiquetas", "tspl", cafeTspl + cafeTspl, {cafeTsplLido, cafeTsplLido}},
        {"DPL, uma linha de descrição", "dpl", arrozDpl, {arrozDplLido}},
        {"DPL, duas linhas de descrição e a primeira linha vazia",
         "dpl",
         dpl({"191104000025100", "191104000250010BISCOITO RECHEADO CHOCO",
              "191104000050010LATE 140G", "192204000075010R$ 1,50",
              "1F62039001200807891000000045"}),
         {QStringLiteral("H30 | TEXT 025,100 \"\" | TEXT 250,010 \"BISCOITO RECHEADO CHOCO\" | "
                         "TEXT 050,010 \"LATE 140G\" | TEXT 075,010 \"R$ 1,50\" | "
                         "EAN13 7891000000045")}},
        {"DPL, duas etiquetas", "dpl", arrozDpl + arrozDpl, {arrozDplLido, arrozDplLido}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoEtiquetadora r = conferir(c.dados, c.linguagem);
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(r.etiquetas, c.etiquetas);
        EXPECT_TRUE(r.erro.isEmpty());
    }
}

TEST_F(Etiquetadora, AcceptsTheLettersOfWindows1252InTexts) {
    // A layout's first line goes out as stored, accents and all.
    const ResultadoEtiquetadora r =
        conferir(QByteArray(cafeTspl).replace("CAFE PILAO", "PROMO\xC7\xC3O"), "tspl");
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.etiquetas.size(), 1);
}

TEST_F(Etiquetadora, RefusesTheFirstWrongByteNamingItsOffset) {
    struct Caso {
        const char* nome;
        const char* linguagem;
        QByteArray dados;
        // The refused byte: where `marca` starts in the stream, plus `desvio`.
        QByteArray marca;
        // Reaches a byte inside or just past the marker: 12 on 7896579420118 is its last digit,
        // and 12 on 789657942011" is the quote standing where a thirteenth digit was due.
        int desvio;
        // A fragment of the expected message, not the whole of it.
        const char* motivo;
    };
    // Ends right after the barcode line's CR LF, so the error is expected at the stream's size,
    // one past its last byte.
    const QByteArray semPrint = cafeTspl.left(cafeTspl.indexOf("PRINT"));
    const Caso casos[] = {
        {"LF depois do CR na DPL", "dpl", QByteArray(arrozDpl).replace("H30\r", "H30\r\n"),
         "H30\r\n", 4, "LF"},
        {"LF no fim da DPL", "dpl", arrozDpl + "\n", "E\n", 1, "LF"},
        {"dígito verificador errado na TSPL", "tspl",
         QByteArray(cafeTspl).replace("7896579420119", "7896579420118"), "7896579420118", 12,
         "dígito verificador"},
        {"dígito verificador errado na DPL", "dpl",
         QByteArray(arrozDpl).replace("7891000000014", "7891000000015"), "7891000000015", 12,
         "dígito verificador"},
        {"EAN-13 com 12 dígitos", "tspl",
         QByteArray(cafeTspl).replace("7896579420119", "789657942011"), "789657942011\"", 12,
         "13 dígitos"},
        {"posição -050 na DPL", "dpl", QByteArray(arrozDpl).replace("04000050010", "04000-050010"),
         "-050010", 0, "negativ"},
        {"posição negativa na TSPL", "tspl",
         QByteArray(cafeTspl).replace("TEXT 20,45", "TEXT -20,45"), "-20,45", 0, "negativ"},
        {"comando TSPL desconhecido", "tspl",
         QByteArray(cafeTspl).replace("DIRECTION 0", "SIZE 40 mm,30 mm"), "SIZE", 0,
         "comando desconhecido"},
        {"comando TSPL antes do CLS", "tspl", cafeTspl.mid(5), "DIRECTION", 0, "CLS"},
        {"Ç em UTF-8 num texto TSPL", "tspl",
         QByteArray(cafeTspl).replace("CAFE PILAO", "A\xC3\x87UCAR"), "\xC3\x87", 0, "0xc3"},
        {"Ç em UTF-8 num texto DPL", "dpl", QByteArray(arrozDpl).replace("ARROZ", "A\xC3\x87UCAR"),
         "\xC3\x87", 0, "0xc3"},
        {"aspas dentro do texto TSPL", "tspl",
         QByteArray(cafeTspl).replace("CAFE PILAO", "CAFE \"PILAO\""), "PILAO\"", 0, "CR LF"},
        {"linha TSPL só com LF", "tspl", QByteArray(cafeTspl).replace("CLS\r\n", "CLS\n"),
         "\nDIRECTION", 0, "LF sem o CR"},
        {"linha TSPL sem CR LF no fim", "tspl", cafeTspl.chopped(2), "PRINT 1,1", 9, "acabaram"},
        {"etiqueta TSPL sem PRINT", "tspl", semPrint, {}, int(semPrint.size()), "sem PRINT"},
        {"etiqueta DPL sem E",
         "dpl",
         arrozDpl.chopped(1),
         {},
         int(arrozDpl.size() - 1),
         "acabaram"},
        {"nada", "tspl", {}, {}, 0, "nenhuma etiqueta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoEtiquetadora r = conferir(c.dados, c.linguagem);
        EXPECT_FALSE(r.ok);
        // No partial result is kept: in the case with LF after the DPL label, a complete label
        // precedes the wrong byte and the list must still be empty.
        EXPECT_TRUE(r.etiquetas.isEmpty());
        // An empty marker is found at 0, which makes the shift an absolute offset, as in the cases
        // that end too early. A marker that is absent gives -1 and a misleading offset, so it has
        // to match the altered stream, and its first occurrence has to be the intended one.
        const qsizetype onde = c.dados.indexOf(c.marca) + c.desvio;
        // The colon after the number keeps byte 12 from also matching byte 120.
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("byte %1: ").arg(onde)))
            << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.motivo))) << r.erro.toStdString();
    }
}

// A Datamax on a serial line: two copies, the port opened and closed around each.
TEST(EtiquetadoraSerial, ReadsWhatIsWrittenToTheSerialPort) {
    EtiquetadoraSerial etiquetadora(QStringLiteral("dpl"));
    ASSERT_FALSE(etiquetadora.dispositivo().isEmpty());
    for (int copia = 0; copia < 2; ++copia) {
        // A new port object per copy, so the reader has to carry on after the device is closed and
        // opened again.
        QSerialPort porta(etiquetadora.dispositivo());
        ASSERT_TRUE(porta.open(QIODevice::WriteOnly)) << porta.errorString().toStdString();
        porta.setBaudRate(QSerialPort::Baud9600);
        porta.setDataBits(QSerialPort::Data8);
        porta.setParity(QSerialPort::NoParity);
        porta.setStopBits(QSerialPort::OneStop);
        porta.setFlowControl(QSerialPort::NoFlowControl);
        porta.write(arrozDpl);
        // No event loop runs here, so this wait is what pushes the queued bytes out before the
        // port closes; it fails after 5 seconds.
        ASSERT_TRUE(porta.waitForBytesWritten(5000));
        porta.close();
    }
    // Called once, after both copies, so a single result covers the two sessions. Two equal
    // entries show that neither copy was lost and that repeated labels are not merged.
    const ResultadoEtiquetadora r = etiquetadora.terminar();
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.etiquetas, QStringList({arrozDplLido, arrozDplLido}));
}

} // namespace
