/*
 * Shows the accounts in a three-column grid that can be highlighted, sorted by heading and
 * printed. The constructor builds the controls, connects their signals and only then calls ler(),
 * which empties the grid and fills it from one read of the accounts. Printing works on the grid as
 * it stands, not on a new read, so it follows the rows the operator sees. Leaving by the button or
 * by the title bar unloads the window under one shared name.
 */
#include "finance/cntsalcn.h"

#include "common/imprimirgrid.h"
#include "finance/contas.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace kv {

namespace {

// One name serves as object name, as key for unloading in the window registry and as prefix of the
// print settings, so the three change together.
const QString kJanelaCntsalcn = QStringLiteral("cntsalcn");
// Columns count from 1, as the rows do in ler(): code 1, description 2, balance 3.
constexpr int kSaldo = 3;

} // namespace

cntsalcn::cntsalcn(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(kJanelaCntsalcn);
    setWindowTitle(QStringLiteral("Listagem de Saldos"));
    // With CustomizeWindowHint the window gets only the hints listed: a title and a close button,
    // no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* aviso =
        controle<QLabel>(this, QStringLiteral("Label1"),
                         QStringLiteral("Para ordenar, clique no título da coluna desejada."));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("color: white; background-color: rgb(128, 0, 0)"));
    layout->addWidget(aviso);

    // Column widths follow the font: an average character of 7 pixels gives 56, 280 and 98.
    const int letra = fontMetrics().averageCharWidth();
    GRID1 = criarGrade(
        this, QStringLiteral("GRID1"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Saldo R$")}, 0,
        {8 * letra, 40 * letra, 14 * letra});
    GRID1->setColAlignment(kSaldo, Qt::AlignRight | Qt::AlignVCenter);
    GRID1->setEditable(false);
    layout->addWidget(GRID1, 1);

    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    Command1 = controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Imprimir"));
    Command1->setToolTip(QStringLiteral("Selecione para imprimir"));
    Command2 = controle<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Sair"));
    botoes->addWidget(Command1);
    botoes->addStretch(1);
    botoes->addWidget(Command2);

    connect(Command1, &QPushButton::clicked, this, &cntsalcn::imprimirgrid);
    connect(Command2, &QPushButton::clicked, this, &cntsalcn::sair);
    connect(GRID1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*GRID1, linha); });
    // The sort moves the rows, the highlight with them: it starts again on the cursor's row.
    connect(GRID1, &Grid::headingClicked, this, [this](int) {
        GRID1->clearColors();
        destaque_.esquecer();
        destaque_.destacar(*GRID1, GRID1->activeRow());
    });

    // Last of the set-up, because ler() writes to GRID1 and to the highlight connected above.
    ler();
    resize(620, 460);
}

void cntsalcn::ler() {
    QString falha;
    {
        Ampulheta ampulheta;
        destaque_.esquecer();
        GRID1->clearColors();
        GRID1->clear();
        GRID1->setMaxRows(0);
        try {
            const std::vector<Conta> contas = contasEmOrdemNumerica(app_.mercado());
            GRID1->setMaxRows(int(contas.size()));
            int r = 0;
            // Rows are filled from 1. Code "7" is shown as "00007", and so are "07" and "007".
            for (const Conta& c : contas)
                GRID1->setRowTexts(++r,
                                   {numeroFormatado(c.codigo, 5), c.descricao, c.saldo.toString()});
        } catch (const std::exception& e) {
            // Only kept here: the dialog waits until the inner block has ended and the Ampulheta
            // is gone.
            falha = QString::fromStdString(e.what());
        }
    }
    if (!falha.isEmpty())
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + falha,
                                QString::fromLatin1(kTituloPellaro));
}

void cntsalcn::imprimirgrid() {
    const int ultima = GRID1->maxRows();
    if (ultima < 1) return;
    const std::optional<GridBlock> bloco = GRID1->selectedBlock();
    const int primeira = bloco ? bloco->row : GRID1->activeRow();
    ImpressaoGrade cfg = impressaoGrade(kJanelaCntsalcn + QStringLiteral("/imprimirgrid"));
    cfg.selecao = ImpressaoGrade::Selecao::Calculada;
    // The clamp needs ultima to be at least 1, which the early return ensures; an active row of 0
    // becomes 1.
    cfg.linha_inicial = std::clamp(primeira, 1, ultima);
    cfg.linha_final = ultima;
    // The kv:: is needed: inside the class the plain name finds this method, not the free
    // function.
    kv::imprimirgrid(app_, processos_, *GRID1, cfg, windowTitle().trimmed(), destino_);
}

void cntsalcn::sair() {
    WindowRegistry& janelas = app_.windows();
    janelas.unload(kJanelaCntsalcn);
    janelas.show(QStringLiteral("Estoque"));
}

// Unlike sair(), closing by the title bar does not ask for the stock window.
void cntsalcn::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaCntsalcn);
}

} // namespace kv
