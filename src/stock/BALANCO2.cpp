#include "stock/BALANCO2.h"

#include "startup/app.h"

#include <QCloseEvent>

namespace kv {

BALANCO2::BALANCO2(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("BALANCO2"));
    setWindowTitle(QStringLiteral("Balanço (SALÃO E DEPÓSITO)"));
}

void BALANCO2::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(objectName());
}

} // namespace kv
