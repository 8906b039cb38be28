/*
 * Turns a direction pair into text by using the enum values as indexes into name tables.
 */
#include "ZrDirection.h"

#include <QString>

QString ZrDirection::toString() const
{
    static const char *const hs[] = {"None", "Left", "Right"};
    static const char *const vs[] = {"None", "Up", "Down"};
    // Converting to unsigned lets the single test below 3 guard the table access; any other stored
    // value prints as "Unknown".
    const auto h = static_cast<unsigned>(horizontal);
    const auto v = static_cast<unsigned>(vertical);
    return QStringLiteral("ZrDirection[Horizontal: %1, Vertical: %2]")
        .arg(QLatin1String(h < 3 ? hs[h] : "Unknown"), QLatin1String(v < 3 ? vs[v] : "Unknown"));
}
