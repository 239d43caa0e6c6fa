#include "labels/rodada_etiquetas.h"

#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "startup/app.h"

#include <QFileInfo>

namespace kv {

namespace {

bool termicaEscolhida(const App& app) {
    return QFileInfo::exists(app.paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD")));
}

} // namespace

RodadaEtiquetas::RodadaEtiquetas(App& app) : app_(app) {
    if (!termicaEscolhida(app_)) {
        app_.dialogs().message({QString::fromUtf8(kPrecisaImpressoraTermica),
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::None,
                                Dialogs::Buttons::Ok,
                                {}});
        app_.windows().showModal(QStringLiteral("TERMICA"));
        // Left without a printer (or with none installed): the run ends here.
        if (!termicaEscolhida(app_)) return;
    }
    selecionar_impressora_termica(app_.paths(), app_.impressoras());
    // One copy, upright, whatever another window's job left set; the run sets its own copies.
    app_.impressora().novoTrabalho();
    iniciada_ = true;
}

RodadaEtiquetas::~RodadaEtiquetas() {
    // The run's copy count does not reach the next job of another window.
    if (iniciada_) app_.impressora().novoTrabalho();
    VOLTA_IMPRESSORA_PADRAO(app_.impressoras(), app_.state.impressora_padrao);
}

ImpressoraTexto& RodadaEtiquetas::impressora() {
    return app_.impressora();
}

} // namespace kv
