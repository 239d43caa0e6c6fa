#pragma once

#include "platform/impressora_texto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

// The text printouts of the sales-log window, laid out as print jobs free of widgets: each job
// is the pieces one document holds, in order; the window reads its grids into the inputs below
// and sends the jobs to the program's text printer.

// A grid's rows as read, column 1 first.
using LinhasGrade = QList<QStringList>;

// The rule line of the best-seller lists: 117 macrons (Windows-1252 175).
QString linhaRegua();
// Text placed at the right (or left) end of n blanks, cut to its first n characters.
QString alinharDireita(const QString& texto, int n);
QString alinharEsquerda(const QString& texto, int n);

// What the sales reports of "&Imprimir listagem das vendas" read from the window.
struct DadosRelatorioVendas {
    QString dataInicial, dataFinal; // GRID2 row 1, "dd/mm/yyyy"
    QString horaInicial, horaFinal; // grid3 row 1
    QString emitido;                // now, "dd/mm/yyyy hh:mm:ss"
    bool grupos = false;            // "Grup&os"
    bool curvaAbc = false;          // "Mais vendidos C&urva ABC"
    bool porHora = false;           // "Por &hora"
    bool porDia = false;            // "Por dia"
    QStringList resumo;             // GRID10 row 1
    LinhasGrade grupo;              // GRID4
    LinhasGrade checkouts;          // grid6
    LinhasGrade porValor;           // GRID5
    LinhasGrade porQuantidade;      // GRID7
    QStringList rotulosHoras;       // GRID9 row 1
    LinhasGrade horas;              // grid8: hour, total
    LinhasGrade dias;               // GRID11: day, total
};

// The reports the ticked boxes ask for, one job each, in order: the sales and groups report
// with the checkouts ("Grup&os" or the ABC box), the 20 best sellers (the ABC box), the sales by
// hour and by day ("Por &hora" or "Por dia"). Nothing ticked: no job.
std::vector<TrabalhoTexto> relatoriosVendas(const DadosRelatorioVendas& d);

// The four best-seller lists of the "Mais vendidos" tab.
enum class ListagemMaisVendidos {
    PorValor,          // IMPLISTAGEM1, GRID5
    PorQuantidadeNova, // Implistagem2_nova, GRID7
    PorQuantidade,     // IMPLISTAGEM2, GRID12
    NaoEncontrados,    // implistagem3, grid_ne
};

// What `cabecalho_listagem` prints besides the title and page number.
struct CabecalhoListagem {
    QString loja;                   // configuration item 1
    QString dataInicial, dataFinal; // GRID2 row 1
    QString emitido;                // today, "dd/mm/yyyy"
};

// The list of the given rows (the selected block), one job per page, each under its page
// header; no rows, no job. A page holds 45 rows (by value) or 55 (the others); a page that
// fills ends with the rule and the next page begins with its header, even when no row is left.
std::vector<TrabalhoTexto> listagemMaisVendidos(ListagemMaisVendidos tipo,
                                                const CabecalhoListagem& cabecalho,
                                                const LinhasGrade& linhas);

} // namespace kv
