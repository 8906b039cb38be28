#pragma once

#include "ZrMathUtilities.h"
#include "ZrParallelity.h"
#include "ZrRotation.h"

namespace ZrVectorMath {

// Unchanged when the squared length is exactly 0 or 1; otherwise scaled by 1 / length.
template<typename V, typename T>
V normalized(const V &v, T lengthSq)
{
    if (lengthSq == 0 || lengthSq == 1)
        return v;
    const T r = T(1) / ZrMathUtilities::sqrt(lengthSq);
    return v * r;
}

// The angle between two directions of any length: the cosine is clamped to [-1, 1] so that
// rounding cannot push it out of acos's domain; a zero vector gives NaN.
template<typename T>
T angleBetween(T dot, T lengthA, T lengthB)
{
    T c = dot / (lengthA * lengthB);
    if (c > 1)
        c = 1;
    else if (c < -1)
        c = -1;
    return ZrMathUtilities::acos(c);
}

// Per component: the minimum's value when it is greater, else the maximum's when smaller.
template<typename T>
T clampComponent(T v, T min, T max)
{
    return min > v ? min : (v > max ? max : v);
}

// d is the dot product of the two normalised directions; the tolerance is clamped to 0..90 degrees.
inline ZrParallelity parallelity(double d, const ZrRotation &tolerance)
{
    if (d == 0)
        return NotParallel;
    const double c = 1 - tolerance.clamped(ZrRotation::DEGREE_0, ZrRotation::DEGREE_90).cos();
    if (c >= std::fabs(d - 1))
        return Parallel;
    if (c >= std::fabs(d + 1))
        return AntiParallel;
    return NotParallel;
}

} // namespace ZrVectorMath
