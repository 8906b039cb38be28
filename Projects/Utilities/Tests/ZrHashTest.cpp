/*
 * Pins the numeric results of the ZrHash functions, so a change to a constant, a mixing step or a
 * sign rule fails here even if the new hash would spread values just as well. Byte ranges, most
 * scalars and the CRC are compared with literals. Strings and model indexes are partly checked
 * against combine, which folds one value at a time into a running seed. Whoever changes the
 * algorithm on purpose has to change the literals too.
 */
#include "ZrHash.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringListModel>
#include <QString>
#include <QUuid>

#include <cstdint>

TEST(ZrHash, ByteRangeHashMatchesKnownValuesThroughEveryOverload)
{
    // "" and "abc" are the reference values; the others cover each tail length and the
    // four-byte loop.
    struct Case
    {
        QByteArray bytes;
        unsigned int expected;
    } cases[] = {
        {"", 0x6F5D607Cu},     {"a", 0x2361B241u},     {"ab", 0x8862A01Du},
        {"abc", 0xDB0A041Fu},  {"abcd", 0x23BB0F4Eu},  {"abcde", 0x3A9FE402u},
        {"123456789", 0x5E10A1EEu},
    };
    for (const Case &c : cases) {
        const char *data = c.bytes.constData();
        EXPECT_EQ(ZrHash::hash(c.bytes), c.expected) << c.bytes.constData();
        // The second pointer is one past the last byte. For the empty array both pointers are
        // equal, and the result must still be 0x6F5D607C.
        EXPECT_EQ(ZrHash::hash(static_cast<const void *>(data), static_cast<const void *>(data + c.bytes.size())),
                  c.expected);
        EXPECT_EQ(ZrHash::hash(static_cast<const void *>(data), static_cast<unsigned int>(c.bytes.size())),
                  c.expected);
    }
}

TEST(ZrHash, CombineMixesSeedAndValue)
{
    EXPECT_EQ(ZrHash::combine(0u, 0u), 0x64625032u);
    // An empty list returns the bare start seed 0, while combine(0, 0) does not, so a single zero
    // value hashes differently from no value at all.
    EXPECT_EQ(ZrHash::combine({}), 0u);
    EXPECT_EQ(ZrHash::combine({7u}), ZrHash::combine(0u, 7u));
    EXPECT_EQ(ZrHash::combine({1u, 2u, 3u}), 0x127DF55Eu);
    // The list form is a left fold from seed 0: 1 goes in first, then 2, then 3, each result being
    // the seed of the next call.
    EXPECT_EQ(ZrHash::combine({1u, 2u, 3u}),
              ZrHash::combine(ZrHash::combine(ZrHash::combine(0u, 1u), 2u), 3u));
    EXPECT_NE(ZrHash::combine({1u, 2u}), ZrHash::combine({2u, 1u}));
}

TEST(ZrHash, ScalarValues)
{
    struct Case
    {
        const char *name;
        // Computed while the table is built, so one loop can check many overloads. The negative
        // long long rows fit ~hash(~v): for -5, ~v is 4, which hashes to 4, and ~4 is 0xFFFFFFFB.
        // Zeros of either sign compare equal, so they must hash alike although their bits differ.
        unsigned int actual;
        unsigned int expected;
    } cases[] = {
        {"signed char -1 sign-extends", ZrHash::hash(static_cast<signed char>(-1)), 0xFFFFFFFFu},
        {"short -2 sign-extends", ZrHash::hash(static_cast<short>(-2)), 0xFFFFFFFEu},
        {"unsigned char zero-extends", ZrHash::hash(static_cast<unsigned char>(0xFF)), 0xFFu},
        {"unsigned short zero-extends", ZrHash::hash(static_cast<unsigned short>(0xFFFF)), 0xFFFFu},
        {"int keeps its bits", ZrHash::hash(-3), 0xFFFFFFFDu},
        {"unsigned int is itself", ZrHash::hash(0xDEADBEEFu), 0xDEADBEEFu},
        {"small unsigned 64-bit is itself", ZrHash::hash(42ull), 42u},
        {"upper half is mixed", ZrHash::hash(1ull << 32), 0x86D2FA73u},
        {"both halves", ZrHash::hash(0x123456789ABCDEF0ull), 0xB1A455ADu},
        {"long long -1 is the complement of hash(0)", ZrHash::hash(-1ll), 0xFFFFFFFFu},
        {"long long -5", ZrHash::hash(-5ll), 0xFFFFFFFBu},
        {"long long positive as unsigned", ZrHash::hash(static_cast<long long>(1ll << 32)), 0x86D2FA73u},
        {"float is its bits", ZrHash::hash(1.0f), 0x3F800000u},
        {"float -0 as +0", ZrHash::hash(-0.0f), ZrHash::hash(0.0f)},
        {"double through 64-bit hash", ZrHash::hash(1.0), 0x9C1AE6B0u},
        {"double -0 as +0", ZrHash::hash(-0.0), ZrHash::hash(0.0)},
        {"QChar is its code unit", ZrHash::hash(QChar(0x20AC)), 0x20ACu},
        {"empty string", ZrHash::hash(QString()), 0u},
        {"one character", ZrHash::hash(QStringLiteral("A")), ZrHash::combine(0u, 0x41u)},
        {"two characters", ZrHash::hash(QStringLiteral("AB")), 0x379E6388u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ZrHash, ModelIndexAndUuid)
{
    // An invalid index has row and column -1 and null for its pointer and model. The first part
    // serves as the seed, so four parts take three combine calls.
    EXPECT_EQ(ZrHash::hash(QModelIndex()),
              ZrHash::combine(ZrHash::combine(ZrHash::combine(0xFFFFFFFFu, 0xFFFFFFFFu), 0u), 0u));

    QStringListModel model({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    const QModelIndex a = model.index(1, 0);
    const QModelIndex b = model.index(0, 0);
    EXPECT_EQ(ZrHash::hash(a), ZrHash::hash(model.index(1, 0)));
    EXPECT_NE(ZrHash::hash(a), ZrHash::hash(b));

    const QUuid uuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"));
    // Passing seed 0 explicitly keeps the expected value independent of Qt's global hash seed.
    EXPECT_EQ(ZrHash::hash(uuid), qHash(uuid, 0));
}

TEST(ZrHash, Crc64MatchesCheckValue)
{
    struct Case
    {
        QByteArray bytes;
        // The digits 1 to 9 are the customary check input for CRC algorithms; empty input must
        // give 0.
        uint64_t expected;
    } cases[] = {
        {"123456789", 0xE9C6D914C4B8D9CAull},
        {"", 0ull},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrHash::hashCRC64(c.bytes), c.expected);
        EXPECT_EQ(ZrHash::hashCRC64(c.bytes.constData(), static_cast<unsigned int>(c.bytes.size())), c.expected);
    }
}
