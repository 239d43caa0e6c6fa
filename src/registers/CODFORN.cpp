#include "registers/CODFORN.h"

namespace kv {

CODFORN::CODFORN(App& app, ProcessRunner& processos, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    Q_UNUSED(processos);
    setObjectName(QStringLiteral("CODFORN"));
    setWindowTitle(QStringLiteral("Listagem dos códigos especiais dos produtos dos fornecedores"));
}

} // namespace kv
