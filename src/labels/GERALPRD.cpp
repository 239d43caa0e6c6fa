#include "labels/GERALPRD.h"

namespace kv {

GERALPRD::GERALPRD(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas,
                   QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    setObjectName(QStringLiteral("GERALPRD"));
}

} // namespace kv
