/*
 * Pins down the arithmetic of Money, which counts whole units of a ten-thousandth: 100 units make
 * a cent and 10000 make a real. Most tests run a table of inputs in units or cents against exact
 * results, covering rounding, splitting, reading typed text, products, quotients, formatting and
 * storage. Results past the range are handled in two ways: rounding, reading, products and
 * quotients stop at the largest amount, while sums and differences throw MoneyOverflow. Input that
 * has no usable value, such as NaN, unreadable text or a zero divisor, gives a zero amount.
 */
#include "platform/money.h"

#include "platform/db.h"
#include "support/test_store.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using kv::Money;
using kv::Rounding;

namespace {

// The range is used symmetrically, from -Max to Max, so that every amount can be negated. Max is
// 922337203685477.5807 reais.
constexpr qint64 Max = std::numeric_limits<qint64>::max();

Money units(qint64 u) {
    return Money::fromUnits(u);
}

TEST(MoneyArithmetic, SumsAreExactAndCompareAsAmounts) {
    // In units this is 1000 + 2000 - 3000 = 0. The same sum in binary doubles leaves a tiny
    // remainder and isZero would fail.
    const Money sum =
        Money::readNumber(u"0.1") + Money::readNumber(u"0.2") - Money::readNumber(u"0.3");
    EXPECT_TRUE(sum.isZero());
    EXPECT_EQ(Money::fromCents(1250), Money::fromReais(12) + Money::fromCents(50));
    EXPECT_EQ(-Money::fromCents(1250), Money::fromCents(-1250));
    EXPECT_EQ(Money::fromCents(-1250).abs(), Money::fromCents(1250));
    EXPECT_LT(Money::fromCents(-1), Money());
    EXPECT_GT(units(1), Money());
    Money running = Money::fromReais(100);
    running -= Money::fromCents(3333);
    running += units(1);
    // 1000000 - 333300 + 1 = 666701 units.
    EXPECT_EQ(running, units(666701));
}

// in and out are in units, and decimals is how many are kept: 2 rounds to steps of 100 units, 0 to
// steps of 10000.
struct RoundCase {
    qint64 in;
    int decimals;
    Rounding mode;
    qint64 out;
};

class MoneyRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MoneyRounding, RoundsByTheRule) {
    const RoundCase c = GetParam();
    EXPECT_EQ(units(c.in).rounded(c.decimals, c.mode), units(c.out));
}

constexpr auto Away = Rounding::HalfAwayFromZero;
constexpr auto Even = Rounding::HalfToEven;
constexpr auto Trunc = Rounding::TowardZero;

// The rules differ at exact halves: 23450 lies midway between 23400 and 23500, so Away gives 23500
// and Even gives 23400, 234 being even. One unit more, 23451, is past the half and Even goes up
// too. With 4 decimals there is nothing to round off. Each rule treats negative amounts as the
// mirror of positive ones.
INSTANTIATE_TEST_SUITE_P(
    Money, MoneyRounding,
    ::testing::Values(RoundCase{23450, 2, Away, 23500}, RoundCase{-23450, 2, Away, -23500},
                      RoundCase{23449, 2, Away, 23400}, RoundCase{-23449, 2, Away, -23400},
                      RoundCase{23450, 2, Even, 23400}, RoundCase{23550, 2, Even, 23600},
                      RoundCase{-23450, 2, Even, -23400}, RoundCase{-23550, 2, Even, -23600},
                      RoundCase{23451, 2, Even, 23500}, RoundCase{23499, 2, Trunc, 23400},
                      RoundCase{-23499, 2, Trunc, -23400}, RoundCase{25000, 0, Away, 30000},
                      RoundCase{-25000, 0, Away, -30000}, RoundCase{25000, 0, Even, 20000},
                      RoundCase{35000, 0, Even, 40000}, RoundCase{-25000, 0, Even, -20000},
                      RoundCase{29999, 0, Trunc, 20000}, RoundCase{12345, 3, Away, 12350},
                      RoundCase{12345, 4, Away, 12345}, RoundCase{49, 2, Away, 0},
                      RoundCase{50, 2, Away, 100}, RoundCase{-50, 2, Away, -100}));

