/*
 * Computes with circles and circular arcs that are given by a centre, a radius and a start and end
 * angle: construction, containment, nearest points, tangents, corner rounding and intersections.
 * Most methods first treat the arc as its full circle and then use getIsAngleOnArc to keep the
 * results that lie on the arc. Hits with lines and rays pass through classify, which codes them
 * and sorts them into a bounded or an unbounded list. Rectangles are handled as four lines, and
 * polygons do their own intersecting. The cutting of arcs into inside and outside pieces builds on
 * these hits.
 */
#include "ZrCircularArc.h"

#include "ZrBounds.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMathUtilities.h"
#include "ZrPolygon.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrVector3d.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Both tables are built on first use and then shared, so callers that need extra angles must work
// on a copy, as calcControlPoints does.
const std::vector<ZrRotation> &angleTable(bool fine)
{
    static const std::vector<ZrRotation> coarse = [] {
        std::vector<ZrRotation> v;
        ZrRotation::generateSegments(v, 4);
        return v;
    }();
    static const std::vector<ZrRotation> fineTable = [] {
        std::vector<ZrRotation> v;
        ZrRotation::generateSegments(v, 36);
        return v;
    }();
    return fine ? fineTable : coarse;
}

// The centre distance is taken in the XY plane, like every other intersection.
ZrVector3d deltaXY(const ZrPoint3d &from, const ZrPoint3d &to)
{
    return ZrVector3d(to.getX() - from.getX(), to.getY() - from.getY(), 0);
}

// A null list means that the caller does not want this kind of result.
void append(std::vector<ZrCircularArc> *arcs, const ZrCircularArc &arc)
{
    if (arcs)
        arcs->push_back(arc);
}

using ContainsArc = std::function<ZrContainType(const ZrCircularArc &)>;
using ContainsPoint = std::function<ZrContainType(const ZrPoint3d &)>;
using IntersectArc = std::function<ZrIntersectionType(const ZrCircularArc &, ZrIntersectionList &)>;

// Sorts an arc into inside, outside or cut by an area that is known only through the three
// callbacks, which lets polygons and rectangles share the steps. The whole-arc lists receive the
// arc itself, the piece lists its parts. A missing callback counts as outside.
ZrObjectIntersectionType getIntersectingArcs(const ZrCircularArc &arc, const ContainsArc &containsArc,
                                             const ContainsPoint &containsPoint, const IntersectArc &intersectArc,
                                             std::vector<ZrCircularArc> *inside,
                                             std::vector<ZrCircularArc> *insidePieces,
                                             std::vector<ZrCircularArc> *outside,
                                             std::vector<ZrCircularArc> *outsidePieces)
{
    if (!containsArc || !containsPoint || !intersectArc) {
        append(outside, arc);
        return ObjectOutside;
    }
    const ZrContainType contained = containsArc(arc);
    if (contained == ContainedOnBorder || contained == ContainedInside) {
        append(inside, arc);
        return ObjectInside;
    }
    ZrIntersectionList list;
    // Only hits within the bounds of the arc, which is object A here, can cut it. An arc that is
    // not contained and has no such hit lies outside as a whole.
    if (!intersectArc(arc, list).getHasBoundedIntersectionObjectA()) {
        append(outside, arc);
        return ObjectOutside;
    }
    // The answer is already known, so the cutting is skipped when nobody wants the pieces.
    if (!insidePieces && !outsidePieces)
        return ObjectIntersecting;
    const ZrPoint3d &center = arc.getPosition();
    const ZrRotation &start = arc.getStartAngle();
    // Orders the hits by how far they lie past the start, not by their raw angle. On an arc from
    // 350 to 20 degrees, hits at 355 and 10 count as 5 and 20 and stay in travel order. This
    // relies on the difference wrapping within one turn.
    list.sort([&](const ZrIntersection &a, const ZrIntersection &b) {
        return center.angleTo(a.getPosition()) - start < center.angleTo(b.getPosition()) - start;
    });
    // The ends of an arc bound its first and last piece, so they join the list although they are
    // not hits. They go in after the sort, which keeps them at the outside. A circle has no ends,
    // and its pieces run from hit to hit.
    if (arc.getIsArc()) {
        list.addFront(arc.getStartPoint(), ZrIntersectionType::NO_INTERSECTION);
        list.addBack(arc.getEndPoint(), ZrIntersectionType::NO_INTERSECTION);
    }
    list.forEachCircularIntersectionPair([&](const ZrIntersection &p, const ZrIntersection &q) {
        const ZrRotation a = center.angleTo(p.getPosition());
        const ZrRotation b = center.angleTo(q.getPosition());
        // Two equal angles, such as a hit exactly on the start of the arc, would give a piece
        // without length.
        if (a == b)
            return true;
        const ZrRotation m = ZrRotation::rotationBetween(a, b, 0.5);
        // The pairs run round in a circle, so the last one leads from the end of the arc back to
        // its start. Its middle lies in the gap, and the pair is dropped here.
        if (arc.getIsAngleOnArc(m) == NotContained)
            return true;
        const ZrCircularArc piece(center, arc.getRadius(), a, b);
        // No hit lies between two neighbours, so the middle point speaks for the whole piece. A
        // middle point on the border counts as inside.
        append(containsPoint(arc.getPointOnArc(m)) != NotContained ? insidePieces : outsidePieces, piece);
        return true;
    });
    return ObjectIntersecting;
}

} // namespace

