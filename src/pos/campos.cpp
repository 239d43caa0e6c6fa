#include "pos/campos.h"

#include <cmath>

namespace kv {

QByteArray inteiroZeros(qint64 valor, int largura) {
    if (valor >= 0) return QByteArray::number(valor).rightJustified(largura, '0');
    return '-' + QByteArray::number(-valor).rightJustified(largura - 1, '0');
}

qint64 milesimos(double quantidade) {
    return std::isfinite(quantidade) ? std::llround(quantidade * 1000.0) : 0;
}

qint64 centesimosDeMilesimos(qint64 milesimos) {
    return milesimos >= 0 ? (milesimos + 5) / 10 : -((-milesimos + 5) / 10);
}

QString decimal3(double quantidade) {
    const qint64 m = milesimos(quantidade);
    const qint64 a = m < 0 ? -m : m;
    return (m < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 1000) +
           QLatin1Char('.') + QString::number(a % 1000).rightJustified(3, QLatin1Char('0'));
}

QString quantidadeTexto(double quantidade) {
    QString texto = decimal3(quantidade);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
    return texto;
}

} // namespace kv
