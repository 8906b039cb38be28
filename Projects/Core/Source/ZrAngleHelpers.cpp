/*
 * Maps degrees to the integer unit and back through the tangent, one quarter turn of 5000 at a
 * time.
 */
#include "ZrAngleHelpers.h"

#include <cmath>

namespace {
constexpr double s_pi = 3.141592653589793;
}

int deg2win(double x)
{
    const double t = std::fabs(std::tan(x * s_pi / 180.0));
    if (std::isnan(t))
        return 0; // no angle: converting NaN to int is undefined
    // A slope of 1 or more uses the reciprocal: 120 degrees gives 5000 - 1443 = 3557, returned as
    // 10000 - 3557 = 6443.
    const int b = t < 1.0 ? static_cast<int>(t * 2500.0) : 5000 - static_cast<int>(2500.0 / t);
    if (x >= 90.0 && x < 180.0)
        return 10000 - b;
    if (x >= 180.0 && x < 270.0)
        return 10000 + b;
    if (x >= 270.0)
        return 20000 - b;
    return b;
}

double win2deg(int v)
{
    double x = v;
    int k = 0;
    while (x >= 5000.0) {
        x -= 5000.0;
        ++k;
    }
    const double t = x < 2500.0 ? x / 2500.0 : 2500.0 / (5000.0 - x);
    return 360.0 - (std::atan(t) * 180.0 / s_pi + static_cast<float>(k) * 90.0f);
}