// Lays a circle through three points, with p1 and p2 as the ends of the arc and p3 as a point on
// the way between them. The centre is found relative to p1 in the plane and keeps the z of p1.
ZrCircularArc::ZrCircularArc(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3)
{
    const double ax = p2.getX() - p1.getX(), ay = p2.getY() - p1.getY();
    const double bx = p3.getX() - p1.getX(), by = p3.getY() - p1.getY();
    const double f = ax * by - ay * bx;
    // The cross product is zero when the points lie on one line or coincide. No circle fits then,
    // and the members keep their defaults.
    if (f == 0)
        return;
    const double a = ax * ax + ay * ay;
    const double b = bx * bx + by * by;
    // Centre offset from p1. For (0,0), (4,0) and (0,2), f is 8, a is 16 and b is 4, which gives
    // dx = 32 / 16 = 2 and dy = 16 / 16 = 1.
    const double dx = (by * a - ay * b) / (2 * f);
    const double dy = (ax * b - bx * a) / (2 * f);
    m_position = p1 + ZrVector3d(dx, dy, 0);
    m_radius = ZrMathUtilities::sqrt(dx * dx + dy * dy);
    m_startAngle = m_position.angleTo(p1);
    m_endAngle = m_position.angleTo(p2);
    // Two arcs join p1 and p2. The turning direction through p3 tells which one is meant, and
    // swapping the angles selects the other.
    if (!ZrPoint3d::isClockwise(p1, p3, p2))
        m_startAngle.swap(m_endAngle);
}

void ZrCircularArc::translate(const ZrVector3d &v) { m_position.translate(v); }

ZrContainType ZrCircularArc::getIsAngleOnArc(const ZrRotation &angle) const
{
    // A circle has no ends, so no angle is ever reported as on the border.
    if (getIsCircle())
        return ContainedInside;
    return angle.getIsRotationBetween(m_startAngle, m_endAngle);
}

// Does not check that the angle belongs to the arc; callers that care ask getIsAngleOnArc first.
// The z of the centre is used for the point.
ZrPoint3d ZrCircularArc::getPointOnArc(const ZrRotation &angle) const
{
    return {m_position.getX() + m_radius * angle.cos(), m_position.getY() + m_radius * angle.sin(),
            m_position.getZ()};
}

ZrRotation ZrCircularArc::calcExtendAngle(bool *clearOfSeam) const
{
    return ZrRotation::calcExtendAngle(m_startAngle, m_endAngle, clearOfSeam);
}

