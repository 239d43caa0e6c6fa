#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the movement windows: the entries and exits history "entrasai" and the products
// without movement "Encalhe".
void registrarJanelasMovimento(App& app, ProcessRunner& processos);

} // namespace kv
