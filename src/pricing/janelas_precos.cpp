#include "pricing/janelas_precos.h"

#include "platform/window_registry.h"
#include "pricing/Form_ClientesEspeciais.h"
#include "pricing/Form_Markup.h"
#include "pricing/PRECALT.h"
#include "pricing/TABPVEN2.h"
#include "pricing/TABPVEND.h"
#include "pricing/TDPRECOS.h"
#include "pricing/lrejperc.h"
#include "pricing/reg_arre.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasPrecos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    WindowRegistry& w = app.windows();
    w.add(QStringLiteral("TABPVEND"), [&app, &processos] { return new TABPVEND(app, processos); });
    w.add(QStringLiteral("TABPVEN2"), [&app, &processos] { return new TABPVEN2(app, processos); });
    w.add(QStringLiteral("TDPRECOS"), [&app, &processos] { return new TDPRECOS(app, processos); });
    w.add(QStringLiteral("lrejperc"), [&app, &processos] { return new lrejperc(app, processos); });
    w.add(QStringLiteral("reg_arre"), [&app, &processos] { return new reg_arre(app, processos); });
    w.add(QStringLiteral("PRECALT"),
          [&app, &processos, &etiquetas] { return new PRECALT(app, processos, etiquetas); });
    w.add(QStringLiteral("Form_ClientesEspeciais"), [&app, &processos, &etiquetas] {
        return new Form_ClientesEspeciais(app, processos, etiquetas);
    });
    w.add(QStringLiteral("Form_Markup"),
          [&app, &processos] { return new Form_Markup(app, processos); });
}

} // namespace kv
