#include "analysis/janelas_movimento.h"

#include "analysis/Encalhe.h"
#include "analysis/LOGIST.h"
#include "analysis/entrasai.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasMovimento(App& app) {
    app.windows().add(QStringLiteral("entrasai"), [&app] { return new entrasai(app); });
    app.windows().add(QStringLiteral("LOGIST"), [&app] { return new LOGIST(app); });
    app.windows().add(QStringLiteral("Encalhe"), [&app] { return new Encalhe(app); });
}

} // namespace kv
