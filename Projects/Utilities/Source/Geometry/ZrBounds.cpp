/*
 * Grows, moves, compares and converts a box held as two corners and an empty flag. Nearly all
 * growth ends in add() for a point, which sets both corners on the first point and widens them
 * afterwards. Operations that could swap or tilt the corners rebuild the box through fromPositions
 * or setCorners, so that min stays at or below max. The const variants copy the box and run the
 * changing method on the copy. While the box is empty the corners carry no meaning, so methods
 * test the flag before relying on them.
 */
#include "ZrBounds.h"
#include "ZrRectangle.h"

#include "ZrBounds2F.h"
#include "ZrBounds3F.h"
#include "ZrBoundsRules_p.h"
#include "ZrDimension.h"
#include "ZrGeometryInt_p.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrPolygon.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrTransform.h"
#include "ZrVector3d.h"

#include <QString>

ZrDimension ZrBounds::getSize() const { return ZrDimension(getWidth(), getHeight()); }
ZrVector3d ZrBounds::getSize3d() const { return ZrVector3d(getWidth(), getHeight(), getDepth()); }
ZrPoint3d ZrBounds::getCenter() const { return m_min + getSize3d() * 0.5; }

void ZrBounds::add(const ZrPoint3d &p)
{
    // The first point replaces both corners outright. reset() only raises the flag, so old corners
    // may still be stored and must not be merged.
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    ZrMathUtilities::zrminmax(m_min, m_max, p);
}

void ZrBounds::add(const ZrBounds &o)
{
    // Without this check the meaningless corners of an empty box would be added as real points.
    if (o.m_empty)
        return;
    add(o.m_min);
    add(o.m_max);
}

void ZrBounds::add(const ZrLine3d &line)
{
    add(line.getPosition1());
    add(line.getPosition2());
}

void ZrBounds::add(const std::vector<ZrPoint3d> &points)
{
    for (const ZrPoint3d &p : points)
        add(p);
}

void ZrBounds::add(const ZrPolygon &polygon)
{
    polygon.forEachPoint([this](const ZrPoint3d &p) {
        add(p);
        return true;
    });
}

void ZrBounds::add(const ZrRectangle &r)
{
    add(r.getPosition());
    add(r.getPosition() + r.getSize());
}

ZrBounds ZrBounds::fromRectangle(const ZrRectangle &r)
{
    // The result is not empty even when the rectangle has no size; it is then a box around a
    // single point.
    return fromPositions(r.getPosition(), r.getPosition() + r.getSize());
}

ZrRectangle ZrBounds::toRect() const
{
    if (m_empty)
        return ZrRectangle();
    return ZrRectangle(getMinX(), getMinY(), getWidth(), getHeight());
}

// Takes two opposite corners in any order: (5, 1) and (2, 4) give min (2, 1) and max (5, 4).
ZrBounds ZrBounds::fromPositions(const ZrPoint3d &a, const ZrPoint3d &b)
{
    ZrBounds r;
    r.m_min = ZrPoint3d::zrmin(a, b);
    r.m_max = ZrPoint3d::zrmax(a, b);
    r.m_empty = false;
    return r;
}

ZrContainType ZrBounds::contains(const ZrBounds &o) const
{
    // An empty box neither contains nor is contained, not even by another empty one.
    if (m_empty || o.m_empty)
        return NotContained;
    using ZrBoundsRules::axis;
    return ZrBoundsRules::combine({axis(getMinX(), getMaxX(), o.getMinX(), o.getMaxX()),
                                   axis(getMinY(), getMaxY(), o.getMinY(), o.getMaxY())});
}

bool ZrBounds::createSurface()
{
    if (m_empty)
        return false;
    const double width = getWidth();
    const double height = getHeight();
    // Only a line-shaped box is changed; one with a surface, or one shrunk to a point in x and y,
    // is left alone.
    if ((width > 0 && height > 0) || (width == 0 && height == 0))
        return false;
    if (width != 0) {
        // Adds a thousandth of the length in total: a width of 100 with height 0 moves y by 0.05
        // on each side, giving a height of 0.1.
        m_min.setY(m_min.getY() - width * 0.0005);
        m_max.setY(m_max.getY() + width * 0.0005);
    } else {
        m_min.setX(m_min.getX() - height * 0.0005);
        m_max.setX(m_max.getX() + height * 0.0005);
    }
    return true;
}

bool ZrBounds::expand(const ZrMargin &margin)
{
    if (m_empty)
        return false;
    // Both new corners are taken from the original box before add() changes it. With x from 0 to
    // 10, left 2 and right -3, they lie at -2 and 7, and the merged box runs from -2 to 10.
    const ZrPoint3d min = m_min - ZrVector3d(margin.getLeft(), margin.getTop(), 0);
    const ZrPoint3d max = m_max + ZrVector3d(margin.getRight(), margin.getBottom(), 0);
    add(min);
    add(max);
    return true;
}

ZrBounds ZrBounds::expanded(const ZrMargin &margin) const
{
    ZrBounds b(*this);
    b.expand(margin);
    return b;
}

