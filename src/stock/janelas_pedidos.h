#pragma once

namespace kv {

class App;

// Registers the customer orders: "mstped1", its search "pedexist" and the closing "fechaped".
void registrarJanelasPedidos(App& app);

} // namespace kv
