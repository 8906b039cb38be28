/*
 * Converts between calendar fields and the two integers that Date and Time store: days counted
 * from 1858-11-17, and ten-thousandths of a second since midnight. The setters check their input
 * and throw LogicException before storing, so a rejected value leaves the old one in place. The
 * getters work the fields out anew from the stored number. Today and Now take the local clock's
 * fields through the same setters.
 */
#include "Ibpp.h"

#include <chrono>
#include <ctime>

namespace IBPP {

namespace {

// Days between 1970-01-01 and Firebird's day zero, 1858-11-17.
constexpr int kEpochOffset = 40587;
// 864,000,000, which still fits a 32-bit int; a valid time is below it.
constexpr int kTicksPerDay = 24 * 3600 * 10000;

// Counts days from 1970-01-01 in the Gregorian calendar. The year is taken to begin in March, so
// the leap day comes last and one formula covers the month lengths. 1970-01-01 becomes year 1969
// with era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic, yet the sum comes out right: 0 for March up to 11 for
    // February.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int &year, int &month, int &day)
{
    z += 719468;
    // Division truncates towards zero, so negative values are shifted first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days leaves years of 365 days. The last term keeps day 146096, the end
    // of an era, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// The limits are -678575 and 2973483; days before 1858-11-17 are negative.
const int kMinDate = static_cast<int>(daysFromCivil(1, 1, 1) + kEpochOffset);
const int kMaxDate = static_cast<int>(daysFromCivil(9999, 12, 31) + kEpochOffset);

std::tm localNow(int &tenthousandths)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    // A fraction of 123456 microseconds gives 1234.
    tenthousandths = static_cast<int>((micros % 1000000) / 100);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

} // namespace

Date::Date(int year, int month, int day)
{
    SetDate(year, month, day);
}

void Date::SetDate(int year, int month, int day)
{
    // The month is tested before daysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw LogicException("Date::SetDate", "Invalid date");
    m_date = static_cast<int>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))
                              + kEpochOffset);
}

void Date::SetDate(int days)
{
    if (days < kMinDate || days > kMaxDate)
        throw LogicException("Date::SetDate", "Invalid date");
    m_date = days;
}

void Date::GetDate(int &year, int &month, int &day) const
{
    civilFromDays(static_cast<long long>(m_date) - kEpochOffset, year, month, day);
}

int Date::Year() const
{
    int y, m, d;
    GetDate(y, m, d);
    return y;
}

int Date::Month() const
{
    int y, m, d;
    GetDate(y, m, d);
    return m;
}

int Date::Day() const
{
    int y, m, d;
    GetDate(y, m, d);
    return d;
}

void Date::Today()
{
    int sub;
    const std::tm local = localNow(sub);
    SetDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Time::Time(int hour, int minute, int second, int tenthousandths)
{
    SetTime(hour, minute, second, tenthousandths);
}

void Time::SetTime(int hour, int minute, int second, int tenthousandths)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || tenthousandths < 0
        || tenthousandths > 9999)
        throw LogicException("Time::SetTime", "Invalid time");
    // 12:30:15.5000 is 45015 seconds and is stored as 450155000.
    m_time = ((hour * 60 + minute) * 60 + second) * 10000 + tenthousandths;
}

void Time::SetTime(int tm)
{
    if (tm < 0 || tm >= kTicksPerDay)
        throw LogicException("Time::SetTime", "Invalid time");
    m_time = tm;
}

void Time::GetTime(int &hour, int &minute, int &second) const
{
    int sub;
    GetTime(hour, minute, second, sub);
}

void Time::GetTime(int &hour, int &minute, int &second, int &tenthousandths) const
{
    tenthousandths = m_time % 10000;
    const int seconds = m_time / 10000;
    hour = seconds / 3600;
    minute = seconds / 60 % 60;
    second = seconds % 60;
}

int Time::Hours() const
{
    return m_time / 10000 / 3600;
}

int Time::Minutes() const
{
    return m_time / 10000 / 60 % 60;
}

int Time::Seconds() const
{
    return m_time / 10000 % 60;
}

int Time::SubSeconds() const
{
    return m_time % 10000;
}

void Time::Now()
{
    int sub;
    const std::tm local = localNow(sub);
    // tm_sec can be 60 in a leap second, which SetTime would reject.
    SetTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, sub);
}

Timestamp::Timestamp(int year, int month, int day)
    : Date(year, month, day)
{
}

Timestamp::Timestamp(int year, int month, int day, int hour, int minute, int second, int tenthousandths)
    : Date(year, month, day)
    , Time(hour, minute, second, tenthousandths)
{
}

void Timestamp::Now()
{
    int sub;
    // One clock reading serves both halves, so midnight cannot fall between the date and the time.
    const std::tm local = localNow(sub);
    SetDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    SetTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, sub);
}

} // namespace IBPP
