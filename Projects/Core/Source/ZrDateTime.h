#pragma once

#include "ZrCoreExport.h"
#include "ZrDateFrame.h"
#include "ZrDayOfWeek.h"

#include <QDateTime>

#include <cstdint>

// The core's date-time value: a QDateTime with a packed 64-bit form, and the date frames and
// working-day arithmetic of the time-frame selectors.
class ZRCORE_EXPORT ZrDateTime
{
public:
    ZrDateTime();
    ZrDateTime(const ZrDateTime &other);
    ZrDateTime(const QDateTime &dateTime);
    ZrDateTime(const QDate &date, const QTime &time, Qt::TimeSpec spec = Qt::LocalTime);
    ~ZrDateTime();

    // Assignment takes the other's date and time and keeps this value's time spec.
    ZrDateTime &operator=(const ZrDateTime &other);
    ZrDateTime &operator=(const QDateTime &other);
    void assign(const QDateTime &other);

    QDateTime toQDateTime() const;

    // Low 32 bits: the day number of the date (Julian calendar before 15 October 1582);
    // high 32 bits: milliseconds since midnight. A null date-time packs to 0.
    int64_t packedValue() const;
    void setPackedValue(int64_t value);

    // Working seconds between the two moments within [dayStart, dayEnd] of each working day;
    // -1 when to is before from, dayStart is after dayEnd or either moment is invalid.
    static int calcWorkingTime(ZrDateTime from, ZrDateTime to, QTime dayStart, QTime dayEnd,
                               QFlags<Zr::DayOfWeek> workingDays);
    static QDate increaseWorkDay(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays);
    static QDate decreaseWorkDay(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays);

    static ZrDateFrame thisWorkWeek(QDate date, QFlags<Zr::DayOfWeek> workingDays);
    static ZrDateFrame decreaseWorkWeek(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays);
    static ZrDateFrame thisMonth(QDate date);
    static ZrDateFrame decreaseMonth(int n, QDate date);
    static ZrDateFrame thisQuarter(QDate date);
    static ZrDateFrame thisHalfYear(QDate date);
    static ZrDateFrame thisYear(QDate date);
    static ZrDateFrame decreaseYear(int n, QDate date);

private:
    QDateTime m_dateTime;
};
