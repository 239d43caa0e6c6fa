#include "finance/CNTPAGAR.h"

namespace kv {

CNTPAGAR::CNTPAGAR(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("CNTPAGAR"));
    setWindowTitle(QStringLiteral("Lançamento de Contas a Pagar"));
}

} // namespace kv
