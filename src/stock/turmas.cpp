#include "stock/turmas.h"

#include "startup/app.h"

#include <QCloseEvent>

namespace kv {

turmas::turmas(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("turmas"));
    setWindowTitle(QStringLiteral("Lançador do Balanço Especial"));
}

void turmas::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(objectName());
}

} // namespace kv
