#include "finance/FF.h"

namespace kv {

FF::FF(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("FF"));
    setWindowTitle(QStringLiteral("Cadastro de Contas"));
}

} // namespace kv
