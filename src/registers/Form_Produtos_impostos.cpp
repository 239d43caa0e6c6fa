#include "registers/Form_Produtos.h"

namespace kv {

void Form_Produtos::ligarEventosImpostos() {}
void Form_Produtos::preencherImpostos() {}
void Form_Produtos::Combo2_Click() {}
void Form_Produtos::mostrarImpostos(const ProdutoSimplificado&) {}
void Form_Produtos::lerImpostos(ProdutoSimplificado&) const {}

} // namespace kv
