#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// Printing size of the EAN-13 picture: one module is this many pixels and the PNG is marked
// with this resolution, so that a module prints 0.34 mm wide (nominal size: 0.33 mm) and
// the whole symbol with its quiet zones and digits takes about 38 by 16 mm of a 66.7 by 25.4 mm
// sheet label (Pimaco 6080), leaving room beside it for the description and the price.
inline constexpr int pixelsPorModuloEan13 = 4;
inline constexpr int pontosPorPolegadaEan13 = 300;

// The EAN-13 symbol of a 13-digit code (the last one its check digit) as PNG bytes: the 95
// modules with their quiet zones, the data bars 40 modules tall, the guard bars longer, and the
// digits printed below. Empty when the code is not 13 digits or its check digit is wrong; the
// reason then goes to *erro.
QByteArray figuraEan13(const QString& codigo13, QString* erro = nullptr);

} // namespace kv
