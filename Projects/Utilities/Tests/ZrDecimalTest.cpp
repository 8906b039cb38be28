/*
 * Checks ZrDecimal, a fixed-point number kept as a signed 64-bit count of millionths, against
 * literal results and an independent 128-bit calculation. Most tests walk a table of decimal
 * texts: dec() parses both the operands and the expected value, so a fault in parsing would show
 * up in nearly every table. raw() and rawValue() go past the text and work on the stored integer,
 * which is how overflow and the extreme values are pinned down. The random tests use fixed seeds,
 * so a failure comes back with the same operands.
 */
#include "ZrDecimal.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using u64 = unsigned long long;
using u128 = unsigned __int128;

// Takes the stored integer as it is: raw(1) is 0.000001, and every 64-bit value, the minimum
// included, can be an operand.
ZrDecimal raw(long long value)
{
    return ZrDecimal::FromRawValue(value);
}
// Dereferences the optional unchecked, so the text must not be empty. Text without digits, such as
// "abc", still parses to 0.
ZrDecimal dec(const char *text)
{
    return *ZrDecimal::FromString(std::string(text));
}

u64 magnitude(long long value)
{
    // Negates in unsigned arithmetic, because the negative of the smallest long long does not fit
    // the signed type. For that value u64(value) is 2^63, and 0 - 2^63 is again 2^63, the right
    // magnitude.
    return value < 0 ? 0 - u64(value) : u64(value);
}
long long signedFrom(u64 magnitude, bool negative)
{
    // The sign is applied modulo 2^64, so a magnitude too large for long long wraps around. For 5
    // and negative, 0 - 5 is 2^64 - 5, which converts to -5.
    return static_cast<long long>(negative ? 0 - magnitude : magnitude);
}

// Products and quotients by the compiler's 128-bit type: six places, ties away from zero.
long long referenceProduct(long long a, long long b)
{
    // Both operands carry the factor 1000000, so the product carries it twice and one is divided
    // out below. 0.000001 * 0.5 is 1 * 500000: quotient 0, remainder 500000, rounded up to 1.
    const u128 product = u128(magnitude(a)) * magnitude(b);
    // Keeps the low 64 bits only, so the expected result of a product out of range is the wrapped
    // one.
    u64 quotient = u64(product / 1000000);
    if (product % 1000000 >= 500000)
        ++quotient;
    return signedFrom(quotient, (a < 0) != (b < 0));
}

long long referenceQuotient(long long a, long long b)
{
    // Scaling before the division keeps six places. 2 / 3 is 2000000 * 1000000 / 3000000: quotient
    // 666666, remainder 2000000, and twice that reaches the divisor, so 666667.
    const u128 dividend = u128(magnitude(a)) * 1000000;
    // Must not be 0; the caller skips such pairs.
    const u64 divisor = magnitude(b);
    u64 quotient = u64(dividend / divisor);
    // Doubles the remainder instead of halving the divisor, which would cut odd divisors: with
    // remainder 1 and divisor 3, 2 >= 3 is false, but 1 >= 3 / 2 would be true and round up. The
    // doubling is done in 128 bits and cannot overflow.
    if (2 * (dividend % divisor) >= divisor)
        ++quotient;
    return signedFrom(quotient, (a < 0) != (b < 0));
}

} // namespace

// The rows sit on or next to a tie. -1.5 * 0.000001 is -1.5 millionths and goes to -2, while
// 0.000001 * 0.4999 falls just short of half a millionth and gives 0.
TEST(ZrDecimal, ProductsAndQuotientsRoundTiesAwayFromZero)
{
    struct Case
    {
        const char *a;
        char op;
        const char *b;
        const char *expected;
    } cases[] = {
        {"0.000001", '*', "0.5", "0.000001"},
        {"0.000001", '*', "0.4999", "0"},
        {"-1.5", '*', "0.000001", "-0.000002"},
        {"1", '/', "3", "0.333333"},
        {"2", '/', "3", "0.666667"},
        {"-2", '/', "3", "-0.666667"},
        {"0.000001", '/', "2", "0.000001"},
        {"-7", '/', "-2", "3.5"},
        {"12.5", '*', "-4", "-50"},
    };
    for (const Case &c : cases) {
        // An op other than '*' divides.
        const ZrDecimal result = c.op == '*' ? dec(c.a) * dec(c.b) : dec(c.a) / dec(c.b);
        EXPECT_EQ(result, dec(c.expected))
            << c.a << ' ' << c.op << ' ' << c.b << " gave " << result.toString(6).toStdString();
    }
}

