#pragma once

#include <QString>
#include <cmath>

namespace kv {

// Quantities are stored with three decimals (weighed units keep three, others are whole), so
// that 0.1 + 0.2 - 0.3 is stored as 0 and not as -5e-17. Negative zero becomes zero.
inline double arredondarQuantidade(double quantidade) {
    return std::round(quantidade * 1000.0) / 1000.0 + 0.0;
}

// The same rounding inside a statement, for writes of many rows at once; the same SQL on both
// engines (the server rounds a NUMERIC, not a double).
inline QString arredondarQuantidadeSql(const QString& expressao) {
    return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 3)").arg(expressao);
}

// A quantity as the windows show it and the texts write it: rounded, "." for decimals, no
// trailing zeros ("2.5", "12").
inline QString textoQuantidade(double quantidade) {
    return QString::number(arredondarQuantidade(quantidade), 'g', 15);
}

} // namespace kv
