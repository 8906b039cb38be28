/*
 * Implements the float point's conversions, text, hash, per-axis extremes and arithmetic with
 * sizes, scales, rotations and transforms. For rotations and transforms the in-place method does
 * the work and the copying twin runs it on a temporary; for sizes and scales the copying form
 * computes and the in-place form assigns its result. The two coordinates are the only state, and
 * no method here rejects a value.
 */
#include "ZrPoint2F.h"

#include "ZrGeometryInt_p.h"
#include "ZrDimension2F.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrTransformF.h"
#include "ZrPointRotation_p.h"
#include "ZrRotationF.h"
#include "ZrScale2F.h"
#include "ZrPoint2d.h"

#include <QString>

QPoint ZrPoint2F::toQPoint() const
{
    // Each axis drops its fraction separately, so (2.9, -1.7) becomes (2, -1).
    return QPoint(ZrGeometryInt::truncated(m_x), ZrGeometryInt::truncated(m_y));
}

ZrPoint2d ZrPoint2F::toPoint2d() const { return ZrPoint2d(m_x, m_y); }

unsigned int ZrPoint2F::hash() const
{
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y)});
}

QString ZrPoint2F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrPoint2F[X: %1, Y: %2]").arg(num(m_x), num(m_y));
}

ZrPoint2F ZrPoint2F::Min(const ZrPoint2F &a, const ZrPoint2F &b)
{
    // Each axis is chosen separately, so the result can be a point that was not passed in: (1, 5)
    // and (3, 2) give (1, 2).
    return {ZrMathUtilities::zrmin(a.m_x, b.m_x), ZrMathUtilities::zrmin(a.m_y, b.m_y)};
}
ZrPoint2F ZrPoint2F::Min(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c) { return Min(Min(a, b), c); }
ZrPoint2F ZrPoint2F::Min(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c, const ZrPoint2F &d)
{
    return Min(Min(Min(a, b), c), d);
}
ZrPoint2F ZrPoint2F::Max(const ZrPoint2F &a, const ZrPoint2F &b)
{
    return {ZrMathUtilities::zrmax(a.m_x, b.m_x), ZrMathUtilities::zrmax(a.m_y, b.m_y)};
}
ZrPoint2F ZrPoint2F::Max(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c) { return Max(Max(a, b), c); }
ZrPoint2F ZrPoint2F::Max(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c, const ZrPoint2F &d)
{
    return Max(Max(Max(a, b), c), d);
}

namespace {
// Takes the size by value, so the Ref accessor works on a private copy and the caller's object
// stays untouched.
float widthOf(ZrDimension2F d) { return d.getWidthRef(); }
float heightOf(ZrDimension2F d) { return d.getHeightRef(); }
} // namespace

ZrPoint2F ZrPoint2F::operator+(const ZrDimension2F &d) const { return {m_x + widthOf(d), m_y + heightOf(d)}; }
ZrPoint2F ZrPoint2F::operator-(const ZrDimension2F &d) const { return {m_x - widthOf(d), m_y - heightOf(d)}; }
ZrPoint2F &ZrPoint2F::operator+=(const ZrDimension2F &d) { return *this = *this + d; }
ZrPoint2F &ZrPoint2F::operator-=(const ZrDimension2F &d) { return *this = *this - d; }
ZrPoint2F &ZrPoint2F::scale(const ZrScale2F &s) { return *this = scaled(s); }
ZrPoint2F ZrPoint2F::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }

ZrPoint2F &ZrPoint2F::rotate(const ZrRotationF &rotation)
{
    // Skipping tiny angles leaves the coordinates exactly as they were and avoids asking for the
    // cosine and sine.
    if (rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        ZrPointRotation::rotate(m_x, m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint2F &ZrPoint2F::rotate(const ZrRotationF &rotation, const ZrPoint2F &center)
{
    if (rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        ZrPointRotation::rotate(m_x, m_y, center.m_x, center.m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint2F ZrPoint2F::rotated(const ZrRotationF &rotation) const { return ZrPoint2F(*this).rotate(rotation); }
// Working on a copy keeps center fixed even when the caller passes this very point as the center.
ZrPoint2F ZrPoint2F::rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const { return ZrPoint2F(*this).rotate(rotation, center); }

ZrPoint2F &ZrPoint2F::transform(const ZrTransformF &transform)
{
    // The point is both source and destination, so this relies on mapPoint accepting one object in
    // both roles.
    transform.mapPoint(*this, *this);
    return *this;
}

ZrPoint2F ZrPoint2F::transformed(const ZrTransformF &transform) const { return ZrPoint2F(*this).transform(transform); }
