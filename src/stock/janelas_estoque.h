#pragma once

namespace kv {

class App;

// Registers the simple count "balanco" and the count by listing "ballista".
void registrarJanelasEstoque(App& app);

} // namespace kv
