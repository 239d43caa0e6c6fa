#include "product/grade_cartaz.h"

#include "platform/grid.h"
#include "product/pproduto_dados.h"

namespace kv {

void prepararGradeCartaz(Grid& grade, bool comAparencia) {
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    grade.setMaxCols(2);
    grade.setMaxRows(static_cast<int>(linhas.size()));
    for (int r = 1; r <= static_cast<int>(linhas.size()); ++r) {
        const LinhaCartaz& l = linhas[r - 1];
        const bool aparencia = linhaDeFonte(r) || linhaDeCor(r) || l.numero;
        grade.setText(r, 1, l.legenda);
        grade.setText(r, 2, aparencia && !comAparencia ? QString() : l.padrao);
        // Headings hold no value.
        if (l.coluna.isEmpty() && l.padrao.isEmpty()) grade.setCellLocked(r, 2, true);
        if (linhaDeFonte(r))
            grade.setCellType(r, 2, CellType::ComboBox, fontesCartaz());
        else if (linhaDeCor(r))
            grade.setCellType(r, 2, CellType::ComboBox, coresCartaz());
    }
    grade.setEditable(true);
    grade.setColLocked(1, true);
    grade.setSortOnHeadingClick(false);
}

std::vector<QString> valoresGradeCartaz(const Grid& grade) {
    std::vector<QString> valores;
    for (int r = 1; r <= static_cast<int>(linhasCartaz().size()); ++r)
        valores.push_back(grade.text(r, 2));
    return valores;
}

void carregarGradeCartaz(Database& db, Grid& grade) {
    std::vector<QString> valores = valoresGradeCartaz(grade);
    sincronizarCartaz(db, valores);
    for (int r = 1; r <= static_cast<int>(valores.size()); ++r)
        if (!linhasCartaz()[r - 1].coluna.isEmpty()) grade.setText(r, 2, valores[r - 1]);
}

} // namespace kv
