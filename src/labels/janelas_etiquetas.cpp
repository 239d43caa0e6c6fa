#include "labels/janelas_etiquetas.h"

#include "labels/CARTAZ.h"
#include "labels/GERALPRD.h"
#include "labels/TERMICA.h"
#include "labels/schema.h"
#include "platform/db.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasEtiquetas(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    app.windows().add(QStringLiteral("TERMICA"), [&app] { return new TERMICA(app); });
    app.windows().add(QStringLiteral("CARTAZ"), [&app] { return new CARTAZ(app); });
    app.windows().add(QStringLiteral("GERALPRD"), [&app, &processos, &etiquetas] {
        return new GERALPRD(app, processos, etiquetas);
    });
}

void prepararLayoutsEtiquetas(App& app) {
    Database termica;
    QString erro;
    if (!abrirTermica(termica, app.paths(), &erro))
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
}

} // namespace kv
