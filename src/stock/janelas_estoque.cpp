#include "stock/janelas_estoque.h"

#include "startup/app.h"
#include "stock/BALANCO2.h"
#include "stock/DEPLOJA.h"
#include "stock/INVENT.h"
#include "stock/LSDEPSAL.h"
#include "stock/POSINV.h"
#include "stock/balanco.h"
#include "stock/ballista.h"
#include "stock/janelas_notas_saida.h"
#include "stock/janelas_pedidos.h"
#include "stock/qtdAprd.h"
#include "stock/qtdMprd.h"
#include "stock/tbpcusto.h"
#include "stock/turmas.h"

namespace kv {

void registrarJanelasEstoque(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("BALANCO2"),
                      [&app, &processos] { return new BALANCO2(app, processos); });
    app.windows().add(QStringLiteral("turmas"),
                      [&app, &processos] { return new turmas(app, processos); });
    app.windows().add(QStringLiteral("balanco"), [&app] { return new balanco(app); });
    app.windows().add(QStringLiteral("ballista"), [&app] { return new ballista(app); });
    app.windows().add(QStringLiteral("DEPLOJA"), [&app] { return new DEPLOJA(app); });
    app.windows().add(QStringLiteral("LSDEPSAL"),
                      [&app, &processos] { return new LSDEPSAL(app, processos); });
    app.windows().add(QStringLiteral("tbpcusto"),
                      [&app, &processos] { return new tbpcusto(app, processos); });
    app.windows().add(QStringLiteral("POSINV"),
                      [&app, &processos] { return new POSINV(app, processos); });
    app.windows().add(QStringLiteral("INVENT"),
                      [&app, &processos] { return new INVENT(app, processos); });
    app.windows().add(QStringLiteral("qtdMprd"),
                      [&app, &processos] { return new qtdMprd(app, processos); });
    app.windows().add(QStringLiteral("qtdAprd"),
                      [&app, &processos] { return new qtdAprd(app, processos); });
    registrarJanelasPedidos(app);
    registrarJanelasNotasSaida(app, processos);
}

} // namespace kv
