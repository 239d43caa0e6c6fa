#include "pricing/TABPVEND.h"

namespace kv {

TABPVEND::TABPVEND(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("TABPVEND"));
}

} // namespace kv
