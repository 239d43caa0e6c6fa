#include "finance/LFUNC.h"

namespace kv {

LFUNC::LFUNC(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("LFUNC"));
    setWindowTitle(QStringLiteral("Listagem de funcionários"));
}

} // namespace kv
