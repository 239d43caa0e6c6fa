#include "platform/money.h"

#include <QMetaType>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace kv {

namespace {

using Wide = __int128;

constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
// Products keep at most this many significant digits of a factor, so that units x factor
// always fits in 128 bits.
constexpr int FactorDigits = 18;

constexpr Wide pow10(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Clamped to +-MaxUnits, so that negating a result never overflows.
qint64 saturate(Wide value) {
    return static_cast<qint64>(std::clamp<Wide>(value, -Wide(MaxUnits), Wide(MaxUnits)));
}

Wide magnitude(Wide v) {
    return v < 0 ? -v : v;
}

// num / den rounded half away from zero; den is not 0.
Wide divideRounded(Wide num, Wide den) {
    Wide q = num / den;
    const Wide r = magnitude(num % den);
    if (r >= magnitude(den) - r) q += (num < 0) != (den < 0) ? -1 : 1;
    return q;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
int digitOf(QChar c) {
    return c.unicode() - u'0';
}

// Leading blanks, an optional sign, digits, one '.', digits; whatever follows is `rest`.
struct Scanned {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
    QStringView rest;
};

Scanned scan(QStringView text) {
    Scanned s;
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        s.negative = text[i] == u'-';
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    s.whole = text.sliced(wholeStart, i - wholeStart);
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        s.fraction = text.sliced(fractionStart, i - fractionStart);
    }
    s.rest = text.sliced(i);
    return s;
}

// A factor: mantissa x 10^-scale, the mantissa holding at most FactorDigits digits.
struct Decimal {
    Wide mantissa = 0;
    int scale = 0;
};

Decimal decimalOf(const Scanned& s) {
    Decimal d;
    int significant = 0;
    for (QChar c : s.whole) {
        if (significant < FactorDigits) {
            d.mantissa = d.mantissa * 10 + digitOf(c);
            if (d.mantissa != 0) ++significant;
        } else {
            --d.scale;
        }
    }
    for (QChar c : s.fraction) {
        if (significant >= FactorDigits) break;
        d.mantissa = d.mantissa * 10 + digitOf(c);
        if (d.mantissa != 0) ++significant;
        ++d.scale;
    }
    if (s.negative) d.mantissa = -d.mantissa;
    return d;
}

// The shortest decimal that reads back as the double; NaN and infinities give zero.
Decimal decimalOf(double value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    const QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    const Scanned s = scan(text);
    Decimal d = decimalOf(s);
    if (!s.rest.isEmpty() && (s.rest[0] == u'e' || s.rest[0] == u'E'))
        d.scale -= s.rest.sliced(1).toInt();
    return d;
}

// num / den (den > 0) rounded to a whole number in the given mode.
Wide roundedQuotient(Wide num, Wide den, Rounding mode) {
    Wide q = num / den;
    const Wide twice = 2 * magnitude(num % den);
    const int away = num < 0 ? -1 : 1;
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        if (twice >= den) q += away;
        break;
    case Rounding::HalfToEven:
        if (twice > den || (twice == den && q % 2 != 0)) q += away;
        break;
    case Rounding::TowardZero:
        break;
    }
    return q;
}

qint64 multiply(qint64 units, Decimal factor, int extraScale) {
    const Wide product = Wide(units) * factor.mantissa;
    const int scale = factor.scale + extraScale;
    if (scale >= 38) // |product| < 10^37: the result is below half a unit
        return 0;
    if (scale >= 0) return saturate(divideRounded(product, pow10(scale)));
    if (product == 0) return 0;
    if (-scale > 19 || magnitude(product) > Wide(MaxUnits) / pow10(-scale))
        return product < 0 ? -MaxUnits : MaxUnits;
    return saturate(product * pow10(-scale));
}

qint64 divide(qint64 units, Decimal divisor) {
    if (divisor.mantissa == 0 || units == 0) return 0;
    const bool negative = (units < 0) != (divisor.mantissa < 0);
    while (divisor.mantissa % 10 == 0) {
        divisor.mantissa /= 10;
        --divisor.scale;
    }
    // units x 10^19 still fits in 128 bits; further divisor digits are beyond any amount.
    while (divisor.scale > 19) {
        divisor.mantissa = divideRounded(divisor.mantissa, 10);
        --divisor.scale;
    }
    if (divisor.mantissa == 0) return negative ? -MaxUnits : MaxUnits;
    if (divisor.scale >= 0)
        return saturate(divideRounded(Wide(units) * pow10(divisor.scale), divisor.mantissa));
    if (-divisor.scale >= 20) // |divisor| >= 10^20 > 2 x |units|
        return 0;
    return saturate(divideRounded(units, divisor.mantissa * pow10(-divisor.scale)));
}

qint64 stepFor(int decimals) {
    return static_cast<qint64>(pow10(4 - std::clamp(decimals, 0, 4)));
}

// Words for a group of three digits, each word followed by a blank.
QString groupInWords(int n) {
    static const char* const units[] = {
        "",          "UM ",     "DOIS ",      "TRES ",      "QUATRO ",  "CINCO ",   "SEIS ",
        "SETE ",     "OITO ",   "NOVE ",      "DEZ ",       "ONZE ",    "DOZE ",    "TREZE ",
        "QUATORZE ", "QUINZE ", "DEZESSEIS ", "DEZESSETE ", "DEZOITO ", "DEZENOVE "};
    static const char* const tens[] = {"",          "DEZ ",       "VINTE ",    "TRINTA ",
                                       "QUARENTA ", "CINQUENTA ", "SESSENTA ", "SETENTA ",
                                       "OITENTA ",  "NOVENTA "};
    static const char* const hundreds[] = {"",
                                           "CENTO ",
                                           "DUZENTOS ",
                                           "TREZENTOS ",
                                           "QUATROCENTOS ",
                                           "QUINHENTOS ",
                                           "SEISCENTOS ",
                                           "SETECENTOS ",
                                           "OITOCENTOS ",
                                           "NOVECENTOS "};
    const auto tensPart = [&](int t) {
        if (t < 20) return QString::fromLatin1(units[t]);
        QString words = QString::fromLatin1(tens[t / 10]);
        if (t % 10 != 0) words += QStringLiteral("E ") + QString::fromLatin1(units[t % 10]);
        return words;
    };
    if (n >= 100) {
        if (n % 100 == 0)
            return n == 100 ? QStringLiteral("CEM ") : QString::fromLatin1(hundreds[n / 100]);
        return QString::fromLatin1(hundreds[n / 100]) + QStringLiteral("E ") + tensPart(n % 100);
    }
    return tensPart(n);
}

} // namespace

