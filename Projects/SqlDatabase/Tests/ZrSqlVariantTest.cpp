/*
 * Pins down how ZrSqlVariant stores, converts, compares and moves its values, mostly by running
 * tables of cases through one loop of checks each. A row pairs a variant with the type or results
 * expected of it, and the loop reads the variant back through its getters, its operators or a
 * QVariant. The expected values are the contract: rounding, saturation, text layouts and the
 * difference between an empty value and Null are all written out as literals. The last test
 * compares two ways of storing a timestamp with each other instead. A fixed local timestamp is
 * shared by many of the tables.
 */
#include "ZrSqlException.h"
#include "ZrSqlVariant.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Month, day, hour, minute and second all have one digit, so text with and without padding
// differs, and the 250 ms show which conversions drop the fraction. It is in local time, the spec
// setTimestamp is expected to produce as well.
const QDateTime kTimestamp(QDate(2024, 3, 5), QTime(7, 4, 9, 250), Qt::LocalTime);

// Gives the enum's number as text, not a name; the traces use it to tell which row failed.
QString typeName(const ZrSqlVariant &value)
{
    return QString::number(int(value.getType()));
}

} // namespace

// The type comes from the constructor's argument type and not from its content: a null QByteArray,
// an invalid QDate and a null QString still give Blob, Date and String. Of these rows just the
// default constructor gives Null.
TEST(ZrSqlVariant, ConstructorsGiveTheirType)
{
    struct Case
    {
        ZrSqlVariant value;
        ZrSqlType type;
    } cases[] = {
        {ZrSqlVariant(), ZrSqlType::Null},
        {ZrSqlVariant(QByteArray()), ZrSqlType::Blob},
        {ZrSqlVariant(QDate()), ZrSqlType::Date},
        {ZrSqlVariant(QTime(1, 2)), ZrSqlType::Time},
        {ZrSqlVariant(kTimestamp), ZrSqlType::Timestamp},
        {ZrSqlVariant(QString()), ZrSqlType::String},
        {ZrSqlVariant(short(1)), ZrSqlType::Smallint},
        {ZrSqlVariant(1), ZrSqlType::Integer},
        {ZrSqlVariant(1LL), ZrSqlType::Largeint},
        {ZrSqlVariant(1.0f), ZrSqlType::Float},
        {ZrSqlVariant(1.0), ZrSqlType::Double},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.getType(), c.type);
        // isNull() must follow the type alone, so a variant built from QString() is not null even
        // though the string inside it is.
        EXPECT_EQ(c.value.isNull(), c.type == ZrSqlType::Null);
    }
}

// Each getter is called with the default 7. That default comes back for Null alone; a value that
// has no number, such as a date or the text "12x", gives 0 instead.
TEST(ZrSqlVariant, NumericGettersFollowTheConversionMatrix)
{
    // The integer columns show three rules. Narrowing keeps the low bits: 70000 - 65536 = 4464 as
    // a short, and 4294967301 = 2^32 + 5 gives 5. Halves round upwards: 2.5 gives 3, but -2.5
    // gives -2, while -2.6 gives -3. Text must parse as the requested kind, so "-3.5" is 0 as an
    // integer and -3.5 as a double.
    struct Case
    {
        ZrSqlVariant value;
        short int16;
        int int32;
        long long int64;
        double asDouble;
    } cases[] = {
        {ZrSqlVariant(), 7, 7, 7, 7},
        {ZrSqlVariant(QByteArray("42")), 42, 42, 42, 42},
        {ZrSqlVariant(QString("12x")), 0, 0, 0, 0},
        {ZrSqlVariant(QString("-3.5")), 0, 0, 0, -3.5},
        {ZrSqlVariant(QDate(2024, 1, 1)), 0, 0, 0, 0},
        {ZrSqlVariant(QTime(10, 0)), 0, 0, 0, 0},
        {ZrSqlVariant(kTimestamp), 0, 0, 0, 0},
        {ZrSqlVariant(70000), 4464, 70000, 70000, 70000},
        {ZrSqlVariant(4294967301LL), 5, 5, 4294967301LL, 4294967301.0},
        {ZrSqlVariant(2.5f), 3, 3, 3, 2.5},
        {ZrSqlVariant(-2.5f), -2, -2, -2, -2.5},
        {ZrSqlVariant(-2.6), -3, -3, -3, -2.6},
        {ZrSqlVariant(short(-12)), -12, -12, -12, -12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(typeName(c.value) + QLatin1Char(' ') + c.value.asString()));
        EXPECT_EQ(c.value.asInt16(7), c.int16);
        EXPECT_EQ(c.value.asInt32(7), c.int32);
        EXPECT_EQ(c.value.asInt64(7), c.int64);
        EXPECT_DOUBLE_EQ(c.value.asDouble(7), c.asDouble);
        // The float is checked against the double column narrowed to float, so the table needs no
        // column of its own for it.
        EXPECT_FLOAT_EQ(c.value.asFloat(7), float(c.asDouble));
    }
}

