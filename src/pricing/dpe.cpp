/*
 * Lets the operator name the extra price kinds in a small grid and stores them on the way out.
 * Form_Load fills the grid and keeps the names as read; Command1_Click rebuilds the list from the
 * grid and hands both to the save, which compares them with what is stored. A failed read clears
 * lido_, and that flag is what keeps the exit button from storing an unread list.
 */
#include "pricing/dpe.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "pricing/nomes_tipos_preco.h"
#include "registers/cadastros.h"
#include "registers/lista_ordenada.h"
#include "registers/motivos.h"
#include "registers/tipos_de_preco.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Serves as object name and as the key given to the window registry, so both unload calls must use
// it.
const QString kJanelaDpe = QStringLiteral("dpe");

} // namespace

dpe::dpe(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaDpe);
    setWindowTitle(QStringLiteral("Descriçao dos preços especiais"));
    GRID1 =
        criarGrade(this, QStringLiteral("GRID1"), {QStringLiteral("Descrição")}, kLinhasDpe, {300});
    // An operator who only looks cannot change the names, and "&Sair" then stores nothing.
    GRID1->setEditable(podeGravarCadastros(app_.state));
    GRID1->setSortOnHeadingClick(false);
    const int tamanho = tamanhoNomeTipoPreco();
    // The limit is set on each editor as it opens; a size of 0 or less sets none.
    GRID1->setPreparaEditor([tamanho](QLineEdit* editor, int) {
        if (tamanho > 0) editor->setMaxLength(tamanho);
    });
    // The grid's own heading sort is off, so this handler does the sorting. Rows move under the
    // highlight, so it is forgotten and drawn again on the active row.
    connect(GRID1, &Grid::headingClicked, this, [this](int c) {
        ordenarVaziasAbaixo(*GRID1, c);
        destaque_.esquecer();
        destaque_.destacar(*GRID1, GRID1->activeRow());
    });
    connect(GRID1, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*GRID1, linha); });

    Command1 = new QPushButton(QStringLiteral("&Sair"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &dpe::Command1_Click);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GRID1);
    layout->addLayout(botoes);
    resize(360, 220);
    // Last, since it writes to the finished grid.
    Form_Load();
}

void dpe::Form_Load() {
    // Also runs as the reload handed to the save, so it starts from an empty grid.
    GRID1->clear();
    destaque_.esquecer();
    try {
        lidos_ = tiposPrecosEspeciais(app_.mercado());
    } catch (const DbError& e) {
        app_.dialogs().warning(QStringLiteral("Ocorreu o erro: ") + e.message(),
                               QString::fromUtf8(kTituloPellaro));
        // Nothing read, nothing to store: "&Sair" only closes.
        lido_ = false;
        GRID1->setEditable(false);
        return;
    }
    lido_ = true;
    // The list counts from 0 and the grid from 1.
    for (int i = 0; i < lidos_.size() && i < kLinhasDpe; ++i)
        GRID1->setText(i + 1, 1, lidos_.at(i));
    // Names past the grid's rows are not shown, and the save keeps them as they are.
    if (lidos_.size() > kLinhasDpe)
        app_.dialogs().info(avisoListaMaiorQueGrade(QStringLiteral("preços especiais"),
                                                    int(lidos_.size()), kLinhasDpe),
                            QString::fromUtf8(kTituloPellaro));
    GRID1->setActiveCell(1, 1);
    destaque_.destacar(*GRID1, 1);
}

void dpe::Command1_Click() {
    if (lido_ && podeGravarCadastros(app_.state)) {
        QStringList nomes;
        for (int r = 1; r <= GRID1->maxRows(); ++r)
            nomes << GRID1->text(r, 1);
        // Names beyond the fourth never reach the grid, so they are added back from the list as
        // read; without them the save would drop them.
        nomes = entradasAteVazia(nomes) + alemDaGrade(lidos_, kLinhasDpe);
        // On a failure the old names stay stored and the window keeps what was typed.
        if (!gravarConferido(
                app_.dialogs(), QString::fromUtf8(kTituloPellaro),
                [&] {
                    // Lives only inside the lambda, so the hourglass covers the write alone.
                    Ampulheta ampulheta;
                    return gravarNomesTiposPreco(app_.mercado(), lidos_, nomes);
                },
                [this] { Form_Load(); }))
            return;
    }
    // Reached after a good save, or directly when there was nothing to store or no permission to
    // store it.
    descarregar();
    app_.windows().show(QStringLiteral("Estoque"));
}

void dpe::descarregar() {
    hide();
    app_.windows().unload(kJanelaDpe);
}

// Goes straight to the unload without passing through Command1_Click, so typed names are dropped.
void dpe::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaDpe);
}

} // namespace kv
