#include "stock/qtdAprd.h"

namespace kv {

qtdAprd::qtdAprd(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("qtdAprd"));
}

} // namespace kv
