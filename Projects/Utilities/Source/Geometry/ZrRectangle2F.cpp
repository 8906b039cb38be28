/*
 * Implements the single-precision rectangle: building it from corners, moving, scaling,
 * containment, overlap, alignment and conversion. Containment, intersection and margin measurement
 * first sort each axis into a lower and an upper edge, so a negative size gives the same answer as
 * its normalized form. Rotation and transformation map four corners and return the rectangle that
 * bounds them. Alignment goes through bounds to get an offset, which translate then applies.
 */
#include "ZrRectangle2F.h"

#include "ZrBounds2F.h"
#include "ZrGeometryInt_p.h"
#include "ZrMarginF.h"
#include "ZrRectangle.h"
#include "ZrRotationF.h"
#include "ZrScale2F.h"
#include "ZrSize2F.h"
#include "ZrTransformF.h"
#include "ZrVector2F.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace {

// Position 10 with size -4 first gives 10 and 6, and the swap returns 6 and 10. Callers can then
// rely on lower not exceeding upper unless a value is NaN.
void ordered(float position, float size, float &lower, float &upper)
{
    lower = position;
    upper = position + size;
    if (size < 0)
        std::swap(lower, upper);
}

// One axis of a point test; NaN fails every comparison and is not contained.
ZrContainType axisContains(float lower, float upper, float v)
{
    // The test is negated as a whole: written as v < lower || v > upper it would let NaN through.
    if (!(v >= lower && v <= upper))
        return NotContained;
    return v == lower || v == upper ? ContainedOnBorder : ContainedInside;
}

} // namespace

ZrRectangle2F::ZrRectangle2F(const ZrPoint2F &position, ZrDimension2F size)
    : m_x(position.getX()), m_y(position.getY()), m_width(size.getWidthRef()), m_height(size.getHeightRef())
{
}

ZrRectangle2F ZrRectangle2F::FromPositions(const ZrPoint2F &p1, const ZrPoint2F &p2, bool normalize)
{
    // p1 becomes the position and the differences keep their signs: p1 (10, 10) and p2 (4, 2) give
    // (10, 10, -6, -8), or (4, 2, 6, 8) when normalized.
    if (!normalize)
        return {p1.getX(), p1.getY(), p2.getX() - p1.getX(), p2.getY() - p1.getY()};
    const ZrPoint2F min = ZrPoint2F::Min(p1, p2), max = ZrPoint2F::Max(p1, p2);
    return {min.getX(), min.getY(), max.getX() - min.getX(), max.getY() - min.getY()};
}

ZrRectangle2F ZrRectangle2F::FromLeftTopRightBottom(float left, float top, float right, float bottom, bool normalize)
{
    return FromPositions(ZrPoint2F(left, top), ZrPoint2F(right, bottom), normalize);
}

ZrRectangle2F ZrRectangle2F::FromMargin(ZrMarginF margin, const ZrPoint2F &point, bool normalize)
{
    // Margin values are added as offsets from the point, unlike operator+, which subtracts left
    // and top: at x 20, left -5 and right 5 give x 15 and width 10.
    return FromPositions(ZrPoint2F(point.getX() + margin.getLeftRef(), point.getY() + margin.getTopRef()),
                         ZrPoint2F(point.getX() + margin.getRightRef(), point.getY() + margin.getBottomRef()),
                         normalize);
}

ZrRectangle2F ZrRectangle2F::FromDimension(ZrDimension2F size)
{
    return FromDimension(size.getWidthRef(), size.getHeightRef());
}

ZrRectangle2F ZrRectangle2F::FromSize(ZrSize2F size) { return FromDimension(size.getWidthRef(), size.getHeightRef()); }

ZrRectangle2F ZrRectangle2F::FromQRect(const QRect &r)
{
    // The casts are needed because braces reject narrowing from int to float. Large values may be
    // rounded: 16777217 becomes 16777216.
    return {float(r.left()), float(r.top()), float(r.width()), float(r.height())};
}

ZrRectangle2F ZrRectangle2F::FromQRectF(const QRectF &r)
{
    return {float(r.left()), float(r.top()), float(r.width()), float(r.height())};
}

ZrRectangle2F ZrRectangle2F::FromBounds(const ZrBounds2F &bounds) { return bounds.toRectangle(); }

ZrRectangle2F &ZrRectangle2F::translate(const ZrVector2F &v) { return translate(v.getX(), v.getY()); }

ZrRectangle2F &ZrRectangle2F::translate(float dx, float dy)
{
    m_x += dx;
    m_y += dy;
    return *this;
}

