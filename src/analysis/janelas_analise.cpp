#include "analysis/janelas_analise.h"

#include "analysis/SALAO.h"
#include "analysis/janelas_movimento.h"
#include "analysis/listLOG.h"
#include "analysis/listmat.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasAnalise(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("listLOG"),
                      [&app, &processos] { return new listLOG(app, processos); });
    app.windows().add(QStringLiteral("SALAO"),
                      [&app, &processos] { return new SALAO(app, processos); });
    // The older listing has no menu entry: it is reached by its name only.
    app.windows().add(QStringLiteral("listmat"), [&app] { return new listmat(app); });
    registrarJanelasMovimento(app, processos);
}

} // namespace kv