TEST(ZrDecimal, RandomProductsAndQuotientsMatchA128BitReference)
{
    std::mt19937_64 random(118);
    const long long extremes[] = {0,
                                  1,
                                  -1,
                                  1000000,
                                  -1000000,
                                  std::numeric_limits<long long>::max(),
                                  std::numeric_limits<long long>::min()};
    auto next = [&]() -> long long {
        // About one operand in sixteen is an extreme value, which the random bits alone would
        // hardly ever produce.
        if (random() % 16 == 0)
            return extremes[random() % std::size(extremes)];
        // The shift by 0 to 63 bits spreads the operands over all sizes. Without it nearly all
        // would lie close to the 64-bit limits, and small products and large quotients would go
        // untested.
        return static_cast<long long>(random()) >> (random() % 64);
    };
    for (int i = 0; i < 1000000; ++i) {
        const long long a = next(), b = next();
        ZrDecimal product = raw(a);
        product *= raw(b);
        // FAIL() leaves the test at the first mismatch, so a broken operator reports one pair of
        // operands and not up to a million.
        if (product.rawValue() != referenceProduct(a, b))
            FAIL() << a << " * " << b << " gave " << product.rawValue() << ", expected "
                   << referenceProduct(a, b);
        // referenceQuotient() would divide by zero here; zero divisors have their own test.
        if (b == 0)
            continue;
        ZrDecimal quotient = raw(a);
        quotient /= raw(b);
        if (quotient.rawValue() != referenceQuotient(a, b))
            FAIL() << a << " / " << b << " gave " << quotient.rawValue() << ", expected "
                   << referenceQuotient(a, b);
    }
}

TEST(ZrDecimal, ZeroDivisorsThrowAndLeaveTheOperand)
{
    ZrDecimal value = dec("2.5");
    try {
        value /= ZrDecimal();
        ADD_FAILURE() << "no throw";
    } catch (const std::domain_error &error) {
        EXPECT_STREQ(error.what(), "ZrDecimal: Division by zero");
    }
    // The division must throw before it writes its result, so the operand still holds 2.5.
    EXPECT_EQ(value, dec("2.5"));
    try {
        value.modulo(ZrDecimal());
        ADD_FAILURE() << "no throw";
    } catch (const std::domain_error &error) {
        EXPECT_STREQ(error.what(), "ZrDecimal: Modulo by zero");
    }
    // The remainder takes the sign of the dividend: -7.5 is -3 * 2 - 1.5, so the result is -1.5
    // and not 0.5.
    EXPECT_EQ(dec("-7.5").modulo(2), dec("-1.5"));
}

