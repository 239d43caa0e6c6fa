#pragma once

namespace kv {

class App;

// Registers the windows of the invoices: the tax-situation table "aliq" and the mass tax-code
// change "REAJALIQ".
void registrarJanelasNotas(App& app);

} // namespace kv
