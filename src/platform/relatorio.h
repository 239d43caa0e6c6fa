#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace kv {

class Impressoras;

// One field of a report cell: a text in a box, or a picture filling the box. Boxes are in
// millimetres from the cell's top-left corner.
struct CampoRelatorio {
    QRectF caixa;
    QString texto;
    QFont fonte; // family as the layouts name it (Windows names are drawn in look-alikes)
    QColor cor = Qt::black;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebrar = false; // the text wraps inside the box instead of shrinking to one line
    bool moldura = false; // a frame round the box (a highlighted price)
    QImage imagem;        // drawn instead of the text when not null, keeping its proportions
};

// What one position of the page shows: a label of a sheet, a shelf tag, a poster. A cell with
// no field is a position left blank.
struct CelulaRelatorio {
    std::vector<CampoRelatorio> campos;
};

// A report laid out in code: its cells fill the page's positions across, then down, then the
// next page. A poster is a page of one position.
struct Relatorio {
    QString nome; // the job's name, and the PDF's when written to a folder
    QPageSize pagina = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QPointF origem;  // mm: the first position's top-left corner on the page
    QSizeF passo;    // mm from one position to the next, across and down
    QSizeF celula;   // mm: the size of a position
    int colunas = 1; // positions across
    int linhas = 1;  // positions down
    std::vector<CelulaRelatorio> celulas;

    int porPagina() const { return colunas * linhas; }
};

// Draws the report onto a printer or a PDF writer already set up with its page: one page per
// `porPagina()` cells, at least one page. False when a new page could not be started.
bool desenharRelatorio(const Relatorio& relatorio, QPagedPaintDevice& dispositivo,
                       QPainter& pintor);

// Where a run sends its report.
enum class DestinoRelatorio {
    Impressora, // the current printer, without asking; the preview when the machine has none
    Janela,     // a preview window, from which the operator prints
};

// The program's report output. The Qt one prints on the current printer or opens a preview;
// with a PDF folder it writes every report as "<folder>/<name>-<n>.pdf" instead (n counts the
// reports from 1).
class Relatorios {
public:
    virtual ~Relatorios() = default;
    // False with the reason in *erro when nothing could be printed.
    virtual bool emitir(const Relatorio& relatorio, DestinoRelatorio destino, QString* erro) = 0;
};

class RelatoriosQt final : public Relatorios {
public:
    explicit RelatoriosQt(Impressoras& impressoras, QString pastaPdf = {},
                          QWidget* janelaMae = nullptr);
    bool emitir(const Relatorio& relatorio, DestinoRelatorio destino, QString* erro) override;

private:
    Impressoras& impressoras_;
    QString pastaPdf_;
    QWidget* janelaMae_;
    int pdfs_ = 0;
};

// Writes the report as a PDF file; false with the reason in *erro.
bool gravarRelatorioPdf(const Relatorio& relatorio, const QString& arquivo, QString* erro);

} // namespace kv
