/*
 * Builds the window of a margin listing, runs the listing and prints it. The constructor lays out
 * filters, grid and buttons and wires them. ListarMarkup turns the filters into a FiltroMargem,
 * has calcularMargem work out the result and writes its lines plus a totals row to the grid.
 * Imprimir_markup takes its content from that grid and from Label6[1], so a search has to come
 * first. destaque_ follows the highlighted row and is reset when the rows are replaced or sorted.
 */
#include "pricing/Form_Markup.h"

#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "registers/grupos.h"
#include "startup/app.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Object name, the name closeEvent unloads and the prefix of the print settings' key, so these
// stay equal by sharing the constant.
const QString kJanelaMarkup = QStringLiteral("Form_Markup");
// Has to stay the first entry of Combo1: ListarMarkup recognises it by its index 0, not by this
// text.
const QString kTodosGruposMarkup = QStringLiteral("(Selecione o Grupo)");

} // namespace

Form_Markup::Form_Markup(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaMarkup);
    setWindowTitle(QStringLiteral("Relatorio de margem produtos vendidos "));
    resize(1000, 620);
    const QDate hoje = app_.clock().today();
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    const CaixasPeriodo periodo = caixasPeriodo(this, hoje);
    Text1 = periodo.Text1;
    Command2 = periodo.Command2;
    data_01 = periodo.data_01;
    data_02 = periodo.data_02;
    QGridLayout* datas = periodo.layout;
    filtros->addLayout(datas);

    auto* opcoes = new QVBoxLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(220);
    opcoes->addWidget(Combo1);
    Check1 =
        controle<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("Agrupar produtos"));
    Check2 =
        controle<QCheckBox>(this, QStringLiteral("Check2"), QStringLiteral("Usar custo atual"));
    Check3 =
        controle<QCheckBox>(this, QStringLiteral("Check3"), QStringLiteral("Usar grupo atual"));
    for (QCheckBox* c : {Check1, Check2, Check3})
        opcoes->addWidget(c);
    opcoes->addStretch(1);
    filtros->addLayout(opcoes);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    Label6[0] = controle<QLabel>(this, QStringLiteral("Label6(0)"),
                                 QStringLiteral("Clique no nome da coluna para ordenar"));
    layout->addWidget(Label6[0]);

    grid_pesquisa = controle<Grid>(this, QStringLiteral("grid_pesquisa"));
    grid_pesquisa->setMaxCols(11);
    grid_pesquisa->setRowTexts(
        0, {QStringLiteral("Código Barras"), QStringLiteral("Descrição"), QStringLiteral("Grupo"),
            QStringLiteral("Custo"), QStringLiteral("Venda "), QStringLiteral("QTD Vendida"),
            QStringLiteral("T. Custo"), QStringLiteral("T. Venda"), QStringLiteral("Lucro"),
            QStringLiteral("%Markup"), QStringLiteral("%Margem Rent.")});
    // Widths in characters of the grid's font.
    const double larguras[] = {10, 26.5, 17.37, 8.5, 9.12, 9, 9.12, 8.87, 10.37, 9, 10.87};
    // A digit is wider than the font's average character, and the cells have margins.
    const double caractere =
        QFontMetrics(grid_pesquisa->font()).horizontalAdvance(QLatin1Char('0')) * 1.4;
    // Columns count from 1 and the array from 0, hence c - 1. With a digit 7 pixels wide caractere
    // is 9.8, and the second column gets int(26.5 * 9.8 + 0.5) = int(260.2) = 260 pixels; the 0.5
    // rounds to the nearest pixel instead of cutting off.
    for (int c = 1; c <= 11; ++c) {
        grid_pesquisa->setColWidth(c, int(larguras[c - 1] * caractere + 0.5));
        if (c >= 4) grid_pesquisa->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // No rows until the first search, the state in which Imprimir_markup does nothing.
    grid_pesquisa->setMaxRows(0);
    layout->addWidget(grid_pesquisa, 1);

    Label6[1] = controle<QLabel>(this, QStringLiteral("Label6(1)"));
    QFont negrito = Label6[1]->font();
    negrito.setBold(true);
    Label6[1]->setFont(negrito);
    layout->addWidget(Label6[1]);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The numbers are positions in Command1, not the order on screen: Excel is 6 yet stands before
    // Sair, which is 3. Positions 2, 4 and 5 stay null, so a loop over the whole array has to test
    // the pointers.
    const std::pair<int, const char*> comandos[] = {
        {0, "&Pesquisar"}, {1, "&Imprimir"}, {6, "&Excel"}, {3, "&Sair"}};
    for (const auto& [i, rotulo] : comandos) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(rotulo));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    // "&Excel" (Command1(6)) has no action on this window.
    connect(Command1[0], &QPushButton::clicked, this, &Form_Markup::ListarMarkup);
    connect(Command1[1], &QPushButton::clicked, this, &Form_Markup::Imprimir_markup);
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);
    // A sort moves the rows away from the painted one.
    connect(grid_pesquisa, &Grid::headingClicked, this, [this](int) {
        grid_pesquisa->clearColors();
        // Reset together with the colours, since a row number kept from before the sort would
        // point at another line.
        destaque_.esquecer();
    });
    connect(grid_pesquisa, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid_pesquisa, linha); });
    // Focus events go to the grid, not to this window, so the window sees them only as a filter.
    grid_pesquisa->installEventFilter(this);

    CarregarGrupos();
}