// Replaces the content of points with positions in order along the arc. An arc takes the table
// angles that fall on it and adds its own ends. With table angles 0, 90, 180 and 270, an arc from
// 30 to 200 yields 30, 90, 180 and 200.
void ZrCircularArc::calcControlPoints(std::vector<ZrPoint3d> &points, bool fine) const
{
    points.clear();
    const std::vector<ZrRotation> &table = angleTable(fine);
    if (getIsCircle()) {
        points.reserve(table.size());
        for (const ZrRotation &a : table)
            points.push_back(getPointOnArc(a));
        return;
    }
    std::vector<ZrRotation> angles(table);
    angles.push_back(m_startAngle);
    angles.push_back(m_endAngle);
    // Sorting by the distance past the start keeps the order right for arcs that run across angle
    // zero. Equal angles are not merged, so an end that matches a table angle appears twice.
    std::stable_sort(angles.begin(), angles.end(), [this](const ZrRotation &a, const ZrRotation &b) {
        return a - m_startAngle < b - m_startAngle;
    });
    for (const ZrRotation &a : angles) {
        if (getIsAngleOnArc(a) != NotContained)
            points.push_back(getPointOnArc(a));
    }
}

ZrBounds ZrCircularArc::toBounds() const
{
    std::vector<ZrPoint3d> points;
    // The coarse table is enough as long as it holds the axis directions, since a circle reaches
    // its smallest and largest x and y there. The ends of an arc supply the remaining extremes.
    calcControlPoints(points, false);
    ZrBounds bounds;
    bounds.add(points);
    return bounds;
}

QString ZrCircularArc::toString() const
{
    return QStringLiteral("ZrCircularArc[Position: %1, Radius: %2, StartAngle: %3, EndAngle: %4]")
        .arg(m_position.toString(), QString::number(m_radius, 'g', 6), m_startAngle.toString(),
             m_endAngle.toString());
}

ZrContainType ZrCircularArc::contains(const ZrPoint3d &point) const { return contains(&point, 1); }

ZrContainType ZrCircularArc::contains(const ZrPoint3d *points, unsigned int count) const
{
    // An open arc encloses no area, so it contains nothing.
    if (getIsArc() || !points || count == 0)
        return NotContained;
    ZrPoint3d farthest;
    double d = 0;
    // One distance settles the whole set: if the farthest point is within the radius, the others
    // are too.
    m_position.getFahrestPositionTo(points, count, farthest, d, false);
    if (d < m_radius)
        return ContainedInside;
    return d == m_radius ? ContainedOnBorder : NotContained;
}

ZrContainType ZrCircularArc::contains(const ZrLine3d &line) const
{
    // A disc is convex, so a segment lies in it as soon as both ends do. The same holds for the
    // four corners of a rectangle.
    const ZrPoint3d ends[2] = {line.getPosition1(), line.getPosition2()};
    return contains(ends, 2);
}

ZrContainType ZrCircularArc::contains(const ZrRectangle &rectangle) const
{
    ZrPoint3d corners[4];
    rectangle.getEdges(corners[0], corners[1], corners[2], corners[3]);
    return contains(corners, 4);
}

// The rule is left unnamed because it plays no part: the farthest position of the polygon alone
// decides.
ZrContainType ZrCircularArc::contains(const ZrPolygon &polygon, ZrPolygonRule) const
{
    ZrPoint3d farthest;
    double d = 0;
    if (getIsArc() || !polygon.getFahrestPositionTo(m_position, farthest, d, false))
        return NotContained;
    if (d < m_radius)
        return ContainedInside;
    return d == m_radius ? ContainedOnBorder : NotContained;
}

// Compares up to four candidates: both ends and the two places where the line through the centre
// and the point meets the circle, if they are on the arc. Returns false for a zero radius and
// leaves the outputs alone.
bool ZrCircularArc::getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance) const
{
    if (m_radius == 0)
        return false;
    closest = getStartPoint();
    // From the centre, the whole arc is equally far away and there is no direction to follow, so
    // the start point is the answer.
    if (point == m_position) {
        distance = m_radius;
        return true;
    }
    distance = point.distanceTo(closest, true, Euclidean);
    const auto consider = [&](const ZrPoint3d &candidate) {
        const double d = point.distanceTo(candidate, true, Euclidean);
        // The strict comparison keeps the earlier candidate on a tie.
        if (d < distance) {
            closest = candidate;
            distance = d;
        }
    };
    consider(getEndPoint());
    // The direction is taken in the plane, so that the candidates lie on the circle.
    const ZrVector3d u = deltaXY(m_position, point).normalized();
    if (getIsAngleOnArc(u.angle()) != NotContained)
        consider(m_position + u * m_radius);
    if (getIsAngleOnArc((-u).angle()) != NotContained)
        consider(m_position - u * m_radius);
    return true;
}

