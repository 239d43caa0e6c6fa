/*
 * Shows a text report one line to a grid row and prints from that grid. escolherArquivo asks for
 * the file and linhasRelatorioX turns it into lines; the grid is then their only holder, so
 * imprimir goes back to no file. Choosing another file replaces the rows.
 */
#include "pos/RELATX.h"

#include "common/imprimirgrid.h"
#include "platform/controles.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "pos/relatorio_x.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Used both as the object name and as the name to unload on closing; the two must stay equal.
const QString kJanelaRelatx = QStringLiteral("RELATX");

} // namespace

RELATX::RELATX(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaRelatx);
    setWindowTitle(QStringLiteral("Relatórios X"));
    auto* layout = new QVBoxLayout(this);

    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(1);
    grid1->setMaxRows(0);
    grid1->setSortOnHeadingClick(false);
    // The operator picks the lines to print, apart with Ctrl+click or together with Shift.
    grid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The checkouts lay their reports out in fixed-width columns.
    grid1->setFont(fonteFixa());
    // The single column takes the full width of the grid.
    grid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // The order here fixes the indexes of Command1, which the connections below and the print key
    // "RELATX/Command1(1)" count on.
    const char* const rotulos[] = {"&Escolher arquivo", "&Imprimir", "&Sair"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = controle<QPushButton>(this, QStringLiteral("Command1(%1)").arg(i),
                                                    QString::fromUtf8(rotulos[i]));
        botoes->addWidget(Command1[size_t(i)]);
    }
    layout->addLayout(botoes);

    connect(Command1[0], &QPushButton::clicked, this, &RELATX::escolherArquivo);
    connect(Command1[1], &QPushButton::clicked, this, &RELATX::imprimir);
    connect(Command1[2], &QPushButton::clicked, this, &QWidget::close);
}

void RELATX::escolherArquivo() {
    const QString caminho = app_.dialogs().openFileName(
        QStringLiteral("Escolha o arquivo do X"), app_.paths().resolve(QStringLiteral("DADOS")),
        QStringLiteral("*.RLX (*.RLX *.rlx)"));
    // A cancelled dialog leaves the report already listed untouched.
    if (caminho.isEmpty()) return;
    const QStringList linhas = linhasRelatorioX(caminho);
    grid1->clear();
    // The rows must exist before they are filled. setText counts them from 1, row 0 being the
    // headings, hence the increment before use; a file without lines leaves the grid empty.
    grid1->setMaxRows(int(linhas.size()));
    int linha = 0;
    for (const QString& l : linhas)
        grid1->setText(++linha, 1, l);
}

void RELATX::imprimir() {
    // The grid goes whole, carrying its own selection; no list of chosen lines is kept in this
    // class.
    imprimirgrid(app_, processos_, *grid1, impressaoGrade(QStringLiteral("RELATX/Command1(1)")),
                 windowTitle(), destino_);
}

void RELATX::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaRelatx);
}

} // namespace kv
