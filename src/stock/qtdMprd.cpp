#include "stock/qtdMprd.h"

namespace kv {

qtdMprd::qtdMprd(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("qtdMprd"));
}

} // namespace kv
