/*
 * Searches accounts payable and accounts paid for a period and a choice of accounts, each on its
 * own tab with a summary grid above a detail grid. Both searches run through pesquisar, which
 * checks the input, builds the filter, calls the query it was given and fills the two grids.
 * Clicking a summary row moves the detail grid to the matching row, and the grids can be printed
 * or exported to Excel. codigos_ runs parallel to List1 and turns selected rows into account
 * codes.
 */
#include "finance/RELCONT.h"

#include "common/excel_export.h"
#include "common/imprimirgrid.h"
#include "common/matricial.h"
#include "common/periodo.h"
#include "common/protegido.h"
#include "finance/despesas.h"
#include "finance/relatorio_contabil.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaRelcont = QStringLiteral("RELCONT");

QString tituloRelcont() {
    return QString::fromLatin1(kTituloPellaro);
}

// The amounts read right-aligned.
void alinharValores(Grid& g, int coluna) {
    g.setColAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

RELCONT::RELCONT(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaRelcont);
    // The print methods reuse this title, so the date in it is the day the window was built, not
    // the day of printing.
    setWindowTitle(QStringLiteral("Relatório contábil - ") + dataNaTela(app_.clock().today()));
    auto* layout = new QHBoxLayout(this);

    auto* lado = new QVBoxLayout;
    auto* periodo = new QGridLayout;
    const char* const rotulos[] = {"Período de:", "até"};
    for (int i = 0; i < 2; ++i) {
        Text1[size_t(i)] = controle<QLineEdit>(this, QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setMaximumWidth(100);
        Text1[size_t(i)]->installEventFilter(this);
        periodo->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), i, 0);
        periodo->addWidget(Text1[size_t(i)], i, 1);
    }
    lado->addLayout(periodo);
    lado->addWidget(new QLabel(QStringLiteral("Selecionar:"), this));
    List1 = controle<QListWidget>(this, QStringLiteral("List1"));
    // Several accounts can be selected at once; the selectAll connection below also depends on a
    // mode that allows this.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setFont(fonteFixa(9.75));
    lado->addWidget(List1, 1);
    auto* selecao = new QHBoxLayout;
    const char* const selecionar[] = {"&Todas", "Nen&huma"};
    for (int i = 0; i < 2; ++i) {
        Command2[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command2(%1)").arg(i),
                                                    QString::fromUtf8(selecionar[i]));
        selecao->addWidget(Command2[size_t(i)]);
    }
    lado->addLayout(selecao);
    auto* ordem = new QGroupBox(QStringLiteral("Ordenar por"), this);
    auto* ordemLayout = new QVBoxLayout(ordem);
    const char* const ordens[] = {"Data e conta", "Conta e data"};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = controle<QRadioButton>(ordem, QStringLiteral("Option1(%1)").arg(i),
                                                    QString::fromUtf8(ordens[i]));
        ordemLayout->addWidget(Option1[size_t(i)]);
    }
    // One order is checked from the start. pesquisar looks only at Option1[1], so this choice
    // means porConta is false.
    Option1[0]->setChecked(true);
    lado->addWidget(ordem);
    Command1[4] =
        controle<QPushButton>(this, QStringLiteral("Command1(4)"), QStringLiteral("&Sair"));
    lado->addWidget(Command1[4]);
    layout->addLayout(lado);

    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 1);

    // Tab "Contas a pagar".
    auto* pagar = new QWidget(SSTab1);
    auto* pagarLayout = new QVBoxLayout(pagar);
    GRID1 = criarGrade(pagar, QStringLiteral("GRID1"),
                       {QStringLiteral("Data"), QStringLiteral("Conta"), QStringLiteral("Valores")},
                       0, {90, 300, 100});
    grid2 = criarGrade(pagar, QStringLiteral("grid2"),
                       {QStringLiteral("Data"), QStringLiteral("Conta"),
                        QStringLiteral("Descrição"), QStringLiteral("Valores")},
                       0, {90, 220, 320, 100});
    // Columns count from 1: the amounts are the third heading of GRID1 and the fourth of grid2.
    alinharValores(*GRID1, 3);
    alinharValores(*grid2, 4);
    auto* botoesPagar = new QHBoxLayout;
    const std::pair<int, const char*> nomesPagar[] = {
        {0, "Pesq&uisar"}, {2, "Imprimir"}, {3, "&Imprimir abaixo"}};
    for (const auto& [i, texto] : nomesPagar) {
        Command1[size_t(i)] = controle<QPushButton>(pagar, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(texto));
        botoesPagar->addWidget(Command1[size_t(i)]);
    }
    // Command3 serves both tabs: 5 and 6 export the payable grids here, while 0 to 4 sit on the
    // paid tab.
    for (const auto& [i, texto] :
         {std::pair<int, const char*>{5, "<<p/Excel"}, {6, "abaixo p/Excel"}}) {
        Command3[size_t(i)] = controle<QPushButton>(pagar, QStringLiteral("Command3(%1)").arg(i),
                                                    QString::fromUtf8(texto));
        botoesPagar->addWidget(Command3[size_t(i)]);
    }
    pagarLayout->addWidget(GRID1, 1);
    pagarLayout->addWidget(grid2, 2);
    pagarLayout->addLayout(botoesPagar);
    SSTab1->addTab(pagar, QStringLiteral("Contas a pagar"));

    // Tab "Contas pa&gas".
    auto* pagas = new QWidget(SSTab1);
    auto* pagasLayout = new QVBoxLayout(pagas);
    grid3 = criarGrade(pagas, QStringLiteral("grid3"),
                       {QStringLiteral("Data"), QStringLiteral("Código"), QStringLiteral("Conta"),
                        QStringLiteral("Valores")},
                       0, {90, 60, 240, 100});
    GRID4 = criarGrade(pagas, QStringLiteral("GRID4"),
                       {QStringLiteral("Data"), QStringLiteral("Cód."), QStringLiteral("Conta"),
                        QStringLiteral("Valores"), QStringLiteral("Descrição")},
                       0, {90, 50, 200, 100, 420});
    // Both paid grids have the amount in column 4, because GRID4 puts the description after it, in
    // column 5. The column lists in imprimirgridpagas rely on this order.
    alinharValores(*grid3, 4);
    alinharValores(*GRID4, 4);
    auto* botoesPagas = new QHBoxLayout;
    const std::pair<int, const char*> nomesPagas[] = {{0, "Pesquisar"},
                                                      {2, "Imp&rimir"},
                                                      {3, "Im&primir abaixo"},
                                                      {1, "<<p/Excel"},
                                                      {4, "abaixo p/Excel"}};
    for (const auto& [i, texto] : nomesPagas) {
        Command3[size_t(i)] = controle<QPushButton>(pagas, QStringLiteral("Command3(%1)").arg(i),
                                                    QString::fromUtf8(texto));
        botoesPagas->addWidget(Command3[size_t(i)]);
    }
    pagasLayout->addWidget(grid3, 1);
    pagasLayout->addWidget(GRID4, 2);
    pagasLayout->addLayout(botoesPagas);
    SSTab1->addTab(pagas, QStringLiteral("Contas pa&gas"));
    // Tab indexes follow the addTab calls, so the window opens on the paid accounts.
    SSTab1->setCurrentIndex(1);

    connect(Command2[0], &QPushButton::clicked, List1, &QListWidget::selectAll);
    connect(Command2[1], &QPushButton::clicked, List1, &QListWidget::clearSelection);
    connect(Command1[4], &QPushButton::clicked, this, [this] { sair(); });
    connect(Command1[0], &QPushButton::clicked, this,
            [this] { protegido([this] { pesquisarPagar(); }); });
    connect(Command3[0], &QPushButton::clicked, this,
            [this] { protegido([this] { pesquisarPagas(); }); });
    connect(Command1[2], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgrid(1); }); });
    connect(Command1[3], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgrid(2); }); });
    connect(Command3[2], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgridpagas(1); }); });
    connect(Command3[3], &QPushButton::clicked, this,
            [this] { protegido([this] { imprimirgridpagas(2); }); });
    connect(Command3[5], &QPushButton::clicked, this,
            [this] { protegido([this] { p_excellg1(); }); });
    connect(Command3[6], &QPushButton::clicked, this,
            [this] { protegido([this] { p_excellg2(); }); });
    connect(Command3[1], &QPushButton::clicked, this,
            [this] { protegido([this] { p_excellg3(); }); });
    connect(Command3[4], &QPushButton::clicked, this,
            [this] { protegido([this] { p_excellg4(); }); });
    connect(GRID1, &Grid::cellClicked, this,
            [this] { protegido([this] { resumoClicado(*GRID1, *grid2); }); });
    connect(grid3, &Grid::cellClicked, this,
            [this] { protegido([this] { resumoClicado(*grid3, *GRID4); }); });

    {
        Ampulheta ampulheta;
        // Filling List1 and codigos_ in the same loop keeps them aligned: the code at position n
        // belongs to row n. Sorting the list, or adding an entry to only one of them, would make
        // pesquisar filter by the wrong accounts.
        protegido([this] {
            for (const Despesa& d : despesas(app_.mercado())) {
                const QString item = itemDespesa(d.codigo, d.descricao);
                List1->addItem(item);
                codigos_ << codigoDoItemDespesa(item);
            }
        });
    }
    resize(1100, 680);
}

