/*
 * Ties the name of each pricing window to a function that builds it. Registering creates no
 * window: the registry gets a lambda, and the window exists only once that lambda is called. The
 * name has to agree with the one the window uses for itself, since estcot3 and estcot4 look
 * themselves up by it when they close.
 */
#include "pricing/janelas_precos.h"

#include "platform/window_registry.h"
#include "pricing/COTACAO.h"
#include "pricing/COTACOES.h"
#include "pricing/Form_ClientesEspeciais.h"
#include "pricing/Form_Markup.h"
#include "pricing/Form_ProdSugeridos.h"
#include "pricing/LESSCOST.h"
#include "pricing/PRECALT.h"
#include "pricing/TABPVEN2.h"
#include "pricing/TABPVEND.h"
#include "pricing/TDPRECOS.h"
#include "pricing/dpe.h"
#include "pricing/estcot.h"
#include "pricing/estcot2.h"
#include "pricing/estcot3.h"
#include "pricing/estcot4.h"
#include "pricing/lrejperc.h"
#include "pricing/lstprofo.h"
#include "pricing/reg_arre.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasPrecos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    WindowRegistry& w = app.windows();
    // The lambdas hold references, not copies, so app, processos and etiquetas have to outlive
    // every use of the registry's entries.
    w.add(QStringLiteral("TABPVEND"), [&app, &processos] { return new TABPVEND(app, processos); });
    w.add(QStringLiteral("TABPVEN2"), [&app, &processos] { return new TABPVEN2(app, processos); });
    w.add(QStringLiteral("TDPRECOS"), [&app, &processos] { return new TDPRECOS(app, processos); });
    w.add(QStringLiteral("lrejperc"), [&app, &processos] { return new lrejperc(app, processos); });
    w.add(QStringLiteral("reg_arre"), [&app, &processos] { return new reg_arre(app, processos); });
    // Two windows take etiquetas as well: this one and Form_ClientesEspeciais.
    w.add(QStringLiteral("PRECALT"),
          [&app, &processos, &etiquetas] { return new PRECALT(app, processos, etiquetas); });
    w.add(QStringLiteral("Form_ClientesEspeciais"), [&app, &processos, &etiquetas] {
        return new Form_ClientesEspeciais(app, processos, etiquetas);
    });
    w.add(QStringLiteral("Form_Markup"),
          [&app, &processos] { return new Form_Markup(app, processos); });
    w.add(QStringLiteral("COTACAO"), [&app, &processos] { return new COTACAO(app, processos); });
    w.add(QStringLiteral("COTACOES"), [&app, &processos] { return new COTACOES(app, processos); });
    w.add(QStringLiteral("estcot"), [&app, &processos] { return new estcot(app, processos); });
    w.add(QStringLiteral("estcot2"), [&app, &processos] { return new estcot2(app, processos); });
    // Has to equal kJanelaEstcot3: sair compares the window loaded under that name with itself,
    // and a different name would make it return without closing. The same holds for estcot4 and
    // kJanelaEstcot4.
    w.add(QStringLiteral("estcot3"), [&app, &processos] { return new estcot3(app, processos); });
    w.add(QStringLiteral("estcot4"), [&app, &processos] { return new estcot4(app, processos); });
    w.add(QStringLiteral("LESSCOST"), [&app, &processos] { return new LESSCOST(app, processos); });
    w.add(QStringLiteral("Form_ProdSugeridos"),
          [&app, &processos] { return new Form_ProdSugeridos(app, processos); });
    w.add(QStringLiteral("lstprofo"), [&app, &processos] { return new lstprofo(app, processos); });
    // No menu entry opens it.
    w.add(QStringLiteral("dpe"), [&app] { return new dpe(app); });
}

} // namespace kv
