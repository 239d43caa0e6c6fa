#include "pos/campos.h"

#include "startup/utilities.h"

#include <cmath>

namespace kv {

QByteArray inteiroZeros(qint64 valor, int largura) {
    QByteArray texto(largura, ' ');
    escreverZeros(texto.data(), largura, valor < 0 ? largura - 1 : largura, valor);
    return texto;
}

void escreverZeros(char* destino, int largura, int digitos, qint64 valor) {
    quint64 resto = valor < 0 ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    int pos = largura;
    for (int i = 0; (i < digitos || resto != 0) && pos > 0; ++i) {
        destino[--pos] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    }
    if (valor < 0 && pos > 0) destino[--pos] = '-';
    while (pos > 0)
        destino[--pos] = ' ';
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

QByteArray quantidadeTexto(double quantidade) {
    const qint64 m = milesimos(quantidade);
    const quint64 a = m < 0 ? 0 - static_cast<quint64>(m) : static_cast<quint64>(m);
    QByteArray texto = m < 0 ? QByteArray("-") : QByteArray();
    texto += QByteArray::number(a / 1000);
    if (const quint64 fracao = a % 1000; fracao != 0) {
        QByteArray decimais = QByteArray::number(fracao).rightJustified(3, '0');
        while (decimais.endsWith('0'))
            decimais.chop(1);
        texto += '.' + decimais;
    }
    return texto;
}

bool alemDoLimiteArquivo(QStringView texto, TipoNumero tipo) {
    return std::abs(valorNumerico(texto)) > limiteDigitado(tipo).toDoubleForRatio();
}

} // namespace kv
