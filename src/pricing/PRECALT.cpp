#include "pricing/PRECALT.h"

namespace kv {

PRECALT::PRECALT(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    setWindowTitle(QStringLiteral("Listagem de produtos com Preços Alterados"));
}

} // namespace kv
