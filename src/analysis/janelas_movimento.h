#pragma once

namespace kv {

class App;

// Registers the movement windows: the entries and exits history "entrasai" and the products
// without movement "Encalhe".
void registrarJanelasMovimento(App& app);

} // namespace kv
