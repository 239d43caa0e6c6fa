#include "stock/janelas_notas_saida.h"

#include "platform/process.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasNotasSaida(App&, ProcessRunner&) {}

} // namespace kv
