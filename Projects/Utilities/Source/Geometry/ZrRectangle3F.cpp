/*
 * Builds, clips, turns and maps boxes held as a position and a signed size. Clipping and point
 * tests first bring negative sizes into min/max order through normalized(), while translate and
 * scale work on the raw fields. Rotating and mapping move the eight corners and collect them in a
 * ZrBounds3F, whose rectangle becomes the new box.
 */
#include "ZrRectangle3F.h"

#include "ZrBounds3F.h"
#include "ZrDimension.h"
#include "ZrMathUtilities.h"
#include "ZrRectangle.h"
#include "ZrRotationF.h"
#include "ZrScale3F.h"
#include "ZrTransformF.h"

#include <QString>

#include <algorithm>

namespace {

// The negated range test turns a NaN into NotContained. When lower equals upper, a matching value
// is on the border, so a flat axis never reports ContainedInside.
ZrContainType axisContains(float lower, float upper, float v)
{
    if (!(v >= lower && v <= upper))
        return NotContained;
    return v == lower || v == upper ? ContainedOnBorder : ContainedInside;
}

} // namespace

// Without normalize, p1 stays the position and the size keeps its sign: x from 5 to 2 gives x 5,
// width -3. With it the same pair gives x 2, width 3.
ZrRectangle3F ZrRectangle3F::FromPositions(const ZrPoint3F &p1, const ZrPoint3F &p2, bool normalize)
{
    if (!normalize)
        return {p1.getX(), p1.getY(), p1.getZ(), p2.getX() - p1.getX(), p2.getY() - p1.getY(), p2.getZ() - p1.getZ()};
    const ZrPoint3F min = ZrPoint3F::Min(p1, p2), max = ZrPoint3F::Max(p1, p2);
    return {min.getX(), min.getY(), min.getZ(), max.getX() - min.getX(), max.getY() - min.getY(),
            max.getZ() - min.getZ()};
}

ZrRectangle3F ZrRectangle3F::FromMinMax(float minX, float minY, float minZ, float maxX, float maxY, float maxZ,
                                        bool normalize)
{
    return FromPositions(ZrPoint3F(minX, minY, minZ), ZrPoint3F(maxX, maxY, maxZ), normalize);
}

ZrRectangle3F ZrRectangle3F::FromBounds(const ZrBounds3F &bounds) { return bounds.toRectangle(); }

ZrRectangle3F &ZrRectangle3F::translate(float dx, float dy, float dz)
{
    m_x += dx;
    m_y += dy;
    m_z += dz;
    return *this;
}