// Finds the line on which points have equal power to both circles. It works on full circles,
// ignoring the angles, and also when they do not meet. The direction has length one and is
// perpendicular to the line between the centres.
bool ZrCircularArc::getRadicalPointAndDirectionTo(const ZrCircularArc &other, ZrPoint3d &point,
                                                  ZrVector3d &direction) const
{
    const ZrVector3d v = deltaXY(m_position, other.m_position);
    const double a = v.lengthSq(false);
    if (a == 0)
        return false;
    const double d = ZrMathUtilities::sqrt(a);
    const ZrVector3d u = v / d;
    const double r1 = m_radius, r2 = other.m_radius;
    // Signed distance from this centre along the line to the other. Radii 3 and 4 at distance 5
    // give (9 + 25 - 16) / 10 = 1.8.
    point = m_position + u * ((r1 * r1 + a - r2 * r2) / (2 * d));
    direction = u.rotated90DegreeZAxisCW();
    return true;
}

unsigned int ZrCircularArc::getTangentLinesTo(const ZrCircularArc &other, std::vector<ZrLine3d> *outer,
                                              std::vector<ZrLine3d> *inner) const
{
    if (!outer && !inner)
        return 0;
    const ZrVector3d v = deltaXY(m_position, other.m_position);
    const double a = v.lengthSq(false);
    const double r1 = m_radius, r2 = other.m_radius;
    // If one circle lies within the other or touches it from inside, no line is produced. Equal
    // centres end here too, so the division by d below is never by zero.
    if (!(a > (r1 - r2) * (r1 - r2)))
        return 0;
    const double d = ZrMathUtilities::sqrt(a);
    const ZrVector3d n = v / d;
    struct Candidate
    {
        double s1, s2;
        std::vector<ZrLine3d> *list;
    };
    // The first sign selects outer (1) or inner (-1) tangents, the second the side of the centre
    // line. Found lines are appended, and the lists are not cleared.
    const Candidate candidates[4] = {{1, 1, outer}, {1, -1, outer}, {-1, 1, inner}, {-1, -1, inner}};
    unsigned int added = 0;
    for (const Candidate &k : candidates) {
        // Cosine of the angle between the centre line and the radius to the touching point. Radii
        // 3 and 2 at distance 10 give 0.1 for outer and 0.5 for inner tangents; at distance 4 the
        // inner value is 1.25, so overlapping circles have none.
        const double c = (r1 - k.s1 * r2) / d;
        if (!k.list || c * c > 1)
            continue;
        const double h = ZrMathUtilities::sqrt(std::max(0.0, 1 - c * c));
        const ZrVector3d normal(c * n.getX() - k.s2 * h * n.getY(), c * n.getY() + k.s2 * h * n.getX(), 0);
        const ZrVector3d g = normal * r1;
        // For an inner tangent the circles lie on opposite sides of the line, so the second radius
        // points the other way.
        const ZrVector3d l = normal * (r2 * k.s1);
        // Both touching points must lie on their arcs, otherwise the tangent belongs just to the
        // full circles.
        if (getIsAngleOnArc(g.angle()) != NotContained && other.getIsAngleOnArc(l.angle()) != NotContained) {
            k.list->emplace_back(m_position + g, other.m_position + l);
            ++added;
        }
    }
    return added;
}

unsigned int ZrCircularArc::getTangentLinesTo(const ZrPoint3d &point, std::vector<ZrLine3d> &lines) const
{
    const ZrPoint3d middle = ZrLine3d(m_position, point).getPositionAtCenter();
    // Uses the circle of Thales over the stretch from centre to point: where it cuts this arc,
    // radius and tangent meet at a right angle. With radius 6 and a point 10 away, the hits lie
    // 3.6 along and 4.8 to either side. A point inside the circle gives no hits.
    const ZrCircularArc thales(middle, m_position.distanceTo(middle, false, Euclidean));
    ZrIntersectionList list;
    intersect(thales, &list, nullptr, false);
    unsigned int added = 0;
    for (unsigned int i = 0; i < list.size(); ++i, ++added)
        lines.emplace_back(list[i].getPosition(), point);
    return added;
}

