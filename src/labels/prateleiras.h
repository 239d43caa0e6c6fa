#pragma once

#include "labels/relatorios_etiquetas.h"
#include "product/etiquetas_servico.h"

#include <QString>
#include <vector>

namespace kv {

class App;

// The shelf tags' run: "ETIQPRAT.rpt" (shelf tag 1) or "ETIQP01.rpt" with formula 0 emptied
// (shelf tag 2), straight to the printer.
ExecucaoRelatorio execucaoPrateleiras(bool segundoModelo);

// Shelf tags on sheets of the product record's batch tab for its marked rows, in order:
// "Prat.1" (`segundoModelo` false) or "Prat.2". Each printed product's ETIQUETAS becomes 1. A
// row price the reader refuses is warned of, a failing run shows "Ocorreu o erro: "; either
// prints nothing and returns false.
bool prateleirasLote(App& app, const std::vector<LinhaEtiqueta>& linhas, bool segundoModelo);

// A row of the changed-price listing as its grid shows it.
struct LinhaPrecalt {
    QString codigo; // column 1: code, "-", check digit
    QString marca;  // column 3: any text marks the row
    // Column 5: the sale price as the listing shows it (Money::toString); empty when the caller
    // does not give it, and then not compared.
    QString venda{};
    bool marcada() const { return !marca.isEmpty(); }
};

// "Prat.&1" / "Prat.&2" of the changed-price listing over its rows. The listing never says
// which price a row shows, so the tag takes the product's printed price
// (ProdutoEtiqueta::preco). False as prateleirasLote.
bool prateleirasPrecalt(App& app, const std::vector<LinhaPrecalt>& linhas, bool segundoModelo);

// The listing's release after labels: asks "Confirma a liberação dos produtos marcados?"; on
// Yes removes from `linhas` every row after a marked one that shows the same code, and writes
// METODO (1 after shelf tags, 2 after the label printer) for each row still marked whose
// product still has the sale price the row shows, compared in the release's transaction. A
// product whose price another machine changed since the listing (or that is gone) is left as it
// is and named after mensagemOutraMaquinaProdutos. Returns whether it released or left products
// out (the window then rebuilds its listing); after a failure, shown as "Ocorreu o erro: ",
// nothing is written and `linhas` is as it was.
bool liberarPrecalt(App& app, std::vector<LinhaPrecalt>& linhas, int metodo);

} // namespace kv
