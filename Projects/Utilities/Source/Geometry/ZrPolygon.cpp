/*
 * Implements an outline kept as a list of ZrPoint3d, with containment tests, nearest and farthest
 * positions, intersections, corner rounding and geometric changes. A ZrPolygonRule decides whether
 * the list is read as open or closed, and walkEdges() turns that decision into the point pairs
 * that the edge-based methods share. The containment tests read this outline as closed whatever
 * its points say: they first test points of the figure, then look for places where its border
 * meets the outline. Changing methods edit m_points in place, and const twins such as rotated()
 * change a copy.
 */
#include "ZrPolygon.h"

#include "ZrBounds.h"
#include "ZrCircularArc.h"
#include "ZrDistanceCompare.h"
#include "ZrException.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrMathUtilities.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrTransform.h"
#include "ZrUnit.h"
#include "ZrVector3d.h"

#include <cmath>

namespace {

// Copies through iterators, so one body serves QList, QVector and std::vector alike.
template<typename Container>
ZrPolygon polygonOf(const Container &points)
{
    return ZrPolygon(std::vector<ZrPoint3d>(points.begin(), points.end()));
}

template<typename Container>
ZrPolygon polygonOfQPointFs(const Container &points)
{
    std::vector<ZrPoint3d> v;
    v.reserve(size_t(points.size()));
    for (const QPointF &p : points)
        v.push_back(ZrPoint3d::fromQPointF(p));
    return ZrPolygon(std::move(v));
}

// The place of a part of a figure against this outline, from the probe of its border.
ZrContainType fromProbe(const ZrIntersectionType &probe)
{
    // Crossing is tested before contact, because a figure that crosses the outline has a part
    // outside even if it also touches the border elsewhere.
    if (probe.getHasBoundedIntersectionObjectA())
        return NotContained;
    // The callers have already placed the figure's points inside or on the border, so without a
    // crossing or a contact the whole figure lies inside.
    return probe.getHasBoundedContactObjectA() ? ContainedOnBorder : ContainedInside;
}

// Sums up the verdicts on single edges. One edge fully inside and another fully outside make the
// whole figure intersecting, even if no single edge was reported so. With no flag set, as when
// there were no edges to look at, the answer is ObjectOutside.
ZrObjectIntersectionType combine(bool anyIntersecting, bool anyInside, bool anyOutside)
{
    if (anyIntersecting || (anyInside && anyOutside))
        return ObjectIntersecting;
    return anyInside ? ObjectInside : ObjectOutside;
}

} // namespace

ZrPolygon ZrPolygon::fromPoints(const QList<ZrPoint3d> &points) { return polygonOf(points); }
ZrPolygon ZrPolygon::fromPoints(const QVector<ZrPoint3d> &points) { return polygonOf(points); }
ZrPolygon ZrPolygon::fromPoints(const std::vector<ZrPoint3d> &points) { return polygonOf(points); }

ZrPolygon ZrPolygon::fromPoints(const ZrPoint3d *points, size_t count)
{
    if (!points || count == 0)
        return ZrPolygon();
    return ZrPolygon(std::vector<ZrPoint3d>(points, points + count));
}

ZrPolygon ZrPolygon::fromPoints(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3)
{
    return ZrPolygon(std::vector<ZrPoint3d>{p1, p2, p3});
}

ZrPolygon ZrPolygon::fromQPointFs(const QList<QPointF> &points) { return polygonOfQPointFs(points); }
ZrPolygon ZrPolygon::fromQPointFs(const QVector<QPointF> &points) { return polygonOfQPointFs(points); }
ZrPolygon ZrPolygon::fromQPointFs(const std::vector<QPointF> &points) { return polygonOfQPointFs(points); }

ZrPolygon ZrPolygon::fromQPointFs(const QPointF *points, size_t count)
{
    std::vector<ZrPoint3d> v;
    // A null pointer gives an empty polygon whatever the count says.
    if (points) {
        v.reserve(count);
        for (size_t i = 0; i < count; ++i)
            v.push_back(ZrPoint3d::fromQPointF(points[i]));
    }
    return ZrPolygon(std::move(v));
}

ZrPolygon ZrPolygon::fromRectangle(const ZrRectangle &rectangle)
{
    std::vector<ZrPoint3d> corners;
    // Despite its name, getEdges() fills the vector with corner points, which become the outline.
    rectangle.getEdges(corners);
    return ZrPolygon(std::move(corners));
}

void ZrPolygon::setPoints(const std::vector<ZrPoint3d> &points)
{
    if (&points != &m_points)
        m_points = points;
}