// A floating value outside the integer range is clamped to the nearest limit, and NaN gives 0.
// This differs from an integer that is too wide, which wraps to its low bits in the matrix above.
TEST(ZrSqlVariant, FloatingValuesBeyondTheIntegerRangeSaturate)
{
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    constexpr long long longMax = std::numeric_limits<long long>::max();
    constexpr long long longMin = std::numeric_limits<long long>::min();
    // The rows sit on the rounding edges. 2147483647.5 rounds to 2147483648, which fits 64 bits
    // but clamps as an int; -2147483648.5 rounds up to the int minimum exactly. 4503599627370497
    // is 2^52 + 1, where adding 0.5 in double arithmetic would itself round to the next even
    // number, 4503599627370498, so a plain floor(x + 0.5) fails this row. 9223372036854775808 is
    // 2^63, one past the largest long long.
    struct Case
    {
        double value;
        int int32;
        long long int64;
    } cases[] = {
        {1e300, intMax, longMax},
        {-1e300, intMin, longMin},
        {std::numeric_limits<double>::infinity(), intMax, longMax},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {2147483647.4, intMax, 2147483647LL},
        {2147483647.5, intMax, 2147483648LL},
        {-2147483648.5, intMin, -2147483648LL},
        {-2147483648.6, intMin, -2147483649LL},
        {4503599627370497.0, intMax, 4503599627370497LL},
        {9223372036854775808.0, intMax, longMax},
        {-9223372036854775808.0, intMin, longMin},
        {-0.5, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZrSqlVariant(c.value).asInt32(7), c.int32);
        EXPECT_EQ(ZrSqlVariant(c.value).asInt64(7), c.int64);
        // The 16-bit getter goes through the clamped int and then keeps its low bits, so it does
        // not clamp to the range of short: 1e300 becomes the int maximum and then -1, and -1e300
        // becomes the int minimum and then 0.
        EXPECT_EQ(ZrSqlVariant(c.value).asInt16(7), static_cast<short>(c.int32));
    }
    // Floats take the same clamping path as doubles; 3e38 is still finite as a float.
    EXPECT_EQ(ZrSqlVariant(3e38f).asInt32(7), intMax);
    EXPECT_EQ(ZrSqlVariant(-3e38f).asInt64(7), longMin);
}

