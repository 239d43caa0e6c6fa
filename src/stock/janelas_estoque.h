#pragma once

namespace kv {

class App;

// Registers the stock windows: the four counts ("BALANCO2", "turmas", "balanco", "ballista"),
// the store-room/sales-floor transfer "DEPLOJA" and its listing "LSDEPSAL".
void registrarJanelasEstoque(App& app);

} // namespace kv
