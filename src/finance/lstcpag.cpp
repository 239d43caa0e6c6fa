#include "finance/lstcpag.h"

namespace kv {

lstcpag::lstcpag(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("lstcpag"));
    setWindowTitle(QStringLiteral("Listagem Geral de Contas a Pagar"));
}

} // namespace kv
