/*
 * Prints a small grid through imprimirgrid and reads the result back, as text or as word boxes
 * from the PDF, or as lines of the matrix printer's file. A member string such as
 * "GERALPRD/imprimirgrid" selects the print settings, which decide the rows, first column,
 * margins, header and footer; a test may alter them before printing. The rows then come from the
 * grid's selection, from the whole grid or from explicit limits, and the chosen range is left in
 * the run state. The fixture's store, recording runner and grid are fresh for each test, so the
 * output path starts out empty.
 */
#include "common/imprimirgrid.h"
#include "common/recording_runner.h"
#include "platform/print_grid.h"
#include "support/pdf_texto.h"
#include "support/test_store.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::RecordingRunner;
using kv::test::TestStore;

namespace {

// The words of a PDF's first page with their boxes, in points from the top left corner.
struct Palavra {
    QString texto;
    double x0, y0, x1, y1;
};
// Needs the pdftotext program on the path. If it cannot run, the expectation fails and the list
// comes back empty. Words are kept as the tool writes them, with no decoding of markup entities.
QList<Palavra> palavras(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                          QStringLiteral("1"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Palavra> out;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text is the fifth capture but the first member; the four numbers keep their order of
        // left, top, right, bottom.
        out << Palavra{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return out;
}

// Counts form feeds. The extracted text has one at the end of every page, the last included, so a
// single page gives 1.
int pages(const QString& text) {
    return int(text.count(QLatin1Char('\f')));
}

// Row 0 holds the headings. A data cell names its own place, with the row padded to three digits:
// row 7, column 2 reads L007C2, so a search in the printed text tells exactly which cell came out.
void fill(Grid& g, int rows, int cols = 3) {
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    for (int c = 1; c <= cols; ++c)
        g.setText(0, c, QStringLiteral("COLUNA %1").arg(c));
    g.setText(0, 1, QStringLiteral("CÓDIGO"));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.setText(r, c, QStringLiteral("L%1C%2").arg(r, 3, 10, QLatin1Char('0')).arg(c));
}

TEST(CodigosDeCabecalho, StandardHeaderBecomesStoreLineAndTitleLineWithThePageNumber) {
    ImpressaoGrade cfg;
    // The header travels as one string of slash codes that is built and then parsed again. Both
    // names contain slashes, and the title even a "/n", to show that such text comes back whole
    // instead of being taken for a code.
    const QList<HeaderLine> lines =
        parseHeaderCodes(cabecalhoImpressao(cfg, "CAFÉ/NESCAU LTDA", "Produtos /n 1/2 kg"));
    ASSERT_EQ(lines.size(), 2);
    const QList<HeaderRun>& loja = lines[0].parts[HeaderLine::Left];
    ASSERT_EQ(loja.size(), 1);
    EXPECT_EQ(loja[0].text, "CAFÉ/NESCAU LTDA");
    EXPECT_EQ(loja[0].font.family(), "ARIAL");
    EXPECT_EQ(loja[0].font.pointSizeF(), 24);
    EXPECT_TRUE(loja[0].font.bold());
    EXPECT_TRUE(loja[0].font.italic());
    const QList<HeaderRun>& titulo = lines[1].parts[HeaderLine::Left];
    ASSERT_EQ(titulo.size(), 1);
    EXPECT_EQ(titulo[0].text, "Produtos /n 1/2 kg");
    EXPECT_EQ(titulo[0].font.pointSizeF(), 16);
    const QList<HeaderRun>& direita = lines[1].parts[HeaderLine::Right];
    // The page number is a run of its own, marked by a flag, because its text is not known until a
    // page is drawn.
    ASSERT_EQ(direita.size(), 2);
    EXPECT_EQ(direita[0].text, "Página ");
    EXPECT_EQ(direita[0].font.family(), "Arial");
    EXPECT_EQ(direita[0].font.pointSizeF(), 10);
    EXPECT_TRUE(direita[1].pageNumber);
    EXPECT_TRUE(lines[1].parts[HeaderLine::Centre].isEmpty());

    // The same settings now centre the header, and a subtitle adds a third line between store and
    // title.
    cfg.centralizado = true;
    cfg.subtitulo = "Parcelas";
    const QList<HeaderLine> centred = parseHeaderCodes(cabecalhoImpressao(cfg, "LOJA", "Título"));
    ASSERT_EQ(centred.size(), 3);
    // value(0) yields an empty run when the part has none, so a missing text fails the comparison
    // instead of stopping the program on a bad index.
    EXPECT_EQ(centred[0].parts[HeaderLine::Centre].value(0).text, "LOJA");
    EXPECT_EQ(centred[1].parts[HeaderLine::Centre].value(0).text, "Parcelas");
    EXPECT_EQ(centred[2].parts[HeaderLine::Centre].value(0).text, "Título");
    EXPECT_EQ(centred[1].parts[HeaderLine::Centre].value(0).font.pointSizeF(), 14);
    EXPECT_TRUE(parseHeaderCodes("  ").isEmpty());
    // A blank line still counts as a line, otherwise it would take up no height in the header.
    EXPECT_EQ(parseHeaderCodes(kCaudaPadrao + kLinhaVazia).size(), 2);
}

class ImpressaoDaGrade : public ::testing::Test {
protected:
    TestStore store;
    RecordingRunner runner;
    Grid grade;

    void SetUp() override {
        // The store name is the first configuration item. Its surrounding blanks matter to the
        // margin test, where the printed name has to start right at the margin. With one item in
        // the list there is no item 51, so printing goes to the PDF.
        store.app().state.itens_configuracao = QStringList{"  SUPERMERCADO BOM PREÇO  "};
    }
    QString pdf() const { return store.programFolder() + "/saida.pdf"; }
    bool imprimir(const QString& membro, const QString& titulo = "Listagem Geral de Produtos") {
        return imprimirgrid(store.app(), runner, grade, impressaoGrade(membro), titulo, pdf());
    }
};

TEST_F(ImpressaoDaGrade, PdfHoldsStoreTitlePageNumbersAndEveryRowAcrossPages) {
    fill(grade, 150);
    grade.setText(7, 2, QStringLiteral("AÇÚCAR"));
    // This routine prints nothing without a selection, so the whole grid has to be selected first.
    grade.selectAll();
    ASSERT_TRUE(imprimir("GERALPRD/imprimirgrid"));
    const QString text = test::textoDoPdf(pdf());
    EXPECT_GE(pages(text), 2);
    EXPECT_TRUE(text.contains("SUPERMERCADO BOM PREÇO"));
    EXPECT_TRUE(text.contains("Listagem Geral de Produtos"));
    EXPECT_TRUE(text.contains("Página 1"));
    EXPECT_TRUE(text.contains("Página 2"));
    EXPECT_TRUE(text.contains("CÓDIGO"));
    EXPECT_TRUE(text.contains("AÇÚCAR"));
    // Looks at column 3 because column 2 of row 7 was overwritten above.
    for (int r = 1; r <= 150; ++r)
        EXPECT_TRUE(text.contains(QStringLiteral("L%1C3").arg(r, 3, 10, QLatin1Char('0')))) << r;
    // The headings repeat on every page.
    EXPECT_EQ(text.count("CÓDIGO"), pages(text));
    // Printing leaves the title in form_chamador, replacing any caller name that was there.
    EXPECT_EQ(store.app().state.form_chamador, "Listagem Geral de Produtos");
    EXPECT_EQ(store.app().state.linha_inicial_impressao, 1);
    EXPECT_EQ(store.app().state.linha_final_impressao, 150);
}

struct Escolha {
    const char* membro;
    bool bloco;   // rows 3 to 5 selected
    int linhas;   // rows in the grid
    bool imprime; // false: the message and nothing printed
    int primeira;
    int ultima;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EscolhaDasLinhas : public ImpressaoDaGrade, public ::testing::WithParamInterface<Escolha> {};

TEST_P(EscolhaDasLinhas, FollowsTheRoutinesPattern) {
    const Escolha& k = GetParam();
    fill(grade, k.linhas);
    // The block is given as first row, first column, last row, last column.
    if (k.bloco) grade.selectBlock({3, 1, 5, 3});
    const bool impresso = imprimir(k.membro);
    EXPECT_EQ(impresso, k.imprime);
    EXPECT_EQ(QFile::exists(pdf()), k.imprime);
    EXPECT_EQ(store.dialogs().shown("Selecione as linhas que deseja imprimir"), !k.imprime);
    if (!k.imprime) return;
    EXPECT_EQ(store.app().state.linha_inicial_impressao, k.primeira);
    EXPECT_EQ(store.app().state.linha_final_impressao, k.ultima);
    const QString text = test::textoDoPdf(pdf());
    // Checks both directions: rows inside the range must be printed and rows outside it must be
    // absent.
    for (int r = 1; r <= k.linhas; ++r)
        EXPECT_EQ(text.contains(QStringLiteral("L%1C1").arg(r, 3, 10, QLatin1Char('0'))),
                  r >= k.primeira && r <= k.ultima)
            << r;
}

// Three patterns. GERALPRD demands a block. CODFORN takes the block or else all rows, and shows
// the message on an empty grid. BALANCO2 ignores the block and prints everything; like lrejperc,
// it prints even an empty grid, whose range 1 to 0 holds no row.
INSTANTIATE_TEST_SUITE_P(Padroes, EscolhaDasLinhas,
                         ::testing::Values(Escolha{"GERALPRD/imprimirgrid", false, 8, false, 0, 0},
                                           Escolha{"GERALPRD/imprimirgrid", true, 8, true, 3, 5},
                                           Escolha{"CODFORN/imprimirgrid", false, 8, true, 1, 8},
                                           Escolha{"CODFORN/imprimirgrid", true, 8, true, 3, 5},
                                           Escolha{"CODFORN/imprimirgrid", false, 0, false, 0, 0},
                                           Escolha{"lrejperc/imprimirgrid", false, 0, true, 1, 0},
                                           Escolha{"BALANCO2/imprimirgrid", true, 8, true, 1, 8},
                                           Escolha{"BALANCO2/imprimirgrid", false, 0, true, 1, 0}));

TEST_F(ImpressaoDaGrade, ComputedRowsAndFirstColumnOfTheBatchPrintout) {
    fill(grade, 10);
    ImpressaoGrade cfg = impressaoGrade("pproduto/imprimirgridcomum");
    // Explicit limits stand in for a selection: nothing is selected here, yet rows 4 to 6 print.
    // Column 1 is left out by the settings of this routine.
    cfg.linha_inicial = 4;
    cfg.linha_final = 6;
    ASSERT_TRUE(imprimirgrid(store.app(), runner, grade, cfg, "Listagem de lote", pdf()));
    const QString text = test::textoDoPdf(pdf());
    EXPECT_TRUE(text.contains("L004C2"));
    EXPECT_TRUE(text.contains("L006C3"));
    EXPECT_FALSE(text.contains("L004C1"));
    EXPECT_FALSE(text.contains("L007C2"));
    EXPECT_FALSE(text.contains("Página")); // the product record's tail has no page number
}

TEST_F(ImpressaoDaGrade, SmartPrintFitsWideGridsWhilePlainPrintRunsOntoMorePages) {
    fill(grade, 20, 24);
    for (int c = 1; c <= 24; ++c)
        grade.setColWidth(c, 160);
    ImpressaoGrade cfg = impressaoGrade("BALANCO2/imprimirgrid2");
    ASSERT_TRUE(imprimirgrid(store.app(), runner, grade, cfg, "Balanço", pdf()));
    QString text = test::textoDoPdf(pdf());
    EXPECT_EQ(pages(text), 1);
    EXPECT_TRUE(text.contains("L020C24"));

    cfg.inteligente = false;
    ASSERT_TRUE(imprimirgrid(store.app(), runner, grade, cfg, "Balanço", pdf()));
    text = test::textoDoPdf(pdf());
    EXPECT_GT(pages(text), 1);
    EXPECT_TRUE(text.contains("L020C24"));
    // The last page carries the page count as its number, so pages added sideways are numbered in
    // the same sequence.
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1").arg(pages(text))));
}

TEST_F(ImpressaoDaGrade, CodesAndAmountsPrintWholeInColumnsNarrowerOnScreen) {
    fill(grade, 3);
    grade.setText(1, 1, QStringLiteral("7891234567890"));
    grade.setText(1, 2, QStringLiteral("1234567.89"));
    for (int c = 1; c <= 3; ++c)
        grade.setColWidth(c, 30);
    ASSERT_TRUE(imprimir("turmas/imprimirgrid", "Contagem por equipes"));
    // Each figure ends before the next column's text starts: the paper's column holds it.
    const QList<Palavra> w = palavras(pdf());
    const auto achar = [&w](const QString& t) {
        // Compares whole words, so a figure that was cut or wrapped is not found and is reported
        // as a failure.
        for (const Palavra& p : w)
            if (p.texto == t) return p;
        ADD_FAILURE() << t.toStdString() << " not printed";
        return Palavra{};
    };
    // The boxes are compared from left to right across row 1; an overlap would mean that a figure
    // ran into its neighbour.
    EXPECT_LE(achar("7891234567890").x1, achar("1234567.89").x0);
    EXPECT_LE(achar("1234567.89").x1, achar("L001C3").x0);
}

TEST_F(ImpressaoDaGrade, MarginsInTwipsFrameTheHeaderAndTheCellsOnTheA4Page) {
    fill(grade, 5);
    grade.selectAll();
    struct Caso {
        const char* membro;
        int esquerda, direita; // twips
        bool centralizado;
    };
    for (const Caso k : {Caso{"GERALPRD/imprimirgrid", 720, 2, false},
                         Caso{"GERALPRD/imprimirgrid", 1440, 1440, false},
                         Caso{"Form_Fornecedores/Imprimir_Clientes", 1000, 1000, true}}) {
        SCOPED_TRACE(k.esquerda);
        ImpressaoGrade cfg = impressaoGrade(k.membro);
        cfg.margem_esquerda = k.esquerda;
        cfg.margem_direita = k.direita;
        ASSERT_TRUE(imprimirgrid(store.app(), runner, grade, cfg, "Fornecedores", pdf()));
        const QList<Palavra> w = palavras(pdf());
        ASSERT_FALSE(w.isEmpty());
        // A point is 20 twips. A left margin of 720 starts the text at 36 points, and a right
        // margin of 1440 ends it at 595 - 72 = 523.
        const double esquerda = k.esquerda / 20.0;     // points
        const double direita = 595 - k.direita / 20.0; // A4 is 595 points wide
        auto achar = [&](const QString& t) {
            for (const Palavra& p : w)
                if (p.texto == t) return p;
            ADD_FAILURE() << t.toStdString();
            return Palavra{};
        };
        const Palavra loja = achar("SUPERMERCADO");
        const Palavra titulo = achar("Fornecedores");
        EXPECT_LT(loja.y1, titulo.y1); // the store line above the title line
        EXPECT_LT(loja.y0, 1);         // a top margin of 3 twips
        if (k.centralizado) {
            const Palavra fim = achar(QStringLiteral("PREÇO"));
            // The store name spans several words, so its middle lies between the left edge of the
            // first and the right edge of the last. With margins of 1000 that middle is (50 + 545)
            // / 2 = 297.5.
            EXPECT_NEAR((loja.x0 + fim.x1) / 2, (esquerda + direita) / 2, 1);
        } else {
            EXPECT_NEAR(loja.x0, esquerda, 0.5);
            EXPECT_NEAR(titulo.x0, esquerda, 0.5);
            const Palavra pagina = achar(QStringLiteral("Página"));
            const Palavra numero = achar("1");
            // The title and the page label have different font sizes, so their lower edges agree
            // only roughly.
            EXPECT_NEAR(pagina.y1, titulo.y1, 4); // on the title line, at the right
            EXPECT_NEAR(numero.x1, direita, 0.5);
            EXPECT_LT(pagina.x1, numero.x0);
        }
        for (const Palavra& p : w) {
            EXPECT_GE(p.x0, esquerda - 0.5) << p.texto.toStdString();
            EXPECT_LE(p.x1, direita + 0.5) << p.texto.toStdString();
        }
    }
}

TEST_F(ImpressaoDaGrade, FooterOfTheInstalmentsPrintout) {
    fill(grade, 3);
    ImpressaoGrade cfg = impressaoGrade("Form_contas_pagar/Imprimir_parcelas");
    cfg.subtitulo = "Contas a pagar";
    ASSERT_TRUE(imprimirgrid(store.app(), runner, grade, cfg, "Parcelas", pdf()));
    const QString text = test::textoDoPdf(pdf());
    // The pattern accepts any run of white space before the page label, since the gap between two
    // parts of a footer may be extracted as several blanks or a line break.
    EXPECT_TRUE(text.contains(QRegularExpression("Desenvolvido por Velintra\\.\\s+Página 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Contas a pagar"));
}

TEST_F(ImpressaoDaGrade, ItemFiftyOneHandsTheSameRowsToTheMatrixPrinter) {
    fill(grade, 8, 5);
    grade.selectBlock({2, 1, 3, 5});
    // Item 51 is index 50, so the list needs 51 entries. It replaces the one from SetUp, which
    // leaves the store name empty here.
    store.app().state.itens_configuracao = QStringList(51, QString());
    store.app().state.itens_configuracao[50] = "s";
    ASSERT_TRUE(imprimir("GERALFRN/imprimirgrid", "Fornecedores"));
    EXPECT_FALSE(QFile::exists(pdf()));
    ASSERT_EQ(runner.runs.size(), 1);
    QFile f(store.driveC() + "/TVL/IMPRESSO.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, hence the \r in the
    // expected values. The two selected rows sit at indexes 4 and 5, with the closing rule right
    // after them.
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_EQ(lines[0], "10/03/2026 - Fornecedores\r");
    EXPECT_TRUE(lines[4].startsWith("L002C2")); // the supplier listing prints from column 2
    EXPECT_TRUE(lines[5].startsWith("L003C2"));
    EXPECT_EQ(lines[6], QByteArray(79, '=') + "\r");

    // Without a matrix layout of its own a printout stays on the grid printer.
    ASSERT_TRUE(imprimir("BALANCO2/imprimirgrid", "Balanço"));
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST_F(ImpressaoDaGrade, MissingPrinterIsReported) {
    fill(grade, 2);
    // A destination that names no installed printer gives false and one message with that name in
    // it.
    EXPECT_FALSE(imprimirgrid(store.app(), runner, grade, impressaoGrade("BALANCO2/imprimirgrid"),
                              "Balanço", "impressora que não existe"));
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages[0].text,
              "Ocorreu o erro: Impressora não encontrada: impressora que não existe");
}

} // namespace