qint64 Money::cents(Rounding mode) const {
    return rounded(2, mode).units_ / 100;
}

Money Money::fromDb(const QVariant& value) {
    if (value.isNull()) return Money();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return Money();
        return Money(saturate(
            static_cast<Wide>(std::round(std::clamp(d, -double(MaxUnits), double(MaxUnits))))));
    }
    return Money(value.toLongLong());
}

Money Money::readNumber(QStringView text) {
    const Scanned s = scan(text);
    Wide whole = 0;
    for (QChar c : s.whole) {
        whole = whole * 10 + digitOf(c);
        if (whole > MaxUnits) return Money(s.negative ? -MaxUnits : MaxUnits);
    }
    Wide units = whole * UnitsPerReal;
    Wide place = UnitsPerReal;
    for (qsizetype i = 0; i < s.fraction.size() && i < 5; ++i) {
        place /= 10;
        if (i < 4)
            units += digitOf(s.fraction[i]) * place;
        else if (digitOf(s.fraction[i]) >= 5)
            ++units;
    }
    return Money(saturate(s.negative ? -units : units));
}

Money Money::readCommaAsPoint(QStringView text) {
    QString copy = text.toString();
    copy.replace(u',', u'.');
    return readNumber(copy);
}

Money Money::times(double factor) const {
    return Money(multiply(units_, decimalOf(factor), 0));
}

Money Money::times(QStringView factor) const {
    return Money(multiply(units_, decimalOf(scan(factor)), 0));
}

Money Money::percent(double pct) const {
    return Money(multiply(units_, decimalOf(pct), 2));
}

Money Money::percent(QStringView pct) const {
    return Money(multiply(units_, decimalOf(scan(pct)), 2));
}

Money Money::dividedBy(double divisor) const {
    return Money(divide(units_, decimalOf(divisor)));
}

