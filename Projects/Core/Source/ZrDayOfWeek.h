#pragma once

#include <QFlags>

namespace Zr {

// Weekday flags: the bit of a weekday is 1 << (ISO weekday number - 1).
enum DayOfWeek {
    Monday = 0x01,
    Tuesday = 0x02,
    Wednesday = 0x04,
    Thursday = 0x08,
    Friday = 0x10,
    Saturday = 0x20,
    Sunday = 0x40,
};
Q_DECLARE_FLAGS(DaysOfWeek, DayOfWeek)

} // namespace Zr

Q_DECLARE_OPERATORS_FOR_FLAGS(Zr::DaysOfWeek)
