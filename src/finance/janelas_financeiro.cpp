#include "finance/janelas_financeiro.h"

#include "finance/Form_contas_pagar.h"
#include "finance/Form_forma_pagamentos.h"
#include "finance/Form_plano_Contas.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasFinanceiro(App& app, ProcessRunner& processos) {
    app.windows().add(QStringLiteral("Form_plano_Contas"),
                      [&app] { return new Form_plano_Contas(app); });
    app.windows().add(QStringLiteral("Form_forma_pagamentos"),
                      [&app] { return new Form_forma_pagamentos(app); });
    app.windows().add(QStringLiteral("Form_contas_pagar"),
                      [&app, &processos] { return new Form_contas_pagar(app, processos); });
}

} // namespace kv
