#include "registers/produto_simplificado.h"

namespace kv {

std::optional<ProdutoSimplificado> carregarProdutoSimplificado(Database&, const QString&) {
    return std::nullopt;
}

ResultadoFicha gravarProdutoSimplificado(App&, const ProdutoSimplificado&, bool) {
    return {};
}

} // namespace kv
