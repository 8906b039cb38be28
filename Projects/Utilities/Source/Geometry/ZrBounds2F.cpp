/*
 * The float counterpart of ZrBounds in two dimensions, again two corners and an empty flag.
 * Points, boxes and rectangles all come in through add() for a point, which sets the corners first
 * and widens them later. Scaling, turning, mapping and expanding build a new box from computed
 * corners, which keeps min at or below max. The variants that return a box work on a copy and
 * leave this one as it is. Empty boxes stay empty through these changes.
 */
#include "ZrBounds2F.h"
#include "ZrMarginF.h"
#include "ZrRectangle2F.h"

#include "ZrBounds.h"
#include "ZrBoundsRules_p.h"
#include "ZrDimension2F.h"
#include "ZrGeometryInt_p.h"
#include "ZrRotationF.h"
#include "ZrScale2F.h"
#include "ZrTransformF.h"
#include "ZrVector2F.h"

#include <QString>

ZrDimension2F ZrBounds2F::getSize() const
{
    return ZrDimension2F(m_max.getX() - m_min.getX(), m_max.getY() - m_min.getY());
}

ZrPoint2F ZrBounds2F::getCenter() const
{
    return ZrPoint2F((m_max.getX() - m_min.getX()) * 0.5f + m_min.getX(), (m_max.getY() - m_min.getY()) * 0.5f + m_min.getY());
}

bool ZrBounds2F::hasSurface() const
{
    // Strictly greater than zero, so lines and points have no surface, and neither has a box with
    // a NaN extent.
    return !m_empty && m_max.getX() - m_min.getX() > 0 && m_max.getY() - m_min.getY() > 0;
}

void ZrBounds2F::add(const ZrPoint2F &p)
{
    // Whatever the corners held before is dropped here, so the default point never widens the box.
    if (m_empty) {
        m_min = m_max = p;
        m_empty = false;
        return;
    }
    m_min = ZrPoint2F::Min(m_min, p);
    m_max = ZrPoint2F::Max(m_max, p);
}

void ZrBounds2F::add(const ZrBounds2F &o)
{
    // The other box's corners count only once it has a point.
    if (o.m_empty)
        return;
    add(o.m_min);
    add(o.m_max);
}

// Orders the coordinates one by one, so any two opposite corners will do. The result is never
// empty, even when both points are equal.
ZrBounds2F ZrBounds2F::FromPositions(const ZrPoint2F &a, const ZrPoint2F &b)
{
    ZrBounds2F r;
    r.m_min = ZrPoint2F::Min(a, b);
    r.m_max = ZrPoint2F::Max(a, b);
    r.m_empty = false;
    return r;
}

ZrContainType ZrBounds2F::contains(const ZrBounds2F &o) const
{
    if (m_empty || o.m_empty)
        return NotContained;
    using ZrBoundsRules::axis;
    // Each axis is judged on its own from the two ranges, and combine() turns both answers into
    // the overall one.
    return ZrBoundsRules::combine({axis(m_min.getX(), m_max.getX(), o.m_min.getX(), o.m_max.getX()),
                                   axis(m_min.getY(), m_max.getY(), o.m_min.getY(), o.m_max.getY())});
}

// The shift in x that this box needs to line up with the other; the empty flags are not looked at,
// so both boxes should hold a point.
float ZrBounds2F::getAlignmentTo(const ZrBounds2F &other, ZrAlignmentHorizontal horizontal) const
{
    switch (horizontal) {
    case ZrAlignmentHorizontal::Left: return other.m_min.getX() - m_min.getX();
    case ZrAlignmentHorizontal::Right: return other.m_max.getX() - m_max.getX();
    case ZrAlignmentHorizontal::Center: return other.getCenter().getX() - getCenter().getX();
    }
    return 0;
}

// The same in y: with 0 to 4 here and 10 to 20 there, Top gives 10, Bottom 16 and Center 13.
float ZrBounds2F::getAlignmentTo(const ZrBounds2F &other, ZrAlignmentVertical vertical) const
{
    switch (vertical) {
    case ZrAlignmentVertical::Top: return other.m_min.getY() - m_min.getY();
    case ZrAlignmentVertical::Bottom: return other.m_max.getY() - m_max.getY();
    case ZrAlignmentVertical::Center: return other.getCenter().getY() - getCenter().getY();
    }
    // Reached only by a value outside the three enumerators, which then means no shift.
    return 0;
}

ZrVector2F ZrBounds2F::getAlignmentTo(const ZrBounds2F &other, const ZrAlignment &alignment) const
{
    return ZrVector2F(getAlignmentTo(other, alignment.horizontal), getAlignmentTo(other, alignment.vertical));
}

void ZrBounds2F::translate(const ZrPoint2F &p) { translate(p.getX(), p.getY()); }
void ZrBounds2F::translate(const ZrVector2F &v) { translate(v.getX(), v.getY()); }

void ZrBounds2F::translate(float dx, float dy)
{
    m_min.translate(dx, dy);
    m_max.translate(dx, dy);
}

void ZrBounds2F::scale(const ZrScale2F &s) { scale(s.getScaleX(), s.getScaleY()); }

