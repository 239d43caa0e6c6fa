#pragma once

class QObject;

namespace kv {

class Grid;

// What the operator typed into `objeto`, when it is the open cell editor of `grade`, handed to
// the cell and the editor closed, as leaving the cell does. The windows take Enter over before
// the grid's own commit: without this, the row would be worked out from the cell as it was.
void entregarCelula(Grid& grade, QObject* objeto);

} // namespace kv
