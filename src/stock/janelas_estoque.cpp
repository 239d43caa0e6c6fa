#include "stock/janelas_estoque.h"

#include "startup/app.h"
#include "stock/BALANCO2.h"
#include "stock/DEPLOJA.h"
#include "stock/LSDEPSAL.h"
#include "stock/balanco.h"
#include "stock/ballista.h"
#include "stock/janelas_notas_saida.h"
#include "stock/janelas_pedidos.h"
#include "stock/turmas.h"

namespace kv {

void registrarJanelasEstoque(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("BALANCO2"), [&app] { return new BALANCO2(app); });
    app.windows().add(QStringLiteral("turmas"), [&app] { return new turmas(app); });
    app.windows().add(QStringLiteral("balanco"), [&app] { return new balanco(app); });
    app.windows().add(QStringLiteral("ballista"), [&app] { return new ballista(app); });
    app.windows().add(QStringLiteral("DEPLOJA"), [&app] { return new DEPLOJA(app); });
    app.windows().add(QStringLiteral("LSDEPSAL"), [&app] { return new LSDEPSAL(app); });
    registrarJanelasPedidos(app);
    registrarJanelasNotasSaida(app, processos);
}

} // namespace kv
