/*
 * Implements unsigned 128-bit arithmetic on two 64-bit halves, m_high and m_low; sums, differences
 * and products wrap modulo 2^128. The remainder operators use long division bit by bit, and
 * divisors that fit 64 bits go through Divide128By64. The bit count uses a processor instruction
 * or a loop, depending on a test made once per process.
 */
#include "ZrUInt128.h"

#include "ZrInstructionSet.h"

namespace {

using u64 = unsigned long long;

// The attribute allows the instruction in this function without enabling it for the whole file;
// call it after hasPopCount() has returned true.
__attribute__((target("popcnt"))) int popCountInstruction(u64 low, u64 high)
{
    return __builtin_popcountll(low) + __builtin_popcountll(high);
}

int popCountBits(u64 value)
{
    int count = 0;
    for (; value != 0; value >>= 1)
        count += static_cast<int>(value & 1u);
    return count;
}

bool hasPopCount()
{
    static const bool has = ZrInstructionSet::POPCNT();
    return has;
}

} // namespace

ZrUInt128 &ZrUInt128::operator+=(const ZrUInt128 &other)
{
    const u64 low = m_low + other.m_low;
    // A wrapped unsigned sum is smaller than its operand: low halves 2^64 - 1 and 1 give 0, so 1
    // is carried. m_low is written last because the test needs its old value.
    m_high += other.m_high + (low < m_low ? 1u : 0u);
    m_low = low;
    return *this;
}

ZrUInt128 &ZrUInt128::operator-=(const ZrUInt128 &other)
{
    const u64 low = m_low - other.m_low;
    m_high -= other.m_high + (m_low < other.m_low ? 1u : 0u);
    m_low = low;
    return *this;
}

ZrUInt128 &ZrUInt128::operator&=(const ZrUInt128 &other)
{
    m_low &= other.m_low;
    m_high &= other.m_high;
    return *this;
}

ZrUInt128 &ZrUInt128::operator|=(const ZrUInt128 &other)
{
    m_low |= other.m_low;
    m_high |= other.m_high;
    return *this;
}

ZrUInt128 &ZrUInt128::operator<<=(int count)
{
    // Also keeps a count of 0 away from the shift by 64 - count below, which would be undefined.
    if (count <= 0)
        return *this;
    if (count >= 128) {
        m_low = m_high = 0;
    } else if (count >= 64) {
        m_high = m_low << (count - 64);
        m_low = 0;
    } else {
        // Takes the bits that leave m_low, so it has to come before m_low is shifted.
        m_high = m_high << count | m_low >> (64 - count);
        m_low <<= count;
    }
    return *this;
}

ZrUInt128 &ZrUInt128::operator>>=(int count)
{
    if (count <= 0)
        return *this;
    if (count >= 128) {
        m_low = m_high = 0;
    } else if (count >= 64) {
        m_low = m_high >> (count - 64);
        m_high = 0;
    } else {
        m_low = m_low >> count | m_high << (64 - count);
        m_high >>= count;
    }
    return *this;
}

ZrUInt128 &ZrUInt128::operator%=(const ZrUInt128 &divisor)
{
    // A zero divisor gives zero instead of a division fault.
    if (divisor == ZrUInt128())
        return *this = ZrUInt128();
    if (*this < divisor)
        return *this;
    if (divisor.m_high == 0)
        return *this %= divisor.m_low;
    // Long division, high bit first; only the remainder is kept.
    ZrUInt128 remainder;
    for (int bit = 127; bit >= 0; --bit) {
        // The shift loses a set top bit; the true remainder then exceeds any divisor, and the
        // wrapping subtraction still gives the right value.
        const bool carry = remainder.m_high >> 63;
        remainder <<= 1;
        remainder.m_low |= (bit >= 64 ? m_high >> (bit - 64) : m_low >> bit) & 1u;
        if (carry || remainder >= divisor)
            remainder -= divisor;
    }
    return *this = remainder;
}

ZrUInt128 &ZrUInt128::operator%=(unsigned long long divisor)
{
    if (divisor == 0)
        return *this = ZrUInt128();
    u64 remainder = 0;
    Divide128By64(*this, divisor, &remainder);
    return *this = ZrUInt128(remainder);
}

ZrUInt128 ZrUInt128::Multiply64x64(unsigned long long a, unsigned long long b)
{
    // Schoolbook product of the 32-bit halves.
    const u64 aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const u64 bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const u64 lowLow = aLow * bLow;
    const u64 lowHigh = aLow * bHigh;
    const u64 highLow = aHigh * bLow;
    const u64 highHigh = aHigh * bHigh;
    // Three values below 2^32 cannot overflow 64 bits; the upper half carries into high. For a = b
    // = 2^32 + 1 middle is 2, giving high 1 and low 2^33 + 1.
    const u64 middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    const u64 low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    const u64 high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return ZrUInt128(high, low);
}

ZrUInt128 ZrUInt128::Multiply128By64(const ZrUInt128 &a, unsigned long long b)
{
    ZrUInt128 product = Multiply64x64(a.m_low, b);
    product.m_high += a.m_high * b;
    return product;
}

// The divisor must not be zero; remainder may be null. The quotient is complete when
// dividend.m_high < divisor: 2^64 / 3 gives 6148914691236517205 with remainder 1, while 2^65 / 1
// returns 0.
unsigned long long ZrUInt128::Divide128By64(const ZrUInt128 &dividend, unsigned long long divisor,
                                            unsigned long long *remainder)
{
    if (dividend.m_high == 0) {
        if (remainder)
            *remainder = dividend.m_low % divisor;
        return dividend.m_low / divisor;
    }
    // Long division over the 128 bits; only the low 64 quotient bits are kept.
    u64 rest = 0;
    u64 quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const bool carry = rest >> 63;
        rest = rest << 1
            | ((bit >= 64 ? dividend.m_high >> (bit - 64) : dividend.m_low >> bit) & 1u);
        const bool subtract = carry || rest >= divisor;
        if (subtract)
            rest -= divisor;
        if (bit < 64 && subtract)
            quotient |= u64(1) << bit;
    }
    if (remainder)
        *remainder = rest;
    return quotient;
}

int ZrUInt128::popCount() const
{
    if (hasPopCount())
        return popCountInstruction(m_low, m_high);
    return popCountBits(m_low) + popCountBits(m_high);
}
