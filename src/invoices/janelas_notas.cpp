#include "invoices/janelas_notas.h"

#include "invoices/NFENTRAUTO.h"
#include "invoices/REAJALIQ.h"
#include "invoices/aliq.h"
#include "registers/cfornec.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasNotas(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("aliq"), [&app] { return new aliq(app); });
    app.windows().add(QStringLiteral("REAJALIQ"), [&app] { return new REAJALIQ(app); });
    app.windows().add(QStringLiteral("NFENTRAUTO"),
                      [&app, &processos] { return new NFENTRAUTO(app, processos); });
    // The supplier register's stand-in, until the registers register their own windows.
    if (!app.windows().has(QStringLiteral("cfornec")))
        app.windows().add(QStringLiteral("cfornec"), [&app] { return new cfornec(app); });
}

} // namespace kv
