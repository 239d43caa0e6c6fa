#include "startup/Estoque.h"

#include "startup/app.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kv {

QString textoRevenda(const QString& item21) {
    const QString nome = item21.trimmed();
    return nome.isEmpty() ? QStringLiteral("KAVRON - sistema de retaguarda para supermercados")
                          : QStringLiteral("Revenda: ") + nome;
}

Estoque::Estoque(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setWindowTitle(QStringLiteral("Controle de Estoque"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label6 = new QLabel(app_.item(1), central);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont grande = Label6->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    Label6->setFont(grande);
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
    menuBar()->addAction(QStringLiteral("Sa&ir"), qApp, &QApplication::quit);
    resize(900, 600);
}

} // namespace kv