// Closest sends ties away from zero, HalfUp sends them towards positive infinity: -1.005 becomes
// -1.01 with the first and -1.00 with the second. Swiss5Rappen goes to the nearest 0.05, with ties
// away from zero, and ignores the places: 1.0249 with 6 places still becomes 1.
TEST(ZrDecimal, Rounding)
{
    struct Case
    {
        const char *value;
        // Negative places act like 0, so 1.5 with -3 places and Floor gives 1. Six places or more
        // leave the value as it is, except with Swiss5Rappen.
        int places;
        // An int, so that the table can also hold 0 and 9, modes that leave the value unchanged.
        int mode;
        const char *expected;
    } cases[] = {
        {"1.005", 2, Floor, "1.00"},
        {"1.005", 2, TowardZero, "1.00"},
        {"1.005", 2, HalfToEven, "1.00"},
        {"1.005", 2, Ceil, "1.01"},
        {"1.005", 2, AwayFromZero, "1.01"},
        {"1.005", 2, Closest, "1.01"},
        {"1.005", 2, HalfUp, "1.01"},
        {"-1.005", 2, Floor, "-1.01"},
        {"-1.005", 2, AwayFromZero, "-1.01"},
        {"-1.005", 2, Closest, "-1.01"},
        {"-1.005", 2, Ceil, "-1.00"},
        {"-1.005", 2, TowardZero, "-1.00"},
        {"-1.005", 2, HalfUp, "-1.00"},
        {"-1.005", 2, HalfToEven, "-1.00"},
        {"1.015", 2, HalfToEven, "1.02"},
        {"2.5", 0, HalfToEven, "2"},
        {"-2.5", 0, HalfToEven, "-2"},
        {"2.5", 0, Closest, "3"},
        {"-2.5", 0, Closest, "-3"},
        {"2.5", 0, HalfUp, "3"},
        {"-2.5", 0, HalfUp, "-2"},
        {"1.025", 0, Swiss5Rappen, "1.05"},
        {"1.0249", 0, Swiss5Rappen, "1"},
        {"-1.025", 0, Swiss5Rappen, "-1.05"},
        {"0.125", 0, Swiss5Rappen, "0.15"},
        {"2.5", 0, Swiss5Rappen, "2.5"},
        {"1.0249", 6, Swiss5Rappen, "1"},
        {"1.234567", 6, Floor, "1.234567"},
        {"1.234567", 9, Ceil, "1.234567"},
        {"1.234567", 2, 0, "1.234567"},
        {"1.234567", 2, 9, "1.234567"},
        {"1.5", -3, Floor, "1"},
        {"-1.5", -1, Ceil, "-1"},
        {"0.000001", 5, Ceil, "0.00001"},
        {"-0.000001", 0, Floor, "-1"},
    };
    for (const Case &c : cases) {
        const ZrDecimal value = dec(c.value);
        const ZrRounding mode = static_cast<ZrRounding>(c.mode);
        // round() works on a copy, so that it and rounded() start from the same value and must
        // agree.
        ZrDecimal inPlace = value;
        inPlace.round(c.places, mode);
        EXPECT_EQ(value.rounded(c.places, mode), dec(c.expected))
            << c.value << " to " << c.places << " places, mode " << c.mode;
        EXPECT_EQ(inPlace, dec(c.expected)) << c.value << " in place, mode " << c.mode;
    }
    EXPECT_EQ(dec("-1.005").roundedFloor(2), dec("-1.01"));
    EXPECT_EQ(dec("1.005").roundedCeil(2), dec("1.01"));
    // 1.009 and the 1.001 of the next line are not ties: rounding to the nearest would give 1.01
    // and 1.00, the opposite of what these two modes expect.
    EXPECT_EQ(dec("1.009").roundedTowardZero(2), dec("1.00"));
    EXPECT_EQ(dec("1.001").roundedAwayFromZero(2), dec("1.01"));
    EXPECT_EQ(dec("1.005").roundedClosest(2), dec("1.01"));
    // 1.025 lies midway between 1.02 and 1.03, and the even last digit wins.
    EXPECT_EQ(dec("1.025").roundedHalfToEven(2), dec("1.02"));
    EXPECT_EQ(dec("1.025").roundedSwiss5Rappen(), dec("1.05"));
    ZrDecimal named = dec("1.025");
    named.roundSwiss5Rappen();
    EXPECT_EQ(named, dec("1.05"));
}

