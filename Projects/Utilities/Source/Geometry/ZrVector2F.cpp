/*
 * Supplies the ZrVector2F members that need the full definition of rotation, scale, point or
 * transform types, which the header only forward declares. Most are thin conversions, and the
 * angle and normalising work is delegated to ZrVectorMath.
 */
#include "ZrVector2F.h"

#include "ZrGeometryText_p.h"
#include "ZrPoint2F.h"
#include "ZrRotationF.h"
#include "ZrScale2F.h"
#include "ZrTransformF.h"
#include "ZrVector2d.h"
#include "ZrVector3F.h"
#include "ZrVectorMath_p.h"

ZrVector2d ZrVector2F::toVector2d() const { return ZrVector2d(m_x, m_y); }
ZrVector3F ZrVector2F::toVector3F(float z) const { return ZrVector3F(m_x, m_y, z); }

ZrVector2F ZrVector2F::normalized() const { return ZrVectorMath::normalized(*this, lengthSq()); }

float ZrVector2F::angleBetweenInRadian(const ZrVector2F &o) const
{
    // Passes the dot product and both lengths, since the cosine of the angle is dot / (length *
    // length). A zero vector makes that product 0.
    return ZrVectorMath::angleBetween(dot(o), length(), o.length());
}

QString ZrVector2F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrVector2F[X: %1, Y: %2]").arg(num(m_x), num(m_y));
}

ZrPoint2F ZrVector2F::toPoint() const { return ZrPoint2F(m_x, m_y); }

void ZrVector2F::scale(const ZrScale2F &s) { *this = scaled(s); }
ZrVector2F ZrVector2F::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }

ZrVector2F ZrVector2F::FromAngle(const ZrRotationF &rotation) { return rotation.toVector2F(); }
ZrVector2F ZrVector2F::FromAngleInDegree(float degree) { return ZrRotationF::FromDegree(degree).toVector2F(); }
ZrVector2F ZrVector2F::FromAngleInRadian(float radian) { return ZrRotationF::FromRadian(radian).toVector2F(); }
ZrRotationF ZrVector2F::angle() const { return ZrRotationF::FromRadian(angleInRadian()); }

ZrVector2F &ZrVector2F::transform(const ZrTransformF &transform)
{
    // The vector is both input and output, so this relies on mapVector() reading both components
    // before writing either.
    transform.mapVector(*this, *this);
    return *this;
}

// Transforms a temporary copy, so this vector keeps its value.
ZrVector2F ZrVector2F::transformed(const ZrTransformF &transform) const { return ZrVector2F(*this).transform(transform); }
