#include "labels/arquivo_allegro.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/files.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QFile>

namespace kv {

namespace {

QString caminhoArquivo(App& app, const ConfigEtiquetas& config) {
    return app.paths().resolve(config.arquivoAllegro());
}

void mostrarErro(App& app, const QString& descricao) {
    app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + descricao, kTituloPellaro);
}

void avisar(App& app, const QString& texto) {
    app.dialogs().message(
        {texto, kTituloPellaro, Dialogs::Icon::None, Dialogs::Buttons::Ok, std::nullopt});
}

// A batch's line: the description cut at "@", accents made plain for the outside program.
QString linhaDoLote(const ConfigEtiquetas& config, const QString& loja, const ProdutoEtiqueta& p,
                    Money preco) {
    return tirar_acentos(linha_etiqueta_allegro(
        config, {loja, p.codigo, p.digito, antesDaArroba(p.descricao), p.unidade, preco}));
}

// How a batch ends: the error, what an empty batch lacked, or the closing message naming the
// file as the store writes it.
void concluirLote(App& app, const ConfigEtiquetas& config, const QStringList& linhas,
                  const std::optional<QString>& erro, bool listagem) {
    if (erro)
        mostrarErro(app, *erro);
    else if (linhas.isEmpty() && listagem)
        avisar(app, QStringLiteral("NENHUM PRODUTO FOI SELECIONADO..."));
    else if (linhas.isEmpty())
        avisar(app, QStringLiteral("NENHUMA ETIQUETA FOI GERADA: OS PRODUTOS MARCADOS NÃO FORAM "
                                   "ENCONTRADOS."));
    else
        avisar(app,
               QStringLiteral("AS ETIQUETAS FORAM GERADAS NO ARQUIVO ") + config.arquivoAllegro());
}

} // namespace

QString linha_etiqueta_allegro(const ConfigEtiquetas& config, const CamposAllegro& campos) {
    // A line end or the separator inside a text would give the outside program another line or
    // another field.
    const auto texto = [&](const QString& t, int largura) {
        QString limpo = textoDeUmaLinha(t);
        if (!config.separador.isEmpty())
            limpo.replace(config.separador, QString(config.separador.size(), QLatin1Char(' ')));
        return campoEsquerda(limpo, largura);
    };
    return QStringList{texto(campos.loja.trimmed(), 30), campoCodigo(campos.codigo, campos.digito),
                       texto(campos.descricao, 30), texto(campos.unidade, 13),
                       campoPreco(campos.preco)}
        .join(config.separador);
}

void datamax1(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela) {
    const std::optional<Money> venda = precoDaTela(app, janela, tela, CaixaPreco::Venda);
    if (!venda) return;
    const ConfigEtiquetas config = lerItem29(app.item(29));
    // Single labels gather in the file until the outside program takes them.
    QFile arquivo(caminhoArquivo(app, config));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        mostrarErro(app, arquivo.errorString());
        return;
    }
    const std::optional<int> copias = quantidadeEtiquetas(app);
    if (!copias) return;
    const QByteArray linha = toCp1252(linha_etiqueta_allegro(
                                 config, {app.item(1), tela.codigo, tela.digito, tela.descricao,
                                          antesDaArroba(tela.unidade), *venda})) +
                             QByteArrayLiteral("\r\n");
    for (int i = 0; i < *copias; ++i) {
        if (arquivo.write(linha) != linha.size()) {
            mostrarErro(app, arquivo.errorString());
            return;
        }
    }
    if (!arquivo.flush()) mostrarErro(app, arquivo.errorString());
}

namespace {

// The batch routines. The batch tab and the changed-price list write one line per product at
// its sale price; the general listing writes each row's count of lines at the price of the day
// and stores the count, kept only with the file that holds its lines.
bool gerarLote(App& app, const std::vector<LinhaEtiqueta>& linhas, bool listagem) {
    const ConfigEtiquetas config = lerItem29(app.item(29));
    QStringList texto;
    std::optional<QString> erro;
    {
        Ampulheta ampulheta;
        const QString loja = app.item(1);
        try {
            std::optional<Transaction> t;
            if (listagem) t.emplace(app.mercado());
            for (const LinhaEtiqueta& l : linhas) {
                const std::optional<int> contagem =
                    listagem ? contagemListagem(l.contagem) : std::optional<int>(1);
                if (!contagem) continue;
                const std::optional<ProdutoEtiqueta> p =
                    lerProdutoEtiqueta(app.mercado(), l.codigo);
                if (!p) continue;
                if (listagem) gravarContagemEtiquetas(app.mercado(), p->codigo, *contagem);
                const QString linha =
                    linhaDoLote(config, loja, *p, listagem ? p->preco() : p->precoVenda);
                for (int i = 0; i < *contagem; ++i)
                    texto << linha;
            }
            // A batch starts the file anew, replaced whole so that no half of it is left; one
            // without a line leaves the single labels waiting there.
            if (!texto.isEmpty()) {
                QString motivo;
                if (!writeTextFile(caminhoArquivo(app, config), texto, &motivo))
                    erro = motivo;
                else if (t)
                    t->commit();
            }
        } catch (const DbError& e) {
            erro = e.message();
        }
    }
    concluirLote(app, config, texto, erro, listagem);
    // Nothing printed: the caller releases nothing.
    return !erro && !texto.isEmpty();
}

} // namespace

bool datamax1_1(App& app, const std::vector<LinhaEtiqueta>& linhas) {
    return gerarLote(app, linhas, false);
}

bool datamax1(App& app, const std::vector<LinhaEtiqueta>& linhas) {
    return gerarLote(app, linhas, true);
}

} // namespace kv
