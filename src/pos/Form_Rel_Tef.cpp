/*
 * Lists card sales of a period from the TEF database, filtered by checkout and by debit or credit,
 * and lets the list be printed or exported to Excel. ListarTef() fills the grid and records in
 * pesquisa_ the period and total that belong to it. Imprimir_Tef() and exportarExcel() work from
 * that grid and pesquisa_, not from the filter boxes, so a search must come first and both do
 * nothing before it.
 */
#include "pos/Form_Rel_Tef.h"

#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "pos/relatorio_tef.h"
#include "pos/schema.h"
#include "startup/app.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaRelTef = QStringLiteral("Form_Rel_Tef");
// Key under which membroExcel() is asked for this report's folder, columns and options.
const QString kMembroExcel = QStringLiteral("Form_Rel_Tef/Command1(6)");
const QColor kCancelada(255, 128, 128);

} // namespace

Form_Rel_Tef::Form_Rel_Tef(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaRelTef);
    setWindowTitle(QStringLiteral("Relatório de Vendas Tef"));
    const QDate hoje = app_.clock().today();
    auto* layout = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    // One helper builds the date boxes with their buttons and calendars; the members below just
    // keep its pointers for later use.
    const CaixasPeriodo periodo = caixasPeriodo(this, hoje);
    Text1 = periodo.Text1;
    Command2 = periodo.Command2;
    data_01 = periodo.data_01;
    data_02 = periodo.data_02;
    QGridLayout* datas = periodo.layout;
    filtros->addLayout(datas);

    auto* pdv = new QVBoxLayout;
    pdv->addWidget(new QLabel(QStringLiteral("Número Pdv"), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->addItem(QStringLiteral("(Todos)"));
    for (int n = 1; n <= 9; ++n)
        Combo1->addItem(QString::number(n));
    Combo1->setCurrentIndex(0);
    pdv->addWidget(Combo1);
    pdv->addStretch(1);
    filtros->addLayout(pdv);

    auto* tipos = new QGroupBox(this);
    auto* tiposLayout = new QVBoxLayout(tipos);
    const char* const legendas[] = {"Débito", "Crédito", "Débito e Crédito"};
    // No button is checked at the start, and ListarTef() accepts that.
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = controle<QRadioButton>(tipos, QStringLiteral("Option1(%1)").arg(i),
                                                    QString::fromUtf8(legendas[i]));
        tiposLayout->addWidget(Option1[size_t(i)]);
    }
    filtros->addWidget(tipos);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    grid_pesquisa = controle<Grid>(this, QStringLiteral("grid_pesquisa"));
    grid_pesquisa->setMaxCols(12);
    grid_pesquisa->setRowTexts(
        0, {QStringLiteral("Caixa"), QStringLiteral("Data"), QStringLiteral("Hora"),
            QStringLiteral("Cupom"), QStringLiteral("Controle"), QStringLiteral("Tipo"),
            QStringLiteral("Bandeira"), QStringLiteral("Parcelas"), QStringLiteral("Valor"),
            QStringLiteral("Operador"), QStringLiteral("Supervisor"), QStringLiteral("Situação")});
    grid_pesquisa->setColAlignment(kColunaValorTef, Qt::AlignRight | Qt::AlignVCenter);
    grid_pesquisa->setMaxRows(0);
    layout->addWidget(grid_pesquisa, 1);

    Label6_1 = controle<QLabel>(this, QStringLiteral("Label6(1)"));
    QFont negrito = Label6_1->font();
    negrito.setBold(true);
    Label6_1->setFont(negrito);
    layout->addWidget(Label6_1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The numbers are indexes into Command1, not positions: "&Excel" is 6 and stands before
    // "&Sair", which is 3.
    const std::pair<int, const char*> comandos[] = {
        {0, "&Pesquisar"}, {1, "&Imprimir"}, {6, "&Excel"}, {3, "&Sair"}};
    for (const auto& [i, rotulo] : comandos) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(rotulo));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &Form_Rel_Tef::ListarTef);
    connect(Command1[1], &QPushButton::clicked, this, &Form_Rel_Tef::Imprimir_Tef);
    connect(Command1[6], &QPushButton::clicked, this, &Form_Rel_Tef::exportarExcel);
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);
}

