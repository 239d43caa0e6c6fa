#include "startup/janelas_principais.h"

#include "startup/CONFDATA.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/financ.h"

#include <memory>

namespace kv {

void registrarJanelasPrincipais(App& app, ProcessRunner& processos) {
    // Taken now, as the program starts, and held by the stock window's factory for the whole run.
    const auto copia = std::make_shared<const CopiaUnica>(app.paths());
    app.windows().add(QStringLiteral("Estoque"),
                      [&app, &processos, copia] { return new Estoque(app, processos, *copia); });
    app.windows().add(QStringLiteral("financ"), [&app] { return new financ(app); });
    app.windows().add(QStringLiteral("CONFDATA"), [&app] { return new CONFDATA(app); });
}

} // namespace kv
