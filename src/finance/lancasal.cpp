#include "finance/lancasal.h"

namespace kv {

lancasal::lancasal(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("lancasal"));
    setWindowTitle(QStringLiteral("Lançador de valores"));
}

} // namespace kv
