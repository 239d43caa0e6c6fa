/*
 * Builds a window that asks for a period, a span of hours, a kind of result and a product, and
 * lists the matching look-ups in grid1. The typed values live in the cells of two small grids,
 * which the calendar also writes to. Listing turns those cells and the selections into a
 * FiltroSalao, hands it to consultarSalao and chooses a dialog, or the focus, by the outcome that
 * comes back. Printing takes grid1 as it stands, so it follows the last listing and sort.
 */
#include "analysis/SALAO.h"

#include "analysis/consultas_salao.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Used both as the object name and as the key closeEvent unloads by; the two have to match.
const QString kJanelaSalao = QStringLiteral("SALAO");
const QString kSemPesquisa = QStringLiteral("SEM PESQUISA NO PERÍODO");

// A one-row grid of two typed cells under their titles.
Grid* gradeDeDoisSalao(QWidget* pai, const QString& nome, const QString& titulo1,
                       const QString& titulo2, const QString& valor1, const QString& valor2) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(2);
    g->setMaxRows(1);
    // Row 0 is the heading and row 1 the only data row, so readers of these grids use row 1 with
    // column 1 or 2.
    g->setRowTexts(0, {titulo1, titulo2});
    g->setRowTexts(1, {valor1, valor2});
    g->setEditable(true);
    // With a single row there is nothing to sort, so a heading click is kept from doing so.
    g->setSortOnHeadingClick(false);
    g->setFixedHeight(60);
    return g;
}

} // namespace

