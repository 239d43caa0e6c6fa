#include "pricing/reg_arre.h"

namespace kv {

reg_arre::reg_arre(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setWindowTitle(QStringLiteral("Arredondamento"));
}

} // namespace kv
