#include "product/janelas_produto.h"

#include "product/cprodut_minimo.h"
#include "product/pproduto.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasProduto(App& app) {
    app.windows().add(QStringLiteral("pproduto"), [&app] { return new pproduto(app); });
    app.windows().add(QStringLiteral("cprodut"), [&app] { return new cprodut(app); });
}

} // namespace kv
