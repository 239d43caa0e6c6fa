#pragma once

#include "product/etiquetas_servico.h"

#include <vector>

namespace kv {

class App;
struct LayoutTermica;

// Labels in the label printers' own languages, written straight to the printer's port: TSPL to
// a TSC printer (the port opened as a file), DPL to a Datamax printer (a serial line). The
// layouts are the stored rows of TERMICA.MDB.

// TSC. One product: the product record's (promotional price when its box is ticked) or the
// new-product register's (sale price), as many copies as asked.
void imprime_direto_TSC(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela);
// TSC. Marked rows: the changed-price listing (pausing every N labels, N = item 36), the
// general listing (each row's count, stored in ETIQUETAS once its labels went out) and the
// product record's batch tab (as the changed-price listing, without the pause). False when a
// failure, shown, ended the run.
bool imprime_direto_TSC(App& app, PedidoEtiqueta::Janela janela,
                        const std::vector<LinhaEtiqueta>& linhas);
// The TSC test label of the set-up window, with the layout as its grid shows it.
void testarTSC(App& app, const LayoutTermica& layout);

// Datamax. One product, as for TSC; the new-product register always asks how many.
void imprime_direto_datamax(App& app, PedidoEtiqueta::Janela janela, const EtiquetaTela& tela);
// Datamax. Marked rows: the changed-price listing, the general listing (counts stored, as for
// TSC) and the product record's batch tab (prices as its grid shows them). False when a price
// was refused or a failure, shown, ended the run.
bool imprime_direto_datamax(App& app, PedidoEtiqueta::Janela janela,
                            const std::vector<LinhaEtiqueta>& linhas);
// The Datamax test label of the set-up window.
void testarDatamax(App& app, const LayoutTermica& layout);

} // namespace kv
