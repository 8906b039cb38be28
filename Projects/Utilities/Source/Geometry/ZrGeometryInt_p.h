#pragma once

#include <climits>

namespace ZrGeometryInt {

// Truncates toward zero, saturating at the int range; NaN gives 0.
inline int truncated(double v)
{
    if (!(v == v))
        return 0;
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

} // namespace ZrGeometryInt
