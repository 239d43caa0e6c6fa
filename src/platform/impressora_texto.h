#pragma once

#include <QPageSize>
#include <QString>
#include <vector>

namespace kv {

class Impressoras;

// One piece of text of a document, in the font that was set when it was printed.
struct TrechoTexto {
    QString texto;
    QString fonte;
    double tamanho = 10; // points
    bool negrito = false;
    bool italico = false;
    bool fimDeLinha = false; // the line ends after this text
};

// A document as it goes to the printer: what it holds and how many copies.
struct DocumentoTexto {
    QString impressora; // the printer that was current when the document began
    int copias = 1;
    std::vector<TrechoTexto> trechos;
};

// The program's printer used as a text device, the way the label routines drive it: the font,
// the copy count, text that ends the line or goes on on the same line, and the end of a
// document, which sends what was printed since the last end to the current printer. Font,
// bold, italic and copy count stay from one document to the next.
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
    // Below 1 counts as 1.
    void copias(int n) { copias_ = n < 1 ? 1 : n; }
    // Prints the text and ends the line; without text, an empty line.
    void linha(const QString& texto = {});
    // Prints the text; the next text goes on on the same line.
    void continuar(const QString& texto);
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
    int copias_ = 1;
    std::vector<TrechoTexto> trechos_;
    QString impressoraDoDocumento_;
    QString erro_;
};

// The font family that draws a Windows font the layouts name: the free fonts with its letter
// widths (Liberation Sans for Arial, whatever the case of the name); other names as they are.
QString familiaDesenhada(const QString& nome);

// The label page of a PDF: 95 × 30 mm.
QPageSize paginaEtiqueta();

// Prints through Qt to the current printer, or, when a PDF folder is given, writes each
// document as "<folder>/<printer>-<n>.pdf" (n counts the documents from 1), one page per copy,
// on the given page. Text is laid out as a line printer does: each piece starts where the
// previous one ended; a line end moves down by the height of the font in force and back to the
// left edge. Arial is drawn in Liberation Sans, whose letters have Arial's widths, so that
// texts placed by counts of blanks land where they were meant to.
class ImpressoraQt final : public ImpressoraTexto {
public:
    explicit ImpressoraQt(Impressoras& impressoras, QString pastaPdf = {},
                          QPageSize pagina = paginaEtiqueta());

protected:
    bool imprimir(const DocumentoTexto& documento, QString* erro) override;

private:
    QString pastaPdf_;
    QPageSize pagina_;
    int documentosPdf_ = 0;
};

} // namespace kv
