#include "pricing/janelas_precos.h"

#include "platform/window_registry.h"
#include "pricing/TABPVEN2.h"
#include "pricing/TABPVEND.h"
#include "pricing/TDPRECOS.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasPrecos(App& app, ProcessRunner& processos) {
    WindowRegistry& w = app.windows();
    w.add(QStringLiteral("TABPVEND"), [&app, &processos] { return new TABPVEND(app, processos); });
    w.add(QStringLiteral("TABPVEN2"), [&app, &processos] { return new TABPVEN2(app, processos); });
    w.add(QStringLiteral("TDPRECOS"), [&app, &processos] { return new TDPRECOS(app, processos); });
}

} // namespace kv
