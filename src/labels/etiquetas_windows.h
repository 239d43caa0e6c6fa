#pragma once

#include "product/etiquetas_servico.h"

#include <vector>

namespace kv {

class App;

// Labels on the Windows label printer: each label is one small print document of text lines.
// Every routine opens a label run (the label printer made current) and closes it (the default
// printer current again), whatever happens in between.

// The product record's label: special-price labels for the marked special prices, else the
// regular or promotion label and the customer-plus one, as many times as asked; the large label
// instead when its box is ticked.
void datamax2_mais(App& app, const EtiquetaTela& tela);
// The product record's large label: four documents in very large type.
void ETIQ_GRANDONA(App& app, const EtiquetaTela& tela);
// The simplified register's label for the product on screen.
void EtiquetaMais(App& app, const EtiquetaTela& tela);
// The new-product register's label: one document with the copy count asked.
void datamax2(App& app, const EtiquetaTela& tela);

// The windows whose marked rows print through the shared batch routine; each prints the
// promotion label a little differently.
enum class LoteEtiquetas {
    pproduto,               // the batch tab
    Form_ClientesEspeciais, // the batch price window
    PRECALT,                // the changed-price listing
    Form_Produtos,          // the simplified register's search
};
// One label (and the customer-plus one) for each marked row's product; rows whose product is
// gone are passed over. False when the run did not start or a failure, shown, ended it.
bool DATAMAX2_3_MAIS(App& app, LoteEtiquetas origem, const std::vector<LinhaEtiqueta>& linhas);
// The general listing: each row with a label count prints one document with that many copies
// and, once it printed, stores the count in the product's ETIQUETAS.
void datamax2(App& app, const std::vector<LinhaEtiqueta>& linhas);

} // namespace kv
