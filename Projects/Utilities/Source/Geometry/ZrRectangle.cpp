/*
 * Implements an axis-aligned rectangle stored as a position with z and a size whose width and
 * height may be negative. Code that needs ordered edges normalizes or sorts the spans first, while
 * moving and scaling work on the signed values as stored. Outline work goes through getLines,
 * which joins the corners from getEdges into four segments and feeds them to the segment, ray,
 * polygon or arc code. Containment of shapes, alignment and the results of rotation and
 * transformation go through ZrBounds instead.
 */
#include "ZrRectangle.h"

#include "ZrBounds.h"
#include "ZrCircularArc.h"
#include "ZrDistanceCompare.h"
#include "ZrGeometryInt_p.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrPolygon.h"
#include "ZrRay3d.h"
#include "ZrRectangle2F.h"
#include "ZrRectangle3F.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrTransform.h"
#include "ZrUnit.h"
#include "ZrVector3d.h"

#include <QString>

#include <utility>

namespace {

// Turns a signed span into ordered ends: position 10 with size -4 gives lower 6 and upper 10.
void ordered(double position, double size, double &lower, double &upper)
{
    lower = position;
    upper = position + size;
    if (size < 0)
        std::swap(lower, upper);
}

} // namespace

ZrRectangle ZrRectangle::fromPositions(const ZrPoint2d &p1, const ZrPoint2d &p2, bool normalize)
{
    return fromPositions(ZrPoint3d(p1.getX(), p1.getY(), 0), ZrPoint3d(p2.getX(), p2.getY(), 0), normalize);
}

ZrRectangle ZrRectangle::fromPositions(const ZrPoint3d &p1, const ZrPoint3d &p2, bool normalize)
{
    // Without normalize p1 stays the position and the size keeps its sign: (5, 5) and (2, 9) give
    // the size (-3, 4). Normalized, the same points give the position (2, 5) and the size (3, 4).
    if (!normalize)
        return ZrRectangle(p1, ZrDimension(p2.getX() - p1.getX(), p2.getY() - p1.getY()));
    const ZrPoint3d min = ZrPoint3d::zrmin(p1, p2), max = ZrPoint3d::zrmax(p1, p2);
    return ZrRectangle(min, ZrDimension(max.getX() - min.getX(), max.getY() - min.getY()));
}

ZrRectangle ZrRectangle::fromLeftTopRightBottom(double left, double top, double right, double bottom, bool normalize)
{
    return fromPositions(ZrPoint3d(left, top, 0), ZrPoint3d(right, bottom, 0), normalize);
}

ZrRectangle ZrRectangle::fromMargin(const ZrMargin &margin, const ZrPoint3d &point, bool normalize)
{
    // All four margins are added to the point as signed offsets: left 1, top 2, right 5 and bottom
    // 6 at (10, 10) span (11, 12) to (15, 16).
    return fromPositions(point.translated(margin.getLeft(), margin.getTop(), 0),
                         point.translated(margin.getRight(), margin.getBottom(), 0), normalize);
}

ZrRectangle ZrRectangle::fromCircle(const ZrPoint3d &center, double radius) { return fromEllipse(center, radius, radius); }

ZrRectangle ZrRectangle::fromEllipse(const ZrPoint3d &center, double rx, double ry)
{
    // Dropping the sign makes a negative radius give the same box as a positive one.
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    return fromLeftTopRightBottom(center.getX() - rx, center.getY() - ry, center.getX() + rx, center.getY() + ry, true);
}

ZrRectangle ZrRectangle::fromDimension(const ZrDimension &size) { return ZrRectangle(ZrPoint3d::ZERO, size); }
ZrRectangle ZrRectangle::fromDimension(double width, double height) { return fromDimension(ZrDimension(width, height)); }

// Yields corners, not sides, running round the outline from the top left through the top right.
// getLines depends on this order; swapping two corners would turn sides into diagonals.
void ZrRectangle::getEdges(ZrPoint3d &p1, ZrPoint3d &p2, ZrPoint3d &p3, ZrPoint3d &p4) const
{
    p1 = getTopLeft();
    p2 = getTopRight();
    p3 = getBottomRight();
    p4 = getBottomLeft();
}