// Fills the controls with a usable default search, today from 07:00 to 21:00 for all products and
// kinds, and connects the signals once everything exists.
SALAO::SALAO(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaSalao);
    setWindowTitle(QStringLiteral("Produtos consultas no salão"));
    // Read once, so that both date cells and the calendar agree even if midnight passes while the
    // window is built.
    const QDate hoje = app_.clock().today();
    const QString textoHoje = dataNaTela(hoje);
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* produtos = new QVBoxLayout;
    produtos->addWidget(new QLabel(QStringLiteral("Produtos"), this));
    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    // The product lines are padded to a fixed number of characters before the code, so a
    // fixed-width font lines the codes up in a column.
    List1->setFont(fonteFixa());
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setUniformItemSizes(true);
    try {
        List1->addItems(linhasProdutosSalao(app_.mercado()));
    } catch (const DbError& e) {
        // On a failed read the first row is added by hand, because produtoEscolhido treats row 0
        // as all products whatever it says. A successful read brings that row with it.
        List1->addItem(kTodosProdutos);
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
    List1->setCurrentRow(0);
    produtos->addWidget(List1, 1);
    topo->addLayout(produtos, 2);

    auto* periodo = new QVBoxLayout;
    GRID2 = gradeDeDoisSalao(this, QStringLiteral("GRID2"), QStringLiteral("Data início"),
                             QStringLiteral("Data fim"), textoHoje, textoHoje);
    grid3 = gradeDeDoisSalao(this, QStringLiteral("grid3"), QStringLiteral("Hora início"),
                             QStringLiteral("Hora fim"), QStringLiteral("07:00"),
                             QStringLiteral("21:00"));
    Calendar1 = controle<QCalendarWidget>(this, QStringLiteral("Calendar1"));
    Calendar1->setSelectedDate(hoje);
    periodo->addWidget(GRID2);
    periodo->addWidget(grid3);
    periodo->addWidget(Calendar1);
    topo->addLayout(periodo, 1);

    auto* tipos = new QGroupBox(this);
    auto* tiposLayout = new QVBoxLayout(tipos);
    const char* const legendas[] = {"Produtos não encontrados", "Produtos existentes", "Todos"};
    for (int i = 2; i >= 0; --i) {
        Option1[size_t(i)] = controle<QRadioButton>(tipos, QStringLiteral("Option1(%1)").arg(i),
                                                    QString::fromUtf8(legendas[i]));
        tiposLayout->addWidget(Option1[size_t(i)]);
    }
    Option1[2]->setChecked(true);
    tiposLayout->addStretch(1);
    topo->addWidget(tipos);
    layout->addLayout(topo);

    auto* aviso =
        new QLabel(QStringLiteral("Para ordenar, clique no título da coluna desejada."), this);
    aviso->setAlignment(Qt::AlignCenter);
    layout->addWidget(aviso);
    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    // consultarSalao builds six texts per row in this order, so columns and query result change
    // together.
    grid1->setMaxCols(6);
    grid1->setRowTexts(0, {QStringLiteral("Código"), QStringLiteral("D"),
                           QStringLiteral("Descrição do produto"), QStringLiteral("Data"),
                           QStringLiteral("Hora"), QStringLiteral("Terminal")});
    grid1->setColWidth(3, 300);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    const char* const rotulos[] = {"&Listar", "&Imprimir", "&Sair"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(rotulos[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    Command1[1]->setToolTip(QStringLiteral("Selecione para imprimir"));
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &SALAO::listar);
    connect(Command1[1], &QPushButton::clicked, this, &SALAO::imprimir);
    connect(Command1[2], &QPushButton::clicked, this, &QWidget::close);
    connect(Calendar1, &QCalendarWidget::clicked, this, [this](QDate dia) {
        // Only an active second column sends the day to the end date; any other position means the
        // start date. The cell is made active again and focused, so that another click in the
        // calendar corrects the same date.
        const int coluna = GRID2->activeCol() == 2 ? 2 : 1;
        GRID2->setText(1, coluna, dia.toString(QStringLiteral("dd/MM/yyyy")));
        GRID2->setActiveCell(1, coluna);
        GRID2->setFocus();
    });
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    // The sort moves the rows, the highlight with them: it starts again on the cursor's row.
    connect(grid1, &Grid::headingClicked, this, [this](int) {
        grid1->clearColors();
        destaque_.esquecer();
        destaque_.destacar(*grid1, grid1->activeRow());
    });
}

// Several rows can be selected, but one code is returned: that of the last selected row. Row 0
// overrides the rest and gives an empty code, as does no selection at all, and an empty code puts
// no product condition in the query.
QString SALAO::produtoEscolhido() const {
    QString codigo;
    for (int i = 0; i < List1->count(); ++i) {
        if (!List1->item(i)->isSelected()) continue;
        if (i == 0) return {};
        codigo = codigoDaLinhaSalao(List1->item(i)->text());
    }
    return codigo;
}

// The old list is cleared before anything is checked, so after a mistyped date the grid does not
// show rows from an earlier search.
void SALAO::listar() {
    grid1->clear();
    grid1->setMaxRows(0);
    destaque_.esquecer();
    FiltroSalao f;
    std::array<QDate, 2> dias;
    for (int c = 1; c <= 2; ++c) {
        const QString digitado = GRID2->text(1, c).trimmed();
        // An empty cell means today. Otherwise converter_data gives the full date, or an empty
        // text when it cannot read what was typed.
        const QString dia =
            digitado.isEmpty() ? dataNaTela(app_.clock().today()) : converter_data(digitado);
        if (dia.isEmpty()) {
            // A day typed wrong is the operator's to mend, not an error of the program.
            app_.dialogs().warning(QStringLiteral("Data inválida: ") +
                                   digitadoNaMensagem(digitado));
            GRID2->setActiveCell(1, c);
            GRID2->setFocus();
            return;
        }
        // Written back so that the operator sees the date really used, for instance today's in a
        // cell left empty.
        GRID2->setText(1, c, dia);
        dias[size_t(c - 1)] = QDate::fromString(dia, QStringLiteral("dd/MM/yyyy"));
    }
    f.de = dias[0];
    f.ate = dias[1];
    // The hours go on as typed; consultaSalao completes them and reports a bad one through the
    // result.
    f.horaDe = grid3->text(1, 1).trimmed();
    f.horaAte = grid3->text(1, 2).trimmed();
    for (int i = 0; i < 3; ++i)
        if (Option1[size_t(i)]->isChecked()) f.tipo = static_cast<FiltroSalao::Tipo>(i);
    f.produto = produtoEscolhido();

    ResultadoSalao r;
    {
        Ampulheta ampulheta;
        r = consultarSalao(app_.paths(), f);
        grid1->preencher(r.linhas);
    }
    const QString pellaro = QString::fromLatin1(kTituloPellaro);
    // A period across months and an empty result are ordinary outcomes and get a plain message;
    // only Erro is shown as critical. In these cases r.linhas is empty, and so is the grid.
    switch (r.situacao) {
    case ResultadoSalao::Situacao::Listado:
        grid1->setFocus();
        break;
    case ResultadoSalao::Situacao::MesesDiferentes:
        app_.dialogs().message(
            {QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano."),
             pellaro,
             Dialogs::Icon::None,
             Dialogs::Buttons::Ok,
             {}});
        break;
    case ResultadoSalao::Situacao::SemPesquisa:
        app_.dialogs().message(
            {kSemPesquisa, pellaro, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
        break;
    case ResultadoSalao::Situacao::Erro:
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + r.erro);
        break;
    }
}

// Prints the rows in their current order under the window's title. Filter values are not part of
// that title.
void SALAO::imprimir() {
    imprimirgrid(app_, processos_, *grid1, impressaoGrade(QStringLiteral("SALAO/Command1(1)")),
                 windowTitle(), destino_);
}

// Brings the stock window up first and unloads this one last, after which no member is used.
void SALAO::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaSalao);
}

} // namespace kv
