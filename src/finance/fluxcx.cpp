#include "finance/fluxcx.h"

namespace kv {

fluxcx::fluxcx(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("fluxcx"));
    setWindowTitle(QStringLiteral("Listagem de contas pagas"));
}

} // namespace kv