// Expected text and bytes for each kind. Dates and times have a text form but no bytes, whereas
// numbers give the same characters through both getters.
TEST(ZrSqlVariant, TextGettersFollowTheConversionMatrix)
{
    // A blob's text ends at its first NUL, so "ab\0cd" reads as "ab" while its data keeps all five
    // bytes. Text turns into one byte per character here, F6 and DF for the two non-ASCII letters;
    // the literal is split before the "e" because that letter would otherwise be read as another
    // hex digit. A float prints with 6 significant digits and a double with 15.
    struct Case
    {
        ZrSqlVariant value;
        QString string;
        QByteArray data;
    } cases[] = {
        {ZrSqlVariant(), QString(), QByteArray()},
        {ZrSqlVariant(QByteArray("ab\0cd", 5)), "ab", QByteArray("ab\0cd", 5)},
        {ZrSqlVariant(QDate(2024, 2, 29)), "2024-02-29", QByteArray()},
        {ZrSqlVariant(QTime(7, 4, 9)), "07:04:09", QByteArray()},
        {ZrSqlVariant(kTimestamp), "5.3.2024 7:4:9", QByteArray()},
        {ZrSqlVariant(QString::fromUtf8("Größe")), QString::fromUtf8("Größe"), QByteArray("Gr\xF6\xDF" "e")},
        {ZrSqlVariant(short(-5)), "-5", "-5"},
        {ZrSqlVariant(123456), "123456", "123456"},
        {ZrSqlVariant(-9223372036854775807LL), "-9223372036854775807", "-9223372036854775807"},
        {ZrSqlVariant(1.0f / 3.0f), "0.333333", "0.333333"},
        {ZrSqlVariant(1.0 / 3.0), "0.333333333333333", "0.333333333333333"},
        {ZrSqlVariant(1e20), "1e+20", "1e+20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(typeName(c.value)));
        EXPECT_EQ(c.value.asString(), c.string);
        // QString() and an empty string compare equal, so nullness needs its own check: Null must
        // give a null string.
        EXPECT_EQ(c.value.asString().isNull(), c.string.isNull());
        EXPECT_EQ(c.value.asData(), c.data);
    }
}

// Shows which of the date, time and timestamp getters can read each kind. A getter that cannot
// returns an invalid Qt value and does not throw.
TEST(ZrSqlVariant, DateAndTimeGetters)
{
    // A date alone reads as a timestamp at midnight, but a time alone gives no timestamp, since it
    // has no day. A text is judged by each getter separately, so a row can have a valid date
    // beside an invalid timestamp.
    struct Case
    {
        ZrSqlVariant value;
        QDate date;
        QTime time;
        QDateTime dateTime;
    } cases[] = {
        {ZrSqlVariant(), QDate(), QTime(), QDateTime()},
        {ZrSqlVariant(QDate(2024, 3, 5)), QDate(2024, 3, 5), QTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {ZrSqlVariant(QTime(7, 4, 9)), QDate(), QTime(7, 4, 9), QDateTime()},
        {ZrSqlVariant(kTimestamp), kTimestamp.date(), kTimestamp.time(), kTimestamp},
        {ZrSqlVariant(QString("2024-03-05")), QDate(2024, 3, 5), QTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {ZrSqlVariant(QString("07:04:09")), QDate(), QTime(7, 4, 9), QDateTime()},
        // Qt's ISO date reads the first ten characters.
        {ZrSqlVariant(QString("2024-03-05T07:04:09")), QDate(2024, 3, 5), QTime(),
         QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9))},
        // The text asString writes for a timestamp, and its padded form.
        {ZrSqlVariant(QString("5.3.2024 7:4:9")), QDate(), QTime(), QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9))},
        {ZrSqlVariant(QString("05.03.2024 07:04:09")), QDate(), QTime(),
         QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9))},
        {ZrSqlVariant(QString("31.12.1999 23:59:59")), QDate(), QTime(),
         QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
        // Both '.' and ':' in another layout.
        {ZrSqlVariant(QString("2024.03.05 07:04:09")), QDate(2024, 3, 5), QTime(), QDateTime()},
        {ZrSqlVariant(QString("no date")), QDate(), QTime(), QDateTime()},
        {ZrSqlVariant(42), QDate(), QTime(), QDateTime()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(typeName(c.value) + QLatin1Char(' ') + c.value.asString()));
        EXPECT_EQ(c.value.asDate(), c.date);
        EXPECT_EQ(c.value.asTime(), c.time);
        EXPECT_EQ(c.value.asDateTime(), c.dateTime);
        // asTimeStamp() has to agree with asDateTime() in every row, so both share one expected
        // column.
        EXPECT_EQ(c.value.asTimeStamp(), c.dateTime);
    }
}

