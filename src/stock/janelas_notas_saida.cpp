#include "stock/janelas_notas_saida.h"

#include "platform/process.h"
#include "startup/app.h"
#include "stock/LSTSAIDA.h"
#include "stock/NFSAIDA.h"
#include "stock/NTSAIDA2.h"

namespace kv {

void registrarJanelasNotasSaida(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("NFSAIDA"),
                      [&app, &processos] { return new NFSAIDA(app, processos); });
    app.windows().add(QStringLiteral("NTSAIDA2"),
                      [&app, &processos] { return new NTSAIDA2(app, processos); });
    app.windows().add(QStringLiteral("LSTSAIDA"),
                      [&app, &processos] { return new LSTSAIDA(app, processos); });
}

} // namespace kv
