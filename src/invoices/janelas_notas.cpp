#include "invoices/janelas_notas.h"

#include "invoices/Form_NfeEntradas.h"
#include "invoices/LSNFENTR.h"
#include "invoices/NFENTR.h"
#include "invoices/NFENTRAUTO.h"
#include "invoices/REAJALIQ.h"
#include "invoices/aliq.h"
#include "invoices/viewnot2.h"
#include "invoices/viewnota.h"
#include "registers/cfornec.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasNotas(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("aliq"), [&app] { return new aliq(app); });
    app.windows().add(QStringLiteral("REAJALIQ"),
                      [&app, &processos] { return new REAJALIQ(app, processos); });
    app.windows().add(QStringLiteral("NFENTRAUTO"),
                      [&app, &processos] { return new NFENTRAUTO(app, processos); });
    app.windows().add(QStringLiteral("Form_NfeEntradas"),
                      [&app] { return new Form_NfeEntradas(app); });
    app.windows().add(QStringLiteral("NFENTR"),
                      [&app, &processos] { return new NFENTR(app, processos); });
    app.windows().add(QStringLiteral("LSNFENTR"),
                      [&app, &processos] { return new LSNFENTR(app, processos); });
    app.windows().add(QStringLiteral("viewnota"),
                      [&app, &processos] { return new viewnota(app, processos); });
    app.windows().add(QStringLiteral("viewnot2"),
                      [&app, &processos] { return new viewnot2(app, processos); });
    // The quick supplier register the invoice windows open, where the registers' windows are
    // not registered (a program made of the invoice windows alone).
    if (!app.windows().has(QStringLiteral("cfornec")))
        app.windows().add(QStringLiteral("cfornec"), [&app] { return new cfornec(app); });
}

} // namespace kv