// Rounds the corner at p2 with an arc that touches both sides, using the largest radius that fits
// up to maxRadius. A default arc is returned when nothing fits, and t1 and t2 are then left unset.
ZrCircularArc ZrCircularArc::getRoundedTriangleEdge(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3,
                                                    double minRadius, double maxRadius, ZrPoint3d *t1, ZrPoint3d *t2)
{
    // Turns the points round so that the rest deals with one direction only. The outputs are
    // exchanged as well, so t1 still belongs to the side towards p1.
    if (ZrPoint3d::isCounterClockwise(p1, p2, p3))
        return getRoundedTriangleEdge(p3, p2, p1, minRadius, maxRadius, t2, t1);
    if (!(0 < minRadius && minRadius <= maxRadius))
        return ZrCircularArc();
    const ZrVector3d u1 = p2.directionTo(p1);
    const ZrVector3d u2 = p2.directionTo(p3);
    const ZrVector3d w = (u1 + u2).normalized();
    // A trial centre at distance one from p2 on the bisector. The circle around it that touches
    // both sides has radius hgt and touches them at k1 and k2 from p2; the wanted arc is this
    // figure scaled by t.
    const ZrPoint3d d = p2 + w;
    double s1 = 0, s2 = 0;
    if (!ZrLine3d::getClosestToInBetween(d, p2, p1, s1, false) || !ZrLine3d::getClosestToInBetween(d, p2, p3, s2, false))
        return ZrCircularArc();
    const double l1 = p2.distanceTo(p1, false, Euclidean);
    const double l2 = p2.distanceTo(p3, false, Euclidean);
    const double k1 = l1 * s1;
    const double k2 = l2 * s2;
    const double hgt = d.distanceTo(p2 + u1 * k1, false, Euclidean);
    if (!(hgt != 0))
        return ZrCircularArc();
    // Keeps the touching points within the nearer half of both sides, so that neighbouring corners
    // can be rounded too. A right angle with sides 4 and 6 has hgt of about 0.707 and a limit of 4
    // * 0.5 * 0.707, about 1.41.
    const double limit = std::min(l1, l2) * 0.5 * hgt;
    if (!(minRadius <= limit))
        return ZrCircularArc();
    const double r = std::min(maxRadius, limit);
    const double t = r / hgt;
    const ZrPoint3d tangent1 = p2 + u1 * (t * k1);
    const ZrPoint3d tangent2 = p2 + u2 * (t * k2);
    const ZrPoint3d center = p2 + w * t;
    if (t1)
        *t1 = tangent1;
    if (t2)
        *t2 = tangent2;
    return ZrCircularArc(center, r, center.angleTo(tangent1), center.angleTo(tangent2));
}

ZrIntersectionType ZrCircularArc::intersect(const ZrCircularArc &other, ZrIntersectionList *bounded,
                                            ZrIntersectionList *unbounded, bool) const
{
    ZrIntersectionType result;
    const ZrVector3d v = deltaXY(m_position, other.m_position);
    const double dd = v.lengthSq(false);
    // Circles with the same centre have no single meeting points, even when they are identical,
    // and d would be zero below.
    if (dd == 0)
        return result;
    const double d = ZrMathUtilities::sqrt(dd);
    const ZrVector3d u = v / d;
    const double r1 = m_radius, r2 = other.m_radius;
    // Distance from this centre to the chord through the meeting points; q is the square of half
    // that chord. Radii 3 and 4 at distance 5 give 1.8 and 5.76, so the hits lie 2.4 to either
    // side. A negative q means no contact.
    const double a = (r1 * r1 + dd - r2 * r2) / (2 * d);
    const ZrPoint3d l = m_position + u * a;
    const ZrVector3d w = u.rotated90DegreeZAxisCW();
    const double q = r1 * r1 - a * a;
    const auto meet = [&](const ZrPoint3d &p, unsigned int boundedCode, unsigned int unboundedCode) {
        const bool onBoth = getIsAngleOnArc(m_position.angleTo(p)) != NotContained
                            && other.getIsAngleOnArc(other.m_position.angleTo(p)) != NotContained;
        const ZrIntersectionType code(onBoth ? boundedCode : unboundedCode);
        // A hit counts as bounded only if it lies on both arcs. The code goes into the result even
        // when the matching list is null.
        ZrIntersectionList *list = onBoth ? bounded : unbounded;
        if (list)
            list->add(p, code);
        result |= code;
    };
    if (q > 0) {
        const double s = ZrMathUtilities::sqrt(q);
        meet(l + w * s, 0xC0, 0x0C);
        meet(l - w * s, 0xC0, 0x0C);
    } else if (q == 0) {
        meet(l, 0x30, 0x03);
    }
    return result;
}

