#include "stock/etiquetas_quantidade.h"

#include "labels/cartaz.h"
#include "labels/etiquetas.h"
#include "labels/prateleiras.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "product/ficha_produto.h"
#include "product/flags.h"
#include "startup/app.h"
#include "startup/utilities.h"

namespace kv {

std::vector<std::pair<QString, int>> linhasMarcadas(const std::vector<ContagemQuantidade>& linhas) {
    std::vector<std::pair<QString, int>> marcadas;
    for (const ContagemQuantidade& l : linhas) {
        const int n = valorInteiro(l.contagem);
        if (n < 1) break;
        marcadas.emplace_back(l.codigo, n);
    }
    return marcadas;
}

LinhaCreport linhaEtiquetaQuantidade(BotaoQuantidade botao, const ProdutoEtiqueta& p) {
    switch (botao) {
    case BotaoQuantidade::Cartaz1: {
        LinhaCreport l;
        l[2] = p.descricao.trimmed();
        l[3] = (QStringLiteral("R$ ") + p.precoVenda.toString()).trimmed();
        return l;
    }
    case BotaoQuantidade::Cartaz2:
        return linhaCartaz1(p);
    case BotaoQuantidade::CodigoBarras:
    case BotaoQuantidade::Prateleira1:
        break;
    }
    return linhaPrateleira(p, textoValor(p.preco()), false);
}

DesfechoQuantidade imprimirEtiquetasQuantidade(App& app, BotaoQuantidade botao,
                                               const std::vector<std::pair<QString, int>>& linhas) {
    if (linhas.empty()) return DesfechoQuantidade::NadaMarcado;
    if (!podeGravarFicha(app.state)) return DesfechoQuantidade::SemDireito;
    Ampulheta ampulheta;
    Database& db = app.mercado();
    QString erro;
    try {
        Transaction t(db);
        TrabalhoCreport trabalho(db, app.state.nome_maquina);
        for (const auto& [codigo, copias] : linhas) {
            const std::optional<ProdutoEtiqueta> p = lerProdutoEtiqueta(db, codigo);
            if (!p) continue;
            gravarContagemEtiquetas(db, codigo, copias);
            const LinhaCreport linha = linhaEtiquetaQuantidade(botao, *p);
            for (int i = 0; i < copias; ++i)
                trabalho.escrever(linha);
        }
        if (trabalho.linhas() == 0) return DesfechoQuantidade::NadaMarcado;
        bool feito = false;
        if (botao == BotaoQuantidade::Cartaz1) {
            feito = carregacartaz(app, db, trabalho.chave()); // shows its own failure
        } else if (botao == BotaoQuantidade::Cartaz2) {
            feito = carregacartaz2(app, db, trabalho.chave());
        } else {
            ExecucaoRelatorio e = execucaoPrateleiras(false);
            if (botao == BotaoQuantidade::CodigoBarras) e.modelo = modeloCodigoBarras(app);
            feito = executarRelatorio(app, db, e, trabalho.chave(), &erro);
            if (!feito) {
                ampulheta.desligar();
                mostrarErroRelatorio(app, erro);
            }
        }
        if (!feito) return DesfechoQuantidade::Falhou;
        t.commit();
        return DesfechoQuantidade::Impresso;
    } catch (const DbError& e) {
        erro = e.message();
    }
    ampulheta.desligar();
    mostrarErroRelatorio(app, erro);
    return DesfechoQuantidade::Falhou;
}

} // namespace kv
