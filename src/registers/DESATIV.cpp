#include "registers/DESATIV.h"

namespace kv {

DESATIV::DESATIV(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("DESATIV"));
}

} // namespace kv
