#include "product/janelas_produto.h"

#include "product/imp_txt.h"
#include "product/pproduto.h"
#include "product/ttransp.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasProduto(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    app.windows().add(QStringLiteral("pproduto"), [&app, &processos, &etiquetas] {
        return new pproduto(app, processos, etiquetas);
    });
    app.windows().add(QStringLiteral("ttransp"), [&app] { return new ttransp(app); });
    app.windows().add(QStringLiteral("imp_txt"), [&app] { return new imp_txt(app); });
}

} // namespace kv
