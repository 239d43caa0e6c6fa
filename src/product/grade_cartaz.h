#pragma once

#include <QString>
#include <vector>

namespace kv {

class Database;
class Grid;

// The poster settings grid of the product record (GRID_CARTAZ) and of the poster window
// (GRID1): rows 1 to 27 of linhasCartaz(), captions in column 1, values in column 2.

// Captions, initial values, headings locked, the font and colour rows as choice lists. The
// record starts the font, size and colour cells with looks of its own (`comAparencia`); the
// poster window starts them empty.
void prepararGradeCartaz(Grid& grade, bool comAparencia);
// Column 2, index 0 for row 1.
std::vector<QString> valoresGradeCartaz(const Grid& grade);
// The stored settings into column 2 (sincronizarCartaz): the grid's values make the row when
// the table has none. Throws DbError.
void carregarGradeCartaz(Database& db, Grid& grade);

} // namespace kv
