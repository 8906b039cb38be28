/*
 * Stores one value in a std::variant whose active alternative doubles as the type code, and
 * converts it on reading. Constructors and set overloads pick the alternative from the argument's
 * C++ type, set(const QVariant &) from the type id at run time. The readers switch on getType()
 * and call std::get for the matching alternative, so the order of the variant's list, the
 * ZrSqlType numbers and these cases must change together, or std::get throws
 * std::bad_variant_access. Reading leaves the held value as it is, and a kind that a reader cannot
 * convert gives 0 or an empty or invalid Qt value, not an exception.
 */
#include "ZrSqlVariant.h"

#include "ZrSqlException.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Nearest integer, halves upward; NaN gives 0 and values beyond T's range saturate (a plain
// conversion of an out-of-range floating value is undefined).
template<typename T>
T roundHalfUp(double value)
{
    // NaN fails both range comparisons below, so without this test it would reach the cast.
    if (std::isnan(value))
        return 0;
    // From 2^52 on every double is whole; adding 0.5 there could round up.
    const double rounded = std::fabs(value) >= 4503599627370496.0 ? value : std::floor(value + 0.5);
    // Taken from the minimum because that is a power of two and exact as a double; the maximum of
    // long long is not and would round up to 2^63. For int the limit is 2147483648.0.
    constexpr double limit = -static_cast<double>(std::numeric_limits<T>::min()); // 2^(digits)
    if (rounded >= limit)
        return std::numeric_limits<T>::max();
    if (rounded < -limit)
        return std::numeric_limits<T>::min();
    // In range from here on: 2.5 became floor(3.0) = 3 and -2.5 became floor(-2.0) = -2.
    return static_cast<T>(rounded);
}

} // namespace

ZrSqlVariant::ZrSqlVariant() noexcept = default;
ZrSqlVariant::ZrSqlVariant(const ZrSqlVariant &other) = default;

ZrSqlVariant::ZrSqlVariant(ZrSqlVariant &&other) noexcept
    : m_value(std::move(other.m_value))
{
    // A moved-from std::variant keeps its alternative, so without this the source would still
    // report its old type, and a number even its old value.
    other.m_value.emplace<std::monostate>();
}

// The alternative is fixed by the argument's type, so an empty QByteArray or an invalid QDate
// still makes a typed value and not a null. ValueOrNull maps such arguments to null.
ZrSqlVariant::ZrSqlVariant(const QByteArray &value) : m_value(std::in_place_type<QByteArray>, value) {}
ZrSqlVariant::ZrSqlVariant(const QDate &value) : m_value(std::in_place_type<QDate>, value) {}
ZrSqlVariant::ZrSqlVariant(const QTime &value) : m_value(std::in_place_type<QTime>, value) {}
ZrSqlVariant::ZrSqlVariant(const QDateTime &value)
    : m_value(std::in_place_type<TimestampValue>, TimestampValue{value, {}, {}, false})
{
}
ZrSqlVariant::ZrSqlVariant(const QString &value) : m_value(std::in_place_type<QString>, value) {}
ZrSqlVariant::ZrSqlVariant(short value) : m_value(std::in_place_type<short>, value) {}
ZrSqlVariant::ZrSqlVariant(int value) : m_value(std::in_place_type<int>, value) {}
ZrSqlVariant::ZrSqlVariant(long long value) : m_value(std::in_place_type<long long>, value) {}
ZrSqlVariant::ZrSqlVariant(float value) : m_value(std::in_place_type<float>, value) {}
ZrSqlVariant::ZrSqlVariant(double value) : m_value(std::in_place_type<double>, value) {}

ZrSqlVariant::ZrSqlVariant(const QVariant &value)
{
    set(value);
}

ZrSqlVariant::~ZrSqlVariant() = default;

ZrSqlVariant &ZrSqlVariant::operator=(const ZrSqlVariant &other)
{
    // On self-assignment clear() would destroy the value before it could be copied.
    if (this != &other) {
        clear();
        m_value = other.m_value;
    }
    return *this;
}

ZrSqlVariant &ZrSqlVariant::operator=(ZrSqlVariant &&other) noexcept
{
    // The old value is not released here; it lives on in the source until that is destroyed or
    // assigned again.
    swap(other);
    return *this;
}

