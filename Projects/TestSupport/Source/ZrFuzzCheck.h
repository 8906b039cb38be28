#pragma once

// For the fuzz targets: an invariant that does not hold names its line and aborts the run.

#include <cstdio>
#include <cstdlib>

inline void ZrFuzzCheck(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
