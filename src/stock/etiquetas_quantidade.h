#pragma once

#include "labels/relatorios_etiquetas.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kv {

class App;
struct ProdutoEtiqueta;

// Labels and posters of the quantity listing for the rows given a label count.

enum class BotaoQuantidade {
    Cartaz1,      // "Cartaz &1": poster 1 with the sale price
    Cartaz2,      // "Cartaz &2": poster 2 with the current price
    CodigoBarras, // "C.&Barras": barcode labels
    Prateleira1,  // "&Prat.1": shelf tags
};

// A listed row: the 12-digit code and its label count as column 4 holds it.
struct ContagemQuantidade {
    QString codigo;
    QString contagem;
};

// The rows a print takes from counts already sorted from the highest down: from the top while
// the count is at least 1; the first below (0, empty, not a number) ends the pass. A
// fractional count prints its whole part.
std::vector<std::pair<QString, int>> linhasMarcadas(const std::vector<ContagemQuantidade>& linhas);

// The `creport` row of a button for a product: the posters' description and "R$ " price (the
// sale price on poster 1 even while a promotion runs, the current price on poster 2); the
// labels' and tags' code, check digit, description, unit and current price as stored.
LinhaCreport linhaEtiquetaQuantidade(BotaoQuantidade botao, const ProdutoEtiqueta& produto);

enum class DesfechoQuantidade {
    Impresso,
    NadaMarcado, // no row taken (or none of their products exists): nothing runs or is written
    SemDireito,  // the operator may not change products: nothing written
    Falhou,      // a statement or the run failed: shown as "Ocorreu o erro: ", rolled back
};

// The print of a button over the taken rows, in their order: in one transaction each product's
// ETIQUETAS := its count and as many `creport` rows under this machine's job, then the poster
// routine (carregacartaz, carregacartaz2) or the template ("ETCOD" + item 22, "ETIQPRAT.rpt").
// Rows whose product is gone are passed over.
DesfechoQuantidade imprimirEtiquetasQuantidade(App& app, BotaoQuantidade botao,
                                               const std::vector<std::pair<QString, int>>& linhas);

} // namespace kv
