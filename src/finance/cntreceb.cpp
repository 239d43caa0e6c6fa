#include "finance/cntreceb.h"

namespace kv {

cntreceb::cntreceb(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("cntreceb"));
    setWindowTitle(QStringLiteral("Lançamento de Contas a Receber"));
}

} // namespace kv
