#include "finance/contasapg.h"

namespace kv {

contasapg::contasapg(App& app, ProcessRunner& processos, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos) {
    setObjectName(QStringLiteral("contasapg"));
    setWindowTitle(QStringLiteral("Cadastro de despesas fixas e variáveis"));
}

} // namespace kv
