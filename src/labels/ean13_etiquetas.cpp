#include "labels/ean13_etiquetas.h"

#include "platform/ean13.h"
#include "startup/utilities.h"

#include <algorithm>

namespace kv {

QString completar_codigo_ean13(const QString& codigo) {
    const QString doze =
        codigo.size() >= 12 ? codigo.left(12) : codigo.rightJustified(12, QLatin1Char('0'));
    return doze + digito_ean13(doze);
}

QByteArray figuraEan13Etiqueta(const QString& codigo) {
    const bool numerico =
        !codigo.isEmpty() && std::all_of(codigo.begin(), codigo.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!numerico) return {};
    return figuraEan13(completar_codigo_ean13(codigo));
}

} // namespace kv
