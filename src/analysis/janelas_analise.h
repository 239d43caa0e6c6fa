#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the sales-analysis windows: the sales-log window "listLOG", the sales-floor
// look-ups "SALAO", the entries and exits history and the products without movement; their
// printouts and workbooks run through `processos`, the program's runner.
void registrarJanelasAnalise(App& app, ProcessRunner& processos);

} // namespace kv
