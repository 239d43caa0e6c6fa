#include "finance/movim.h"

namespace kv {

movim::movim(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("movim"));
    setWindowTitle(QStringLiteral("Listagem Geral de Movimento das Contas"));
}

} // namespace kv
