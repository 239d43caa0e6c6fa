#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the outgoing notes: the entry and issue "NFSAIDA", the view and cancellation
// "NTSAIDA2" and the listing "LSTSAIDA".
void registrarJanelasNotasSaida(App& app, ProcessRunner& processos);

} // namespace kv