void RELCONT::protegido(const std::function<void()>& acao) {
    // The kv:: is needed: inside the class the plain name finds this member, which would then call
    // itself.
    kv::protegido(app_.dialogs(), tituloRelcont(), acao);
}

QString RELCONT::loja() const {
    return app_.state.item(1).trimmed();
}

bool RELCONT::eventFilter(QObject* objeto, QEvent* evento) {
    // The conversion happens as a box loses focus. The event is then passed on to the base class
    // instead of being swallowed, because the box needs it for its own focus handling.
    if (evento->type() == QEvent::FocusOut)
        for (QLineEdit* campo : Text1)
            if (objeto == campo) converterDataDaCaixa(app_.dialogs(), campo);
    return QWidget::eventFilter(objeto, evento);
}

void RELCONT::closeEvent(QCloseEvent* evento) {
    evento->accept();
    sair();
}

// Reached both from the exit button, which calls it directly, and from closeEvent, so either way
// of leaving ends at the stock window.
void RELCONT::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.unload(kJanelaRelcont);
    janelas.show(QStringLiteral("Estoque"));
}

void RELCONT::pesquisarPagar() {
    // The last two arguments are the amount columns of the summary and the detail, where preencher
    // puts the active cell.
    pesquisar(
        *GRID1, *grid2,
        [this](const FiltroContabil& f) { return pesquisarContasPagar(app_.mercado(), f); },
        &linhasResumoPagar, &linhasDetalhePagar, 3, 4);
}

