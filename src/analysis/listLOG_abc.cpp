// The ABC curves and the operating result.
#include "analysis/listLOG.h"

namespace kv {

void listLOG::ligarEventosAbc() {}

} // namespace kv
