/*
 * Turns quantities and whole numbers into field text, and checks number fields before a reader
 * takes them. Quantities pass through milesimos() first, so their texts are built from integer
 * thousandths and show no binary fraction. inteiroZeros() is escreverZeros() over a buffer of its
 * own. defeitoNumeroArquivo() judges the written form first and converts to a number only at its
 * last test.
 */
#include "pos/campos.h"

#include "startup/utilities.h"

#include <algorithm>
#include <cmath>

namespace kv {

QByteArray inteiroZeros(qint64 valor, int largura) {
    QByteArray texto(largura, ' ');
    escreverZeros(texto.data(), largura, valor < 0 ? largura - 1 : largura, valor);
    return texto;
}

void escreverZeros(char* destino, int largura, int digitos, qint64 valor) {
    // Negated after the cast to unsigned, as -valor would overflow for the lowest qint64.
    quint64 resto = valor < 0 ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    int pos = largura;
    // Fills from the right; digits beyond `digitos` are still written while there is room, and
    // nothing goes before the start of `destino`.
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
    // Integer division cuts toward zero, so each sign is rounded on its own: 1235 gives 124 and
    // -1235 gives -124.
    return milesimos >= 0 ? (milesimos + 5) / 10 : -((-milesimos + 5) / 10);
}

QString decimal3(double quantidade) {
    const qint64 m = milesimos(quantidade);
    const qint64 a = m < 0 ? -m : m;
    // The sign is added apart because the whole part may be 0: -0.25 is "-0.250".
    return (m < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 1000) +
           QLatin1Char('.') + QString::number(a % 1000).rightJustified(3, QLatin1Char('0'));
}

QByteArray quantidadeTexto(double quantidade) {
    const qint64 m = milesimos(quantidade);
    const quint64 a = m < 0 ? 0 - static_cast<quint64>(m) : static_cast<quint64>(m);
    QByteArray texto = m < 0 ? QByteArray("-") : QByteArray();
    texto += QByteArray::number(a / 1000);
    if (const quint64 fracao = a % 1000; fracao != 0) {
        // Padded before the zeros are cut: 0.05 is 50 thousandths, "050", then "05"; unpadded it
        // would read as 0.5.
        QByteArray decimais = QByteArray::number(fracao).rightJustified(3, '0');
        while (decimais.endsWith('0'))
            decimais.chop(1);
        texto += '.' + decimais;
    }
    return texto;
}

QString defeitoNumeroArquivo(QStringView texto, const RegraCampoArquivo& regra) {
    // A long field is shown by its beginning: the message is read in a box.
    const QString mostrado =
        texto.size() > 20 ? texto.left(20).toString() + QStringLiteral("...") : texto.toString();
    const QString invalido =
        QStringLiteral("um valor inválido (%1 \"%2\")").arg(regra.campo, mostrado);
    QStringView t = regra.soDigitos ? texto : texto.trimmed();
    if (!regra.soDigitos && regra.negativo && t.startsWith(u'-')) t = t.mid(1);
    // In a digits-only field a point is not looked for, so it fails the digit test below.
    const qsizetype ponto = regra.soDigitos ? -1 : t.indexOf(u'.');
    const QStringView inteiro = ponto < 0 ? t : t.left(ponto);
    const QStringView decimais = ponto < 0 ? QStringView() : t.mid(ponto + 1);
    const auto digitos = [](QStringView d) {
        return std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (inteiro.isEmpty() || !digitos(inteiro) || (ponto >= 0 && decimais.isEmpty()) ||
        !digitos(decimais))
        return invalido;
    // Trailing zeros do not count as decimals: "2.5000" has one.
    qsizetype casas = decimais.size();
    while (casas > 0 && decimais.at(casas - 1) == u'0')
        --casas;
    if (casas > (regra.tipo == TipoNumero::Quantidade ? 3
                 : regra.tipo == TipoNumero::Contagem ? 0
                                                      : 4))
        return invalido;
    // Past 15 significant digits every limit is passed, and a double no longer holds the value.
    qsizetype zeros = 0;
    while (zeros < inteiro.size() - 1 && inteiro.at(zeros) == u'0')
        ++zeros;
    if (inteiro.size() - zeros > 15 ||
        std::abs(valorNumerico(t)) > limiteDigitado(regra.tipo).toDoubleForRatio())
        return QStringLiteral("um valor além do que o sistema guarda");
    return {};
}

} // namespace kv