// Gives the shift that lines this box up with the other. For x from 0 to 10 against 20 to 50, Left
// gives 20, Right 40 and Center 30.
double ZrBounds::getAlignmentTo(const ZrBounds &other, ZrAlignmentHorizontal horizontal) const
{
    switch (horizontal) {
    case ZrAlignmentHorizontal::Left: return other.getMinX() - getMinX();
    case ZrAlignmentHorizontal::Right: return other.getMaxX() - getMaxX();
    case ZrAlignmentHorizontal::Center: return other.getCenterX() - getCenterX();
    }
    return 0;
}

double ZrBounds::getAlignmentTo(const ZrBounds &other, ZrAlignmentVertical vertical) const
{
    switch (vertical) {
    // Top pairs the smaller y values and Bottom the larger, so y is taken to grow downwards.
    case ZrAlignmentVertical::Top: return other.getMinY() - getMinY();
    case ZrAlignmentVertical::Bottom: return other.getMaxY() - getMaxY();
    case ZrAlignmentVertical::Center: return other.getCenterY() - getCenterY();
    }
    return 0;
}

ZrVector3d ZrBounds::getAlignmentTo(const ZrBounds &other, const ZrAlignment &alignment) const
{
    // z is 0, so moving a box by this vector keeps its depth.
    return ZrVector3d(getAlignmentTo(other, alignment.horizontal), getAlignmentTo(other, alignment.vertical), 0);
}

void ZrBounds::translate(const ZrPoint3d &p) { translate(p.getX(), p.getY(), p.getZ()); }
void ZrBounds::translate(const ZrVector3d &v) { translate(v.getX(), v.getY(), v.getZ()); }

void ZrBounds::translate(double dx, double dy, double dz)
{
    // An empty box stays empty, and its first added point overwrites the moved corners.
    m_min.translate(dx, dy, dz);
    m_max.translate(dx, dy, dz);
}

void ZrBounds::scale(const ZrScale &s) { scale(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

void ZrBounds::scale(double x, double y, double z)
{
    if (m_empty)
        return;
    *this = fromPositions(m_min.scaled(x, y, z), m_max.scaled(x, y, z));
}

ZrBounds ZrBounds::scaled(const ZrScale &s) const { return scaled(s.getScaleX(), s.getScaleY(), s.getScaleZ()); }

ZrBounds ZrBounds::scaled(double x, double y, double z) const
{
    ZrBounds b(*this);
    b.scale(x, y, z);
    return b;
}

// Starts the box anew from the given points instead of widening the old one. count must be at
// least 1, as the first corner is read unchecked.
void ZrBounds::setCorners(const ZrPoint3d *corners, int count)
{
    m_min = m_max = corners[0];
    m_empty = false;
    for (int i = 1; i < count; ++i)
        add(corners[i]);
}

void ZrBounds::rotate(const ZrRotation &rotation, const ZrPoint3d &center)
{
    if (m_empty || rotation.getRadian() == 0)
        return;
    // All four x/y corners are needed: after 45 degrees, min and max of a square lie on one
    // axis-parallel line and would give a box without width or height. The two extra corners take
    // one z each from min and max.
    ZrPoint3d corners[4] = {m_min, m_max, {m_min.getX(), m_max.getY(), m_min.getZ()},
                            {m_max.getX(), m_min.getY(), m_max.getZ()}};
    for (ZrPoint3d &c : corners)
        c.rotate(rotation, center);
    // The new box encloses the turned one, so turning back does not restore it: a 10 by 10 box
    // turned by 45 degrees and back ends at 20 by 20.
    setCorners(corners, 4);
}

void ZrBounds::transform(const ZrTransform &transform)
{
    if (m_empty)
        return;
    ZrPoint3d corners[4] = {m_min, m_max, {m_min.getX(), m_max.getY(), m_min.getZ()},
                            {m_max.getX(), m_min.getY(), m_max.getZ()}};
    for (ZrPoint3d &c : corners)
        c.transform(transform);
    // Rebuilding from the mapped points also puts min and max in order again after a mirroring
    // transform.
    setCorners(corners, 4);
}

ZrBounds ZrBounds::transformed(const ZrTransform &transform) const
{
    ZrBounds b(*this);
    b.transform(transform);
    return b;
}

ZrBounds2F ZrBounds::toBounds2F() const
{
    if (m_empty)
        return ZrBounds2F::EMPTY();
    // The corners pass through float, so large or fine coordinates lose precision, and z is
    // dropped.
    return ZrBounds2F::FromPositions(m_min.toPoint3F().toPoint2F(), m_max.toPoint3F().toPoint2F());
}

ZrBounds3F ZrBounds::toBounds3F() const
{
    if (m_empty)
        return ZrBounds3F::EMPTY();
    return ZrBounds3F::FromPositions(m_min.toPoint3F(), m_max.toPoint3F());
}

QRect ZrBounds::toQRect() const
{
    if (m_empty)
        return QRect();
    using ZrGeometryInt::saturatedRect;
    return saturatedRect(getMinX(), getMinY(), getWidth(), getHeight());
}

QRectF ZrBounds::toQRectF() const
{
    // An empty box gives a default QRectF, not one built from leftover corners.
    return m_empty ? QRectF() : QRectF(getMinX(), getMinY(), getWidth(), getHeight());
}

QString ZrBounds::toString() const
{
    return QStringLiteral("ZrBounds[Min: %1, Max: %2, Empty: %3]")
        .arg(m_min.toString(), m_max.toString(), m_empty ? QStringLiteral("true") : QStringLiteral("false"));
}
