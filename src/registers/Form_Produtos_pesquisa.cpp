#include "registers/Form_Produtos.h"

namespace kv {

void Form_Produtos::ligarEventosPesquisa() {}
void Form_Produtos::PesquisarProdutos() {}
void Form_Produtos::codVazios() {}
void Form_Produtos::codigos_vazios() {}
bool Form_Produtos::eventoPesquisa(QObject*, QEvent*) {
    return false;
}

} // namespace kv
