/*
 * Ties the names of the point-of-sale windows to functions that build them, so registering creates
 * no window; each is made when its function is called.
 */
#include "pos/janelas_pos.h"

#include "pos/CANCCUP.h"
#include "pos/CCUPYANC.h"
#include "pos/EXPORTCONT.h"
#include "pos/FASTREL.h"
#include "pos/Form_Rel_Tef.h"
#include "pos/MOVCOPY.h"
#include "pos/RELATX.h"
#include "pos/TVLCCUP.h"
#include "pos/nn.h"
#include "pos/redestat.h"
#include "pos/restzip.h"
#include "startup/app.h"

namespace kv {

// The functions hold references to app and processos, so both must outlive the registered entries.
// Each call of a function makes a new window with no parent passed here.
void registrarJanelasPos(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("CANCCUP"), [&app] { return new CANCCUP(app); });
    app.windows().add(QStringLiteral("CCUPYANC"), [&app] { return new CCUPYANC(app); });
    app.windows().add(QStringLiteral("EXPORTCONT"), [&app] { return new EXPORTCONT(app); });
    // The windows that take the process runner capture it as well; the others need only app.
    app.windows().add(QStringLiteral("FASTREL"),
                      [&app, &processos] { return new FASTREL(app, processos); });
    app.windows().add(QStringLiteral("Form_Rel_Tef"),
                      [&app, &processos] { return new Form_Rel_Tef(app, processos); });
    app.windows().add(QStringLiteral("MOVCOPY"), [&app] { return new MOVCOPY(app); });
    app.windows().add(QStringLiteral("RELATX"),
                      [&app, &processos] { return new RELATX(app, processos); });
    app.windows().add(QStringLiteral("TVLCCUP"), [&app] { return new TVLCCUP(app); });
    app.windows().add(QStringLiteral("nn"), [&app] { return new nn(app); });
    app.windows().add(QStringLiteral("redestat"), [&app] { return new redestat(app); });
    app.windows().add(QStringLiteral("restzip"), [&app] { return new restzip(app); });
}

} // namespace kv