void ZrPolygon::setPoints(std::vector<ZrPoint3d> &&points)
{
    // Moving a vector onto itself may leave it empty, so handing the polygon its own list has to
    // be a no-op.
    if (&points != &m_points)
        m_points = std::move(points);
}

// The reference points into the list, so adding or removing points can make it invalid. An index
// equal to the size already throws.
ZrPoint3d &ZrPolygon::getPointAt(size_t index)
{
    if (index >= m_points.size())
        throw ZrException(__FILE__, __LINE__, "ZrPolygon::getPointAt(size_t) Index out of bounds");
    return m_points[index];
}

const ZrPoint3d &ZrPolygon::getPointAt(size_t index) const
{
    if (index >= m_points.size())
        throw ZrException(__FILE__, __LINE__, "ZrPolygon::getPointAt(size_t) Index out of bounds");
    return m_points[index];
}

void ZrPolygon::removePointAt(size_t index)
{
    if (index >= m_points.size())
        throw ZrException(__FILE__, __LINE__, "ZrPolygon::removePointAt(size_t) Index out of bounds");
    // Later points move down by one index, so a loop that removes points while counting up has to
    // allow for that.
    m_points.erase(m_points.begin() + std::ptrdiff_t(index));
}

bool ZrPolygon::readsClosed(ZrPolygonRule rule) const
{
    // Auto lets the points decide through isClosed(), Open forces an open reading, and any other
    // value is read as closed.
    switch (rule) {
    case ZrPolygonRule::Auto: return isClosed();
    case ZrPolygonRule::Open: return false;
    default: return true;
    }
}

// Calls fn with both ends of each edge, in list order, until fn returns false. The result is false
// only when fn stopped the walk; a polygon that is not valid counts as walked to the end without a
// call.
template<typename Fn>
bool ZrPolygon::walkEdges(ZrPolygonRule rule, Fn fn) const
{
    if (!isValid())
        return true;
    // Edges are counted over the distinct points, so a repeated closing point does not add an edge
    // of zero length. Four corners give four edges when read as closed and three when read as
    // open.
    const size_t c = distinctCount();
    const size_t edges = readsClosed(rule) ? c : c - 1;
    for (size_t i = 0; i < edges; ++i) {
        // The edge after the last distinct point goes back to index 0; it is reached only in the
        // closed reading.
        if (!fn(m_points[i], m_points[i + 1 == c ? 0 : i + 1]))
            return false;
    }
    return true;
}

// The visitor gets references to the stored points and may change them. An empty visitor is
// treated as a walk that nobody stopped.
bool ZrPolygon::forEachPoint(const PointVisitor &fn)
{
    if (!fn)
        return true;
    for (ZrPoint3d &p : m_points) {
        if (!fn(p))
            return false;
    }
    return true;
}

bool ZrPolygon::forEachPoint(const ConstPointVisitor &fn) const
{
    if (!fn)
        return true;
    for (const ZrPoint3d &p : m_points) {
        if (!fn(p))
            return false;
    }
    return true;
}

bool ZrPolygon::forEachLineSegment(const SegmentVisitor &fn, ZrPolygonRule rule) const
{
    if (!fn)
        return true;
    return walkEdges(rule, fn);
}

// Visits each corner as three successive points, with the corner in the middle. For points 0 to 3
// the open reading gives (0, 1, 2) and (1, 2, 3); the closed one adds (2, 3, 0) and (3, 0, 1).
bool ZrPolygon::forEachTriangleSegment(const TriangleVisitor &fn, ZrPolygonRule rule) const
{
    if (!fn || !isValid())
        return true;
    const size_t c = distinctCount();
    // The subtraction is unsigned, so it needs isValid() to have ruled out fewer than two distinct
    // points; otherwise it would wrap to a huge count.
    const size_t corners = readsClosed(rule) ? c : c - 2;
    for (size_t i = 0; i < corners; ++i) {
        if (!fn(m_points[i], m_points[(i + 1) % c], m_points[(i + 2) % c]))
            return false;
    }
    return true;
}