ZrRectangle3F &ZrRectangle3F::scale(const ZrScale3F &s) { return scale(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

// Scales about the origin, since the position is multiplied too. A factor of -1 turns x 2, width 3
// into x -2, width -3.
ZrRectangle3F &ZrRectangle3F::scale(float sx, float sy, float sz)
{
    m_x *= sx, m_width *= sx;
    m_y *= sy, m_height *= sy;
    m_z *= sz, m_depth *= sz;
    return *this;
}

ZrRectangle3F ZrRectangle3F::normalized() const
{
    ZrRectangle3F r(*this);
    if (m_width < 0)
        r.m_x = m_x + m_width, r.m_width = -m_width;
    if (m_height < 0)
        r.m_y = m_y + m_height, r.m_height = -m_height;
    if (m_depth < 0)
        r.m_z = m_z + m_depth, r.m_depth = -m_depth;
    return r;
}

ZrContainType ZrRectangle3F::contains(const ZrPoint3F &p) const
{
    const ZrRectangle3F n = isNormalized() ? *this : normalized();
    const ZrContainType c[3] = {axisContains(n.getMinX(), n.getMaxX(), p.getX()),
                                axisContains(n.getMinY(), n.getMaxY(), p.getY()),
                                axisContains(n.getMinZ(), n.getMaxZ(), p.getZ())};
    if (c[0] == NotContained || c[1] == NotContained || c[2] == NotContained)
        return NotContained;
    // Picks the enumerator with the lowest numeric value, so a mix of border and inside axes
    // depends on the order of ZrContainType.
    return std::min({c[0], c[1], c[2]});
}

ZrContainType ZrRectangle3F::contains(const ZrRectangle3F &o) const { return toBounds().contains(o.toBounds()); }

ZrRectangle3F ZrRectangle3F::intersected(const ZrRectangle3F &o) const
{
    const ZrRectangle3F a = normalized(), b = o.normalized();
    const float minX = ZrMathUtilities::zrmax(a.getMinX(), b.getMinX());
    const float minY = ZrMathUtilities::zrmax(a.getMinY(), b.getMinY());
    const float minZ = ZrMathUtilities::zrmax(a.getMinZ(), b.getMinZ());
    const float maxX = ZrMathUtilities::zrmin(a.getMaxX(), b.getMaxX());
    const float maxY = ZrMathUtilities::zrmin(a.getMaxY(), b.getMaxY());
    const float maxZ = ZrMathUtilities::zrmin(a.getMaxZ(), b.getMaxZ());
    // Strict comparison keeps boxes that just touch; a gap on one axis is enough to return the
    // zero box at the origin.
    if (minX > maxX || minY > maxY || minZ > maxZ)
        return EMPTY();
    return FromMinMax(minX, minY, minZ, maxX, maxY, maxZ, false);
}

namespace {

// Needs room for eight points in out. z changes fastest and x slowest, so index 4 is the first
// corner at getMaxX().
void corners(const ZrRectangle3F &r, ZrPoint3F *out)
{
    int i = 0;
    for (float x : {r.getMinX(), r.getMaxX()})
        for (float y : {r.getMinY(), r.getMaxY()})
            for (float z : {r.getMinZ(), r.getMaxZ()})
                out[i++] = ZrPoint3F(x, y, z);
}

} // namespace

// An angle within 1e-6 radians of zero returns the box untouched, negative sizes included.
// Otherwise the result encloses the turned corners and can grow: a square of side 1 in the plane
// of the turn becomes about 1.414 wide after 45 degrees.
ZrRectangle3F ZrRectangle3F::rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const
{
    if (!rotation.getIsRotating(1e-6f))
        return *this;
    ZrPoint3F c[8];
    corners(*this, c);
    ZrBounds3F bounds;
    for (ZrPoint3F &p : c)
        bounds.add(p.rotate(rotation, center));
    return bounds.toRectangle();
}

// Turns just the position corner about center; the size stays, so the box is moved without being
// enlarged.
ZrRectangle3F &ZrRectangle3F::rotatePosition(const ZrRotationF &rotation, const ZrPoint3F &center)
{
    if (rotation.getIsRotating(1e-6f))
        setPosition(getPosition().rotated(rotation, center));
    return *this;
}

ZrRectangle3F ZrRectangle3F::rotatedPosition(const ZrRotationF &rotation, const ZrPoint3F &center) const
{
    return ZrRectangle3F(*this).rotatePosition(rotation, center);
}

ZrRectangle3F ZrRectangle3F::transformed(const ZrTransformF &transform) const
{
    ZrPoint3F c[8];
    corners(*this, c);
    ZrBounds3F bounds;
    for (const ZrPoint3F &p : c) {
        ZrPoint3F m(ZrPoint3F::Uninitialized);
        transform.mapPoint(p, m);
        bounds.add(m);
    }
    return bounds.toRectangle();
}

ZrBounds3F ZrRectangle3F::toBounds() const { return ZrBounds3F::FromRectangle(*this); }

ZrRectangle ZrRectangle3F::toRectangle() const
{
    return ZrRectangle(ZrPoint3d(m_x, m_y, m_z), ZrDimension(m_width, m_height));
}

QString ZrRectangle3F::toString() const
{
    return QStringLiteral("ZrRectangle3F[Position: %1, Size: %2]").arg(getPosition().toString()).arg(getSize().toString());
}
