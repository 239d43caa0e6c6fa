/*
 * Builds a small window whose menu bar leads to the other quotation windows. Each entry is made by
 * item(), which ties it to a window name that the application's window registry opens when the
 * entry is chosen; the window keeps no quotation data itself.
 */
#include "pricing/COTACAO.h"

#include "platform/window_registry.h"
#include "startup/app.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kv {

COTACAO::COTACAO(App& app, ProcessRunner&, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("COTACAO"));
    setWindowTitle(QStringLiteral("Cotações"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    barra = new QMenuBar(this);
    // Keeps the bar inside this window on platforms that would otherwise move it to the desktop's
    // shared menu bar.
    barra->setNativeMenuBar(false);
    layout->setMenuBar(barra);

    escolher = item(QStringLiteral("escolher"), QStringLiteral("&Escolher uma"),
                    QStringLiteral("COTACOES"));
    montar = item(QStringLiteral("montar"), QStringLiteral("&Montar"), QStringLiteral("estcot"));
    lancar =
        item(QStringLiteral("lancar"), QStringLiteral("&Lançar preços"), QStringLiteral("estcot2"));
    melhores = item(QStringLiteral("melhores"), QStringLiteral("Melhores &preços"),
                    QStringLiteral("estcot3"));
    agrupar = item(QStringLiteral("agrupar"), QStringLiteral("&Agrupar Fornecedores"),
                   QStringLiteral("estcot4"));
    // The empty window name makes item() connect nothing, so the connection below is the entry's
    // only action.
    sair = item(QStringLiteral("sair"), QStringLiteral("&Sair"), QString());
    connect(sair, &QAction::triggered, this, &COTACAO::sair_Click);
    // Every item in view, none folded behind the bar's overflow button.
    resize(std::max(520, barra->sizeHint().width()), barra->sizeHint().height() + 40);
}

QAction* COTACAO::item(const QString& nome, const QString& texto, const QString& janela) {
    QAction* a = barra->addAction(texto);
    a->setObjectName(nome);
    // The name is captured by copy because the action fires long after this call has returned.
    if (!janela.isEmpty())
        connect(a, &QAction::triggered, this, [this, janela] { app_.windows().show(janela); });
    return a;
}

// Unloading comes last: no member is used after it, so it may destroy this window.
void COTACAO::sair_Click() {
    WindowRegistry& janelas = app_.windows();
    janelas.show(QStringLiteral("Estoque"));
    janelas.unload(QStringLiteral("COTACAO"));
}

} // namespace kv
