#pragma once

#include "ZrDistanceCompare.h"
#include "ZrMathUtilities.h"

namespace ZrPointSearch {

// The first point is always taken; the filter sees squared distances, the caller gets the
// plain distance. Stops at a distance of 0.
template<typename P, typename DistanceSq>
bool closest(const P *points, unsigned int count, unsigned int &index, P &position, double &distance,
             const ZrDistanceCompare::Function &filter, DistanceSq distanceSq)
{
    if (!points || count == 0 || !filter)
        return false;
    distance = -1;
    for (unsigned int i = 0; i < count; ++i) {
        const double d = distanceSq(points[i]);
        if (distance < 0 || filter(d, distance)) {
            index = i;
            position = points[i];
            distance = d;
            if (d == 0)
                break;
        }
    }
    distance = ZrMathUtilities::sqrt(distance);
    return true;
}

// Equal distances keep the earlier point.
template<typename P, typename DistanceSq>
bool farthest(const P *points, unsigned int count, P &position, double &distance, DistanceSq distanceSq)
{
    if (!points || count == 0)
        return false;
    double best = -1;
    distance = -1;
    for (unsigned int i = 0; i < count; ++i) {
        const double d = distanceSq(points[i]);
        if (best < 0 || best < d) {
            position = points[i];
            best = d;
        }
    }
    distance = ZrMathUtilities::sqrt(best);
    return true;
}

} // namespace ZrPointSearch
