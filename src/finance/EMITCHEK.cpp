#include "finance/EMITCHEK.h"

namespace kv {

EMITCHEK::EMITCHEK(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("EMITCHEK"));
    setWindowTitle(QStringLiteral("Preenche cheque"));
}

} // namespace kv
