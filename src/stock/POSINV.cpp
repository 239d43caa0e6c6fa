#include "stock/POSINV.h"

namespace kv {

POSINV::POSINV(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("POSINV"));
}

} // namespace kv