Money Money::timesRounded(double factor, int decimals, Rounding mode) const {
    const Decimal d = decimalOf(factor);
    const int scale = d.scale + 4 - std::clamp(decimals, 0, 4);
    if (scale <= 0) return Money(multiply(units_, d, 0)).rounded(decimals, mode);
    if (scale >= 38) // |units x mantissa| < 10^37: below half a step
        return Money();
    const Wide step = stepFor(decimals);
    const Wide q = roundedQuotient(Wide(units_) * d.mantissa, pow10(scale), mode);
    if (magnitude(q) > Wide(MaxUnits) / step) // the largest amount of whole steps
        return Money(q < 0 ? -MaxUnits : MaxUnits).rounded(decimals, Rounding::TowardZero);
    return Money(saturate(q * step));
}

Money Money::rounded(int decimals, Rounding mode) const {
    const qint64 step = stepFor(decimals);
    return Money(saturate(roundedQuotient(units_, step, mode) * step));
}

Money::Ceiling Money::ceiling(int decimals) const {
    const qint64 step = stepFor(decimals);
    Wide q = units_ / step;
    if (units_ > 0 && units_ % step != 0) ++q;
    const Money value(saturate(q * step));
    return {value, value - *this};
}

std::vector<Money> Money::split(int parts) const {
    if (parts < 1) return {};
    qint64 each = units_ / parts;
    each -= each % 100;
    std::vector<Money> result(static_cast<size_t>(parts), Money(each));
    result.front() = Money(units_ - each * (parts - 1));
    return result;
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    const qint64 r = rounded(decimals).units_;
    const quint64 a = r < 0 ? 0 - static_cast<quint64>(r) : static_cast<quint64>(r);
    QString text = r < 0 ? QStringLiteral("-") : QString();
    text += QString::number(a / UnitsPerReal);
    if (decimals > 0) {
        const quint64 fraction = a % UnitsPerReal / static_cast<quint64>(stepFor(decimals));
        text += u'.' + QString::number(fraction).rightJustified(decimals, u'0');
    }
    return text;
}

QString Money::toFixed(int width, int decimals, Fill fill) const {
    const QString text = toString(decimals);
    if (fill == Fill::Blanks || text.size() >= width) return text.rightJustified(width, u' ');
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    return text.left(sign) + QString(width - text.size(), u'0') + text.mid(sign);
}

QString Money::toStringOrBlank(int decimals) const {
    return isZero() ? QString() : toString(decimals);
}

QString Money::toWholeString() const {
    QString t = toString(4);
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char('.')) < t.size() - 3)
        t.chop(1);
    return t;
}

QString Money::toPlainString() const {
    QString t = toString(4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QString Money::toReais() const {
    return QStringLiteral("R$ ") + toString();
}

QString Money::inWords() const {
    const QString zero = QStringLiteral("ZERO");
    if (units_ <= 0 || units_ > fromCents(999999999).units_) return zero;
    const qint64 totalCents = cents();
    if (totalCents == 0) return zero;
    const qint64 reais = totalCents / 100;
    const int c = static_cast<int>(totalCents % 100);
    const int millions = static_cast<int>(reais / 1000000);
    const int thousands = static_cast<int>(reais / 1000 % 1000);
    const int ones = static_cast<int>(reais % 1000);
    const QString centsWords =
        groupInWords(c) + (c == 1 ? QStringLiteral("CENTAVO") : QStringLiteral("CENTAVOS"));
    if (reais == 0) return centsWords;

    QString words;
    if (millions != 0)
        words = groupInWords(millions) +
                (millions > 1 ? QStringLiteral("MILHÕES ") : QStringLiteral("MILHÃO "));
    if (thousands == 0 && ones == 0)
        words += QStringLiteral("DE ");
    else if (thousands != 0)
        words += groupInWords(thousands) + QStringLiteral("MIL ");
    words += groupInWords(ones) + (reais == 1 ? QStringLiteral("REAL ") : QStringLiteral("REAIS "));
    if (c != 0) words += QStringLiteral("E ") + centsWords;
    return words;
}

std::ostream& operator<<(std::ostream& out, Money money) {
    return out << money.toString(4).toStdString();
}

} // namespace kv
