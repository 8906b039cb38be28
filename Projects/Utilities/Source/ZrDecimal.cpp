/*
 * Does the arithmetic, rounding, percentage sums and text conversion of a decimal held as a signed
 * count of millionths. Products and quotients go through 128-bit intermediates on unsigned
 * magnitudes, with the sign put back at the end. The percentage functions are built from these
 * operators, so each step in them rounds to six places, and the Resolve functions only choose
 * among them. Reading and writing text share the same scale and take their separators from a
 * locale or from fixed characters.
 */
#include "ZrDecimal.h"

#include "ZrHash.h"
#include "ZrUInt128.h"

#include <cmath>
#include <stdexcept>

namespace {

using u64 = unsigned long long;

constexpr u64 kMultiplier = 1000000;

// Wrap-around arithmetic goes through unsigned 64 bits: signed overflow is undefined.
long long fromUnsigned(u64 value)
{
    return static_cast<long long>(value);
}
long long wrappingAdd(long long a, long long b)
{
    return fromUnsigned(u64(a) + u64(b));
}
long long wrappingSubtract(long long a, long long b)
{
    return fromUnsigned(u64(a) - u64(b));
}
// Subtracting in unsigned arithmetic also works for the smallest value, whose magnitude of 2^63
// has no signed counterpart.
u64 magnitude(long long value)
{
    return value < 0 ? 0 - u64(value) : u64(value);
}
long long withSign(u64 magnitude, bool negative)
{
    return fromUnsigned(negative ? 0 - magnitude : magnitude);
}

// Reads sign, whole digits and fraction in turn and stops at the first character that does not
// fit. With '.' and ',' the text "-1,234.5" gives whole 1234 and fraction 500000, so raw
// -1234500000.
std::optional<ZrDecimal> parse(QStringView text, QChar decimalPoint, QChar groupSeparator)
{
    // Tested before trimming: a text of blanks only passes and is read as 0.
    if (text.isEmpty())
        return std::nullopt;
    text = text.trimmed();
    qsizetype at = 0;
    const qsizetype size = text.size();
    bool negative = false;
    if (at < size && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');

    u64 whole = 0;
    // Group separators are skipped wherever they stand, without checking for groups of three.
    for (; at < size; ++at) {
        const QChar c = text[at];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            whole = whole * 10 + u64(c.unicode() - '0');
        else if (c != groupSeparator)
            break;
    }

    u64 fraction = 0;
    // A decimal point as the last character is not entered, so "5." reads as 5.
    if (at + 1 < size && text[at] == decimalPoint) {
        int digits = 0;
        for (++at; at < size && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
             ++at) {
            // Digits after the sixth are passed over, not rounded: "0.1234567" gives 123456
            // millionths.
            if (digits < ZrDecimal::DEFAULT_SCALE) {
                fraction = fraction * 10 + u64(text[at].unicode() - '0');
                ++digits;
            }
        }
        // Pads a short fraction to millionths: "5" becomes 500000.
        for (; digits < ZrDecimal::DEFAULT_SCALE; ++digits)
            fraction *= 10;
    }
    return ZrDecimal::FromRawValue(withSign(whole * kMultiplier + fraction, negative));
}

} // namespace

ZrDecimal::ZrDecimal(int value)
    : m_raw(ScaleWholeValue(value))
{ }

ZrDecimal::ZrDecimal(long long value)
    : m_raw(ScaleWholeValue(value))
{ }

ZrDecimal::ZrDecimal(double value)
{
    const double scaled = std::round(value * 1000000.0);
    // NaN must be caught first, as it fails both range comparisons and would reach the cast, which
    // is undefined for it. The upper limit is 2^63, one above the largest raw value, hence >=
    // there but a strict < for -2^63, which still fits.
    if (std::isnan(scaled))
        m_raw = 0;
    else if (scaled >= 9223372036854775808.0)
        m_raw = Max().m_raw;
    else if (scaled < -9223372036854775808.0)
        m_raw = Min().m_raw;
    else
        m_raw = static_cast<long long>(scaled);
}

ZrDecimal ZrDecimal::FromCents(long long cents)
{
    // One cent is 10000 millionths, so 1999 cents become raw 19990000, which is 19.99.
    return FromRawValue(fromUnsigned(u64(cents) * 10000u));
}

long long ZrDecimal::ScaleWholeValue(long long value)
{
    return fromUnsigned(u64(value) * kMultiplier);
}

unsigned int ZrDecimal::hash() const
{
    // Uses the same field that operator== compares, so equal decimals hash alike.
    return ZrHash::hash(m_raw);
}

ZrDecimal &ZrDecimal::operator+=(const ZrDecimal &other)
{
    m_raw = wrappingAdd(m_raw, other.m_raw);
    return *this;
}

ZrDecimal &ZrDecimal::operator-=(const ZrDecimal &other)
{
    m_raw = wrappingSubtract(m_raw, other.m_raw);
    return *this;
}

ZrDecimal &ZrDecimal::operator*=(const ZrDecimal &other)
{
    const bool negative = (m_raw < 0) != (other.m_raw < 0);
    u64 remainder = 0;
    // The product of two raw values counts in units of 10^-12, so one division by a million
    // restores the scale: 1.5 * 2.5 is 1500000 * 2500000 / 1000000 = 3750000, or 3.75.
    u64 quotient = ZrUInt128::Divide128By64(
        ZrUInt128::Multiply64x64(magnitude(m_raw), magnitude(other.m_raw)), kMultiplier,
        &remainder);
    // Working on magnitudes makes a tie move away from zero for either sign.
    if (remainder >= kMultiplier / 2)
        ++quotient;
    m_raw = withSign(quotient, negative);
    return *this;
}

ZrDecimal &ZrDecimal::operator/=(const ZrDecimal &other)
{
    if (other.m_raw == 0)
        throw std::domain_error("ZrDecimal: Division by zero");
    const bool negative = (m_raw < 0) != (other.m_raw < 0);
    const u64 divisor = magnitude(other.m_raw);
    u64 remainder = 0;
    // The dividend is scaled up before dividing, or the quotient would lose its six places. 2 / 3
    // is 2000000 * 1000000 / 3000000 = 666666 with remainder 2000000.
    u64 quotient = ZrUInt128::Divide128By64(
        ZrUInt128::Multiply128By64(ZrUInt128(magnitude(m_raw)), kMultiplier), divisor, &remainder);
    // Asks whether the remainder is at least half the divisor without doubling it. For 2 / 3,
    // 2000000 >= 1000000 holds and the result is 0.666667.
    if (remainder >= divisor - remainder)
        ++quotient;
    m_raw = withSign(quotient, negative);
    return *this;
}

ZrDecimal ZrDecimal::operator-() const
{
    // Min() has no positive counterpart and wraps back to itself, so abs() returns it unchanged
    // too.
    return FromRawValue(wrappingSubtract(0, m_raw));
}

ZrDecimal ZrDecimal::modulo(const ZrDecimal &other) const
{
    if (other.m_raw == 0)
        throw std::domain_error("ZrDecimal: Modulo by zero");
    // Min() % -1 traps in the processor; its remainder is 0 like every other % -1.
    if (other.m_raw == -1)
        return Zero();
    // Both operands share one scale, so the raw remainder needs no rescaling: 5.5 modulo 2 is
    // 5500000 % 2000000 = 1500000, or 1.5.
    return FromRawValue(m_raw % other.m_raw);
}

ZrDecimal ZrDecimal::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

ZrDecimal ZrDecimal::clamped(const ZrDecimal &min, const ZrDecimal &max) const
{
    // The lower bound is tested first and so wins for a value below it, even if min is greater
    // than max.
    if (*this < min)
        return min;
    if (*this > max)
        return max;
    return *this;
}

bool ZrDecimal::fuzzyCompare(const ZrDecimal &other, const ZrDecimal &epsilon) const
{
    // The sign of epsilon is ignored and a difference of exactly epsilon counts as equal.
    return (*this - other).abs() <= epsilon.abs();
}

void ZrDecimal::round(int places, ZrRounding mode)
{
    const long long raw = m_raw;
    // Rounds to multiples of 0.05 and ignores places. The division truncates toward zero, so e is
    // the signed rest. 1.025 has s = 1000000 and e = 25000, which gives 1.05, while 1.024999 gives
    // 1.00.
    if (mode == Swiss5Rappen) {
        const long long s = raw / SWISS_5_RAPPEN_UNIT * SWISS_5_RAPPEN_UNIT;
        const long long e = raw - s;
        if (raw >= 0)
            m_raw = e > 24999 ? wrappingAdd(s, SWISS_5_RAPPEN_UNIT) : s;
        else
            m_raw = -e > 24999 ? wrappingSubtract(s, SWISS_5_RAPPEN_UNIT) : s;
        return;
    }
    if (mode < Floor || mode > Swiss5Rappen)
        return;

    places = qBound(0, places, DEFAULT_SCALE);
    // The raw size of the last kept place: 10000 for two places, 1 for six.
    long long unit = 1;
    for (int i = places; i < DEFAULT_SCALE; ++i)
        unit *= 10;
    // The remainder has the sign of the value, so t is the value cut toward zero. For -1.235 at
    // two places rem is -5000, t is -1230000 and the step away from zero gives -1240000.
    const long long rem = raw % unit;
    const long long t = raw - rem;
    // Nothing dropped: every mode keeps the value (with unit 1, half would be 0 and count as a tie).
    if (rem == 0)
        return;
    const long long half = unit / 2;
    const long long absRem = rem < 0 ? -rem : rem;
    const long long awayFromZero = raw >= 0 ? wrappingAdd(t, unit) : wrappingSubtract(t, unit);

    switch (mode) {
    case Floor:
        // As t is already cut toward zero, only negative values need a step down; Ceil mirrors
        // this for positive ones.
        m_raw = raw < 0 && rem != 0 ? wrappingSubtract(t, unit) : t;
        break;
    case Ceil:
        m_raw = raw >= 0 && rem != 0 ? wrappingAdd(t, unit) : t;
        break;
    case TowardZero:
        m_raw = t;
        break;
    case AwayFromZero:
        m_raw = rem != 0 ? awayFromZero : t;
        break;
    case Closest:
        // A tie goes away from zero: 1.235 becomes 1.24 and -1.235 becomes -1.24.
        m_raw = absRem < half ? t : awayFromZero;
        break;
    case HalfUp:
        // A tie goes toward positive infinity, so the negative branch needs a strict comparison:
        // 1.235 becomes 1.24 but -1.235 becomes -1.23.
        if (raw >= 0)
            m_raw = rem >= half ? wrappingAdd(t, unit) : t;
        else
            m_raw = absRem > half ? wrappingSubtract(t, unit) : t;
        break;
    case HalfToEven:
        // On a tie the last kept digit decides: 1.235 has t / unit = 123, which is odd, and
        // becomes 1.24; 1.225 has 122 and stays at 1.22.
        if (absRem < half)
            m_raw = t;
        else if (absRem > half)
            m_raw = awayFromZero;
        else
            m_raw = (t / unit) % 2 != 0 ? awayFromZero : t;
        break;
    default:
        break;
    }
}

ZrDecimal ZrDecimal::rounded(int places, ZrRounding mode) const
{
    ZrDecimal copy(*this);
    copy.round(places, mode);
    return copy;
}

ZrDecimal ZrDecimal::PercentOf(const ZrDecimal &value, const ZrDecimal &percent)
{
    // Multiplying before dividing keeps the places that value / 100 would round off.
    return (value * percent) / Hundred();
}

ZrDecimal ZrDecimal::AddPercent(const ZrDecimal &value, const ZrDecimal &percent)
{
    return value + PercentOf(value, percent);
}

ZrDecimal ZrDecimal::SubtractPercent(const ZrDecimal &value, const ZrDecimal &percent)
{
    // Takes out a percentage already contained in the value, undoing AddPercent: 119 with 19 is
    // 11900 / 119 = 100, not 119 less 19 percent of 119.
    const ZrDecimal divisor = Hundred() + percent;
    return divisor.isZero() ? Zero() : (value * Hundred()) / divisor;
}

ZrDecimal ZrDecimal::PercentageBetween(const ZrDecimal &part, const ZrDecimal &whole)
{
    // The ratio is rounded to six places before it is scaled, so the percentage has four at most:
    // 1 of 3 gives 33.3333.
    return whole.isZero() ? Zero() : (part / whole) * Hundred();
}

ZrDecimal ZrDecimal::GrossFromNetAndPercent(const ZrDecimal &net, const ZrDecimal &percent)
{
    return AddPercent(net, percent);
}

ZrDecimal ZrDecimal::GrossFromNetAndTax(const ZrDecimal &net, const ZrDecimal &tax)
{
    return net + tax;
}

ZrDecimal ZrDecimal::GrossFromTaxAndPercent(const ZrDecimal &tax, const ZrDecimal &percent)
{
    // A tax of 19 at 19 percent gives 19 * 119 / 19 = 119.
    return percent.isZero() ? Zero() : (tax * (percent + Hundred())) / percent;
}

ZrDecimal ZrDecimal::NetFromGrossAndPercent(const ZrDecimal &gross, const ZrDecimal &percent)
{
    return SubtractPercent(gross, percent);
}

ZrDecimal ZrDecimal::NetFromGrossAndTax(const ZrDecimal &gross, const ZrDecimal &tax)
{
    return gross - tax;
}

ZrDecimal ZrDecimal::NetFromTaxAndPercent(const ZrDecimal &tax, const ZrDecimal &percent)
{
    return percent.isZero() ? Zero() : (tax * Hundred()) / percent;
}

ZrDecimal ZrDecimal::TaxFromNetAndPercent(const ZrDecimal &net, const ZrDecimal &percent)
{
    return PercentOf(net, percent);
}

ZrDecimal ZrDecimal::TaxFromGrossAndPercent(const ZrDecimal &gross, const ZrDecimal &percent)
{
    const ZrDecimal divisor = percent + Hundred();
    // A gross of 119 at 19 percent gives 2261 / 119 = 19.
    return divisor.isZero() ? Zero() : (gross * percent) / divisor;
}

ZrDecimal ZrDecimal::TaxFromNetAndGross(const ZrDecimal &net, const ZrDecimal &gross)
{
    return gross - net;
}

ZrDecimal ZrDecimal::PercentFromNetAndTax(const ZrDecimal &net, const ZrDecimal &tax)
{
    return PercentageBetween(tax, net);
}

ZrDecimal ZrDecimal::PercentFromNetAndGross(const ZrDecimal &net, const ZrDecimal &gross)
{
    // Net 100 and gross 119 give 1.19 * 100 - 100 = 19; the rounded ratio limits the result to
    // four places.
    return net.isZero() ? Zero() : ((gross / net) * Hundred()) - Hundred();
}

ZrDecimal ZrDecimal::PercentFromGrossAndTax(const ZrDecimal &gross, const ZrDecimal &tax)
{
    // The net is derived first; if tax equals gross it is 0 and so is the result.
    return PercentFromNetAndTax(gross - tax, tax);
}

ZrDecimal ZrDecimal::BasisFromDiscountedValueAndAmount(const ZrDecimal &discounted,
                                                       const ZrDecimal &amount)
{
    return discounted + amount;
}

ZrDecimal ZrDecimal::BasisFromDiscountedValueAndPercent(const ZrDecimal &discounted,
                                                        const ZrDecimal &percent)
{
    const ZrDecimal divisor = Hundred() - percent;
    // 80 left after a discount of 20 percent gives 8000 / 80 = 100; a discount of 100 percent
    // gives 0.
    return divisor.isZero() ? Zero() : (discounted * Hundred()) / divisor;
}

std::optional<ZrDecimal> ZrDecimal::ResolveGross(const std::optional<ZrDecimal> &percent,
                                                 const std::optional<ZrDecimal> &net,
                                                 const std::optional<ZrDecimal> &tax)
{
    // The order of the tests is a precedence: with all three present, tax is ignored and not
    // checked against the others.
    if (percent && net)
        return GrossFromNetAndPercent(*net, *percent);
    if (percent && tax)
        return GrossFromTaxAndPercent(*tax, *percent);
    if (net && tax)
        return GrossFromNetAndTax(*net, *tax);
    return std::nullopt;
}

std::optional<ZrDecimal> ZrDecimal::ResolveNet(const std::optional<ZrDecimal> &percent,
                                               const std::optional<ZrDecimal> &gross,
                                               const std::optional<ZrDecimal> &tax)
{
    if (percent && gross)
        return NetFromGrossAndPercent(*gross, *percent);
    if (percent && tax)
        return NetFromTaxAndPercent(*tax, *percent);
    if (gross && tax)
        return NetFromGrossAndTax(*gross, *tax);
    return std::nullopt;
}

std::optional<ZrDecimal> ZrDecimal::ResolveTax(const std::optional<ZrDecimal> &percent,
                                               const std::optional<ZrDecimal> &net,
                                               const std::optional<ZrDecimal> &gross)
{
    if (percent && net)
        return TaxFromNetAndPercent(*net, *percent);
    if (percent && gross)
        return TaxFromGrossAndPercent(*gross, *percent);
    if (net && gross)
        return TaxFromNetAndGross(*net, *gross);
    return std::nullopt;
}

std::optional<ZrDecimal> ZrDecimal::ResolvePercent(const std::optional<ZrDecimal> &net,
                                                   const std::optional<ZrDecimal> &gross,
                                                   const std::optional<ZrDecimal> &tax)
{
    if (net && gross)
        return PercentFromNetAndGross(*net, *gross);
    if (net && tax)
        return PercentFromNetAndTax(*net, *tax);
    if (gross && tax)
        return PercentFromGrossAndTax(*gross, *tax);
    return std::nullopt;
}

std::optional<ZrDecimal> ZrDecimal::FromString(const std::string &text)
{
    const QString decoded = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    return FromString(QStringView(decoded));
}

std::optional<ZrDecimal> ZrDecimal::FromString(const QStringView &text)
{
    // The comma is a group separator here, so "1,5" reads as 15; only the overload with a locale
    // can treat it as a decimal point.
    return parse(text, QLatin1Char('.'), QLatin1Char(','));
}

std::optional<ZrDecimal> ZrDecimal::FromString(const QStringView &text, const QLocale &locale)
{
    return parse(text, locale.decimalPoint(), locale.groupSeparator());
}

QString ZrDecimal::toString(const QLocale &locale, int places, bool groupSeparators) const
{
    // Remembered before the next check replaces -128 by 6.
    const bool automatic = places == -128;
    if (places < 0 || places > DEFAULT_SCALE)
        places = DEFAULT_SCALE;
    const u64 m = magnitude(m_raw);
    const u64 whole = m / kMultiplier;
    u64 divisor = 1;
    for (int i = places; i < DEFAULT_SCALE; ++i)
        divisor *= 10;
    // Integer division cuts the surplus digits: 1.239 at two places has 239000 / 10000 = 23.
    u64 fraction = (m % kMultiplier) / divisor;
    if (automatic) {
        // The limit on places also ends the loop for a zero fraction, so 1.5 prints one place and
        // 2 prints no decimal point.
        while (places > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
    }

    const QString digits = QString::number(whole);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + places + 2);
    // The sign depends on the digits shown, so -0.004 at two places prints 0.00 without a minus.
    if (m_raw < 0 && (whole != 0 || fraction != 0))
        text += QLatin1Char('-');
    for (int i = 0; i < digits.size(); ++i) {
        // Counts from the right: seven digits get a separator before index 1 and index 4, as in
        // 1,234,567.
        if (groupSeparators && i > 0 && (digits.size() - i) % 3 == 0)
            text += locale.groupSeparator();
        text += digits[i];
    }
    if (places > 0) {
        text += locale.decimalPoint();
        // Restores leading zeros lost in the number: 1.05 at two places has fraction 5 and needs
        // "05".
        text += QString::number(fraction).rightJustified(places, QLatin1Char('0'));
    }
    return text;
}

QString ZrDecimal::toString(int places) const
{
    return toString(QLocale::c(), places, false);
}