TEST(ZrSqlVariant, TimestampTextReadsBackAsTheSameSecond)
{
    for (const QDateTime &timestamp : {kTimestamp, QDateTime(QDate(2001, 10, 11), QTime(12, 30, 45)),
                                       QDateTime(QDate(1999, 1, 1), QTime(0, 0, 0))}) {
        const ZrSqlVariant text(ZrSqlVariant(timestamp).asString());
        const QDateTime back = text.asDateTime();
        EXPECT_EQ(back, timestamp.addMSecs(-timestamp.time().msec())) << qPrintable(text.asString());
    }
}

// The QVariant holds the matching Qt type, except that a Smallint is widened to Int. The short
// therefore does not survive a round trip as a Smallint.
TEST(ZrSqlVariant, AsVariantKeepsTheQtType)
{
    struct Case
    {
        ZrSqlVariant value;
        int userType;
    } cases[] = {
        {ZrSqlVariant(), QMetaType::UnknownType},
        {ZrSqlVariant(QByteArray("x")), QMetaType::QByteArray},
        {ZrSqlVariant(QDate(2024, 1, 1)), QMetaType::QDate},
        {ZrSqlVariant(QTime(1, 0)), QMetaType::QTime},
        {ZrSqlVariant(kTimestamp), QMetaType::QDateTime},
        {ZrSqlVariant(QString("x")), QMetaType::QString},
        {ZrSqlVariant(short(1)), QMetaType::Int},
        {ZrSqlVariant(1), QMetaType::Int},
        {ZrSqlVariant(1LL), QMetaType::LongLong},
        {ZrSqlVariant(1.0f), QMetaType::Float},
        {ZrSqlVariant(1.0), QMetaType::Double},
    };
    for (const Case &c : cases) {
        const QVariant variant = c.value.asVariant();
        EXPECT_EQ(variant.userType(), c.userType) << qPrintable(typeName(c.value));
        if (!c.value.isNull()) {
            // Compared as text because operator== also needs equal types: short(1) comes back from
            // its Int variant as an Integer.
            EXPECT_EQ(ZrSqlVariant(variant).asString(), c.value.asString());
        }
    }
}

// Covers the mapping from QVariant types to SQL kinds. Types without a kind of their own move to
// one that holds the value: bool and QChar become Smallint, and the unsigned 4000000000, too big
// for an int, becomes Largeint.
TEST(ZrSqlVariant, SetFromQVariantMapsTheType)
{
    struct Case
    {
        QVariant input;
        ZrSqlVariant expected;
    } cases[] = {
        {QVariant(int(-3)), ZrSqlVariant(-3)},
        {QVariant(qlonglong(1) << 40), ZrSqlVariant(1LL << 40)},
        {QVariant(2.25), ZrSqlVariant(2.25)},
        {QVariant(QChar('A')), ZrSqlVariant(short(65))},
        {QVariant(QString("text")), ZrSqlVariant(QString("text"))},
        {QVariant(QByteArray("bytes")), ZrSqlVariant(QByteArray("bytes"))},
        {QVariant(QDate(2024, 3, 5)), ZrSqlVariant(QDate(2024, 3, 5))},
        {QVariant(QTime(7, 4)), ZrSqlVariant(QTime(7, 4))},
        {QVariant(kTimestamp), ZrSqlVariant(kTimestamp)},
        // Kept as values instead of silently becoming NULL.
        {QVariant(true), ZrSqlVariant(short(1))},
        {QVariant(false), ZrSqlVariant(short(0))},
        {QVariant(4000000000u), ZrSqlVariant(4000000000LL)},
        {QVariant(1.5f), ZrSqlVariant(1.5f)},
        {QVariant(qulonglong(9223372036854775807ULL)), ZrSqlVariant(9223372036854775807LL)},
        // Types without an SQL kind.
        {QVariant(), ZrSqlVariant()},
        {QVariant(QStringList{"a"}), ZrSqlVariant()},
    };
    for (const Case &c : cases) {
        // An invalid QVariant may have no type name, so the trace supplies a word for it.
        SCOPED_TRACE(c.input.typeName() ? c.input.typeName() : "invalid");
        // Starts from a held string, so an input without an SQL kind has to clear the old value to
        // Null and not merely leave it in place.
        ZrSqlVariant value(QString("previous"));
        value.set(c.input);
        EXPECT_EQ(value.getType(), c.expected.getType());
        EXPECT_TRUE(value == c.expected);
        EXPECT_TRUE(ZrSqlVariant(c.input) == c.expected);
        // Puts a different value in first, so that the assignment below must itself produce the
        // expected one.
        value = ZrSqlVariant(1);
        value = c.input;
        EXPECT_TRUE(value == c.expected);
    }
}

