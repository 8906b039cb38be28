#pragma once

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>

#include <variant>

// A typed SQL value: null or one of the ten kinds of ZrSqlType, held inline (Qt values share
// their data). Passed by value through queued signals between a caller and a worker thread.
class ZRSQLDATABASE_EXPORT ZrSqlVariant
{
public:
    ZrSqlVariant() noexcept;
    ZrSqlVariant(const ZrSqlVariant &other);
    // The source becomes null.
    ZrSqlVariant(ZrSqlVariant &&other) noexcept;
    ZrSqlVariant(const QByteArray &value);
    ZrSqlVariant(const QDate &value);
    ZrSqlVariant(const QTime &value);
    ZrSqlVariant(const QDateTime &value);
    ZrSqlVariant(const QString &value);
    ZrSqlVariant(short value);
    ZrSqlVariant(int value);
    ZrSqlVariant(long long value);
    ZrSqlVariant(float value);
    ZrSqlVariant(double value);
    // As set(const QVariant &).
    ZrSqlVariant(const QVariant &value);
    ~ZrSqlVariant();

    ZrSqlVariant &operator=(const ZrSqlVariant &other);
    // Exchanges the two values: the source receives what this one held.
    ZrSqlVariant &operator=(ZrSqlVariant &&other) noexcept;
    ZrSqlVariant &operator=(const QByteArray &value);
    ZrSqlVariant &operator=(const QDate &value);
    ZrSqlVariant &operator=(const QDateTime &value);
    ZrSqlVariant &operator=(const QString &value);
    ZrSqlVariant &operator=(const QTime &value);
    ZrSqlVariant &operator=(const QVariant &value);
    ZrSqlVariant &operator=(short value);
    ZrSqlVariant &operator=(int value);
    ZrSqlVariant &operator=(float value);
    ZrSqlVariant &operator=(double value);
    ZrSqlVariant &operator=(long long value);

    void set(const QByteArray &value);
    void set(const QDate &value);
    void set(const QDateTime &value);
    void set(const QString &value);
    void set(const QTime &value);
    // Int, LongLong, UInt, Double, Float, QChar (its UTF-16 code as smallint), Bool (smallint 0 or
    // 1), String, ByteArray, Date, Time and DateTime keep their value; ULongLong becomes a
    // largeint and throws ZrSqlException when it does not fit one; every other type is null.
    void set(const QVariant &value);
    void set(short value);
    void set(int value);
    void set(float value);
    void set(double value);
    void set(long long value);
    void setVariant(const QVariant &value);
    void setBlob(const char *data, unsigned int length);
    void setDate(int year, int month, int day);
    void setTime(int hour, int minute, int second, int millisecond);
    // In local time.
    void setTimestamp(int year, int month, int day, int hour, int minute, int second, int millisecond);
    void setNull();
    void clear();
    void swap(ZrSqlVariant &other) noexcept;

    // Inline: the grid models ask it for every cell they show.
    ZrSqlType getType() const { return static_cast<ZrSqlType>(m_value.index()); }
    bool isNull() const;
    // Values of different types are never equal (integer 1 is not largeint 1); nulls are equal.
    bool operator==(const ZrSqlVariant &other) const;
    bool operator!=(const ZrSqlVariant &other) const;

    // Null for a null argument, and for an empty one when emptyIsNull is true.
    static ZrSqlVariant ValueOrNull(const QByteArray &value, bool emptyIsNull);
    static ZrSqlVariant ValueOrNull(const QString &value, bool emptyIsNull);
    // Null unless the date is valid.
    static ZrSqlVariant ValueOrNull(const QDate &value);
    static ZrSqlVariant ValueOrNull(const QDateTime &value);
    static ZrSqlVariant ValueOrNull(const QTime &value);
    static ZrSqlVariant ValueOrNull(const QVariant &value);

    // The default only for null. Text is parsed as a decimal number (0 when it is none), floating
    // point rounded half up (qRound), dates and times give 0; integers keep their low bits.
    short asInt16(short defaultValue) const;
    int asInt32(int defaultValue) const;
    long long asInt64(long long defaultValue) const;
    float asFloat(float defaultValue) const;
    double asDouble(double defaultValue) const;

    QByteArray asData() const;
    // A timestamp is written as "d.M.yyyy H:m:s" without leading zeros; dates and times in ISO 8601.
    QString asString() const;
    QDate asDate() const;
    QTime asTime() const;
    // A text with both '.' and ':' is read as "d.M.yyyy H:m:s" (so asString's own text and the
    // padded form), any other text as ISO 8601.
    QDateTime asDateTime() const;
    QDateTime asTimeStamp() const;
    QVariant asVariant() const;

private:
    // A timestamp as set, or the local date and time of one read from a row: building a local
    // QDateTime consults the time zone, so a fetched cell is only made one when it is read.
    struct TimestampValue
    {
        QDateTime value;
        QDate date;
        QTime time;
        bool pending = false;

        QDateTime toDateTime() const { return pending ? QDateTime(date, time, Qt::LocalTime) : value; }
        bool operator==(const TimestampValue &other) const { return toDateTime() == other.toDateTime(); }
    };
    // The alternatives in the order of ZrSqlType, so that the index is the type code.
    using Value = std::variant<std::monostate, QByteArray, QDate, QTime, TimestampValue, QString, short, int,
                               long long, float, double>;
    Value m_value;
};

Q_DECLARE_METATYPE(ZrSqlVariant)
