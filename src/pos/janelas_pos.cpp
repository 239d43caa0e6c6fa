#include "pos/janelas_pos.h"

#include "pos/CANCCUP.h"
#include "pos/CCUPYANC.h"
#include "pos/TVLCCUP.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasPos(App& app) {
    app.windows().add(QStringLiteral("CANCCUP"), [&app] { return new CANCCUP(app); });
    app.windows().add(QStringLiteral("CCUPYANC"), [&app] { return new CCUPYANC(app); });
    app.windows().add(QStringLiteral("TVLCCUP"), [&app] { return new TVLCCUP(app); });
}

} // namespace kv
