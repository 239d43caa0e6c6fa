#include "registers/MOT.h"

namespace kv {

MOT::MOT(App& app, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(app);
    setObjectName(QStringLiteral("MOT"));
    setWindowTitle(QStringLiteral("Motivos para mudança de quantidades e sazonalidades."));
}

} // namespace kv
