/*
 * Lets the operator edit the quotation models in a grid that has a tick and a name on each row.
 * The constructor builds the grid and its rules, then carregar fills it and keeps what it read in
 * lidos_. Command1_Click turns the grid rows into models and hands them to the save together with
 * lidos_, so that models changed elsewhere are noticed. carregar is also passed along as the step
 * that refreshes the grid.
 */
#include "pricing/COTACOES.h"

#include "common/conflito.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/window_registry.h"
#include "pricing/cotacao.h"
#include "product/ficha_produto.h"
#include "startup/app.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr int kColunaUsando = 1;
constexpr int kColunaNome = 2;
// Empty rows below the models, for new names.
constexpr int kLinhasLivres = 10;

} // namespace

COTACOES::COTACOES(App& app, ProcessRunner&, QWidget* parent) : QWidget(parent), app_(app) {
    // Command1_Click unloads the window by this name, so it has to stay the one the window
    // registry knows.
    setObjectName(QStringLiteral("COTACOES"));
    setWindowTitle(QStringLiteral("Manutenção das Cotações"));
    auto* layout = new QVBoxLayout(this);
    GRID1 = criarGrade(this, QStringLiteral("GRID1"),
                       {QStringLiteral("Usando"), QStringLiteral("Descrição da Cotação")}, 0,
                       {60, 360});
    GRID1->setColType(kColunaUsando, CellType::CheckBox);
    GRID1->setSortOnHeadingClick(false);
    layout->addWidget(GRID1, 1);
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    Command1 =
        controle<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Gravar e sair"));
    botoes->addStretch(1);
    botoes->addWidget(Command1);

    GRID1->setEditable(podeGravarFicha(app_.state));
    // Unticking returns at once, so the operator may leave no model in use. Ticking row 3 while
    // row 1 is ticked clears row 1.
    connect(GRID1, &Grid::checkToggled, this, [this](int linha, int, bool marcado) {
        if (!marcado) return;
        for (int r = 1; r <= GRID1->maxRows(); ++r)
            if (r != linha && GRID1->isChecked(r, kColunaUsando))
                GRID1->setChecked(r, kColunaUsando, false);
    });
    // A name typed into the last row opens another one below it.
    connect(GRID1, &Grid::cellChanged, this, [this](int linha, int coluna) {
        if (coluna == kColunaNome && linha == GRID1->maxRows() &&
            !GRID1->text(linha, coluna).trimmed().isEmpty())
            GRID1->setMaxRows(linha + 1);
    });
    connect(Command1, &QPushButton::clicked, this, &COTACOES::Command1_Click);

    carregar();
    resize(480, 400);
}

void COTACOES::carregar() {
    QList<ModeloCotacao> modelos;
    try {
        modelos = lerModelos(app_.mercado());
        lidos_ = modelos;
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                QString::fromLatin1(kTituloPellaro));
    }
    GRID1->clear();
    // Three models give 13 rows; after a failed read the list is empty and 10 blank rows remain.
    GRID1->setMaxRows(int(modelos.size()) + kLinhasLivres);
    // With stored flags 0, 1, 1 the rows get 0, 1, 0, so the grid starts with one tick at most
    // whatever was stored.
    bool emUso = false;
    for (int i = 0; i < modelos.size(); ++i) {
        // Only the first model ticked is the one in use.
        const bool usando = modelos.at(i).usando && !emUso;
        emUso = emUso || usando;
        GRID1->setRowTexts(
            i + 1, {usando ? QStringLiteral("1") : QStringLiteral("0"), modelos.at(i).nome});
    }
    for (int r = int(modelos.size()) + 1; r <= GRID1->maxRows(); ++r)
        GRID1->setChecked(r, kColunaUsando, false);
}

void COTACOES::Command1_Click() {
    Dialogs& dialogos = app_.dialogs();
    if (!podeGravarFicha(app_.state)) {
        dialogos.warning(QString::fromUtf8(kSemPermissaoFicha),
                         QString::fromLatin1(kTituloPellaro));
        return;
    }
    QList<ModeloCotacao> modelos;
    // Rows without a name go along too; nothing is filtered at this point.
    for (int r = 1; r <= GRID1->maxRows(); ++r)
        modelos.push_back({GRID1->text(r, kColunaNome), GRID1->isChecked(r, kColunaUsando)});
    if (!gravarConferido(
            dialogos, QString::fromLatin1(kTituloPellaro),
            [&] { return gravarModelos(app_.mercado(), modelos, lidos_); }, [this] { carregar(); },
            Dialogs::Icon::Critical))
        return;
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(objectName());
}

} // namespace kv
