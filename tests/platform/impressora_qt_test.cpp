/*
 * Prints small documents through ImpressoraQt into a temporary folder and checks the resulting
 * PDFs by what can be read back from them: text, page count, page size, word positions and font
 * names. Text calls gather in the current document and fimDocumento ends it, so a test looks for a
 * file after that call. The printer list is shared with the ImpressoraQt object, so a selection
 * made in the list decides where the next document goes. The DisporTexto tests do without a PDF
 * and check the page and position that disporTexto gives to each piece of text.
 */
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "support/pdf_texto.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
using kv::test::textoDoPdf;

namespace {

// The blank and the hyphen of this name both stay in the file names, so in the names the tests
// expect, the document's number is what follows the last hyphen.
const QString kArgox = QStringLiteral("Argox OS-214");
const QString kLaser = QStringLiteral("Laser");

// The words of a PDF's first page with the left, top and right of their boxes, in points.
struct PalavraImpressora {
    // y grows downwards from the top of the page, so a later line has the larger value; direita is
    // where text that continues the line should begin.
    QString texto;
    double x, y, direita;
};
// With -bbox pdftotext writes a box around each word, -l 1 stops after the first page and the
// final "-" sends the result to standard output. Words the pattern does not match are left out, so
// output without word boxes gives an empty list.
QList<PalavraImpressora> palavrasImpressora(const QString& caminho) {
    // Captures left, top, right and text in that order; the bottom edge is skipped by [^>]*. The
    // text is taken as it stands in the markup, so escaped characters are not turned back.
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PalavraImpressora> lista;
    auto it = palavra.globalMatch(
        saidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                              QStringLiteral("1"), caminho, QStringLiteral("-")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        lista << PalavraImpressora{m.captured(4), m.captured(1).toDouble(),
                                   m.captured(2).toDouble(), m.captured(3).toDouble()};
    }
    return lista;
}

// Gives the first exact match, so the words looked up must be unique on the page. A missing word
// marks the test as failed but lets it go on with a box of zeros, which may cause further failures
// after the real one.
PalavraImpressora acharPalavra(const QList<PalavraImpressora>& lista, const QString& texto) {
    for (const PalavraImpressora& p : lista)
        if (p.texto == texto) return p;
    ADD_FAILURE() << "sem a palavra " << texto.toStdString();
    return {};
}

// The lines of a page that hold text, without the blanks around them.
QStringList linhasComTextoImpressora(const QString& pagina) {
    QStringList linhas;
    // simplified() also shrinks inner runs of blanks to one, so text placed at a column compares
    // the same however wide the gap was read. A form feed counts as a blank too, and a line that
    // holds nothing else drops out.
    for (const QString& l : pagina.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    return linhas;
}

class ImpressoraQtTest : public ::testing::Test {
protected:
    QString pdf(const QString& nome) const { return pasta.filePath(nome); }
    // Sorted by name, so comparisons with a fixed list do not depend on the order in which the
    // file system gives the files.
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }

    // The order of these three members matters: impressora is built from the list and the folder's
    // path, so both must come before it. Destruction runs the other way and removes the folder
    // last.
    QTemporaryDir pasta;
    Impressoras impressoras{{kArgox, kLaser}, kArgox};
    ImpressoraQt impressora{impressoras, pasta.path()};
};

TEST_F(ImpressoraQtTest, WritesTheDocumentsTextInOrderToAFileNamedAfterThePrinter) {
    impressora.fonte(QStringLiteral("Arial"));
    impressora.tamanho(9);
    impressora.linha(QStringLiteral("CAFÉ PILÃO 500G"));
    // continuar leaves the line open and the blank at the end of its text is kept, so this piece
    // and "UN" read back as one line.
    impressora.continuar(QStringLiteral("1234567890123 "));
    impressora.linha(QStringLiteral("UN"));
    // The empty line leaves no text behind and linhasComTextoImpressora drops it, hence three
    // expected lines and not four.
    impressora.linha();
    impressora.negrito(true);
    impressora.linha(QStringLiteral("R$ 12.50"));
    ASSERT_TRUE(impressora.fimDocumento()) << impressora.erro().toStdString();

    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("Argox OS-214-1.pdf")});
    EXPECT_EQ(linhasComTextoImpressora(textoDoPdf(pdf("Argox OS-214-1.pdf"))),
              (QStringList{QStringLiteral("CAFÉ PILÃO 500G"), QStringLiteral("1234567890123 UN"),
                           QStringLiteral("R$ 12.50")}));
}

