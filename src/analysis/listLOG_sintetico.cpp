// The synthetic search over the yearly summary.
#include "analysis/listLOG.h"

namespace kv {

void listLOG::SINTETICO() {}
void listLOG::MAISVENDIDOS_SINTETICO() {}

} // namespace kv
