/*
 * Prints a grid under a styled header, with settings chosen by a "window/routine" name. The caller
 * gets the settings from `impressaoGrade`, adds what depends on its own data, and passes them to
 * `imprimirgrid`. That function settles the rows first, records them in RunState, and then takes
 * one of three ways out: the matrix printout, the on-screen preview or a printer. Header, margins
 * and column settings are used by the last two only.
 */
#include "common/imprimirgrid.h"

#include "common/matricial.h"
#include "platform/ampulheta.h"
#include "platform/print_grid.h"
#include "startup/app.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <optional>
#include <vector>

namespace kv {

namespace {

using Selecao = ImpressaoGrade::Selecao;

// Builds the style codes that go before one header line; the text must follow directly. Size 12,
// centred, gives /f1 /fn"ARIAL"/fz"12" /fb1 /fi1 /c and a blank.
QString linhaEstilo(int tamanho, bool centralizado) {
    return QStringLiteral("/f1 /fn\"ARIAL\"/fz\"%1\" /fb1 /fi1").arg(tamanho) +
           (centralizado ? QStringLiteral(" /c ") : QString());
}

// The rows selected when they are not the whole block: a grid that lets the operator add a
// block with Ctrl (ExtendedSelection) prints the rows picked, not those between them.
QList<int> linhasSoltas(const Grid& grade, const GridBlock& bloco) {
    // One mark for each row of the block, with index 0 standing for `bloco.row`. The block has to
    // span every selected range, because the marks below are indexed without a bounds check.
    std::vector<bool> marcadas(size_t(bloco.row2 - bloco.row + 1), false);
    // Selection ranges count rows from 0 and the grid from 1, hence the + 1. A row counts as
    // picked as soon as one of its cells is selected.
    for (const QItemSelectionRange& r : grade.selectionModel()->selection())
        for (int linha = r.top() + 1; linha <= r.bottom() + 1; ++linha)
            marcadas[size_t(linha - bloco.row)] = true;
    // An empty list means there are no gaps, so the block's limits are enough. With block 3 to 7
    // and rows 3, 4 and 7 picked, the marks for 5 and 6 stay false and the result is {3, 4, 7}.
    if (std::find(marcadas.cbegin(), marcadas.cend(), false) == marcadas.cend()) return {};
    QList<int> linhas;
    for (int linha = bloco.row; linha <= bloco.row2; ++linha)
        if (marcadas[size_t(linha - bloco.row)]) linhas << linha;
    return linhas;
}

} // namespace

// Joins the store, the optional subtitle and the title with "/n", then appends `cauda`. An empty
// subtitle adds no line at all, so the title moves up. The three texts pass through headerText,
// but `cauda` is appended as it is because it holds codes.
QString cabecalhoImpressao(const ImpressaoGrade& cfg, const QString& loja, const QString& titulo) {
    QString h = linhaEstilo(cfg.tamanho_loja, cfg.centralizado) + headerText(loja);
    if (!cfg.subtitulo.isEmpty())
        h += QStringLiteral("/n ") + linhaEstilo(cfg.tamanho_subtitulo, cfg.centralizado) +
             headerText(cfg.subtitulo);
    return h + QStringLiteral("/n ") + linhaEstilo(cfg.tamanho_titulo, cfg.centralizado) +
           headerText(titulo) + cfg.cauda;
}

// Returns false when the row choice is refused or printing fails. The preview counts as done, and
// the matrix printout returns its own result. An empty `destino` means the current printer.
bool imprimirgrid(App& app, ProcessRunner& processos, const Grid& grade, const ImpressaoGrade& cfg,
                  const QString& titulo, const QString& destino) {
    RunState& s = app.state;
    QString erro;
    bool feito = false;
    {
        Ampulheta ampulheta(cfg.ampulheta);

        // The whole grid is the starting range; it stands wherever the cases below do not replace
        // it.
        int primeira = 1;
        int ultima = grade.maxRows();
        const std::optional<GridBlock> bloco = grade.selectedBlock();
        QList<int> soltas; // the rows picked, when they are not the whole block
        bool semLinhas = false;
        switch (cfg.selecao) {
        case Selecao::Obrigatoria:
            // With no current row (-1) a selection is not demanded and the whole grid is printed.
            // Otherwise a missing block stops the printout.
            if (grade.currentRow() != -1) {
                semLinhas = !bloco;
                if (bloco) {
                    primeira = bloco->row;
                    ultima = bloco->row2;
                    soltas = linhasSoltas(grade, *bloco);
                }
            }
            break;
        case Selecao::Opcional:
        case Selecao::BlocoOuGrade:
            // Both modes print the block if there is one and the whole grid if not. They differ on
            // an empty grid: with `ultima` at 0, Opcional asks for a selection while BlocoOuGrade
            // goes on.
            if (bloco) {
                primeira = bloco->row;
                ultima = bloco->row2;
                soltas = linhasSoltas(grade, *bloco);
            }
            semLinhas = cfg.selecao == Selecao::Opcional && ultima <= 0;
            break;
        case Selecao::Calculada:
            // The rows come from the caller and the selection is ignored. `impressaoGrade` does
            // not fill these two fields, so the caller must set them before printing.
            primeira = cfg.linha_inicial;
            ultima = cfg.linha_final;
            break;
        case Selecao::GradeInteira:
            break;
        }
        if (semLinhas) {
            // Switched off before the message, since the object otherwise lives until the end of
            // the block. Returning here leaves the RunState fields below unchanged.
            ampulheta.desligar();
            app.dialogs().message({QStringLiteral("Selecione as linhas que deseja imprimir"),
                                   {},
                                   Dialogs::Icon::None,
                                   Dialogs::Buttons::Ok,
                                   {}});
            return false;
        }
        // Written before the printout branches, so each kind of printout finds the same range in
        // RunState. `form_chamador` takes the title, in the same field where an opened record
        // keeps its listing's name; a caller that still needs the old value must save it first.
        s.linha_inicial_impressao = primeira;
        s.linha_final_impressao = ultima;
        s.form_chamador = titulo;

        // Two conditions are needed: the member names a matrix layout and setting 51 is on. Row 0
        // of the grid supplies the column titles. The settings below are not passed on, so a
        // change to margins or header does not reach this printout.
        if (!cfg.membro_matricial.isEmpty() && s.itemSim(51)) {
            const FonteMatricial fonte{primeira, ultima,
                                       [&grade](int r, int c) { return grade.text(r, c); },
                                       [&grade](int c) { return grade.text(0, c); }};
            ampulheta.desligar();
            return MATRICIAL(app, processos, layoutMatricial(cfg.membro_matricial, s), titulo,
                             fonte);
        }

        GridPrintSettings p;
        // A store line given by the caller wins over setting 1.
        p.header = cabecalhoImpressao(
            cfg, cfg.linha_loja.isEmpty() ? s.item(1).trimmed() : cfg.linha_loja, titulo);
        p.footer = cfg.rodape;
        p.marginLeft = cfg.margem_esquerda;
        p.marginRight = cfg.margem_direita;
        p.marginTop = cfg.margem_superior;
        p.marginBottom = cfg.margem_inferior;
        p.colHeaders = cfg.titulos_colunas;
        p.rowHeaders = cfg.titulos_linhas;
        p.color = cfg.cores;
        p.shadows = cfg.sombras;
        p.fitToPage = cfg.inteligente;
        p.landscape = cfg.paisagem;
        // The order is first row, first column, last row, last column. A grid of 9 columns with
        // `colunas_omitidas` 1 ends at column 8. The max keeps the last column from falling before
        // the first: 1 column with `primeira_coluna` 2 gives 2 to 2, not 2 to 1.
        p.block = {primeira, cfg.primeira_coluna, ultima,
                   std::max(grade.maxCols() - cfg.colunas_omitidas, cfg.primeira_coluna)};
        // Empty when the block has no gaps or no block was used; the range in `block` then decides
        // alone.
        p.rows = soltas;
        p.jobName = cfg.nome_trabalho.isEmpty() ? titulo : cfg.nome_trabalho;
        const QString alvo = destino.isEmpty() ? app.impressoras().atual() : destino;
        // A machine with no printer still gets the printout: on screen, or as a PDF file.
        if (alvo.isEmpty()) {
            ampulheta.desligar();
            // The drawing function holds `grade` and `p` by reference, so it may run only while
            // this call lasts.
            app.dialogs().preview(p.jobName, [&](QPrinter& impressora) {
                return drawGrid(grade, p, impressora, nullptr) > 0;
            });
            return true;
        }
        // Only a result above 0 counts as printed; 0 is reported as an error too.
        feito = printGrid(grade, p, alvo, &erro) > 0;
    }
    // Placed after the inner block so that the hourglass object is already destroyed when the
    // message appears.
    if (!feito) app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
    return feito;
}

// Starts from the defaults and changes only what a member needs. The row choice, hourglass, matrix
// layout and appearance are decided separately, so a member may appear in several lists; within
// one else-if chain the first match wins. To add a member, check each group.
ImpressaoGrade impressaoGrade(const QString& membro) {
    ImpressaoGrade c;
    // "RELATX/Command1(1)" splits into "RELATX" and "Command1(1)".
    const QString janela = membro.section(QLatin1Char('/'), 0, 0);
    const QString rotina = membro.section(QLatin1Char('/'), 1);
    // Compares the full name with its letter case, so "listLOG/IMPRIMIRGRID13" and
    // "listLOG/imprimirgrid14" must be written exactly as their windows pass them.
    auto em = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (membro == QLatin1String(n)) return true;
        return false;
    };
    // Order: left, right, top, bottom. It replaces all four, whereas a branch that sets a single
    // margin keeps the defaults of the others.
    auto margens = [&c](int e, int d, int s, int i) {
        c.margem_esquerda = e;
        c.margem_direita = d;
        c.margem_superior = s;
        c.margem_inferior = i;
    };