// Appends to the vector without clearing it, so corners of several rectangles can be gathered.
void ZrRectangle::getEdges(std::vector<ZrPoint3d> &points) const
{
    points.push_back(getTopLeft());
    points.push_back(getTopRight());
    points.push_back(getBottomRight());
    points.push_back(getBottomLeft());
}

void ZrRectangle::getLines(ZrLine3d &l1, ZrLine3d &l2, ZrLine3d &l3, ZrLine3d &l4) const
{
    // The points can start uninitialized because getEdges assigns all four before they are read.
    ZrPoint3d a(ZrPoint3d::Uninitialized), b(ZrPoint3d::Uninitialized), c(ZrPoint3d::Uninitialized),
        d(ZrPoint3d::Uninitialized);
    getEdges(a, b, c, d);
    // Each segment starts where the one before it ends, and the last returns to the first corner,
    // so the loop is closed.
    l1 = ZrLine3d(a, b);
    l2 = ZrLine3d(b, c);
    l3 = ZrLine3d(c, d);
    l4 = ZrLine3d(d, a);
}

void ZrRectangle::getLines(std::vector<ZrLine3d> &lines) const
{
    ZrLine3d l[4];
    getLines(l[0], l[1], l[2], l[3]);
    // Existing entries are kept; the four sides go after them.
    lines.insert(lines.end(), l, l + 4);
}

void ZrRectangle::getBounds(ZrBounds &bounds) const { bounds.add(*this); }
ZrBounds ZrRectangle::toBounds() const { return ZrBounds::fromRectangle(*this); }

ZrRectangle ZrRectangle::translated(const ZrPoint3d &p) const { return ZrRectangle(m_position + p, m_size); }
ZrRectangle ZrRectangle::translated(const ZrVector3d &v) const { return ZrRectangle(m_position + v, m_size); }
ZrRectangle ZrRectangle::translated(double dx, double dy, double dz) const
{
    return ZrRectangle(m_position.translated(dx, dy, dz), m_size);
}
ZrRectangle ZrRectangle::movedTo(const ZrPoint3d &p) const { return ZrRectangle(p, m_size); }
ZrRectangle ZrRectangle::movedTo(double x, double y, double z) const { return movedTo(ZrPoint3d(x, y, z)); }

void ZrRectangle::moveCenterTo(const ZrPoint3d &p)
{
    // Shifts by the gap between the centers, so the size and its sign do not matter: a 4 by 2
    // rectangle at (0, 0) moved to center (10, 10) lands at (8, 9). z is replaced by that of p,
    // not shifted.
    m_position.set(m_position.getX() + (p.getX() - getCenterX()), m_position.getY() + (p.getY() - getCenterY()),
                   p.getZ());
}

ZrRectangle ZrRectangle::movedCenterTo(const ZrPoint3d &p) const
{
    ZrRectangle r(*this);
    r.moveCenterTo(p);
    return r;
}

ZrRectangle ZrRectangle::movedCenterTo(double x, double y, double z) const { return movedCenterTo(ZrPoint3d(x, y, z)); }

ZrRectangle ZrRectangle::operator+(const ZrMargin &m) const
{
    ZrRectangle r(*this);
    return r += m;
}

ZrRectangle &ZrRectangle::operator+=(const ZrMargin &m)
{
    // The left and top margins move the position, and the size grows by both sides: x 10 and width
    // 20 with left 2 and right 3 become x 8 and width 25. The sums are signed, so a width of -20
    // would become -15.
    m_position.set(getX() - m.getLeft(), getY() - m.getTop(), getZ());
    m_size.set(getWidth() + (m.getRight() + m.getLeft()), getHeight() + (m.getBottom() + m.getTop()));
    return *this;
}

ZrRectangle ZrRectangle::operator-(const ZrMargin &m) const
{
    ZrRectangle r(*this);
    return r -= m;
}

ZrRectangle &ZrRectangle::operator-=(const ZrMargin &m)
{
    m_position.set(getX() + m.getLeft(), getY() + m.getTop(), getZ());
    // Nothing is clamped: width 4 less margins of 3 on both sides leaves -2, which later reads as
    // a reversed rectangle.
    m_size.set(getWidth() - (m.getRight() + m.getLeft()), getHeight() - (m.getBottom() + m.getTop()));
    return *this;
}