void ZrBounds2F::scale(float x, float y)
{
    // A negative factor turns the corners round, so they are put in order again: x from 2 to 4
    // scaled by -1 becomes -4 to -2.
    if (!m_empty)
        *this = FromPositions(m_min.scaled(x, y), m_max.scaled(x, y));
}

ZrBounds2F ZrBounds2F::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }

ZrBounds2F ZrBounds2F::scaled(float x, float y) const
{
    ZrBounds2F b(*this);
    b.scale(x, y);
    return b;
}

// Discards the old box and encloses only the given points. It needs at least one, and they must be
// copies, since m_min and m_max are overwritten at once.
void ZrBounds2F::setCorners(const ZrPoint2F *corners, int count)
{
    m_min = m_max = corners[0];
    m_empty = false;
    for (int i = 1; i < count; ++i)
        add(corners[i]);
}

void ZrBounds2F::rotate(const ZrRotationF &rotation, const ZrPoint2F &center)
{
    // Angles that the tolerance counts as no rotation leave the box untouched, whereas ZrBounds
    // skips only an angle of exactly 0.
    if (m_empty || !rotation.getIsRotating(ZrRotationF::DEFAULT_TOLERANCE_ROTATING))
        return;
    // A tilted box can reach its extremes at any corner, so the two that min and max don't store
    // are built as well.
    ZrPoint2F corners[4] = {m_min, m_max, {m_min.getX(), m_max.getY()}, {m_max.getX(), m_min.getY()}};
    for (ZrPoint2F &c : corners)
        c.rotate(rotation, center);
    setCorners(corners, 4);
}

ZrBounds2F ZrBounds2F::rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const
{
    ZrBounds2F b(*this);
    b.rotate(rotation, center);
    return b;
}

void ZrBounds2F::transform(const ZrTransformF &transform)
{
    if (m_empty)
        return;
    ZrPoint2F corners[4] = {m_min, m_max, {m_min.getX(), m_max.getY()}, {m_max.getX(), m_min.getY()}};
    // The same point is source and target, so each corner is mapped in place before the box is
    // rebuilt.
    for (ZrPoint2F &c : corners)
        transform.mapPoint(c, c);
    setCorners(corners, 4);
}

ZrBounds2F ZrBounds2F::transformed(const ZrTransformF &transform) const
{
    ZrBounds2F b(*this);
    b.transform(transform);
    return b;
}

ZrBounds ZrBounds2F::toBounds() const
{
    if (m_empty)
        return ZrBounds::EMPTY;
    // The flat box gets z 0 on both corners and so has no depth.
    return ZrBounds::fromPositions(ZrPoint3d(m_min.getX(), m_min.getY(), 0), ZrPoint3d(m_max.getX(), m_max.getY(), 0));
}

QRect ZrBounds2F::toQRect() const
{
    if (m_empty)
        return QRect();
    // Passes position and size, not the two corners, as saturatedRect expects.
    return ZrGeometryInt::saturatedRect(m_min.getX(), m_min.getY(), m_max.getX() - m_min.getX(),
                                        m_max.getY() - m_min.getY());
}

QRectF ZrBounds2F::toQRectF() const
{
    return m_empty ? QRectF() : QRectF(m_min.getX(), m_min.getY(), m_max.getX() - m_min.getX(), m_max.getY() - m_min.getY());
}

QString ZrBounds2F::toString() const
{
    return QStringLiteral("ZrBounds2F[Min: %1, Max: %2, Empty: %3]")
        .arg(m_min.toString(), m_max.toString(), m_empty ? QStringLiteral("true") : QStringLiteral("false"));
}

void ZrBounds2F::add(const ZrRectangle2F &r)
{
    add(r.getPosition());
    // The far corner is computed from position and size; add() sorts the coordinates, so a
    // negative size still gives ordered corners.
    add(ZrPoint2F(r.getX() + r.getWidth(), r.getY() + r.getHeight()));
}

ZrBounds2F ZrBounds2F::FromRectangle(const ZrRectangle2F &r)
{
    // Starts empty, so the rectangle's first corner sets the box and the second widens it. A
    // rectangle without size therefore gives a box that is not empty.
    ZrBounds2F b;
    b.add(r);
    return b;
}

ZrRectangle2F ZrBounds2F::toRectangle() const
{
    if (m_empty)
        return ZrRectangle2F();
    return ZrRectangle2F::FromPositions(m_min, m_max, false);
}

bool ZrBounds2F::expand(const ZrMarginF &margin)
{
    if (m_empty)
        return false;
    // The grown rectangle replaces the box instead of being merged into it as in ZrBounds, so the
    // effect of a negative margin depends on ZrRectangle2F's operator.
    const ZrRectangle2F grown = ZrRectangle2F::FromPositions(m_min, m_max, false) + margin;
    *this = FromPositions(grown.getTopLeft(), grown.getBottomRight());
    return true;
}

ZrBounds2F ZrBounds2F::expanded(const ZrMarginF &margin) const
{
    ZrBounds2F b(*this);
    // The result of expand() is dropped: for an empty box it is false, and the caller gets an
    // empty copy.
    b.expand(margin);
    return b;
}
