#include "product/grade_cartaz.h"

#include "platform/dialogs.h"
#include "platform/grid.h"
#include "product/pproduto_dados.h"
#include "startup/app.h"

namespace kv {

namespace {

// Row 2, "Quantas cópias p/cada um": the only number of the grid with no column of its own.
constexpr int kCopiasGradeCartaz = 2;

bool numeroNaGradeCartaz(int linha) {
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    return linha == kCopiasGradeCartaz ||
           (linha >= 1 && linha <= static_cast<int>(linhas.size()) && linhas[linha - 1].numero);
}

} // namespace

std::vector<QString> valoresIniciaisCartaz(bool comAparencia) {
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    std::vector<QString> valores;
    for (int r = 1; r <= static_cast<int>(linhas.size()); ++r) {
        const LinhaCartaz& l = linhas[r - 1];
        const bool aparencia = linhaDeFonte(r) || linhaDeCor(r) || l.numero;
        valores.push_back(aparencia && !comAparencia ? QString() : l.padrao);
    }
    return valores;
}

void prepararGradeCartaz(Grid& grade, bool comAparencia) {
    const std::vector<LinhaCartaz>& linhas = linhasCartaz();
    const std::vector<QString> iniciais = valoresIniciaisCartaz(comAparencia);
    grade.setMaxCols(2);
    grade.setMaxRows(static_cast<int>(linhas.size()));
    for (int r = 1; r <= static_cast<int>(linhas.size()); ++r) {
        const LinhaCartaz& l = linhas[r - 1];
        grade.setText(r, 1, l.legenda);
        grade.setText(r, 2, iniciais[static_cast<std::size_t>(r - 1)]);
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

NumeroDigitado lerNumeroGradeCartaz(const std::vector<QString>& valores, int linha) {
    const auto i = static_cast<std::size_t>(linha - 1);
    const QString texto = i < valores.size() ? valores[i] : QString();
    const QString legenda = linhasCartaz()[i].legenda.trimmed();
    return lerNumeroDigitado(
        texto,
        {legenda, linha == kCopiasGradeCartaz ? TipoNumero::Contagem : TipoNumero::Quantidade,
         false});
}

std::optional<RecusaGradeCartaz> recusaGradeCartaz(const std::vector<QString>& valores) {
    for (int linha = 1; linha <= static_cast<int>(linhasCartaz().size()); ++linha) {
        if (!numeroNaGradeCartaz(linha)) continue;
        const NumeroDigitado n = lerNumeroGradeCartaz(valores, linha);
        if (!n.ok()) return RecusaGradeCartaz{linha, n.erro};
    }
    return std::nullopt;
}

bool gradeCartazAceita(Dialogs& dialogs, Grid& grade) {
    const std::optional<RecusaGradeCartaz> recusa = recusaGradeCartaz(valoresGradeCartaz(grade));
    if (!recusa) return true;
    dialogs.warning(recusa->erro, QString::fromLatin1(kTituloPellaro));
    grade.setFocus(Qt::OtherFocusReason);
    grade.setActiveCell(recusa->linha, 2);
    return false;
}

} // namespace kv
