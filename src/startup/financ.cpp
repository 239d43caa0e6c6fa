/*
 * Builds the finance main window and routes its menu. The constructor lays out the labels, builds
 * the menu bar from a table and connects its entries to executar, which handles the stock
 * hand-over and the exit itself and passes the rest to abrirItem. Rule bits kept with the menu
 * items decide what is enabled: carregar applies the operator's level once, and habilitarPorLinhas
 * later follows whether a table has rows. Entering and leaving are both written to the audit file.
 */
#include "startup/financ.h"

#include "platform/ampulheta.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/audit.h"
#include "startup/utilities.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kv {

financ::financ(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setWindowTitle(QStringLiteral("(C)Controle Financeiro"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label6 = new QLabel(central);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont grande = Label6->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label6->setFont(grande);
    usuario = new QLabel(central);
    usuario->setObjectName(QStringLiteral("usuario"));
    revenda = new QLabel(textoRevenda(app_.item(21)), central);
    revenda->setObjectName(QStringLiteral("revenda"));
    Frame1 = new QFrame(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Label2 = new QLabel(QStringLiteral("Carregando Estoque"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    (new QVBoxLayout(Frame1))->addWidget(Label2, 0, Qt::AlignCenter);
    Frame1->hide();
    layout->addStretch();
    layout->addWidget(Label6, 0, Qt::AlignCenter);
    layout->addWidget(Frame1, 0, Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(usuario);
    layout->addWidget(revenda);
    setCentralWidget(central);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(800, 560);

    menu_ = construirMenu(menuBar(), menuFinanceiro());
    // The lambda keeps a pointer to the menu item, not a copy, so the items must live as long as
    // the window's actions.
    for (auto it = menu_.itens.cbegin(); it != menu_.itens.cend(); ++it) {
        const ItemMenu* item = it.value();
        connect(menu_.acao(it.key()), &QAction::triggered, this, [this, item] { executar(*item); });
    }
    if (QMenu* salarios = menu_.acao(QStringLiteral("&Salários"))->menu())
        connect(salarios, &QMenu::aboutToShow, this, &financ::abrindoSalarios);

    // Runs last because it fills labels and disables actions that must already exist.
    carregar();
}

void financ::carregar() {
    RunState& s = app_.state;
    Label6->setText(app_.item(1));
    usuario->setText(s.nome_operador);
    // Only the last character of the rights counts: "103" gives level 1 and "110" gives level 0.
    // An acesso_financeiro of 2 then raises the level to 1 whatever the rights say.
    s.nivel_operador = valorInteiro(s.direitos_operador_2.right(1)) != 0 ? 1 : 0;
    if (s.acesso_financeiro == 2) s.nivel_operador = 1;
    if (s.nivel_operador == 0)
        for (auto it = menu_.itens.cbegin(); it != menu_.itens.cend(); ++it)
            if (it.value()->regras & regra::N0) menu_.acao(it.key())->setEnabled(false);
    gravar_auditoria(app_, QStringLiteral("ENTROU NO FINANCEIRO/ESTOQUE"));
}

void financ::habilitarPorLinhas(const QString& sql, unsigned regraHabilita,
                                unsigned regraDesabilita) {
    bool linhas = false;
    try {
        // SELECT 1 yields a valid value exactly when a row exists, so the rows need not be
        // counted.
        linhas = app_.mercado().scalar(sql).isValid();
    } catch (const DbError&) {
        return;
    }
    for (auto it = menu_.itens.cbegin(); it != menu_.itens.cend(); ++it) {
        const unsigned r = it.value()->regras;
        if (linhas && (r & regraHabilita))
            menu_.acao(it.key())->setEnabled(true);
        else if (!linhas && (r & regraDesabilita))
            menu_.acao(it.key())->setEnabled(false);
    }
}

void financ::ativar() {
    revenda->setText(textoRevenda(app_.item(21)));
    // The two masks differ: rows in CONTAS enable both CT and CL entries, but an empty table
    // disables only the CT ones.
    habilitarPorLinhas(QStringLiteral("SELECT 1 FROM CONTAS LIMIT 1"), regra::CT | regra::CL,
                       regra::CT);
    app_.state.modo_abertura = 0;
    usuario->setText(app_.state.nome_operador);
}

void financ::abrindoSalarios() {
    habilitarPorLinhas(QStringLiteral("SELECT 1 FROM FUNCIONARIOS LIMIT 1"), regra::FU, regra::FU);
}

bool financ::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) ativar();
    return QMainWindow::event(e);
}

void financ::clicar(const QString& caminho) {
    // An unknown path gives a null item and does nothing.
    if (const ItemMenu* item = menu_.itens.value(caminho)) executar(*item);
}

void financ::executar(const ItemMenu& item) {
    if (item.caminho == QLatin1String("&Estoque"))
        estoque();
    else if (item.caminho == QLatin1String("Sai&r"))
        sair();
    else
        abrirItem(app_, item);
}

void financ::estoque() {
    // Checked before the audit record, so that no exit is recorded when there is no stock window
    // to go to.
    if (!app_.windows().has(QStringLiteral("Estoque"))) {
        emConstrucao(app_);
        return;
    }
    Frame1->show();
    // repaint draws at once; an ordinary update would wait for the event loop, while the hand-over
    // keeps the program busy.
    Label2->repaint();
    Ampulheta ampulheta;
    gravar_auditoria(app_, QStringLiteral("SAIU DO FINANCEIRO"));
    // Shown before this window is unloaded, so that the program is not left without a window in
    // between.
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(QStringLiteral("financ"));
    app_.windows().show(QStringLiteral("Estoque"));
}

void financ::sair() {
    // The exit is recorded only when no window keeps the program going.
    if (!fecharOutrasJanelas(this)) return;
    gravar_auditoria(app_, QStringLiteral("SAIU DO FINANCEIRO"));
    encerrarPrograma();
}

} // namespace kv
