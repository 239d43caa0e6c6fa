#include "pricing/TABPVEN2.h"

namespace kv {

TABPVEN2::TABPVEN2(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("TABPVEN2"));
}

} // namespace kv