// Casts a ray from the point toward larger x and flips inside at each edge it crosses, so an odd
// number of crossings means inside. In a square from 0 to 4, the point (2, 2) crosses only the
// edge at x = 4. z plays no part, and the outline is read as closed.
ZrContainType ZrPolygon::contains(const ZrPoint3d &point) const
{
    if (!isValid())
        return NotContained;
    const double px = point.getX();
    const double py = point.getY();
    const ZrPoint3d *v = m_points.data();
    const size_t c = distinctCount();
    bool inside = false;
    // j follows one step behind i and starts at the last distinct point, so the first edge tested
    // is the closing one.
    for (size_t i = 0, j = c - 1; i < c; j = i++) {
        const double ax = v[j].getX(), ay = v[j].getY();
        const double bx = v[i].getX(), by = v[i].getY();
        if (ay == py) {
            if (by == py) {
                // A horizontal edge at the point's height cannot be crossed by the ray. The point
                // lies on it or the edge is skipped, and both orders of the ends are tested
                // because the edge may run either way.
                if ((ax <= px && px <= bx) || (bx <= px && px <= ax))
                    return ContainedOnBorder;
                continue;
            }
            // Only the start of an edge needs this test: its end is the start of the next edge, so
            // every vertex gets its turn.
            if (ax == px)
                return ContainedOnBorder;
        }
        // Half-open at the point's height: an edge counts when exactly one end lies strictly
        // above it, so a ray through a vertex counts once where the outline crosses there.
        if ((ay > py) == (by > py))
            continue;
        // The sign tells on which side of the edge the point lies. Zero means on its line, and
        // since the two ends straddle the point's height here, that is on the edge itself. The
        // comparison is exact, so a point a rounding error away is not on the border.
        double cross = (ax - px) * (by - py) - (bx - px) * (ay - py);
        if (cross == 0)
            return ContainedOnBorder;
        // Turning the sign for edges that run toward smaller y gives both directions the same
        // meaning: positive is an edge to the right of the point.
        if (ay > by)
            cross = -cross;
        if (cross > 0)
            inside = !inside;
    }
    return inside ? ContainedInside : NotContained;
}

ZrContainType ZrPolygon::contains(const ZrLine3d &line) const
{
    // End points inside are necessary but not enough. In a U-shaped outline a line can start in
    // one arm and end in the other while crossing the gap, which only the probe below finds.
    if (contains(line.getPosition1()) == NotContained || contains(line.getPosition2()) == NotContained)
        return NotContained;
    // The figure makes the call and swap is false. The four probes in this group keep that order
    // because fromProbe() reads the values of object A.
    return fromProbe(line.intersect(*this, ZrPolygonRule::Closed, nullptr, nullptr, false));
}

ZrContainType ZrPolygon::contains(const ZrRectangle &rectangle) const
{
    ZrPoint3d corners[4];
    rectangle.getEdges(corners[0], corners[1], corners[2], corners[3]);
    // Tests the corners first, which settles many cases without the intersection; the probe then
    // catches a notch of the outline that reaches in between two corners.
    for (const ZrPoint3d &p : corners) {
        if (contains(p) == NotContained)
            return NotContained;
    }
    return fromProbe(rectangle.intersect(*this, ZrPolygonRule::Closed, nullptr, nullptr, false));
}

ZrContainType ZrPolygon::contains(const ZrBounds &bounds) const { return contains(bounds.toRect()); }

ZrContainType ZrPolygon::contains(const ZrPolygon &other, ZrPolygonRule rule) const
{
    if (!isValid())
        return NotContained;
    for (const ZrPoint3d &p : other.m_points) {
        if (contains(p) == NotContained)
            return NotContained;
    }
    // The rule describes how other is read; this outline stays closed.
    return fromProbe(other.intersect(rule, *this, ZrPolygonRule::Closed, nullptr, nullptr, false));
}

ZrContainType ZrPolygon::contains(const ZrCircularArc &arc) const
{
    if (!isValid())
        return NotContained;
    // A circle has no end points, so its centre and radius are compared with the nearest border
    // position. With the centre in the middle of a square of side 10 the distance is 5: radius 4
    // is inside, 5 is on the border and 6 is not contained.
    if (arc.getIsCircle()) {
        if (contains(arc.getPosition()) == NotContained)
            return NotContained;
        ZrPoint3d closest;
        double d = -1;
        getClosestPositionTo(ZrPolygonRule::Closed, arc.getPosition(), closest, d, false, true);
        const double r = arc.getRadius();
        if (r > d)
            return NotContained;
        return r == d ? ContainedOnBorder : ContainedInside;
    }
    if (contains(arc.getStartPoint()) == NotContained || contains(arc.getEndPoint()) == NotContained)
        return NotContained;
    return fromProbe(arc.intersect(*this, ZrPolygonRule::Closed, nullptr, nullptr, false));
}

