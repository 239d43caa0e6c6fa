#include "labels/servico_etiquetas.h"

#include "labels/arquivo_allegro.h"
#include "labels/cartaz.h"
#include "labels/etiquetas.h"
#include "labels/etiquetas_diretas.h"
#include "labels/etiquetas_windows.h"
#include "labels/prateleiras.h"
#include "platform/db.h"
#include "startup/app.h"

#include <QFile>

namespace kv {

namespace {

using Janela = PedidoEtiqueta::Janela;
using Botao = PedidoEtiqueta::Botao;

// Kind 1: lines of the label text file. False when a batch failed.
bool noArquivo(App& app, const PedidoEtiqueta& p) {
    switch (p.janela) {
    case Janela::pproduto:
        if (p.botao == Botao::Termica) return datamax1_1(app, p.linhas);
        datamax1(app, p.janela, p.tela);
        break;
    case Janela::cprodut:
        datamax1(app, p.janela, p.tela);
        break;
    case Janela::PRECALT:
        return datamax1_1(app, p.linhas);
    case Janela::GERALPRD:
        return datamax1(app, p.linhas);
    case Janela::Form_Produtos:
    case Janela::Form_ClientesEspeciais:
        break;
    }
    return true;
}

// Kind 2: documents on the Windows label printer. False when the changed-price listing's
// batch failed.
bool naImpressoraWindows(App& app, const PedidoEtiqueta& p) {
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
        return DATAMAX2_3_MAIS(app, LoteEtiquetas::PRECALT, p.linhas);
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
    return true;
}

// Kinds 3 and 4: the printer's own language straight to its port. False when a batch failed.
bool direto(App& app, const PedidoEtiqueta& p, bool tsc) {
    const bool umProduto =
        p.janela == Janela::cprodut || (p.janela == Janela::pproduto && p.botao == Botao::EtiqM);
    if (umProduto && tsc)
        imprime_direto_TSC(app, p.janela, p.tela);
    else if (umProduto)
        imprime_direto_datamax(app, p.janela, p.tela);
    else if (tsc)
        return imprime_direto_TSC(app, p.janela, p.linhas);
    else
        return imprime_direto_datamax(app, p.janela, p.linhas);
    return true;
}

} // namespace

bool EtiquetasKavron::imprimir(const PedidoEtiqueta& pedido) {
    switch (pedido.botao) {
    case Botao::IniciarEtiq:
        iniciarEtiquetas();
        return true;
    case Botao::Prateleira1:
    case Botao::Prateleira2:
        // Shelf tags print on sheets, not on the label printer.
        return prateleirasLote(app_, pedido.linhas, pedido.botao == Botao::Prateleira2);
    case Botao::EtiqM:
    case Botao::Termica:
        break;
    }
    // One product's labels show it as stored, whatever its window's boxes hold.
    PedidoEtiqueta p = pedido;
    if (p.botao == Botao::EtiqM && !p.pesquisaVisivel) {
        try {
            p.tela = etiquetaGravada(app_.mercado(), pedido.tela);
        } catch (const DbError& e) {
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                    tituloJanelaEtiquetas(p.janela));
            return true;
        }
    }
    // These two print on the Windows label printer whatever the configuration says.
    if (p.janela == Janela::Form_Produtos || p.janela == Janela::Form_ClientesEspeciais) {
        naImpressoraWindows(app_, p);
        return true;
    }
    const ConfigEtiquetas config = lerItem29(app_.item(29));
    if (config.semImpressora) {
        avisarSemImpressora();
        return p.janela != Janela::PRECALT;
    }
    // After the label file or a direct printer the batch tab's click ends: its search is not
    // repeated.
    const bool loteSegue = !(p.janela == Janela::pproduto && p.botao == Botao::Termica);
    // The changed-price listing releases its products only after labels that went out.
    const auto seguir = [&](bool impressas, bool segue) {
        return segue && (impressas || p.janela != Janela::PRECALT);
    };
    if (config.tipo == QLatin1Char('1')) return seguir(noArquivo(app_, p), loteSegue);
    if (config.tipo == QLatin1Char('2')) return seguir(naImpressoraWindows(app_, p), true);
    if (config.tipo == QLatin1Char('3') || config.tipo == QLatin1Char('4'))
        return seguir(direto(app_, p, config.tipo == QLatin1Char('3')), loteSegue);
    return true;
}

void EtiquetasKavron::avisarSemImpressora() {
    app_.dialogs().info(QString::fromUtf8(kSemImpressoraEtiquetas),
                        QString::fromUtf8(kTituloPellaro));
}

void EtiquetasKavron::iniciarEtiquetas() {
    const QString item = app_.item(29);
    if (item.trimmed().isEmpty()) {
        avisarSemImpressora();
        return;
    }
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

bool EtiquetasKavron::imprimirCartazes(const std::vector<QString>& codigos,
                                       const std::vector<QString>& gradeCartaz) {
    return imprimirFilaCartaz(app_, codigos, gradeCartaz);
}

} // namespace kv
