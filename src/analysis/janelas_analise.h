#pragma once

namespace kv {

class App;

// Registers the sales-analysis windows: the sales-log window "listLOG" and the sales-floor
// look-ups "SALAO".
void registrarJanelasAnalise(App& app);

} // namespace kv
