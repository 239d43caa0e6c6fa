#include "finance/cntmovcn.h"

namespace kv {

cntmovcn::cntmovcn(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("cntmovcn"));
    setWindowTitle(QStringLiteral("Movimento Direto de Contas"));
}

} // namespace kv