    // Which rows.
    if (em({"GERALFRN/imprimirgrid", "GERALGRP/imprimirgrid", "GERALPRD/imprimirgrid",
            "PRECALT/imprimirgrid", "qtdAprd/imprimirgrid", "qtdMprd/imprimirgrid",
            "REAJALIQ/imprimirgrid", "TABPVEN2/imprimirgrid", "TABPVEND/imprimirgrid",
            "tbpcusto/imprimirgrid", "RELATX/Command1(1)"}))
        c.selecao = Selecao::Obrigatoria;
    else if (em({"pproduto/imprimir_promocao", "contasapg/imprimir", "lstprofo/Command2",
                 "CODFORN/imprimirgrid", "DESATIV/imprimirgrid", "FASTREL/imprimirgrid",
                 "LESSCOST/imprimirgrid", "LSTPROM/imprimirgrid", "TDPRECOS/imprimirgrid",
                 "entrasai/imprimirgrid1", "entrasai/imprimirgrid2"}))
        c.selecao = Selecao::Opcional;
    else if (em({"lrejperc/imprimirgrid", "viewnota/imprimirgrid", "viewnot2/imprimirgrid",
                 "viewnot2/Command5", "LSDEPSAL/Command1", "SALAO/Command1(1)"}))
        c.selecao = Selecao::BlocoOuGrade;
    else if (em({"pproduto/imprimir_composicao", "pproduto/imprimirgridcomum",
                 "estcot2/imprimirgrid", "estcot3/imprimirgrid",
                 "Form_contas_pagar/Imprimir_financeiro"}))
        c.selecao = Selecao::Calculada;