ZrContainType ZrPolygon::containsAll(const ZrPoint3d *points, size_t count) const
{
    if (!points || count == 0)
        return NotContained;
    ZrContainType result = ContainedInside;
    for (size_t i = 0; i < count; ++i) {
        const ZrContainType c = contains(points[i]);
        if (c == NotContained)
            return NotContained;
        // Keeps the weakest verdict, so one point on the border turns the whole answer into
        // ContainedOnBorder. This needs that value to sort below ContainedInside in the enum.
        if (c < result)
            result = c;
    }
    return result;
}

// Adds to the bounds passed in without resetting them first; toBounds() starts from fresh ones.
void ZrPolygon::getBounds(ZrBounds &bounds) const { bounds.add(*this); }

ZrBounds ZrPolygon::toBounds() const
{
    ZrBounds bounds;
    getBounds(bounds);
    return bounds;
}

// Gives the smallest value on each axis, so the result is a corner of the enclosing box and need
// not be a point of the outline. min is written only on success.
bool ZrPolygon::getMinPosition(ZrPoint3d &min) const
{
    if (!isValid())
        return false;
    ZrPoint3d m = m_points.front();
    for (const ZrPoint3d &p : m_points)
        m = ZrPoint3d::zrmin(m, p);
    min = m;
    return true;
}

bool ZrPolygon::getMaxPosition(ZrPoint3d &max) const
{
    if (!isValid())
        return false;
    ZrPoint3d m = m_points.front();
    for (const ZrPoint3d &p : m_points)
        m = ZrPoint3d::zrmax(m, p);
    max = m;
    return true;
}

bool ZrPolygon::getMinMaxPosition(ZrPoint3d &min, ZrPoint3d &max) const
{
    return getMinPosition(min) && getMaxPosition(max);
}

// Averages the points, not the area, so a side with many points pulls the middle toward it. The
// output is reset to the origin even when an empty polygon makes the call fail.
bool ZrPolygon::getWeightedMiddle(ZrPoint3d &middle) const
{
    middle = ZrPoint3d::ORIGIN;
    size_t count = m_points.size();
    if (count == 0)
        return false;
    for (const ZrPoint3d &p : m_points)
        middle += p;
    // A repeated closing point would count its corner twice, so it is taken out again. For (1, 1),
    // (5, 1), (5, 5), (1, 5), (1, 1) the x sum is 13; less 1 and divided by 4 it gives 3.
    if (count > 1 && m_points.front() == m_points.back()) {
        middle -= m_points.back();
        --count;
    }
    middle /= double(count);
    return true;
}

bool ZrPolygon::getClosestPositionTo(ZrPolygonRule rule, const ZrPoint3d &point, ZrPoint3d &closest,
                                     double &distance, bool includeZ, bool onSegments) const
{
    if (!isValid())
        return false;
    // A negative distance marks that nothing has been found yet, which makes the first edge below
    // win without a comparison.
    distance = -1;
    if (!onSegments) {
        // Looks at the stored points alone, so the rule has no influence here. The index is
        // required by the call and then dropped.
        unsigned int index = 0;
        point.getClosestPositionTo(m_points.data(), static_cast<unsigned int>(m_points.size()), index, closest,
                                   distance, includeZ, ZrDistanceCompare::LESS_THAN);
        return true;
    }
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        ZrPoint3d p;
        double d = 0;
        ZrLine3d(a, b).getClosestPositionTo(point, p, d, includeZ, true);
        // Only a strictly smaller distance replaces the result, so of two equally near edges the
        // earlier one is kept.
        if (distance < 0 || distance > d) {
            closest = p;
            distance = d;
        }
        // Returning false stops the walk once the point lies on an edge, as no other edge can be
        // nearer.
        return distance != 0;
    });
    return true;
}

bool ZrPolygon::getFahrestPositionTo(const ZrPoint3d &point, ZrPoint3d &farthest, double &distance,
                                     bool includeZ) const
{
    if (!isValid())
        return false;
    // Checking the points is enough, because the position on a segment farthest from any given
    // point is one of its ends.
    return point.getFahrestPositionTo(m_points.data(), static_cast<unsigned int>(m_points.size()), farthest, distance,
                                      includeZ);
}

// Collects the largest offsets from the centre without telling opposite sides apart. For the
// centre (0, 0) and the points (-3, 1) and (2, -5), the x sides both become 3 and the y sides both
// become 5. The result is false when the margin stays empty, as it does without points.
bool ZrPolygon::getFahrestDistancesTo(const ZrPoint3d &center, ZrMargin &margin) const
{
    margin = ZrMargin::NONE;
    for (const ZrPoint3d &p : m_points) {
        const ZrPoint3d d = (p - center).absed();
        margin = ZrMargin::zrmax(margin, ZrMargin(d.getY(), d.getY(), d.getX(), d.getX()));
    }
    return !margin.isEmpty();
}

