/*
 * Supplies the ZrVector2d members that need complete rotation, point or other vector types, mostly
 * as one-line conversions, with the angle, normalising and parallelism work passed to
 * ZrVectorMath.
 */
#include "ZrVector2d.h"

#include "ZrParallelity.h"
#include "ZrPoint3d.h"
#include "ZrRotation.h"
#include "ZrVector2F.h"
#include "ZrVector3d.h"
#include "ZrVectorMath_p.h"

ZrVector3d ZrVector2d::toVector3d(double z) const { return ZrVector3d(m_x, m_y, z); }
// Narrowing to float loses precision, so converting back need not give the same vector.
ZrVector2F ZrVector2d::toVector2F() const { return ZrVector2F(float(m_x), float(m_y)); }

void ZrVector2d::normalize() { *this = normalized(); }
ZrVector2d ZrVector2d::normalized() const { return ZrVectorMath::normalized(*this, lengthSq()); }

double ZrVector2d::angleBetweenInRadian(const ZrVector2d &o) const
{
    // The dot product is scaled by both lengths, which is why they are passed along with it.
    return ZrVectorMath::angleBetween(dot(o), length(), o.length());
}

ZrPoint3d ZrVector2d::toPoint(double z) const { return ZrPoint3d(m_x, m_y, z); }

ZrVector2d ZrVector2d::fromAngle(const ZrRotation &rotation) { return rotation.toVector2d(); }
ZrVector2d ZrVector2d::fromAngleInDegree(double degree) { return ZrRotation::fromDegree(degree).toVector2d(); }
ZrVector2d ZrVector2d::fromAngleInRadian(double radian) { return ZrRotation::fromRadian(radian).toVector2d(); }
ZrRotation ZrVector2d::angle() const { return ZrRotation::fromRadian(angleInRadian()); }

ZrParallelity ZrVector2d::getIsParallelTo(const ZrVector2d &other, const ZrRotation &tolerance) const
{
    // Both vectors are normalised first, so their dot product is the cosine of the angle between
    // them and their lengths do not influence the verdict.
    return ZrVectorMath::parallelity(normalized().dot(other.normalized()), tolerance);
}
