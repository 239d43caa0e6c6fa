/*
 * Adds three windows to the application's table, each as a name with a lambda that builds the
 * window when called. The lambdas hold references, so `app` and `processos` must outlive every
 * such call.
 */
#include "analysis/janelas_movimento.h"

#include "analysis/Encalhe.h"
#include "analysis/LOGIST.h"
#include "analysis/entrasai.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasMovimento(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("entrasai"),
                      [&app, &processos] { return new entrasai(app, processos); });
    app.windows().add(QStringLiteral("LOGIST"),
                      [&app, &processos] { return new LOGIST(app, processos); });
    app.windows().add(QStringLiteral("Encalhe"),
                      [&app, &processos] { return new Encalhe(app, processos); });
}

} // namespace kv