TEST(MoneyRoundingLimits, SaturatesInsteadOfWrapping) {
    // Max ends in 5807 units, past the half of a real, so rounding would go up beyond what qint64
    // holds. The amount stays as it is instead.
    EXPECT_EQ(units(Max).rounded(0), units(Max));
    EXPECT_EQ(units(-Max).rounded(0), units(-Max));
}

TEST(MoneyCents, AreTheRoundedAmountInCents) {
    // 123450 units are 1234.5 cents: a half goes away from zero to 1235, or to the even 1234.
    EXPECT_EQ(units(123450).cents(), 1235);
    EXPECT_EQ(units(123450).cents(Rounding::HalfToEven), 1234);
    EXPECT_EQ(units(-123450).cents(), -1235);
    EXPECT_EQ(units(123499).cents(Rounding::TowardZero), 1234);
}

// carried is what the rounding added, in units like the rest.
struct CeilingCase {
    qint64 in;
    int decimals;
    qint64 value;
    qint64 carried;
};

TEST(MoneyCeiling, RoundsUpAndCarriesTheDifference) {
    // Up means towards plus infinity, not away from zero: -5.35 becomes -5.00 and carries 0.35. An
    // amount that is already whole carries nothing.
    const CeilingCase cases[] = {
        {1233500, 0, 1240000, 6500}, // net 123.35: 124.00, adjustment 0.65
        {1240000, 0, 1240000, 0},    {-53500, 0, -50000, 3500}, {12301, 2, 12400, 99},
        {12300, 2, 12300, 0},        {-12399, 2, -12300, 99},
    };
    for (const CeilingCase& c : cases) {
        const Money::Ceiling got = units(c.in).ceiling(c.decimals);
        EXPECT_EQ(got.value, units(c.value)) << c.in;
        EXPECT_EQ(got.carried, units(c.carried)) << c.in;
        // Whatever was added can be taken off again to give the original amount, so nothing is
        // lost between value and carried.
        EXPECT_EQ(got.value - got.carried, units(c.in));
    }
}

TEST(MoneySplit, PartsAreWholeCentsThatSumToTheTotalWithTheRestInTheFirst) {
    struct Case {
        qint64 totalCents;
        int parts;
        std::vector<qint64> cents;
    };
    // The share is cut to whole cents and the first part takes all that is left: 5 cents in 3
    // parts give 1 each and 2 over, so 3, 1, 1. With fewer cents than parts the others are zero.
    // Negative totals mirror positive ones.
    const Case cases[] = {
        {10000, 3, {3334, 3333, 3333}},
        {-10000, 3, {-3334, -3333, -3333}},
        {5, 3, {3, 1, 1}},
        {2, 5, {2, 0, 0, 0, 0}},
        {1000, 1, {1000}},
        {1000, 4, {250, 250, 250, 250}},
    };
    for (const Case& c : cases) {
        std::vector<Money> expected;
        for (qint64 cents : c.cents)
            expected.push_back(Money::fromCents(cents));
        EXPECT_EQ(Money::fromCents(c.totalCents).split(c.parts), expected) << c.totalCents;
    }
    // Zero or a negative number of parts gives an empty list and not a division by zero, so
    // callers cannot count on a first part.
    EXPECT_TRUE(Money::fromReais(10).split(0).empty());
    EXPECT_TRUE(Money::fromReais(10).split(-2).empty());
}

TEST(MoneySplit, AnyTotalIsKeptExactly) {
    // Most of these totals are not whole cents. 100001 units in 3 parts give 33300 twice, and the
    // first takes 33401, including the odd unit.
    for (qint64 total : {100001LL, 99999LL, -123457LL, 1LL, 7777777777LL}) {
        for (int parts : {1, 2, 3, 7, 12, 365}) {
            const std::vector<Money> split = units(total).split(parts);
            ASSERT_EQ(split.size(), static_cast<size_t>(parts));
            Money sum;
            for (size_t i = 0; i < split.size(); ++i) {
                sum += split[i];
                // The first part is exempt, as it carries the remainder; the others must be whole
                // cents and equal to one another.
                if (i > 0) {
                    EXPECT_EQ(split[i].units() % 100, 0);
                    EXPECT_EQ(split[i], split[1]);
                }
            }
            EXPECT_EQ(sum, units(total)) << total << " / " << parts;
        }
    }
}

