/*
 * Picks which grid rows a listing prints and reads their cells as text; linhasImpressas takes the
 * range that faixaImpressa returns.
 */
#include "common/linhas_impressas.h"

#include "platform/grid.h"

namespace kv {

FaixaImpressa faixaImpressa(const Grid& grade) {
    if (const std::optional<GridBlock> bloco = grade.selectedBlock())
        return {bloco->row, bloco->row2, true};
    // An empty grid gives 1 to 0, so linhasImpressas returns no rows.
    return {1, grade.maxRows(), false};
}

QList<QStringList> linhasImpressas(const Grid& grade, const FaixaImpressa& faixa, int de, int ate) {
    QList<QStringList> linhas;
    for (int r = faixa.primeira; r <= faixa.ultima; ++r) {
        QStringList celulas;
        for (int c = de; c <= ate; ++c)
            celulas << grade.text(r, c);
        linhas << celulas;
    }
    return linhas;
}

} // namespace kv
