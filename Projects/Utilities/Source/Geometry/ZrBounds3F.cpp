/*
 * Implements the 3D box: growing it, testing containment, moving, scaling and mapping it, and
 * converting it to other types. Everything that grows the box ends in the add overload for one
 * point, which starts the box on the first point and widens it afterwards. Rotation and
 * transformation go through the eight corners and build a new axis-aligned box around the results.
 * The corners mean nothing while the empty flag is set, which is why many methods test it first.
 */
#include "ZrBounds3F.h"
#include "ZrRectangle3F.h"

#include "ZrBounds.h"
#include "ZrBoundsRules_p.h"
#include "ZrDimension2F.h"
#include "ZrRotationF.h"
#include "ZrScale3F.h"
#include "ZrTransformF.h"
#include "ZrVector3F.h"

#include <QString>

// Measures x and y only; the extent in z is dropped.
ZrDimension2F ZrBounds3F::getSize2F() const
{
    return ZrDimension2F(m_max.getX() - m_min.getX(), m_max.getY() - m_min.getY());
}

ZrVector3F ZrBounds3F::getSize3F() const { return m_max - m_min; }
ZrPoint3F ZrBounds3F::getCenter() const { return m_min + getSize3F() * 0.5f; }

bool ZrBounds3F::hasVolume() const
{
    // A box that is flat in one axis has no volume. The flag must be tested as well, because reset
    // leaves the old corners in place and their size could still be positive.
    const ZrVector3F s = getSize3F();
    return !m_empty && s.getX() > 0 && s.getY() > 0 && s.getZ() > 0;
}

void ZrBounds3F::add(const ZrPoint3F &p)
{
    // The first point becomes both corners, giving a box of zero size that is no longer empty.
    // Taking the minimum with the old corners here would pull stale values into the box.
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    m_min = ZrPoint3F::Min(m_min, p);
    m_max = ZrPoint3F::Max(m_max, p);
}

void ZrBounds3F::add(const ZrBounds3F &o)
{
    // Empty bounds still hold corner values, which must not widen this box. For filled ones the
    // two opposite corners are enough, as both boxes follow the axes.
    if (o.m_empty)
        return;
    add(o.m_min);
    add(o.m_max);
}

// The two points may be any pair of opposite corners, since each axis is sorted by itself. The
// result is never empty, even when both points are equal.
ZrBounds3F ZrBounds3F::FromPositions(const ZrPoint3F &a, const ZrPoint3F &b)
{
    ZrBounds3F r;
    r.m_min = ZrPoint3F::Min(a, b);
    r.m_max = ZrPoint3F::Max(a, b);
    r.m_empty = false;
    return r;
}

ZrContainType ZrBounds3F::contains(const ZrBounds3F &o) const
{
    if (m_empty || o.m_empty)
        return NotContained;
    using ZrBoundsRules::axis;
    // The worst axis decides. With 0 to 10 in each axis, an inner range of 2 to 8 scores 2, 2 to
    // 10 scores 1 and makes the answer ContainedOnBorder, and 2 to 11 scores -1 and makes it
    // NotContained.
    return ZrBoundsRules::combine({axis(m_min.getX(), m_max.getX(), o.m_min.getX(), o.m_max.getX()),
                                   axis(m_min.getY(), m_max.getY(), o.m_min.getY(), o.m_max.getY()),
                                   axis(m_min.getZ(), m_max.getZ(), o.m_min.getZ(), o.m_max.getZ())});
}

void ZrBounds3F::translate(const ZrPoint3F &p) { translate(p.getX(), p.getY(), p.getZ()); }
void ZrBounds3F::translate(const ZrVector3F &v) { translate(v.getX(), v.getY(), v.getZ()); }

void ZrBounds3F::translate(float dx, float dy, float dz)
{
    m_min.translate(dx, dy, dz);
    m_max.translate(dx, dy, dz);
}

