/*
 * Runs the stock valuation while the window is being built, then gives way to the stock window the
 * first time it is shown. The constructor lays out and connects the controls and ends in passe(),
 * which keeps the outcome in resultado_ and fills the group list and both grids. listar() and
 * recalcular() start from the group chosen in Combo1 and feed the same display helpers as the
 * pass. destaque_ remembers which row is highlighted, so it has to forget that row whenever the
 * rows are replaced or reordered.
 */
#include "stock/POSINV.h"

#include "common/aguarde.h"
#include "common/handover.h"
#include "common/imprimirgrid.h"
#include "common/periodo.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "registers/fornecedores.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// One name serves as the object name, as the key for unloading the window and as the caller's name
// given to the record windows, so a change here reaches all three.
const QString kJanelaPosinv = QStringLiteral("POSINV");
const QString kTituloPosinv = QStringLiteral("Tabela de Preços de Custo");
const QColor kAmareloPosinv(255, 255, 0);

} // namespace

// Building the window already performs the valuation, because passe() is the last statement.
// Constructing a POSINV therefore takes as long as the pass and has its effects, even if the
// window is never shown.
POSINV::POSINV(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaPosinv);
    setWindowTitle(kTituloPosinv);
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Grupo para Listagem...."), this));
    Combo1 = controle<QComboBox>(this, QStringLiteral("Combo1"));
    topo->addWidget(Combo1, 1);
    Command3 = controle<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Listar"));
    Command3->hide();
    topo->addWidget(Command3);
    layout->addLayout(topo);

    auto* dica = new QLabel(QStringLiteral("Duplo clique na linha e coluna desejada para abrir "
                                           "ficha do produto ou fornecedor"),
                            this);
    dica->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    layout->addWidget(dica);
    grid1 = criarGrade(
        this, QStringLiteral("grid1"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Fornecedor"),
         QStringLiteral("P.Custo R$"), QStringLiteral("P.Venda R$"), QStringLiteral("Quantidade"),
         QStringLiteral("Tt.Custo R$"), QStringLiteral("Tt.Venda"), QStringLiteral("Saldo R$")},
        0, {110, 260, 130, 80, 80, 80, 90, 90, 90});
    grid1->setEditable(false);
    layout->addWidget(grid1, 1);

    layout->addWidget(
        new QLabel(QStringLiteral("Até o momento a situação do estoque é a seguinte:"), this));
    grid2 = criarGrade(this, QStringLiteral("grid2"),
                       {QStringLiteral("Total do custo"), QStringLiteral("Total da venda"),
                        QStringLiteral("Saldo"), QStringLiteral("% de lucro")},
                       1);
    grid2->setEditable(false);
    grid2->setMaximumHeight(70);
    layout->addWidget(grid2);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Command1[0] =
        controle<QPushButton>(this, QStringLiteral("Command1(0)"), QStringLiteral("&Imprimir"));
    Command1[2] = controle<QPushButton>(this, QStringLiteral("Command1(2)"),
                                        QStringLiteral("&Reconstruir Listagem"));
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"),
                                     QStringLiteral("Imprimir si&tuação atual do estoque"));
    Command4 = controle<QPushButton>(this, QStringLiteral("Command4"),
                                     QStringLiteral("&Alterar ou Excluir"));
    Command6 =
        controle<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("&Recalcular"));
    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    for (QPushButton* b : {Command1[0], Command1[2], Command2, Command4, Command6, Command1[1]})
        botoes->addWidget(b);
    Command4->hide();
    Command6->hide();
    layout->addLayout(botoes);

    // activated fires only when the user picks an entry. The clear() and addItems() in passe()
    // therefore don't set off a listing.
    connect(Combo1, &QComboBox::activated, this, &POSINV::listar);
    connect(Command3, &QPushButton::clicked, this, &POSINV::listar);
    connect(Command1[2], &QPushButton::clicked, this, &POSINV::listar);
    connect(Command1[0], &QPushButton::clicked, this, &POSINV::imprimirgrid);
    connect(Command2, &QPushButton::clicked, this, &POSINV::imprimirgrid2);
    connect(Command4, &QPushButton::clicked, this, [this] { alterar(grid1->activeCol()); });
    connect(Command6, &QPushButton::clicked, this, &POSINV::recalcular);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    connect(grid1, &Grid::cellDoubleClicked, this, [this](int, int coluna) { alterar(coluna); });
    connect(grid1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid1, linha); });
    // A click on a heading can change the order of the rows, so the remembered row number may now
    // belong to another product. It is dropped first, and then the active row is highlighted
    // afresh.
    connect(grid1, &Grid::headingClicked, this, [this](int) {
        destaque_.esquecer();
        destaque_.destacar(*grid1, grid1->activeRow());
    });

    // This stays last: the pass writes to Combo1, grid1 and grid2, which must exist by then.
    passe();
}