// 9223372036854775808 is 2^63, one more than a Largeint can hold. The conversion throws instead of
// wrapping to a negative number, and the message carries the rejected number.
TEST(ZrSqlVariant, UnsignedLongLongBeyondLargeintThrows)
{
    ZrSqlVariant value(5);
    const QVariant tooLarge(qulonglong(9223372036854775808ULL));
    try {
        value.set(tooLarge);
        // FAIL returns from the test, so the checks after the try block run only once the
        // exception has been caught.
        FAIL() << "no exception";
    } catch (const ZrSqlException &e) {
        EXPECT_TRUE(e.detailedMessage().contains(QLatin1String("9223372036854775808")))
            << qPrintable(e.detailedMessage());
    }
    EXPECT_TRUE(value == ZrSqlVariant(5)) << "a failed set leaves the value alone";
    EXPECT_THROW(ZrSqlVariant{tooLarge}, ZrSqlException);
}

// Unlike the constructors, ValueOrNull looks at the content: null strings and byte arrays and
// invalid dates or times become Null. The flag decides only whether an empty but non-null text or
// blob counts as Null too. February 30 is invalid and gives Null, while midnight, QTime(0, 0), is
// a valid Time.
TEST(ZrSqlVariant, ValueOrNull)
{
    struct Case
    {
        ZrSqlVariant value;
        ZrSqlType type;
    } cases[] = {
        {ZrSqlVariant::ValueOrNull(QString(), false), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QString(""), false), ZrSqlType::String},
        {ZrSqlVariant::ValueOrNull(QString(""), true), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QString("x"), true), ZrSqlType::String},
        {ZrSqlVariant::ValueOrNull(QByteArray(), false), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QByteArray(""), false), ZrSqlType::Blob},
        {ZrSqlVariant::ValueOrNull(QByteArray(""), true), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QDate(2024, 2, 30)), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QDate(2024, 2, 29)), ZrSqlType::Date},
        {ZrSqlVariant::ValueOrNull(QTime()), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QTime(0, 0)), ZrSqlType::Time},
        {ZrSqlVariant::ValueOrNull(QDateTime()), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(kTimestamp), ZrSqlType::Timestamp},
        {ZrSqlVariant::ValueOrNull(QVariant()), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QVariant(QString())), ZrSqlType::Null},
        {ZrSqlVariant::ValueOrNull(QVariant(3)), ZrSqlType::Integer},
    };
    int index = 0;
    for (const Case &c : cases)
        EXPECT_EQ(c.value.getType(), c.type) << "case " << index++;
}

