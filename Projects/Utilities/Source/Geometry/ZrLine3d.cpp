/*
 * Measures, moves and intersects a segment given by its two end positions. The
 * segment-against-segment test does the arithmetic here, and the overloads with lists and arrays
 * build on it. Rays, rectangles, polygons and arcs do their own test, with the swap flag negated
 * because the roles of the two objects are exchanged. Splitting a line against an area uses one
 * helper for rectangles and polygons: it collects the crossings, sorts them along the line, adds
 * both ends and classifies each piece by its centre.
 */
#include "ZrLine3d.h"

#include "ZrBounds.h"
#include "ZrCircularArc.h"
#include "ZrIntersectionList.h"
#include "ZrParallelity.h"
#include "ZrPolygon.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrSegmentIntersection_p.h"
#include "ZrTransform.h"
#include "ZrUnit.h"

#include <QString>

#include <functional>

using namespace ZrSegmentIntersection;

ZrRotation ZrLine3d::getAngle() const { return m_position1.angleTo(m_position2); }

// Turns a length measured from position1 into a fraction of the line, Z included: 5 on a line of
// length 20 gives 0.25. A line without length gives 0 instead of a division by zero.
double ZrLine3d::getScalarAtLength(double length) const
{
    if (length == 0)
        return 0;
    const double l = getLength(true, Euclidean);
    return l == 0 ? 0 : length / l;
}

void ZrLine3d::extendByLength(double length)
{
    // Half goes to each end: a line of length 10 extended by 4 grows by 2 on either side to 14. A
    // negative length shortens it.
    const double h = length * 0.5;
    // Read once, before position1 moves, so that both ends shift along the same vector.
    const ZrVector3d dir = getDirection();
    m_position1 -= dir * h;
    m_position2 += dir * h;
}

// With inBetween the answer may lie anywhere on the segment; without it only the two ends are
// candidates.
void ZrLine3d::getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ,
                                    bool inBetween) const
{
    if (inBetween) {
        double scalar = 0;
        if (getClosestToInBetween(point, m_position1, m_position2, scalar, includeZ))
            closest = getPositionAtScalar(scalar < 0 ? 0 : (scalar > 1 ? 1 : scalar));
        else
            closest = m_position1;
        distance = point.distanceTo(closest, includeZ, Euclidean);
        return;
    }
    const double d1 = point.distanceTo(m_position1, includeZ, EuclideanSq);
    const double d2 = point.distanceTo(m_position2, includeZ, EuclideanSq);
    // Compares squares and takes a single root for the winner. At equal distance position2 is
    // chosen.
    if (d2 > d1) {
        closest = m_position1;
        distance = ZrMathUtilities::sqrt(d1);
    } else {
        closest = m_position2;
        distance = ZrMathUtilities::sqrt(d2);
    }
}

// Expresses point as a fraction along a to b without clamping it: from (0,0,0) to (10,0,0), the
// point (12,5,0) gives 120 / 100 = 1.2. Returns false and leaves scalar untouched when the length
// is zero, so the caller needs a fallback.
bool ZrLine3d::getClosestToInBetween(const ZrPoint3d &point, const ZrPoint3d &a, const ZrPoint3d &b, double &scalar,
                                     bool includeZ)
{
    const ZrVector3d v = (b - a).toVector();
    const double l = v.lengthSq(includeZ);
    if (l == 0)
        return false;
    scalar = (point - a).toVector().dot(v) / l;
    return true;
}

void ZrLine3d::getFahrestPositionTo(const ZrPoint3d &point, ZrPoint3d &farthest, double &distance, bool includeZ) const
{
    const ZrPoint3d ends[2] = {m_position1, m_position2};
    point.getFahrestPositionTo(ends, 2, farthest, distance, includeZ);
}

bool ZrLine3d::isParallelTo(const ZrLine3d &other, const ZrRotation &tolerance) const
{
    // Any result other than NotParallel is accepted, which is wider than the direction search in
    // ZrIntersectionList.
    return getDirection().getIsParallelTo(other.getDirection(), tolerance) != NotParallel;
}

