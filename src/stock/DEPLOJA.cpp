#include "stock/DEPLOJA.h"

#include "startup/app.h"

#include <QCloseEvent>

namespace kv {

DEPLOJA::DEPLOJA(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("DEPLOJA"));
    setWindowTitle(QStringLiteral("Transferência de mercadorias entre o Depósito e o Salão"));
}

void DEPLOJA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(objectName());
}

} // namespace kv
