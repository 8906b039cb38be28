#pragma once

#include "ZrUtilitiesExport.h"

namespace ZrMathUtilities {

// Which batch forms run: the scalar ones, the SSE4.1 ones, or SSE4.1 and the four-lane AVX ones.
enum class DispatchLevel { Scalar, Sse41, Avx };

// The best level this processor (and its operating system) allows.
ZRUTILITIES_EXPORT DispatchLevel bestDispatchLevel();
// Sets the batch forms of a level; tests use it to run every path. Not thread-safe.
ZRUTILITIES_EXPORT void selectDispatch(DispatchLevel level);

} // namespace ZrMathUtilities
