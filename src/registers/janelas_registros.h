#pragma once

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

// Registers the windows of the product registers and listings by their names.
void registrarJanelasRegistros(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas);

} // namespace kv
