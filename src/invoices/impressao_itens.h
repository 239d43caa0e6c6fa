#pragma once

#include <QString>

namespace kv {

class App;
class Grid;
class GridModel;
class ProcessRunner;

// The item printouts of the invoice windows: the invoice on screen, header block and items,
// copied into the window's print grid (GRID_SEM or GRID_COM) and printed through the grid-print
// family.
namespace impressao_itens {

enum class Layout {
    XmlSemImpostos,      // NFENTRAUTO "&Imp.Nota", whatever option is chosen
    DigitadaSemImpostos, // NFENTR with "Sem impostos"
    DigitadaComImpostos, // NFENTR with "Com impostos": each item on two lines
};

// The header boxes as the window shows them.
struct CabecalhoItens {
    QString cnpj;         // Text1(0)
    QString nome;         // Text1(1)
    QString numero;       // Text1(2)
    QString serie;        // Text1(3)
    QString emissao;      // Text1(4)
    QString valorLiquido; // Text1(5) to Text1(8): the XML window prints them "0.00"
    QString valorIcms;
    QString valorIpi;
    QString valorTotal;
    QString observacao; // NFENTR's Text3; the XML window prints none
};

// Makes `grade` the print grid of the layout (its columns, captions and hidden columns) and
// fills it: the header block in rows 1 to 10 (label in column 1, value in column 3), then rows
// 1 to `linhas` of the item grid `itens`, and, for the typed window, the end mark "-" in the
// last column of one more row. In the XML layout a promotional price shown as inactive (its
// text light red) prints empty.
void montarGrade(Grid& grade, Layout layout, const CabecalhoItens& cabecalho,
                 const GridModel& itens, int linhas);

// The printout: montarGrade, then the whole print grid through imprimirgrid with the window's
// settings ("Pág" and the page number, margins 100 and 0), titled `titulo` (the window's
// caption, trimmed), to `destino` (a printer's name or a ".pdf" path; empty: the current
// printer). False when nothing was printed (the message was shown).
bool imprimirItens(App& app, ProcessRunner& processos, Grid& grade, Layout layout,
                   const CabecalhoItens& cabecalho, const GridModel& itens, int linhas,
                   const QString& titulo, const QString& destino = {});

} // namespace impressao_itens

} // namespace kv
