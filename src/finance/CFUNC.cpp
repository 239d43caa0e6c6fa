#include "finance/CFUNC.h"

namespace kv {

CFUNC::CFUNC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("CFUNC"));
    setWindowTitle(QStringLiteral("Cadastro de Funcionários"));
}

} // namespace kv