void POSINV::passe() {
    // The time is read once, before any work, so the pass and horaPasse() share a single moment
    // however long the valuation takes.
    hora_ = app_.clock().now().time();
    Ampulheta ampulheta;
    // The bar's steps go one per group of the list.
    qint64 grupos = 0;
    try {
        grupos = app_.mercado().scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPOS")).toLongLong();
    } catch (const DbError&) {
        // The pass itself reports the failure.
    }
    aguarde& espera = janelaAguarde(app_);
    // The waiting window is only borrowed here, so its title is kept and put back once the
    // progress block has ended.
    const QString titulo = espera.windowTitle();
    {
        Progresso progresso(app_, grupos);
        espera.setWindowTitle(QStringLiteral("Aguarde ajuste de estoque"));
        resultado_ = passeValorizacao(app_, hora_);
        for (qint64 i = 0; i < grupos; ++i)
            progresso.avancar();
    }
    espera.setWindowTitle(titulo);

    Combo1->clear();
    Combo1->addItems(resultado_.passe.grupos);
    mostrarLinhas(resultado_.passe.linhasUltimo);
    // The grids show the last group of the pass: its lines above and the last entry of valores
    // below. With no groups valued, calling back() on the empty vector would be undefined, so a
    // default ValorGrupo stands in.
    mostrarTotais(resultado_.passe.valores.empty() ? ValorGrupo{}
                                                   : resultado_.passe.valores.back());
    // Errors of the pass arrive as text in resultado_ and not as an exception. The message comes
    // after the grids are filled, so whatever result there is stands behind it.
    if (!resultado_.erro.isEmpty())
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + resultado_.erro);
}

// Replaces the whole listing. Grid rows count from 1, hence the pre-increment: the first line goes
// to row 1 and r ends equal to linhas.size().
void POSINV::mostrarLinhas(const std::vector<LinhaPosicao>& linhas) {
    grid1->clear();
    destaque_.esquecer();
    grid1->setMaxRows(int(linhas.size()));
    int r = 0;
    for (const LinhaPosicao& l : linhas) {
        // grid1 has nine columns, so only the first nine cells of a line are taken; whatever else
        // celulas carries stays out of the grid.
        grid1->setRowTexts(++r, l.celulas.mid(0, 9));
        // Column 5 is "P.Venda R$": a product on promotion has its sale price marked in yellow.
        if (l.promocao) grid1->setBackColor(r, 5, kAmareloPosinv);
    }
}

void POSINV::mostrarTotais(const ValorGrupo& valor) {
    grid2->clear();
    grid2->setMaxRows(1);
    grid2->setRowTexts(1,
                       {valor.custo.toString(2), valor.venda.toString(2), valor.saldo().toString(2),
                        textoPercentualInventario(valor.percentual())});
}

void POSINV::listar() {
    const QString grupo = Combo1->currentText();
    Ampulheta ampulheta;
    try {
        // The query finishes before either grid is touched, so a database error leaves the
        // previous listing and totals on screen. The totals are then summed from these same lines,
        // which keeps the two grids in agreement.
        const std::vector<LinhaPosicao> linhas = listarGrupoPasse(app_.mercado(), grupo);
        mostrarLinhas(linhas);
        mostrarTotais(somarGrupo(grupo, linhas));
    } catch (const DbError& e) {
        // The hourglass is switched off by hand because the object lives until the end of the
        // method, and the message box would otherwise open under a busy cursor.
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void POSINV::recalcular() {
    try {
        // An empty result leaves the totals as they were. Only grid2 is refreshed here; the
        // product lines in grid1 stay as last listed.
        if (const auto valor =
                recalcularInventario(app_, Combo1->currentText(), app_.clock().now().time()))
            mostrarTotais(*valor);
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void POSINV::imprimirgrid() {
    ImpressaoGrade cfg = impressaoGrade(QStringLiteral("POSINV/imprimirgrid"));
    // The rows the operator selected, as the stock-position window prints them.
    cfg.selecao = ImpressaoGrade::Selecao::Obrigatoria;
    // The kv:: prefix is required: inside the class the plain name finds this member, which hides
    // the free function that does the printing.
    kv::imprimirgrid(app_, processos_, *grid1, cfg, kTituloPosinv, destino_);
}

void POSINV::imprimirgrid2() {
    kv::imprimirgrid(
        app_, processos_, *grid2, impressaoGrade(QStringLiteral("POSINV/imprimirgrid2")),
        QStringLiteral("Posição do estoque em ") + dataNaTela(app_.clock().today()), destino_);
}

// Only the column comes from the caller; the row is always the grid's active one. Column 3 leads
// to the supplier and every other column to the product.
void POSINV::alterar(int coluna) {
    const int linha = grid1->activeRow();
    // Column 1 holds the product code, the key for opening the record, so a row without one is
    // ignored along with a row number outside 1 to maxRows().
    if (linha < 1 || linha > grid1->maxRows() || grid1->text(linha, 1).isEmpty()) return;
    if (coluna != 3) {
        abrir_ficha_produto(app_, kJanelaPosinv, grid1->text(linha, 1));
        // This only asks for a repaint. The cells keep the values they were listed with until
        // listar() or passe() runs again.
        grid1->viewport()->update();
        return;
    }
    const QString fantasia = grid1->text(linha, 3).trimmed();
    try {
        // The row carries the supplier's trade name but not the code, so the code is looked up by
        // name. The search result is narrowed to a name that is equal after trimming and ignoring
        // case: "beta" accepts " BETA " but not "Beta Sul". The first such supplier is opened, and
        // without one nothing happens.
        for (const Fornecedor& f :
             pesquisarFornecedores(app_.mercado(), CampoPesquisaFornecedor::Fantasia, fantasia))
            if (f.fantasia.trimmed().compare(fantasia, Qt::CaseInsensitive) == 0) {
                abrir_ficha_fornecedor(app_, kJanelaPosinv, f.codigo, f.razaosoc);
                return;
            }
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
    }
}

void POSINV::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // Activation: the pass is done, so the window goes and the stock window comes back.
    if (!visible || ativado_) return;
    // The flag is set before the windows are switched, so a further show reaching this method
    // during the switch returns early and doesn't start the switch again.
    ativado_ = true;
    app_.windows().unload(kJanelaPosinv);
    app_.windows().show(QStringLiteral("Estoque"));
}

void POSINV::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("aguarde"));
    app_.windows().unload(kJanelaPosinv);
}

} // namespace kv
