// The ABC curves and the operating result.
#include "analysis/curva_abc.h"
#include "analysis/listLOG.h"
#include "analysis/resultado_operacional.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv {

namespace {

// Divides the product rankings a search left in GRID5 and GRID12 into classes A, B and C, splits
// one of those classes again into sub-curves, and sums the expenses of a period against its sales.
// The grids are the shared state: the main curve reads the rankings, and the sub-curves, the class
// printouts and the storing read the class grids, so the curve has to be run before them. Both
// divisions take their limits from GRIDABC and their measure from Option3 at each click. The
// operating result stands apart from the curves and takes its sales from the search's summary.
const QString kDataMostradaAbc = QStringLiteral("dd/MM/yyyy");

// The rows of a grid as texts of its first `colunas` columns; rows without code and
// description (the empty row a search leaves) are none.
std::vector<QStringList> linhasDaGrade(const Grid& g, int colunas) {
    std::vector<QStringList> linhas;
    // A negative row count cast to size_t would become a huge number and make the reserve throw,
    // hence the floor at 0.
    linhas.reserve(size_t(std::max(0, g.maxRows())));
    for (int r = 1; r <= g.maxRows(); ++r) {
        QStringList l;
        l.reserve(colunas);
        for (int c = 1; c <= colunas; ++c)
            l.append(g.text(r, c));
        if (l.value(0).trimmed().isEmpty() && l.value(1).trimmed().isEmpty()) continue;
        linhas.push_back(std::move(l));
    }
    return linhas;
}

void esvaziarAbc(Grid& g) {
    g.clear();
    g.setMaxRows(0);
}

// A class into its grid, the totals row made the active cell so that the grid scrolls to it.
void escreverClasse(Grid& g, const ClasseAbc& classe) {
    esvaziarAbc(g);
    const std::vector<QStringList> linhas = classe.linhasDaGrade();
    if (linhas.empty()) return;
    g.preencher(linhas);
    g.setActiveCell(g.maxRows(), 1);
}

LimitesAbc lerLimites(const Grid& gridabc) {
    return {valorNumerico(gridabc.text(1, 1)), valorNumerico(gridabc.text(1, 2)),
            valorNumerico(gridabc.text(1, 3))};
}

// With neither button checked the result is Nenhuma; the main curve then divides an empty list.
MedidaAbc medida(const listLOG& w) {
    if (w.Option3[0]->isChecked()) return MedidaAbc::Valor;
    if (w.Option3[1]->isChecked()) return MedidaAbc::Quantidade;
    return MedidaAbc::Nenhuma;
}

} // namespace

