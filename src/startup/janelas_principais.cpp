#include "startup/janelas_principais.h"

#include "startup/CONFDATA.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/financ.h"

namespace kv {

void registrarJanelasPrincipais(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("Estoque"),
                      [&app, &processos] { return new Estoque(app, processos); });
    app.windows().add(QStringLiteral("financ"), [&app] { return new financ(app); });
    app.windows().add(QStringLiteral("CONFDATA"), [&app] { return new CONFDATA(app); });
}

} // namespace kv
