#include "registers/lista_ordenada.h"

#include "platform/ampulheta.h"
#include "platform/grid.h"

#include <vector>

namespace kv {

void ordenarVaziasAbaixo(Grid& grade, int coluna) {
    if (coluna < 1) return;
    Ampulheta ampulheta;
    // Ascending puts the empty rows first.
    grade.sortByColumn(coluna);
    int vazias = 0;
    while (vazias < grade.maxRows() && grade.text(vazias + 1, coluna).trimmed().isEmpty())
        ++vazias;
    if (vazias == 0 || vazias == grade.maxRows()) return;
    std::vector<int> ordem;
    for (int r = vazias + 1; r <= grade.maxRows(); ++r)
        ordem.push_back(r);
    for (int r = 1; r <= vazias; ++r)
        ordem.push_back(r);
    grade.reorderRows(1, ordem);
}

} // namespace kv
