#include "labels/servico_etiquetas.h"

#include "labels/arquivo_allegro.h"
#include "labels/cartaz.h"
#include "labels/etiquetas.h"
#include "labels/etiquetas_diretas.h"
#include "labels/etiquetas_windows.h"
#include "labels/prateleiras.h"
#include "startup/app.h"

#include <QFile>

namespace kv {

namespace {

using Janela = PedidoEtiqueta::Janela;
using Botao = PedidoEtiqueta::Botao;

// Kind 1: lines of the label text file.
void noArquivo(App& app, const PedidoEtiqueta& p) {
    switch (p.janela) {
    case Janela::pproduto:
        if (p.botao == Botao::Termica)
            datamax1_1(app, p.linhas);
        else
            datamax1(app, p.janela, p.tela);
        break;
    case Janela::cprodut:
        datamax1(app, p.janela, p.tela);
        break;
    case Janela::PRECALT:
        datamax1_1(app, p.linhas);
        break;
    case Janela::GERALPRD:
        datamax1(app, p.linhas);
        break;
    case Janela::Form_Produtos:
    case Janela::Form_ClientesEspeciais:
        break;
    }
}

// Kind 2: documents on the Windows label printer.
void naImpressoraWindows(App& app, const PedidoEtiqueta& p) {
    switch (p.janela) {
    case Janela::pproduto:
        if (p.botao == Botao::Termica)
            DATAMAX2_3_MAIS(app, LoteEtiquetas::pproduto, p.linhas);
        else
            datamax2_mais(app, p.tela);
        break;
    case Janela::cprodut:
        datamax2(app, p.tela);
        break;
    case Janela::PRECALT:
        DATAMAX2_3_MAIS(app, LoteEtiquetas::PRECALT, p.linhas);
        break;
    case Janela::GERALPRD:
        datamax2(app, p.linhas);
        break;
    case Janela::Form_Produtos:
        if (p.pesquisaVisivel)
            DATAMAX2_3_MAIS(app, LoteEtiquetas::Form_Produtos, p.linhas);
        else
            EtiquetaMais(app, p.tela);
        break;
    case Janela::Form_ClientesEspeciais:
        DATAMAX2_3_MAIS(app, LoteEtiquetas::Form_ClientesEspeciais, p.linhas);
        break;
    }
}

// Kinds 3 and 4: the printer's own language straight to its port.
void direto(App& app, const PedidoEtiqueta& p, bool tsc) {
    const bool umProduto =
        p.janela == Janela::cprodut || (p.janela == Janela::pproduto && p.botao == Botao::EtiqM);
    if (umProduto && tsc)
        imprime_direto_TSC(app, p.janela, p.tela);
    else if (umProduto)
        imprime_direto_datamax(app, p.janela, p.tela);
    else if (tsc)
        imprime_direto_TSC(app, p.janela, p.linhas);
    else
        imprime_direto_datamax(app, p.janela, p.linhas);
}

} // namespace

bool EtiquetasKavron::imprimir(const PedidoEtiqueta& p) {
    switch (p.botao) {
    case Botao::IniciarEtiq:
        iniciarEtiquetas();
        return true;
    case Botao::Prateleira1:
    case Botao::Prateleira2:
        // Shelf tags print on sheets, not on the label printer.
        return prateleirasLote(app_, p.linhas, p.botao == Botao::Prateleira2);
    case Botao::EtiqM:
    case Botao::Termica:
        break;
    }
    // These two print on the Windows label printer whatever the configuration says.
    if (p.janela == Janela::Form_Produtos || p.janela == Janela::Form_ClientesEspeciais) {
        naImpressoraWindows(app_, p);
        return true;
    }
    const ConfigEtiquetas config = lerItem29(app_.item(29));
    if (config.semImpressora) return p.janela != Janela::PRECALT;
    // After the label file or a direct printer the batch tab's click ends unsaved.
    const bool loteSegue = !(p.janela == Janela::pproduto && p.botao == Botao::Termica);
    if (config.tipo == QLatin1Char('1')) {
        noArquivo(app_, p);
        return loteSegue;
    }
    if (config.tipo == QLatin1Char('2')) {
        naImpressoraWindows(app_, p);
        return true;
    }
    if (config.tipo == QLatin1Char('3') || config.tipo == QLatin1Char('4')) {
        direto(app_, p, config.tipo == QLatin1Char('3'));
        return loteSegue;
    }
    return true;
}

void EtiquetasKavron::iniciarEtiquetas() {
    const QString item = app_.item(29);
    if (item.trimmed().isEmpty()) return;
    if (item.contains(QLatin1Char('2'))) {
        encerrarDocumento();
        app_.state.resposta_sim_nao = 0;
        return;
    }
    // The single labels gather in the file until the outside program takes it: a new batch
    // of labels starts with no file.
    QFile::remove(app_.paths().resolve(lerItem29(item).arquivoAllegro()));
}

void EtiquetasKavron::encerrarDocumento() {
    app_.impressora().fimDocumento();
}

void EtiquetasKavron::imprimirCartazes(const std::vector<QString>& codigos,
                                       const std::vector<QString>& gradeCartaz) {
    imprimirFilaCartaz(app_, codigos, gradeCartaz);
}

} // namespace kv