// Every mode but Swiss5Rappen (Floor to HalfToEven, in that order) against Python's decimal
// module: quantize with ROUND_FLOOR, ROUND_CEILING, ROUND_DOWN, ROUND_UP, ROUND_HALF_UP, ROUND_HALF_UP
// for positive and ROUND_HALF_DOWN for negative values, ROUND_HALF_EVEN.
TEST(ZrDecimal, RoundingAtTheLastPlacesMatchesPythonsDecimal)
{
    struct Case
    {
        const char *value;
        int places;
        // Indexed by mode - Floor, so the columns depend on the order of the enum. A mode added
        // between Floor and HalfToEven would shift them and run past the seventh entry. As an
        // example, -0.000005 to five places is a tie between -0.00001 and 0: Floor, AwayFromZero
        // and Closest take the first, the other four take 0.
        const char *expected[7];
    } cases[] = {
        {"0", 5, {"0.00000", "0.00000", "0.00000", "0.00000", "0.00000", "0.00000", "0.00000"}},
        {"0", 6, {"0.000000", "0.000000", "0.000000", "0.000000", "0.000000", "0.000000", "0.000000"}},
        {"0.000001", 5, {"0.00000", "0.00001", "0.00000", "0.00001", "0.00000", "0.00000", "0.00000"}},
        {"0.000001", 6, {"0.000001", "0.000001", "0.000001", "0.000001", "0.000001", "0.000001", "0.000001"}},
        {"-0.000001", 5, {"-0.00001", "0.00000", "0.00000", "-0.00001", "0.00000", "0.00000", "0.00000"}},
        {"-0.000001", 6, {"-0.000001", "-0.000001", "-0.000001", "-0.000001", "-0.000001", "-0.000001", "-0.000001"}},
        {"0.000005", 5, {"0.00000", "0.00001", "0.00000", "0.00001", "0.00001", "0.00001", "0.00000"}},
        {"0.000005", 6, {"0.000005", "0.000005", "0.000005", "0.000005", "0.000005", "0.000005", "0.000005"}},
        {"-0.000005", 5, {"-0.00001", "0.00000", "0.00000", "-0.00001", "-0.00001", "0.00000", "0.00000"}},
        {"-0.000005", 6, {"-0.000005", "-0.000005", "-0.000005", "-0.000005", "-0.000005", "-0.000005", "-0.000005"}},
        {"0.000015", 5, {"0.00001", "0.00002", "0.00001", "0.00002", "0.00002", "0.00002", "0.00002"}},
        {"0.000015", 6, {"0.000015", "0.000015", "0.000015", "0.000015", "0.000015", "0.000015", "0.000015"}},
        {"-0.000025", 5, {"-0.00003", "-0.00002", "-0.00002", "-0.00003", "-0.00003", "-0.00002", "-0.00002"}},
        {"-0.000025", 6, {"-0.000025", "-0.000025", "-0.000025", "-0.000025", "-0.000025", "-0.000025", "-0.000025"}},
        {"1.234565", 5, {"1.23456", "1.23457", "1.23456", "1.23457", "1.23457", "1.23457", "1.23456"}},
        {"1.234565", 6, {"1.234565", "1.234565", "1.234565", "1.234565", "1.234565", "1.234565", "1.234565"}},
        {"-1.234565", 5, {"-1.23457", "-1.23456", "-1.23456", "-1.23457", "-1.23457", "-1.23456", "-1.23456"}},
        {"-1.234565", 6, {"-1.234565", "-1.234565", "-1.234565", "-1.234565", "-1.234565", "-1.234565", "-1.234565"}},
    };
    for (const Case &c : cases) {
        for (int mode = Floor; mode <= HalfToEven; ++mode) {
            EXPECT_EQ(dec(c.value).rounded(c.places, static_cast<ZrRounding>(mode)), dec(c.expected[mode - Floor]))
                << c.value << " to " << c.places << " places, mode " << mode;
        }
    }

    // As many places as the value holds, or more: unchanged in every mode.
    const struct
    {
        const char *value;
        // The number of places the value really uses, where the loop below starts.
        int places;
    } held[] = {{"0", 0}, {"2.5", 1}, {"-1.23", 2}, {"0.000001", 6}, {"-0.000001", 6}, {"0.000002", 6},
                {"-7.654321", 6}, {"123456789.999999", 6}};
    for (const auto &h : held) {
        // Runs on to 9, beyond the six places that are stored, where there is nothing left to
        // round.
        for (int places = h.places; places <= 9; ++places) {
            for (int mode = Floor; mode <= HalfToEven; ++mode) {
                EXPECT_EQ(dec(h.value).rounded(places, static_cast<ZrRounding>(mode)), dec(h.value))
                    << h.value << " to " << places << " places, mode " << mode;
            }
        }
    }
}

