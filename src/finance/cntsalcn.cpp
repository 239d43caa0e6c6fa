#include "finance/cntsalcn.h"

namespace kv {

cntsalcn::cntsalcn(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("cntsalcn"));
    setWindowTitle(QStringLiteral("Listagem de Saldos"));
}

} // namespace kv