ZrContainType ZrRectangle::contains(const ZrPoint2d &p) const
{
    // The edge tests below need left <= right and top <= bottom, so a reversed rectangle is tested
    // through its normalized copy.
    if (!isNormalized())
        return normalized().contains(p);
    const double px = p.getX(), py = p.getY();
    const double left = getLeft(), top = getTop(), right = getRight(), bottom = getBottom();
    // Written so that a NaN on either side fails every test and is not contained.
    if (!(px >= left && px <= right && py >= top && py <= bottom))
        return NotContained;
    // The point is already known to be within range, so equality with one edge is enough. With a
    // 10 by 10 rectangle at the origin, (10, 5) is on the border and (5, 5) is inside; with zero
    // width, any contained point is on the border.
    if (px == left || px == right || py == top || py == bottom)
        return ContainedOnBorder;
    return ContainedInside;
}

// Compares bounding boxes, as do the overloads for bounds, lines, polygons and arcs.
ZrContainType ZrRectangle::contains(const ZrRectangle &o) const { return toBounds().contains(o.toBounds()); }
ZrContainType ZrRectangle::contains(const ZrBounds &o) const { return toBounds().contains(o); }
ZrContainType ZrRectangle::contains(const ZrLine3d &o) const { return toBounds().contains(o.toBounds()); }

ZrContainType ZrRectangle::containsAll(const ZrPoint2d *points, unsigned int count) const
{
    if (!points || count == 0)
        return NotContained;
    // Starts from the best result and keeps the weakest one seen, which requires ContainedOnBorder
    // to rank below ContainedInside. One point outside settles the answer.
    ZrContainType result = ContainedInside;
    for (unsigned int i = 0; i < count; ++i) {
        const ZrContainType c = contains(points[i]);
        if (c == NotContained)
            return NotContained;
        if (c < result)
            result = c;
    }
    return result;
}

// Counts the border as contained and normalizes first, so reversed rectangles work; a NaN
// coordinate fails the comparisons.
bool ZrRectangle::containsIncludingEdge(const ZrPoint2d &p) const
{
    const ZrRectangle n = normalized();
    return n.getLeft() <= p.getX() && p.getX() <= n.getRight() && n.getTop() <= p.getY() &&
           p.getY() <= n.getBottom();
}

bool ZrRectangle::containsIncludingEdgeAny(const ZrPoint2d &a, const ZrPoint2d &b) const
{
    return containsIncludingEdge(a) || containsIncludingEdge(b);
}

ZrRectangle ZrRectangle::normalized() const
{
    // Changes go to the copy while the old values are read from this object, so setting x cannot
    // disturb the width used next. x 10 with width -4 becomes x 6 with width 4.
    ZrRectangle r(*this);
    if (getWidth() < 0) {
        r.setX(getX() + getWidth());
        r.setWidth(-getWidth());
    }
    if (getHeight() < 0) {
        r.setY(getY() + getHeight());
        r.setHeight(-getHeight());
    }
    return r;
}

// Works on sorted spans, so either rectangle may be reversed: x from 0 to 10 against position 8
// with width -5 gives left 3 and width 5. The z of the inputs is not passed to the result.
ZrRectangle ZrRectangle::intersected(const ZrRectangle &o) const
{
    double al, au, bl, bu;
    ordered(getX(), getWidth(), al, au);
    ordered(o.getX(), o.getWidth(), bl, bu);
    const double left = std::max(al, bl);
    const double width = std::min(au, bu) - left;
    // Rectangles that merely touch have a width of 0 and give EMPTY; the negated test also catches
    // a NaN width.
    if (!(width > 0))
        return EMPTY;
    ordered(getY(), getHeight(), al, au);
    ordered(o.getY(), o.getHeight(), bl, bu);
    const double top = std::max(al, bl);
    const double height = std::min(au, bu) - top;
    if (!(height > 0))
        return EMPTY;
    return ZrRectangle(left, top, width, height);
}

