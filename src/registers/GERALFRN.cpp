#include "registers/GERALFRN.h"

namespace kv {

GERALFRN::GERALFRN(App& app, ProcessRunner& processos, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    Q_UNUSED(processos);
    setObjectName(QStringLiteral("GERALFRN"));
    setWindowTitle(QStringLiteral("Listagem Geral de Fornecedores"));
}

} // namespace kv