// Checks both dates and runs the query before it touches the grid, so a wrong date or a database
// error leaves the rows of the previous search and their pesquisa_ in place.
void Form_Rel_Tef::ListarTef() {
    Ampulheta ampulheta;
    const std::optional<QDate> de = dataDigitada(Text1[0]->text());
    const std::optional<QDate> ate = dataDigitada(Text1[1]->text());
    if (!de || !ate) {
        // The hourglass lives until the method returns, so it is switched off by hand before a
        // message opens; the catch below does the same.
        ampulheta.desligar();
        app_.dialogs().message({QStringLiteral("Digite uma data valida!"),
                                QStringLiteral("Alerta"),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        Text1[0]->setFocus();
        return;
    }
    Label6_1->clear();

    FiltroTef filtro;
    filtro.de = *de;
    filtro.ate = *ate;
    filtro.caixa = Combo1->currentIndex();
    // With "Débito e Crédito" chosen, or no button at all, filtro.tipo keeps its default value.
    if (Option1[0]->isChecked())
        filtro.tipo = FiltroTef::Tipo::Debito;
    else if (Option1[1]->isChecked())
        filtro.tipo = FiltroTef::Tipo::Credito;

    ResultadoTef r;
    try {
        // The TEF data has its own database, opened read-only for this one query. A failed open is
        // thrown as a DbError so that it shares the handler of a failed query.
        Database tef;
        if (!tef.open(caminhoTef(app_.paths()), Database::Open::ReadOnly))
            throw DbError(tef.lastError());
        // kv:: selects the free function that runs the query; the plain name would find this
        // method.
        r = kv::ListarTef(tef, filtro);
    } catch (const DbError& e) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }

    grid_pesquisa->clear();
    // One row more than the sales, for the total: 3 sales take rows 1 to 3 and the total row 4.
    // With no sales the total alone stands on row 1, so the grid is never empty after a successful
    // search.
    grid_pesquisa->setMaxRows(int(r.linhas.size()) + 1);
    int linha = 0;
    for (const LinhaTef& l : r.linhas) {
        grid_pesquisa->setRowTexts(++linha, l.colunas);
        // Cancelled sales stay in the list and are told apart by their background colour.
        if (l.cancelada) grid_pesquisa->setRowBackColor(linha, kCancelada);
    }
    Label6_1->setText(QStringLiteral("Total de vendas R$ ") + r.total.toString());
    // linha stopped at the last sale, so linha + 1 is the extra row.
    grid_pesquisa->setText(linha + 1, kColunaValorTef, r.total.toString());
    // Keeps the period as it was searched. Dates typed afterwards without a new search do not
    // reach the printed title or the file name.
    pesquisa_ = {de->toString(QStringLiteral("dd/MM/yyyy")),
                 ate->toString(QStringLiteral("dd/MM/yyyy")), Label6_1->text()};
}

void Form_Rel_Tef::Imprimir_Tef() {
    // Fewer than one row means that no search has succeeded yet, and pesquisa_ has nothing to
    // print.
    if (grid_pesquisa->maxRows() < 1) return;
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("Form_Rel_Tef/Imprimir_Tef"));
    cfg.subtitulo = pesquisa_.total;
    const QString titulo = QStringLiteral("Relatório de Vendas TEF  periodo de: ") + pesquisa_.de +
                           QStringLiteral(" até ") + pesquisa_.ate + QLatin1Char(' ');
    // The confirmation appears only when imprimirgrid() returns true.
    if (imprimirgrid(app_, processos_, *grid_pesquisa, cfg, titulo, destino_))
        app_.dialogs().message({QStringLiteral("Impressão ok"),
                                QString::fromLatin1(kTituloTorvaleQX),
                                Dialogs::Icon::Information,
                                Dialogs::Buttons::Ok,
                                {}});
}

void Form_Rel_Tef::exportarExcel() {
    if (grid_pesquisa->maxRows() < 1) return;
    const MembroExcel m = membroExcel(kMembroExcel, app_.state);
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    // A slash cannot stand in a file name, so 01/02/2024 becomes 01_02_2024. The text is taken by
    // value because replace() changes it in place, and pesquisa_ must keep its slashes for the
    // printed title.
    const auto dia = [](QString d) { return d.replace(QLatin1Char('/'), QLatin1Char('_')); };
    e.nome_arquivo = QStringLiteral("relatorio_tef_") + dia(pesquisa_.de) + QStringLiteral("_a_") +
                     dia(pesquisa_.ate);
    e.planilhas = {planilhaDaGrade(QStringLiteral("TEF"), m.colunas, *grid_pesquisa)};
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

// Just unloads this window; no other window is shown from here.
void Form_Rel_Tef::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaRelTef);
}

} // namespace kv