TEST(ZrDecimal, TaxesAndResolvers)
{
    // One consistent set serves most checks: 100 net plus 19 percent is 19 tax and 119 gross.
    const ZrDecimal hundred = 100, nineteen = 19, oneNineteen = 119;
    EXPECT_EQ(ZrDecimal::GrossFromNetAndPercent(hundred, nineteen), oneNineteen);
    EXPECT_EQ(ZrDecimal::NetFromGrossAndPercent(oneNineteen, nineteen), hundred);
    EXPECT_EQ(ZrDecimal::TaxFromGrossAndPercent(oneNineteen, nineteen), nineteen);
    EXPECT_EQ(ZrDecimal::GrossFromTaxAndPercent(nineteen, nineteen), oneNineteen);
    EXPECT_EQ(ZrDecimal::NetFromTaxAndPercent(nineteen, nineteen), hundred);
    EXPECT_EQ(ZrDecimal::TaxFromNetAndPercent(hundred, nineteen), nineteen);
    EXPECT_EQ(ZrDecimal::PercentFromNetAndTax(hundred, nineteen), nineteen);
    EXPECT_EQ(ZrDecimal::PercentFromGrossAndTax(oneNineteen, nineteen), nineteen);
    // 33.3333 and not 33.333333: the quotient 1 / 3 is rounded to 0.333333 first and then
    // multiplied by 100.
    EXPECT_EQ(ZrDecimal::PercentFromNetAndGross(3, 4), dec("33.3333"));
    EXPECT_EQ(ZrDecimal::BasisFromDiscountedValueAndPercent(90, 10), hundred);
    EXPECT_EQ(ZrDecimal::BasisFromDiscountedValueAndAmount(90, 10), hundred);
    // A divisor of 0 gives 0.
    EXPECT_EQ(ZrDecimal::SubtractPercent(hundred, -100), ZrDecimal());
    EXPECT_EQ(ZrDecimal::PercentageBetween(nineteen, ZrDecimal()), ZrDecimal());
    EXPECT_EQ(ZrDecimal::GrossFromTaxAndPercent(nineteen, ZrDecimal()), ZrDecimal());
    EXPECT_EQ(ZrDecimal::TaxFromGrossAndPercent(oneNineteen, -100), ZrDecimal());
    EXPECT_EQ(ZrDecimal::PercentFromNetAndGross(ZrDecimal(), oneNineteen), ZrDecimal());
    EXPECT_EQ(ZrDecimal::BasisFromDiscountedValueAndPercent(90, 100), ZrDecimal());

    const std::optional<ZrDecimal> none;
    // The percentage contradicts the other two on purpose. Tax plus net is 119, net plus 50
    // percent would be 150, so tax and net take precedence when all three are given.
    EXPECT_EQ(ZrDecimal::ResolveGross(nineteen, hundred, ZrDecimal(50)), oneNineteen);
    EXPECT_EQ(ZrDecimal::ResolveGross(none, hundred, nineteen), oneNineteen);
    EXPECT_EQ(ZrDecimal::ResolveGross(nineteen, none, nineteen), oneNineteen);
    // One known value is not enough, and the result is then empty rather than 0.
    EXPECT_EQ(ZrDecimal::ResolveGross(nineteen, none, none), none);
    // For each of the next three resolvers, three calls leave out a different argument in turn, so
    // each pair of inputs has to lead to the same answer.
    EXPECT_EQ(ZrDecimal::ResolveNet(nineteen, oneNineteen, none), hundred);
    EXPECT_EQ(ZrDecimal::ResolveNet(nineteen, none, nineteen), hundred);
    EXPECT_EQ(ZrDecimal::ResolveNet(none, oneNineteen, nineteen), hundred);
    EXPECT_EQ(ZrDecimal::ResolveTax(nineteen, hundred, none), nineteen);
    EXPECT_EQ(ZrDecimal::ResolveTax(nineteen, none, oneNineteen), nineteen);
    EXPECT_EQ(ZrDecimal::ResolveTax(none, hundred, oneNineteen), nineteen);
    EXPECT_EQ(ZrDecimal::ResolvePercent(hundred, oneNineteen, none), nineteen);
    EXPECT_EQ(ZrDecimal::ResolvePercent(hundred, none, nineteen), nineteen);
    EXPECT_EQ(ZrDecimal::ResolvePercent(none, oneNineteen, nineteen), nineteen);
    EXPECT_EQ(ZrDecimal::ResolvePercent(none, none, nineteen), none);
}

