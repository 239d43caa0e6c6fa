#include "startup/financ.h"

#include "startup/Estoque.h"
#include "startup/app.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kv {

financ::financ(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setWindowTitle(QStringLiteral("(C)Controle Financeiro"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label6 = new QLabel(app_.item(1), central);
    Label6->setObjectName(QStringLiteral("Label6"));
    usuario = new QLabel(app_.state.nome_operador, central);
    usuario->setObjectName(QStringLiteral("usuario"));
    revenda = new QLabel(textoRevenda(app_.item(21)), central);
    revenda->setObjectName(QStringLiteral("revenda"));
    layout->addStretch();
    layout->addWidget(Label6, 0, Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(usuario);
    layout->addWidget(revenda);
    setCentralWidget(central);
    menuBar()->addAction(QStringLiteral("Sai&r"), qApp, &QApplication::quit);
    setFixedSize(800, 560);
}

} // namespace kv
