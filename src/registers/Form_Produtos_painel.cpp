#include "registers/Form_Produtos.h"

namespace kv {

void Form_Produtos::ligarEventosPainel() {}
void Form_Produtos::Command2_Click() {}
void Form_Produtos::fecharPainel() {}
void Form_Produtos::CarregarProdRelatorios() {}
void Form_Produtos::grid1_DblClick(int) {}
void Form_Produtos::mostrarPrecosEspeciais(const std::vector<PrecoEspecialTela>&) {}
std::vector<PrecoEspecialTela> Form_Produtos::lerPrecosEspeciais() const {
    return {};
}

} // namespace kv
