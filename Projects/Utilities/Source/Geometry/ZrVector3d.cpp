/*
 * Implements the parts of the double vector that need other geometry types: conversions, rotation,
 * scaling, transforms, hashing and text. Normalising, angles, clamping and the parallel test are
 * passed on to the shared templates in ZrVectorMath, which fix how zero vectors and rounding are
 * handled. Angle results are computed in radians first and then wrapped in a ZrRotation.
 */
#include "ZrVector3d.h"

#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrParallelity.h"
#include "ZrPoint3d.h"
#include "ZrQuaternion.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrTransform.h"
#include "ZrVector2d.h"
#include "ZrVector3F.h"
#include "ZrVectorMath_p.h"

#include <utility>

void ZrVector3d::swap(ZrVector3d &o)
{
    // std::swap works through construction and assignment, not through this member, so there is no
    // recursion.
    std::swap(*this, o);
}

ZrVector2d ZrVector3d::toVector2d() const { return ZrVector2d(m_x, m_y); }
// The casts make the narrowing explicit; a float keeps only about seven significant digits.
ZrVector3F ZrVector3d::toVector3F() const { return ZrVector3F(float(m_x), float(m_y), float(m_z)); }

// Counts z in the length: (3, 0, 4) has squared length 25 and becomes (0.6, 0, 0.8). The zero
// vector comes back unchanged.
ZrVector3d ZrVector3d::normalized() const { return ZrVectorMath::normalized(*this, lengthSq(true)); }

double ZrVector3d::angleBetweenInRadian(const ZrVector3d &o) const
{
    return ZrVectorMath::angleBetween(dot(o), length(), o.length());
}

ZrVector3d ZrVector3d::clamped(const ZrVector3d &min, const ZrVector3d &max) const
{
    using ZrVectorMath::clampComponent;
    // The minimum is tested first, so with crossed bounds min = 5 and max = 1 a value of 3 becomes
    // 5 while 7 becomes 1. A NaN component fails both tests and passes through.
    return {clampComponent(m_x, min.m_x, max.m_x), clampComponent(m_y, min.m_y, max.m_y),
            clampComponent(m_z, min.m_z, max.m_z)};
}

ZrVector3d ZrVector3d::clampedMin(const ZrVector3d &o) const
{
    using ZrMathUtilities::zrmax;
    return {zrmax(m_x, o.m_x), zrmax(m_y, o.m_y), zrmax(m_z, o.m_z)};
}

ZrVector3d ZrVector3d::clampedMax(const ZrVector3d &o) const
{
    using ZrMathUtilities::zrmin;
    return {zrmin(m_x, o.m_x), zrmin(m_y, o.m_y), zrmin(m_z, o.m_z)};
}

ZrVector3d ZrVector3d::rounded(ZrRounding mode, int decimals) const
{
    using ZrMathUtilities::Round;
    return {Round(m_x, mode, decimals), Round(m_y, mode, decimals), Round(m_z, mode, decimals)};
}

ZrVector3d ZrVector3d::converted(const ZrUnit &from, const ZrUnit &to, bool *ok) const
{
    return {ZrUnit::Convert(from, to, m_x, ok), ZrUnit::Convert(from, to, m_y, ok), ZrUnit::Convert(from, to, m_z, ok)};
}

unsigned int ZrVector3d::hash() const
{
    // Hashes the same three components that operator== compares.
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y), ZrHash::hash(m_z)});
}

QString ZrVector3d::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrVector3d[X: %1, Y: %2, Z: %3]").arg(num(m_x), num(m_y), num(m_z));
}

ZrPoint3d ZrVector3d::toPoint() const { return ZrPoint3d(m_x, m_y, m_z); }
ZrVector3d ZrVector3d::operator+(const ZrPoint3d &p) const { return {m_x + p.getX(), m_y + p.getY(), m_z + p.getZ()}; }
ZrVector3d ZrVector3d::operator-(const ZrPoint3d &p) const { return {m_x - p.getX(), m_y - p.getY(), m_z - p.getZ()}; }
ZrVector3d &ZrVector3d::operator+=(const ZrPoint3d &p) { return *this = *this + p; }
ZrVector3d &ZrVector3d::operator-=(const ZrPoint3d &p) { return *this = *this - p; }

ZrVector3d &ZrVector3d::scale(const ZrScale &s) { return *this = scaled(s); }
ZrVector3d ZrVector3d::scaled(const ZrScale &s) const
{
    return {m_x * s.getScaleX(), m_y * s.getScaleY(), m_z * s.getScaleZ()};
}

ZrVector3d ZrVector3d::fromAngle(const ZrRotation &rotation) { return rotation.toVector3d(); }
ZrVector3d ZrVector3d::fromAngleInDegree(double degree) { return ZrRotation::fromDegree(degree).toVector3d(); }
ZrVector3d ZrVector3d::fromAngleInRadian(double radian) { return ZrRotation::fromRadian(radian).toVector3d(); }
// Uses only x and y, as angleInRadian does.
ZrRotation ZrVector3d::angle() const { return ZrRotation::fromRadian(angleInRadian()); }
ZrRotation ZrVector3d::angleBetween(const ZrVector3d &o) const { return ZrRotation::fromRadian(angleBetweenInRadian(o)); }

ZrParallelity ZrVector3d::getIsParallelTo(const ZrVector3d &other, const ZrRotation &tolerance) const
{
    // Normalising both sides makes the dot product the cosine of the angle. With a tolerance of 10
    // degrees the margin is 1 - 0.985 = 0.015, so directions 5 degrees apart (0.996) count as
    // Parallel and 175 degrees apart (-0.996) as AntiParallel. A zero vector gives 0 and hence
    // NotParallel.
    return ZrVectorMath::parallelity(normalized().dot(other.normalized()), tolerance);
}

ZrVector3d ZrVector3d::operator*(const ZrQuaternion &q) const
{
    const double x = q.getX(), y = q.getY(), z = q.getZ(), w = q.getW();
    const double vx = m_x, vy = m_y, vz = m_z;
    // The doubled products are the off-diagonal terms of the rotation matrix. A quarter turn about
    // z has w = z = 0.707, so wz2 is 1 while ww and zz are 0.5 and cancel: (1, 0, 0) becomes (0,
    // 1, 0).
    const double xy2 = x * y + x * y, xz2 = x * z + x * z, yz2 = y * z + y * z;
    const double wx2 = w * x + w * x, wy2 = w * y + w * y, wz2 = w * z + w * z;
    const double xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    return {vz * wy2 + vx * ww - vy * wz2 + vx * xx + vy * xy2 + vz * xz2 - vx * zz - vx * yy,
            vx * xy2 + vy * yy + vz * yz2 + vx * wz2 - vy * zz + vy * ww - vz * wx2 - vy * xx,
            vx * xz2 + vy * yz2 + vz * zz - vx * wy2 - vz * yy + vy * wx2 - vz * xx + vz * ww};
}

ZrVector3d &ZrVector3d::transform(const ZrTransform &transform)
{
    // Source and destination are the same object here, so mapVector has to read the components it
    // needs before overwriting them.
    transform.mapVector(*this, *this);
    return *this;
}

// Transforms a temporary copy, leaving this vector as it is.
ZrVector3d ZrVector3d::transformed(const ZrTransform &transform) const { return ZrVector3d(*this).transform(transform); }