// number is the result of readNumber and commaAsPoint that of readCommaAsPoint, both in units;
// they differ just where the text has a comma.
struct ReadCase {
    const char16_t* text;
    qint64 number;
    qint64 commaAsPoint;
};

class MoneyReaders : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MoneyReaders, ReadTypedAmounts) {
    const ReadCase c = GetParam();
    EXPECT_EQ(Money::readNumber(c.text), units(c.number));
    EXPECT_EQ(Money::readCommaAsPoint(c.text), units(c.commaAsPoint));
}

// Reading skips leading blanks and stops at the first character that does not fit, keeping what
// came before. "12,345.6" is thus 12 for one reader and 12.345 for the other, which stops at the
// second separator. There are no exponents, so "1e3" is 1. A fifth decimal rounds half away from
// zero: 1.99995 becomes 2. Numbers beyond the range stop at Max or -Max.
INSTANTIATE_TEST_SUITE_P(
    Money, MoneyReaders,
    ::testing::Values(ReadCase{u"", 0, 0}, ReadCase{u"abc", 0, 0},
                      ReadCase{u" 12.5x", 125000, 125000}, ReadCase{u"\t 42", 420000, 420000},
                      ReadCase{u"-3.14159", -31416, -31416}, ReadCase{u"1,5", 10000, 15000},
                      ReadCase{u"12,50", 120000, 125000}, ReadCase{u"12,345.6", 120000, 123450},
                      ReadCase{u"1e3", 10000, 10000}, ReadCase{u"+7", 70000, 70000},
                      ReadCase{u".5", 5000, 5000}, ReadCase{u"5.", 50000, 50000},
                      ReadCase{u"-", 0, 0}, ReadCase{u"1.99995", 20000, 20000},
                      ReadCase{u"0.00004", 0, 0}, ReadCase{u"-.00005", -1, -1},
                      ReadCase{u"1.2.3", 12000, 12000}, ReadCase{u"99999999999999999999", Max, Max},
                      ReadCase{u"-99999999999999999999", -Max, -Max}));

TEST(MoneyTimes, FactorsCountAsTheDecimalsTheyShow) {
    // 45 x 0.7 = 31.5 exactly, a half that 45 x binary 0.7 (31.4999...) would round down.
    EXPECT_EQ(units(45).times(0.7), units(32));
    // -31.5 goes away from zero to -32, so the sign does not change the size of the result.
    EXPECT_EQ(units(-45).times(0.7), units(-32));
    EXPECT_EQ(units(45).times(u"0.7"), units(32));
    EXPECT_EQ(units(25).times(2.3), units(58));
    EXPECT_EQ(Money::fromCents(250).times(0.333), units(8325));
    EXPECT_EQ(Money::fromCents(1999).times(3), Money::fromCents(5997));
    EXPECT_EQ(Money::fromCents(1999).times(-1.5), units(-299850));
    // A product too small for one unit is zero, and one too large stops at Max. NaN and text
    // without a number count as a factor of zero, so nothing is thrown and a caller gets no sign
    // of bad input.
    EXPECT_EQ(Money::fromCents(1000).times(1e-20), Money());
    EXPECT_EQ(Money::fromCents(1000).times(1e30), units(Max));
    EXPECT_EQ(Money::fromCents(1000).times(std::nan("")), Money());
    EXPECT_EQ(Money::fromCents(1000).times(u"abc"), Money());
}

