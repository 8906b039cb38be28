/*
 * Holds an unsigned 128-bit value as two 64-bit words and gives it the usual operators. The
 * arithmetic sits in the compound operators: each binary one takes its left operand by value, runs
 * the compound form on that copy and returns it, so a change to the compound form reaches both.
 * The ordering operators likewise all rest on a single less-than. The static functions lead from
 * 64-bit factors up to a 128-bit product and from a 128-bit dividend back to a 64-bit quotient.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>

// An unsigned 128-bit integer in two 64-bit halves, modulo 2^128: the intermediate of the
// decimal type's multiplication and division.
class ZRUTILITIES_EXPORT ZrUInt128
{
public:
    constexpr ZrUInt128() = default;
    // Not explicit, so plain integers convert on their own. A negative argument wraps in 64 bits
    // only: -1 becomes 2^64 - 1 with a high half of 0.
    constexpr ZrUInt128(unsigned long long low)
        : m_low(low)
    { }
    // The high half comes first: ZrUInt128(1, 0) is 2^64.
    constexpr ZrUInt128(unsigned long long high, unsigned long long low)
        : m_low(low)
        , m_high(high)
    { }

    constexpr unsigned long long high() const { return m_high; }
    constexpr unsigned long long low() const { return m_low; }

    ZrUInt128 &operator+=(const ZrUInt128 &other);
    ZrUInt128 &operator-=(const ZrUInt128 &other);
    ZrUInt128 &operator&=(const ZrUInt128 &other);
    ZrUInt128 &operator|=(const ZrUInt128 &other);
    // 0 leaves the value unchanged, 128 or more gives 0, a negative count changes nothing.
    ZrUInt128 &operator<<=(int count);
    ZrUInt128 &operator>>=(int count);
    // A zero divisor gives 0.
    ZrUInt128 &operator%=(const ZrUInt128 &divisor);
    // Integer divisors of other built-in types land here too, as their conversion ranks before the
    // converting constructor.
    ZrUInt128 &operator%=(unsigned long long divisor);

    friend ZrUInt128 operator+(ZrUInt128 a, const ZrUInt128 &b) { return a += b; }
    friend ZrUInt128 operator-(ZrUInt128 a, const ZrUInt128 &b) { return a -= b; }
    friend ZrUInt128 operator&(ZrUInt128 a, const ZrUInt128 &b) { return a &= b; }
    friend ZrUInt128 operator|(ZrUInt128 a, const ZrUInt128 &b) { return a |= b; }
    friend ZrUInt128 operator<<(ZrUInt128 a, int count) { return a <<= count; }
    friend ZrUInt128 operator>>(ZrUInt128 a, int count) { return a >>= count; }
    friend ZrUInt128 operator%(ZrUInt128 a, const ZrUInt128 &b) { return a %= b; }
    friend ZrUInt128 operator%(ZrUInt128 a, unsigned long long b) { return a %= b; }

    friend bool operator==(const ZrUInt128 &a, const ZrUInt128 &b)
    {
        return a.m_high == b.m_high && a.m_low == b.m_low;
    }
    friend bool operator!=(const ZrUInt128 &a, const ZrUInt128 &b) { return !(a == b); }
    friend bool operator<(const ZrUInt128 &a, const ZrUInt128 &b)
    {
        // The low halves count only when the high ones are equal: (1, 0) is above (0, 2^64 - 1).
        return a.m_high != b.m_high ? a.m_high < b.m_high : a.m_low < b.m_low;
    }
    friend bool operator>(const ZrUInt128 &a, const ZrUInt128 &b) { return b < a; }
    friend bool operator<=(const ZrUInt128 &a, const ZrUInt128 &b) { return !(b < a); }
    friend bool operator>=(const ZrUInt128 &a, const ZrUInt128 &b) { return !(a < b); }

    static ZrUInt128 Multiply64x64(unsigned long long a, unsigned long long b);
    static ZrUInt128 Multiply128By64(const ZrUInt128 &a, unsigned long long b);
    // The quotient modulo 2^64; the divisor must not be 0.
    static unsigned long long Divide128By64(const ZrUInt128 &dividend, unsigned long long divisor,
                                            unsigned long long *remainder);

    int popCount() const;

private:
    unsigned long long m_low = 0;
    unsigned long long m_high = 0;
};
