#pragma once

namespace kv {

class App;

// Registers the product record "pproduto" and the new-product register "cprodut".
void registrarJanelasProduto(App& app);

} // namespace kv
