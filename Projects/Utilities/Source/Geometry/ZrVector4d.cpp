/*
 * Normalises four-component vectors and measures the angle between them through the ZrVectorMath
 * templates.
 */
#include "ZrVector4d.h"

#include "ZrVectorMath_p.h"

ZrVector4d ZrVector4d::normalized() const { return ZrVectorMath::normalized(*this, lengthSq()); }

double ZrVector4d::angleBetweenInRadian(const ZrVector4d &o) const
{
    return ZrVectorMath::angleBetween(dot(o), length(), o.length());
}
