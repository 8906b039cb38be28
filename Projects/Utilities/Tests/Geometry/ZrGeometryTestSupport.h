#pragma once

#include "ZrPoint3d.h"
#include "ZrRotation.h"

#include <limits>
#include <string>

// Helpers that several geometry tests use, defined once so that the test files can share a
// batch of the unity build.
namespace ZrGeometryTest {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

inline ZrRotation deg(double d) { return ZrRotation::fromDegree(d); }

inline std::string text(const ZrPoint3d &p) { return p.toString().toStdString(); }

} // namespace ZrGeometryTest