    // The hourglass.
    c.ampulheta =
        (janela == QLatin1String("pproduto") &&
         !em({"pproduto/imprimir_promocao", "pproduto/imp_compostos",
              "pproduto/implistadebaixo"})) ||
        em({"Encalhe/imprimirgrid05", "FASTREL/imprimirgrid",
            "Form_ClientesEspeciais/imprimir_grid4", "Form_contas_pagar/Imprimir_financeiro",
            "Form_contas_pagar/Imprimir_parcelas", "Form_Fornecedores/Imprimir_Clientes",
            "Form_Markup/Imprimir_markup", "Form_ProdSugeridos/Imprimir_sugeridos",
            "Form_Rel_Tef/Imprimir_Tef", "RELATX/Command1(1)", "listLOG/imprimirgrid1"});

    // The matrix printout it hands over to.
    if (em({"CODFORN/imprimirgrid",  "DESATIV/imprimirgrid",  "FASTREL/imprimirgrid",
            "GERALFRN/imprimirgrid", "GERALGRP/imprimirgrid", "GERALPRD/imprimirgrid",
            "LESSCOST/imprimirgrid", "LSNFENTR/imprimirgrid", "LSTPROM/imprimirgrid",
            "LSTSAIDA/imprimirgrid", "PRECALT/imprimirgrid",  "TABPVEN2/imprimirgrid",
            "TABPVEND/imprimirgrid", "TDPRECOS/imprimirgrid", "contasapg/imprimir",
            "lstprofo/Command2",     "qtdAprd/imprimirgrid",  "qtdAprd/imprimir_balanco",
            "qtdMprd/imprimirgrid",  "tbpcusto/imprimirgrid", "viewnot2/imprimirgrid",
            "viewnota/imprimirgrid"}))
        c.membro_matricial = janela;
    else if (em({"viewnot2/Command5"}))
        c.membro_matricial = membro; // the product-receipt list: its own eight columns
    else if (em({"RELCONT/imprimirgrid"}))
        c.membro_matricial = QStringLiteral("RELCONT/MATRICIAL"); // MATRICIAL2 for the detail below
    else if (em({"entrasai/imprimirgrid1"}))
        c.membro_matricial = QStringLiteral("entrasai/MATRICIAL");
    else if (em({"entrasai/imprimirgrid2"}))
        c.membro_matricial = QStringLiteral("entrasai/MATRICIAL2");
    else if (em({"pproduto/Command14"}))
        c.membro_matricial = QStringLiteral("pproduto");

