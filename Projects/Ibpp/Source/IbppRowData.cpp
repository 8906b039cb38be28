/*
 * Holds a numbered set of SQL values, described by an XSQLDA whose entries point into one buffer
 * owned by the object. The order is reset, then filling in the descriptor, then allocate, which
 * lays out the buffer; values can be reached only after that. The set overloads convert a C++
 * value to the described type and mark it as given, and the get overloads convert back. A type
 * that does not match raises LogicException. Numbers passed in count from 1, while the vectors
 * count from 0.
 */
#include "IbppRowData.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace IBPP {

namespace {

// Compared with the low byte of sqlsubtype when a CHAR is read.
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;

// An exponent of zero or less gives 1; 18 is the largest whose result fits 64 bits.
int64_t powerOfTen(int exponent)
{
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Expects the type without its nullable bit, as m_type holds it.
const char *typeName(int type)
{
    switch (type) {
    case SQL_TEXT: return "CHAR";
    case SQL_VARYING: return "VARCHAR";
    case SQL_SHORT: return "SMALLINT";
    case SQL_LONG: return "INTEGER";
    case SQL_INT64: return "BIGINT";
    case SQL_FLOAT: return "FLOAT";
    case SQL_DOUBLE: return "DOUBLE PRECISION";
    case SQL_D_FLOAT: return "D_FLOAT";
    case SQL_TIMESTAMP: return "TIMESTAMP";
    case SQL_TYPE_DATE: return "DATE";
    case SQL_TYPE_TIME: return "TIME";
    case SQL_BLOB: return "BLOB";
    case SQL_ARRAY: return "ARRAY";
    case SQL_QUAD: return "QUAD";
    case SQL_BOOLEAN: return "BOOLEAN";
    case SQL_NULL: return "NULL";
    default: return "unknown type";
    }
}

// Bytes of the first `characters` UTF-8 characters of text.
size_t utf8Prefix(const char *text, size_t length, int characters)
{
    size_t i = 0;
    int seen = 0;
    for (; i < length; ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others are counted.
        // Stopping at the start of the next character keeps the last one whole; a text with fewer
        // characters keeps its full length.
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            if (seen == characters)
                break;
            ++seen;
        }
    }
    return i;
}

// Copying the bytes avoids reading through a pointer of another type, which the language does not
// allow in general.
template <class T>
T load(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <class T>
void store(char *data, T value)
{
    std::memcpy(data, &value, sizeof value);
}

} // namespace

// Only the pointer to kind is kept and clones share it, so the text must outlive them all; a
// string literal does.
RowData::RowData(const char *kind)
    : m_kind(kind)
{
    reset(1);
}

// Discards the values and the layout and leaves an empty descriptor with room for count entries.
void RowData::reset(int count)
{
    if (count < 1)
        count = 1;
    const size_t bytes = XSQLDA_LENGTH(count);
    // The storage is made of 64-bit units to align the pointers inside XSQLDA, with the size
    // rounded up: 97 bytes would take 13 units.
    m_sqlda.assign((bytes + sizeof(int64_t) - 1) / sizeof(int64_t), 0);
    XSQLDA *da = sqlda();
    da->version = SQLDA_VERSION1;
    // sqln is the room available and sqld the number of entries in use, which a describe call
    // fills in.
    da->sqln = static_cast<ISC_SHORT>(count);
    da->sqld = 0;
    m_buffer.clear();
    m_dataOffset.clear();
    m_indicatorOffset.clear();
    m_type.clear();
    m_length.clear();
    m_set.clear();
}

// Works in two passes: the first computes offsets, the second sets the pointers. Pointers can be
// taken only once m_buffer has its final size, because resizing may move it.
void RowData::allocate(bool input)
{
    XSQLDA *da = sqlda();
    const int n = da->sqld;
    m_dataOffset.assign(n, 0);
    m_indicatorOffset.assign(n, 0);
    m_type.assign(n, 0);
    m_length.assign(n, 0);
    m_set.assign(n, false);
    size_t offset = 0;
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        // The lowest bit of sqltype only says that the value may be NULL; without it the type can
        // be compared directly.
        const short type = static_cast<short>(v.sqltype & ~1);
        m_type[i] = type;
        m_length[i] = v.sqllen;
        size_t bytes = static_cast<size_t>(v.sqllen);
        // Two more bytes hold the length in front of the text. An input CHAR needs them too, since
        // it is sent as VARCHAR below.
        if (type == SQL_VARYING || (input && type == SQL_TEXT))
            bytes += 2;
        // A parameter without a type carries nothing but its indicator.
        if (type == SQL_NULL)
            bytes = 0;
        // Value and indicator each start on a multiple of 8. A first VARCHAR of 10 bytes needs 12
        // with its length, so its indicator is at 16 and the next value at 24.
        m_dataOffset[i] = offset;
        offset += (bytes + 7) / 8 * 8;
        m_indicatorOffset[i] = offset;
        offset += 8;
    }
    // The extra unit keeps the buffer from being empty when there are no values.
    m_buffer.assign(offset / 8 + 1, 0);
    char *base = reinterpret_cast<char *>(m_buffer.data());
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = da->sqlvar[i];
        // Sent as VARCHAR, the text carries its own length and needs no padding by set. m_type
        // still says CHAR, so checks and messages go by the described type.
        if (input && m_type[i] == SQL_TEXT)
            v.sqltype = SQL_VARYING;
        // The nullable bit makes the client library use the indicator even where the description
        // says NOT NULL.
        v.sqltype |= 1;
        v.sqldata = base + m_dataOffset[i];
        // The indicator starts at -1, so a value is NULL until it is written or fetched.
        v.sqlind = reinterpret_cast<ISC_SHORT *>(base + m_indicatorOffset[i]);
        *v.sqlind = -1;
    }
}

