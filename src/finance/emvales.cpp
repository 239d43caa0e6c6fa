#include "finance/emvales.h"

namespace kv {

emvales::emvales(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("emvales"));
    setWindowTitle(QStringLiteral("Emissor de vales"));
}

} // namespace kv
