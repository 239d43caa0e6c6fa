#include "registers/GERALGRP.h"

namespace kv {

GERALGRP::GERALGRP(App& app, ProcessRunner& processos, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    Q_UNUSED(processos);
    setObjectName(QStringLiteral("GERALGRP"));
    setWindowTitle(QStringLiteral("Listagem Geral de Grupos"));
}

} // namespace kv
