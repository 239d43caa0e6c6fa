#include "platform/numero_digitado.h"

#include <algorithm>

namespace kv {

namespace {

bool digito(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool soDigitos(QStringView t) {
    for (QChar c : t)
        if (!digito(c)) return false;
    return true;
}

// The digits before the decimal mark, with "." grouping thousands; empty when not so written.
std::optional<QString> inteiroAgrupado(QStringView t) {
    const auto grupos = t.split(u'.');
    if (grupos.front().isEmpty() || grupos.front().size() > 3 || !soDigitos(grupos.front()))
        return std::nullopt;
    QString digitos = grupos.front().toString();
    for (qsizetype i = 1; i < grupos.size(); ++i) {
        if (grupos[i].size() != 3 || !soDigitos(grupos[i])) return std::nullopt;
        digitos += grupos[i];
    }
    return digitos;
}

// "inteiro.decimais" in plain digits, or nothing when the text is not a number as people write
// one here.
std::optional<QString> normalizar(QStringView t) {
    if (t.isEmpty()) return std::nullopt;
    const qsizetype virgulas = t.count(u',');
    const qsizetype pontos = t.count(u'.');
    QStringView inteiro = t;
    QStringView decimais;
    if (virgulas > 1) return std::nullopt;
    if (virgulas == 1) {
        const qsizetype v = t.indexOf(u',');
        inteiro = t.left(v);
        decimais = t.mid(v + 1);
    } else if (pontos == 1) {
        const qsizetype p = t.indexOf(u'.');
        inteiro = t.left(p);
        decimais = t.mid(p + 1);
        if (inteiro.isEmpty() && decimais.isEmpty()) return std::nullopt;
        if (!soDigitos(inteiro) || !soDigitos(decimais)) return std::nullopt;
        return (inteiro.isEmpty() ? QStringLiteral("0") : inteiro.toString()) + u'.' +
               decimais.toString();
    }
    if ((virgulas == 1 && decimais.isEmpty() && inteiro.isEmpty()) || !soDigitos(decimais))
        return std::nullopt;
    QString digitos;
    if (pontos > 0) {
        const auto agrupado = inteiroAgrupado(inteiro);
        if (!agrupado) return std::nullopt;
        digitos = *agrupado;
    } else {
        if (!soDigitos(inteiro)) return std::nullopt;
        digitos = inteiro.isEmpty() ? QStringLiteral("0") : inteiro.toString();
    }
    if (digitos.isEmpty()) return std::nullopt;
    return decimais.isEmpty() ? digitos : digitos + u'.' + decimais.toString();
}

// Stock is kept in thousandths (grams, millilitres): a fourth decimal of a quantity would be
// rounded away without a word.
int decimaisPermitidas(TipoNumero tipo) {
    switch (tipo) {
    case TipoNumero::Contagem:
        return 0;
    case TipoNumero::Quantidade:
        return 3;
    case TipoNumero::Centavos:
        return 2;
    default:
        return 4;
    }
}

// "2.000" or "1.500" as an amount: money has no use for a closing zero in the thousandths, so
// this may as well be a thousands group written without the cents.
bool milharOuDecimais(QStringView t) {
    const qsizetype p = t.indexOf(u'.');
    if (p < 1 || p > 3 || t.count(u'.') != 1 || t.contains(u',') || t.size() - p - 1 != 3)
        return false;
    return t.front() != u'0' && t.back() == u'0' && soDigitos(t.left(p)) && soDigitos(t.mid(p + 1));
}

} // namespace

Money limiteDigitado(TipoNumero tipo) {
    switch (tipo) {
    case TipoNumero::Dinheiro:
    case TipoNumero::Centavos:
        return Money::fromCents(99'999'999'999'999);
    case TipoNumero::Quantidade:
    case TipoNumero::Contagem:
        return Money::fromReais(999'999'999);
    case TipoNumero::Percentual:
        return Money::fromReais(999'999);
    }
    return {};
}

QString semCaracteresDeControle(QStringView texto) {
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        if (c.category() != QChar::Other_Control) limpo += c;
    return limpo;
}

QString digitadoNaMensagem(QStringView texto) {
    const QString limpo = semCaracteresDeControle(texto);
    constexpr qsizetype kMostrados = 30;
    if (limpo.size() <= kMostrados) return limpo;
    return limpo.left(kMostrados) + QChar(0x2026);
}

NumeroDigitado lerNumeroDigitado(QStringView texto, const RegraNumero& regra) {
    NumeroDigitado r;
    const QString mostrado = digitadoNaMensagem(texto.trimmed());
    const auto recusar = [&](const QString& porque) {
        r.erro = QStringLiteral("%1: \"%2\" %3.").arg(regra.campo, mostrado, porque);
        return r;
    };
    QStringView t = texto.trimmed();
    if (t.isEmpty()) {
        if (regra.vazio) return r;
        r.erro = QStringLiteral("%1: digite um valor.").arg(regra.campo);
        return r;
    }
    bool negativo = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    if (regra.tipo == TipoNumero::Dinheiro && milharOuDecimais(t)) {
        const QString sinal = negativo ? QStringLiteral("-") : QString();
        const qsizetype p = t.indexOf(u'.');
        return recusar(QStringLiteral("pode ser milhar ou centavos: digite \"%1,00\" ou \"%2,%3\"")
                           .arg(sinal + t.toString(), sinal + t.left(p).toString(),
                                t.mid(p + 1, 2).toString()));
    }
    // A count written "1.000" or "1.500" is a thousand with its point as well as a number with
    // decimals ("1.0" is 1): which one was meant is asked, not guessed.
    if (regra.tipo == TipoNumero::Contagem && t.count(u'.') == 1 && !t.startsWith(u'0') &&
        inteiroAgrupado(t)) {
        const QString sinal = negativo ? QStringLiteral("-") : QString();
        return recusar(QStringLiteral("pode ser milhar ou decimais: digite \"%1\" sem o ponto")
                           .arg(sinal + t.toString().remove(u'.')));
    }
    // Several "." in a count can only group thousands: "1.500.000".
    const std::optional<QString> agrupado =
        regra.tipo == TipoNumero::Contagem && !t.contains(u',') && !t.startsWith(u'0')
            ? inteiroAgrupado(t)
            : std::nullopt;
    const auto numero = agrupado ? agrupado : normalizar(t);
    if (!numero) return recusar(QStringLiteral("não é um número"));
    const qsizetype ponto = numero->indexOf(u'.');
    // Zeros closing the decimals add nothing: "2,50" has the decimals of "2,5"; except in cents,
    // where "1.500" may mean fifteen hundred.
    qsizetype decimais = ponto < 0 ? 0 : numero->size() - ponto - 1;
    while (regra.tipo != TipoNumero::Centavos && decimais > 0 &&
           numero->at(ponto + decimais) == u'0')
        --decimais;
    if (regra.tipo == TipoNumero::Contagem && decimais > 0)
        return recusar(QStringLiteral("não é um número inteiro"));
    if (decimais > decimaisPermitidas(regra.tipo))
        return recusar(
            QStringLiteral("tem mais de %1 casas decimais").arg(decimaisPermitidas(regra.tipo)));
    // In ten-thousandths; a whole part of more than 14 digits is beyond every limit, and
    // fewer always fit.
    const Money limite = regra.maximo > 0
                             ? std::min(limiteDigitado(regra.tipo), Money::fromReais(regra.maximo))
                             : limiteDigitado(regra.tipo);
    QString inteiro = ponto < 0 ? *numero : numero->left(ponto);
    while (inteiro.size() > 1 && inteiro.front() == u'0')
        inteiro.remove(0, 1);
    qint64 unidades = limite.units() + 1;
    if (inteiro.size() <= 14) {
        unidades = inteiro.toLongLong() * Money::UnitsPerReal;
        qint64 casa = Money::UnitsPerReal;
        for (qsizetype i = 0; i < decimais; ++i) {
            casa /= 10;
            unidades += (numero->at(ponto + 1 + i).unicode() - u'0') * casa;
        }
    }
    if (unidades > limite.units())
        return recusar(
            QStringLiteral("passa do maior valor aceito (%1)")
                .arg(regra.tipo == TipoNumero::Contagem || regra.tipo == TipoNumero::Quantidade
                         ? limite.toString(0)
                         : limite.toString(2)));
    if (negativo && unidades != 0 && !regra.negativo)
        return recusar(QStringLiteral("não pode ser negativo"));
    r.dinheiro = Money::fromUnits(negativo ? -unidades : unidades);
    r.valor = (negativo ? -1.0 : 1.0) * numero->toDouble();
    return r;
}

} // namespace kv
