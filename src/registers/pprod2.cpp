#include "registers/pprod2.h"

namespace kv {

pprod2::pprod2(App& app, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    setObjectName(QStringLiteral("pprod2"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
}

} // namespace kv
