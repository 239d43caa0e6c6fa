#pragma once

#include <cmath>

namespace kv {

// Quantities are stored with three decimals (weighed units keep three, others are whole), so
// that 0.1 + 0.2 - 0.3 is stored as 0 and not as -5e-17. Negative zero becomes zero.
inline double arredondarQuantidade(double quantidade) {
    return std::round(quantidade * 1000.0) / 1000.0 + 0.0;
}

} // namespace kv
