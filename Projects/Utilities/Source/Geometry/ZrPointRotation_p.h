#pragma once

namespace ZrPointRotation {

// x' = dx c - dy s + cx, y' = dx s + dy c + cy
template<typename T>
void rotate(T &x, T &y, T cx, T cy, T c, T s)
{
    const T dx = x - cx;
    const T dy = y - cy;
    x = dx * c - dy * s + cx;
    y = dx * s + dy * c + cy;
}

template<typename T>
void rotate(T &x, T &y, T c, T s)
{
    const T x0 = x;
    x = x0 * c - y * s;
    y = x0 * s + y * c;
}

} // namespace ZrPointRotation
