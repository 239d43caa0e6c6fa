#include "finance/PFUNC.h"

namespace kv {

PFUNC::PFUNC(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("PFUNC"));
    setWindowTitle(QStringLiteral("Pesquisa de Funcionários"));
}

} // namespace kv
