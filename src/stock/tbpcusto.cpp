#include "stock/tbpcusto.h"

namespace kv {

tbpcusto::tbpcusto(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("tbpcusto"));
}

} // namespace kv
