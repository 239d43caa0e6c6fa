#pragma once

namespace kv {

class App;
class EtiquetasServico;
class ProcessRunner;

// Registers the pricing windows: the sale-price tables "TABPVEND" and "TABPVEN2" (for external
// sellers), a product's price history "TDPRECOS", the percent readjust "lrejperc" with its
// rounding rules "reg_arre", the changed-price listing "PRECALT", the batch edit
// "Form_ClientesEspeciais", the margin report "Form_Markup", the quotations (hub "COTACAO",
// models "COTACOES", "estcot" to "estcot4"), the lowest-cost comparison "LESSCOST", the
// customers' requests "Form_ProdSugeridos" and a supplier's products "lstprofo".
void registrarJanelasPrecos(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas);

} // namespace kv
