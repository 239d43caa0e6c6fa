#include "platform/files.h"
#include "platform/impressora_texto.h"

#include <QDir>
#include <QFontMetricsF>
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
    // Windows prints without kerning; the blank counts of the layouts assume those widths.
    fonte.setKerning(false);
    return fonte;
}

// Draws the document from the top-left corner of the printable area, as a line printer does:
// each text starts where the previous one ended, with its top on the current line; a line end
// goes down by the line spacing of the font in force and back to the left edge.
void desenhar(QPainter& pintor, const std::vector<TrechoTexto>& trechos) {
    double x = 0;
    double y = 0;
    for (const TrechoTexto& trecho : trechos) {
        const QFont fonte = fonteDoTrecho(trecho);
        const QFontMetricsF medidas(fonte, pintor.device());
        if (!trecho.texto.isEmpty()) {
            pintor.setFont(fonte);
            pintor.drawText(QPointF(x, y + medidas.ascent()), trecho.texto);
            x += medidas.horizontalAdvance(trecho.texto);
        }
        if (trecho.fimDeLinha) {
            x = 0;
            y += medidas.lineSpacing();
        }
    }
}

} // namespace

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
    for (const auto& [windows, livre] : equivalentes)
        if (nome.trimmed().compare(windows, Qt::CaseInsensitive) == 0) return livre;
    return nome;
}

QPageSize paginaEtiqueta() {
    return QPageSize(QSizeF(95, 30), QPageSize::Millimeter, QStringLiteral("Etiqueta 95 x 30 mm"));
}

ImpressoraQt::ImpressoraQt(Impressoras& impressoras, QString pastaPdf, QPageSize pagina)
    : ImpressoraTexto(impressoras), pastaPdf_(std::move(pastaPdf)), pagina_(std::move(pagina)) {}

bool ImpressoraQt::imprimir(const DocumentoTexto& documento, QString* erro) {
    auto falha = [erro](const QString& motivo) {
        *erro = motivo;
        return false;
    };
    QPrinter printer(QPrinter::HighResolution);
    QString naoAbriu;
    int vezes = 1;
    if (pastaPdf_.isEmpty()) {
        if (documento.impressora.isEmpty())
            return falha(QStringLiteral("Nenhuma impressora instalada"));
        if (QPrinterInfo::printerInfo(documento.impressora).isNull())
            return falha(QStringLiteral("Impressora não encontrada: ") + documento.impressora);
        // The printer keeps the page its driver is set up for.
        printer.setPrinterName(documento.impressora);
        printer.setCopyCount(documento.copias);
        naoAbriu = QStringLiteral("Não foi possível imprimir em ") + documento.impressora;
    } else {
        QDir().mkpath(pastaPdf_);
        const QString arquivo =
            QDir(pastaPdf_).filePath(nomeDeArquivo(documento.impressora) + QLatin1Char('-') +
                                     QString::number(++documentosPdf_) + QStringLiteral(".pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        printer.setPageLayout(QPageLayout(pagina_, QPageLayout::Portrait, QMarginsF()));
        // A file has no copy count: each copy is a page of its own.
        vezes = documento.copias;
        naoAbriu = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
    }

    QPainter pintor;
    if (!pintor.begin(&printer)) return falha(naoAbriu);
    for (int copia = 0; copia < vezes; ++copia) {
        if (copia > 0 && !printer.newPage()) return falha(naoAbriu);
        desenhar(pintor, documento.trechos);
    }
    if (!pintor.end() || printer.printerState() == QPrinter::Error) return falha(naoAbriu);
    return true;
}

} // namespace kv