TEST_F(ImpressoraQtTest, EachDocumentGoesToTheNextFileOfThePrinterCurrentWhenItEnds) {
    impressora.linha(QStringLiteral("PRIMEIRO"));
    ASSERT_TRUE(impressora.fimDocumento());
    // Selecting in the list is enough; the ImpressoraQt object is not told. The number counts
    // documents and not files per printer, so the second one is Laser-2.pdf although it is the
    // first for that printer.
    ASSERT_TRUE(impressoras.selecionar(kLaser));
    impressora.linha(QStringLiteral("SEGUNDO"));
    ASSERT_TRUE(impressora.fimDocumento());

    EXPECT_EQ(arquivos(),
              (QStringList{QStringLiteral("Argox OS-214-1.pdf"), QStringLiteral("Laser-2.pdf")}));
    EXPECT_EQ(linhasComTextoImpressora(textoDoPdf(pdf("Argox OS-214-1.pdf"))),
              QStringList{QStringLiteral("PRIMEIRO")});
    EXPECT_EQ(linhasComTextoImpressora(textoDoPdf(pdf("Laser-2.pdf"))),
              QStringList{QStringLiteral("SEGUNDO")});
}

TEST_F(ImpressoraQtTest, EndingADocumentWithNothingPrintedWritesNoFile) {
    // Ending an empty document succeeds and uses up no number: the next document, with text, still
    // gets number 1.
    ASSERT_TRUE(impressora.fimDocumento());
    EXPECT_TRUE(arquivos().isEmpty());
    impressora.linha(QStringLiteral("UM"));
    ASSERT_TRUE(impressora.fimDocumento());
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("Argox OS-214-1.pdf")});
}

// The slash, colon, backslash and asterisk each become an underscore while blanks stay. A slash
// left in the name would point into a folder that does not exist.
TEST_F(ImpressoraQtTest, PathCharactersOfThePrinterNameDoNotReachTheFileName) {
    Impressoras rede{{QStringLiteral("HP/Laser:2 \\ sala*")},
                     QStringLiteral("HP/Laser:2 \\ sala*")};
    ImpressoraQt naRede(rede, pasta.path());
    naRede.linha(QStringLiteral("X"));
    ASSERT_TRUE(naRede.fimDocumento());
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("HP_Laser_2 _ sala_-1.pdf")});
}

