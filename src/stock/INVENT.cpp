#include "stock/INVENT.h"

namespace kv {

INVENT::INVENT(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("INVENT"));
}

} // namespace kv
