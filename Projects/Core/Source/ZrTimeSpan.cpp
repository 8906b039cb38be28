/*
 * Turns a millisecond count into short text such as "01.50 m". readable() picks the unit by trying
 * them from days downwards, then hands over to the matching readableAs function, which divides by
 * the unit and lets format() write the number.
 */
#include "ZrTimeSpan.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double MsPerDay = 86400000.0;
constexpr double MsPerHour = 3600000.0;
constexpr double MsPerMinute = 60000.0;
constexpr double MsPerSecond = 1000.0;

bool holdsWholeUnit(int32_t milliseconds, double unit)
{
    // The cast truncates toward zero, so -90000 ms in minutes is -1.5, then -1, and no negative
    // span ever holds a unit.
    return static_cast<int64_t>(milliseconds / unit) > 0;
}

} // namespace

ZrTimeSpan::ZrTimeSpan(int32_t milliseconds)
    : m_milliseconds(milliseconds)
{
}

ZrTimeSpan ZrTimeSpan::fromSeconds(int32_t seconds)
{
    // Multiplied in 64 bits before clamping: 2147484 s would be 2147484000 ms, above the 32-bit
    // maximum of 2147483647.
    const int64_t milliseconds = int64_t(seconds) * 1000;
    return ZrTimeSpan(int32_t(std::clamp<int64_t>(milliseconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max())));
}

QString ZrTimeSpan::readable() const
{
    if (m_milliseconds == 0)
        return readableAsHours();
    // The unit is chosen before rounding, so 59999 ms is still shown in seconds, as "60.00 s".
    if (holdsWholeUnit(m_milliseconds, MsPerDay))
        return readableAsDays();
    if (holdsWholeUnit(m_milliseconds, MsPerHour))
        return readableAsHours();
    if (holdsWholeUnit(m_milliseconds, MsPerMinute))
        return readableAsMinutes();
    if (holdsWholeUnit(m_milliseconds, MsPerSecond))
        return readableAsSeconds();
    return readableAsMilliseconds();
}

QString ZrTimeSpan::readableAsDays() const
{
    return QStringLiteral("%1 d").arg(format(m_milliseconds / MsPerDay));
}

QString ZrTimeSpan::readableAsHours() const
{
    return QStringLiteral("%1 h").arg(format(m_milliseconds / MsPerHour));
}

QString ZrTimeSpan::readableAsMinutes() const
{
    return QStringLiteral("%1 m").arg(format(m_milliseconds / MsPerMinute));
}

QString ZrTimeSpan::readableAsSeconds() const
{
    return QStringLiteral("%1 s").arg(format(m_milliseconds / MsPerSecond));
}

QString ZrTimeSpan::readableAsMilliseconds() const
{
    return QStringLiteral("%1 ms").arg(format(double(m_milliseconds)));
}

QString ZrTimeSpan::format(double value)
{
    // asprintf ignores the locale: the decimal separator is always a point.
    return QString::asprintf("%05.2f", value);
}