// Codes one hit with a line or ray and files it. The caller says whether it lies within the extent
// of its object (within), away from that object's end (inner) and whether it merely touches
// (tangent); the position on the arc is tested here.
ZrIntersectionType ZrCircularArc::classify(const ZrPoint3d &point, bool within, bool inner, bool tangent,
                                           ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                           bool swap) const
{
    bool crossing = !tangent;
    bool onArc = true;
    if (getIsArc()) {
        switch (getIsAngleOnArc(m_position.angleTo(point))) {
        case NotContained: onArc = false; break;
        // A meeting at the end of the arc does not cross it.
        case ContainedOnBorder: crossing = false; break;
        case ContainedInside: break;
        }
    }
    unsigned int bits;
    // Bounded hits use the high four bits, the others the same pattern in the low four. A crossing
    // away from the ends gives 0x40 | 0x80 = 0xC0, the code that two crossing arcs use as well.
    if (within && onArc)
        bits = (crossing ? 0x40u : 0x10u) | (inner ? 0x80u : 0x20u);
    else
        bits = (crossing ? 0x04u : 0x01u) | (inner ? 0x08u : 0x02u);
    ZrIntersectionType code(bits);
    // The code is built with the arc as object A; swap exchanges the roles for callers that see it
    // as B.
    if (swap)
        code.swapObjectAB();
    ZrIntersectionList *list = within && onArc ? bounded : unbounded;
    if (list)
        list->add(point, code);
    return code;
}

ZrIntersectionType ZrCircularArc::intersect(const ZrLine3d &line, ZrIntersectionList *bounded,
                                            ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    double s0 = 0;
    if (m_radius == 0
        || !ZrLine3d::getClosestToInBetween(m_position, line.getPosition1(), line.getPosition2(), s0, false))
        return result;
    const ZrPoint3d f = line.getPositionAtScalar(s0);
    // Squared distance from the centre to the nearest point of the endless line, compared with the
    // squared radius so that the root is taken only for a real crossing.
    const double e = f.distanceTo(m_position, false, EuclideanSq);
    const double rr = m_radius * m_radius;
    // The ends of the segment are kept exact, so that a meeting there is found again.
    const auto at = [&](double x) {
        return x == 0 ? line.getPosition1() : (x == 1 ? line.getPosition2() : line.getPositionAtScalar(x));
    };
    const auto meet = [&](double x, bool tangent) {
        result |= classify(at(x), x >= 0 && x <= 1, x != 0 && x != 1, tangent, bounded, unbounded, swap);
    };
    if (e > rr)
        return result;
    if (e == rr) {
        meet(s0, true);
        return result;
    }
    if (!(e < rr))
        return result;
    // Half the chord, expressed as a fraction of the segment. For radius 5 around the origin and a
    // segment from (-5,3) to (5,3), s0 is 0.5 and k is 4 / 10, so the hits are at 0.1 and 0.9,
    // that is x = -4 and x = 4.
    const double k = ZrMathUtilities::sqrt(rr - e) / line.getLength(false, Euclidean);
    meet(s0 - k, false);
    meet(s0 + k, false);
    return result;
}

