// The statistics of a sales-log search: per day, checkout and hour, and the best sellers.
#include "analysis/listLOG.h"

namespace kv {

void listLOG::MAISVENDIDOS() {}
void listLOG::maisvendidos_torvalepdv() {}
void listLOG::CHECKOUTS() {}
void listLOG::CHECKOUTS_TORVALE() {}
void listLOG::HORARIOS() {}
void listLOG::HORARIOS_TORVALE() {}
void listLOG::DIARIO() {}
void listLOG::DIARIO_TORVALE() {}

} // namespace kv
