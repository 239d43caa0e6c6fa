/*
 * Wires the program together over its App and supplies the handler for errors that escape event
 * delivery. Assembly registers each subsystem's windows, then fills the App's point-of-sale load,
 * schema list and notices. The handler works from the receiving object alone: it finds the window,
 * logs the error and shows it.
 */
#include "setup/programa.h"

#include "analysis/janelas_analise.h"
#include "finance/janelas_financeiro.h"
#include "invoices/janelas_notas.h"
#include "labels/janelas_etiquetas.h"
#include "labels/servico_etiquetas.h"
#include "platform/process.h"
#include "pos/carga_pdv.h"
#include "pos/janelas_pos.h"
#include "pricing/janelas_precos.h"
#include "product/janelas_produto.h"
#include "product/pproduto_dados.h"
#include "product/regras_produto.h"
#include "registers/janelas_registros.h"
#include "setup/bancos_loja.h"
#include "startup/app.h"
#include "startup/janelas_principais.h"
#include "stock/janelas_estoque.h"

#include <QWidget>

namespace kv {

void montarPrograma(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    registrarJanelasPrincipais(app, processos);
    registrarJanelasProduto(app, processos, etiquetas);
    registrarJanelasRegistros(app, processos, etiquetas);
    registrarJanelasEtiquetas(app, processos, etiquetas);
    registrarJanelasNotas(app, processos);
    registrarJanelasFinanceiro(app, processos);
    registrarJanelasEstoque(app, processos);
    registrarJanelasAnalise(app, processos);
    registrarJanelasPos(app, processos);
    registrarJanelasPrecos(app, processos, etiquetas);
    // The point-of-sale load: by hand it shows its messages, on the timer it only logs them.
    app.cargaPdv = ligarCargaPdv(app);
    const auto esquemas = esquemasMercado();
    // assign() replaces whatever list the App held, so calling this again does not repeat the
    // schemas.
    app.esquemasMercado.assign(esquemas.begin(), esquemas.end());
    app.avisosMercado = {avisoProdutosForaDaRegra};
}

namespace {

// The window the object belongs to: a widget's own window, or that of the first widget among
// its parents (a timer, an action).
QWidget* janelaDe(QObject* objeto) {
    // Starts at the object itself; a null object or a chain without widgets gives null, which the
    // guard accepts.
    for (QObject* o = objeto; o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
    return nullptr;
}

} // namespace

Aplicacao::Guarda guardaDoPrograma(App& app) {
    // `app` is captured by reference, so the App must outlive the returned guard.
    return [&app](QObject* receptor, const QString& erro) {
        QWidget* janela = janelaDe(receptor);
        const QString nome = janela ? janela->objectName() : QString();
        QString titulo = janela ? janela->windowTitle() : QString();
        // The caption comes first, then the object name, then the program's title.
        if (titulo.isEmpty()) titulo = nome.isEmpty() ? QLatin1String(kTituloPellaro) : nome;
        // Both logs are written before the dialog opens, so the record does not depend on it.
        registrarErroSemJanela(nome, erro);
        registrarErroBrindo(app.paths(), app.clock().now(), 0, erro, nome);
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, titulo);
    };
}

} // namespace kv