TEST_F(ImpressoraQtTest, EachCopyIsAPageOfTheLabelSize) {
    // Copies are pages of one file, not three files, and each repeats the whole text.
    impressora.copias(3);
    impressora.linha(QStringLiteral("ARROZ 5KG"));
    ASSERT_TRUE(impressora.fimDocumento());

    const QString arquivo = pdf("Argox OS-214-1.pdf");
    EXPECT_EQ(infoDoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
    // A form feed ends each page, so the split leaves an empty part after the last one;
    // SkipEmptyParts keeps it out of the count.
    const QStringList paginas = textoDoPdf(arquivo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 3);
    for (const QString& pagina : paginas)
        EXPECT_EQ(linhasComTextoImpressora(pagina), QStringList{QStringLiteral("ARROZ 5KG")});

    // 95 × 30 mm in points; Qt writes the page in whole points.
    static const QRegularExpression tamanho(QStringLiteral(R"(^([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m =
        tamanho.match(infoDoPdf(arquivo, QStringLiteral("Page size")));
    ASSERT_TRUE(m.hasMatch());
    // 95 mm are 269.29 points and 30 mm are 85.04; half a point of tolerance admits the whole
    // numbers 269 and 85.
    EXPECT_NEAR(m.captured(1).toDouble(), 95 / 25.4 * 72, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 30 / 25.4 * 72, 0.5);
}

// Arial's own widths in font units of 2048 to the em: "A" 1366, blank 569.
TEST_F(ImpressoraQtTest, TextsPlacedByBlanksLandWhereArialPutsThem) {
    impressora.fonte(QStringLiteral("Arial"));
    impressora.tamanho(10);
    // The same gap is made twice: in three pieces up to "B" and in a single text up to "C". Both
    // letters must land at the same place, so widths may not be rounded piece by piece.
    impressora.continuar(QStringLiteral("A"));
    impressora.continuar(QStringLiteral("     "));
    impressora.linha(QStringLiteral("B"));
    impressora.linha(QStringLiteral("A     C"));
    ASSERT_TRUE(impressora.fimDocumento());

    const QList<PalavraImpressora> lista = palavrasImpressora(pdf("Argox OS-214-1.pdf"));
    // (1366 + 2845) / 2048 × 10 = 20.56 points from the left of "A" to the left of "B". Taking the
    // difference of the two cancels whatever offset "A" itself has.
    const double esperado = (1366 + 5 * 569) / 2048.0 * 10;
    EXPECT_NEAR(acharPalavra(lista, "B").x - acharPalavra(lista, "A").x, esperado, 0.1);
    EXPECT_NEAR(acharPalavra(lista, "C").x, acharPalavra(lista, "B").x, 0.05);
}

// Liberation Sans, as Arial, spaces its lines by 1.15 em: ascent 1854, descent 434 and
// leading 67 units of 2048.
TEST_F(ImpressoraQtTest, PiecesShareTheTopOfTheLineAndALineEndMovesByTheLastFontsSpacing) {
    impressora.fonte(QStringLiteral("Arial"));
    impressora.tamanho(20);
    impressora.continuar(QStringLiteral("GRANDE"));
    impressora.tamanho(8);
    // This line began in size 20 but ends in size 8, and the 8 decides how far down the next line
    // goes: 8 × 1.15 = 9.2 points, less than the height of "GRANDE".
    impressora.linha(QStringLiteral("pequeno"));
    impressora.linha(QStringLiteral("seguinte"));
    impressora.tamanho(12);
    // An empty line still moves down, by the spacing of the size set just before it. "depois"
    // therefore lies 8 + 8 + 12 = 28 sizes below the top, about 32.2 points.
    impressora.linha();
    impressora.linha(QStringLiteral("depois"));
    ASSERT_TRUE(impressora.fimDocumento());

    const QList<PalavraImpressora> lista = palavrasImpressora(pdf("Argox OS-214-1.pdf"));
    const double emLinhas = (1854 + 434 + 67) / 2048.0;
    const PalavraImpressora grande = acharPalavra(lista, "GRANDE");
    EXPECT_NEAR(grande.x, 0, 0.5);
    EXPECT_NEAR(grande.y, 0, 0.5);
    // The smaller text goes on right after the larger one, its top on the same line.
    const PalavraImpressora pequeno = acharPalavra(lista, "pequeno");
    EXPECT_NEAR(pequeno.x, grande.direita, 0.05);
    EXPECT_NEAR(pequeno.y, grande.y, 0.3);
    EXPECT_NEAR(acharPalavra(lista, "seguinte").y - grande.y, 8 * emLinhas, 0.15);
    EXPECT_NEAR(acharPalavra(lista, "seguinte").x, 0, 0.5);
    EXPECT_NEAR(acharPalavra(lista, "depois").y - grande.y, (16 + 12) * emLinhas, 0.15);
}

TEST_F(ImpressoraQtTest, WindowsFontsAreDrawnInTheFontsWithTheirWidths) {
    // The font names can be read only with pdffonts, so a machine without it skips the test
    // instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdffonts não instalado";
    struct Caso {
        const char* fonte;
        bool negrito;
        const char* desenhada;
    };
    // The second case also shows that the case of the font's name does not matter.
    for (const Caso& c :
         {Caso{"Arial", false, "LiberationSans"}, Caso{"ARIAL", true, "LiberationSans-Bold"},
          Caso{"Courier New", false, "LiberationMono"}}) {
        impressora.fonte(QString::fromLatin1(c.fonte));
        impressora.negrito(c.negrito);
        impressora.linha(QStringLiteral("TEXTO"));
        ASSERT_TRUE(impressora.fimDocumento());
        // Each pass adds one file for the same printer, so the number of files in the folder is
        // also the number of the document just ended.
        const QString fontes =
            saidaDe(QStringLiteral("pdffonts"),
                    {pdf(QStringLiteral("Argox OS-214-%1.pdf").arg(arquivos().size()))});
        // A font name stands at the start of a line or after the "+" of a subset prefix, and a
        // blank must follow. Without that blank "LiberationSans" would also match
        // "LiberationSans-Bold". The multiline option lets ^ match at every line of the output.
        const QRegularExpression nome(QStringLiteral(R"((^|\+))") +
                                          QString::fromLatin1(c.desenhada) +
                                          QStringLiteral(R"(\s)"),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(nome.match(fontes).hasMatch()) << c.fonte << "\n" << fontes.toStdString();
    }
}

// Courier New's letters are all 1229 units of 2048 wide; its lines are spaced by 2320 units
// (Liberation Mono's ascent 1705, descent 615).
TEST(DisporTexto, ColumnsAreCountedInLettersAndFullPagesGoOnToTheNext) {
    std::vector<TrechoTexto> trechos;
    auto linha = [&trechos](const QString& texto, std::optional<double> coluna = {}) {
        trechos.push_back(
            {texto, QStringLiteral("Courier New"), 10, false, false, false, true, coluna});
    };
    // One letter is about 6.00 points wide and one line about 11.33 high.
    const double largura = 1229 / 2048.0 * 10;
    const double altura = 2320 / 2048.0 * 10;
    // Room for 20 whole lines and part of one more.
    const QSizeF area(300, altura * 20.5);
    for (int i = 1; i <= 45; ++i)
        linha(QStringLiteral("L%1").arg(i), i == 2 ? std::optional<double>(11) : std::nullopt);

    const std::vector<TrechoDisposto> d = disporTexto(trechos, area);
    ASSERT_EQ(d.size(), 45u);
    struct Caso {
        int linha, pagina;
        double x, y;
    };
    for (const Caso& c :
         {Caso{1, 0, 0, 0}, Caso{2, 0, 10 * largura, altura}, Caso{20, 0, 0, 19 * altura},
          Caso{21, 1, 0, 0}, Caso{41, 2, 0, 0}, Caso{45, 2, 0, 4 * altura}}) {
        SCOPED_TRACE(c.linha);
        const TrechoDisposto& t = d.at(size_t(c.linha - 1));
        EXPECT_EQ(t.trecho.texto, QStringLiteral("L%1").arg(c.linha));
        EXPECT_EQ(t.pagina, c.pagina);
        // Within half a percent: letters are hinted at the printer's resolution.
        EXPECT_NEAR(t.posicao.x(), c.x, 0.005 * c.x + 0.05);
        EXPECT_NEAR(t.posicao.y(), c.y, 0.005 * c.y + 0.05);
    }
}

// A page end turns the page where it stands, unless the page is still empty.
TEST(DisporTexto, APageEndTurnsAPageThatHoldsSomething) {
    std::vector<TrechoTexto> trechos;
    auto linha = [&trechos](const QString& texto) {
        trechos.push_back(
            {texto, QStringLiteral("Courier New"), 10, false, false, false, true, std::nullopt});
    };
    auto fimDePagina = [&trechos] {
        TrechoTexto t;
        t.novaPagina = true;
        trechos.push_back(t);
    };
    // Nothing is on the first page yet, so this page end has no effect and "A" stays on page 0.
    fimDePagina();
    linha(QStringLiteral("A"));
    linha(QStringLiteral("B"));
    fimDePagina();
    // The page end before this one has already opened an empty page; a second turn would send "C"
    // to page 2.
    fimDePagina();
    linha(QStringLiteral("C"));

    const std::vector<TrechoDisposto> d = disporTexto(trechos, QSizeF(300, 500));
    // Six entries go in and three come out, as page ends yield no placed piece of their own.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].pagina, 0);
    EXPECT_EQ(d[1].pagina, 0);
    EXPECT_EQ(d[2].pagina, 1);
    EXPECT_EQ(d[2].posicao, QPointF(0, 0));
}

TEST_F(ImpressoraQtTest, ALongDocumentTakesSeveralPagesTurnedAsAsked) {
    ImpressoraQt a4(impressoras, pasta.path(), QPageSize(QPageSize::A4));
    a4.orientacao(QPageLayout::Landscape);
    a4.fonte(QStringLiteral("Courier New"));
    a4.tamanho(11);
    for (int i = 1; i <= 60; ++i) {
        a4.continuar(QStringLiteral("|"));
        a4.coluna(20);
        // The first line alone is underlined, and the underline is switched off again before the
        // next "|".
        a4.sublinhado(i == 1);
        a4.linha(QStringLiteral("LINHA%1").arg(i));
        a4.sublinhado(false);
    }
    ASSERT_TRUE(a4.fimDocumento()) << a4.erro().toStdString();

    const QString arquivo = pdf("Argox OS-214-1.pdf");
    // A4 across: 842 × 595 points, 47 lines of 12.46 points to a page.
    EXPECT_TRUE(infoDoPdf(arquivo, QStringLiteral("Page size")).startsWith("842 x 595"));
    // 595 / 12.46 leaves room for 47 whole lines, so the 60 lines split into 47 and 13.
    EXPECT_EQ(infoDoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("2"));
    const QStringList paginas = textoDoPdf(arquivo).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(linhasComTextoImpressora(paginas[0]).last(), QStringLiteral("| LINHA47"));
    EXPECT_EQ(linhasComTextoImpressora(paginas[1]).first(), QStringLiteral("| LINHA48"));
    // Column 20 lies 19 letters of 1229/2048 em from the edge.
    EXPECT_NEAR(acharPalavra(palavrasImpressora(arquivo), "LINHA1").x, 19 * 1229 / 2048.0 * 11,
                0.5);
}

TEST(ImpressoraQt, APrinterThatIsNotInstalledRefusesTheDocumentWithTheReason) {
    struct Caso {
        QStringList disponiveis;
        QString atual;
        QString motivo;
    };
    // The name is in the list and is the current one, so the refusal has to come from looking for
    // the printer itself. No folder is passed here, unlike in the other tests.
    const QString inexistente = QStringLiteral("Argox Inexistente 9Z7");
    for (const Caso& c : {Caso{{inexistente},
                               inexistente,
                               QStringLiteral("Impressora não encontrada: ") + inexistente},
                          Caso{{}, {}, QStringLiteral("Nenhuma impressora instalada")}}) {
        Impressoras impressoras(c.disponiveis, c.atual);
        ImpressoraQt impressora(impressoras);
        // Some text has to be printed first, because ending an empty document counts as success,
        // as the folder test above shows.
        impressora.linha(QStringLiteral("X"));
        EXPECT_FALSE(impressora.fimDocumento());
        EXPECT_EQ(impressora.erro(), c.motivo);
    }
}

} // namespace
