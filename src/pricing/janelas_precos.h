#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the pricing windows: the sale-price tables "TABPVEND" and "TABPVEN2" (for external
// sellers) and a product's price history "TDPRECOS".
void registrarJanelasPrecos(App& app, ProcessRunner& processos);

} // namespace kv