// Solves position1 + d1 * s = other.position1 + d2 * t in XY with cross products. s and t are
// written only when the lines meet; for parallel lines they and point stay untouched. point may be
// null.
ZrIntersectionType ZrLine3d::intersect(const ZrLine3d &other, double &s, double &t, ZrPoint3d *point) const
{
    const ZrVector3d d1 = getDeltaPosition().toVector();
    const ZrVector3d d2 = other.getDeltaPosition().toVector();
    const double denominator = d2.crossXY(d1);
    // The cross product grows with both lengths, so their product is passed along as the scale to
    // judge it by.
    if (parallel(denominator, d1.length(false) * d2.length(false)))
        return ZrIntersectionType::NO_INTERSECTION;
    const ZrVector3d w = (other.m_position1 - m_position1).toVector();
    const double ss = d2.crossXY(w) / denominator;
    const double tt = d1.crossXY(w) / denominator;
    // Comparisons with NaN are false, so without this check such a result would fall through to
    // the bounded branch below.
    if (std::isnan(ss) || std::isnan(tt))
        return ZrIntersectionType::NO_INTERSECTION;
    s = ss;
    t = tt;
    unsigned int code;
    // One scalar outside 0 to 1 makes the finding unbounded for both objects. s = 0.5 and t = 1.5
    // give 0x04 | 0x08 = 0x0C, while s = 1 and t = 0.5 give 0x10 | 0x80 = 0x90.
    if (ss < 0 || ss > 1 || tt < 0 || tt > 1)
        code = (exactEnd(ss) ? 0x01u : 0x04u) | (exactEnd(tt) ? 0x02u : 0x08u);
    else
        code = (exactEnd(ss) ? 0x10u : 0x40u) | (exactEnd(tt) ? 0x20u : 0x80u);
    if (point) {
        // At an end the stored position is copied instead of computed, so rounding cannot shift it
        // and lines sharing a corner report the same position. Z comes from the line whose end is
        // copied, otherwise from this line.
        if (ss == 0)
            *point = m_position1;
        else if (ss == 1)
            *point = m_position2;
        else if (tt == 0)
            *point = other.m_position1;
        else if (tt == 1)
            *point = other.m_position2;
        else
            *point = m_position1 + d1 * ss;
    }
    return ZrIntersectionType(code);
}

ZrIntersectionType ZrLine3d::intersect(const ZrLine3d &other, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    return report(bounded, unbounded, swap, [&](ZrPoint3d *point) {
        // The scalars are needed only by the call; the list versions pass on the code and the
        // point.
        double s, t;
        return intersect(other, s, t, point);
    });
}

// Merges the codes of the single tests, so the result can mix findings from different lines: 0xC0
// and 0x0C give 0xCC. A null array or a count of 0 gives no intersection.
ZrIntersectionType ZrLine3d::intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType code;
    for (unsigned int i = 0; lines && i < count; ++i)
        code |= intersect(lines[i], bounded, unbounded, swap);
    return code;
}

ZrIntersectionType ZrLine3d::intersect(const ZrRay3d *rays, unsigned int count, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType code;
    for (unsigned int i = 0; rays && i < count; ++i)
        code |= intersect(rays[i], bounded, unbounded, swap);
    return code;
}

ZrIntersectionType ZrLine3d::intersect(const ZrRay3d &ray, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                       bool swap) const
{
    // The ray becomes the receiver, so swap is negated to keep this line as object A for the
    // caller.
    return ray.intersect(*this, bounded, unbounded, !swap);
}

void ZrLine3d::convert(const ZrUnit &from, const ZrUnit &to)
{
    m_position1.convert(from, to);
    m_position2.convert(from, to);
}

ZrLine3d ZrLine3d::converted(const ZrUnit &from, const ZrUnit &to) const
{
    ZrLine3d l(*this);
    l.convert(from, to);
    return l;
}

void ZrLine3d::rotate(const ZrRotation &angle, const ZrPoint3d &center)
{
    m_position1.rotate(angle, center);
    m_position2.rotate(angle, center);
}

void ZrLine3d::scale(const ZrScale &scale)
{
    m_position1.scale(scale);
    m_position2.scale(scale);
}

// Each end is rounded by itself, so a short line can collapse to a point.
void ZrLine3d::round(ZrRounding rounding, int decimals)
{
    m_position1.round(rounding, decimals);
    m_position2.round(rounding, decimals);
}

ZrLine3d ZrLine3d::rounded(ZrRounding rounding, int decimals) const
{
    return ZrLine3d(m_position1.rounded(rounding, decimals), m_position2.rounded(rounding, decimals));
}

void ZrLine3d::roundClosest(int decimals)
{
    m_position1.roundClosest(decimals);
    m_position2.roundClosest(decimals);
}

void ZrLine3d::roundClosest()
{
    m_position1.roundClosest();
    m_position2.roundClosest();
}

// Passes X and Y of both ends in one call and leaves Z as it is.
void ZrLine3d::roundClosestXYOnly()
{
    ZrMathUtilities::RoundClosestSIMD(m_position1.getRefX(), m_position1.getRefY(), m_position2.getRefX(),
                                      m_position2.getRefY());
}

void ZrLine3d::transform(const ZrTransform &transform)
{
    m_position1.transform(transform);
    m_position2.transform(transform);
}

ZrLine3d ZrLine3d::transformed(const ZrTransform &transform) const
{
    ZrLine3d l(*this);
    // Maps both ends in one call. The results go into the copy, so the source positions stay
    // intact while they are read.
    transform.mapLine(m_position1, m_position2, l.m_position1, l.m_position2);
    return l;
}

QString ZrLine3d::toString() const
{
    return QStringLiteral("ZrLine3d[Position1: %1, Position2: %2]").arg(m_position1.toString(), m_position2.toString());
}

ZrBounds ZrLine3d::toBounds() const { return ZrBounds::fromPositions(m_position1, m_position2); }

ZrIntersectionType ZrLine3d::intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    return rectangle.intersect(*this, bounded, unbounded, !swap);
}

