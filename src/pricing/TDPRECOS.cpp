#include "pricing/TDPRECOS.h"

namespace kv {

TDPRECOS::TDPRECOS(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("TDPRECOS"));
}

} // namespace kv
