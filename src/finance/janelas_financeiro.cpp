/*
 * Gives the app's window registry one factory per finance window, each under the text name by
 * which other code shows or unloads that window. Registering and building are separate steps: an
 * entry holds a lambda, and calling that lambda creates the window on the heap, with no parent
 * widget passed. Each factory hands its window the same App, and some also hand over the
 * ProcessRunner.
 */
#include "finance/janelas_financeiro.h"

#include "finance/CCHEQUE.h"
#include "finance/CFUNC.h"
#include "finance/CNTPAGAR.h"
#include "finance/EMITCHEK.h"
#include "finance/FF.h"
#include "finance/Form_contas_pagar.h"
#include "finance/Form_forma_pagamentos.h"
#include "finance/Form_plano_Contas.h"
#include "finance/LFUNC.h"
#include "finance/PFUNC.h"
#include "finance/RELCONT.h"
#include "finance/cntmovcn.h"
#include "finance/cntreceb.h"
#include "finance/cntsalcn.h"
#include "finance/contasapg.h"
#include "finance/emvales.h"
#include "finance/fluxcx.h"
#include "finance/lancasal.h"
#include "finance/lcontas.h"
#include "finance/listchek.h"
#include "finance/lscreceb.h"
#include "finance/lstcheq.h"
#include "finance/lstcpag.h"
#include "finance/movim.h"
#include "finance/ncontas.h"
#include "startup/app.h"

namespace kv {

// The lambdas keep references to app and processos, not copies, so both objects must outlive the
// last call of a factory. A further window needs its include above, one add here and a name of its
// own, spelled exactly as its callers spell it.
void registrarJanelasFinanceiro(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("Form_plano_Contas"),
                      [&app] { return new Form_plano_Contas(app); });
    app.windows().add(QStringLiteral("Form_forma_pagamentos"),
                      [&app] { return new Form_forma_pagamentos(app); });
    // processos is captured just where the window's constructor takes it; the other factories need
    // app alone.
    app.windows().add(QStringLiteral("Form_contas_pagar"),
                      [&app, &processos] { return new Form_contas_pagar(app, processos); });
    app.windows().add(QStringLiteral("CCHEQUE"), [&app] { return new CCHEQUE(app); });
    app.windows().add(QStringLiteral("EMITCHEK"), [&app] { return new EMITCHEK(app); });
    app.windows().add(QStringLiteral("lstcheq"),
                      [&app, &processos] { return new lstcheq(app, processos); });
    app.windows().add(QStringLiteral("listchek"),
                      [&app, &processos] { return new listchek(app, processos); });
    app.windows().add(QStringLiteral("CFUNC"), [&app] { return new CFUNC(app); });
    app.windows().add(QStringLiteral("PFUNC"), [&app] { return new PFUNC(app); });
    app.windows().add(QStringLiteral("emvales"), [&app] { return new emvales(app); });
    app.windows().add(QStringLiteral("LFUNC"),
                      [&app, &processos] { return new LFUNC(app, processos); });
    // This name must stay equal to kJanelaLancasal in lancasal.cpp, which lancasal::sair passes to
    // unload; if the two differed, the window would ask the registry to unload another name.
    app.windows().add(QStringLiteral("lancasal"),
                      [&app, &processos] { return new lancasal(app, processos); });
    app.windows().add(QStringLiteral("CNTPAGAR"), [&app] { return new CNTPAGAR(app); });
    app.windows().add(QStringLiteral("FF"), [&app] { return new FF(app); });
    app.windows().add(QStringLiteral("lcontas"),
                      [&app, &processos] { return new lcontas(app, processos); });
    app.windows().add(QStringLiteral("cntsalcn"),
                      [&app, &processos] { return new cntsalcn(app, processos); });
    app.windows().add(QStringLiteral("cntmovcn"), [&app] { return new cntmovcn(app); });
    app.windows().add(QStringLiteral("movim"),
                      [&app, &processos] { return new movim(app, processos); });
    app.windows().add(QStringLiteral("lstcpag"),
                      [&app, &processos] { return new lstcpag(app, processos); });
    app.windows().add(QStringLiteral("contasapg"),
                      [&app, &processos] { return new contasapg(app, processos); });
    app.windows().add(QStringLiteral("fluxcx"), [&app] { return new fluxcx(app); });
    app.windows().add(QStringLiteral("RELCONT"),
                      [&app, &processos] { return new RELCONT(app, processos); });
    app.windows().add(QStringLiteral("cntreceb"), [&app] { return new cntreceb(app); });
    app.windows().add(QStringLiteral("lscreceb"),
                      [&app, &processos] { return new lscreceb(app, processos); });
    app.windows().add(QStringLiteral("ncontas"), [&app] { return new ncontas(app); });
}

} // namespace kv
