#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <iosfwd>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kv {

// A sum of amounts beyond what Money holds (922 trillion reais).
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("valor além do limite de 922 trilhões de reais") {}
};

enum class Rounding {
    HalfAwayFromZero, // 2.345 -> 2.35, -2.345 -> -2.35
    HalfToEven,       // 2.345 -> 2.34, 2.355 -> 2.36
    TowardZero,       // 2.349 -> 2.34, -2.349 -> -2.34
};

// An exact amount of reais: a 64-bit count of ten-thousandths, the precision of the currency
// columns. Every money column is an INTEGER of ten-thousandths, read and written only through
// fromDb/toDb. Readings, products and quotients that do not fit (beyond 922 trillion reais)
// saturate at the largest amount instead of wrapping; sums and differences throw MoneyOverflow.
class Money {
public:
    static constexpr qint64 UnitsPerReal = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromReais(qint64 reais) { return Money(reais * UnitsPerReal); }
    constexpr qint64 units() const { return units_; }
    // Whole cents after rounding, e.g. for price fields written as "price x 100".
    qint64 cents(Rounding mode = Rounding::HalfAwayFromZero) const;

    // NULL or empty reads as zero.
    static Money fromDb(const QVariant& value);
    QVariant toDb() const { return QVariant(static_cast<qlonglong>(units_)); }

    // Typed amounts. Both never fail: text without a number reads as zero, and decimals beyond
    // the fourth are rounded half away from zero.
    // readNumber: leading blanks, an optional sign, digits, one '.', digits; reading stops at the
    // first other character ("12,50" reads 12, "1e3" reads 1, "abc" reads 0).
    static Money readNumber(QStringView text);
    // readCommaAsPoint: every ',' is taken as '.', then as readNumber ("12,50" reads 12.50).
    static Money readCommaAsPoint(QStringView text);

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Money abs() const { return Money(units_ < 0 ? -units_ : units_); }

    constexpr Money operator-() const { return Money(-units_); }
    // Sums and differences that do not fit throw MoneyOverflow instead of wrapping.
    constexpr Money& operator+=(Money other) {
        qint64 r = 0;
        if (__builtin_add_overflow(units_, other.units_, &r) || r == kMenor) throw MoneyOverflow();
        units_ = r;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        qint64 r = 0;
        if (__builtin_sub_overflow(units_, other.units_, &r) || r == kMenor) throw MoneyOverflow();
        units_ = r;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr auto operator<=>(Money, Money) = default;

    // Products and quotients are rounded to ten-thousandths half away from zero. A double
    // factor counts as the shortest decimal that prints as it (0.7 is 7/10, not 0.69999...),
    // so a quantity or a percentage typed as decimals multiplies exactly. A text factor is read
    // as readNumber reads it, keeping its decimals.
    Money times(double factor) const;
    Money times(QStringView factor) const;
    // The exact product rounded once to 0..4 decimals: times() and then rounded() would round
    // twice (2.481 x 65.79 = 163.22499 gives 163.2250 and then 163.23).
    Money timesRounded(double factor, int decimals = 2,
                       Rounding mode = Rounding::HalfAwayFromZero) const;
    // this x pct / 100.
    Money percent(double pct) const;
    Money percent(QStringView pct) const;
    // Division by zero gives zero.
    Money dividedBy(double divisor) const;

    // Rounded to 0..4 decimals.
    Money rounded(int decimals = 2, Rounding mode = Rounding::HalfAwayFromZero) const;
    // Rounded up (towards +infinity) to 0..4 decimals; carried = value - original, never below 0.
    struct Ceiling;
    Ceiling ceiling(int decimals = 2) const;
    // The amount split into `parts` instalments of whole cents (truncated), summing exactly to
    // the amount: the first instalment takes what is left over (the odd cents, and any fraction
    // of a cent). 100.00 in 3 gives 33.34, 33.33, 33.33. Empty when parts < 1.
    std::vector<Money> split(int parts) const;

    // "0.00": always '.', no thousands separator, '-' for negatives, rounded half away from zero
    // to 0..4 decimals. A negative amount that rounds to zero shows without a sign.
    QString toString(int decimals = 2) const;
    enum class Fill { Blanks, Zeros };
    // Right-aligned in `width` characters; zeros go after the sign. A longer text is not cut.
    QString toFixed(int width, int decimals = 2, Fill fill = Fill::Blanks) const;
    // Empty when the amount is exactly zero.
    QString toStringOrBlank(int decimals = 2) const;
    // The amount whole, as a box shows a stored value: two decimals, up to four when it has
    // them ("1.50", "1.2345").
    QString toWholeString() const;
    // The amount with the decimals it has and no more, as a number is written without a
    // format: "12", "3.5", "-0.25", "0.0001".
    QString toPlainString() const;
    // "R$ 12.50".
    QString toReais() const;
    // The amount in upper-case Portuguese words as written on cheques, e.g. "UM MIL UM REAIS "
    // or "DOIS REAIS E CINQUENTA CENTAVOS"; a text ending in REAL, REAIS or a group word keeps
    // its trailing blank. "ZERO" when not above zero, above 9,999,999.99, or below half a cent.
    QString inWords() const;

    // Only for ratios shown to the user (margins, percentages); never for arithmetic on money.
    double toDoubleForRatio() const { return static_cast<double>(units_) / UnitsPerReal; }

private:
    // Left out of the range, so that every amount can be negated.
    static constexpr qint64 kMenor = std::numeric_limits<qint64>::min();
    constexpr explicit Money(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};

struct Money::Ceiling {
    Money value;
    Money carried;
};

// For test failure messages: the amount with four decimals.
std::ostream& operator<<(std::ostream& out, Money money);

} // namespace kv
