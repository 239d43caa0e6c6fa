#include "stock/janelas_pedidos.h"

#include "startup/app.h"
#include "stock/fechaped.h"
#include "stock/mstped1.h"
#include "stock/pedexist.h"

namespace kv {

void registrarJanelasPedidos(App& app) {
    app.windows().add(QStringLiteral("mstped1"), [&app] { return new mstped1(app); });
    app.windows().add(QStringLiteral("pedexist"), [&app] { return new pedexist(app); });
    app.windows().add(QStringLiteral("fechaped"), [&app] { return new fechaped(app); });
}

} // namespace kv
