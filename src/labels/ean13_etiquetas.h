#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// The 13-digit code of a text: its first 12 characters (a shorter text zero-filled on the left
// to 12) followed by the EAN-13 check digit computed over them.
QString completar_codigo_ean13(const QString& codigo);

// The barcode picture of a product's label (its code followed by its stored digit): the symbol
// of the completed code, so a wrong stored digit is drawn as the computed one. Empty (a blank
// picture) when the code is empty or not all digits.
QByteArray figuraEan13Etiqueta(const QString& codigo);

} // namespace kv
