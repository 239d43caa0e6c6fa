#pragma once

#include <QList>
#include <QStringList>

namespace kv {

class Grid;

// The rows of a listing's grid that its printout and its selection totals take: the selected
// block's, or every row when no block is selected.
struct FaixaImpressa {
    int primeira = 1;
    int ultima = 0;
    bool bloco = false; // a block was selected
};
FaixaImpressa faixaImpressa(const Grid& grade);

// Cells `de` to `ate` of each row of `faixa`, as the grid shows them.
QList<QStringList> linhasImpressas(const Grid& grade, const FaixaImpressa& faixa, int de, int ate);

} // namespace kv
