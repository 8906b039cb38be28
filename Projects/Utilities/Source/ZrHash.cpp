/*
 * Computes 32-bit hashes for numbers, texts, byte ranges and several value types, and CRC-64
 * checksums for byte ranges. Integers of up to 32 bits are their own hash, and wider ones are
 * folded by `hash64()`. Compound values are chained through `combine()`, which scrambles the
 * running seed with `mix()` at each step. Raw bytes go through `hashBytes()` instead, while
 * points, vectors, dimensions, paper formats and decimals supply their own hash.
 */
#include "ZrHash.h"

#include "ZrDecimal.h"
#include "ZrDimension.h"
#include "ZrPaperFormat.h"
#include "ZrPoint3d.h"
#include "ZrVector3d.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QModelIndex>
#include <QString>
#include <QUuid>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kGolden = 0x9E3779B9u;
constexpr uint32_t kRangeMultiplier = 0xE35E67B1u;

// Each step can be undone (xor with a right shift, multiplication by an odd number), so different
// inputs give different results. Zero stays zero, which `hash64()` relies on.
uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x21F0AAADu;
    x ^= x >> 15;
    x *= 0x735A2D97u;
    x ^= x >> 15;
    return x;
}

uint32_t hash64(uint64_t value)
{
    // The upper half is scrambled before the addition. For values below 2^32 it is 0 and adds
    // nothing, so 7 hashes to 7 in either width.
    return static_cast<uint32_t>(value) + mix(static_cast<uint32_t>(value >> 32));
}

uint32_t readLittleEndian32(const unsigned char *p)
{
    // Built byte by byte, so the result does not depend on the host's byte order or on the
    // alignment of `p`. The casts keep the top shift out of signed arithmetic.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t hashBytes(const unsigned char *p, uint64_t n)
{
    // Widened before multiplying to keep all 64 bits of the product.
    uint64_t h = uint64_t(kGolden) * kRangeMultiplier;
    uint32_t w = static_cast<uint32_t>(h);
    // The length goes in before the loop counts `n` down, so inputs that differ only in trailing
    // zero bytes start from different states.
    h ^= n;

    for (; n >= 4; n -= 4, p += 4) {
        w += kGolden;
        h ^= uint64_t(uint32_t(readLittleEndian32(p) + w)) * kRangeMultiplier;
    }

    uint32_t v = 0;
    if (n != 0) {
        // Packs the last 1 to 3 bytes without branching. For n = 3, a is 2 and b is 1, giving
        // bytes 2, 1 and 0 in place; for n = 2, a is 0 and b is 1; for n = 1 both are 0 and the
        // byte is merely or-ed with itself.
        const uint64_t a = (n - 1) & 2;
        const uint64_t b = n >> 1;
        v = uint32_t(p[a]) << (8 * a) | uint32_t(p[b]) << (8 * b) | uint32_t(p[0]);
    }
    w += kGolden;
    h ^= uint64_t(uint32_t(v + w)) * kRangeMultiplier;

    w += kGolden;
    const uint32_t low = uint32_t(h) + w;
    const uint32_t high = uint32_t(h >> 32) + w + kRangeMultiplier;
    h ^= uint64_t(low) * high;
    return uint32_t(h) ^ uint32_t(h >> 32);
}

// CRC-64 with the reflected polynomial 0x95AC9329AC4BC9B5, initial value 0, no final XOR.
const std::array<uint64_t, 256> &crc64Table()
{
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        for (uint64_t i = 0; i < 256; ++i) {
            uint64_t crc = i;
            // Moves one byte value through eight bit steps. For i = 128 seven shifts lead to 1,
            // and the eighth yields the polynomial itself.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ 0x95AC9329AC4BC9B5ull : crc >> 1;
            t[i] = crc;
        }
        return t;
    }();
    return table;
}

