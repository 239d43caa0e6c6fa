#include "stock/janelas_pedidos.h"

#include "startup/app.h"

namespace kv {

void registrarJanelasPedidos(App&) {}

} // namespace kv
