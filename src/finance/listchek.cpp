#include "finance/listchek.h"

namespace kv {

listchek::listchek(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("listchek"));
    setWindowTitle(QStringLiteral("Listagem dos cheques impressos"));
}

} // namespace kv
