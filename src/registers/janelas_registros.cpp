#include "registers/janelas_registros.h"

#include "platform/window_registry.h"
#include "registers/Form_Produtos.h"
#include "registers/LSTPROM.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasRegistros(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    app.windows().add(QStringLiteral("Form_Produtos"), [&app, &processos, &etiquetas] {
        return new Form_Produtos(app, processos, etiquetas);
    });
    app.windows().add(QStringLiteral("LSTPROM"),
                      [&app, &processos] { return new LSTPROM(app, processos); });
}

} // namespace kv
