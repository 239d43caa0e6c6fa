#include "registers/trocacod.h"

namespace kv {

trocacod::trocacod(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("trocacod"));
}

} // namespace kv