uint64_t crc64(const unsigned char *p, uint64_t n)
{
    const std::array<uint64_t, 256> &table = crc64Table();
    uint64_t crc = 0;
    // Starting from 0, leading zero bytes leave the checksum at 0, so they do not affect the
    // result.
    for (uint64_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace

unsigned int ZrHash::combine(unsigned int seed, unsigned int value)
{
    // The sum makes seed and value interchangeable within one step; order counts only through the
    // chaining, where each result is scrambled before the next value is added.
    return mix(seed + kGolden + value);
}

unsigned int ZrHash::combine(std::initializer_list<unsigned int> values)
{
    // An empty list gives 0.
    unsigned int seed = 0;
    for (unsigned int value : values)
        seed = combine(seed, value);
    return seed;
}

unsigned int ZrHash::hash(signed char value) { return static_cast<unsigned int>(int(value)); }
unsigned int ZrHash::hash(unsigned char value) { return value; }
unsigned int ZrHash::hash(short value) { return static_cast<unsigned int>(int(value)); }
unsigned int ZrHash::hash(unsigned short value) { return value; }
unsigned int ZrHash::hash(int value) { return static_cast<unsigned int>(value); }
unsigned int ZrHash::hash(unsigned int value) { return value; }

unsigned int ZrHash::hash(long long value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    // Makes negative values agree with the `int` overload: for -5 the complement is 4, which
    // hashes to 4, and its complement is 0xFFFFFFFB, the same as `hash(int(-5))`.
    return value >= 0 ? hash64(bits) : ~hash64(~bits);
}

unsigned int ZrHash::hash(unsigned long long value) { return hash64(value); }

unsigned int ZrHash::hash(float value)
{
    value += 0.0f; // -0.0 becomes +0.0
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

unsigned int ZrHash::hash(double value)
{
    // As for float: the two zeros compare equal and so must hash alike.
    value += 0.0;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return hash64(bits);
}

unsigned int ZrHash::hash(const QChar &value) { return value.unicode(); }

unsigned int ZrHash::hash(const QString &value)
{
    unsigned int seed = 0;
    // Works on UTF-16 units; an empty string gives 0.
    for (const QChar c : value)
        seed = combine(seed, c.unicode());
    return seed;
}

unsigned int ZrHash::hash(const QByteArray &value)
{
    return hashBytes(reinterpret_cast<const unsigned char *>(value.constData()), uint64_t(value.size()));
}

unsigned int ZrHash::hash(const void *first, const void *last)
{
    const auto *begin = static_cast<const unsigned char *>(first);
    const auto *end = static_cast<const unsigned char *>(last);
    // A range whose end is not after its start is hashed as empty, and its bytes are not read.
    return hashBytes(begin, begin < end ? uint64_t(end - begin) : 0);
}

unsigned int ZrHash::hash(const void *data, unsigned int size)
{
    return hashBytes(static_cast<const unsigned char *>(data), size);
}

unsigned int ZrHash::hash(const QModelIndex &index)
{
    // Ids and pointers are 64 bits wide here: the 64-bit hash folds them to 32 bits and
    // leaves values below 2^32 as they are.
    const unsigned int rowColumn = combine(hash(index.row()), hash(index.column()));
    const unsigned int withId = combine(rowColumn, hash64(index.internalId()));
    // The model's address takes part, so the hash suits tables in memory but not storage: it can
    // differ from run to run.
    return combine(withId, hash64(reinterpret_cast<quintptr>(index.model())));
}

// The fixed seed 0 keeps the result independent of Qt's random seed for its own hash tables.
unsigned int ZrHash::hash(const QUuid &uuid) { return qHash(uuid, 0); }

uint64_t ZrHash::hashCRC64(const QByteArray &data)
{
    return crc64(reinterpret_cast<const unsigned char *>(data.constData()), uint64_t(data.size()));
}

uint64_t ZrHash::hashCRC64(const void *data, unsigned int size)
{
    return crc64(static_cast<const unsigned char *>(data), size);
}

unsigned int ZrHash::hash(const ZrPoint3d &point)
{
    return point.hash();
}

unsigned int ZrHash::hash(const ZrVector3d &vector)
{
    return vector.hash();
}

unsigned int ZrHash::hash(const ZrDimension &dimension)
{
    return dimension.hash();
}

unsigned int ZrHash::hash(const ZrPaperFormat &format)
{
    return format.hash();
}

unsigned int ZrHash::hash(const ZrDecimal &decimal)
{
    return decimal.hash();
}