ZrIntersectionType ZrCircularArc::intersect(const ZrRay3d &ray, ZrIntersectionList *bounded,
                                            ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    if (m_radius == 0)
        return result;
    // Length along the ray to the point nearest to the centre; this needs a direction of length
    // one.
    const double t0 = (m_position - ray.getPosition()).toVector().dot(ray.getDirection());
    const ZrPoint3d f = ray.getPositionAtLength(t0);
    const double d = f.distanceTo(m_position, false, Euclidean);
    const bool both = ray.isInfiniteInBothDirections();
    const auto meet = [&](double t, bool tangent) {
        // A ray that is endless both ways has no start, so its hits always count as within and
        // inner. Otherwise, a negative length lies behind the start: starting 3 before the centre
        // of a circle of radius 5 and heading for it gives -2 (unbounded) and 8 (bounded).
        result |= classify(ray.getPositionAtLength(t), both || t >= 0, both || t != 0, tangent, bounded, unbounded,
                           swap);
    };
    const double r = m_radius;
    if (d > r)
        return result;
    if (d == r) {
        meet(t0, true);
        return result;
    }
    if (!(d < r))
        return result;
    const double k = ZrMathUtilities::sqrt(r * r - d * d);
    meet(t0 - k, false);
    meet(t0 + k, false);
    return result;
}

ZrIntersectionType ZrCircularArc::intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                            ZrIntersectionList *unbounded, bool swap) const
{
    ZrIntersectionType result;
    // A null array gives an empty result. The codes of the lines are merged, and their hits are
    // collected in the same lists.
    for (unsigned int i = 0; lines && i < count; ++i)
        result |= intersect(lines[i], bounded, unbounded, swap);
    return result;
}

ZrIntersectionType ZrCircularArc::intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                            ZrIntersectionList *unbounded, bool swap) const
{
    ZrLine3d sides[4];
    rectangle.getLines(sides[0], sides[1], sides[2], sides[3]);
    return intersect(sides, 4, bounded, unbounded, swap);
}

ZrIntersectionType ZrCircularArc::intersect(const ZrPolygon &polygon, ZrPolygonRule rule,
                                            ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                            bool swap) const
{
    // The polygon is now the object that is asked, so the flag is inverted to keep the arc in the
    // same role for the caller.
    return polygon.intersect(rule, *this, bounded, unbounded, !swap);
}

ZrObjectIntersectionType ZrCircularArc::getIntersectingArcs(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                            std::vector<ZrCircularArc> *inside,
                                                            std::vector<ZrCircularArc> *insidePieces,
                                                            std::vector<ZrCircularArc> *outside,
                                                            std::vector<ZrCircularArc> *outsidePieces) const
{
    // The leading :: is needed because the member of the same name would hide the free function.
    // The lambdas tie the general steps to this polygon.
    return ::getIntersectingArcs(
        *this, [&](const ZrCircularArc &a) { return polygon.contains(a); },
        [&](const ZrPoint3d &p) { return polygon.contains(p); },
        [&](const ZrCircularArc &a, ZrIntersectionList &list) {
            // The flag makes the arc object A, which the bounded test in the shared function
            // relies on. Unbounded hits are not requested, as they cannot cut the arc.
            return polygon.intersect(rule, a, &list, nullptr, true);
        },
        inside, insidePieces, outside, outsidePieces);
}

ZrObjectIntersectionType ZrCircularArc::getIntersectingArcs(const ZrRectangle &rectangle,
                                                            std::vector<ZrCircularArc> *inside,
                                                            std::vector<ZrCircularArc> *insidePieces,
                                                            std::vector<ZrCircularArc> *outside,
                                                            std::vector<ZrCircularArc> *outsidePieces) const
{
    // Same procedure with the rectangle as the area; its point test works in 2D, so the z of the
    // arc does not matter there.
    return ::getIntersectingArcs(
        *this, [&](const ZrCircularArc &a) { return rectangle.contains(a); },
        [&](const ZrPoint3d &p) { return rectangle.contains(p.asPoint2d()); },
        [&](const ZrCircularArc &a, ZrIntersectionList &list) { return rectangle.intersect(a, &list, nullptr, true); },
        inside, insidePieces, outside, outsidePieces);
}