// Refills the list from the start, so a second call doubles nothing; the choice falls back to all
// groups.
void Form_Markup::CarregarGrupos() {
    Combo1->clear();
    Combo1->addItem(kTodosGruposMarkup);
    Combo1->addItems(grupos::descricoes(app_.mercado()));
    Combo1->setCurrentIndex(0);
}

void Form_Markup::alerta(const QString& texto) {
    app_.dialogs().message(
        {texto, QStringLiteral("Alerta"), Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}});
}

// A refused period or a database error returns before the grid is cleared, so the rows of the
// previous search stay on screen.
void Form_Markup::ListarMarkup() {
    Ampulheta ampulheta;
    const std::optional<QDate> de = dataDigitada(Text1[0]->text());
    const std::optional<QDate> ate = dataDigitada(Text1[1]->text());
    // A start after the end would list nothing and pass for a period without sales.
    if (!de || !ate || *de > *ate) {
        // The wait cursor goes off before the message, or it would stay on until the user answers.
        ampulheta.desligar();
        alerta(QStringLiteral("Digite uma data valida!"));
        Text1[0]->setFocus();
        return;
    }
    Label6[1]->clear();

    FiltroMargem filtro;
    filtro.de = *de;
    filtro.ate = *ate;
    // Index 0 stands for all groups and leaves filtro.grupo at its default, as does -1, the index
    // of a combo box without a selection.
    if (Combo1->currentIndex() > 0) filtro.grupo = Combo1->currentText();
    filtro.agrupar = Check1->isChecked();
    filtro.custoAtual = Check2->isChecked();
    filtro.grupoAtual = Check3->isChecked();

    ResultadoMargem r;
    try {
        r = calcularMargem(app_.mercado(), filtro);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        Text1[0]->setFocus();
        return;
    }

    destaque_.esquecer();
    grid_pesquisa->clear();
    const int linhas = int(r.linhas.size());
    // One row more than there are lines, for the totals: 25 lines give 26 rows with the totals in
    // row 26. An empty result still gets its totals row, so maxRows() is then 1 and the grid can
    // be printed.
    grid_pesquisa->setMaxRows(linhas + 1);
    for (int i = 0; i < linhas; ++i)
        grid_pesquisa->setRowTexts(i + 1, celulasMargem(r.linhas[size_t(i)]));
    grid_pesquisa->setRowTexts(linhas + 1, celulasTotais(r));
    Label6[1]->setText(rotuloMargem(r));
    grid_pesquisa->setActiveCell(linhas + 1, 1);
}

// Prints the rows in their present order, sorted or not. Success is announced only when
// imprimirgrid returns true; on false nothing more is said here.
void Form_Markup::Imprimir_markup() {
    if (grid_pesquisa->maxRows() < 1) return;
    // The totals' markup and margin under the store's name, then the period.
    ImpressaoGrade cfg = impressaoGrade(kJanelaMarkup + QStringLiteral("/Imprimir_markup"));
    cfg.subtitulo = Label6[1]->text();
    const QString titulo = QStringLiteral("Relatório de Margem  periodo de: ") + Text1[0]->text() +
                           QStringLiteral(" até ") + Text1[1]->text() + QLatin1Char(' ');
    if (imprimirgrid(app_, processos_, *grid_pesquisa, cfg, titulo, destino_))
        app_.dialogs().message({QStringLiteral("Impressão ok"),
                                QString::fromLatin1(kTituloTorvaleQX),
                                Dialogs::Icon::Information,
                                Dialogs::Buttons::Ok,
                                {}});
}

// The Sair button also ends here, as it is wired to QWidget::close. Unloading comes last, so no
// member is used after the registry has dealt with the window.
void Form_Markup::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaMarkup);
}

bool Form_Markup::eventFilter(QObject* objeto, QEvent* evento) {
    // Away from the grid, no row stays painted.
    if (objeto == grid_pesquisa && evento->type() == QEvent::FocusOut)
        destaque_.destacar(*grid_pesquisa, 0);
    // The base class's answer lets the event go on to the grid; returning true would swallow it.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kv
