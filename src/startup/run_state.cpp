/*
 * Reads one rights character from the operator code: in "X>12", n = 2 gives "2", n = 3 a blank.
 */
#include "startup/run_state.h"

namespace kv {

QChar RunState::direito(int n) const {
    const int start = codigo_operador.indexOf(QLatin1Char('>'));
    if (start < 0) return QLatin1Char(' ');
    const int pos = start + n;
    return pos < codigo_operador.size() ? codigo_operador.at(pos) : QLatin1Char(' ');
}

} // namespace kv
