/*
 * Compares ZrUInt128 with the compiler's unsigned __int128, which serves as the reference: the
 * same operands go through both types and the results must agree. Two small functions convert
 * between them, and a generator with a fixed seed supplies the operands, so a failing build fails
 * again with the same values. Results that the built-in type leaves undefined, such as division by
 * zero or shifts by 128 and more, are spelled out by hand.
 */
#include "ZrUInt128.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using u64 = unsigned long long;
using u128 = unsigned __int128;

u128 native(const ZrUInt128 &value)
{
    // The cast comes before the shift, because shifting a 64-bit value by 64 is undefined.
    return u128(value.high()) << 64 | value.low();
}
ZrUInt128 ours(u128 value)
{
    return ZrUInt128(u64(value >> 64), u64(value));
}

// Values of every magnitude, the extremes among them.
class Values
{
public:
    // One draw in eight is 0, so zero divisors do turn up, and one is a run of ones. The rest are
    // shifted by 0 to 127 places to vary their size; 128 would be undefined.
    u128 next()
    {
        switch (m_random() % 8) {
        case 0:
            return 0;
        case 1:
            return ~u128(0) >> (m_random() % 128);
        default: {
            const u128 value = u128(m_random()) << 64 | m_random();
            return value >> (m_random() % 128);
        }
        }
    }
    u64 next64() { return m_random() >> (m_random() % 64); }
    int shift() { return int(m_random() % 131); }

private:
    std::mt19937_64 m_random{20240611};
};

std::string text(u128 value)
{
    // 32 hexadecimal digits and the terminator take 33 places. The value is printed in halves, as
    // printf has no 128-bit format.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", u64(value >> 64), u64(value));
    return buffer;
}

} // namespace

TEST(ZrUInt128, OperatorsMatchTheCompilersType)
{
    Values values;
    for (int i = 0; i < 20000; ++i) {
        const u128 a = values.next(), b = values.next();
        const u64 m = values.next64();
        const ZrUInt128 x = ours(a), y = ours(b);
        SCOPED_TRACE(text(a) + " " + text(b) + " " + std::to_string(m));
        ASSERT_EQ(native(x + y), a + b);
        ASSERT_EQ(native(x - y), a - b);
        ASSERT_EQ(native(x & y), a & b);
        ASSERT_EQ(native(x | y), a | b);
        ASSERT_EQ(x == y, a == b);
        ASSERT_EQ(x != y, a != b);
        ASSERT_EQ(x < y, a < b);
        ASSERT_EQ(x <= y, a <= b);
        ASSERT_EQ(x > y, a > b);
        ASSERT_EQ(x >= y, a >= b);
        // A zero divisor gives 0 in ZrUInt128; the built-in type must not be asked.
        ASSERT_EQ(native(x % y), b == 0 ? 0 : a % b);
        ASSERT_EQ(native(x % m), m == 0 ? 0 : a % m);
        ASSERT_EQ(native(ZrUInt128::Multiply64x64(u64(a), m)), u128(u64(a)) * m);
        // The product is cut to its low 128 bits, as in the built-in type.
        ASSERT_EQ(native(ZrUInt128::Multiply128By64(x, m)), a * m);
        ASSERT_EQ(x.popCount(), __builtin_popcountll(u64(a)) + __builtin_popcountll(u64(a >> 64)));
        if (m != 0) {
            // A true remainder is smaller than m and can never be all ones, so an output left
            // unwritten would show.
            u64 remainder = ~0ull;
            // The quotient may need more than 64 bits; only its low half is returned.
            ASSERT_EQ(ZrUInt128::Divide128By64(x, m, &remainder), u64(a / m));
            ASSERT_EQ(remainder, u64(a % m));
            // The remainder is optional.
            ASSERT_EQ(ZrUInt128::Divide128By64(x, m, nullptr), u64(a / m));
        }
    }
}

TEST(ZrUInt128, ShiftsFromZeroTo130)
{
    Values values;
    for (int i = 0; i < 200; ++i) {
        // The first round uses all ones, where a single lost or stray bit shows at every count.
        const u128 a = i == 0 ? ~u128(0) : values.next();
        for (int n = 0; n <= 130; ++n) {
            ZrUInt128 left = ours(a), right = ours(a);
            left <<= n;
            right >>= n;
            // From 128 on every bit has been shifted out and the result is 0.
            ASSERT_EQ(native(left), n >= 128 ? 0 : a << n) << text(a) << " << " << n;
            ASSERT_EQ(native(right), n >= 128 ? 0 : a >> n) << text(a) << " >> " << n;
            ASSERT_EQ(native(ours(a) << n), native(left));
            ASSERT_EQ(native(ours(a) >> n), native(right));
        }
    }
}

TEST(ZrUInt128, EdgeCases)
{
    const ZrUInt128 value(0x1122334455667788ull, 0x99AABBCCDDEEFF00ull);
    EXPECT_EQ(value << 64, ZrUInt128(0x99AABBCCDDEEFF00ull, 0));
    EXPECT_EQ(value >> 64, ZrUInt128(0x1122334455667788ull));
    EXPECT_EQ(value << 128, ZrUInt128());
    // Unlike a count that is too large, a negative one does nothing at all.
    EXPECT_EQ(value << -1, value) << "a negative count leaves the value unchanged";
    EXPECT_EQ(value >> -64, value);
    EXPECT_EQ(value % ZrUInt128(), ZrUInt128());
    EXPECT_EQ(value % 0ull, ZrUInt128());
    EXPECT_EQ(ZrUInt128(5) % value, ZrUInt128(5)) << "a smaller dividend is its own remainder";
    // Subtraction wraps below zero to the largest value, and the addition that follows wraps back.
    EXPECT_EQ(ZrUInt128() - ZrUInt128(1), ZrUInt128(~0ull, ~0ull));
    EXPECT_EQ(ZrUInt128(~0ull, ~0ull) + ZrUInt128(1), ZrUInt128());
    EXPECT_EQ(ZrUInt128(~0ull, ~0ull).popCount(), 128);
    EXPECT_EQ(ZrUInt128().popCount(), 0);
    EXPECT_EQ(ZrUInt128(7).high(), 0u);
    EXPECT_EQ(ZrUInt128(7).low(), 7u);
}