void ZrBounds3F::scale(const ZrScale3F &s) { scale(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

void ZrBounds3F::scale(float x, float y, float z)
{
    // A negative factor swaps the order of the corners: 1 and 3 scaled by -1 become -1 and -3,
    // which FromPositions sorts again. It also clears the empty flag, so empty bounds have to be
    // kept out.
    if (!m_empty)
        *this = FromPositions(m_min.scaled(x, y, z), m_max.scaled(x, y, z));
}

ZrBounds3F ZrBounds3F::scaled(const ZrScale3F &s) const { return scaled(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

ZrBounds3F ZrBounds3F::scaled(float x, float y, float z) const
{
    ZrBounds3F b(*this);
    b.scale(x, y, z);
    return b;
}

// Rebuilds the box from scratch, so the previous extent has no influence. The first element is
// read without a check: count must be at least 1.
void ZrBounds3F::setCorners(const ZrPoint3F *corners, int count)
{
    m_min = m_max = corners[0];
    m_empty = false;
    for (int i = 1; i < count; ++i)
        add(corners[i]);
}

namespace {
// The three low bits of the index choose between a and b for x, y and z. Index 5, binary 101,
// takes x from b, y from a and z from b.
void boxCorners(const ZrPoint3F &a, const ZrPoint3F &b, ZrPoint3F (&corners)[8])
{
    for (int i = 0; i < 8; ++i)
        corners[i] = ZrPoint3F(i & 1 ? b.getX() : a.getX(), i & 2 ? b.getY() : a.getY(), i & 4 ? b.getZ() : a.getZ());
}
} // namespace

void ZrBounds3F::rotate(const ZrRotationF &rotation, const ZrPoint3F &center)
{
    if (m_empty || !rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        return;
    // After a turn, any corner may be the outermost one, so two are not enough. The new box
    // encloses the turned one and can be larger: a square of side 1 turned by 45 degrees and back
    // ends up with side 2.
    ZrPoint3F corners[8];
    boxCorners(m_min, m_max, corners);
    for (ZrPoint3F &c : corners)
        c.rotate(rotation, center);
    setCorners(corners, 8);
}

ZrBounds3F ZrBounds3F::rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const
{
    ZrBounds3F b(*this);
    b.rotate(rotation, center);
    return b;
}

void ZrBounds3F::transform(const ZrTransformF &transform)
{
    if (m_empty)
        return;
    ZrPoint3F corners[8];
    boxCorners(m_min, m_max, corners);
    for (ZrPoint3F &c : corners)
        transform.mapPoint(c, c);
    setCorners(corners, 8);
}

ZrBounds3F ZrBounds3F::transformed(const ZrTransformF &transform) const
{
    ZrBounds3F b(*this);
    b.transform(transform);
    return b;
}

ZrBounds ZrBounds3F::toBounds() const
{
    // Without the test, leftover corners of an empty box would come out as a real one.
    return m_empty ? ZrBounds::EMPTY : ZrBounds::fromPositions(m_min.toPoint3d(), m_max.toPoint3d());
}

QString ZrBounds3F::toString() const
{
    return QStringLiteral("ZrBounds3F[Min: %1, Max: %2, Empty: %3]")
        .arg(m_min.toString(), m_max.toString(), m_empty ? QStringLiteral("true") : QStringLiteral("false"));
}

void ZrBounds3F::add(const ZrRectangle3F &r)
{
    add(r.getPosition());
    add(ZrPoint3F(r.getMaxX(), r.getMaxY(), r.getMaxZ()));
}

ZrBounds3F ZrBounds3F::FromRectangle(const ZrRectangle3F &r)
{
    ZrBounds3F b;
    b.add(r);
    return b;
}

ZrRectangle3F ZrBounds3F::toRectangle() const
{
    if (m_empty)
        return ZrRectangle3F();
    return ZrRectangle3F::FromPositions(m_min, m_max, false);
}