std::unique_ptr<RowData> RowData::clone() const
{
    auto copy = std::make_unique<RowData>(m_kind);
    copy->m_sqlda = m_sqlda;
    copy->m_buffer = m_buffer;
    copy->m_dataOffset = m_dataOffset;
    copy->m_indicatorOffset = m_indicatorOffset;
    copy->m_type = m_type;
    copy->m_length = m_length;
    copy->m_set = m_set;
    XSQLDA *da = copy->sqlda();
    char *base = reinterpret_cast<char *>(copy->m_buffer.data());
    for (size_t i = 0; i < copy->m_type.size(); ++i) {
        // The copied descriptor still points into the source's buffer; each entry is redirected to
        // the same offset in the copy's own buffer.
        da->sqlvar[i].sqldata = base + copy->m_dataOffset[i];
        da->sqlvar[i].sqlind = reinterpret_cast<ISC_SHORT *>(base + copy->m_indicatorOffset[i]);
    }
    return copy;
}

// Taken from the layout and not from sqld, so it is 0 between reset and allocate.
int RowData::count() const
{
    return static_cast<int>(m_type.size());
}

// The common range check: methods call it before they index the vectors with number - 1. It gives
// write access even from const methods, so those must take care not to change the entry.
XSQLVAR &RowData::var(int number) const
{
    if (number < 1 || number > count())
        throw LogicException(std::string(m_kind) + "::Access",
                             std::string(m_kind) + " number " + std::to_string(number) + " out of range 1 to "
                                 + std::to_string(count()));
    return const_cast<XSQLDA *>(reinterpret_cast<const XSQLDA *>(m_sqlda.data()))->sqlvar[number - 1];
}

// Always throws, which is why branches that end in it return nothing. It does not check number, so
// the caller must have done so.
void RowData::incompatible(int number, const char *what) const
{
    throw LogicException(std::string(m_kind) + "::Access",
                         std::string(m_kind) + " " + std::to_string(number) + " of type "
                             + typeName(m_type[number - 1]) + " is incompatible with " + what);
}

int RowData::describedType(int number) const
{
    // Called only for its range check.
    var(number);
    return m_type[number - 1];
}

SDT RowData::type(int number) const
{
    switch (describedType(number)) {
    case SQL_ARRAY: return sdArray;
    case SQL_BLOB: return sdBlob;
    case SQL_TYPE_DATE: return sdDate;
    case SQL_TYPE_TIME: return sdTime;
    case SQL_TIMESTAMP: return sdTimestamp;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_NULL: return sdString;
    case SQL_SHORT:
    case SQL_BOOLEAN: return sdSmallint;
    case SQL_LONG: return sdInteger;
    case SQL_INT64:
    case SQL_QUAD: return sdLargeint;
    case SQL_FLOAT: return sdFloat;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return sdDouble;
    default:
        throw LogicException(std::string(m_kind) + "::Type", "Unsupported data type");
    }
}

int RowData::subtype(int number) const
{
    return var(number).sqlsubtype;
}

// The described length in bytes, without the two length bytes that allocate may add.
int RowData::size(int number) const
{
    var(number);
    return m_length[number - 1];
}