void RELCONT::pesquisarPagas() {
    // The paid summary has a code column before the account name, so its amounts are in column 4,
    // not 3 as on the payable tab.
    pesquisar(
        *grid3, *GRID4,
        [this](const FiltroContabil& f) { return pesquisarContasPagas(app_.mercado(), f); },
        &linhasResumoPagas, &linhasDetalhePagas, 4, 4);
}

// Shared by both tabs; the caller supplies the grids, the query, the row builders and the amount
// columns. Missing dates, a reversed period or an empty selection each return before the grids are
// touched, so the previous result stays on screen.
void RELCONT::pesquisar(Grid& resumo, Grid& detalhe,
                        const std::function<ResultadoContabil(const FiltroContabil&)>& busca,
                        std::vector<QStringList> (*linhasResumo)(const ResultadoContabil&),
                        std::vector<QStringList> (*linhasDetalhe)(const ResultadoContabil&),
                        int valoresResumo, int valoresDetalhe) {
    // The period as leaving its boxes leaves it, also when the cursor never was in them.
    for (QLineEdit* campo : Text1)
        converterDataDaCaixa(app_.dialogs(), campo);
    if (Text1[0]->text().isEmpty() || Text1[1]->text().isEmpty()) {
        // No title of its own: the program's.
        app_.dialogs().message({QStringLiteral("Preciso das datas para pesquisar."),
                                {},
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    FiltroContabil f;
    f.de = dataDigitada(Text1[0]->text()).value_or(QDate());
    f.ate = dataDigitada(Text1[1]->text()).value_or(QDate());
    // A period from 10 May to 1 May empties both boxes and puts the cursor in the first. Equal
    // dates pass and give a period of one day.
    if (f.de > f.ate) {
        Text1[0]->clear();
        Text1[1]->clear();
        Text1[0]->setFocus();
        return;
    }
    // The row number is also the index into codigos_: with rows 0 and 2 selected, f.contas gets
    // the codes at positions 0 and 2.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected()) f.contas << codigos_.value(i);
    if (f.contas.isEmpty()) {
        app_.dialogs().message(
            {QStringLiteral("Precisa selecionar ao menos uma conta na listagem ao lado"),
             {},
             Dialogs::Icon::None,
             Dialogs::Buttons::Ok,
             {}});
        return;
    }
    // With 12 accounts listed, 12 selected gives true and 11 gives false. An empty list cannot get
    // this far, since f.contas would be empty too.
    f.todas = f.contas.size() == List1->count();
    f.porConta = Option1[1]->isChecked();

    Ampulheta ampulheta;
    // Both grids are emptied before the query runs, so if it throws, no rows of an earlier period
    // remain under the new dates.
    resumo.setMaxRows(0);
    detalhe.setMaxRows(0);
    const ResultadoContabil r = busca(f);
    preencher(resumo, linhasResumo(r), valoresResumo);
    preencher(detalhe, linhasDetalhe(r), valoresDetalhe);
}

void RELCONT::preencher(Grid& grade, const std::vector<QStringList>& linhas, int colunaValores) {
    grade.clear();
    // This is the grid's own method taking just the rows, not a recursive call. The builder must
    // put the total last, because the final row is made active: 8 rows with amounts in column 4
    // select cell (8, 4).
    grade.preencher(linhas);
    // The total row is the active one.
    grade.setActiveCell(grade.maxRows(), colunaValores);
}

// Finds the first detail row with the same date and the same second column as the clicked summary
// row. That column is the account name on the payable tab and the account code on the paid tab.
// The displayed texts are compared, so both grids of a pair must write these two columns alike.
// Without a match the detail grid stays where it is.
void RELCONT::resumoClicado(const Grid& resumo, Grid& detalhe) {
    const int linha = resumo.activeRow();
    // Row 0 holds the headings, so a row below 1 has nothing to look up.
    if (linha < 1 || linha > resumo.maxRows() || detalhe.maxRows() == 0) return;
    const QString data = resumo.text(linha, 1);
    const QString conta = resumo.text(linha, 2);
    for (int r = 1; r <= detalhe.maxRows(); ++r)
        if (detalhe.text(r, 1) == data && detalhe.text(r, 2) == conta) {
            detalhe.setActiveCell(r, 1);
            return;
        }
}

void RELCONT::imprimirgrid(int grade) {
    const Grid& g = grade == 1 ? *GRID1 : *grid2;
    if (g.maxRows() == 0) return;
    ImpressaoGrade cfg = impressaoGrade(kJanelaRelcont + QStringLiteral("/imprimirgrid"));
    cfg.linha_loja = loja() + QStringLiteral(" Contas a pagar");
    // Only the detail grid names another matrix layout; the summary keeps what impressaoGrade
    // returned.
    if (grade == 2) cfg.membro_matricial = QStringLiteral("RELCONT/MATRICIAL2");
    kv::imprimirgrid(app_, processos_, g, cfg, windowTitle(), destino_);
}

void RELCONT::imprimirgridpagas(int grade) {
    const Grid& g = grade == 1 ? *grid3 : *GRID4;
    if (g.maxRows() == 0) return;
    RunState& s = app_.state;
    // The summary carries "Contas pagas" in its title. On the ordinary print path further down,
    // the detail carries it in the store line instead, so each of those printouts says it once.
    const QString tituloImpresso =
        grade == 1 ? windowTitle() + QStringLiteral(" Contas pagas") : windowTitle();
    if (s.itemSim(51)) {
        // The matrix layouts are the payables grids' ones: the paid grids hand them their date,
        // account name, (description) and amount.
        LayoutMatricial layout = layoutMatricial(grade == 1 ? QStringLiteral("RELCONT/MATRICIAL")
                                                            : QStringLiteral("RELCONT/MATRICIAL2"),
                                                 s);
        // Entry i is the grid column printed at layout position i. Column 2, the code, is left out
        // both times, and 1, 3, 5, 4 moves GRID4's description ahead of its amount.
        const QList<int> colunas = grade == 1 ? QList<int>{1, 3, 4} : QList<int>{1, 3, 5, 4};
        // Stopping at the shorter of the two lists keeps a layout with fewer columns from being
        // overrun; any further layout columns keep their own setting.
        for (int i = 0; i < layout.colunas.size() && i < colunas.size(); ++i)
            layout.colunas[i].coluna_grade = colunas.at(i);
        // The range runs from row 1 to the last, so the total is printed too. These three values
        // live in the shared run state and are set before MATRICIAL is called.
        s.linha_inicial_impressao = 1;
        s.linha_final_impressao = g.maxRows();
        s.form_chamador = tituloImpresso;
        // The lambdas hold g by reference and read its cells when called, with row 0 giving the
        // headings. The source is therefore valid only while the grid exists, and it shows the
        // grid's contents at that moment.
        const FonteMatricial fonte{1, g.maxRows(), [&g](int r, int c) { return g.text(r, c); },
                                   [&g](int c) { return g.text(0, c); }};
        MATRICIAL(app_, processos_, layout, tituloImpresso, fonte);
        return;
    }
    ImpressaoGrade cfg = impressaoGrade(kJanelaRelcont + QStringLiteral("/imprimirgridpagas"));
    cfg.linha_loja = grade == 1 ? loja() : loja() + QStringLiteral(" Contas pagas");
    kv::imprimirgrid(app_, processos_, g, cfg, tituloImpresso, destino_);
}

void RELCONT::exportar(const QString& membro, const QString& prefixo, const Grid& grade) {
    // membro selects the export settings for one grid, such as "RELCONT/p_excellg1": folder,
    // columns, and whether earlier files are deleted and a completion notice is shown.
    const MembroExcel m = membroExcel(kJanelaRelcont + QLatin1Char('/') + membro, app_.state);
    // The dates come from the boxes as they stand at export, not from the last search. They go
    // into both the file name and the sheet name.
    const QString de = Text1[0]->text().trimmed();
    const QString ate = Text1[1]->text().trimmed();
    ExportacaoExcel e;
    e.pasta = m.pasta;
    e.nome_arquivo = nomePlanilhaContabil(prefixo, de, ate, loja());
    e.apagar_anteriores = m.apagar_anteriores;
    e.mostrar_pronto = m.mostrar_pronto;
    e.planilhas << planilhaDaGrade(nomeFolhaContabil(de, ate), m.colunas, grade);
    p_excell(e, app_.paths(), app_.dialogs(), processos_);
}

void RELCONT::p_excellg1() {
    // Both payable exports use the prefix CT_A_PG_DE_ and differ in the grid and in the member
    // whose settings apply.
    exportar(QStringLiteral("p_excellg1"), QStringLiteral("CT_A_PG_DE_"), *GRID1);
}

void RELCONT::p_excellg2() {
    exportar(QStringLiteral("p_excellg2"), QStringLiteral("CT_A_PG_DE_"), *grid2);
}

void RELCONT::p_excellg3() {
    // The paid exports use CT_PG_DE_, which keeps their file names apart from the payable ones for
    // the same period and store.
    exportar(QStringLiteral("p_excellg3"), QStringLiteral("CT_PG_DE_"), *grid3);
}

void RELCONT::p_excellg4() {
    exportar(QStringLiteral("p_excellg4"), QStringLiteral("CT_PG_DE_"), *GRID4);
}

} // namespace kv
