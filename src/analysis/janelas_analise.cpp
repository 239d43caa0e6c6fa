#include "analysis/janelas_analise.h"

#include "analysis/SALAO.h"
#include "analysis/janelas_movimento.h"
#include "analysis/listLOG.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasAnalise(App& app) {
    app.windows().add(QStringLiteral("listLOG"), [&app] { return new listLOG(app); });
    app.windows().add(QStringLiteral("SALAO"), [&app] { return new SALAO(app); });
    registrarJanelasMovimento(app);
}

} // namespace kv