// translate returns a reference to the temporary copy, so this must return by value; a reference
// would dangle.
ZrRectangle2F ZrRectangle2F::translated(const ZrVector2F &v) const { return ZrRectangle2F(*this).translate(v); }
ZrRectangle2F ZrRectangle2F::translated(float dx, float dy) const { return ZrRectangle2F(*this).translate(dx, dy); }

ZrRectangle2F &ZrRectangle2F::scale(const ZrScale2F &s) { return scale(s.getScaleX(), s.getScaleY()); }

// Scales about the origin, so the position changes with the size: x 10 and width 20 scaled by 2
// give x 20 and width 40.
ZrRectangle2F &ZrRectangle2F::scale(float sx, float sy)
{
    m_x *= sx;
    m_width *= sx;
    m_y *= sy;
    m_height *= sy;
    return *this;
}

ZrRectangle2F ZrRectangle2F::scaled(const ZrScale2F &s) const { return ZrRectangle2F(*this).scale(s); }
ZrRectangle2F ZrRectangle2F::scaled(float sx, float sy) const { return ZrRectangle2F(*this).scale(sx, sy); }

// Moves the corner out and widens by both sides: x 10 and width 20 with left 2 and right 3 give x
// 8 and width 25. Outward growth needs non-negative sizes.
ZrRectangle2F ZrRectangle2F::operator+(const ZrMarginF &margin) const
{
    ZrMarginF m(margin);
    return {m_x - m.getLeftRef(), m_y - m.getTopRef(), m.getLeftRef() + m_width + m.getRightRef(),
            m.getTopRef() + m_height + m.getBottomRef()};
}

// Nothing is clamped: width 4 less left 3 and right 3 leaves -2, a rectangle that is no longer
// normalized.
ZrRectangle2F ZrRectangle2F::operator-(const ZrMarginF &margin) const
{
    ZrMarginF m(margin);
    return {m_x + m.getLeftRef(), m_y + m.getTopRef(), m_width - m.getLeftRef() - m.getRightRef(),
            m_height - m.getTopRef() - m.getBottomRef()};
}

ZrRectangle2F ZrRectangle2F::normalized() const
{
    // Reads the original fields while writing to the copy: x 10 with width -4 becomes x 6 with
    // width 4.
    ZrRectangle2F r(*this);
    if (m_width < 0)
        r.m_x = m_x + m_width, r.m_width = -m_width;
    if (m_height < 0)
        r.m_y = m_y + m_height, r.m_height = -m_height;
    return r;
}

ZrContainType ZrRectangle2F::contains(const ZrPoint2F &p) const
{
    float xl, xu, yl, yu;
    ordered(m_x, m_width, xl, xu);
    ordered(m_y, m_height, yl, yu);
    const ZrContainType cx = axisContains(xl, xu, p.getX());
    const ZrContainType cy = axisContains(yl, yu, p.getY());
    if (cx == NotContained || cy == NotContained)
        return NotContained;
    // When the axes differ, the enumerator with the lower value wins, so the result depends on the
    // values in ZrContainType. NotContained has been dealt with above and takes no part.
    return std::min(cx, cy);
}

ZrContainType ZrRectangle2F::contains(const ZrRectangle2F &o) const
{
    float xl, xu, yl, yu, oxl, oxu, oyl, oyu;
    ordered(m_x, m_width, xl, xu);
    ordered(m_y, m_height, yl, yu);
    ordered(o.m_x, o.m_width, oxl, oxu);
    ordered(o.m_y, o.m_height, oyl, oyu);
    if (!(oxl >= xl && oyl >= yl && oxu <= xu && oyu <= yu))
        return NotContained;
    // One shared edge is enough, so a rectangle contains an equal one on the border.
    if (oxl == xl || oyl == yl || oxu == xu || oyu == yu)
        return ContainedOnBorder;
    return ContainedInside;
}

ZrRectangle2F ZrRectangle2F::intersected(const ZrRectangle2F &o) const
{
    float al, au, bl, bu;
    ordered(m_x, m_width, al, au);
    ordered(o.m_x, o.m_width, bl, bu);
    const float left = std::max(al, bl);
    // Edges 0 to 10 and 6 to 14 overlap from 6 with width 4; 0 to 10 and 10 to 20 give width 0 and
    // so EMPTY.
    const float width = std::min(au, bu) - left;
    if (!(width > 0))
        return EMPTY();
    // The four locals are reused for y, so left and width must be worked out before this point.
    ordered(m_y, m_height, al, au);
    ordered(o.m_y, o.m_height, bl, bu);
    const float top = std::max(al, bl);
    const float height = std::min(au, bu) - top;
    if (!(height > 0))
        return EMPTY();
    return {left, top, width, height};
}