int RowData::scale(int number) const
{
    // Only exact numerics have a scale; other types use the field for their own purposes.
    const int type = describedType(number);
    if (type != SQL_SHORT && type != SQL_LONG && type != SQL_INT64)
        return 0;
    // The descriptor holds the scale as a negative power of ten: -2 becomes 2 decimal places.
    return -var(number).sqlscale;
}

std::string RowData::name(int number) const
{
    // The descriptor's names come with a length and need not end in a zero byte, so the length
    // decides.
    const XSQLVAR &v = var(number);
    return std::string(v.sqlname, static_cast<size_t>(v.sqlname_length));
}

std::string RowData::alias(int number) const
{
    const XSQLVAR &v = var(number);
    return std::string(v.aliasname, static_cast<size_t>(v.aliasname_length));
}

std::string RowData::table(int number) const
{
    const XSQLVAR &v = var(number);
    return std::string(v.relname, static_cast<size_t>(v.relname_length));
}

// An exact match anywhere wins over an upper-case one: "Total" finds the alias Total even if TOTAL
// stands before it. Among equal aliases the first is taken.
int RowData::numberOf(const std::string &name) const
{
    for (int i = 1; i <= count(); ++i) {
        if (alias(i) == name)
            return i;
    }
    // Unquoted identifiers are stored in upper case.
    std::string upper = name;
    // Only ASCII letters change, whatever the locale.
    for (char &c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (int i = 1; i <= count(); ++i) {
        if (alias(i) == upper)
            return i;
    }
    throw LogicException(std::string(m_kind) + "::ColumnNum", "No column named " + name);
}

bool RowData::isNull(int number) const
{
    const XSQLVAR &v = var(number);
    return *v.sqlind < 0;
}

// A NULL given on purpose counts as set, unlike a value that was never given, though both have the
// indicator -1.
void RowData::setNull(int number)
{
    XSQLVAR &v = var(number);
    *v.sqlind = -1;
    m_set[number - 1] = true;
}

// The setters call this last, after their checks and the store, so a rejected value changes
// neither the indicator nor the mark.
void RowData::written(int number)
{
    *var(number).sqlind = 0;
    m_set[number - 1] = true;
}

// firstUnset counts from 1 and is written only when the result is false. With no values at all the
// result is true.
bool RowData::allSet(int &firstUnset) const
{
    for (int i = 0; i < count(); ++i) {
        if (!m_set[i]) {
            firstUnset = i + 1;
            return false;
        }
    }
    return true;
}

// Keeps the layout and the pointers, so the same buffer can take another round of values.
void RowData::forgetValues()
{
    for (int i = 1; i <= count(); ++i) {
        *var(i).sqlind = -1;
        m_set[i - 1] = false;
    }
}

// Does not look at the indicator, so callers test isNull first. It returns false for other types
// instead of throwing, which lets each caller name the type it wanted.
bool RowData::readInteger(int number, int64_t &value) const
{
    const XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_SHORT: value = load<int16_t>(v.sqldata); return true;
    case SQL_LONG: value = load<int32_t>(v.sqldata); return true;
    case SQL_INT64: value = load<int64_t>(v.sqldata); return true;
    case SQL_BOOLEAN: value = load<unsigned char>(v.sqldata) ? 1 : 0; return true;
    default: return false;
    }
}

// As in every get overload, true means NULL and leaves value untouched, so a caller can preset a
// default.
bool RowData::get(int number, bool &value) const
{
    if (isNull(number))
        return true;
    int64_t integer;
    if (!readInteger(number, integer))
        incompatible(number, "bool");
    value = integer != 0;
    return false;
}

bool RowData::get(int number, std::string &value) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_VARYING:
        // The first two bytes are the length, and the text follows them.
        value.assign(v.sqldata + 2, static_cast<size_t>(load<uint16_t>(v.sqldata)));
        return false;
    case SQL_TEXT: {
        size_t length = static_cast<size_t>(m_length[number - 1]);
        // A CHAR(n) of a multi-byte character set arrives padded to its bytes; keep n characters.
        const int charset = v.sqlsubtype & 0xff;
        // m_length counts bytes: a CHAR(5) in UTF-8 has 20, and 20 / 4 gives back the 5
        // characters. "abc" then keeps 2 of its 17 padding spaces.
        const int bytesPerCharacter = charset == kCharsetUtf8 ? 4 : charset == kCharsetUnicodeFss ? 3 : 1;
        if (bytesPerCharacter > 1)
            length = utf8Prefix(v.sqldata, length, m_length[number - 1] / bytesPerCharacter);
        value.assign(v.sqldata, length);
        return false;
    }
    default:
        incompatible(number, "a string");
    }
}

