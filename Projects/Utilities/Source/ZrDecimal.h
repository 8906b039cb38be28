/*
 * Declares a decimal value type whose whole state is one raw integer, so copying, comparing and
 * hashing need nothing else. Whole numbers, doubles, cents, raw counts and text are all converted
 * to that scale on entry, and the operators then work on raw counts. Rounding exists in pairs, one
 * changing the object and one returning a changed copy. The static percentage functions take plain
 * decimals, while the Resolve functions take optionals and fill in the missing one.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrRounding.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// A fixed-point decimal with six places: a signed 64-bit count of millionths. Sums wrap around
// silently; products and quotients are rounded to six places, ties away from zero.
class ZRUTILITIES_EXPORT ZrDecimal
{
public:
    // Parsing, printing and rounding all depend on this count of places; it must agree with the
    // multiplier below, since 10^6 is 1000000.
    static constexpr int DEFAULT_SCALE = 6;
    static constexpr long long DEFAULT_MULTIPLIER = 1000000;
    // The largest whole number that fits: times 1000000 it stays below 2^63, while one more would
    // exceed it and wrap.
    static constexpr long long MAX_WHOLE_VALUE = 9223372036854;
    // 0.05 in millionths, the step of the Swiss5Rappen mode.
    static constexpr long long SWISS_5_RAPPEN_UNIT = 50000;

    ZrDecimal() = default;
    // Not explicit, so whole numbers can stand directly in expressions with decimals. A long
    // matches none of the int, long long and double constructors exactly, which makes such a call
    // ambiguous.
    ZrDecimal(int value);
    ZrDecimal(long long value);
    // NaN gives 0; beyond the range gives Max() or Min().
    ZrDecimal(double value);

    // Takes millionths, not whole units: FromRawValue(5) is 0.000005, whereas ZrDecimal(5) is 5.
    static ZrDecimal FromRawValue(long long raw) { return ZrDecimal(Raw{raw}); }
    static ZrDecimal FromCents(long long cents);

    static ZrDecimal Zero() { return FromRawValue(0); }
    static ZrDecimal One() { return FromRawValue(1000000); }
    static ZrDecimal Hundred() { return FromRawValue(100000000); }
    static ZrDecimal Cent() { return FromRawValue(10000); }
    static ZrDecimal HalfCent() { return FromRawValue(5000); }
    static ZrDecimal Max() { return FromRawValue(9223372036854775807LL); }
    // Written as a subtraction because 9223372036854775808 does not fit a long long literal.
    static ZrDecimal Min() { return FromRawValue(-9223372036854775807LL - 1); }

    long long rawValue() const { return m_raw; }
    // Cuts toward zero: 1.9 gives 1 and -1.9 gives -1.
    long long toInt64() const { return m_raw / DEFAULT_MULTIPLIER; }
    // Narrows further to int, so the whole part must lie in the int range to be kept.
    int toInt() const { return static_cast<int>(toInt64()); }
    // A double holds 53 significant bits, so raw counts beyond 2^53 can lose their last digits.
    double toDouble() const { return static_cast<double>(m_raw) / 1000000.0; }
    unsigned int hash() const;

    ZrDecimal &operator+=(const ZrDecimal &other);
    ZrDecimal &operator-=(const ZrDecimal &other);
    ZrDecimal &operator*=(const ZrDecimal &other);
    // Throws std::domain_error for a zero divisor and leaves the value as it was.
    ZrDecimal &operator/=(const ZrDecimal &other);
    ZrDecimal operator-() const;

    // The left operand is taken by value, so the compound operator changes a copy and the caller's
    // object stays as it was.
    friend ZrDecimal operator+(ZrDecimal a, const ZrDecimal &b) { return a += b; }
    friend ZrDecimal operator-(ZrDecimal a, const ZrDecimal &b) { return a -= b; }
    friend ZrDecimal operator*(ZrDecimal a, const ZrDecimal &b) { return a *= b; }
    // Passes on the std::domain_error that operator/= throws for a zero divisor.
    friend ZrDecimal operator/(ZrDecimal a, const ZrDecimal &b) { return a /= b; }

    // Comparisons are exact on the raw count, as every value has the same scale; fuzzyCompare is
    // the one with a tolerance.
    friend bool operator==(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw == b.m_raw; }
    friend bool operator!=(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw != b.m_raw; }
    friend bool operator<(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw < b.m_raw; }
    friend bool operator<=(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw <= b.m_raw; }
    friend bool operator>(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw > b.m_raw; }
    friend bool operator>=(const ZrDecimal &a, const ZrDecimal &b) { return a.m_raw >= b.m_raw; }

    // The raw remainder, signed like the dividend; throws std::domain_error for a zero divisor.
    ZrDecimal modulo(const ZrDecimal &other) const;
    // Min() stays negative, as its magnitude does not fit.
    ZrDecimal abs() const;
    ZrDecimal clamped(const ZrDecimal &min, const ZrDecimal &max) const;
    // True when the two differ by no more than the magnitude of epsilon: 1.00 and 1.01 match with
    // 0.01.
    bool fuzzyCompare(const ZrDecimal &other, const ZrDecimal &epsilon) const;
    int sign() const { return m_raw < 0 ? -1 : (m_raw > 0 ? 1 : 0); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    bool isPositive() const { return m_raw > 0; }

    // Places are clamped to 0...6; a mode outside 1...8 changes nothing.
    void round(int places, ZrRounding mode);
    // Rounds a copy through round(), so both forms follow the same rules.
    ZrDecimal rounded(int places, ZrRounding mode) const;
    // Goes toward negative infinity, unlike roundTowardZero: -1.231 at two places becomes -1.24
    // here and -1.23 there.
    void roundFloor(int places) { round(places, Floor); }
    void roundCeil(int places) { round(places, Ceil); }
    void roundTowardZero(int places) { round(places, TowardZero); }
    void roundAwayFromZero(int places) { round(places, AwayFromZero); }
    // Ties go away from zero, whereas roundHalfToEven sends them to the even neighbour.
    void roundClosest(int places) { round(places, Closest); }
    void roundHalfToEven(int places) { round(places, HalfToEven); }
    // The 0 for places has no effect, because this mode uses its fixed step of 0.05.
    void roundSwiss5Rappen() { round(0, Swiss5Rappen); }
    ZrDecimal roundedFloor(int places) const { return rounded(places, Floor); }
    ZrDecimal roundedCeil(int places) const { return rounded(places, Ceil); }
    ZrDecimal roundedTowardZero(int places) const { return rounded(places, TowardZero); }
    ZrDecimal roundedAwayFromZero(int places) const { return rounded(places, AwayFromZero); }
    ZrDecimal roundedClosest(int places) const { return rounded(places, Closest); }
    ZrDecimal roundedHalfToEven(int places) const { return rounded(places, HalfToEven); }
    ZrDecimal roundedSwiss5Rappen() const { return rounded(0, Swiss5Rappen); }

    // Percentages are in percent (19 means 19 %); where a divisor would be 0 the result is 0.
    static ZrDecimal PercentOf(const ZrDecimal &value, const ZrDecimal &percent);
    static ZrDecimal AddPercent(const ZrDecimal &value, const ZrDecimal &percent);
    // Divides by 100 + percent, so it is the inverse of AddPercent and not a discount on the
    // value.
    static ZrDecimal SubtractPercent(const ZrDecimal &value, const ZrDecimal &percent);
    // The share of part in whole, in percent: 19 of 100 gives 19.
    static ZrDecimal PercentageBetween(const ZrDecimal &part, const ZrDecimal &whole);
    static ZrDecimal GrossFromNetAndPercent(const ZrDecimal &net, const ZrDecimal &percent);
    static ZrDecimal GrossFromNetAndTax(const ZrDecimal &net, const ZrDecimal &tax);
    static ZrDecimal GrossFromTaxAndPercent(const ZrDecimal &tax, const ZrDecimal &percent);
    static ZrDecimal NetFromGrossAndPercent(const ZrDecimal &gross, const ZrDecimal &percent);
    static ZrDecimal NetFromGrossAndTax(const ZrDecimal &gross, const ZrDecimal &tax);
    static ZrDecimal NetFromTaxAndPercent(const ZrDecimal &tax, const ZrDecimal &percent);
    static ZrDecimal TaxFromNetAndPercent(const ZrDecimal &net, const ZrDecimal &percent);
    static ZrDecimal TaxFromGrossAndPercent(const ZrDecimal &gross, const ZrDecimal &percent);
    static ZrDecimal TaxFromNetAndGross(const ZrDecimal &net, const ZrDecimal &gross);
    static ZrDecimal PercentFromNetAndTax(const ZrDecimal &net, const ZrDecimal &tax);
    static ZrDecimal PercentFromNetAndGross(const ZrDecimal &net, const ZrDecimal &gross);
    static ZrDecimal PercentFromGrossAndTax(const ZrDecimal &gross, const ZrDecimal &tax);
    static ZrDecimal BasisFromDiscountedValueAndAmount(const ZrDecimal &discounted,
                                                       const ZrDecimal &amount);
    // The divisor is 100 - percent, as the discounted value is that share of the basis.
    static ZrDecimal BasisFromDiscountedValueAndPercent(const ZrDecimal &discounted,
                                                        const ZrDecimal &percent);

    // Each completes the set from the first pair of its arguments that is present.
    static std::optional<ZrDecimal> ResolveGross(const std::optional<ZrDecimal> &percent,
                                                 const std::optional<ZrDecimal> &net,
                                                 const std::optional<ZrDecimal> &tax);
    static std::optional<ZrDecimal> ResolveNet(const std::optional<ZrDecimal> &percent,
                                               const std::optional<ZrDecimal> &gross,
                                               const std::optional<ZrDecimal> &tax);
    static std::optional<ZrDecimal> ResolveTax(const std::optional<ZrDecimal> &percent,
                                               const std::optional<ZrDecimal> &net,
                                               const std::optional<ZrDecimal> &gross);
    // Prefers net with gross, then net with tax, then gross with tax; fewer than two values give
    // an empty result.
    static std::optional<ZrDecimal> ResolvePercent(const std::optional<ZrDecimal> &net,
                                                   const std::optional<ZrDecimal> &gross,
                                                   const std::optional<ZrDecimal> &tax);

    // Empty only for an empty text; anything else is read as far as it goes.
    static std::optional<ZrDecimal> FromString(const std::string &text);
    static std::optional<ZrDecimal> FromString(const QStringView &text);
    // Uses the locale's decimal point and group separator; the overloads without a locale use '.'
    // and ','.
    static std::optional<ZrDecimal> FromString(const QStringView &text, const QLocale &locale);
    // places: 0...6 (cut, not rounded), -128 for as many as needed, other values 6.
    QString toString(const QLocale &locale, int places, bool groupSeparators) const;
    // Prints with the C locale and no group separators, so with -128 the text reads back through
    // FromString to the same value.
    QString toString(int places) const;

private:
    // A distinct type for unscaled counts, without which the private constructor would clash with
    // the one taking a long long.
    struct Raw
    {
        long long value;
    };

    explicit ZrDecimal(Raw raw)
        : m_raw(raw.value)
    { }
    // Multiplies by a million and wraps around for whole numbers beyond MAX_WHOLE_VALUE on either
    // side.
    static long long ScaleWholeValue(long long value);

    // The value times 1000000; 19.99 is stored as 19990000.
    long long m_raw = 0;
};
