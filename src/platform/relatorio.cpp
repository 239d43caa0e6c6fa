/*
 * Draws reports laid out in millimetres onto paper, into PDF files or in a preview window. All
 * three destinations prepare the page the same way and then share desenharRelatorio, which places
 * each cell on the page and draws its fields inside a clip. Lengths stay in millimetres until
 * Escala turns them into device units just before drawing. With a PDF folder set, emitir writes
 * there whatever destination was asked for; otherwise it prints or opens a preview.
 */
#include "platform/relatorio.h"

#include "platform/files.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double kMmPorPolegada = 25.4;
// Texts shrink to fit their box down to this size, then are cut.
constexpr double kMenorFonte = 4;

// Turns millimetres into the device's units, with a factor for each axis since the two resolutions
// may differ. At 600 dots per inch, 25.4 mm become 600 units.
class Escala {
public:
    explicit Escala(const QPaintDevice& d)
        : x_(d.logicalDpiX() / kMmPorPolegada), y_(d.logicalDpiY() / kMmPorPolegada) {}
    QRectF rect(const QRectF& mm) const {
        return {mm.x() * x_, mm.y() * y_, mm.width() * x_, mm.height() * y_};
    }

private:
    double x_;
    double y_;
};

// A font sized in pixels reports a point size of -1, which would end the shrinking in
// desenharTexto at once; it gets 10 points instead.
QFont fonteDesenhada(const QFont& pedida) {
    QFont fonte = pedida;
    fonte.setFamily(familiaDesenhada(pedida.family()));
    if (fonte.pointSizeF() <= 0) fonte.setPointSizeF(10);
    return fonte;
}

// The text in its box: on one line, or wrapped, in the field's font made smaller until it fits.
void desenharTexto(QPainter& pintor, const CampoRelatorio& campo, const QRectF& caixa) {
    QFont fonte = fonteDesenhada(campo.fonte);
    const int flags = static_cast<int>(campo.alinhamento) | (campo.quebrar ? Qt::TextWordWrap : 0);
    for (;;) {
        // Measured on the painter's own device, so that the size found fits where the text is
        // drawn. The half unit of slack below absorbs rounding.
        const QFontMetricsF medidas(fonte, pintor.device());
        const QRectF precisa = medidas.boundingRect(caixa, flags, campo.texto);
        const bool cabe =
            precisa.width() <= caixa.width() + 0.5 && precisa.height() <= caixa.height() + 0.5;
        if (cabe || fonte.pointSizeF() <= kMenorFonte) break;
        // Each turn takes a tenth off: 10 points become 9, then 8.1, then 7.29. The floor makes
        // the last step land exactly on 4, where the loop ends even if the text still does not
        // fit. A font that starts below 4 keeps its size.
        fonte.setPointSizeF(std::max(kMenorFonte, fonte.pointSizeF() * 0.9));
    }
    pintor.setFont(fonte);
    pintor.setPen(campo.cor);
    pintor.drawText(caixa, flags, campo.texto);
}

void desenharImagem(QPainter& pintor, const CampoRelatorio& campo, const QRectF& caixa) {
    // The picture grows or shrinks to the largest size that fits the box. A square one in a box of
    // 40 by 20 becomes 20 by 20, and centring moves it 10 to the right. Without a centre, right or
    // bottom flag it stays at the left and top.
    QSizeF tamanho = QSizeF(campo.imagem.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
    double x = caixa.left();
    if (campo.alinhamento & Qt::AlignHCenter) x += (caixa.width() - tamanho.width()) / 2;
    if (campo.alinhamento & Qt::AlignRight) x += caixa.width() - tamanho.width();
    double y = caixa.top();
    if (campo.alinhamento & Qt::AlignVCenter) y += (caixa.height() - tamanho.height()) / 2;
    if (campo.alinhamento & Qt::AlignBottom) y += caixa.height() - tamanho.height();
    pintor.drawImage(QRectF(QPointF(x, y), tamanho), campo.imagem);
}

void desenharCelula(QPainter& pintor, const Escala& escala, const CelulaRelatorio& celula,
                    const QPointF& canto) {
    for (const CampoRelatorio& campo : celula.campos) {
        // The field is moved to its cell's corner while both are still in millimetres, then scaled
        // once.
        const QRectF caixa = escala.rect(campo.caixa.translated(canto));
        if (!campo.imagem.isNull())
            desenharImagem(pintor, campo, caixa);
        else if (!campo.texto.isEmpty())
            desenharTexto(pintor, campo, caixa);
        // Drawn last, so the frame lies over the content, and also round a field with neither text
        // nor picture. The 0.6 mm line is centred on the box's edge: half of it falls outside, and
        // the cell's clip cuts that half where the box touches the cell's border.
        if (campo.moldura) {
            QPen pena(campo.cor);
            pena.setWidthF(escala.rect(QRectF(0, 0, 0.6, 0.6)).width());
            pintor.setPen(pena);
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(caixa);
        }
    }
}

// Must run before painting begins. Full page puts the origin at the paper's corner instead of the
// printable area's, which is where the report's millimetres are measured from.
void prepararPagina(QPrinter& printer, const Relatorio& r) {
    printer.setPageLayout(QPageLayout(r.pagina, r.orientacao, QMarginsF()));
    printer.setFullPage(true);
    printer.setDocName(r.nome);
}

} // namespace

