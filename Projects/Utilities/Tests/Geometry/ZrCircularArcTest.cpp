/*
 * Checks circles and partial arcs: construction from three points, containment, control points,
 * nearest points, intersections, tangents, corner rounding and splitting against areas. Most tests
 * walk a table of cases and name the failing one in the message. Many cases differ only in z,
 * because the geometry is worked out in the xy plane. A full circle and a quarter arc, both
 * constant, serve as shared subjects, so that the same input can be tried on a closed curve and on
 * an open one.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrBounds.h"
#include "ZrCircularArc.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrPolygon.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrVector3d.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <vector>

namespace {

using ZrGeometryTest::deg;
// Without angles the arc is a full circle.
const ZrCircularArc unitCircle({0, 0, 0}, 1);
// Runs from (1, 0) at 0 degrees to (0, 1) at 90 degrees.
const ZrCircularArc quarter({0, 0, 0}, 1, ZrRotation::fromDegree(0), ZrRotation::fromDegree(90));

using ZrGeometryTest::text;

void expectPoints(const std::vector<ZrPoint3d> &actual, const std::vector<ZrPoint3d> &expected)
{
    // Guards the indexing of expected below. The assertion leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(actual[i].compare(expected[i], true, 1e-15)) << i << ": " << text(actual[i]);
}

} // namespace

TEST(ZrCircularArc, ConstructionAndValidity)
{
    EXPECT_FALSE(ZrCircularArc().getIsValid());
    EXPECT_TRUE(ZrCircularArc().getIsCircle());
    // A radius of 0 makes an arc invalid but a negative one does not, so validity does not imply a
    // positive radius.
    EXPECT_FALSE(ZrCircularArc({1, 1, 0}, 0).getIsValid());
    EXPECT_TRUE(ZrCircularArc({1, 1, 0}, -1).getIsValid());
    EXPECT_TRUE(quarter.getIsArc());

    // The first two points are the ends and the third picks the side. From (1, 0) and (-1, 0), a
    // third point at (0, 1) gives 0 to 180 degrees, and one at (0, -1) gives 180 to 0, passing
    // 270.
    struct Case
    {
        ZrPoint3d p1, p2, p3;
        ZrPoint3d center;
        double radius;
        double start, end;
    } cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, 0, 180},
        {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, 1, 180, 0},
        {{3, 2, 7}, {1, 2, 0}, {2, 3, 0}, {2, 2, 7}, 1, 0, 180},  // z of the centre is p1's
    };
    for (const Case &c : cases) {
        const ZrCircularArc arc(c.p1, c.p2, c.p3);
        EXPECT_EQ(arc.getPosition(), c.center) << text(arc.getPosition());
        EXPECT_EQ(arc.getRadius(), c.radius);
        EXPECT_DOUBLE_EQ(arc.getStartAngle().getDegree(), c.start);
        EXPECT_DOUBLE_EQ(arc.getEndAngle().getDegree(), c.end);
        // The third point must lie within the sweep and not at one of its ends, whichever order
        // the ends were stored in.
        EXPECT_TRUE(arc.getIsAngleOnArc(arc.getPosition().angleTo(c.p3)) == ContainedInside);
    }
    // Three points on one line, or two that coincide, fix no circle and give the default arc,
    // which is invalid.
    EXPECT_EQ(ZrCircularArc({0, 0, 0}, {1, 1, 0}, {2, 2, 0}), ZrCircularArc());
    EXPECT_EQ(ZrCircularArc({1, 1, 0}, {1, 1, 0}, {2, 2, 0}), ZrCircularArc());

    EXPECT_EQ(ZrCircularArc({1, 2, 3}, 1.5, deg(0), deg(90)).toString(),
              QStringLiteral("ZrCircularArc[Position: %1, Radius: 1.5, StartAngle: %2, EndAngle: %3]")
                  .arg(ZrPoint3d(1, 2, 3).toString(), deg(0).toString(), deg(90).toString()));
}

TEST(ZrCircularArc, Containment)
{
    struct Case
    {
        ZrPoint3d point;
        ZrContainType expected;
    } cases[] = {
        {{0.5, 0, 0}, ContainedInside},
        {{1, 0, 0}, ContainedOnBorder},
        {{2, 0, 0}, NotContained},
        {{0.5, 0, 9}, ContainedInside},  // z is ignored
        {{std::nan(""), 0, 0}, NotContained},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(unitCircle.contains(c.point), c.expected) << text(c.point);
        // An open arc encloses no area, so it contains none of these points, not even (1, 0),
        // which is its own start.
        EXPECT_EQ(quarter.contains(c.point), NotContained) << text(c.point);
    }
    // A null array yields NotContained even when the count claims one point.
    EXPECT_EQ(unitCircle.contains(nullptr, 1), NotContained);
    EXPECT_EQ(unitCircle.contains(ZrLine3d(-0.5, 0, 0, 0.5, 0, 0)), ContainedInside);
    // The corners lie about 0.71 from the centre. Those of the next rectangle lie about 1.41 away,
    // outside, although its sides just touch the circle.
    EXPECT_EQ(unitCircle.contains(ZrRectangle(-0.5, -0.5, 1, 1)), ContainedInside);
    EXPECT_EQ(unitCircle.contains(ZrRectangle(-1, -1, 2, 2)), NotContained);
    EXPECT_EQ(unitCircle.contains(ZrPolygon({{0.5, 0, 0}, {0, 0.5, 0}, {-0.5, 0, 0}}), ZrPolygonRule::Closed),
              ContainedInside);
    // One corner on the circle is enough to lower the result from inside to on the border.
    EXPECT_EQ(unitCircle.contains(ZrPolygon({{1, 0, 0}, {0, 0.5, 0}, {-0.5, 0, 0}}), ZrPolygonRule::Closed),
              ContainedOnBorder);
    // Two points span no area, so the polygon is not contained although neither point is outside
    // the circle.
    EXPECT_EQ(unitCircle.contains(ZrPolygon({{1, 0, 0}, {0, 0.5, 0}}), ZrPolygonRule::Closed), NotContained);
    EXPECT_EQ(quarter.contains(ZrPolygon({{0.5, 0, 0}, {0, 0.5, 0}, {0.1, 0.1, 0}}), ZrPolygonRule::Closed),
              NotContained);
    // An open arc contains nothing but can itself be contained.
    EXPECT_EQ(ZrRectangle(-2, -2, 4, 4).contains(quarter), ContainedInside);
}

TEST(ZrCircularArc, ControlPointsAndBounds)
{
    // The stale point must be gone after the call: the expected list holds only the four axis
    // points, at the height of the centre.
    std::vector<ZrPoint3d> points{{9, 9, 9}};
    ZrCircularArc circle({0, 0, 3}, 1);
    circle.calcControlPoints(points, false);
    expectPoints(points, {{1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, {0, -1, 3}});
    circle.calcControlPoints(points, true);
    // With the flag set a full circle yields 36 points, 10 degrees apart if evenly spaced.
    EXPECT_EQ(points.size(), 36u);
    quarter.calcControlPoints(points, false);
    // The start, the axis points at 0 and 90 degrees and the end are listed without removing
    // duplicates, so both ends appear twice here.
    expectPoints(points, {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}});
    // Across the seam, from 315 to 45 degrees.
    ZrCircularArc({0, 0, 0}, 1, deg(315), deg(45)).calcControlPoints(points, false);
    // The start, the axis point at 0 degrees and the end. The middle one is compared with no
    // tolerance at all.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[1].compare({1, 0, 0}, true, 0));

    const ZrBounds bounds = quarter.toBounds();
    // The cosine of 90 degrees is not exactly 0 in floating point, hence the tolerance.
    EXPECT_TRUE(bounds.getMin().compare({0, 0, 0}, true, 1e-15)) << text(bounds.getMin());
    EXPECT_TRUE(bounds.getMax().compare({1, 1, 0}, true, 1e-15)) << text(bounds.getMax());
}

TEST(ZrCircularArc, ClosestPositionAndRadicalLine)
{
    ZrPoint3d closest;
    double distance = 0;
    // Every point of the arc is equally far from the centre; the start point is the answer for
    // this tie.
    EXPECT_TRUE(quarter.getClosestPositionTo({0, 0, 0}, closest, distance));
    EXPECT_EQ(closest, quarter.getStartPoint());
    EXPECT_EQ(distance, 1);
    EXPECT_TRUE(unitCircle.getClosestPositionTo({0, 3, 0}, closest, distance));
    EXPECT_TRUE(closest.compare({0, 1, 0}, true, 1e-15)) << text(closest);
    EXPECT_DOUBLE_EQ(distance, 2);
    // A point above the plane still finds the circle's point below it.
    EXPECT_TRUE(unitCircle.getClosestPositionTo({0, 4, 4}, closest, distance));
    EXPECT_TRUE(closest.compare({0, 1, 0}, true, 1e-15)) << text(closest);
    // The distance itself does count z: 3 in the plane and 4 in height make 5.
    EXPECT_DOUBLE_EQ(distance, 5);
    // Off the quarter arc, the nearer end wins.
    EXPECT_TRUE(quarter.getClosestPositionTo({-1, -3, 0}, closest, distance));
    // The start (1, 0) is about 3.61 away and the end (0, 1) about 4.12.
    EXPECT_EQ(closest, quarter.getStartPoint());
    // A radius of 0 leaves no curve to be near to, so the call reports failure.
    EXPECT_FALSE(ZrCircularArc({0, 0, 0}, 0).getClosestPositionTo({1, 1, 0}, closest, distance));

    ZrPoint3d point;
    ZrVector3d direction;
    // With equal radii the radical line crosses halfway between the centres, at x = 2, at right
    // angles to the line joining them. The other circle's height of 5 does not show in the point.
    EXPECT_TRUE(unitCircle.getRadicalPointAndDirectionTo(ZrCircularArc({4, 0, 5}, 1), point, direction));
    EXPECT_EQ(point, ZrPoint3d(2, 0, 0));
    EXPECT_EQ(direction, ZrVector3d(-0.0, 1, 0));
    // The centres coincide in the plane, so no radical line exists, although the heights and radii
    // differ.
    EXPECT_FALSE(unitCircle.getRadicalPointAndDirectionTo(ZrCircularArc({0, 0, 5}, 2), point, direction));
}

TEST(ZrCircularArc, ArcIntersections)
{
    struct Case
    {
        const char *name;
        ZrCircularArc a, b;
        unsigned int code, bounded, unbounded;
    } cases[] = {
        {"two points", unitCircle, ZrCircularArc({1, 0, 0}, 1), 0xC0, 2, 0},
        // Circles at two heights meet where their plane projections meet.
        {"two heights", unitCircle, ZrCircularArc({1, 0, 5}, 1), 0xC0, 2, 0},
        {"touching", unitCircle, ZrCircularArc({2, 0, 0}, 1), 0x30, 1, 0},
        {"apart", unitCircle, ZrCircularArc({3, 0, 0}, 1), 0x00, 0, 0},
        {"concentric", unitCircle, ZrCircularArc({0, 0, 0}, 2), 0x00, 0, 0},
        {"same circle", unitCircle, unitCircle, 0x00, 0, 0},
        // The quarter arc holds only the meeting at 60 degrees.
        {"partial", quarter, ZrCircularArc({1, 0, 0}, 1), 0xCC, 1, 1},
    };
    for (const Case &c : cases) {
        // The bounded list takes meetings that lie on both arcs, the unbounded one those that lie
        // only on the full circles. The unit circles around (0, 0) and (1, 0) meet at 60 and 300
        // degrees, and the quarter arc holds just the first, which gives one entry in each list.
        ZrIntersectionList bounded, unbounded;
        EXPECT_EQ(c.a.intersect(c.b, &bounded, &unbounded, false).getCode(), c.code) << c.name;
        // The code must stay the same when no lists are wanted and the last argument is true.
        EXPECT_EQ(c.a.intersect(c.b, nullptr, nullptr, true).getCode(), c.code) << c.name;
        EXPECT_EQ(bounded.size(), c.bounded) << c.name;
        EXPECT_EQ(unbounded.size(), c.unbounded) << c.name;
    }
    ZrIntersectionList bounded;
    unitCircle.intersect(ZrCircularArc({1, 0, 5}, 1), &bounded, nullptr, false);
    ASSERT_EQ(bounded.size(), 2u);
    // By symmetry x is 0.5, so y is the root of 1 - 0.25. The upper point comes first, and z is 0
    // although the other circle lies at 5.
    EXPECT_TRUE(bounded[0].getPosition().compare({0.5, std::sqrt(0.75), 0}, true, 1e-15))
        << text(bounded[0].getPosition());
    EXPECT_TRUE(bounded[1].getPosition().compare({0.5, -std::sqrt(0.75), 0}, true, 1e-15));
}

TEST(ZrCircularArc, LineAndRayIntersections)
{
    struct Case
    {
        const char *name;
        ZrCircularArc arc;
        ZrLine3d line;
        unsigned int code;
    } cases[] = {
        {"tangent at an inner point", unitCircle, {-1, 1, 0, 1, 1, 0}, 0x90},
        {"ends on the circle", unitCircle, {0, 0, 0, 1, 0, 0}, 0x6C},
        {"crossing twice", unitCircle, {-2, 0, 0, 2, 0, 0}, 0xC0},
        {"inside", unitCircle, {-0.5, 0, 0, 0.5, 0, 0}, 0x0C},
        {"apart", unitCircle, {-2, 2, 0, 2, 2, 0}, 0x00},
        {"zero length", unitCircle, {1, 0, 0, 1, 0, 0}, 0x00},
        {"zero radius", ZrCircularArc({0, 0, 0}, 0), {-2, 0, 0, 2, 0, 0}, 0x00},
        // The quarter arc holds (1, 0) at its start (a contact) but not (-1, 0).
        {"partial", quarter, {-2, 0, 0, 2, 0, 0}, 0x9C},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.arc.intersect(c.line, nullptr, nullptr, false).getCode(), c.code) << c.name;
        // Calling from the line's side must give the same type with the two objects exchanged, so
        // one expected code checks both directions.
        ZrIntersectionType swapped(c.code);
        swapped.swapObjectAB();
        EXPECT_EQ(c.line.intersect(c.arc, nullptr, nullptr, false), swapped) << c.name;
    }
    ZrIntersectionList bounded, unbounded;
    // The segment ends on the circle at (1, 0). Its extension meets the circle again at (-1, 0),
    // which is off the segment and so goes to the unbounded list.
    unitCircle.intersect(ZrLine3d(0, 0, 0, 1, 0, 0), &bounded, &unbounded, false);
    ASSERT_EQ(bounded.size(), 1u);
    EXPECT_EQ(bounded[0].getPosition(), ZrPoint3d(1, 0, 0));
    // Each point carries a type of its own, which here differs from the combined 0x6C in the
    // table.
    EXPECT_EQ(bounded[0].getIntersectionType().getCode(), 0x60u);
    ASSERT_EQ(unbounded.size(), 1u);
    EXPECT_EQ(unbounded[0].getPosition(), ZrPoint3d(-1, 0, 0));

    const ZrRay3d ray({-2, 0, 0}, {1, 0, 0}, false);
    EXPECT_EQ(unitCircle.intersect(ray, nullptr, nullptr, false).getCode(), 0xC0u);
    EXPECT_EQ(unitCircle.intersect(ZrRay3d({0, 0, 0}, {1, 0, 0}, false), nullptr, nullptr, false).getCode(), 0xCCu);
    // With true as the last argument, a ray from the centre gives the same code as one crossing
    // the whole circle, so the meeting behind its origin counts as well.
    EXPECT_EQ(unitCircle.intersect(ZrRay3d({0, 0, 0}, {1, 0, 0}, true), nullptr, nullptr, false).getCode(), 0xC0u);
    EXPECT_EQ(unitCircle.intersect(ZrRay3d({-2, 1, 0}, {1, 0, 0}, false), nullptr, nullptr, false).getCode(), 0x90u);

    // Emptied so that the size below counts only the points of this call.
    bounded.clear();
    // The mask limits the comparison to the upper four bits. The two sides that leave the origin
    // cross the circle at (1, 0) and (0, 1).
    EXPECT_EQ(unitCircle.intersect(ZrRectangle(0, 0, 2, 2), &bounded, nullptr, false).getCode() & 0xF0u, 0xC0u);
    EXPECT_EQ(bounded.size(), 2u);
    EXPECT_EQ(unitCircle.intersect(static_cast<const ZrLine3d *>(nullptr), 4, nullptr, nullptr, false),
              ZrIntersectionType::NO_INTERSECTION);
    const ZrPolygon square({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    EXPECT_EQ(unitCircle.intersect(square, ZrPolygonRule::Closed, nullptr, nullptr, false).getCode() & 0xF0u, 0xC0u);
}

TEST(ZrCircularArc, Tangents)
{
    // Separate circles have two outer and two inner tangents. Overlapping ones lose the inner
    // pair, and a circle within another, or one sharing its centre, has none.
    struct Case
    {
        const char *name;
        ZrCircularArc other;
        unsigned int count, outer, inner;
    } cases[] = {
        {"apart", ZrCircularArc({4, 0, 0}, 1), 4, 2, 2},
        {"overlapping", ZrCircularArc({1, 0, 0}, 1), 2, 2, 0},
        {"inside", ZrCircularArc({0.5, 0, 0}, 3), 0, 0, 0},
        {"concentric", ZrCircularArc({0, 0, 0}, 1), 0, 0, 0},
        {"apart at two heights", ZrCircularArc({4, 0, 5}, 1), 4, 2, 2},
    };
    for (const Case &c : cases) {
        std::vector<ZrLine3d> outer, inner;
        EXPECT_EQ(unitCircle.getTangentLinesTo(c.other, &outer, &inner), c.count) << c.name;
        EXPECT_EQ(outer.size(), c.outer) << c.name;
        EXPECT_EQ(inner.size(), c.inner) << c.name;
        // A line touches the unit circle exactly when its distance from the centre equals the
        // radius, 1.
        for (const ZrLine3d &l : outer) {
            ZrPoint3d p;
            double d = 0;
            l.getClosestPositionTo({0, 0, 0}, p, d, false, true);
            EXPECT_NEAR(d, 1, 1e-12) << c.name;
        }
    }
    std::vector<ZrLine3d> outer;
    // Only tangents of the requested kinds are counted: without the inner list the result falls
    // from 4 to 2, and without both lists to 0.
    EXPECT_EQ(unitCircle.getTangentLinesTo(ZrCircularArc({4, 0, 0}, 1), &outer, nullptr), 2u);
    EXPECT_EQ(unitCircle.getTangentLinesTo(ZrCircularArc({4, 0, 0}, 1), nullptr, nullptr), 0u);

    std::vector<ZrLine3d> lines;
    EXPECT_EQ(unitCircle.getTangentLinesTo(ZrPoint3d(2, 0, 0), lines), 2u);
    ASSERT_EQ(lines.size(), 2u);
    // Seen from the centre, the touching point lies at the angle whose cosine is 1/2, that is 60
    // degrees. A point inside the circle, as tried below, has no tangent.
    EXPECT_TRUE(lines[0].getPosition1().compare({0.5, std::sqrt(0.75), 0}, true, 1e-15))
        << text(lines[0].getPosition1());
    EXPECT_EQ(lines[0].getPosition2(), ZrPoint3d(2, 0, 0));
    EXPECT_EQ(unitCircle.getTangentLinesTo(ZrPoint3d(0.5, 0, 0), lines), 0u);
}

TEST(ZrCircularArc, RoundedTriangleEdge)
{
    ZrPoint3d t1(9, 9, 9), t2(9, 9, 9);
    // The corner is a right angle at the origin, and the larger radius that fits, 2, is taken.
    // That circle is centred at (2, 2) and touches the legs at (2, 0) and (0, 2). The arc starts
    // at 180 degrees, which is t2, and ends at 270 degrees, which is t1.
    const ZrCircularArc fillet = ZrCircularArc::getRoundedTriangleEdge({10, 0, 0}, {0, 0, 0}, {0, 10, 0}, 1, 2, &t1, &t2);
    EXPECT_TRUE(fillet.getPosition().compare({2, 2, 0}, true, 1e-14)) << text(fillet.getPosition());
    EXPECT_DOUBLE_EQ(fillet.getRadius(), 2);
    EXPECT_NEAR(fillet.getStartAngle().getDegree(), 180, 1e-12);
    EXPECT_NEAR(fillet.getEndAngle().getDegree(), 270, 1e-12);
    EXPECT_TRUE(t1.compare({2, 0, 0}, true, 1e-14)) << text(t1);
    EXPECT_TRUE(t2.compare({0, 2, 0}, true, 1e-14)) << text(t2);

    // At a right angle the touching points lie one radius from the corner, so a minimum of 5 would
    // reach the middle of each leg of length 10, and it is refused. The other rows have
    // contradictory radii or no real corner.
    struct Case
    {
        const char *name;
        ZrPoint3d p1, p2, p3;
        double rmin, rmax;
    } invalid[] = {
        {"minimum above the limit", {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, 5, 6},
        {"minimum above maximum", {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, 2, 1},
        {"zero minimum", {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, 0, 1},
        {"straight", {10, 0, 0}, {0, 0, 0}, {-10, 0, 0}, 1, 2},
        {"degenerate", {0, 0, 0}, {0, 0, 0}, {0, 10, 0}, 1, 2},
    };
    for (const Case &c : invalid) {
        ZrPoint3d a(9, 9, 9);
        EXPECT_EQ(ZrCircularArc::getRoundedTriangleEdge(c.p1, c.p2, c.p3, c.rmin, c.rmax, &a, nullptr),
                  ZrCircularArc())
            << c.name;
        // On failure the output point must keep its old value. The second output is null here,
        // which the call accepts.
        EXPECT_EQ(a, ZrPoint3d(9, 9, 9)) << c.name;
    }
}

TEST(ZrCircularArc, SplittingAgainstAreas)
{
    const ZrPolygon square({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    std::vector<ZrCircularArc> inside, insidePieces, outside, outsidePieces;
    // The centre lies on the right side of the square, so the circle crosses it at (4, 3) and (4,
    // 1), at 90 and 270 degrees. The left half is inside.
    const ZrCircularArc crossing({4, 2, 0}, 1);
    EXPECT_EQ(crossing.getIntersectingArcs(square, ZrPolygonRule::Closed, &inside, &insidePieces, &outside,
                                           &outsidePieces),
              ObjectIntersecting);
    ASSERT_EQ(insidePieces.size(), 1u);
    ASSERT_EQ(outsidePieces.size(), 1u);
    // An arc that is cut goes only into the lists of pieces; the other two take arcs that stay
    // whole.
    EXPECT_TRUE(inside.empty() && outside.empty());
    EXPECT_NEAR(insidePieces[0].getStartAngle().getDegree(), 90, 1e-12);
    EXPECT_NEAR(insidePieces[0].getEndAngle().getDegree(), 270, 1e-12);

    // Lists that are not wanted may be null, and the uncut circle is added as a whole.
    EXPECT_EQ(ZrCircularArc({2, 2, 0}, 1).getIntersectingArcs(square, ZrPolygonRule::Closed, &inside, nullptr,
                                                               nullptr, nullptr),
              ObjectInside);
    EXPECT_EQ(inside.size(), 1u);
    EXPECT_EQ(ZrCircularArc({9, 9, 0}, 1).getIntersectingArcs(square, ZrPolygonRule::Closed, nullptr, nullptr,
                                                               &outside, nullptr),
              ObjectOutside);
    EXPECT_EQ(outside.size(), 1u);

    // A partial arc across the right side: the gap between its end and its start is no piece.
    insidePieces.clear(), outsidePieces.clear();
    // The lower half circle runs from 180 through 270 to 0 degrees. Only the crossing at 270 lies
    // on it, so there is one piece on each side and none across the open upper half.
    EXPECT_EQ(ZrCircularArc({4, 2, 0}, 1, deg(180), deg(0))
                  .getIntersectingArcs(ZrRectangle(0, 0, 4, 4), &inside, &insidePieces, &outside, &outsidePieces),
              ObjectIntersecting);
    ASSERT_EQ(insidePieces.size(), 1u);
    ASSERT_EQ(outsidePieces.size(), 1u);
    EXPECT_NEAR(insidePieces[0].getStartAngle().getDegree(), 180, 1e-12);
    EXPECT_NEAR(insidePieces[0].getEndAngle().getDegree(), 270, 1e-12);
    EXPECT_NEAR(outsidePieces[0].getStartAngle().getDegree(), 270, 1e-12);
    EXPECT_NEAR(outsidePieces[0].getEndAngle().getDegree(), 0, 1e-12);
}
