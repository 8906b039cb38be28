/*
 * Wraps a QDateTime, packs it into a 64-bit integer and back, and computes working time, working
 * days and calendar frames. Packing puts the milliseconds of the day in the upper half and a
 * Julian day number in the lower, through dayNumber and its inverse dateOfDayNumber. The
 * calculations use no state of the object. Those that walk to a working day first refuse a set
 * without weekdays, since the walk ends only on a working day.
 */
#include "ZrDateTime.h"

#include <limits>

namespace {

// Qt numbers Monday 1 to Sunday 7, so Wednesday tests bit 1 << 2 = 4. An invalid date has day 0
// and is no working day.
bool isWorkingDay(const QDate &date, QFlags<Zr::DayOfWeek> workingDays)
{
    const int day = date.dayOfWeek();
    return day >= 1 && day <= 7 && workingDays.testFlag(Zr::DayOfWeek(1 << (day - 1)));
}

// Both walk at most a week: the set holds at least one weekday and the date is valid.
QDate forwardToWorkingDay(QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    while (!isWorkingDay(date, workingDays))
        date = date.addDays(1);
    return date;
}

QDate backToWorkingDay(QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    while (!isWorkingDay(date, workingDays))
        date = date.addDays(-1);
    return date;
}

// Only the seven weekday bits count; a set with just higher bits is not zero but would let the
// walks run on without end.
bool hasWorkingDays(QFlags<Zr::DayOfWeek> workingDays)
{
    return (workingDays & QFlags<Zr::DayOfWeek>(0x7f)) != 0;
}

// The start date is not counted: with Monday to Friday, one step forward gives Monday from Friday
// and from Saturday alike. With n at 0 or below the date comes back unchanged, even on a day off.
QDate stepWorkDays(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays, int direction)
{
    if (n <= 0 || !date.isValid() || !hasWorkingDays(workingDays))
        return date;
    for (int i = 0; i < n; ++i) {
        date = date.addDays(direction);
        while (!isWorkingDay(date, workingDays))
            date = date.addDays(direction);
    }
    return date;
}

// Sunday closes the week: 1 - 7 goes back six days.
QDate mondayOf(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

// An invalid year or month gives two invalid dates, as daysInMonth is then 0.
ZrDateFrame monthFrame(int year, int month)
{
    const QDate first(year, month, 1);
    return {first, QDate(year, month, first.daysInMonth())};
}

// Gregorian from 15 October 1582 (2299161), Julian up to 4 October (2299160), so the numbers run
// on without a gap. 1 January 2000 gives 2451545.
int64_t dayNumber(int year, int month, int day)
{
    // QDate has no year 0, so year -1 counts as 0 here; dateOfDayNumber reverses this.
    int64_t y = year < 0 ? year + 1 : year;
    const int64_t m = month;
    const int64_t d = day;
    if (y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)))) {
        // Relies on division truncating towards zero: (m - 14) / 12 is -1 for January and
        // February, else 0.
        return (1461 * (y + 4800 + (m - 14) / 12)) / 4
            + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12
            - (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
    }
    // 5 to 14 October 1582 were skipped at the changeover.
    if (y == 1582 && m == 10 && d >= 5)
        return 0;
    const int64_t a = (14 - m) / 12;
    return (153 * (m + 12 * a - 3) + 2) / 5 + (1461 * (y + 4800 - a)) / 4 + d - 32083;
}

// Switches calendars at the same day as dayNumber. Number 0 gives 1 January of year -4713.
QDate dateOfDayNumber(int64_t number)
{
    int64_t year;
    int64_t month;
    int64_t day;
    if (number >= 2299161) {
        int64_t l = number + 68569;
        const int64_t n = 4 * l / 146097;
        l = l - (146097 * n + 3) / 4;
        const int64_t i = 4000 * (l + 1) / 1461001;
        l = l - 1461 * i / 4 + 31;
        const int64_t j = 80 * l / 2447;
        day = l - 2447 * j / 80;
        l = j / 11;
        month = j + 2 - 12 * l;
        year = 100 * (n - 49) + i + l;
    } else {
        const int64_t jd = number + 32082;
        const int64_t dd = (4 * jd + 3) / 1461;
        const int64_t ee = jd - 1461 * dd / 4;
        const int64_t mm = (5 * ee + 2) / 153;
        day = ee - (153 * mm + 2) / 5 + 1;
        month = mm + 3 - 12 * (mm / 10);
        year = dd - 4800 + mm / 10;
        if (year <= 0)
            --year;
    }
    return QDate(int(year), int(month), int(day));
}

} // namespace

ZrDateTime::ZrDateTime() = default;

// Copies the whole value, so an offset or time zone is kept along with the time spec.
ZrDateTime::ZrDateTime(const ZrDateTime &other) = default;

ZrDateTime::ZrDateTime(const QDateTime &dateTime)
    : m_dateTime(dateTime)
{
}

ZrDateTime::ZrDateTime(const QDate &date, const QTime &time, Qt::TimeSpec spec)
    : m_dateTime(date, time, spec)
{
}

ZrDateTime::~ZrDateTime() = default;

// Unlike the copy constructor, keeps this object's own time spec.
ZrDateTime &ZrDateTime::operator=(const ZrDateTime &other)
{
    assign(other.m_dateTime);
    return *this;
}

ZrDateTime &ZrDateTime::operator=(const QDateTime &other)
{
    assign(other);
    return *this;
}

// Carries the clock reading over unconverted: 10:00 UTC assigned to a local value becomes 10:00
// local time.
void ZrDateTime::assign(const QDateTime &other)
{
    m_dateTime.setDate(other.date());
    m_dateTime.setTime(other.time());
}