// Equality never converts: the Integer 1 differs from the Largeint 1, and 1.5f from 1.5. Within
// one type the Qt or C++ comparison applies, so a local timestamp equals the same instant in UTC,
// two invalid times are equal, and NaN differs from itself.
TEST(ZrSqlVariant, EqualityNeedsTheSameTypeAndValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        ZrSqlVariant a;
        ZrSqlVariant b;
        bool equal;
    } cases[] = {
        {ZrSqlVariant(), ZrSqlVariant(), true},
        {ZrSqlVariant(1), ZrSqlVariant(1LL), false},
        {ZrSqlVariant(1), ZrSqlVariant(1), true},
        {ZrSqlVariant(), ZrSqlVariant(0), false},
        {ZrSqlVariant(QByteArray("ab")), ZrSqlVariant(QByteArray("ab")), true},
        {ZrSqlVariant(QByteArray("ab")), ZrSqlVariant(QByteArray("abc")), false},
        {ZrSqlVariant(QTime()), ZrSqlVariant(QTime()), true},
        {ZrSqlVariant(QTime(1, 2, 3, 4)), ZrSqlVariant(QTime(1, 2, 3, 5)), false},
        {ZrSqlVariant(QDate(2024, 1, 1)), ZrSqlVariant(QDate(2024, 1, 1)), true},
        {ZrSqlVariant(kTimestamp), ZrSqlVariant(kTimestamp.toUTC()), true},
        {ZrSqlVariant(QString("a")), ZrSqlVariant(QString("A")), false},
        {ZrSqlVariant(1.5f), ZrSqlVariant(1.5), false},
        {ZrSqlVariant(nan), ZrSqlVariant(nan), false},
    };
    int index = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << "case " << index;
        // operator!= must be the exact opposite in every row, including NaN, where it gives true.
        EXPECT_EQ(c.a != c.b, !c.equal) << "case " << index++;
    }
}

// The two moves leave their source in different states: assignment hands the target's old value to
// the source, construction leaves the source Null. Code may rely on either, so both are fixed
// here.
TEST(ZrSqlVariant, MoveAssignmentExchangesAndMoveConstructionEmpties)
{
    ZrSqlVariant a(QString("a"));
    ZrSqlVariant b(42);
    a = std::move(b);
    EXPECT_TRUE(a == ZrSqlVariant(42));
    EXPECT_TRUE(b == ZrSqlVariant(QString("a")));

    // At this point a holds 42 and b holds "a"; afterwards c holds 42 and a is Null, and the swap
    // below exchanges c with b.
    ZrSqlVariant c(std::move(a));
    EXPECT_TRUE(c == ZrSqlVariant(42));
    EXPECT_TRUE(a.isNull());

    c.swap(b);
    EXPECT_TRUE(c == ZrSqlVariant(QString("a")));
    EXPECT_TRUE(b == ZrSqlVariant(42));
}

TEST(ZrSqlVariant, CopiesShareQtDataAndSettersReplaceTheValue)
{
    const QByteArray bytes(1000, 'x');
    ZrSqlVariant blob(bytes);
    ZrSqlVariant copy(blob);
    // Equal data pointers prove that neither the constructor nor the copy duplicated the 1000
    // bytes.
    EXPECT_EQ(copy.asData().constData(), bytes.constData());

    // setBlob on a held blob writes in place, without touching the copy.
    blob.setBlob("abc", 3);
    EXPECT_EQ(blob.asData(), QByteArray("abc"));
    EXPECT_EQ(copy.asData(), bytes);
    // A null pointer with length 0 gives an empty Blob and not Null; setNull() is the call for
    // that.
    blob.setBlob(nullptr, 0);
    EXPECT_EQ(blob.getType(), ZrSqlType::Blob);
    EXPECT_TRUE(blob.asData().isEmpty());

    // One variable goes through a series of kinds, so every setter has to replace a value of
    // another type and not just fill an empty variant.
    ZrSqlVariant value;
    value.setDate(2024, 2, 29);
    EXPECT_TRUE(value == ZrSqlVariant(QDate(2024, 2, 29)));
    value.setTime(23, 59, 58, 999);
    EXPECT_TRUE(value == ZrSqlVariant(QTime(23, 59, 58, 999)));
    value.setTimestamp(2024, 3, 5, 7, 4, 9, 250);
    EXPECT_TRUE(value == ZrSqlVariant(kTimestamp));
    EXPECT_EQ(value.asDateTime().timeSpec(), Qt::LocalTime);
    value.setBlob("x", 1);
    EXPECT_TRUE(value == ZrSqlVariant(QByteArray("x")));
    value = short(3);
    EXPECT_EQ(value.getType(), ZrSqlType::Smallint);
    value.setNull();
    EXPECT_TRUE(value.isNull());
}