ZrSqlVariant &ZrSqlVariant::operator=(const QByteArray &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(const QDate &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(const QDateTime &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(const QString &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(const QTime &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(const QVariant &value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(short value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(int value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(float value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(double value) { set(value); return *this; }
ZrSqlVariant &ZrSqlVariant::operator=(long long value) { set(value); return *this; }

// Assigning a variant of the held alternative assigns in place; another type replaces the value.
void ZrSqlVariant::set(const QByteArray &value) { m_value = value; }
void ZrSqlVariant::set(const QDate &value) { m_value = value; }
void ZrSqlVariant::set(const QDateTime &value)
{
    // With pending false, toDateTime() returns the QDateTime exactly as given, and the separate
    // date and time stay unused.
    m_value.emplace<TimestampValue>(TimestampValue{value, {}, {}, false});
}
void ZrSqlVariant::set(const QString &value) { m_value = value; }
void ZrSqlVariant::set(const QTime &value) { m_value = value; }
void ZrSqlVariant::set(short value) { m_value.emplace<short>(value); }
void ZrSqlVariant::set(int value) { m_value.emplace<int>(value); }
void ZrSqlVariant::set(float value) { m_value.emplace<float>(value); }
void ZrSqlVariant::set(double value) { m_value.emplace<double>(value); }
void ZrSqlVariant::set(long long value) { m_value.emplace<long long>(value); }

// Goes by the type id and does not ask isNull(): a QVariant of type QString without a value
// becomes empty text, not null. ValueOrNull(const QVariant &) makes that test first.
void ZrSqlVariant::set(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
        set(value.toInt());
        break;
    // An unsigned int can exceed int, so it becomes a largeint whatever its size: 5u is stored as
    // Largeint 5 and does not equal an Integer 5.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        set(static_cast<long long>(value.toLongLong()));
        break;
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Tested before anything is stored, so a throw leaves the held value as it was.
        // 9223372036854775807 still passes; one more throws.
        if (number > static_cast<qulonglong>(std::numeric_limits<long long>::max()))
            throw ZrSqlException(QStringLiteral("The unsigned value %1 does not fit a largeint").arg(number));
        set(static_cast<long long>(number));
        break;
    }
    case QMetaType::Double:
        set(value.toDouble());
        break;
    case QMetaType::Float:
        set(value.toFloat());
        break;
    // ZrSqlType has no boolean kind, so true reads back as the number 1 and as the text "1".
    case QMetaType::Bool:
        set(static_cast<short>(value.toBool() ? 1 : 0));
        break;
    case QMetaType::QChar:
        set(static_cast<short>(value.toChar().unicode()));
        break;
    case QMetaType::QString:
        set(value.toString());
        break;
    case QMetaType::QByteArray:
        set(value.toByteArray());
        break;
    case QMetaType::QDate:
        set(value.toDate());
        break;
    case QMetaType::QTime:
        set(value.toTime());
        break;
    case QMetaType::QDateTime:
        set(value.toDateTime());
        break;
    // An invalid QVariant also ends here, and whatever was held before is dropped.
    default:
        clear();
        break;
    }
}

void ZrSqlVariant::setVariant(const QVariant &value)
{
    set(value);
}

// Copies length bytes, zero bytes included. A length of 0 gives an empty Blob, which is not null.
void ZrSqlVariant::setBlob(const char *data, unsigned int length)
{
    // A greater length would turn negative in the int size below.
    if (length > static_cast<unsigned int>(std::numeric_limits<int>::max()))
        throw std::length_error("ZrSqlVariant::setBlob: blob too large");
    const int size = static_cast<int>(length);
    // A blob already held is resized and overwritten, which can reuse its buffer when cells are
    // filled repeatedly; data() detaches it first, so copies sharing the bytes keep theirs.
    if (QByteArray *blob = std::get_if<QByteArray>(&m_value)) {
        blob->resize(size);
        // For length 0 data may be a null pointer, which memcpy must not receive even for zero
        // bytes.
        if (size > 0)
            std::memcpy(blob->data(), data, length);
    } else {
        m_value.emplace<QByteArray>(data, size);
    }
}

// A day that does not exist, such as 30 February, stores an invalid QDate: the type is still Date,
// isNull() is false and asString() is empty.
void ZrSqlVariant::setDate(int year, int month, int day)
{
    set(QDate(year, month, day));
}

void ZrSqlVariant::setTime(int hour, int minute, int second, int millisecond)
{
    set(QTime(hour, minute, second, millisecond));
}

void ZrSqlVariant::setTimestamp(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // Kept as parts: the local QDateTime is built when the value is read.
    m_value.emplace<TimestampValue>(
        TimestampValue{QDateTime(), QDate(year, month, day), QTime(hour, minute, second, millisecond), true});
}

void ZrSqlVariant::setNull()
{
    clear();
}

void ZrSqlVariant::clear()
{
    m_value.emplace<std::monostate>();
}

void ZrSqlVariant::swap(ZrSqlVariant &other) noexcept
{
    m_value.swap(other.m_value);
}

// Looks at the alternative only: empty text, an empty blob and an invalid date are not null.
bool ZrSqlVariant::isNull() const
{
    return std::holds_alternative<std::monostate>(m_value);
}

bool ZrSqlVariant::operator==(const ZrSqlVariant &other) const
{
    // std::variant compares the indexes first and the values only when they agree. Timestamps
    // compare through toDateTime(), so one set from parts equals one set from a QDateTime of the
    // same moment.
    return m_value == other.m_value;
}

bool ZrSqlVariant::operator!=(const ZrSqlVariant &other) const
{
    return !(*this == other);
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QByteArray &value, bool emptyIsNull)
{
    // Qt tells a null array from an empty one: with emptyIsNull false, QByteArray() gives null
    // while QByteArray("") gives an empty Blob.
    if (value.isNull() || (emptyIsNull && value.isEmpty()))
        return ZrSqlVariant();
    return ZrSqlVariant(value);
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QString &value, bool emptyIsNull)
{
    if (value.isNull() || (emptyIsNull && value.isEmpty()))
        return ZrSqlVariant();
    return ZrSqlVariant(value);
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QDate &value)
{
    return value.isValid() ? ZrSqlVariant(value) : ZrSqlVariant();
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QDateTime &value)
{
    return value.isNull() ? ZrSqlVariant() : ZrSqlVariant(value);
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QTime &value)
{
    return value.isNull() ? ZrSqlVariant() : ZrSqlVariant(value);
}

ZrSqlVariant ZrSqlVariant::ValueOrNull(const QVariant &value)
{
    // Needed because set() would store a typed but valueless QVariant under its type, for instance
    // as empty text.
    return value.isNull() ? ZrSqlVariant() : ZrSqlVariant(value);
}

// Integer 70000 gives 70000 - 65536 = 4464, but the text "70000" gives 0, because toShort() fails
// on a number out of range.
short ZrSqlVariant::asInt16(short defaultValue) const
{
    switch (getType()) {
    case ZrSqlType::Null: return defaultValue;
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value).toShort();
    case ZrSqlType::String: return std::get<QString>(m_value).toShort();
    case ZrSqlType::Smallint: return std::get<short>(m_value);
    case ZrSqlType::Integer: return static_cast<short>(std::get<int>(m_value));
    case ZrSqlType::Largeint: return static_cast<short>(std::get<long long>(m_value));
    // Rounded as an int first and then cut to the low 16 bits, so 70000.0 gives 4464 just as
    // Integer 70000 does.
    case ZrSqlType::Float: return static_cast<short>(roundHalfUp<int>(std::get<float>(m_value)));
    case ZrSqlType::Double: return static_cast<short>(roundHalfUp<int>(std::get<double>(m_value)));
    default: return 0;
    }
}

// Text must be a whole number: "12.7" gives 0, while the Double 12.7 gives 13. Out of range, the
// kinds differ: Double 3e9 saturates to 2147483647, whereas Largeint 3000000000 keeps its low 32
// bits, -1294967296.
int ZrSqlVariant::asInt32(int defaultValue) const
{
    switch (getType()) {
    case ZrSqlType::Null: return defaultValue;
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value).toInt();
    case ZrSqlType::String: return std::get<QString>(m_value).toInt();
    case ZrSqlType::Smallint: return std::get<short>(m_value);
    case ZrSqlType::Integer: return std::get<int>(m_value);
    case ZrSqlType::Largeint: return static_cast<int>(std::get<long long>(m_value));
    case ZrSqlType::Float: return roundHalfUp<int>(std::get<float>(m_value));
    case ZrSqlType::Double: return roundHalfUp<int>(std::get<double>(m_value));
    default: return 0;
    }
}

// Each integer kind fits without loss; floating values beyond the range saturate, so 1e30 gives
// 9223372036854775807.
long long ZrSqlVariant::asInt64(long long defaultValue) const
{
    switch (getType()) {
    case ZrSqlType::Null: return defaultValue;
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value).toLongLong();
    case ZrSqlType::String: return std::get<QString>(m_value).toLongLong();
    case ZrSqlType::Smallint: return std::get<short>(m_value);
    case ZrSqlType::Integer: return std::get<int>(m_value);
    case ZrSqlType::Largeint: return std::get<long long>(m_value);
    case ZrSqlType::Float: return roundHalfUp<long long>(std::get<float>(m_value));
    case ZrSqlType::Double: return roundHalfUp<long long>(std::get<double>(m_value));
    default: return 0;
    }
}

// A float holds whole numbers exactly only up to 2^24: Integer 16777217 reads as 16777216.
float ZrSqlVariant::asFloat(float defaultValue) const
{
    switch (getType()) {
    case ZrSqlType::Null: return defaultValue;
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value).toFloat();
    case ZrSqlType::String: return std::get<QString>(m_value).toFloat();
    case ZrSqlType::Smallint: return std::get<short>(m_value);
    case ZrSqlType::Integer: return static_cast<float>(std::get<int>(m_value));
    case ZrSqlType::Largeint: return static_cast<float>(std::get<long long>(m_value));
    case ZrSqlType::Float: return std::get<float>(m_value);
    case ZrSqlType::Double: return static_cast<float>(std::get<double>(m_value));
    default: return 0;
    }
}

// Exact for smallint and integer; a largeint beyond 2^53 may be rounded, as 9007199254740993 to
// 9007199254740992. A Float is widened as it is, so 0.1f reads as about 0.10000000149.
double ZrSqlVariant::asDouble(double defaultValue) const
{
    switch (getType()) {
    case ZrSqlType::Null: return defaultValue;
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value).toDouble();
    case ZrSqlType::String: return std::get<QString>(m_value).toDouble();
    case ZrSqlType::Smallint: return std::get<short>(m_value);
    case ZrSqlType::Integer: return std::get<int>(m_value);
    case ZrSqlType::Largeint: return static_cast<double>(std::get<long long>(m_value));
    case ZrSqlType::Float: return std::get<float>(m_value);
    case ZrSqlType::Double: return std::get<double>(m_value);
    default: return 0;
    }
}

// A blob comes back whole, zero bytes included. Dates, times and timestamps give an empty array,
// as null does.
QByteArray ZrSqlVariant::asData() const
{
    switch (getType()) {
    case ZrSqlType::Blob: return std::get<QByteArray>(m_value);
    // Characters outside Latin-1 are lost here; asString() keeps them.
    case ZrSqlType::String: return std::get<QString>(m_value).toLatin1();
    case ZrSqlType::Smallint: return QByteArray::number(std::get<short>(m_value));
    case ZrSqlType::Integer: return QByteArray::number(std::get<int>(m_value));
    case ZrSqlType::Largeint: return QByteArray::number(std::get<long long>(m_value));
    // Six significant digits for a float and fifteen for a double hide the binary remainder: 0.1f
    // is written as "0.1", not "0.100000001490116".
    case ZrSqlType::Float: return QByteArray::number(double(std::get<float>(m_value)), 'g', 6);
    case ZrSqlType::Double: return QByteArray::number(std::get<double>(m_value), 'g', 15);
    default: return QByteArray();
    }
}

QString ZrSqlVariant::asString() const
{
    switch (getType()) {
    case ZrSqlType::Blob: {
        const QByteArray &blob = std::get<QByteArray>(m_value);
        // Each byte is read as one Latin-1 character, up to the first zero byte: the bytes 'a',
        // 'b', 0, 'c' give "ab". Use asData() for binary content.
        return QString::fromLatin1(blob.constData(), int(qstrnlen(blob.constData(), uint(blob.size()))));
    }
    case ZrSqlType::Date: return std::get<QDate>(m_value).toString(Qt::ISODate);
    case ZrSqlType::Time: return std::get<QTime>(m_value).toString(Qt::ISODate);
    case ZrSqlType::Timestamp: {
        const QDateTime timestamp = std::get<TimestampValue>(m_value).toDateTime();
        // Without this an invalid timestamp would be written out as numbers.
        if (!timestamp.isValid())
            return QString();
        const QDate date = timestamp.date();
        const QTime time = timestamp.time();
        // 5 March 2024, 07:08:09 gives "5.3.2024 7:8:9". Milliseconds are left out, so a timestamp
        // read back from this text can differ from the original.
        return QStringLiteral("%1.%2.%3 %4:%5:%6")
            .arg(date.day())
            .arg(date.month())
            .arg(date.year())
            .arg(time.hour())
            .arg(time.minute())
            .arg(time.second());
    }
    case ZrSqlType::String: return std::get<QString>(m_value);
    case ZrSqlType::Smallint: return QString::number(std::get<short>(m_value));
    case ZrSqlType::Integer: return QString::number(std::get<int>(m_value));
    case ZrSqlType::Largeint: return QString::number(std::get<long long>(m_value));
    case ZrSqlType::Float: return QString::number(double(std::get<float>(m_value)), 'g', 6);
    case ZrSqlType::Double: return QString::number(std::get<double>(m_value), 'g', 15);
    default: return QString();
    }
}

// Text is read as ISO 8601 only; the dotted form that asString() writes for a timestamp is
// understood by asDateTime(), not here.
QDate ZrSqlVariant::asDate() const
{
    switch (getType()) {
    case ZrSqlType::Date: return std::get<QDate>(m_value);
    case ZrSqlType::Timestamp: return std::get<TimestampValue>(m_value).toDateTime().date();
    case ZrSqlType::String: return QDate::fromString(std::get<QString>(m_value), Qt::ISODate);
    default: return QDate();
    }
}

// A Date has no time of day and gives an invalid QTime, not midnight.
QTime ZrSqlVariant::asTime() const
{
    switch (getType()) {
    case ZrSqlType::Time: return std::get<QTime>(m_value);
    case ZrSqlType::Timestamp: return std::get<TimestampValue>(m_value).toDateTime().time();
    case ZrSqlType::String: return QTime::fromString(std::get<QString>(m_value), Qt::ISODate);
    default: return QTime();
    }
}

QDateTime ZrSqlVariant::asDateTime() const
{
    switch (getType()) {
    // A date alone stands for its midnight in local time, in line with timestamps set from parts.
    case ZrSqlType::Date: return QDateTime(std::get<QDate>(m_value), QTime(0, 0), Qt::LocalTime);
    case ZrSqlType::Timestamp: return std::get<TimestampValue>(m_value).toDateTime();
    case ZrSqlType::String: {
        const QString &text = std::get<QString>(m_value);
        // Single-letter fields accept one or two digits, so "5.3.2024 7:8:9" and "05.03.2024
        // 07:08:09" give the same moment.
        if (text.contains(QLatin1Char('.')) && text.contains(QLatin1Char(':')))
            return QDateTime::fromString(text, QStringLiteral("d.M.yyyy H:m:s"));
        return QDateTime::fromString(text, Qt::ISODate);
    }
    default: return QDateTime();
    }
}

QDateTime ZrSqlVariant::asTimeStamp() const
{
    return asDateTime();
}

// Null gives an invalid QVariant, which set(const QVariant &) turns back into null; the other
// kinds also survive that round trip, except that a Smallint returns as an Integer.
QVariant ZrSqlVariant::asVariant() const
{
    switch (getType()) {
    case ZrSqlType::Blob: return QVariant(std::get<QByteArray>(m_value));
    case ZrSqlType::Date: return QVariant(std::get<QDate>(m_value));
    case ZrSqlType::Time: return QVariant(std::get<QTime>(m_value));
    case ZrSqlType::Timestamp: return QVariant(std::get<TimestampValue>(m_value).toDateTime());
    case ZrSqlType::String: return QVariant(std::get<QString>(m_value));
    // Widened to int because set(const QVariant &) has no case for a QVariant holding a short and
    // would make it null.
    case ZrSqlType::Smallint: return QVariant(int(std::get<short>(m_value)));
    case ZrSqlType::Integer: return QVariant(std::get<int>(m_value));
    case ZrSqlType::Largeint: return QVariant(qlonglong(std::get<long long>(m_value)));
    case ZrSqlType::Float: return QVariant(std::get<float>(m_value));
    case ZrSqlType::Double: return QVariant(std::get<double>(m_value));
    default: return QVariant();
    }
}
