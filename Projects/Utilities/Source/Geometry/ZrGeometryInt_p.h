#pragma once

#include <QRect>

#include <algorithm>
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

// Truncated like truncated(); the width and height are limited further so that the far edges, which QRect
// computes in int, stay within the int range.
inline QRect saturatedRect(double x, double y, double width, double height)
{
    const int ix = truncated(x), iy = truncated(y);
    const long long w = std::clamp<long long>(truncated(width), 1LL + INT_MIN - ix, 0LL + INT_MAX - ix);
    const long long h = std::clamp<long long>(truncated(height), 1LL + INT_MIN - iy, 0LL + INT_MAX - iy);
    return QRect(ix, iy, int(w), int(h));
}

} // namespace ZrGeometryInt