namespace {

using ContainsLine = std::function<ZrContainType(const ZrLine3d &)>;
using ContainsPoint = std::function<ZrContainType(const ZrPoint3d &)>;
using IntersectLine = std::function<ZrIntersectionType(const ZrLine3d &, ZrIntersectionList &)>;

// Lets callers pass null for the groups they do not want.
void append(std::vector<ZrLine3d> *lines, const ZrLine3d &line)
{
    if (lines)
        lines->push_back(line);
}

// Sorts a line into one of three outcomes: whole inside, whole outside, or intersecting. The first
// two append the unchanged line to inside or outside; the third appends only pieces, so a caller
// who wants everything must supply all four vectors. Vectors are appended to and not cleared.
ZrObjectIntersectionType getIntersectingLines(const ZrLine3d &line, const ContainsLine &containsLine,
                                              const ContainsPoint &containsPoint, const IntersectLine &intersectLine,
                                              std::vector<ZrLine3d> *inside, std::vector<ZrLine3d> *insidePieces,
                                              std::vector<ZrLine3d> *outside, std::vector<ZrLine3d> *outsidePieces)
{
    if (!containsLine || !containsPoint || !intersectLine) {
        append(outside, line);
        return ObjectOutside;
    }
    const ZrContainType contained = containsLine(line);
    // A line lying on the border counts as inside.
    if (contained == ContainedOnBorder || contained == ContainedInside) {
        append(inside, line);
        return ObjectInside;
    }
    ZrIntersectionList list;
    // The crossing must lie strictly within the line. One that merely touches the area with an end
    // has only the contact bit and goes to outside as a whole.
    if (!intersectLine(line, list).getHasBoundedIntersectionObjectA()) {
        append(outside, line);
        return ObjectOutside;
    }
    // Without a vector for pieces the outcome is already known, and the sorting can be skipped.
    if (!insidePieces && !outsidePieces)
        return ObjectIntersecting;
    // Sorting has to come before the ends are added, since they belong first and last. If a
    // crossing already sits on an end, adding that end merges into it instead of creating a second
    // entry.
    list.sortByDistanceTo(line.getPosition1(), false);
    list.addFront(line.getPosition1(), ZrIntersectionType::NO_INTERSECTION);
    list.addBack(line.getPosition2(), ZrIntersectionType::NO_INTERSECTION);
    list.forEachStraightIntersectionPair([&](const ZrIntersection &a, const ZrIntersection &b) {
        if (a.getPosition() == b.getPosition())
            return true;
        const ZrLine3d piece(a.getPosition(), b.getPosition());
        // No crossing lies between two neighbours, so the centre speaks for the whole piece. A
        // line from x = 0 to 10 crossing at 3 and 7 gives 0-3 and 7-10 outside and 3-7, with
        // centre 5, inside.
        append(containsPoint(piece.getPositionAtCenter()) != NotContained ? insidePieces : outsidePieces, piece);
        return true;
    });
    return ObjectIntersecting;
}

} // namespace

ZrObjectIntersectionType ZrLine3d::getIntersectingLines(const ZrRectangle &rectangle, std::vector<ZrLine3d> *inside,
                                                        std::vector<ZrLine3d> *insidePieces,
                                                        std::vector<ZrLine3d> *outside,
                                                        std::vector<ZrLine3d> *outsidePieces) const
{
    // The leading :: reaches the free helper, which the member of the same name would otherwise
    // hide. Passing true for swap makes the line object A, as the helper's crossing test expects;
    // null for the unbounded list leaves out points beyond the line.
    return ::getIntersectingLines(
        *this, [&](const ZrLine3d &l) { return rectangle.contains(l); },
        [&](const ZrPoint3d &p) { return rectangle.contains(p.asPoint2d()); },
        [&](const ZrLine3d &l, ZrIntersectionList &list) { return rectangle.intersect(l, &list, nullptr, true); },
        inside, insidePieces, outside, outsidePieces);
}

ZrObjectIntersectionType ZrLine3d::getIntersectingLines(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                        std::vector<ZrLine3d> *inside,
                                                        std::vector<ZrLine3d> *insidePieces,
                                                        std::vector<ZrLine3d> *outside,
                                                        std::vector<ZrLine3d> *outsidePieces) const
{
    // Same scheme as for the rectangle, again with the line as object A.
    return ::getIntersectingLines(
        *this, [&](const ZrLine3d &l) { return polygon.contains(l); },
        [&](const ZrPoint3d &p) { return polygon.contains(p); },
        [&](const ZrLine3d &l, ZrIntersectionList &list) { return polygon.intersect(rule, l, &list, nullptr, true); },
        inside, insidePieces, outside, outsidePieces);
}

ZrIntersectionType ZrLine3d::intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    return polygon.intersect(rule, *this, bounded, unbounded, !swap);
}

// The arc does the test as receiver, hence the negated swap.
ZrIntersectionType ZrLine3d::intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                       ZrIntersectionList *unbounded, bool swap) const
{
    return arc.intersect(*this, bounded, unbounded, !swap);
}
