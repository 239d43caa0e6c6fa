#include "stock/quantidade_digitada.h"

#include "platform/quantity.h"

#include <cmath>

namespace kv {

NumeroDigitado lerQuantidadeDigitada(const QString& texto, const QString& campo, bool negativo) {
    const qsizetype asterisco = texto.indexOf(QLatin1Char('*'));
    if (asterisco < 0) {
        NumeroDigitado n =
            lerNumeroDigitado(texto, {campo, TipoNumero::Quantidade, negativo, true});
        n.valor = arredondarQuantidade(n.valor);
        return n;
    }
    // Each factor must be there: "3*" is no quantity.
    const RegraNumero fator{campo, TipoNumero::Quantidade, negativo, false};
    const NumeroDigitado a = lerNumeroDigitado(QStringView(texto).left(asterisco), fator);
    if (!a.ok()) return a;
    const NumeroDigitado b = lerNumeroDigitado(QStringView(texto).mid(asterisco + 1), fator);
    if (!b.ok()) return b;
    return quantidadeCalculada(a.valor * b.valor, texto, campo);
}

NumeroDigitado quantidadeCalculada(double valor, const QString& texto, const QString& campo) {
    NumeroDigitado r;
    const Money limite = limiteDigitado(TipoNumero::Quantidade);
    r.valor = arredondarQuantidade(valor);
    if (std::abs(r.valor) > double(limite.units() / Money::UnitsPerReal)) {
        r.erro = QStringLiteral("%1: \"%2\" passa do maior valor aceito (%3).")
                     .arg(campo, texto.trimmed(), limite.toString(0));
        r.valor = 0;
        return r;
    }
    r.dinheiro = Money::fromUnits(std::llround(r.valor * Money::UnitsPerReal));
    return r;
}

QString textoDinheiroDigitado(Money valor) {
    return valor.toString(valor.rounded(2) == valor ? 2 : 4);
}

} // namespace kv
