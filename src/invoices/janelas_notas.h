#pragma once

namespace kv {

class App;
class ProcessRunner;

// Registers the windows of the invoices: the tax-situation table "aliq", the mass tax-code
// change "REAJALIQ" and the XML entry window "NFENTRAUTO", which starts outside programs (the
// calculator, the printouts' viewer) through `processos`.
void registrarJanelasNotas(App& app, ProcessRunner& processos);

} // namespace kv