ZrMarginF ZrRectangle2F::getMarginTo(const ZrRectangle2F &o) const
{
    float xl, xu, yl, yu, oxl, oxu, oyl, oyu;
    ordered(m_x, m_width, xl, xu);
    ordered(m_y, m_height, yl, yu);
    ordered(o.m_x, o.m_width, oxl, oxu);
    ordered(o.m_y, o.m_height, oyl, oyu);
    // Each value is positive where this rectangle lies inside o: edges 2 to 8 within 0 to 10 give
    // 2 on both sides. The two vertical distances are passed before the horizontal ones.
    return ZrMarginF(yl - oyl, oyu - yu, xl - oxl, oxu - xu);
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrBounds2F &target, const ZrAlignment &alignment)
{
    return translate(toBounds().getAlignmentTo(target, alignment));
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrBounds2F &target, ZrAlignmentHorizontal alignment)
{
    return translate(toBounds().getAlignmentTo(target, alignment), 0);
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrBounds2F &target, ZrAlignmentVertical alignment)
{
    return translate(0, toBounds().getAlignmentTo(target, alignment));
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrRectangle2F &target, const ZrAlignment &alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrRectangle2F &target, ZrAlignmentHorizontal alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle2F &ZrRectangle2F::alignTo(const ZrRectangle2F &target, ZrAlignmentVertical alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle2F ZrRectangle2F::alignedTo(const ZrRectangle2F &target, const ZrAlignment &alignment) const
{
    return ZrRectangle2F(*this).alignTo(target, alignment);
}

ZrRectangle2F ZrRectangle2F::alignedTo(const ZrBounds2F &target, const ZrAlignment &alignment) const
{
    return ZrRectangle2F(*this).alignTo(target, alignment);
}

ZrRectangle2F ZrRectangle2F::rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const
{
    // When no turn is found at this tolerance the rectangle is returned as it is, negative sizes
    // included; otherwise the result has non-negative sizes.
    if (!rotation.getIsRotating(1e-6f))
        return *this;
    ZrPoint2F a(m_x, m_y), b(m_x + m_width, m_y), c(m_x, m_y + m_height), d(m_x + m_width, m_y + m_height);
    a.rotate(rotation, center);
    b.rotate(rotation, center);
    c.rotate(rotation, center);
    d.rotate(rotation, center);
    // Minimum and maximum are already ordered, so no normalizing is needed. The box can grow: a 10
    // by 10 square turned 45 degrees in the plane gives about 14.14 by 14.14, and turning that
    // result again gives 20 by 20.
    return FromPositions(ZrPoint2F::Min(a, b, c, d), ZrPoint2F::Max(a, b, c, d), false);
}

ZrRectangle2F &ZrRectangle2F::rotatePosition(const ZrRotationF &rotation, const ZrPoint2F &center)
{
    // Turns the position point alone; width and height stay and the sides remain axis-aligned.
    if (rotation.getIsRotating(1e-6f))
        setPosition(getPosition().rotated(rotation, center));
    return *this;
}

ZrRectangle2F ZrRectangle2F::rotatedPosition(const ZrRotationF &rotation, const ZrPoint2F &center) const
{
    return ZrRectangle2F(*this).rotatePosition(rotation, center);
}

ZrRectangle2F ZrRectangle2F::transformed(const ZrTransformF &transform) const
{
    ZrPoint2F p[4];
    transform.mapRect(*this, p[0], p[1], p[2], p[3]);
    // Taking the extremes makes the order in which mapRect fills the corners irrelevant.
    return FromPositions(ZrPoint2F::Min(p[0], p[1], p[2], p[3]), ZrPoint2F::Max(p[0], p[1], p[2], p[3]), false);
}

ZrBounds2F ZrRectangle2F::toBounds() const
{
    return ZrBounds2F::FromPositions(ZrPoint2F(m_x, m_y), ZrPoint2F(m_x + m_width, m_y + m_height));
}

QRect ZrRectangle2F::toQRect() const
{
    using ZrGeometryInt::saturatedRect;
    return saturatedRect(m_x, m_y, m_width, m_height);
}

ZrRectangle ZrRectangle2F::toRectangle() const { return ZrRectangle(m_x, m_y, m_width, m_height); }

QString ZrRectangle2F::toString() const
{
    // arg fills the lowest numbered marker still present, so the position must be passed before
    // the size.
    return QStringLiteral("ZrRectangle2F[Position: %1, Size: %2]")
        .arg(getPosition().toString())
        .arg(ZrDimension2F(m_width, m_height).toString());
}
