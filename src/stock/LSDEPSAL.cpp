#include "stock/LSDEPSAL.h"

#include "startup/app.h"

#include <QCloseEvent>

namespace kv {

LSDEPSAL::LSDEPSAL(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("LSDEPSAL"));
    setWindowTitle(QStringLiteral("Lista de mercadorias que saíram do depósito para o salão."));
}

void LSDEPSAL::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(objectName());
}

} // namespace kv