TEST(ZrDecimal, Formatting)
{
    const QLocale german(QLocale::German);
    struct Case
    {
        const char *value;
        // QLocale::c() returns a temporary, whose life is extended to that of the table because
        // Case is an aggregate initialized with braces. With a constructor taking the locale, the
        // reference would dangle.
        const QLocale &locale;
        // Surplus digits are cut, not rounded: 1.239 with 2 places prints 1.23. -128 prints as
        // many places as the value needs, while -1 and 7 both print all six. The sign goes when
        // only zeros remain, so -0.4 with 0 places prints 0.
        int places;
        bool groups;
        const char *expected;
    } cases[] = {
        {"1.239", QLocale::c(), 2, false, "1.23"},
        {"1.5", QLocale::c(), -128, false, "1.5"},
        {"5", QLocale::c(), -128, false, "5"},
        {"-0.4", QLocale::c(), 0, false, "0"},
        {"-0.000001", QLocale::c(), 5, false, "0.00000"},
        {"-1234567.891", QLocale::c(), 2, true, "-1,234,567.89"},
        {"-1234567.891", german, 2, true, "-1.234.567,89"},
        {"-1234567.891", german, 2, false, "-1234567,89"},
        {"123456", QLocale::c(), 0, true, "123,456"},
        {"0.05", QLocale::c(), -1, false, "0.050000"},
        {"0.05", QLocale::c(), 7, false, "0.050000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dec(c.value).toString(c.locale, c.places, c.groups),
                  QString::fromLatin1(c.expected))
            << c.value;
    // The minimum has no positive counterpart in 64 bits, so formatting cannot simply negate the
    // value and print its digits.
    EXPECT_EQ(ZrDecimal::Min().toString(6), QStringLiteral("-9223372036854.775808"));
    EXPECT_EQ(ZrDecimal::Max().toString(QLocale::c(), 6, true),
              QStringLiteral("9,223,372,036,854.775807"));
}

TEST(ZrDecimal, Parsing)
{
    struct Case
    {
        const char *text;
        // Parsing stops at the first character that does not fit and keeps what came before:
        // "12abc" is 12, and "1.234,5" in the default locale is 1.234. Digits after the sixth
        // place are cut, so "-0.0000019" gives -1.
        long long expectedRaw;
    } cases[] = {
        {"   ", 0},          {"-0.0000019", -1},      {"+7", 7000000},       {"abc", 0},
        {"12abc", 12000000}, {"1,234.5", 1234500000}, {"1.234,5", 1234000},  {" -3.5 ", -3500000},
        {"1.", 1000000},     {".5", 500000},          {"0.1234567", 123456}, {"-", 0},
    };
    for (const Case &c : cases) {
        const std::optional<ZrDecimal> parsed = ZrDecimal::FromString(std::string(c.text));
        // An assertion rather than an expectation, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->rawValue(), c.expectedRaw) << c.text;
    }
    // Empty text gives no value, unlike the blanks in the table, which give 0.
    EXPECT_FALSE(ZrDecimal::FromString(std::string()).has_value());
    EXPECT_FALSE(ZrDecimal::FromString(QStringView()).has_value());
    EXPECT_EQ(ZrDecimal::FromString(QStringView(u"1.234.567,89"), QLocale(QLocale::German)),
              dec("1234567.89"));
}

TEST(ZrDecimal, TextRoundTripsForEveryNumberOfPlaces)
{
    std::mt19937_64 random(2118);
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German)};
    for (int i = 0; i < 2000; ++i) {
        const ZrDecimal value = raw(static_cast<long long>(random()) >> (random() % 64));
        for (int places = 0; places <= 6; ++places) {
            // toString() cuts the digits beyond places, so only a value already cut to that many
            // can come back equal. Without this step 1.239 with two places would return as 1.23
            // and fail.
            const ZrDecimal cut = value.roundedTowardZero(places);
            for (const QLocale &locale : locales) {
                for (bool groups : {false, true}) {
                    const QString text = cut.toString(locale, places, groups);
                    ASSERT_EQ(ZrDecimal::FromString(text, locale), cut) << text.toStdString();
                }
            }
            ASSERT_EQ(ZrDecimal::FromString(cut.toString(places)), cut);
        }
    }
}