// Intersects each edge with the line and merges the flags with |=. The visitor returns true
// throughout, so the walk is not cut short at the first hit and the lists receive the results of
// every edge. A polygon that is not valid returns the default result.
ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrLine3d &line, ZrIntersectionList *bounded,
                                        ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        result |= ZrLine3d(a, b).intersect(line, bounded, unbounded, swap);
        return true;
    });
    return result;
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrRay3d &ray, ZrIntersectionList *bounded,
                                        ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        result |= ZrLine3d(a, b).intersect(ray, bounded, unbounded, swap);
        return true;
    });
    return result;
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrLine3d *lines, size_t count,
                                        ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    if (!lines || count == 0)
        return result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        // The edge is built once and then tested against the whole array, so entries are gathered
        // edge by edge and, within an edge, in array order.
        const ZrLine3d edge(a, b);
        for (size_t i = 0; i < count; ++i)
            result |= edge.intersect(lines[i], bounded, unbounded, swap);
        return true;
    });
    return result;
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrRay3d *rays, size_t count,
                                        ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    if (!rays || count == 0)
        return result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        const ZrLine3d edge(a, b);
        for (size_t i = 0; i < count; ++i)
            result |= edge.intersect(rays[i], bounded, unbounded, swap);
        return true;
    });
    return result;
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrRectangle &rectangle,
                                        ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const
{
    // Breaks the rectangle into its four sides and reuses the overload for an array of lines.
    ZrLine3d sides[4];
    rectangle.getLines(sides[0], sides[1], sides[2], sides[3]);
    return intersect(rule, sides, 4, bounded, unbounded, swap);
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrPolygon &other, ZrPolygonRule otherRule,
                                        ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        const ZrLine3d edge(a, b);
        // Each edge here meets each edge of the other outline, and each outline follows its own
        // rule. The cost is the product of both counts: two closed squares take 16 tests.
        other.walkEdges(otherRule, [&](const ZrPoint3d &c, const ZrPoint3d &d) {
            result |= edge.intersect(ZrLine3d(c, d), bounded, unbounded, swap);
            return true;
        });
        return true;
    });
    return result;
}

ZrIntersectionType ZrPolygon::intersect(ZrPolygonRule rule, const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                        ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        result |= ZrLine3d(a, b).intersect(arc, bounded, unbounded, swap);
        return true;
    });
    return result;
}

ZrObjectIntersectionType ZrPolygon::getIntersectingLines(ZrPolygonRule rule, const ZrPolygon &other,
                                                         ZrPolygonRule otherRule, std::vector<ZrLine3d> *inside,
                                                         std::vector<ZrLine3d> *insidePieces,
                                                         std::vector<ZrLine3d> *outside,
                                                         std::vector<ZrLine3d> *outsidePieces) const
{
    bool anyIntersecting = false, anyInside = false, anyOutside = false;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        // Each edge sorts itself and its pieces into the lists and reports one verdict. The flags
        // remember which verdicts occurred, and combine() needs all of them, so the walk does not
        // stop early.
        switch (ZrLine3d(a, b).getIntersectingLines(other, otherRule, inside, insidePieces, outside, outsidePieces)) {
        case ObjectIntersecting: anyIntersecting = true; break;
        case ObjectInside: anyInside = true; break;
        case ObjectOutside: anyOutside = true; break;
        }
        return true;
    });
    return combine(anyIntersecting, anyInside, anyOutside);
}

ZrObjectIntersectionType ZrPolygon::getIntersectingLines(ZrPolygonRule rule, const ZrRectangle &rectangle,
                                                         std::vector<ZrLine3d> *inside,
                                                         std::vector<ZrLine3d> *insidePieces,
                                                         std::vector<ZrLine3d> *outside,
                                                         std::vector<ZrLine3d> *outsidePieces) const
{
    bool anyIntersecting = false, anyInside = false, anyOutside = false;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        // Works like the polygon overload, except that a rectangle takes no rule.
        switch (ZrLine3d(a, b).getIntersectingLines(rectangle, inside, insidePieces, outside, outsidePieces)) {
        case ObjectIntersecting: anyIntersecting = true; break;
        case ObjectInside: anyInside = true; break;
        case ObjectOutside: anyOutside = true; break;
        }
        return true;
    });
    return combine(anyIntersecting, anyInside, anyOutside);
}

