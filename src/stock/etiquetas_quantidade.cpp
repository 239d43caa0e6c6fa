/*
 * Turns listed label counts into printed labels or posters. The marked rows are picked first, then
 * a button chooses both the layout of each product's row and the kind of output, and the shared
 * count-printing routine receives these as callbacks. Its outcome is finally mapped to the
 * listing's own result.
 */
#include "stock/etiquetas_quantidade.h"

#include "labels/etiquetas.h"
#include "labels/geral_produtos.h"
#include "labels/prateleiras.h"
#include "product/ficha_produto.h"
#include "startup/app.h"
#include "startup/utilities.h"

namespace kv {

std::vector<std::pair<QString, int>> linhasMarcadas(const std::vector<ContagemQuantidade>& linhas) {
    std::vector<std::pair<QString, int>> marcadas;
    for (const ContagemQuantidade& l : linhas) {
        const int n = valorInteiro(l.contagem);
        // Stopping instead of skipping relies on the descending order: counts 5, 2, 0, 3 would
        // yield just the first two rows.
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
        l[3] = textoPrecoVirgula(p.precoVenda);
        return l;
    }
    case BotaoQuantidade::Cartaz2:
        // Poster 2 uses the helper numbered 1; poster 1's row is built by hand above because it
        // needs precoVenda.
        return linhaCartaz1(p);
    case BotaoQuantidade::CodigoBarras:
    case BotaoQuantidade::Prateleira1:
        break;
    }
    return linhaPrateleira(p, p.preco().toPlainString(), false);
}

DesfechoQuantidade imprimirEtiquetasQuantidade(App& app, BotaoQuantidade botao,
                                               const std::vector<std::pair<QString, int>>& linhas) {
    // Tested before the permission, so an empty selection reports NadaMarcado even to an operator
    // who may not write.
    if (linhas.empty()) return DesfechoQuantidade::NadaMarcado;
    if (!podeGravarFicha(app.state)) return DesfechoQuantidade::SemDireito;
    const SaidaContagem saida = botao == BotaoQuantidade::Cartaz1   ? SaidaContagem::Cartaz1
                                : botao == BotaoQuantidade::Cartaz2 ? SaidaContagem::Cartaz2
                                                                    : SaidaContagem::Modelo;
    switch (imprimirContagens(
        app, linhas, saida,
        [botao](const ProdutoEtiqueta& p) { return linhaEtiquetaQuantidade(botao, p); },
        [&app, botao](Database&) {
            ExecucaoRelatorio e = execucaoPrateleiras(false);
            // Barcode labels share the shelf tags' row and run settings; the template is the one
            // thing replaced.
            if (botao == BotaoQuantidade::CodigoBarras) e.modelo = modeloCodigoBarras(app);
            return e;
        })) {
    case DesfechoContagem::Impresso:
        return DesfechoQuantidade::Impresso;
    case DesfechoContagem::NadaEscrito:
        return DesfechoQuantidade::NadaMarcado;
    case DesfechoContagem::Falhou:
        break;
    }
    return DesfechoQuantidade::Falhou;
}

} // namespace kv