    // The printouts of the product record.
    const QString cauda8 = QStringLiteral("/fn\"Arial\" /fz\"8\" /r");
    const QString cauda10 = QStringLiteral("/fn\"Arial\" /fz\"10\" /r");
    if (em({"pproduto/imprimirgrid", "pproduto/imprimir_superv", "pproduto/IMPRIMIR_NCM",
            "pproduto/imprimir_composicao"})) {
        // Of these four, "pproduto/imprimir_composicao" also has calculated rows, so its caller
        // must supply the first and last row.
        c.cauda = cauda8;
        c.inteligente = false;
    } else if (em({"pproduto/imp_compostos", "pproduto/implistadebaixo",
                   "pproduto/imprimirgrid_nao_encontrados"})) {
        c.cauda = cauda10;
        c.sombras = false;
        c.inteligente = false;
    } else if (em({"pproduto/imprimirgridcomum", "pproduto/imprimirgrid4"})) {
        c.cauda = cauda10;
        margens(70, 0, 3, 4);
        c.cores = false;
        c.inteligente = false;
        // Column 1 is left out: a grid of 6 columns prints 2 to 6 when none are omitted at the
        // end.
        c.primeira_coluna = 2;
    } else if (em({"pproduto/Command14"})) {
        // Extends the standard tail instead of replacing it, adding two empty lines below the
        // title.
        c.cauda = kCaudaPadrao + kLinhaVazia + kLinhaVazia;
    }

