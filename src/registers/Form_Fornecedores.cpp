#include "registers/Form_Fornecedores.h"

namespace kv {

Form_Fornecedores::Form_Fornecedores(App& app, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    setObjectName(QStringLiteral("Form_Fornecedores"));
    setWindowTitle(QStringLiteral("Fornecedores"));
}

} // namespace kv