ZrMargin ZrRectangle::getMarginTo(const ZrRectangle &o) const
{
    const ZrRectangle a = normalized(), b = o.normalized();
    const ZrPoint3d atl = a.getTopLeft(), abr = a.getBottomRight(), btl = b.getTopLeft(), bbr = b.getBottomRight();
    // The gaps are passed in the order top, bottom, left, right, and are positive where o reaches
    // further out. From (2, 2)-(8, 8) to (0, 0)-(10, 12) they are 2, 4, 2 and 2.
    return ZrMargin(atl.getY() - btl.getY(), bbr.getY() - abr.getY(), atl.getX() - btl.getX(),
                    bbr.getX() - abr.getX());
}

void ZrRectangle::getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ,
                                       bool inBetween) const
{
    // Measures to the four sides, not to the area, so a point in the middle has a distance above
    // 0. The index of the winning side is needed for the call but not returned.
    ZrLine3d lines[4];
    getLines(lines[0], lines[1], lines[2], lines[3]);
    unsigned int index = 0;
    point.getClosestPositionTo(lines, 4, index, closest, distance, includeZ, inBetween, ZrDistanceCompare::LESS_THAN);
}

ZrRectangle &ZrRectangle::alignTo(const ZrBounds &target, const ZrAlignment &alignment)
{
    // The offset is computed between the bounds of both shapes and applied as a move, so the size
    // stays the same.
    translate(toBounds().getAlignmentTo(target, alignment));
    return *this;
}

ZrRectangle &ZrRectangle::alignTo(const ZrBounds &target, ZrAlignmentHorizontal alignment)
{
    // A single-axis alignment yields one offset, so the other axis and z stay put.
    translate(toBounds().getAlignmentTo(target, alignment), 0, 0);
    return *this;
}

ZrRectangle &ZrRectangle::alignTo(const ZrBounds &target, ZrAlignmentVertical alignment)
{
    translate(0, toBounds().getAlignmentTo(target, alignment), 0);
    return *this;
}

