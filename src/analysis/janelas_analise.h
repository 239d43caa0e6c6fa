#pragma once

namespace kv {

class App;

// Registers the sales-analysis windows: the sales-log window "listLOG", the sales-floor
// look-ups "SALAO", the entries and exits history and the products without movement.
void registrarJanelasAnalise(App& app);

} // namespace kv
