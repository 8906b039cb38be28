/*
 * Supplies the ZrVector3F members that depend on complete point, rotation, scale, transform or
 * other vector types. Each returns a converted or computed value, except scale() and transform(),
 * which overwrite the vector and have the const partners scaled() and transformed(). The shared
 * arithmetic for normalising, angles and clamping comes from ZrVectorMath.
 */
#include "ZrVector3F.h"

#include "ZrGeometryText_p.h"
#include "ZrPoint3F.h"
#include "ZrRotationF.h"
#include "ZrScale3F.h"
#include "ZrTransformF.h"
#include "ZrVector2F.h"
#include "ZrVector3d.h"
#include "ZrVectorMath_p.h"

// Drops z, so going back to three dimensions needs a z from elsewhere, as ZrVector2F::toVector3F()
// asks for.
ZrVector2F ZrVector3F::toVector2F() const { return ZrVector2F(m_x, m_y); }
ZrVector3d ZrVector3F::toVector3d() const { return ZrVector3d(m_x, m_y, m_z); }

ZrVector3F ZrVector3F::normalized() const { return ZrVectorMath::normalized(*this, lengthSq(true)); }

float ZrVector3F::angleBetweenInRadian(const ZrVector3F &o) const
{
    return ZrVectorMath::angleBetween(dot(o), length(), o.length());
}

ZrVector3F ZrVector3F::clamped(const ZrVector3F &min, const ZrVector3F &max) const
{
    using ZrVectorMath::clampComponent;
    // Each axis is limited on its own, so min and max act as opposite corners of a box, and
    // clamping can change the vector's direction.
    return {clampComponent(m_x, min.m_x, max.m_x), clampComponent(m_y, min.m_y, max.m_y),
            clampComponent(m_z, min.m_z, max.m_z)};
}

QString ZrVector3F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrVector3F[X: %1, Y: %2, Z: %3]").arg(num(m_x), num(m_y), num(m_z));
}

ZrPoint3F ZrVector3F::toPoint() const { return ZrPoint3F(m_x, m_y, m_z); }

void ZrVector3F::scale(const ZrScale3F &s) { *this = scaled(s); }
ZrVector3F ZrVector3F::scaled(const ZrScale3F &s) const { return scaled(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

ZrVector3F ZrVector3F::FromAngle(const ZrRotationF &rotation) { return rotation.toVector3F(); }
ZrVector3F ZrVector3F::FromAngleInDegree(float degree) { return ZrRotationF::FromDegree(degree).toVector3F(); }
ZrVector3F ZrVector3F::FromAngleInRadian(float radian) { return ZrRotationF::FromRadian(radian).toVector3F(); }
ZrRotationF ZrVector3F::angle() const { return ZrRotationF::FromRadian(angleInRadian()); }
// Wraps the result of angleBetweenInRadian() in a rotation, so both functions describe the same
// angle.
ZrRotationF ZrVector3F::angleBetween(const ZrVector3F &o) const { return ZrRotationF::FromRadian(angleBetweenInRadian(o)); }

ZrVector3F &ZrVector3F::transform(const ZrTransformF &transform)
{
    // Input and output are the same object, so mapVector() must finish reading the components it
    // needs before it writes.
    transform.mapVector(*this, *this);
    return *this;
}

// Works on a temporary copy; the reference returned by transform() is copied into the result
// before that temporary ends.
ZrVector3F ZrVector3F::transformed(const ZrTransformF &transform) const { return ZrVector3F(*this).transform(transform); }
