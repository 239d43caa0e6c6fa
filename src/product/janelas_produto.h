#pragma once

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

// Registers the product record "pproduto", whose label buttons print through `etiquetas`, the
// product transport "ttransp" and the price import "imp_txt"; the record's printouts and
// workbooks run through `processos`, the program's runner.
void registrarJanelasProduto(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas);

} // namespace kv
