#pragma once

#include <QList>
#include <QString>
#include <functional>

class QIODevice;

namespace kv {

class App;
class ProcessRunner;
struct RunState;

// One printed column of a matrix printout: title, width in characters, alignment "L" or "R",
// and the grid column that fills it (0: the column of the same position).
struct ColunaMatricial {
    QString titulo;
    int largura = 10;
    QChar alinhamento = QLatin1Char('L');
    int coluna_grade = 0;
};

// The layout of a window's matrix printout.
struct LayoutMatricial {
    enum class Forma {
        Fixa,  // data fields joined by one blank
        Tabela // each data field followed by one blank
    };
    enum class Titulos { AEsquerda, ADireita, ComoColuna };

    QList<ColunaMatricial> colunas;
    Forma forma = Forma::Fixa;
    Titulos titulos = Titulos::AEsquerda;
    // 0 for 80-column paper; the rules' extra length on condensed 132-column print (ESC SI).
    int extra_condensado = 0;
    // The titles are the grid's column headings instead of the texts above.
    bool titulos_da_grade = false;
};

// The layout of a member of the family by window, or window + "/" + routine for a window with
// two ("entrasai/MATRICIAL2", "RELCONT/MATRICIAL2"); `s` gives the configuration items that add
// columns. An unknown member has no columns.
LayoutMatricial layoutMatricial(const QString& membro, const RunState& s);

// The rows a matrix printout reads: first and last grid row, cell texts and column headings.
struct FonteMatricial {
    int linha_inicial = 1;
    int linha_final = 0;
    std::function<QString(int linha, int coluna)> celula;
    std::function<QString(int coluna)> titulo_coluna;
};

// Writes the print file's bytes: pages of 4 heading lines (date + " - " + title, an empty
// line, the column titles, the "=" rule with the page number) and up to 59 rows, the accents
// removed, single-byte text with CRLF line ends, the closing rule and blank lines to the page
// end, and the condensed print commands around it all when the layout is condensed.
void escreverMatricial(QIODevice& saida, const LayoutMatricial& layout, const QString& data,
                       const QString& titulo, const FonteMatricial& fonte);

// The matrix printout of a window: writes "C:\tvl\IMPRESSO.TXT" and starts "C:\tvl\IMPRESSO.BAT"
// (a shell script given the text file) in "C:\TVL\" without waiting for it. A missing script is
// copied from the installation's "TORVALE\DADOS\" or, when it has none, made to send the file
// to the default printer as raw text. Failures show "Ocorreu o erro: " and return false.
bool MATRICIAL(App& app, ProcessRunner& processos, const LayoutMatricial& layout,
               const QString& titulo, const FonteMatricial& fonte);

} // namespace kv
