#include "registers/PFORNEC.h"

namespace kv {

PFORNEC::PFORNEC(App& app, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    setObjectName(QStringLiteral("PFORNEC"));
    setWindowTitle(QStringLiteral("Pesquisa de Fornecedores"));
}

} // namespace kv