bool desenharRelatorio(const Relatorio& r, QPagedPaintDevice& dispositivo, QPainter& pintor) {
    const Escala escala(dispositivo);
    // At least 1, since the remainder below would otherwise divide by zero.
    const int porPagina = std::max(1, r.porPagina());
    for (std::size_t i = 0; i < r.celulas.size(); ++i) {
        const int naPagina = static_cast<int>(i % porPagina);
        // A page is started only when a cell needs it, so a full last page leaves no blank one
        // behind. The first page comes from the painter's begin, and a report without cells keeps
        // just that one.
        if (i > 0 && naPagina == 0 && !dispositivo.newPage()) return false;
        // With 3 columns and 2 rows, cell 7 is position 1 of the second page: column 1, row 0.
        const int coluna = naPagina % std::max(1, r.colunas);
        const int linha = naPagina / std::max(1, r.colunas);
        const QPointF canto(r.origem.x() + coluna * r.passo.width(),
                            r.origem.y() + linha * r.passo.height());
        // Save and restore confine the clip to this cell; the next cell sets its own.
        pintor.save();
        pintor.setClipRect(escala.rect(QRectF(canto, r.celula)));
        desenharCelula(pintor, escala, r.celulas[i], canto);
        pintor.restore();
    }
    return true;
}

bool gravarRelatorioPdf(const Relatorio& r, const QString& arquivo, QString* erro) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    prepararPagina(printer, r);
    QPainter pintor;
    // The order matters: end() finishes the document, and only then does the printer's state tell
    // whether the output went through.
    const bool ok = pintor.begin(&printer) && desenharRelatorio(r, printer, pintor) &&
                    pintor.end() && printer.printerState() != QPrinter::Error;
    if (!ok && erro) *erro = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
    return ok;
}

RelatoriosQt::RelatoriosQt(Impressoras& impressoras, QString pastaPdf, QWidget* janelaMae)
    : impressoras_(impressoras), pastaPdf_(std::move(pastaPdf)), janelaMae_(janelaMae) {}

bool RelatoriosQt::emitir(const Relatorio& r, DestinoRelatorio destino, QString* erro) {
    if (!pastaPdf_.isEmpty()) {
        QDir().mkpath(pastaPdf_);
        const QString arquivo =
            QDir(pastaPdf_).filePath(nomeDeArquivo(r.nome) + QLatin1Char('-') +
                                     QString::number(++pdfs_) + QStringLiteral(".pdf"));
        return gravarRelatorioPdf(r, arquivo, erro);
    }
    const QString impressora = impressoras_.atual();
    // A machine with no printer gets the preview, from which a PDF file is written.
    if (destino == DestinoRelatorio::Impressora && !impressora.isEmpty()) {
        // The current name was stored earlier, and the print system may no longer know that
        // printer.
        if (QPrinterInfo::printerInfo(impressora).isNull()) {
            if (erro) *erro = QStringLiteral("Impressora não encontrada: ") + impressora;
            return false;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(impressora);
        prepararPagina(printer, r);
        QPainter pintor;
        const bool ok = pintor.begin(&printer) && desenharRelatorio(r, printer, pintor) &&
                        pintor.end() && printer.printerState() != QPrinter::Error;
        if (!ok && erro) *erro = QStringLiteral("Não foi possível imprimir em ") + impressora;
        return ok;
    }
    // The preview lives on beside the window that asked for it; the run does not wait.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!impressora.isEmpty()) printer->setPrinterName(impressora);
    prepararPagina(*printer, r);
    // The dialog gets a bare pointer; the shared one held by the connection below keeps the
    // printer alive as long as the dialog.
    auto* janela = new QPrintPreviewDialog(printer.get(), janelaMae_);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The operator reads what is printed, not the name of the layout it came from.
    QString titulo = r.nome;
    if (titulo.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) titulo.chop(4);
    janela->setWindowTitle(titulo);
    // Runs whenever the preview needs its pages, after emitir has returned, so the report is
    // captured as a copy. The scale is worked out anew from the printer handed in.
    QObject::connect(janela, &QPrintPreviewDialog::paintRequested, janela,
                     [printer, r](QPrinter* p) {
                         QPainter pintor(p);
                         desenharRelatorio(r, *p, pintor);
                     });
    janela->show();
    // True here means that the preview opened, not that anything was printed.
    return true;
}

} // namespace kv
