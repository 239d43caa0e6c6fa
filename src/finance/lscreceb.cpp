#include "finance/lscreceb.h"

namespace kv {

lscreceb::lscreceb(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("lscreceb"));
    setWindowTitle(QStringLiteral("Listagem Geral de Contas a Receber"));
}

} // namespace kv
