#pragma once

#include <cmath>

namespace ZrScaleTests {

// NaN stays NaN, so a NaN tolerance fails every comparison below.
template<typename T>
T clampTolerance(T t)
{
    return t < 0 ? T(0) : (t > 1 ? T(1) : t);
}

template<typename T>
bool scales(T factor, T t)
{
    return !(std::fabs(factor - 1) <= t);
}

template<typename T>
bool uniform(T a, T b, T t)
{
    return std::fabs(a - b) <= t;
}

} // namespace ZrScaleTests
