#pragma once

namespace kv {

class App;
class EtiquetasServico;

// Registers the product record "pproduto", whose label buttons print through `etiquetas`, and
// the new-product register "cprodut".
void registrarJanelasProduto(App& app, EtiquetasServico& etiquetas);

} // namespace kv
