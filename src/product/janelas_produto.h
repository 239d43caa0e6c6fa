#pragma once

namespace kv {

class App;
class EtiquetasServico;

// Registers the product record "pproduto", whose label buttons print through `etiquetas`, the
// product transport "ttransp" and the price import "imp_txt".
void registrarJanelasProduto(App& app, EtiquetasServico& etiquetas);

} // namespace kv