    // The other windows that differ from the standard printout.
    if (em({"BALANCO2/imprimirgrid"})) {
        margens(0, 0, 3, 4);
    } else if (em({"Encalhe/imprimirgrid05"})) {
        c.tamanho_titulo = 12;
        c.margem_direita = 400;
    } else if (em({"entrasai/imprimirgrid1", "entrasai/imprimirgrid2"})) {
        c.margem_direita = 720;
        // Both routines share the right margin; only the second, which also has its own matrix
        // layout, takes the smaller title.
        if (rotina == QLatin1String("imprimirgrid2")) c.tamanho_titulo = 12;
    } else if (em({"estcot3/imprimirgrid"})) {
        c.margem_direita = 200;
    } else if (em({"Form_ClientesEspeciais/imprimir_grid4"})) {
        c.cauda = cauda10;
        margens(70, 0, 3, 4);
        c.inteligente = false;
        // From the code on: the label ticks stay off paper.
        c.primeira_coluna = 2;
    } else if (em({"Form_Fornecedores/Imprimir_Clientes", "Form_ProdSugeridos/Imprimir_sugeridos",
                   "Form_Markup/Imprimir_markup", "Form_Rel_Tef/Imprimir_Tef"})) {
        c.centralizado = true;
        margens(1000, 1000, 3, 4);
        if (rotina == QLatin1String("Imprimir_Tef") || rotina == QLatin1String("Imprimir_markup")) {
            // The total or the margins (16 points) under the store's name, then the period.
            c.tamanho_subtitulo = 16;
            // Only the sizes are set here. The subtitle text comes from the caller, and without it
            // `tamanho_subtitulo` has no effect.
            c.tamanho_titulo = 14;
            // A fixed job name takes the place of the title, which would otherwise name the print
            // job.
            c.nome_trabalho = QStringLiteral("Imprimindo");
        }
    } else if (em({"Form_contas_pagar/Imprimir_parcelas"})) {
        c.centralizado = true;
        c.tamanho_subtitulo = 14;
        c.tamanho_titulo = 12;
        // The leading "/n" breaks the line after the title before the font changes. This is also
        // the one branch that sets a footer, where the page number goes.
        c.cauda = QStringLiteral("/n /fn\"Arial\" /fz\"10\" /r ");
        c.rodape = QStringLiteral("/f1 /fn\"arial\"/fz\"8\" /fb1 /fi1 /r ") +
                   QStringLiteral("Desenvolvido por Velintra. ") + QStringLiteral(" Página /p");
        margens(2000, 2000, 3, 4);
    } else if (em({"Form_contas_pagar/Imprimir_financeiro"})) {
        c.centralizado = true;
        c.cauda = kCaudaPadrao + QLatin1Char(' ');
    } else if (em({"LFUNC/imprimirgrid"})) {
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"10\" /r Pág. /p");
        margens(720, 200, 700, 4);
    } else if (em({"LSDEPSAL/Command1"})) {
        c.tamanho_titulo = 12;
    } else if (em({"REAJALIQ/imprimirgrid", "lrejperc/imprimirgrid"})) {
        // The two look alike on paper but differ in rows: without a selected block, "lrejperc"
        // prints the whole grid, while "REAJALIQ" asks for one if there is a current row.
        c.tamanho_titulo = 12;
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"10\" /r /p");
    } else if (em({"LSTSAIDA/imprimirgrid", "movim/imprimirgrid", "viewnota/imprimirgrid"})) {
        c.margem_esquerda = 120;
    } else if (em({"viewnot2/imprimirgrid", "viewnot2/Command5"})) {
        // Same appearance for both, but their matrix layouts differ: "viewnot2" for the first and
        // the full member name for the second.
        c.margem_esquerda = 120;
        c.tamanho_titulo = 10;
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"8\" /r Página /p");
    } else if (em({"NFENTR/IMPRIMIRGRID_COM_IMPOSTOS", "NFENTR/imprimirgrid_SEM_IMPOSTOS",
                   "NFENTRAUTO/IMPRIMIRGRID_COM_IMPOSTOS",
                   "NFENTRAUTO/imprimirgrid_SEM_IMPOSTOS"})) {
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"10\" /r Pág /p");
        margens(100, 0, 3, 4);
    } else if (em({"POSINV/imprimirgrid", "POSINV/imprimirgrid2", "tbpcusto/imprimirgrid",
                   "tbpcusto/imprimirgrid2"})) {
        // "tbpcusto/imprimirgrid" demands a selection and can go to the matrix printout; the other
        // three print the whole grid and have no matrix layout.
        c.paisagem = true;
    } else if (em({"PRECALT/imprimirgrid", "FASTREL/imprimirgrid"})) {
        c.cauda = kCaudaPadrao + kLinhaVazia;
    } else if (em({"TABPVEN2/imprimirgrid"})) {
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"10\" /r /p");
    } else if (em({"listLOG/IMPRIMIR_TORVALE", "listLOG/imprimirgriddenovo"})) {
        c.tamanho_loja = 16;
        c.tamanho_titulo = 12;
    } else if (em({"listLOG/imprimir_grid10_resumo"})) {
        // Leaves the last column off the paper.
        c.colunas_omitidas = 1;
        c.tamanho_loja = 12;
        c.tamanho_titulo = 12;
    } else if (em({"listLOG/imprimirgrid_sub_a", "listLOG/imprimirgrid_sub_b",
                   "listLOG/imprimirgrid_sub_c", "listLOG/IMPRIMIRGRID13", "listLOG/imprimirgrid14",
                   "listLOG/IMPRIMIRGRID15"})) {
        c.tamanho_loja = 18;
        c.tamanho_titulo = 16;
    } else if (em({"RELATX/Command1(1)"})) {
        c.tamanho_loja = 16;
        c.tamanho_titulo = 10;
        c.cauda = QStringLiteral("/fn\"Arial\" /fz\"8\" /r Página /p");
        // The grid's own titles are dropped, both the column row and the row headers, so only the
        // cells of the selected rows are printed.
        c.titulos_colunas = false;
        c.titulos_linhas = false;
    } else if (em({"contasapg/imprimir", "RELCONT/imprimirgrid", "RELCONT/imprimirgridpagas"})) {
        c.cores = false;
    } else if (em({"LOGIST/imprimirgrid05", "LOGIST/imprimirgrid06", "LOGIST/imprimirgrid1"})) {
        c.tamanho_titulo = 12;
    }
    // The store line, the subtitle and the calculated rows are still unset here; they depend on
    // the window's data and are the caller's to fill.
    return c;
}

} // namespace kv
