#include "analysis/janelas_movimento.h"

#include "startup/app.h"

namespace kv {

void registrarJanelasMovimento(App&) {}

} // namespace kv