TEST(MoneyTimes, RoundedProductsRoundTheExactProductOnce) {
    // 2.481 kg x 65.79 = 163.22499: a cent lower than 163.2250 rounded again.
    EXPECT_EQ(Money::fromCents(6579).timesRounded(2.481), Money::fromCents(16322));
    // Rounding twice goes wrong here: 163.22499 first becomes 163.2250 in units, and that half
    // then becomes 163.23. timesRounded rounds the exact product once and gives 163.22.
    EXPECT_EQ(Money::fromCents(6579).times(2.481).rounded(), Money::fromCents(16323));
    EXPECT_EQ(Money::fromCents(-6579).timesRounded(2.481), Money::fromCents(-16322));
    // 10.00 × 0.0005 is exactly half a cent: away from zero it is one cent, and to the even
    // neighbour it is none.
    EXPECT_EQ(Money::fromCents(1000).timesRounded(0.0005), Money::fromCents(1)); // 0.005
    EXPECT_EQ(Money::fromCents(1000).timesRounded(0.0005, 2, Rounding::HalfToEven), Money());
    EXPECT_EQ(Money::fromCents(6579).timesRounded(2.481, 2, Rounding::TowardZero),
              Money::fromCents(16322));
    EXPECT_EQ(units(12345).timesRounded(3, 4), units(37035));
    EXPECT_EQ(Money::fromCents(1999).timesRounded(1e-30), Money());
    // Beyond the largest amount: the largest in whole cents.
    EXPECT_EQ(Money::fromCents(1000).timesRounded(1e30),
              units(Max).rounded(2, Rounding::TowardZero));
    EXPECT_EQ(Money::fromCents(-1000).timesRounded(1e30),
              -units(Max).rounded(2, Rounding::TowardZero));
    // Here the amount is the large operand and not the factor; the limit is the same, Max cut down
    // to whole cents.
    EXPECT_EQ(units(Max).timesRounded(10.5), units(Max).rounded(2, Rounding::TowardZero));
    EXPECT_EQ(Money::fromCents(1000).timesRounded(std::nan("")), Money());
}

TEST(MoneyTimes, PercentagesRoundHalfAwayFromZero) {
    // 12.34 × 7.5 / 100 = 0.9255, which fits in four decimals; percent does not round to cents.
    EXPECT_EQ(Money::fromCents(1234).percent(7.5), units(9255));
    EXPECT_EQ(Money::fromReais(100).percent(u"12.5"), Money::fromCents(1250));
    EXPECT_EQ(units(10).percent(15), units(2)); // 1.5 -> 2
    EXPECT_EQ(units(45).percent(70), units(32));
    EXPECT_EQ(units(-10).percent(15), units(-2));
    // 1.499 units lie below the half and go down, while the 1.5 of 15 percent went up to 2.
    EXPECT_EQ(units(10).percent(14.99), units(1));
}

TEST(MoneyDivide, QuotientsRoundHalfAwayFromZero) {
    // 33.3333 is cut down and 66.6667 is rounded up, each to the nearest unit.
    EXPECT_EQ(Money::fromReais(100).dividedBy(3), units(333333));
    EXPECT_EQ(Money::fromReais(200).dividedBy(3), units(666667));
    EXPECT_EQ(Money::fromReais(-1).dividedBy(8), units(-1250));
    // Half a unit still counts as one, and the line after it shows the same for the negative side.
    EXPECT_EQ(units(1).dividedBy(2), units(1));
    EXPECT_EQ(units(-1).dividedBy(2), units(-1));
    EXPECT_EQ(Money::fromReais(10).dividedBy(0.3), units(333333));
    EXPECT_EQ(Money::fromReais(10).dividedBy(-0.25), Money::fromReais(-40));
    // Dividing by zero gives zero instead of failing, so a caller that must notice it has to test
    // the divisor first.
    EXPECT_EQ(Money::fromReais(10).dividedBy(0), Money());
    EXPECT_EQ(Money::fromReais(1).dividedBy(1e-25), units(Max));
    EXPECT_EQ(Money::fromReais(1).dividedBy(1e25), Money());
}

