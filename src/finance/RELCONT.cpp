#include "finance/RELCONT.h"

namespace kv {

RELCONT::RELCONT(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("RELCONT"));
}

} // namespace kv
