#pragma once

#include "ZrUtilitiesExport.h"

#include <functional>

// Ready-made rules for the closest-position searches: (candidate, best so far) -> take it.
namespace ZrDistanceCompare {

using Function = std::function<bool(double, double)>;

// a < b
ZRUTILITIES_EXPORT extern const Function LESS_THAN;
// b - a >= 1
ZRUTILITIES_EXPORT extern const Function LESS_THAN__DELTA_ONE;

} // namespace ZrDistanceCompare
