#pragma once

namespace kv {

class Grid;

// A title click on a one-list grid that a save reads down to its first empty row: the rows
// sorted ascending by the column with the empty ones kept below the entries, so that the save
// still finds every entry.
void ordenarVaziasAbaixo(Grid& grade, int coluna);

} // namespace kv