// The grid and label pointers are copied into local arrays here and captured by value, because the
// handlers run long after this function returns. It must therefore be called once, after every
// control it names has been created.
void listLOG::ligarEventosAbc() {
    const QString titulo = QString::fromLatin1(kTituloPellaro);
    const std::array<Grid*, 3> classes{GRID13, grid14, grid15};
    const std::array<QLabel*, 3> contagens{Label6, Label7, Label8};
    const std::array<Grid*, 3> subcurvas{grid_sub_a, grid_sub_b, grid_sub_c};

    connect(Command3, &QPushButton::clicked, this, [this, classes, contagens, titulo] {
        // Counts and class grids are emptied before the limits are checked, so a refused split
        // leaves no earlier classes on display.
        for (int k = 0; k < 3; ++k) {
            contagens[size_t(k)]->setText(QStringLiteral("0"));
            Label5[size_t(k)]->setText(QString(QLatin1Char(char('A' + k))));
            esvaziarAbc(*classes[size_t(k)]);
        }
        const LimitesAbc limites = lerLimites(*GRIDABC);
        if (limitesIncoerentes(limites)) {
            mensagem(QString::fromUtf8(kRateioIncoerente), titulo);
            return;
        }
        Ampulheta ampulheta;
        const MedidaAbc m = medida(*this);
        std::vector<QStringList> origem;
        // Each measure has its own ranking and width: 7 columns of GRID5 for the value, 5 of
        // GRID12 for the quantity. dividirCurva gets the measure too, as the two row layouts
        // differ.
        if (m == MedidaAbc::Valor) origem = linhasDaGrade(*GRID5, 7);
        if (m == MedidaAbc::Quantidade) origem = linhasDaGrade(*GRID12, 5);
        // The kv:: is needed: inside the class, plain CurvaAbc finds the tab of that name in the
        // enum Aba, not the type.
        const kv::CurvaAbc curva = dividirCurva(origem, m, limites);
        for (int k = 0; k < 3; ++k) {
            escreverClasse(*classes[size_t(k)], curva.classes[size_t(k)]);
            contagens[size_t(k)]->setText(QString::number(curva.classes[size_t(k)].contagem()));
        }
        GRIDTOTAL->setRowTexts(1, {curva.textoQuantidade(), curva.textoValor()});
    });

    // Printing a class or a sub-curve: the whole grid, a "." in the first row's last cell.
    const auto imprimirClasse = [this](Grid* g, const QString& membro, const QString& nome,
                                       QLabel* contagem) {
        g->setText(1, g->maxCols(), QStringLiteral("."));
        imprimir(*g, membro,
                 nome + QStringLiteral(" com ") + contagem->text() +
                     QStringLiteral(" produtos de ") + Combo1->currentText() +
                     QStringLiteral(" Emitido em ") +
                     app_.clock().today().toString(kDataMostradaAbc));
    };
    const char* const membros[3] = {"listLOG/IMPRIMIRGRID13", "listLOG/imprimirgrid14",
                                    "listLOG/IMPRIMIRGRID15"};
    const char* const membrosSub[3] = {"listLOG/imprimirgrid_sub_a", "listLOG/imprimirgrid_sub_b",
                                       "listLOG/imprimirgrid_sub_c"};
    for (int k = 0; k < 3; ++k) {
        const QString letra(QLatin1Char(char('A' + k)));
        // Command4 is shifted by one against the classes: k = 0 wires Command4[1] to class A and k
        // = 2 wires Command4[3] to class C, while Command4[4] does the storing. The closure keeps
        // its own copy of imprimirClasse, which is local to this function.
        connect(Command4[size_t(k + 1)], &QPushButton::clicked, this,
                [=, membro = QString::fromLatin1(membros[k])] {
                    imprimirClasse(classes[size_t(k)], membro, QStringLiteral("Curva ") + letra,
                                   contagens[size_t(k)]);
                });
        // Unlike the handler above, this one captures this as well, because Label4 is a member
        // while the class labels come from a local array.
        connect(Command_sub[size_t(k)], &QPushButton::clicked, this,
                [=, this, membro = QString::fromLatin1(membrosSub[k])] {
                    imprimirClasse(subcurvas[size_t(k)], membro,
                                   QStringLiteral("Sub-Curva ") + letra, Label4[size_t(k)]);
                });
        // A class's and a sub-curve's own sort keeps its empty row and totals row last.
        classes[size_t(k)]->setLinhasFixasNoFim(kFechamentoClasse);
        subcurvas[size_t(k)]->setLinhasFixasNoFim(kFechamentoClasse);
    }

    connect(Command4[4], &QPushButton::clicked, this, [this, classes, titulo] {
        // "No" is the preset answer, and anything but an explicit "Yes" leaves the products
        // untouched.
        if (app_.dialogs().message(
                {QStringLiteral("ATENÇÃO, DESEJA REALMENTE GRAVAR A INDICAÇÃO DAS CURVAS PARA OS "
                                "PRODUTOS?"),
                 titulo, Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No}) !=
            Dialogs::Answer::Yes)
            return;
        // The position in the array carries the class: 0 for A, 1 for B, 2 for C. Column 1 is
        // taken from every row, the closing rows included; nothing is filtered here.
        std::array<QStringList, 3> codigos;
        for (int k = 0; k < 3; ++k)
            for (int r = 1; r <= classes[size_t(k)]->maxRows(); ++r)
                codigos[size_t(k)].append(classes[size_t(k)]->text(r, 1));
        {
            // The inner block ends the Ampulheta before the final message opens. A DbError returns
            // from inside it, so the success message appears only when the storing threw nothing.
            Ampulheta ampulheta;
            try {
                gravarIndicacaoCurvas(app_.mercado(), codigos, app_.clock().today());
            } catch (const DbError& e) {
                erro(e.message());
                return;
            }
        }
        mensagem(QStringLiteral("PRONTO, A INDICAÇÃO DAS CURVAS FOI ACRESCENTADA AOS PRODUTOS"),
                 titulo);
    });

    // Splits the class chosen in Option4 by the same limits as the main curve. The rows go through
    // the hidden GRID_SERVICO: they are built from the class grid's cells, written there, then
    // read back as texts of 10 columns without the blank rows.
    connect(Command_sub_curvas[0], &QPushButton::clicked, this, [this, classes, subcurvas, titulo] {
        for (int k = 0; k < 3; ++k) {
            Label4[size_t(k)]->setText(QStringLiteral("0"));
            esvaziarAbc(*subcurvas[size_t(k)]);
        }
        const MedidaAbc m = medida(*this);
        for (int k = 0; k < 3; ++k) {
            if (!Option4[size_t(k)]->isChecked()) continue;
            const std::vector<QStringList> servico =
                linhasSubCurva(classeDaGrade(classes[size_t(k)]->cells()), m);
            esvaziarAbc(*GRID_SERVICO);
            GRID_SERVICO->preencher(servico);
        }
        const LimitesAbc limites = lerLimites(*GRIDABC);
        if (limitesIncoerentes(limites)) {
            mensagem(QString::fromUtf8(kRateioIncoerente), titulo);
            return;
        }
        Ampulheta ampulheta;
        const kv::CurvaAbc sub = dividirSubCurva(linhasDaGrade(*GRID_SERVICO, 10), m, limites);
        for (int k = 0; k < 3; ++k) {
            escreverClasse(*subcurvas[size_t(k)], sub.classes[size_t(k)]);
            Label4[size_t(k)]->setText(QString::number(sub.classes[size_t(k)].contagem()));
        }
    });

    // The operating result. Every row of the value column below the sales counts, as typed or
    // computed; the share is in percent, empty without sales.
    grid_operacionais->setEditable(true);
    grid_operacionais->setVirgulaComoPonto(true);
    // Reads column 2 afresh from all rows, so the total never depends on which cell changed. With
    // sales of 1000 in row 1 and expenses of 200 and 50 below, grid_total gets 250 and a share of
    // 25 percent.
    const auto percentual_total = [this, titulo] {
        QStringList valores;
        for (int r = 1; r <= grid_operacionais->maxRows(); ++r)
            valores.append(grid_operacionais->text(r, 2));
        const ColunaResultado c = lerColunaResultado(valores, grid_operacionais->text(0, 2));
        if (!c.erro.isEmpty()) {
            // No total stands beside an amount that does not read.
            grid_total->setText(1, 2, QString());
            grid_total->setText(1, 3, QString());
            mensagem(c.erro, titulo);
            grid_operacionais->setFocus();
            grid_operacionais->setActiveCell(c.linha, 2);
            return;
        }
        grid_total->setText(1, 2, c.despesas.toString());
        grid_total->setText(1, 3, percentualTotal(c.despesas, c.vendas));
    };
    // Only the value column triggers the sum; descriptions can be typed freely. The results go to
    // grid_total, another grid, so writing them does not start this handler again.
    connect(grid_operacionais, &Grid::cellChanged, this, [percentual_total](int, int coluna) {
        if (coluna == 2) percentual_total();
    });
    connect(Command5, &QPushButton::clicked, this, [this, percentual_total] {
        esvaziarAbc(*grid_operacionais);
        // Fifty rows leave room for expenses typed by hand below the ones filled in here.
        grid_operacionais->setMaxRows(50);
        // The newer journal's searches leave GRID10 empty and show their sales under "TOTAL" of
        // the modality grid.
        QString vendas = GRID10->text(1, 6);
        // The loop ends at the first "TOTAL" column that holds a text. isHidden() is asked rather
        // than isVisible(), because the grid sits on another tab and would count as not visible
        // there even when it is in use.
        for (int c = 1; vendas.isEmpty() && !grid_pag_modalidades->isHidden() &&
                        c <= grid_pag_modalidades->maxCols();
             ++c)
            if (grid_pag_modalidades->text(0, c) == QLatin1String("TOTAL"))
                vendas = grid_pag_modalidades->text(1, c);
        grid_operacionais->setRowTexts(1, {QStringLiteral("Vendas no período (+)"), vendas});
        grid_total->setText(1, 2, QStringLiteral("0.00"));
        grid_total->setText(1, 3, QString());
        const QDate de = QDate::fromString(converter_data(Text3[0]->text()), kDataMostradaAbc);
        const QDate ate = QDate::fromString(converter_data(Text3[1]->text()), kDataMostradaAbc);
        // Equal dates pass, giving a period of one day. A refused period empties both fields but
        // keeps the sales row already written above.
        if (!de.isValid() || !ate.isValid() || de > ate) {
            Text3[0]->clear();
            Text3[1]->clear();
            Text3[0]->setFocus();
            return;
        }
        Ampulheta ampulheta;
        DespesasOperacionais d;
        try {
            d = despesasOperacionais(app_.mercado(), de, ate);
        } catch (const DbError& e) {
            erro(e.message());
            return;
        }
        // The computed expenses take rows 3 and 4; row 2 stays blank, though an amount typed there
        // counts as an expense too.
        grid_operacionais->setRowTexts(
            3, {QStringLiteral("Contas operacionais pagas (-)"), d.pagas.toString()});
        grid_operacionais->setRowTexts(
            4, {QStringLiteral("Contas operacionais a pagar (-)"), d.aPagar.toString()});
        // Summed last, once the sales and both expense rows are in place.
        percentual_total();
    });
}

} // namespace kv