ZrRectangle &ZrRectangle::alignTo(const ZrRectangle &target, const ZrAlignment &alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle &ZrRectangle::alignTo(const ZrRectangle &target, ZrAlignmentHorizontal alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle &ZrRectangle::alignTo(const ZrRectangle &target, ZrAlignmentVertical alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrRectangle ZrRectangle::alignedTo(const ZrRectangle &target, const ZrAlignment &alignment) const
{
    ZrRectangle r(*this);
    return r.alignTo(target, alignment);
}

ZrRectangle ZrRectangle::alignedTo(const ZrBounds &target, const ZrAlignment &alignment) const
{
    ZrRectangle r(*this);
    return r.alignTo(target, alignment);
}

namespace {

// Reads exactly four corners and returns the upright box round them. z is set by the caller
// because the box is built from bounds, not from one of the rectangles.
ZrRectangle boundingRectangle(const ZrPoint3d *corners, double z)
{
    ZrBounds bounds;
    for (int i = 0; i < 4; ++i)
        bounds.add(corners[i]);
    ZrRectangle r = bounds.toRect();
    r.setZ(z);
    return r;
}

} // namespace

// The result is the upright box round the turned corners, so it can grow: a 2 by 2 square turned
// by 45 degrees becomes 2.83 wide, and a second such turn makes it 4 instead of 2. Turn the
// original by the total angle rather than adding up steps.
ZrRectangle ZrRectangle::rotated(const ZrRotation &rotation, const ZrPoint3d &center) const
{
    // Below the threshold the rectangle is returned as stored, including a negative size.
    if (!rotation.getIsRotating(1e-9))
        return *this;
    ZrPoint3d corners[4];
    getEdges(corners[0], corners[1], corners[2], corners[3]);
    for (ZrPoint3d &c : corners)
        c.rotate(rotation, center);
    return boundingRectangle(corners, getZ());
}

// Turns only the stored position; the size is kept, so the rectangle stays upright and does not
// grow.
void ZrRectangle::rotatePosition(const ZrRotation &rotation, const ZrPoint3d &center)
{
    if (rotation.getIsRotating(1e-9))
        m_position = m_position.rotated(rotation, center);
}

ZrRectangle ZrRectangle::rotatedPosition(const ZrRotation &rotation, const ZrPoint3d &center) const
{
    ZrRectangle r(*this);
    r.rotatePosition(rotation, center);
    return r;
}

void ZrRectangle::scale(const ZrScale &s)
{
    // The position scales too, so the rectangle moves relative to the coordinate origin: x 10 and
    // width 4 scaled by 2 become x 20 and width 8.
    m_position.scale(s);
    m_size.scale(s);
}

void ZrRectangle::scale(double sx, double sy, double sz)
{
    m_position.scale(sx, sy, sz);
    // The size has no depth, so sz acts on the position alone.
    m_size.scale(sx, sy);
}

ZrRectangle ZrRectangle::scaled(const ZrScale &s) const
{
    ZrRectangle r(*this);
    r.scale(s);
    return r;
}

ZrRectangle ZrRectangle::scaled(double sx, double sy, double sz) const
{
    ZrRectangle r(*this);
    r.scale(sx, sy, sz);
    return r;
}

ZrRectangle &ZrRectangle::round(ZrRounding position, ZrRounding size, int decimals)
{
    // Position and size are rounded apart, so the far edge is not rounded itself: x 0.4 and width
    // 1.4 rounded to the nearest whole number end at 1, although the edge was at 1.8.
    m_position.round(position, decimals);
    m_size.round(size, decimals);
    return *this;
}

ZrRectangle ZrRectangle::rounded(ZrRounding position, ZrRounding size, int decimals) const
{
    ZrRectangle r(*this);
    return r.round(position, size, decimals);
}

void ZrRectangle::convert(const ZrUnit &from, const ZrUnit &to)
{
    m_position.convert(from, to);
    m_size.convert(from, to);
}

ZrRectangle ZrRectangle::converted(const ZrUnit &from, const ZrUnit &to) const
{
    ZrRectangle r(*this);
    r.convert(from, to);
    return r;
}

ZrRectangle &ZrRectangle::transform(const ZrTransform &transform)
{
    ZrPoint3d corners[4];
    // The four mapped corners need not form an upright rectangle any more, so the result is the
    // box round them.
    transform.mapRect(m_position, m_size, corners[0], corners[1], corners[2], corners[3]);
    for (ZrPoint3d &c : corners)
        c.setZ(0);
    // getZ() is read before the assignment, so the rectangle keeps its old z whatever the
    // transform did to the corners.
    return *this = boundingRectangle(corners, getZ());
}

ZrRectangle ZrRectangle::transformed(const ZrTransform &transform) const
{
    ZrRectangle r(*this);
    return r.transform(transform);
}

// Takes the larger position and the larger size separately, which is not a union: (0, 0) sized 10
// by 10 with (5, 5) sized 2 by 2 gives (5, 5) sized 10 by 10.
ZrRectangle ZrRectangle::zrmax(const ZrRectangle &a, const ZrRectangle &b)
{
    return ZrRectangle(ZrPoint3d::zrmax(a.m_position, b.m_position), ZrDimension::zrmax(a.m_size, b.m_size));
}

ZrRectangle ZrRectangle::zrmin(const ZrRectangle &a, const ZrRectangle &b)
{
    return ZrRectangle(ZrPoint3d::zrmin(a.m_position, b.m_position), ZrDimension::zrmin(a.m_size, b.m_size));
}

ZrIntersectionType ZrRectangle::intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    if (!lines || count == 0)
        return result;
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    // Tests each side against each line and merges the codes. A line through a corner meets two
    // sides, and both calls receive the same lists.
    for (const ZrLine3d &edge : edges)
        for (unsigned int i = 0; i < count; ++i)
            result |= edge.intersect(lines[i], bounded, unbounded, swap);
    return result;
}

ZrIntersectionType ZrRectangle::intersect(const ZrLine3d &line, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    return intersect(&line, 1, bounded, unbounded, swap);
}

ZrIntersectionType ZrRectangle::intersect(const ZrRectangle &other, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    // Here other becomes the object that is called and this one supplies the segments, so swap is
    // flipped to keep the roles as the caller sees them.
    return other.intersect(edges, 4, bounded, unbounded, !swap);
}

ZrIntersectionType ZrRectangle::intersect(const ZrRay3d &ray, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    // The ray tests the sides as plain segments; the flipped flag accounts for the ray now being
    // the object that is called.
    return ray.intersect(edges, 4, bounded, unbounded, !swap);
}

ZrObjectIntersectionType ZrRectangle::getIntersectingLines(const ZrRectangle &other, std::vector<ZrLine3d> *inside,
                                                           std::vector<ZrLine3d> *insidePieces,
                                                           std::vector<ZrLine3d> *outside,
                                                           std::vector<ZrLine3d> *outsidePieces) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    bool anyIntersecting = false, anyInside = false, anyOutside = false;
    // The loop does not stop at the first crossing side, because each side's call is also given
    // the lists to fill.
    for (const ZrLine3d &edge : edges) {
        switch (edge.getIntersectingLines(other, inside, insidePieces, outside, outsidePieces)) {
        case ObjectIntersecting: anyIntersecting = true; break;
        case ObjectInside: anyInside = true; break;
        case ObjectOutside: anyOutside = true; break;
        }
    }
    if (anyIntersecting)
        return ObjectIntersecting;
    // With no side cut, the sides decide together: none inside means outside, all inside means
    // inside, and a mixture counts as intersecting. Only the outline is judged, not the area it
    // encloses.
    if (!anyInside)
        return ObjectOutside;
    return anyOutside ? ObjectIntersecting : ObjectInside;
}

ZrContainType ZrRectangle::contains(const ZrPolygon &polygon, ZrPolygonRule) const
{
    // The rule has no influence, because only the bounding boxes are compared.
    return toBounds().contains(polygon.toBounds());
}

ZrContainType ZrRectangle::contains(const ZrCircularArc &arc) const { return toBounds().contains(arc.toBounds()); }

ZrIntersectionType ZrRectangle::intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    // The sides go in as four separate segments, while the rule governs how the polygon's own
    // outline is read.
    return polygon.intersect(rule, edges, 4, bounded, unbounded, !swap);
}

