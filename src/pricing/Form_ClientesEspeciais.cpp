#include "pricing/Form_ClientesEspeciais.h"

namespace kv {

Form_ClientesEspeciais::Form_ClientesEspeciais(App& app, ProcessRunner& processos,
                                               EtiquetasServico& etiquetas, QWidget* parent)
    : QWidget(parent), app_(app), processos_(processos), etiquetas_(etiquetas) {
    setWindowTitle(QStringLiteral("Alteração por Lote"));
}

} // namespace kv
