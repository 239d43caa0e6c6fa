#pragma once

#include "platform/grid.h"

#include <QString>

namespace kv {

class App;
class ProcessRunner;

// The header tail of most grid printouts: "Página" and the page number at the right.
inline const QString kCaudaPadrao = QStringLiteral("/fn\"Arial\" /fz\"10\" /r Página /p");
// The empty header line that some printouts add below the title.
inline const QString kLinhaVazia = QStringLiteral("/n /f1 /fn\"ARIAL\"/fz\"16\" /fb1 /fi1");

// How a window's grid printout goes: which rows, the header and the print settings.
struct ImpressaoGrade {
    enum class Selecao {
        Obrigatoria,  // the whole sheet or a selected block; otherwise the message, no print
        Opcional,     // the selected block, else every row; the message only for an empty grid
        BlocoOuGrade, // the selected block, else every row; never a message
        Calculada,    // the rows the window gives in linha_inicial .. linha_final
        GradeInteira  // every row
    };

    Selecao selecao = Selecao::GradeInteira;
    int linha_inicial = 0; // Calculada only
    int linha_final = 0;
    bool ampulheta = false;

    // Header: the store line, an optional subtitle line, the title line, then the tail.
    QString linha_loja; // empty: configuration item 1 without surrounding blanks
    int tamanho_loja = 24;
    QString subtitulo;
    int tamanho_subtitulo = 14;
    int tamanho_titulo = 16;
    bool centralizado = false; // store, subtitle and title lines centred
    QString cauda = kCaudaPadrao;
    QString rodape; // in header codes

    int margem_esquerda = 720; // twips
    int margem_direita = 2;
    int margem_superior = 3;
    int margem_inferior = 4;
    bool titulos_colunas = true;
    bool titulos_linhas = true;
    bool cores = true;
    bool sombras = true;
    bool inteligente = true; // fit the block to the page; otherwise the plain print
    bool paisagem = false;
    int primeira_coluna = 1;
    int colunas_omitidas = 0; // columns left out at the grid's right end

    QString nome_trabalho; // the print job's name; empty: the title

    // The matrix layout the printout hands over to when item 51 is "S"; empty: none.
    QString membro_matricial;
};

// The settings of each grid printout by window and routine ("GERALPRD/imprimirgrid",
// "pproduto/imprimirgrid4", "RELATX/Command1(1)"); any other gets the standard printout of the
// whole grid.
ImpressaoGrade impressaoGrade(const QString& membro);

// The header text in the grid's header codes for the store line, the subtitle, the title and
// the tail; the texts print as they are.
QString cabecalhoImpressao(const ImpressaoGrade& cfg, const QString& loja, const QString& titulo);

// The grid printout of a window (`imprimirgrid` and its variants): chooses the rows, sets
// `linha_inicial_impressao`, `linha_final_impressao` and `form_chamador` (the title), hands
// over to the matrix printout when the member has one and item 51 is "S", and otherwise prints
// the block under the header to `destino` (a printer's name or a ".pdf" path; empty: the
// current printer, or the preview window when the machine has no printer). False when nothing
// was printed; failures show "Ocorreu o erro: ".
bool imprimirgrid(App& app, ProcessRunner& processos, const Grid& grade, const ImpressaoGrade& cfg,
                  const QString& titulo, const QString& destino = {});

} // namespace kv
