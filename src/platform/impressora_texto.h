#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;

namespace kv {

class Impressoras;

// One piece of text of a document, in the font that was set when it was printed.
struct TrechoTexto {
    QString texto;
    QString fonte;
    double tamanho = 10; // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool fimDeLinha = false; // the line ends after this text
    // Where the text begins on its line: a column counted from 1 in widths of the font's "0";
    // none continues where the previous text ended.
    std::optional<double> coluna;
    bool novaPagina = false; // the page ends here; the text, if any, is not printed
};

// One print job: the pieces one document holds, in order, each in its own font.
using TrabalhoTexto = std::vector<TrechoTexto>;

// A document as it goes to the printer: what it holds and how many copies.
struct DocumentoTexto {
    QString impressora; // the printer that was current when the document began
    int copias = 1;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    std::vector<TrechoTexto> trechos;
};

// A piece of text placed on a page: its page (from 0) and the top-left corner of its first
// letter, in points from the top-left corner of the printable area.
struct TrechoDisposto {
    int pagina = 0;
    QPointF posicao;
    TrechoTexto trecho;
};

// How a document's text lands on pages whose printable area is `area` points: as a line printer
// does, each text starts where the previous one ended (or at its column), a line end goes down
// by the line spacing of the font in force and back to the left edge, and a line that would
// pass the bottom of the area starts the next page. Letters are measured as the printer draws
// them, at high resolution.
std::vector<TrechoDisposto> disporTexto(const std::vector<TrechoTexto>& trechos, QSizeF area);

// The program's printer used as a text device, the way the label routines drive it: the font,
// the copy count, text that ends the line or goes on on the same line, and the end of a
// document, which sends what was printed since the last end to the current printer. Font,
// bold, italic, copy count and orientation stay from one document to the next; the copy count
// and the orientation end with the print job (novoTrabalho).
class ImpressoraTexto {
public:
    explicit ImpressoraTexto(Impressoras& impressoras);
    virtual ~ImpressoraTexto() = default;
    ImpressoraTexto(const ImpressoraTexto&) = delete;
    ImpressoraTexto& operator=(const ImpressoraTexto&) = delete;

    void fonte(const QString& nome) { fonte_ = nome; }
    void tamanho(double pontos) { tamanho_ = pontos; }
    void negrito(bool ligado) { negrito_ = ligado; }
    void italico(bool ligado) { italico_ = ligado; }
    void sublinhado(bool ligado) { sublinhado_ = ligado; }
    // Kept for the next documents of the job; upright otherwise.
    void orientacao(QPageLayout::Orientation o) { orientacao_ = o; }
    // The next text begins at this column of its line (from 1, in widths of the font's "0"),
    // as a tab stop does.
    void coluna(double n) { coluna_ = n; }
    // Below 1 counts as 1.
    void copias(int n) { copias_ = n < 1 ? 1 : n; }
    // Plain text, one copy: the bold, italic, underline and copy count an earlier document left
    // on the shared printer do not reach the next one.
    void semRealces() {
        negrito_ = italico_ = sublinhado_ = false;
        copias_ = 1;
    }
    // What every print job starts from: one copy, upright. The shared printing pieces call it
    // as a label run starts and as a label run or enviarTrabalhos ends, so that the copy count
    // or the orientation one window's job set does not reach the next job of any window.
    void novoTrabalho() {
        copias_ = 1;
        orientacao_ = QPageLayout::Portrait;
    }
    // Prints the text and ends the line; without text, an empty line.
    void linha(const QString& texto = {});
    // Prints the text; the next text goes on on the same line.
    void continuar(const QString& texto);
    // The next text begins a new page of the same document.
    void novaPagina();
    // Sends the document to the current printer. Nothing printed since the last end: nothing
    // is sent. False, with the reason in erro(), when the printer refused it.
    bool fimDocumento();
    QString erro() const { return erro_; }

    Impressoras& impressoras() { return impressoras_; }

protected:
    // Prints one whole document; false with the reason in *erro.
    virtual bool imprimir(const DocumentoTexto& documento, QString* erro) = 0;

private:
    void acrescentar(const QString& texto, bool fimDeLinha);

    Impressoras& impressoras_;
    QString fonte_ = QStringLiteral("Arial");
    double tamanho_ = 10;
    bool negrito_ = false;
    bool italico_ = false;
    bool sublinhado_ = false;
    std::optional<double> coluna_;
    QPageLayout::Orientation orientacao_ = QPageLayout::Portrait;
    int copias_ = 1;
    std::vector<TrechoTexto> trechos_;
    QString impressoraDoDocumento_;
    QString erro_;
};

// What a refused job does to the jobs after it.
enum class AposRecusa {
    Seguir, // each job is a printout of its own: the next one goes on
    Parar,  // the jobs are the pages of one printout: the rest is not sent
};

// Sends each job to the printer as its own document, every piece in its own font: no font,
// bold, italic or underline an earlier document left set reaches it. The copy count and the
// orientation set before the call hold for every job, and end with the call. False when a job
// was refused, with the first reason in *erro.
bool enviarTrabalhos(ImpressoraTexto& impressora, const std::vector<TrabalhoTexto>& trabalhos,
                     QString* erro = nullptr, AposRecusa apos = AposRecusa::Seguir);

// The font family that draws a Windows font the layouts name: the free fonts with its letter
// widths (Liberation Sans for Arial, whatever the case of the name); other names as they are.
QString familiaDesenhada(const QString& nome);

// The label page of a PDF: 95 × 30 mm.
QPageSize paginaEtiqueta();

// Prints through Qt to the current printer, or, when a PDF folder is given, writes each
// document as "<folder>/<printer>-<n>.pdf" (n counts the documents from 1), its pages once per
// copy, on the given page (turned by the document's orientation). Text is laid out by
// disporTexto. Arial is drawn in Liberation Sans, whose letters have Arial's widths, so that
// texts placed by counts of blanks land where they were meant to.
// A machine with no printer installed shows the document on screen with `previa` (the dialog
// service's preview, whose PDF button keeps it), when given, instead of refusing it.
class ImpressoraQt final : public ImpressoraTexto {
public:
    using Previa =
        std::function<void(const QString& titulo, const std::function<bool(QPrinter&)>& pintar)>;
    explicit ImpressoraQt(Impressoras& impressoras, QString pastaPdf = {},
                          QPageSize pagina = paginaEtiqueta(), Previa previa = {});

protected:
    bool imprimir(const DocumentoTexto& documento, QString* erro) override;

private:
    QString pastaPdf_;
    QPageSize pagina_;
    Previa previa_;
    int documentosPdf_ = 0;
};

} // namespace kv