QDateTime ZrDateTime::toQDateTime() const
{
    return m_dateTime;
}

// 1 January 2000, 00:00:01 gives (1000 << 32) | 2451545; an invalid date gives 0.
int64_t ZrDateTime::packedValue() const
{
    const QDate date = m_dateTime.date();
    if (!date.isValid())
        return 0;
    const auto day = static_cast<uint32_t>(dayNumber(date.year(), date.month(), date.day()));
    const auto msecs = static_cast<uint32_t>(m_dateTime.time().msecsSinceStartOfDay());
    return static_cast<int64_t>((uint64_t(msecs) << 32) | day);
}

void ZrDateTime::setPackedValue(int64_t value)
{
    const auto bits = static_cast<uint64_t>(value);
    const auto msecs = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    const QTime time = QTime(0, 0).addMSecs(msecs);
    const QDate date = dateOfDayNumber(static_cast<uint32_t>(bits));
    // A null value is rebuilt in local time; otherwise the parts are replaced singly so that the
    // time spec survives.
    if (m_dateTime.isNull()) {
        m_dateTime = QDateTime(date, time);
        return;
    }
    m_dateTime.setTime(time);
    m_dateTime.setDate(date);
}

// Result in seconds, or -1 for unusable input. Monday 15:00 to Wednesday 10:00 with days from
// 08:00 to 17:00 gives 2 + 9 + 2 hours, 46800.
int ZrDateTime::calcWorkingTime(ZrDateTime from, ZrDateTime to, QTime dayStart, QTime dayEnd,
                                QFlags<Zr::DayOfWeek> workingDays)
{
    QDateTime begin = from.m_dateTime;
    QDateTime end = to.m_dateTime;
    // An invalid moment would never reach the other's date.
    if (!begin.isValid() || !end.isValid())
        return -1;
    // Tested before the clamps, which can themselves move begin past end; that case counts as 0,
    // not as an error.
    if (end < begin || dayStart > dayEnd)
        return -1;
    if (begin.time() < dayStart)
        begin.setTime(dayStart);
    if (end.time() > dayEnd)
        end.setTime(dayEnd);

    if (begin.date() == end.date()) {
        if (!isWorkingDay(begin.date(), workingDays))
            return 0;
        return int(qMax<qint64>(0, begin.secsTo(end)));
    }

    qint64 total = 0;
    QDate day = begin.date();
    QTime time = begin.time();
    // Only the first day starts at begin's time, later ones at dayStart. A begin after dayEnd
    // would give negative seconds, hence the qMax.
    while (day < end.date()) {
        if (isWorkingDay(day, workingDays))
            total += qMax(0, time.secsTo(dayEnd));
        day = day.addDays(1);
        time = dayStart;
    }
    if (isWorkingDay(day, workingDays))
        total += qMax(0, time.secsTo(end.time()));
    return int(qMin<qint64>(total, std::numeric_limits<int>::max()));
}

QDate ZrDateTime::increaseWorkDay(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    return stepWorkDays(n, date, workingDays, 1);
}

QDate ZrDateTime::decreaseWorkDay(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    return stepWorkDays(n, date, workingDays, -1);
}

// Days off inside the frame stay in it; only its ends are moved to working days.
ZrDateFrame ZrDateTime::thisWorkWeek(QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    if (!date.isValid() || !hasWorkingDays(workingDays))
        return {};
    const QDate monday = mondayOf(date);
    return {forwardToWorkingDay(monday, workingDays),
            backToWorkingDay(monday.addDays(6), workingDays)};
}

// Spans the n weeks before the current one: from Wednesday 15 May 2024 with n = 2 and Monday to
// Friday, 29 April to 10 May.
ZrDateFrame ZrDateTime::decreaseWorkWeek(int n, QDate date, QFlags<Zr::DayOfWeek> workingDays)
{
    if (!date.isValid() || !hasWorkingDays(workingDays))
        return {};
    const QDate monday = mondayOf(date);
    return {forwardToWorkingDay(monday.addDays(-7 * qint64(n)), workingDays),
            backToWorkingDay(monday.addDays(-1), workingDays)};
}

ZrDateFrame ZrDateTime::thisMonth(QDate date)
{
    return monthFrame(date.year(), date.month());
}

// Gives the single month n months back. addMonths shortens the day where needed, so 31 March less
// one month still lands in February.
ZrDateFrame ZrDateTime::decreaseMonth(int n, QDate date)
{
    const QDate month = date.addMonths(-n);
    return monthFrame(month.year(), month.month());
}

ZrDateFrame ZrDateTime::thisQuarter(QDate date)
{
    // August gives 1 + 3 * (7 / 3) = 7, so July to September.
    const int start = 1 + 3 * ((date.month() - 1) / 3);
    return {QDate(date.year(), start, 1), monthFrame(date.year(), start + 2).last};
}

ZrDateFrame ZrDateTime::thisHalfYear(QDate date)
{
    if (date.month() <= 6)
        return {QDate(date.year(), 1, 1), QDate(date.year(), 6, 30)};
    return {QDate(date.year(), 7, 1), QDate(date.year(), 12, 31)};
}

ZrDateFrame ZrDateTime::thisYear(QDate date)
{
    return {QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)};
}

ZrDateFrame ZrDateTime::decreaseYear(int n, QDate date)
{
    // Computed in 64 bits so that the subtraction cannot overflow before the range check.
    const qint64 year = qint64(date.year()) - n;
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return {};
    return {QDate(int(year), 1, 1), QDate(int(year), 12, 31)};
}
