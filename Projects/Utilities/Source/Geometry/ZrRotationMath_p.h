#pragma once

#include "ZrContainType.h"
#include "ZrMathUtilities.h"

#include <cmath>
#include <vector>

// The rules both rotation classes share, in the precision T with the full turn `twoPi`.
namespace ZrRotationMath {

template<typename T>
T clampValue(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Distance across the 0 seam: 0.1 degree and 359.9 degrees are 0.2 degrees apart.
template<typename T>
bool within(T a, T b, T tolerance, T twoPi)
{
    const T t = clampValue(tolerance, T(0), twoPi);
    const T d = std::fabs(a - b);
    const T distance = ZrMathUtilities::zrmin(d, std::fabs(twoPi - d));
    return t >= distance;
}

template<typename T>
T extend(T start, T end, T twoPi, T (*normalize)(T), bool *clearOfSeam)
{
    const T s = normalize(start);
    const T e = normalize(end);
    if (s == e)
        return 0;
    if (s < e) {
        if (clearOfSeam)
            *clearOfSeam = true;
        return e - s;
    }
    if (clearOfSeam)
        *clearOfSeam = false;
    return twoPi - (s - e);
}

template<typename T>
T between(T a, T b, T fraction, T twoPi)
{
    const T f = clampValue(fraction, T(0), T(1));
    if (a > b)
        b += twoPi;
    return (b - a) * f + a;
}

template<typename T>
ZrContainType isBetween(T c, T a, T b, T twoPi)
{
    if (a == b)
        return ContainedInside;
    if (c == a || c == b)
        return ContainedOnBorder;
    const T b2 = a > b ? b + twoPi : b;
    const T c2 = a > c ? c + twoPi : c;
    return b2 > c2 ? ContainedInside : NotContained;
}

// r is the remainder of the angle by a quarter turn; the tolerance is a fraction of one.
template<typename T>
bool isMultipleOf90(T angle, T r, T tolerance, T halfPi, unsigned int *quarters)
{
    const T t = clampValue(tolerance, T(0), T(1)) * halfPi;
    const bool result = t >= std::fabs(r) || t >= std::fabs(r - halfPi);
    if (result && quarters)
        *quarters = static_cast<unsigned int>(static_cast<int>(ZrMathUtilities::RoundClosest(angle / halfPi))) & 3u;
    return result;
}

} // namespace ZrRotationMath
