/*
 * Lays out runs of formatted text on pages and paints them through Qt, to an installed printer, a
 * PDF file or a preview. imprimir picks the target and sets up the QPrinter, then pintarDocumento
 * has disporTexto place the runs within that printer's printable area and draws the result page by
 * page. Layout works in points and is measured on a fixed-resolution image, so line positions
 * don't depend on the target's resolution; only drawing scales them to device units. Measuring and
 * drawing build their fonts in the same function, which keeps widths and glyphs in step.
 */
#include "platform/files.h"
#include "platform/impressora_texto.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace kv {

namespace {

QFont fonteDoTrecho(const TrechoTexto& trecho) {
    QFont fonte(familiaDesenhada(trecho.fonte));
    fonte.setPointSizeF(trecho.tamanho);
    fonte.setBold(trecho.negrito);
    fonte.setItalic(trecho.italico);
    fonte.setUnderline(trecho.sublinhado);
    // Windows prints without kerning; the blank counts of the layouts assume those widths.
    fonte.setKerning(false);
    return fonte;
}

// Letters are measured at a printer's resolution: a screen's would round their widths to whole
// pixels, and a line of a hundred letters would drift by several of them.
constexpr double kResolucaoMedida = 1200;

const QImage& dispositivoDeMedida() {
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_Mono);
        // QImage takes its resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
        const int pontosPorMetro = qRound(kResolucaoMedida / 0.0254);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

// Draws one page of a laid-out document; `escala` turns points into the device's units.
void desenharPagina(QPainter& pintor, const std::vector<TrechoDisposto>& dispostos, int pagina,
                    double escala) {
    for (const TrechoDisposto& d : dispostos) {
        if (d.pagina != pagina) continue;
        const QFont fonte = fonteDoTrecho(d.trecho);
        const QFontMetricsF medidas(fonte, pintor.device());
        pintor.setFont(fonte);
        // drawText expects the baseline, while the layout stores the top of the line, so the
        // ascent is added. It is already in device units because the metrics were taken on the
        // painter's device, hence no scaling.
        pintor.drawText(QPointF(d.posicao.x() * escala, d.posicao.y() * escala + medidas.ascent()),
                        d.trecho.texto);
    }
}

} // namespace

// Walks the runs with a pen (x, y) in points from the top left of the area. Only the area's height
// matters: long lines are not wrapped. Page numbers start at 0 and never decrease along the
// result, which pintarDocumento relies on to count pages.
std::vector<TrechoDisposto> disporTexto(const std::vector<TrechoTexto>& trechos, QSizeF area) {
    // Converts measured units to points: 72 / 1200 = 0.06, so an advance of 500 units is 30
    // points.
    const double pontosPorUnidade = 72.0 / kResolucaoMedida;
    std::vector<TrechoDisposto> dispostos;
    double x = 0;
    double y = 0;
    int pagina = 0;
    bool inicioDeLinha = true;
    for (const TrechoTexto& trecho : trechos) {
        if (trecho.novaPagina) {
            // A page that holds nothing yet is not turned.
            if (x > 0 || y > 0) {
                ++pagina;
                x = y = 0;
                inicioDeLinha = true;
            }
            continue;
        }
        const QFontMetricsF medidas(fonteDoTrecho(trecho), &dispositivoDeMedida());
        const double altura = medidas.lineSpacing() * pontosPorUnidade;
        // Checked only at a line's first run, so a line is never split across pages. The y > 0
        // test keeps a line taller than the page from turning pages that are still blank.
        if (inicioDeLinha && y > 0 && y + altura > area.height()) {
            ++pagina;
            y = 0;
        }
        inicioDeLinha = false;
        // Columns count from 1 in widths of this run's own "0": column 11 starts ten zeros from
        // the left edge, wherever the previous run ended. Without a column the run follows on from
        // it.
        if (trecho.coluna)
            x = (*trecho.coluna - 1) * medidas.horizontalAdvance(QLatin1Char('0')) *
                pontosPorUnidade;
        if (!trecho.texto.isEmpty()) {
            dispostos.push_back({pagina, QPointF(x, y), trecho});
            x += medidas.horizontalAdvance(trecho.texto) * pontosPorUnidade;
        }
        // The run that ends the line sets the step down, even when its text is empty; that is how
        // blank lines take up height.
        if (trecho.fimDeLinha) {
            x = 0;
            y += altura;
            inicioDeLinha = true;
        }
    }
    return dispostos;
}

