/*
 * Implements the float point with three coordinates: conversions, hash, text, per-axis extremes
 * and arithmetic with sizes, scales, rotations and transforms. Sizes and rotations act in the xy
 * plane and leave z as it is, while scaling, minimum and maximum cover all three axes. Rotation
 * and transform change the point directly, and their copying twins run them on a temporary.
 */
#include "ZrPoint3F.h"

#include "ZrDimension2F.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrTransformF.h"
#include "ZrPointRotation_p.h"
#include "ZrRotationF.h"
#include "ZrScale3F.h"
#include "ZrPoint2F.h"
#include "ZrPoint3d.h"

#include <QString>

ZrPoint3d ZrPoint3F::toPoint3d() const { return ZrPoint3d(m_x, m_y, m_z); }
// Drops z without any projection, so points that differ only in z become equal.
ZrPoint2F ZrPoint3F::toPoint2F() const { return ZrPoint2F(m_x, m_y); }

unsigned int ZrPoint3F::hash() const
{
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y), ZrHash::hash(m_z)});
}

QString ZrPoint3F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrPoint3F[X: %1, Y: %2, Z: %3]").arg(num(m_x), num(m_y), num(m_z));
}

ZrPoint3F ZrPoint3F::Min(const ZrPoint3F &a, const ZrPoint3F &b)
{
    using ZrMathUtilities::zrmin;
    // Axes are compared independently, so the result may mix its inputs: (1, 5, 0) and (3, 2, 4)
    // give (1, 2, 0).
    return {zrmin(a.m_x, b.m_x), zrmin(a.m_y, b.m_y), zrmin(a.m_z, b.m_z)};
}
ZrPoint3F ZrPoint3F::Min(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c) { return Min(Min(a, b), c); }
ZrPoint3F ZrPoint3F::Min(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c, const ZrPoint3F &d)
{
    return Min(Min(Min(a, b), c), d);
}
ZrPoint3F ZrPoint3F::Max(const ZrPoint3F &a, const ZrPoint3F &b)
{
    using ZrMathUtilities::zrmax;
    return {zrmax(a.m_x, b.m_x), zrmax(a.m_y, b.m_y), zrmax(a.m_z, b.m_z)};
}
ZrPoint3F ZrPoint3F::Max(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c) { return Max(Max(a, b), c); }
ZrPoint3F ZrPoint3F::Max(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c, const ZrPoint3F &d)
{
    return Max(Max(Max(a, b), c), d);
}

namespace {
// The parameter is a copy, which lets the Ref accessor be used without touching the caller's size.
float widthOf(ZrDimension2F d) { return d.getWidthRef(); }
float heightOf(ZrDimension2F d) { return d.getHeightRef(); }
} // namespace

// A size has no depth, so z is carried over unchanged: (1, 2, 7) plus a size of 3 by 4 gives (4,
// 6, 7).
ZrPoint3F ZrPoint3F::operator+(const ZrDimension2F &d) const { return {m_x + widthOf(d), m_y + heightOf(d), m_z}; }
ZrPoint3F ZrPoint3F::operator-(const ZrDimension2F &d) const { return {m_x - widthOf(d), m_y - heightOf(d), m_z}; }
ZrPoint3F &ZrPoint3F::operator+=(const ZrDimension2F &d) { return *this = *this + d; }
ZrPoint3F &ZrPoint3F::operator-=(const ZrDimension2F &d) { return *this = *this - d; }
ZrPoint3F &ZrPoint3F::scale(const ZrScale3F &s) { return *this = scaled(s); }
ZrPoint3F ZrPoint3F::scaled(const ZrScale3F &s) const { return scaled(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

ZrPoint3F &ZrPoint3F::rotate(const ZrRotationF &rotation)
{
    // Within the tolerance nothing is written, so repeated calls with a near-zero angle don't
    // build up rounding errors.
    if (rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        ZrPointRotation::rotate(m_x, m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint3F &ZrPoint3F::rotate(const ZrRotationF &rotation, const ZrPoint3F &center)
{
    // Only the x and y of center are used; its z has no effect, because the axis of rotation runs
    // parallel to z.
    if (rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        ZrPointRotation::rotate(m_x, m_y, center.m_x, center.m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint3F ZrPoint3F::rotated(const ZrRotationF &rotation) const { return ZrPoint3F(*this).rotate(rotation); }
// The rotation runs on a copy, so center may be this same point without changing during the call.
ZrPoint3F ZrPoint3F::rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const { return ZrPoint3F(*this).rotate(rotation, center); }

ZrPoint3F &ZrPoint3F::transform(const ZrTransformF &transform)
{
    // Reads from and writes to this same point, so mapPoint has to allow its two arguments to be
    // one object.
    transform.mapPoint(*this, *this);
    return *this;
}

ZrPoint3F ZrPoint3F::transformed(const ZrTransformF &transform) const { return ZrPoint3F(*this).transform(transform); }
