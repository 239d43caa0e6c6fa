#include "invoices/janelas_notas.h"

#include "invoices/REAJALIQ.h"
#include "invoices/aliq.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasNotas(App& app) {
    app.windows().add(QStringLiteral("aliq"), [&app] { return new aliq(app); });
    app.windows().add(QStringLiteral("REAJALIQ"), [&app] { return new REAJALIQ(app); });
}

} // namespace kv