// Decimals are rounded half away from zero, not cut: 2.345 prints as 2.35. An amount that rounds
// to zero loses its sign, so -0.0010 is "0.00" and not "-0.00". The last row needs integer digits:
// doubles of that size lie 0.125 apart and could not give .58.
TEST(MoneyFormat, PointDecimalsWithoutSeparators) {
    const struct {
        qint64 in;
        int decimals;
        const char* out;
    } cases[] = {
        {125000, 2, "12.50"},           {-125000, 2, "-12.50"}, {0, 2, "0.00"},
        {12345678910, 2, "1234567.89"}, {-10, 2, "0.00"},       {23450, 2, "2.35"},
        {-23450, 2, "-2.35"},           {25000, 0, "3"},        {12345, 3, "1.235"},
        {12345, 4, "1.2345"},           {5, 2, "0.00"},         {Max, 2, "922337203685477.58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units(c.in).toString(c.decimals), QString::fromLatin1(c.out)) << c.in;
}

TEST(MoneyFormat, FixedWidthsBlanksAndReais) {
    using Fill = Money::Fill;
    const Money amount = Money::fromCents(1250);
    EXPECT_EQ(amount.toFixed(8), "   12.50");
    EXPECT_EQ(amount.toFixed(8, 2, Fill::Zeros), "00012.50");
    // The sign comes first and counts towards the width, with the zeros between it and the digits.
    EXPECT_EQ((-amount).toFixed(8, 2, Fill::Zeros), "-0012.50");
    EXPECT_EQ((-amount).toFixed(8), "  -12.50");
    EXPECT_EQ(amount.toFixed(6, 0, Fill::Zeros), "000013");
    // The width is a minimum: an amount that needs more room is written in full, which shifts
    // whatever follows it in a fixed layout.
    EXPECT_EQ(Money::fromCents(12345678).toFixed(4), "123456.78");
    EXPECT_EQ(Money().toStringOrBlank(), "");
    EXPECT_EQ(amount.toStringOrBlank(), "12.50");
    // Blank is reserved for an exact zero. A single unit is not zero, so it prints as "0.00"
    // although no digit of it shows.
    EXPECT_EQ(units(1).toStringOrBlank(), "0.00");
    // The plain form uses as many decimals as the amount has, up to four, and drops zeros at the
    // end along with a bare point.
    const std::pair<Money, const char*> simples[] = {{Money(), "0"},
                                                     {Money::fromReais(1500), "1500"},
                                                     {Money::fromCents(5050), "50.5"},
                                                     {units(1), "0.0001"},
                                                     {-Money::fromCents(250), "-2.5"},
                                                     {Money::fromReais(1234567), "1234567"},
                                                     {Money::fromCents(-25), "-0.25"},
                                                     {Money::fromCents(100010), "1000.1"}};
    for (const auto& [valor, texto] : simples)
        EXPECT_EQ(valor.toPlainString(), texto);
    EXPECT_EQ(amount.toReais(), "R$ 12.50");
    EXPECT_EQ(Money::fromCents(589).toReais(), "R$ 5.89");
}

class MoneyInWords : public ::testing::TestWithParam<std::pair<const char16_t*, const char*>> {};

// The text is read with readNumber, so the comma in "1234,56" ends the number and the cents are
// not worded.
TEST_P(MoneyInWords, WritesTheChequeWording) {
    const auto [typed, words] = GetParam();
    EXPECT_EQ(Money::readNumber(typed).inWords(), QString::fromUtf8(words));
}

// Amounts that are negative, below half a cent or too large give "ZERO". The upper limit applies
// before rounding: 9999999.991 is refused although it would round to 9999999.99, the largest
// amount worded. Without cents the text ends in a blank after REAL or REAIS, which the comparison
// includes. "DE" appears only after round millions, so 1000005 is "UM MILHÃO CINCO REAIS ".
INSTANTIATE_TEST_SUITE_P(
    Money, MoneyInWords,
    ::testing::Values(
        std::pair{u"0", "ZERO"}, std::pair{u"-5", "ZERO"}, std::pair{u"0.004", "ZERO"},
        std::pair{u"10000000", "ZERO"}, std::pair{u"9999999.991", "ZERO"},
        std::pair{u"1", "UM REAL "}, std::pair{u"2", "DOIS REAIS "},
        std::pair{u"0.01", "UM CENTAVO"}, std::pair{u"0.005", "UM CENTAVO"},
        std::pair{u"0.10", "DEZ CENTAVOS"}, std::pair{u"1.01", "UM REAL E UM CENTAVO"},
        std::pair{u"2.50", "DOIS REAIS E CINQUENTA CENTAVOS"},
        std::pair{u"10.01", "DEZ REAIS E UM CENTAVO"}, std::pair{u"10", "DEZ REAIS "},
        std::pair{u"100", "CEM REAIS "}, std::pair{u"101", "CENTO E UM REAIS "},
        std::pair{u"115", "CENTO E QUINZE REAIS "}, std::pair{u"120", "CENTO E VINTE REAIS "},
        std::pair{u"1000", "UM MIL REAIS "}, std::pair{u"1001", "UM MIL UM REAIS "},
        std::pair{u"1001.50", "UM MIL UM REAIS E CINQUENTA CENTAVOS"},
        std::pair{u"1234,56", "UM MIL DUZENTOS E TRINTA E QUATRO REAIS "},
        std::pair{u"21345.67", "VINTE E UM MIL TREZENTOS E QUARENTA E CINCO REAIS E SESSENTA E "
                               "SETE CENTAVOS"},
        std::pair{u"1000000", "UM MILHÃO DE REAIS "},
        std::pair{u"2000000", "DOIS MILHÕES DE REAIS "},
        std::pair{u"2000000.01", "DOIS MILHÕES DE REAIS E UM CENTAVO"},
        std::pair{u"1500000.10", "UM MILHÃO QUINHENTOS MIL REAIS E DEZ CENTAVOS"},
        std::pair{u"1000005", "UM MILHÃO CINCO REAIS "},
        std::pair{u"1234567.89", "UM MILHÃO DUZENTOS E TRINTA E QUATRO MIL QUINHENTOS E "
                                 "SESSENTA E SETE REAIS E OITENTA E NOVE CENTAVOS"},
        std::pair{u"9999999.99", "NOVE MILHÕES NOVECENTOS E NOVENTA E NOVE MIL NOVECENTOS E "
                                 "NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"}));

TEST(MoneyDb, RoundTripsThroughAnIntegerColumn) {
    kv::test::TestStore store;
    kv::Database db;
    ASSERT_TRUE(db.openShared(store.data("M.mdb"), kv::Database::Open::Create));
    db.exec("CREATE TABLE T (ID INTEGER, VALOR INTEGER)");
    // Both ends of the range are included because they would not survive a trip through a double,
    // which holds integers exactly only up to 2^53.
    const Money amounts[] = {
        Money(), Money::fromCents(1250), Money::fromCents(-99), units(1), units(Max), units(-Max)};
    for (int i = 0; i < std::ssize(amounts); ++i)
        db.exec("INSERT INTO T VALUES (?, ?)", {i, amounts[i].toDb()});
    for (int i = 0; i < std::ssize(amounts); ++i)
        EXPECT_EQ(Money::fromDb(db.scalar("SELECT VALOR FROM T WHERE ID = ?", {i})), amounts[i]);
    // Comparing amounts alone could miss a small value that passed through a double unchanged, so
    // the stored type is checked as well.
    EXPECT_NE(db.scalar("SELECT VALOR FROM T WHERE ID = 1").typeId(), QMetaType::Double);

    // Rows 10 and 11 lie outside the ids of the loop above. NULL reads as zero, and a fraction
    // left in the column is brought to whole units.
    db.exec("INSERT INTO T VALUES (10, NULL)");
    EXPECT_EQ(Money::fromDb(db.scalar("SELECT VALOR FROM T WHERE ID = 10")), Money());
    db.exec("INSERT INTO T VALUES (11, 125000.4)");
    EXPECT_EQ(Money::fromDb(db.scalar("SELECT VALOR FROM T WHERE ID = 11")), units(125000));
    EXPECT_EQ(Money::fromDb(QVariant()), Money());
}

} // namespace

// Sums do not stop at the limit as products do; they throw. The check has to come before the
// amount is changed, since m must still hold its old value afterwards.
TEST(MoneyOverflowTest, SumsBeyondTheLimitThrowAndLeaveTheAmountAsItWas) {
    const Money maior = Money::fromUnits(std::numeric_limits<qint64>::max());
    Money m = maior;
    EXPECT_THROW(m += Money::fromUnits(1), kv::MoneyOverflow);
    EXPECT_EQ(m, maior);
    // One below -Max would still fit in a qint64 but has no positive counterpart, so it is refused
    // too.
    EXPECT_THROW(m = -maior - Money::fromUnits(1), kv::MoneyOverflow);
    EXPECT_EQ(m, maior);
    EXPECT_THROW((void)(-maior + -maior), kv::MoneyOverflow);
    // Reaching zero from either limit is no overflow; only the result counts.
    EXPECT_EQ(maior - maior, Money());
    EXPECT_EQ((-maior) + maior, Money());
}
