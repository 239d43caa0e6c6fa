/*
 * Checks report printing by producing real PDF files and reading them back with the pdftotext and
 * pdftoppm tools. Helpers build small Relatorio values in millimetres, gravar() writes them into a
 * temporary folder, and the words, their boxes or the rendered pixels are compared with the
 * positions the layout asks for. Further tests send reports through RelatoriosQt and check where
 * each ends up: a numbered PDF, an error text or a preview window. The last one drives the modal
 * preview of QtDialogs from a timer, because that call blocks until the window closes.
 */
#include "platform/dialogs.h"
#include "platform/printers.h"
#include "platform/relatorio.h"
#include "support/pdf_texto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
using kv::test::textoDoPdf;

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 10 mm is about 28.3 points.
constexpr double kPontosPorMm = 72 / 25.4;

// The words of a PDF with their boxes in points, page after page.
struct PalavraRelatorio {
    QString texto;
    QRectF caixa;
};
// Runs pdftotext with -bbox, which prints one word element per word; captures 1 to 4 are the box's
// corners and capture 5 the text. Output that doesn't match gives an empty list and no error, so
// callers have to check the size themselves.
QList<PalavraRelatorio> palavrasRelatorio(const QString& pdf) {
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PalavraRelatorio> lista;
    auto it = palavra.globalMatch(
        saidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        lista << PalavraRelatorio{
            m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return lista;
}

// The lines of a page that hold text, their blanks run together.
QStringList linhasComTextoRelatorio(const QString& pagina) {
    // Words side by side on the page come out of pdftotext with a run of blanks between them;
    // simplified() cuts it to one, so two cells of a row read as "TRES QUATRO".
    QStringList linhas;
    for (const QString& l : pagina.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty()) linhas << l.simplified();
    return linhas;
}

CampoRelatorio texto(const QRectF& caixa, const QString& t, double pontos = 12) {
    CampoRelatorio c;
    c.caixa = caixa;
    c.texto = t;
    c.fonte = QFont(QStringLiteral("Arial"));
    c.fonte.setPointSizeF(pontos);
    return c;
}

CelulaRelatorio celula(const QString& t) {
    CelulaRelatorio c;
    // An empty text gives a cell with no fields; it still takes up its position in the grid.
    if (!t.isEmpty()) c.campos.push_back(texto({2, 2, 50, 10}, t));
    return c;
}

// Two positions across and two down on an A4 page.
Relatorio grade(const QStringList& textos) {
    Relatorio r;
    r.nome = QStringLiteral("GRADE");
    // The first position starts at 10, 10 mm and the next ones 100 mm across or 60 mm down, so a
    // page takes four cells. With the 2 mm offset from celula(), a text box in the second row and
    // column starts at 112, 72.
    r.origem = {10, 10};
    r.passo = {100, 60};
    r.celula = {90, 50};
    r.colunas = 2;
    r.linhas = 2;
    for (const QString& t : textos)
        r.celulas.push_back(celula(t));
    return r;
}

class RelatorioTest : public ::testing::Test {
protected:
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }

    // Returns the path even when writing failed, since EXPECT_TRUE doesn't stop the test; the
    // checks that read the PDF then fail as well.
    QString gravar(const Relatorio& r, const QString& nome) {
        QString erro;
        EXPECT_TRUE(gravarRelatorioPdf(r, arquivo(nome), &erro)) << erro.toStdString();
        return arquivo(nome);
    }

    QTemporaryDir pasta;
};

TEST_F(RelatorioTest, FillsPositionsAcrossThenDownThenANewPageLeavingBlankCellsEmpty) {
    const QString pdf = gravar(grade({QStringLiteral("UM"), QString(), QStringLiteral("TRES"),
                                      QStringLiteral("QUATRO"), QStringLiteral("CINCO")}),
                               QStringLiteral("grade.pdf"));
    // Five cells over four positions a page leave one for the second page; the blank cell counts
    // among the five.
    EXPECT_EQ(infoDoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    // pdftotext ends pages with a form feed, so the split can give an empty piece after the last
    // page; hence at least two and not exactly two.
    const QStringList paginas = textoDoPdf(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(paginas.size(), 2);
    EXPECT_EQ(linhasComTextoRelatorio(paginas[0]),
              (QStringList{QStringLiteral("UM"), QStringLiteral("TRES QUATRO")}));
    EXPECT_EQ(linhasComTextoRelatorio(paginas[1]), QStringList{QStringLiteral("CINCO")});
    // Each word at its position's corner: the grid starts at 10 mm and steps 100 mm across.
    const QList<PalavraRelatorio> lista = palavrasRelatorio(pdf);
    ASSERT_EQ(lista.size(), 4);
    // In millimetres, origin plus step plus the field's 2 mm: UM at 12, 12, TRES one row down at
    // 72, QUATRO also one column across at 112, and CINCO back at the first corner of page two.
    // The blank cell adds no word, so four are listed.
    const QPointF esperado[] = {{12, 12}, {12, 72}, {112, 72}, {12, 12}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lista[i].caixa.left() / kPontosPorMm, esperado[i].x(), 1)
            << lista[i].texto.toStdString();
        // Looser than the 1 mm allowed across, to leave room for where the letters stand within
        // their 10 mm high box.
        EXPECT_NEAR(lista[i].caixa.top() / kPontosPorMm, esperado[i].y(), 5)
            << lista[i].texto.toStdString();
    }
}

TEST_F(RelatorioTest, TakesThePageSizeAndOrientationAndPrintsOnePageWhenEmpty) {
    Relatorio r = grade({});
    r.orientacao = QPageLayout::Landscape;
    const QString pdf = gravar(r, QStringLiteral("vazio.pdf"));
    EXPECT_EQ(infoDoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // A4 is 595 x 842 points, so landscape swaps the two. Only the start is compared because
    // pdfinfo adds the unit after the numbers.
    EXPECT_TRUE(infoDoPdf(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")))
        << infoDoPdf(pdf, QStringLiteral("Page size")).toStdString();
}

TEST_F(RelatorioTest, ShrinksALongTextIntoItsBoxAndKeepsItWhole) {
    const QString longo =
        QStringLiteral("BISCOITO RECHEADO DE CHOCOLATE COM AVELA PACOTE FAMILIA 400G");
    struct Caso {
        bool quebrar;
        QRectF caixa;
    };
    // The 60 characters at 28 points, nearly 10 mm high, fit neither box at full size: the first
    // case has to shrink on a single line, the second may also wrap.
    for (const Caso& caso : {Caso{false, {20, 20, 60, 10}}, Caso{true, {20, 20, 40, 14}}}) {
        Relatorio r;
        r.nome = QStringLiteral("LONGO");
        // No origin is set here, and limite below measures from the page's corner, so the
        // comparison relies on an unset origem being zero.
        r.celula = {200, 200};
        CelulaRelatorio c;
        c.campos.push_back(texto(caso.caixa, longo, 28));
        c.campos.back().quebrar = caso.quebrar;
        r.celulas.push_back(c);
        const QString pdf = gravar(r, QStringLiteral("longo.pdf"));
        // simplified() turns line breaks into blanks, so the wrapped case compares equal to the
        // same single-line text.
        EXPECT_EQ(textoDoPdf(pdf).simplified(), longo) << caso.quebrar;
        // Every word inside the box.
        const QRectF limite(caso.caixa.x() * kPontosPorMm, caso.caixa.y() * kPontosPorMm,
                            caso.caixa.width() * kPontosPorMm, caso.caixa.height() * kPontosPorMm);
        const QList<PalavraRelatorio> lista = palavrasRelatorio(pdf);
        for (const PalavraRelatorio& p : lista)
            EXPECT_TRUE(limite.adjusted(-1, -1, 1, 1).contains(p.caixa))
                << caso.quebrar << " " << p.texto.toStdString();
        // Without this count an empty list would pass the loop above unnoticed.
        EXPECT_EQ(lista.size(), 9);
    }
}

TEST_F(RelatorioTest, DrawsAPictureInItsProportionsAndAFrameRoundItsBox) {
    // Twice as wide as tall, in a box that is not: it keeps its proportions, centred down.
    QImage figura(40, 20, QImage::Format_Grayscale8);
    figura.fill(Qt::black);
    Relatorio r;
    r.nome = QStringLiteral("FIGURA");
    r.celula = {100, 100};
    CelulaRelatorio c;
    CampoRelatorio f;
    // A 2:1 picture fills the 40 mm width and becomes 20 mm high, leaving 5 mm free above and
    // below in the 30 mm box: it covers 15 to 35 mm down the page.
    f.caixa = {10, 10, 40, 30};
    f.imagem = figura;
    c.campos.push_back(f);
    CampoRelatorio preco = texto({10, 45, 40, 15}, QStringLiteral("R$ 9.99"));
    preco.alinhamento = Qt::AlignCenter;
    preco.moldura = true;
    c.campos.push_back(preco);
    r.celulas.push_back(c);
    const QString pdf = gravar(r, QStringLiteral("figura.pdf"));
    EXPECT_EQ(textoDoPdf(pdf).simplified(), QStringLiteral("R$ 9.99"));

    const QString png = arquivo(QStringLiteral("figura"));
    // With -singlefile, pdftoppm adds ".png" to the name it is given, so png is passed without the
    // suffix.
    saidaDe(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    const QImage pagina(png + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    // The page was rendered at 100 dots per inch, about 3.94 pixels per mm; the point 30, 25 mm is
    // read at pixel 118, 98. Grey below 128 counts as dark.
    const auto escuro = [&](double xMm, double yMm) {
        const double pixelsPorMm = 100 / 25.4;
        return qGray(pagina.pixel(qRound(xMm * pixelsPorMm), qRound(yMm * pixelsPorMm))) < 128;
    };
    struct Ponto {
        double x, y;
        bool escuro;
    };
    // The picture's free strips are tried at 12 and 38 mm, its middle at 25. The framed box runs
    // from 10 to 50 mm across and 45 to 60 mm down; its right side is read at 49.9 mm, because
    // that rounds to pixel 196 while 50 mm would round to 197.
    const Ponto pontos[] = {
        {30, 25, true},    // the picture
        {30, 12, false},   // its box above it
        {30, 38, false},   // and below it
        {10, 52.5, true},  // the frame's left side
        {49.9, 50, true},  // and its right
        {30, 45, true},    // and its top
        {12, 47, false},   // inside it
        {55, 52.5, false}, // outside it
    };
    for (const Ponto& p : pontos)
        EXPECT_EQ(escuro(p.x, p.y), p.escuro) << p.x << " mm, " << p.y << " mm";
}

TEST_F(RelatorioTest, WritesEachReportToThePdfFolderUnderItsNameAndCount) {
    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    // Given a folder, emitir() writes PDF files there for both destinations, so no printer is
    // touched and no window has to be closed. The folder doesn't exist yet; emitir() has to make
    // it.
    RelatoriosQt relatorios(impressoras, pasta.filePath(QStringLiteral("pdf")));
    Relatorio r = grade({QStringLiteral("PRIMEIRO")});
    r.nome = QStringLiteral("ETIQPRAT.rpt");
    QString erro;
    ASSERT_TRUE(relatorios.emitir(r, DestinoRelatorio::Impressora, &erro)) << erro.toStdString();
    // The slash would name a subfolder, so it is expected as an underscore in the file name. The
    // number runs on over all reports of this object and doesn't restart for a new name.
    r.nome = QStringLiteral("CARTAZ/1.rpt");
    r.celulas = {celula(QStringLiteral("SEGUNDO"))};
    ASSERT_TRUE(relatorios.emitir(r, DestinoRelatorio::Janela, &erro)) << erro.toStdString();
    const QDir pdfs(pasta.filePath(QStringLiteral("pdf")));
    // Sorted by name, the second report is listed first.
    EXPECT_EQ(
        pdfs.entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("CARTAZ_1.rpt-2.pdf"), QStringLiteral("ETIQPRAT.rpt-1.pdf")}));
    EXPECT_EQ(textoDoPdf(pdfs.filePath(QStringLiteral("ETIQPRAT.rpt-1.pdf"))).simplified(),
              QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(textoDoPdf(pdfs.filePath(QStringLiteral("CARTAZ_1.rpt-2.pdf"))).simplified(),
              QStringLiteral("SEGUNDO"));
}

TEST_F(RelatorioTest, AnUnwritableDestinationFailsWithItsReason) {
    // A file where the folder should be.
    const QString ocupado = arquivo(QStringLiteral("ocupado"));
    QFile f(ocupado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Relatorio r = grade({QStringLiteral("UM")});
    QString erro;
    // A plain file can't hold entries, so opening a path beneath it fails whatever rights the user
    // running the tests has.
    EXPECT_FALSE(gravarRelatorioPdf(r, ocupado + QStringLiteral("/x.pdf"), &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo ") + ocupado +
                        QStringLiteral("/x.pdf"));

    Impressoras impressoras({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    RelatoriosQt relatorios(impressoras, ocupado);
    erro.clear();
    EXPECT_FALSE(relatorios.emitir(r, DestinoRelatorio::Impressora, &erro));
    // Only the start is compared, because the name emitir() makes for the PDF follows the folder.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + ocupado))
        << erro.toStdString();
}

TEST_F(RelatorioTest, AMissingPrinterFailsWithItsName) {
    Impressoras impressoras({QStringLiteral("Laser Inexistente")},
                            QStringLiteral("Laser Inexistente"));
    // Without a PDF folder the report goes to the selected printer, whose name is in the list here
    // but not on the machine.
    RelatoriosQt relatorios(impressoras);
    QString erro;
    EXPECT_FALSE(
        relatorios.emitir(grade({QStringLiteral("UM")}), DestinoRelatorio::Impressora, &erro));
    EXPECT_EQ(erro, QStringLiteral("Impressora não encontrada: Laser Inexistente"));
}

// Shelf tags and sheets sent to the printer go to the preview on a machine without one.
TEST_F(RelatorioTest, WithoutAPrinterTheReportOpensInThePreview) {
    Impressoras impressoras(QStringList{}, QString());
    RelatoriosQt relatorios(impressoras);
    QString erro;
    Relatorio r = grade({QStringLiteral("UM")});
    r.nome = QStringLiteral("ETIQPRAT.rpt");
    ASSERT_TRUE(relatorios.emitir(r, DestinoRelatorio::Impressora, &erro)) << erro.toStdString();
    // emitir() returns while the window is still open and hands back no pointer to it, so it is
    // looked for among the visible top-level widgets. QPointer turns null by itself if the window
    // is deleted.
    QPointer<QPrintPreviewDialog> janela;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(w); p && p->isVisible()) janela = p;
    ASSERT_NE(janela, nullptr);
    // Titled by the printout, not by its layout's file.
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("ETIQPRAT"));
    janela->close();
}

// The preview window of the dialog service: the pages drawn, and with no printer on the machine
// its print button writes a PDF file named after the printout.
TEST(PreviaDeImpressao, ShowsThePagesDrawnAndOffersAPdfWithoutAPrinter) {
    int paginas = 0;
    QString titulo;
    bool pdf = false;
    QString arquivo;
    // Has to be queued before preview(), which doesn't return until its window closes; the timer
    // fires inside that window's own event loop. Results are copied into locals because the checks
    // run after the window is gone.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* janela = qobject_cast<QPrintPreviewDialog*>(modal);
        // If some other modal window came up, it is closed too; otherwise preview() would stay
        // blocked and the test would hang instead of failing.
        if (!janela) {
            ADD_FAILURE() << "no preview window";
            if (modal) modal->close();
            return;
        }
        titulo = janela->windowTitle();
        if (auto* folhas = janela->findChild<QPrintPreviewWidget*>()) paginas = folhas->pageCount();
        pdf = janela->printer()->outputFormat() == QPrinter::PdfFormat;
        arquivo = janela->printer()->outputFileName();
        // Comes last: it ends the modal loop and lets preview() return.
        janela->reject();
    });
    QtDialogs dialogos;
    dialogos.preview(QStringLiteral("Listagem: Produtos"), [](QPrinter& impressora) {
        QPainter p(&impressora);
        p.drawText(100, 100, QStringLiteral("um"));
        impressora.newPage();
        p.drawText(100, 100, QStringLiteral("dois"));
        return true;
    });
    EXPECT_EQ(titulo, QStringLiteral("Listagem: Produtos"));
    EXPECT_EQ(paginas, 2);
    // Which output the preview offers depends on the machine, so the PDF is checked only where no
    // printer exists. The colon of the title becomes an underscore in the file name.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(pdf);
        EXPECT_EQ(arquivo, QDir::home().filePath(QStringLiteral("Listagem_ Produtos.pdf")));
    }
}

} // namespace