QString familiaDesenhada(const QString& nome) {
    // BAHAMAS and CUPERTINO, display faces the poster settings offer, have no free
    // look-alike here: they print in the plain faces.
    static const std::pair<QLatin1StringView, QLatin1StringView> equivalentes[] = {
        {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Bahamas"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Cupertino"), QLatin1StringView("Liberation Serif")},
        {QLatin1StringView("Courier New"), QLatin1StringView("Liberation Mono")},
        {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
    };
    // Case and surrounding blanks are ignored, so " arial " matches Arial; an unlisted name is
    // returned just as it came.
    for (const auto& [windows, livre] : equivalentes)
        if (nome.trimmed().compare(windows, Qt::CaseInsensitive) == 0) return livre;
    return nome;
}

QPageSize paginaEtiqueta() {
    return QPageSize(QSizeF(95, 30), QPageSize::Millimeter, QStringLiteral("Etiqueta 95 x 30 mm"));
}

ImpressoraQt::ImpressoraQt(Impressoras& impressoras, QString pastaPdf, QPageSize pagina,
                           Previa previa)
    : ImpressoraTexto(impressoras), pastaPdf_(std::move(pastaPdf)), pagina_(std::move(pagina)),
      previa_(std::move(previa)) {}

namespace {

// Lays the document out on the printer's pages and draws it `vezes` times.
bool pintarDocumento(QPrinter& printer, const DocumentoTexto& documento, int vezes) {
    const std::vector<TrechoDisposto> dispostos =
        disporTexto(documento.trechos, printer.pageLayout().paintRect(QPageLayout::Point).size());
    // The last run placed is on the highest page, so a page break after it adds no blank sheet. An
    // empty document still prints one blank page.
    const int paginas = dispostos.empty() ? 1 : dispostos.back().pagina + 1;
    QPainter pintor;
    if (!pintor.begin(&printer)) return false;
    const double escala = printer.resolution() / 72.0;
    for (int copia = 0; copia < vezes; ++copia) {
        for (int pagina = 0; pagina < paginas; ++pagina) {
            // begin() has already opened the first page, so newPage() is called only between
            // pages: two copies of three pages call it five times, in the order 1 2 3 1 2 3.
            if ((copia > 0 || pagina > 0) && !printer.newPage()) return false;
            desenharPagina(pintor, dispostos, pagina, escala);
        }
    }
    // end() comes first because it finishes the job, and the printer's state is read after that.
    return pintor.end() && printer.printerState() != QPrinter::Error;
}

} // namespace

// Returns false with the reason in *erro, which is written only on failure. A PDF folder takes
// precedence over both printer and preview.
bool ImpressoraQt::imprimir(const DocumentoTexto& documento, QString* erro) {
    auto falha = [erro](const QString& motivo) {
        *erro = motivo;
        return false;
    };
    QPrinter printer(QPrinter::HighResolution);
    QString naoAbriu;
    int vezes = 1;
    if (pastaPdf_.isEmpty()) {
        if (documento.impressora.isEmpty() && previa_) {
            // The painting function holds `documento` by reference, so it may run only while this
            // call lasts. It draws a single copy, and its result goes to the preview, not to the
            // caller.
            previa_(QString(), [&documento](QPrinter& p) {
                p.setPageOrientation(documento.orientacao);
                return pintarDocumento(p, documento, 1);
            });
            return true;
        }
        if (documento.impressora.isEmpty())
            return falha(QStringLiteral("Nenhuma impressora instalada"));
        if (QPrinterInfo::printerInfo(documento.impressora).isNull())
            return falha(QStringLiteral("Impressora não encontrada: ") + documento.impressora);
        // The printer keeps the page its driver is set up for.
        printer.setPrinterName(documento.impressora);
        printer.setPageOrientation(documento.orientacao);
        // The printer makes the copies, so `vezes` stays 1; repeating the pages as well would turn
        // 3 copies into 9.
        printer.setCopyCount(documento.copias);
        naoAbriu = QStringLiteral("Não foi possível imprimir em ") + documento.impressora;
    } else {
        QDir().mkpath(pastaPdf_);
        // The counter rises before painting, so a document that fails uses up its number too.
        const QString arquivo =
            QDir(pastaPdf_).filePath(nomeDeArquivo(documento.impressora) + QLatin1Char('-') +
                                     QString::number(++documentosPdf_) + QStringLiteral(".pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        // With zero margins the printable area is the whole page: an upright 30 mm label gives
        // disporTexto about 85 points of height.
        printer.setPageLayout(QPageLayout(pagina_, documento.orientacao, QMarginsF()));
        // A file has no copy count: each copy is a page of its own.
        vezes = documento.copias;
        naoAbriu = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
    }

    if (!pintarDocumento(printer, documento, vezes)) return falha(naoAbriu);
    return true;
}

} // namespace kv