// Replaces corners by arcs and joins them with straight lines. Results are appended to arcs and
// lines, which are not cleared first. An empty filter lets every corner be tried; a corner that
// the filter rejects or that yields no valid arc stays sharp.
bool ZrPolygon::toRoundedSegments(ZrPolygonRule rule, double minRadius, double maxRadius,
                                  std::vector<ZrCircularArc> &arcs, std::vector<ZrLine3d> &lines,
                                  const TriangleVisitor &filter) const
{
    if (!isValid())
        return false;
    // Holds exactly two entries for each corner, in walking order: where the outline reaches the
    // corner and where it leaves it. The line building below depends on that pairing.
    std::vector<ZrPoint3d> work;
    forEachTriangleSegment(
        [&](const ZrPoint3d &p, const ZrPoint3d &q, const ZrPoint3d &r) {
            if (!filter || filter(p, q, r)) {
                ZrPoint3d t1, t2;
                const ZrCircularArc fillet = ZrCircularArc::getRoundedTriangleEdge(p, q, r, minRadius, maxRadius, &t1,
                                                                                   &t2);
                if (fillet.getIsValid()) {
                    arcs.push_back(fillet);
                    work.push_back(t1);
                    work.push_back(t2);
                    return true;
                }
            }
            // A sharp corner is entered and left at the same place, so it is stored twice to keep
            // the pairs aligned.
            work.push_back(q);
            work.push_back(q);
            return true;
        },
        rule);
    // An open outline of two points has no corner, so the result is false and no line is added.
    if (work.empty())
        return false;
    const size_t k = work.size();
    if (!readsClosed(rule)) {
        // If the list repeats its first point but is read as open, the last distinct point is the
        // one before the repeat, and the outline has to end there.
        const ZrPoint3d &end = isClosed() ? m_points[m_points.size() - 2] : m_points.back();
        lines.emplace_back(m_points.front(), work[0]);
        // Odd entries leave a corner and the following even ones reach the next. With four open
        // points work has four entries, which gives three lines: first point to work[0], work[1]
        // to work[2], and work[3] to the end.
        for (size_t i = 1; i + 1 < k; i += 2)
            lines.emplace_back(work[i], work[i + 1]);
        lines.emplace_back(work[k - 1], end);
    } else {
        // The modulo joins the last corner back to the first: with k = 8, j = 6 connects work[7]
        // to work[0].
        for (size_t j = 0; j < k; j += 2)
            lines.emplace_back(work[(j + 1) % k], work[(j + 2) % k]);
    }
    return true;
}

// Three distinct points give three lines when read as closed and two when read as open.
std::vector<ZrLine3d> ZrPolygon::toLineVector(ZrPolygonRule rule) const
{
    std::vector<ZrLine3d> lines;
    walkEdges(rule, [&](const ZrPoint3d &a, const ZrPoint3d &b) {
        lines.emplace_back(a, b);
        return true;
    });
    return lines;
}

// Drops z and keeps the list as stored, including a repeated closing point.
QVector<QPointF> ZrPolygon::toQPointFVector() const
{
    QVector<QPointF> v;
    v.reserve(int(m_points.size()));
    for (const ZrPoint3d &p : m_points)
        v.append(p.toQPointF());
    return v;
}

void ZrPolygon::moveBy(const ZrVector3d &v)
{
    if (v == ZrVector3d::ZERO)
        return;
    for (ZrPoint3d &p : m_points)
        p.moveBy(v);
}

void ZrPolygon::moveBy(const ZrPoint3d &p) { moveBy(p.toVector()); }
void ZrPolygon::moveBy(double dx, double dy, double dz) { moveBy(ZrVector3d(dx, dy, dz)); }

ZrPolygon ZrPolygon::movedBy(const ZrVector3d &v) const
{
    ZrPolygon p(*this);
    p.moveBy(v);
    return p;
}

ZrPolygon ZrPolygon::movedBy(const ZrPoint3d &p) const { return movedBy(p.toVector()); }
ZrPolygon ZrPolygon::movedBy(double dx, double dy, double dz) const { return movedBy(ZrVector3d(dx, dy, dz)); }

ZrPolygon &ZrPolygon::rotate(const ZrRotation &rotation)
{
    // A rotation that getIsRotating() treats as none at this tolerance leaves the points
    // untouched, so no rounding error creeps in.
    if (rotation.getIsRotating(1e-9)) {
        for (ZrPoint3d &p : m_points)
            p.ZrPoint2d::rotate(rotation);
    }
    return *this;
}

