#include "stock/janelas_estoque.h"

#include "startup/app.h"
#include "stock/balanco.h"
#include "stock/ballista.h"

namespace kv {

void registrarJanelasEstoque(App& app) {
    app.windows().add(QStringLiteral("balanco"), [&app] { return new balanco(app); });
    app.windows().add(QStringLiteral("ballista"), [&app] { return new ballista(app); });
}

} // namespace kv
