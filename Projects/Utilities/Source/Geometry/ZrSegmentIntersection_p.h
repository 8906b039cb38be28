#pragma once

#include "ZrIntersectionList.h"
#include "ZrIntersectionType.h"
#include "ZrPoint3d.h"

#include <cmath>

namespace ZrSegmentIntersection {

// Parallel in the XY plane: the cross product is negligible against the two lengths, so the
// test holds at every scale. NaN counts as parallel.
inline bool parallel(double cross, double lengthProduct)
{
    return !(std::fabs(cross) > 1e-12 * lengthProduct);
}

inline bool exactEnd(double v) { return v == 0 || v == 1; }

// The list form shared by segments and rays.
template<typename Compute>
ZrIntersectionType report(ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap, Compute compute)
{
    ZrPoint3d point;
    ZrIntersectionType code = compute(bounded || unbounded ? &point : nullptr);
    if (swap)
        code.swapObjectAB();
    if (bounded) {
        const ZrIntersectionType b = code.getBoundedIntersectionOrContact();
        if (b.getHasIntersectionOrContact())
            bounded->add(point, b);
    }
    if (unbounded) {
        const ZrIntersectionType u = code.getUnboundedIntersectionOrContact();
        if (u.getHasIntersectionOrContact())
            unbounded->add(point, u);
    }
    return code;
}

} // namespace ZrSegmentIntersection
