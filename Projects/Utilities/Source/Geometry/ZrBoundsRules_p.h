#pragma once

#include "ZrContainType.h"

#include <initializer_list>

namespace ZrBoundsRules {

// One axis of a containment test: -1 outside (or NaN), 1 on a border, 2 strictly inside.
template<typename T>
int axis(T min, T max, T otherMin, T otherMax)
{
    if (!(otherMin >= min) || !(otherMax <= max))
        return -1;
    return (otherMin != min && otherMax != max) ? 2 : 1;
}

inline ZrContainType combine(std::initializer_list<int> axes)
{
    bool border = false;
    for (int a : axes) {
        if (a < 0)
            return NotContained;
        border = border || a == 1;
    }
    return border ? ContainedOnBorder : ContainedInside;
}

} // namespace ZrBoundsRules
