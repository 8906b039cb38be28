#pragma once

#include "ZrCoreExport.h"

#include <QRect>

class QXmlStreamAttributes;

// Geometry read back from stored settings, which are outside input.
namespace ZrStoredGeometry {

// The rectangle of the "x", "y", "width" and "height" attributes: positions kept within
// ±16,777,215 and sizes within 0…16,777,215 (a widget's limits), so that no edge overflows;
// missing or invalid numbers read 0.
ZRCORE_EXPORT QRect rect(const QXmlStreamAttributes &attributes);

} // namespace ZrStoredGeometry