bool RowData::get(int number, int16_t &value) const
{
    int64_t integer;
    if (get(number, integer))
        return true;
    // Checked before narrowing, as the cast would silently change a larger number.
    if (integer < std::numeric_limits<int16_t>::min() || integer > std::numeric_limits<int16_t>::max())
        throw LogicException(std::string(m_kind) + "::Get", "Value out of the range of a 16-bit integer");
    value = static_cast<int16_t>(integer);
    return false;
}

bool RowData::get(int number, int32_t &value) const
{
    int64_t integer;
    if (get(number, integer))
        return true;
    if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max())
        throw LogicException(std::string(m_kind) + "::Get", "Value out of the range of a 32-bit integer");
    value = static_cast<int32_t>(integer);
    return false;
}

// Gives the stored digits without applying the scale: 12.34 in a column with two decimals comes
// back as 1234. The double overload applies it.
bool RowData::get(int number, int64_t &value) const
{
    if (isNull(number))
        return true;
    if (!readInteger(number, value))
        incompatible(number, "an integer");
    return false;
}

bool RowData::get(int number, double &value) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    int64_t integer;
    switch (m_type[number - 1]) {
    case SQL_FLOAT: value = load<float>(v.sqldata); return false;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: value = load<double>(v.sqldata); return false;
    default:
        if (!readInteger(number, integer))
            incompatible(number, "a floating-point number");
        value = static_cast<double>(integer);
        // With sqlscale -2 the stored 1234 becomes 1234 / 100 = 12.34.
        if (v.sqlscale < 0)
            value /= static_cast<double>(powerOfTen(-v.sqlscale));
        return false;
    }
}

bool RowData::get(int number, float &value) const
{
    double d;
    if (get(number, d))
        return true;
    value = static_cast<float>(d);
    return false;
}

bool RowData::get(int number, Timestamp &value) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = load<ISC_TIMESTAMP>(v.sqldata);
        // Server and Date count days from the same day zero, and both count time in
        // ten-thousandths of a second, so the numbers pass over unchanged. The setters still throw
        // for a date outside the years 1 to 9999.
        value.SetDate(static_cast<int>(ts.timestamp_date));
        value.SetTime(static_cast<int>(ts.timestamp_time));
        return false;
    }
    case SQL_TYPE_DATE:
        value.SetDate(static_cast<int>(load<ISC_DATE>(v.sqldata)));
        // A DATE has no time of day, so the result is midnight.
        value.SetTime(0);
        return false;
    default:
        incompatible(number, "a timestamp");
    }
}

bool RowData::get(int number, Date &value) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_TYPE_DATE: value.SetDate(static_cast<int>(load<ISC_DATE>(v.sqldata))); return false;
    // The time of day is dropped.
    case SQL_TIMESTAMP: value.SetDate(static_cast<int>(load<ISC_TIMESTAMP>(v.sqldata).timestamp_date)); return false;
    default: incompatible(number, "a date");
    }
}

bool RowData::get(int number, Time &value) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_TYPE_TIME: value.SetTime(static_cast<int>(load<ISC_TIME>(v.sqldata))); return false;
    case SQL_TIMESTAMP: value.SetTime(static_cast<int>(load<ISC_TIMESTAMP>(v.sqldata).timestamp_time)); return false;
    default: incompatible(number, "a time");
    }
}

// Yields only the identifier of the blob, not its contents.
bool RowData::getBlobId(int number, ISC_QUAD &id) const
{
    if (isNull(number))
        return true;
    const XSQLVAR &v = var(number);
    if (m_type[number - 1] != SQL_BLOB)
        incompatible(number, "a blob");
    id = load<ISC_QUAD>(v.sqldata);
    return false;
}

void RowData::set(int number, bool value)
{
    set(number, static_cast<int64_t>(value ? 1 : 0));
}

// Stores text as a two-byte length followed by the bytes. For a CHAR this relies on allocate
// having run with input true, which reserves those two bytes and changes the type sent.
void RowData::set(int number, const void *bytes, int length)
{
    XSQLVAR &v = var(number);
    const int type = m_type[number - 1];
    if (type != SQL_TEXT && type != SQL_VARYING)
        incompatible(number, "a string");
    if (length < 0)
        throw LogicException(std::string(m_kind) + "::Set", "Negative length");
    // Never cut a value: a longer text would lose characters or split one.
    if (length > m_length[number - 1])
        throw LogicException(std::string(m_kind) + "::Set",
                             std::string(m_kind) + " " + std::to_string(number) + ": a value of "
                                 + std::to_string(length) + " bytes does not fit its "
                                 + std::to_string(m_length[number - 1]) + " bytes");
    store<uint16_t>(v.sqldata, static_cast<uint16_t>(length));
    // With length 0 bytes is not touched, so it may be null.
    if (length > 0)
        std::memcpy(v.sqldata + 2, bytes, static_cast<size_t>(length));
    written(number);
}

