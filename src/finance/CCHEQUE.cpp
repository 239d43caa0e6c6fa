#include "finance/CCHEQUE.h"

namespace kv {

CCHEQUE::CCHEQUE(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("CCHEQUE"));
    setWindowTitle(QStringLiteral("Pesquisa de cheques recebidos"));
}

} // namespace kv