TEST(ZrSqlVariant, IsAQtMetaType)
{
    // value<T>() returns a default-constructed T when the stored type does not match, which here
    // would be Null and fail the comparison.
    const QVariant variant = QVariant::fromValue(ZrSqlVariant(QString("carried")));
    EXPECT_TRUE(variant.value<ZrSqlVariant>() == ZrSqlVariant(QString("carried")));
}

TEST(ZrSqlVariant, TimestampFromPartsReadsAsTheLocalDateTimeBuiltAtOnce)
{
    // A fetched timestamp keeps its parts and builds the local QDateTime when read; every reader
    // must see what the QDateTime built from the same parts gives, also in a zone with daylight
    // saving (a time in the spring gap, one in the autumn overlap) and for invalid parts.
    struct Case
    {
        // Besides the two clock changes, the rows cover the first and last four-digit years, the
        // last millisecond before 1970, and 2038-01-19 03:14:08, which in UTC is 2^31 seconds
        // after 1970 and one too many for a signed 32-bit count. February 30 and hour 24 are the
        // invalid parts.
        int year, month, day, hour, minute, second, millisecond;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0},           {9999, 12, 31, 23, 59, 59, 999}, {1969, 12, 31, 23, 59, 59, 999},
        {2024, 3, 31, 2, 30, 0, 0},      {2024, 10, 27, 2, 30, 0, 0},     {2038, 1, 19, 3, 14, 8, 0},
        {2024, 2, 30, 12, 0, 0, 0},      {2024, 1, 1, 24, 0, 0, 0},
    };
    for (const char *zone : {"UTC", "Europe/Berlin"}) {
        // Set before any value of the pass is built, because a local QDateTime depends on the zone
        // in force.
        const ZrTest::ScopedTimeZone timeZone(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                         std::to_string(c.day) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
            const QDateTime built(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second, c.millisecond),
                                  Qt::LocalTime);
            const ZrSqlVariant eager(built);
            ZrSqlVariant parts;
            parts.setTimestamp(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
            // Copied before anything reads parts, so the copy is also tested in its unread state.
            const ZrSqlVariant copy = parts;
            // The cast gives both list elements the same pointer type, without which the type of
            // the list could not be deduced.
            for (const ZrSqlVariant *value : {static_cast<const ZrSqlVariant *>(&parts), &copy}) {
                EXPECT_EQ(value->getType(), ZrSqlType::Timestamp);
                // Compared in both directions, so the value made from parts stands once on the
                // left and once on the right.
                EXPECT_TRUE(*value == eager);
                EXPECT_TRUE(eager == *value);
                EXPECT_EQ(value->asDateTime(), built);
                EXPECT_EQ(value->asDateTime().timeSpec(), Qt::LocalTime);
                // Checked against built and not against true, because two rows are invalid on
                // purpose.
                EXPECT_EQ(value->asDateTime().isValid(), built.isValid());
                EXPECT_EQ(value->asTimeStamp(), eager.asTimeStamp());
                EXPECT_EQ(value->asString(), eager.asString());
                EXPECT_EQ(value->asDate(), eager.asDate());
                EXPECT_EQ(value->asTime(), eager.asTime());
                EXPECT_EQ(value->asVariant(), eager.asVariant());
                EXPECT_EQ(value->asData(), eager.asData());
                EXPECT_EQ(value->asInt64(-1), eager.asInt64(-1));
                EXPECT_EQ(value->asDouble(-1), eager.asDouble(-1));
            }
        }
    }

    ZrSqlVariant a;
    a.setTimestamp(2024, 3, 5, 7, 4, 9, 250);
    ZrSqlVariant b;
    b.setTimestamp(2024, 3, 5, 7, 4, 9, 251);
    // The two timestamps differ by one millisecond, .250 against .251, which equality must still
    // see.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == ZrSqlVariant(kTimestamp));
    // The same day as a Date is another type and therefore unequal.
    EXPECT_FALSE(a == ZrSqlVariant(QDate(2024, 3, 5)));
    a.swap(b);
    EXPECT_EQ(a.asTime(), QTime(7, 4, 9, 251));
}
