#include "finance/ncontas.h"

namespace kv {

ncontas::ncontas(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("ncontas"));
    setWindowTitle(QStringLiteral("Lançamento de Nova Conta"));
}

} // namespace kv
