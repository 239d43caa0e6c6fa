#include "pricing/lrejperc.h"

namespace kv {

lrejperc::lrejperc(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setWindowTitle(QStringLiteral("Reajuste de preços em percentual"));
}

} // namespace kv
