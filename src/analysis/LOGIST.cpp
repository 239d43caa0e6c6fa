#include "analysis/LOGIST.h"

namespace kv {

LOGIST::LOGIST(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("LOGIST"));
}

} // namespace kv