ZrPolygon &ZrPolygon::rotate(const ZrRotation &rotation, const ZrPoint3d &center)
{
    if (rotation.getIsRotating(1e-9)) {
        for (ZrPoint3d &p : m_points)
            p.rotate(rotation, center);
    }
    return *this;
}

// rotate() returns a reference to the temporary copy, and returning by value copies the result out
// before that temporary ends. The other one-line twins work the same way.
ZrPolygon ZrPolygon::rotated(const ZrRotation &rotation) const { return ZrPolygon(*this).rotate(rotation); }

ZrPolygon ZrPolygon::rotated(const ZrRotation &rotation, const ZrPoint3d &center) const
{
    return ZrPolygon(*this).rotate(rotation, center);
}

// Scales the coordinates themselves, that is, about the origin. An outline away from the origin
// moves as well: a corner at (2, 3) scaled by 2 lands on (4, 6).
void ZrPolygon::scale(const ZrScale &s)
{
    for (ZrPoint3d &p : m_points)
        p.scale(s);
}

void ZrPolygon::scale(const ZrVector3d &v)
{
    for (ZrPoint3d &p : m_points)
        p.scale(v);
}

void ZrPolygon::scale(double sx, double sy, double sz)
{
    for (ZrPoint3d &p : m_points)
        p.scale(sx, sy, sz);
}

ZrPolygon ZrPolygon::scaled(const ZrScale &s) const
{
    // scale() returns nothing, so the copy needs a name here and cannot be changed and returned in
    // one expression.
    ZrPolygon p(*this);
    p.scale(s);
    return p;
}

ZrPolygon ZrPolygon::scaled(const ZrVector3d &v) const
{
    ZrPolygon p(*this);
    p.scale(v);
    return p;
}

ZrPolygon ZrPolygon::scaled(double sx, double sy, double sz) const
{
    ZrPolygon p(*this);
    p.scale(sx, sy, sz);
    return p;
}

ZrPolygon &ZrPolygon::transform(const ZrTransform &transform)
{
    if (!transform.isIdentity()) {
        for (ZrPoint3d &p : m_points)
            p.transform(transform);
    }
    return *this;
}

ZrPolygon ZrPolygon::transformed(const ZrTransform &transform) const { return ZrPolygon(*this).transform(transform); }

ZrPolygon &ZrPolygon::convert(const ZrUnit &from, const ZrUnit &to)
{
    // Both units are checked before any point is touched. If either is not valid the polygon stays
    // as it was, and the caller gets no sign of it.
    if (from.isValid() && to.isValid()) {
        for (ZrPoint3d &p : m_points)
            p.convert(from, to);
    }
    return *this;
}

ZrPolygon ZrPolygon::converted(const ZrUnit &from, const ZrUnit &to) const { return ZrPolygon(*this).convert(from, to); }

ZrPolygon &ZrPolygon::round(ZrRounding rounding, int decimals)
{
    if (rounding != 0) {
        for (ZrPoint3d &p : m_points)
            p.round(rounding, decimals);
    }
    return *this;
}

ZrPolygon ZrPolygon::rounded(ZrRounding rounding, int decimals) const
{
    return ZrPolygon(*this).round(rounding, decimals);
}

// Chooses the rounding mode of each coordinate by its side of the centre. With the centre at x =
// 2, an x of 2.3 uses right, 1.7 uses left and exactly 2 uses centerLine. For y, larger values
// count as bottom. z is not rounded.
ZrPolygon &ZrPolygon::round(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right,
                            ZrRounding centerLine, const ZrPoint3d &center, int decimals)
{
    ZrMargin far;
    // Only the result matters here, not the measured values: without any extent around the centre
    // there is nothing to round.
    if (!getFahrestDistancesTo(center, far))
        return *this;
    // Copies of the centre's coordinates keep the sides stable even if center refers to one of the
    // points being rounded.
    const double cx = center.getX(), cy = center.getY();
    for (ZrPoint3d &p : m_points) {
        const double x = p.getX(), y = p.getY();
        const ZrRounding mx = x > cx ? right : (x != cx ? left : centerLine);
        const ZrRounding my = y > cy ? bottom : (y != cy ? top : centerLine);
        p.setX(ZrMathUtilities::Round(x, mx, decimals));
        p.setY(ZrMathUtilities::Round(y, my, decimals));
    }
    return *this;
}

ZrPolygon &ZrPolygon::round(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right,
                            ZrRounding centerLine, int decimals)
{
    ZrPoint3d middle;
    // Without points there is no middle, and the polygon is returned as it is.
    if (getWeightedMiddle(middle))
        round(top, bottom, left, right, centerLine, middle, decimals);
    return *this;
}