ZrIntersectionType ZrRectangle::intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                          ZrIntersectionList *unbounded, bool swap) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    return arc.intersect(edges, 4, bounded, unbounded, !swap);
}

ZrObjectIntersectionType ZrRectangle::getIntersectingLines(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                           std::vector<ZrLine3d> *inside,
                                                           std::vector<ZrLine3d> *insidePieces,
                                                           std::vector<ZrLine3d> *outside,
                                                           std::vector<ZrLine3d> *outsidePieces) const
{
    ZrLine3d edges[4];
    getLines(edges[0], edges[1], edges[2], edges[3]);
    bool anyIntersecting = false, anyInside = false, anyOutside = false;
    // Uses the same scheme as the rectangle overload: every side is visited for the lists, then
    // the three flags are combined.
    for (const ZrLine3d &edge : edges) {
        switch (edge.getIntersectingLines(polygon, rule, inside, insidePieces, outside, outsidePieces)) {
        case ObjectIntersecting: anyIntersecting = true; break;
        case ObjectInside: anyInside = true; break;
        case ObjectOutside: anyOutside = true; break;
        }
    }
    if (anyIntersecting)
        return ObjectIntersecting;
    if (!anyInside)
        return ObjectOutside;
    return anyOutside ? ObjectIntersecting : ObjectInside;
}

ZrPolygon ZrRectangle::toPolygon() const { return ZrPolygon::fromRectangle(*this); }

QRect ZrRectangle::toQRect() const
{
    using ZrGeometryInt::saturatedRect;
    // QRect holds int coordinates, and casting a double beyond the int range is undefined in C++,
    // so the values go through the helper instead of a plain cast.
    return saturatedRect(getX(), getY(), getWidth(), getHeight());
}

QString ZrRectangle::toString() const
{
    return QStringLiteral("ZrRectangle[Position: %1, Size: %2]").arg(m_position.toString(), m_size.toString());
}

ZrRectangle2F ZrRectangle::toRectangle2F() const
{
    // Drops z and narrows to float, which holds whole numbers exactly only up to 16777216; larger
    // coordinates may shift.
    return ZrRectangle2F(float(getX()), float(getY()), float(getWidth()), float(getHeight()));
}

ZrRectangle3F ZrRectangle::toRectangle3F(float depth) const
{
    // The rectangle has a z but no depth of its own, so the caller supplies the depth.
    return ZrRectangle3F(float(getX()), float(getY()), float(getZ()), float(getWidth()), float(getHeight()), depth);
}