TEST(ZrDecimal, WrapAroundAndConversionsStayDefined)
{
    const long long min = std::numeric_limits<long long>::min();
    // One is 1000000 raw units. The first of them takes the maximum to the minimum, the other
    // 999999 count up from there.
    EXPECT_EQ((ZrDecimal::Max() + ZrDecimal::One()).rawValue(), min + 999999);
    EXPECT_EQ((ZrDecimal::Min() - ZrDecimal::One()).rawValue(),
              std::numeric_limits<long long>::max() - 999999);
    EXPECT_EQ(-ZrDecimal::Min(), ZrDecimal::Min());
    EXPECT_EQ(ZrDecimal::Min().abs(), ZrDecimal::Min());
    // The built-in remainder of the minimum and -1 is undefined, because the quotient overflows,
    // so the raw divisor -1 cannot simply be handed to the operator.
    EXPECT_EQ(ZrDecimal::Min().modulo(raw(-1)), ZrDecimal());
    // Here -1 is -1000000 raw units, and the remainder is the last six digits of the minimum.
    EXPECT_EQ(ZrDecimal::Min().modulo(-1), raw(-775808))
        << "the whole number -1 is a plain remainder";
    // Doubles out of range stop at the limits, whereas the integer arithmetic above wraps around.
    // NaN becomes 0.
    EXPECT_EQ(ZrDecimal(1e300), ZrDecimal::Max());
    EXPECT_EQ(ZrDecimal(-1e300), ZrDecimal::Min());
    EXPECT_EQ(ZrDecimal(std::numeric_limits<double>::infinity()), ZrDecimal::Max());
    EXPECT_EQ(ZrDecimal(std::nan("")), ZrDecimal());
    // Half a millionth is rounded away from zero when it comes from a double; parsed from text it
    // would be cut.
    EXPECT_EQ(ZrDecimal(0.0000005).rawValue(), 1);
    EXPECT_EQ(ZrDecimal(-0.0000005).rawValue(), -1);
    EXPECT_EQ(ZrDecimal(2.5).rawValue(), 2500000);
    EXPECT_EQ(ZrDecimal(ZrDecimal::MAX_WHOLE_VALUE).rawValue(), 9223372036854000000LL);
    // 9223372036855 * 1000000 is just above the signed maximum and wraps to a negative number.
    EXPECT_EQ(ZrDecimal(ZrDecimal::MAX_WHOLE_VALUE + 1).rawValue(),
              static_cast<long long>(9223372036855000000ULL));
    // A cent is 10000 raw units. (2^63 - 1) * 10000 is 5000 * 2^64 - 10000, and modulo 2^64 that
    // leaves -10000.
    EXPECT_EQ(ZrDecimal::FromCents(std::numeric_limits<long long>::max()).rawValue(), -10000);
    EXPECT_EQ(ZrDecimal::FromCents(-250).rawValue(), -2500000);
    EXPECT_EQ(ZrDecimal::Max().rounded(0, Ceil).rawValue(),
              static_cast<long long>(9223372036855000000ULL));
    // Floor goes down to -9223372036854780000, below the minimum; adding 2^64 gives the positive
    // number expected here.
    EXPECT_EQ(ZrDecimal::Min().rounded(2, Floor).rawValue(), 9223372036854771616LL);
    // The distance to the next multiple of 50000 towards zero is 25808, more than half a step, so
    // the value moves away from zero to -9223372036854800000 and wraps.
    EXPECT_EQ(ZrDecimal::Min().rounded(0, Swiss5Rappen).rawValue(), 9223372036854751616LL);
    // Only asks that a number too long for the type still yields some value; which one is left
    // open.
    EXPECT_TRUE(ZrDecimal::FromString(std::string("99999999999999999999999")).has_value());
}

TEST(ZrDecimal, ConversionsComparisonsAndHash)
{
    EXPECT_EQ(dec("-2.999999").toInt64(), -2);
    EXPECT_EQ(dec("7.5").toInt(), 7);
    EXPECT_DOUBLE_EQ(dec("-1.25").toDouble(), -1.25);
    EXPECT_EQ(ZrDecimal::Cent().rawValue(), 10000);
    EXPECT_EQ(ZrDecimal::HalfCent().rawValue(), 5000);
    EXPECT_EQ(ZrDecimal::Hundred(), ZrDecimal(100));
    EXPECT_EQ(ZrDecimal(3).clamped(1, 2), ZrDecimal(2));
    EXPECT_EQ(ZrDecimal(0).clamped(1, 2), ZrDecimal(1));
    EXPECT_EQ(dec("1.5").clamped(1, 2), dec("1.5"));
    // The tolerance counts by its magnitude, so -0.0001 works like 0.0001, and a difference
    // exactly as large as the tolerance still passes.
    EXPECT_TRUE(dec("1.0001").fuzzyCompare(dec("1.0002"), dec("-0.0001")));
    EXPECT_FALSE(dec("1.0001").fuzzyCompare(dec("1.0003"), dec("0.0001")));
    EXPECT_EQ(dec("-0.000001").sign(), -1);
    EXPECT_EQ(ZrDecimal().sign(), 0);
    EXPECT_TRUE(dec("0.000001").isPositive());
    EXPECT_TRUE(dec("-1").isNegative());
    EXPECT_TRUE(ZrDecimal().isZero());
    EXPECT_LT(ZrDecimal::Min(), ZrDecimal::Max());
    EXPECT_GE(dec("1.5"), dec("1.5"));
    // The hash is that of the raw integer, here -12.5 * 1000000, so equal values hash alike.
    EXPECT_EQ(ZrHash::hash(dec("-12.5")), ZrHash::hash(static_cast<long long>(-12500000)));
    EXPECT_EQ(ZrHash::hash(dec("-12.5")), dec("-12.5").hash());
}