ZrPolygon ZrPolygon::rounded(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right,
                             ZrRounding centerLine, const ZrPoint3d &center, int decimals) const
{
    return ZrPolygon(*this).round(top, bottom, left, right, centerLine, center, decimals);
}

ZrPolygon ZrPolygon::rounded(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right,
                             ZrRounding centerLine, int decimals) const
{
    return ZrPolygon(*this).round(top, bottom, left, right, centerLine, decimals);
}

ZrPolygon &ZrPolygon::expand(const ZrMargin &margin, const ZrPoint3d &center)
{
    ZrMargin far;
    if (margin.isEmpty() || !getFahrestDistancesTo(center, far))
        return *this;
    for (ZrPoint3d &p : m_points) {
        const double dx = p.getX() - center.getX();
        const double dy = p.getY() - center.getY();
        // The side follows from the sign of the offset, with larger y as bottom. An offset of 0
        // takes the left or top values, which makes no difference because its share is 0.
        const double fx = dx > 0 ? far.getRight() : far.getLeft();
        const double mx = dx > 0 ? margin.getRight() : margin.getLeft();
        const double fy = dy > 0 ? far.getBottom() : far.getTop();
        const double my = dy > 0 ? margin.getBottom() : margin.getTop();
        // If the farthest offset is 0, every point shares the centre's coordinate on that axis, so
        // dx is 0 as well. Using it directly avoids 0 / 0, which would turn the point into NaN.
        const double sx = fx == 0 ? dx : dx / fx * mx;
        const double sy = fy == 0 ? dy : dy / fy * my;
        p.translate(sx, sy, 0);
    }
    return *this;
}

ZrPolygon &ZrPolygon::expand(const ZrMargin &margin)
{
    ZrPoint3d middle;
    if (!margin.isEmpty() && getWeightedMiddle(middle))
        expand(margin, middle);
    return *this;
}

ZrPolygon ZrPolygon::expanded(const ZrMargin &margin, const ZrPoint3d &center) const
{
    return ZrPolygon(*this).expand(margin, center);
}

ZrPolygon ZrPolygon::expanded(const ZrMargin &margin) const { return ZrPolygon(*this).expand(margin); }

// Shrinks by expanding with the inverted margin: where a side of 2 turns into -2, a farthest
// corner at 5 is pulled in to 3.
ZrPolygon ZrPolygon::operator-(const ZrMargin &m) const { return expanded(m.inverted()); }
ZrPolygon &ZrPolygon::operator-=(const ZrMargin &m) { return expand(m.inverted()); }

// Asks the polygon's own bounds for the offset to the target and moves all points by it, so size
// and shape stay the same.
ZrPolygon &ZrPolygon::alignTo(const ZrBounds &target, const ZrAlignment &alignment)
{
    moveBy(toBounds().getAlignmentTo(target, alignment));
    return *this;
}

ZrPolygon &ZrPolygon::alignTo(const ZrBounds &target, ZrAlignmentHorizontal alignment)
{
    // A horizontal alignment yields a single offset for x; y and z get 0. The vertical overload
    // does the same for y.
    moveBy(toBounds().getAlignmentTo(target, alignment), 0, 0);
    return *this;
}

ZrPolygon &ZrPolygon::alignTo(const ZrBounds &target, ZrAlignmentVertical alignment)
{
    moveBy(0, toBounds().getAlignmentTo(target, alignment), 0);
    return *this;
}

ZrPolygon &ZrPolygon::alignTo(const ZrRectangle &target, const ZrAlignment &alignment)
{
    // The three rectangle overloads reduce the target to its bounds, so the alignment itself is
    // worked out in the bounds overloads alone.
    return alignTo(target.toBounds(), alignment);
}

ZrPolygon &ZrPolygon::alignTo(const ZrRectangle &target, ZrAlignmentHorizontal alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrPolygon &ZrPolygon::alignTo(const ZrRectangle &target, ZrAlignmentVertical alignment)
{
    return alignTo(target.toBounds(), alignment);
}

ZrPolygon ZrPolygon::alignedTo(const ZrBounds &target, const ZrAlignment &alignment) const
{
    // Aligns a temporary copy and returns it by value, so this polygon keeps its place.
    return ZrPolygon(*this).alignTo(target, alignment);
}

ZrPolygon ZrPolygon::alignedTo(const ZrRectangle &target, const ZrAlignment &alignment) const
{
    return ZrPolygon(*this).alignTo(target, alignment);
}
