#pragma once

#include "ZrCoreExport.h"

// Conversions between degrees and the integer angle unit of the older product generation, in
// which a full turn is 20000. They are not inverse to each other: win2deg(deg2win(x)) is about
// 360 - x.
extern "C" {
ZRCORE_EXPORT int deg2win(double degrees);
ZRCORE_EXPORT double win2deg(int angle);
}
