#include "registers/Form_Produtos.h"

namespace kv {

void Form_Produtos::ligarEventosAjuste() {}
void Form_Produtos::preencherMotivos() {}
void Form_Produtos::Command5_Click() {}
void Form_Produtos::Command4_Click() {}
void Form_Produtos::Command3_Click() {}

} // namespace kv
