#include "product/janelas_produto.h"

#include "product/cprodut_minimo.h"
#include "product/pproduto.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasProduto(App& app, EtiquetasServico& etiquetas) {
    app.windows().add(QStringLiteral("pproduto"),
                      [&app, &etiquetas] { return new pproduto(app, etiquetas); });
    app.windows().add(QStringLiteral("cprodut"), [&app] { return new cprodut(app); });
}

} // namespace kv
