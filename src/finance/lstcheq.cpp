#include "finance/lstcheq.h"

namespace kv {

lstcheq::lstcheq(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("lstcheq"));
    setWindowTitle(QStringLiteral("Listagem de Cheques"));
}

} // namespace kv
