#pragma once

// Stored window geometry as outside input: numbers near and past the int range, negative sizes and
// ordinary values, with the rectangle each must give (within a widget's limits, ordinary ones as
// they were). Every reader of stored geometry is tested against the same table.

#include <QRect>

#include <string>

namespace ZrTest {

struct StoredGeometryCase
{
    const char *x;
    const char *y;
    const char *width;
    const char *height;
    QRect expected;

    std::string text() const { return std::string(x) + " " + y + " " + width + " " + height; }
};

inline const StoredGeometryCase s_storedGeometryCases[] = {
    {"40", "50", "321", "123", QRect(40, 50, 321, 123)},
    {"-1920", "-8", "1920", "1080", QRect(-1920, -8, 1920, 1080)},
    {"2147483647", "2147483647", "2147483647", "2147483647", QRect(16777215, 16777215, 16777215, 16777215)},
    {"2147483600", "0", "100", "50", QRect(16777215, 0, 100, 50)},
    {"-2147483648", "-2147483648", "-2147483648", "-2147483648", QRect(-16777215, -16777215, 0, 0)},
    {"0", "0", "-5", "-7", QRect(0, 0, 0, 0)},
    {"99999999999", "7", "300", "200", QRect(0, 7, 300, 200)},
};

} // namespace ZrTest
