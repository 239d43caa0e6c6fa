#include "finance/lcontas.h"

namespace kv {

lcontas::lcontas(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("lcontas"));
    setWindowTitle(QStringLiteral("Listagem Geral de Contas"));
}

} // namespace kv
