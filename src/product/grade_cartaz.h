#pragma once

#include "platform/numero_digitado.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Database;
class Dialogs;
class Grid;

// The poster settings grid of the product record (GRID_CARTAZ) and of the poster window
// (GRID1): rows 1 to 27 of linhasCartaz(), captions in column 1, values in column 2.

// Captions, initial values, headings locked, the font and colour rows as choice lists. The
// record starts the font, size and colour cells with looks of its own (`comAparencia`); the
// poster window starts them empty.
void prepararGradeCartaz(Grid& grade, bool comAparencia);
// Those initial values of column 2, index 0 for row 1: what a store without settings starts
// with, whichever window makes its row.
std::vector<QString> valoresIniciaisCartaz(bool comAparencia);
// Column 2, index 0 for row 1.
std::vector<QString> valoresGradeCartaz(const Grid& grade);
// The stored settings into column 2 (sincronizarCartaz): the grid's values make the row when
// the table has none. Throws DbError.
void carregarGradeCartaz(Database& db, Grid& grade);

// The numbers typed into column 2 (`valores`, index 0 for row 1): the copies (row 2) a whole
// count, the font sizes (rows 7, 14 and 21) a measure with up to three decimals; none negative,
// an empty cell being zero, a refusal naming the row's caption.
NumeroDigitado lerNumeroGradeCartaz(const std::vector<QString>& valores, int linha);
// The first of those numbers refused and its row; none when every one reads.
struct RecusaGradeCartaz {
    int linha;
    QString erro;
};
std::optional<RecusaGradeCartaz> recusaGradeCartaz(const std::vector<QString>& valores);
// The same over the grid on screen: a refusal is shown as a warning and its cell made current;
// false then, and the caller neither saves nor prints.
bool gradeCartazAceita(Dialogs& dialogs, Grid& grade);

} // namespace kv