// Stores the number as raw digits without applying the scale, so 1234 in a column with two
// decimals means 12.34. The double overload depends on this when it passes in a number it has
// already scaled.
void RowData::set(int number, int64_t value)
{
    XSQLVAR &v = var(number);
    // Always throws, so the casts below see only values that fit.
    auto outOfRange = [&](const char *what) {
        throw LogicException(std::string(m_kind) + "::Set",
                             std::string(m_kind) + " " + std::to_string(number) + ": value "
                                 + std::to_string(value) + " out of the range of " + what);
    };
    switch (m_type[number - 1]) {
    case SQL_SHORT:
        if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
            outOfRange("SMALLINT");
        store<int16_t>(v.sqldata, static_cast<int16_t>(value));
        break;
    case SQL_LONG:
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            outOfRange("INTEGER");
        store<int32_t>(v.sqldata, static_cast<int32_t>(value));
        break;
    case SQL_INT64: store<int64_t>(v.sqldata, value); break;
    case SQL_BOOLEAN: store<unsigned char>(v.sqldata, value != 0 ? 1 : 0); break;
    case SQL_FLOAT: store<float>(v.sqldata, static_cast<float>(value)); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: store<double>(v.sqldata, static_cast<double>(value)); break;
    default: incompatible(number, "an integer");
    }
    written(number);
}

// isFloat affects only the wording of the error. For integer columns the value is scaled, rounded
// and passed to the integer overload: 12.34 with sqlscale -2 is stored as 1234.
void RowData::set(int number, double value, bool isFloat)
{
    XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_FLOAT: store<float>(v.sqldata, static_cast<float>(value)); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: store<double>(v.sqldata, value); break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Scaled numerics keep their digits after the point.
        const double scaled = value * static_cast<double>(powerOfTen(-v.sqlscale));
        // The limit lies just below 2^63, about 9.22e18, so llround cannot overflow; isfinite also
        // catches NaN. The narrower limits of SMALLINT and INTEGER are checked by the integer
        // overload.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
            throw LogicException(std::string(m_kind) + "::Set", "Value out of the range of the column");
        set(number, static_cast<int64_t>(std::llround(scaled)));
        // The integer overload has already marked the value as written.
        return;
    }
    default: incompatible(number, isFloat ? "a float" : "a double");
    }
    written(number);
}

// A DATE keeps only the day and a TIME only the time of day; the other half is dropped without an
// error.
void RowData::set(int number, const Timestamp &value)
{
    XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        ts.timestamp_date = value.Date::GetDate();
        ts.timestamp_time = static_cast<ISC_TIME>(value.Time::GetTime());
        store(v.sqldata, ts);
        break;
    }
    case SQL_TYPE_DATE: store<ISC_DATE>(v.sqldata, value.Date::GetDate()); break;
    case SQL_TYPE_TIME: store<ISC_TIME>(v.sqldata, static_cast<ISC_TIME>(value.Time::GetTime())); break;
    default: incompatible(number, "a timestamp");
    }
    written(number);
}

void RowData::set(int number, const Date &value)
{
    XSQLVAR &v = var(number);
    switch (m_type[number - 1]) {
    case SQL_TYPE_DATE: store<ISC_DATE>(v.sqldata, value.GetDate()); break;
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        ts.timestamp_date = value.GetDate();
        // A plain date becomes midnight of that day.
        ts.timestamp_time = 0;
        store(v.sqldata, ts);
        break;
    }
    default: incompatible(number, "a date");
    }
    written(number);
}

void RowData::set(int number, const Time &value)
{
    XSQLVAR &v = var(number);
    // A TIMESTAMP is refused, since a Time has no day to put in it.
    if (m_type[number - 1] != SQL_TYPE_TIME)
        incompatible(number, "a time");
    store<ISC_TIME>(v.sqldata, static_cast<ISC_TIME>(value.GetTime()));
    written(number);
}

void RowData::setBlobId(int number, const ISC_QUAD &id)
{
    XSQLVAR &v = var(number);
    if (m_type[number - 1] != SQL_BLOB)
        incompatible(number, "a blob");
    store(v.sqldata, id);
    written(number);
}

} // namespace IBPP
