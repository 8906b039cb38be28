/*
 * Checks polygons, from walking their edges and testing containment to changing, intersecting,
 * splitting and rounding them. A polygon is a list of vertices that may or may not repeat the
 * first one at the end, and the rule passed to most calls decides whether the outline is read as
 * closed, as open, or as the list itself suggests. Containment has three results, inside, on the
 * border and outside, and is compared with Boost.Geometry on random points. Polygons that are not
 * valid make the queries report failure or no hit, and the tests state which output arguments
 * survive that.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrBounds.h"
#include "ZrCircularArc.h"
#include "ZrException.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrPolygon.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrRotation.h"
#include "ZrVector3d.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <QString>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace bg = boost::geometry;

namespace {

using ZrGeometryTest::kNaN;

// The side length is 4 and the first vertex is not repeated, so the edge from (0, 4) back to (0,
// 0) exists just under the closed rule.
ZrPolygon square() { return ZrPolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}); }
ZrPolygon openTriangle() { return ZrPolygon({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}); }
// The same outline as openTriangle, but with the first vertex repeated, which makes the automatic
// rule read it as closed.
ZrPolygon closedTriangle() { return ZrPolygon({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}}); }

// A notch reaches down from the top edge to (3, 2); the points at height 2 see the ray pass
// through that vertex, and through the vertices (0, 4) and (6, 0) at their heights.
ZrPolygon notched()
{
    return ZrPolygon({{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {4, 4, 0}, {3, 2, 0}, {2, 4, 0}, {0, 4, 0}});
}

// A diamond whose left and right vertices lie at the height of the tested points.
ZrPolygon diamond() { return ZrPolygon({{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}}); }

// Counts the edges a walk visits under a rule. It also makes sure that a repeated first vertex
// does not lead to an extra edge of length zero.
unsigned int edgeCount(const ZrPolygon &p, ZrPolygonRule rule)
{
    unsigned int n = 0;
    p.forEachLineSegment(
        [&](const ZrPoint3d &a, const ZrPoint3d &b) {
            EXPECT_NE(a, b) << "zero-length closing edge visited";
            ++n;
            return true;
        },
        rule);
    return n;
}

// Counts the corners, meaning the triples of neighbouring vertices, that a walk visits under a
// rule.
unsigned int cornerCount(const ZrPolygon &p, ZrPolygonRule rule)
{
    unsigned int n = 0;
    p.forEachTriangleSegment([&](const ZrPoint3d &, const ZrPoint3d &, const ZrPoint3d &) { return ++n, true; }, rule);
    return n;
}

using ZrGeometryTest::text;

} // namespace

// Closed means that the first and last vertex are equal, z included, so a single vertex is closed
// and yet not valid. The open rule drops the closing edge even when the list repeats the first
// vertex: the closed triangle has 3 edges read as closed but 2 read as open. In the case where z
// differs, the last vertex is a real one, and the closed rule adds a fourth edge.
TEST(ZrPolygon, ClosedValidAndWalkCounts)
{
    struct Case
    {
        const char *name;
        ZrPolygon polygon;
        bool closed, valid;
        unsigned int edgesClosed, edgesOpen, edgesAuto, cornersClosed, cornersOpen;
    } cases[] = {
        {"empty", ZrPolygon(), false, false, 0, 0, 0, 0, 0},
        {"one vertex", ZrPolygon({{1, 1, 0}}), true, false, 0, 0, 0, 0, 0},
        {"two vertices", ZrPolygon({{1, 1, 0}, {2, 2, 0}}), false, false, 0, 0, 0, 0, 0},
        {"closed three-point list", ZrPolygon({{1, 1, 0}, {2, 2, 0}, {3, 1, 0}, {1, 1, 0}}), true, true, 3, 2, 3, 3, 1},
        {"open triangle", openTriangle(), false, true, 3, 2, 2, 3, 1},
        {"closed triangle", closedTriangle(), true, true, 3, 2, 3, 3, 1},
        {"z differs", ZrPolygon({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 1}}), false, true, 4, 3, 3, 4, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.polygon.isClosed(), c.closed);
        EXPECT_EQ(c.polygon.isValid(), c.valid);
        EXPECT_EQ(edgeCount(c.polygon, ZrPolygonRule::Closed), c.edgesClosed);
        // A rule value outside the enumeration is treated like the closed rule.
        EXPECT_EQ(edgeCount(c.polygon, static_cast<ZrPolygonRule>(7)), c.edgesClosed);
        EXPECT_EQ(edgeCount(c.polygon, ZrPolygonRule::Open), c.edgesOpen);
        EXPECT_EQ(edgeCount(c.polygon, ZrPolygonRule::Auto), c.edgesAuto);
        EXPECT_EQ(cornerCount(c.polygon, ZrPolygonRule::Closed), c.cornersClosed);
        EXPECT_EQ(cornerCount(c.polygon, ZrPolygonRule::Open), c.cornersOpen);
    }
}

TEST(ZrPolygon, WalksStopOnFalseAndAcceptEmptyCallbacks)
{
    const ZrPolygon p = square();
    unsigned int n = 0;
    // The visitor returns false on its second call. The walk must stop right there, after 2 of 4
    // edges, and pass the false on to its caller.
    EXPECT_FALSE(p.forEachLineSegment([&](const ZrPoint3d &, const ZrPoint3d &) { return ++n < 2; },
                                      ZrPolygonRule::Closed));
    EXPECT_EQ(n, 2u);
    // An empty visitor is accepted and counts as a walk that was not stopped.
    EXPECT_TRUE(p.forEachLineSegment(ZrPolygon::SegmentVisitor(), ZrPolygonRule::Closed));
    EXPECT_TRUE(p.forEachTriangleSegment(ZrPolygon::TriangleVisitor(), ZrPolygonRule::Closed));
    // The corner walk wraps around the closing vertex.
    std::vector<ZrPoint3d> corners;
    closedTriangle().forEachTriangleSegment(
        [&](const ZrPoint3d &, const ZrPoint3d &q, const ZrPoint3d &) { return corners.push_back(q), true; },
        ZrPolygonRule::Auto);
    // The middle vertex of each triple is recorded. The repeated (0, 0) acts as one corner at the
    // end, not as two.
    EXPECT_EQ(corners, (std::vector<ZrPoint3d>{{4, 0, 0}, {0, 4, 0}, {0, 0, 0}}));
    // Points are visited on any polygon, the closing duplicate included.
    n = 0;
    const ZrPolygon twoPoints({{1, 1, 0}, {1, 1, 0}});
    EXPECT_TRUE(twoPoints.forEachPoint([&](const ZrPoint3d &) { return ++n, true; }));
    EXPECT_EQ(n, 2u);
}

// Whether a point is inside depends on how often a ray towards positive x crosses the outline. The
// vertex (4, 2) of the diamond, with one edge below and one above, must count once. The notch tip
// (3, 2), with both edges above it, must count as none or two, or else (1, 2) would come out as
// outside.
TEST(ZrPolygon, PointContainment)
{
    struct Case
    {
        const char *name;
        ZrPolygon polygon;
        ZrPoint3d point;
        ZrContainType expected;
    } cases[] = {
        {"inside", square(), {2, 2, 0}, ContainedInside},
        {"right edge", square(), {4, 2, 0}, ContainedOnBorder},
        {"horizontal edge", square(), {2, 0, 0}, ContainedOnBorder},
        {"vertex", square(), {0, 0, 0}, ContainedOnBorder},
        {"outside", square(), {5, 2, 0}, NotContained},
        {"left of a horizontal edge", square(), {-1, 0, 0}, NotContained},
        {"z is ignored", square(), {2, 2, 99}, ContainedInside},
        {"NaN x", square(), {kNaN, 2, 0}, NotContained},
        {"NaN y", square(), {2, kNaN, 0}, NotContained},
        {"invalid polygon", ZrPolygon({{0, 0, 0}, {4, 0, 0}}), {2, 0, 0}, NotContained},
        // The ray from the point passes through vertices.
        {"ray through a crossing vertex", diamond(), {1, 2, 0}, ContainedInside},
        {"ray through two crossing vertices", diamond(), {-1, 2, 0}, NotContained},
        {"ray through the notch tip", notched(), {1, 2, 0}, ContainedInside},
        {"ray past the notch tip", notched(), {5, 2, 0}, ContainedInside},
        {"inside the notch", notched(), {3, 3, 0}, NotContained},
        {"notch opening", notched(), {3, 4, 0}, NotContained},
        {"notch tip", notched(), {3, 2, 0}, ContainedOnBorder},
        {"ray along the bottom", notched(), {-1, 0, 0}, NotContained},
        {"ray through the top corners", notched(), {-1, 4, 0}, NotContained},
        {"on a slanted edge", notched(), {3.5, 3, 0}, ContainedOnBorder},
    };
    // Checked in one loop with the case name in the message, so a failing point does not hide the
    // results of the others.
    for (const Case &c : cases)
        EXPECT_EQ(c.polygon.contains(c.point), c.expected) << c.name;
}

// Boost's covered_by includes the boundary, so it is compared with "inside or on the border" and
// not with "inside" alone.
TEST(ZrPolygon, PointContainmentAgreesWithBoostCoveredBy)
{
    using BPoint = bg::model::d2::point_xy<double>;
    using BPolygon = bg::model::polygon<BPoint>;
    using BLine = bg::model::linestring<BPoint>;
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    const double kTwoPi = 2 * M_PI;
    for (int shape = 0; shape < 4; ++shape) {
        // Convex shapes have a fixed radius, concave ones (stars) a random radius per vertex.
        const bool convex = shape % 2 == 0;
        // Shapes 0 and 1 have 7 vertices, 2 and 3 have 60. Together with the even and odd choice
        // above, each mix of size and convexity occurs once.
        const unsigned int n = shape < 2 ? 7 : 60;
        std::vector<ZrPoint3d> vertices;
        BPolygon reference;
        BLine outline;
        const double turn = unit(rng) * kTwoPi;
        for (unsigned int i = 0; i < n; ++i) {
            const double angle = turn + kTwoPi * i / n;
            const double radius = convex ? 10 : 3 + 7 * unit(rng);
            // Rounded to a grid so that many vertices share a height with the tested points.
            const ZrPoint3d v(std::round(radius * std::cos(angle) * 8) / 8, std::round(radius * std::sin(angle) * 8) / 8, 0);
            vertices.push_back(v);
            bg::append(reference.outer(), BPoint(v.getX(), v.getY()));
            bg::append(outline, BPoint(v.getX(), v.getY()));
        }
        // Boost's default polygon expects a closed ring, so the first vertex is repeated for it.
        // The polygon under test gets the vertices without the repetition.
        bg::append(reference.outer(), reference.outer().front());
        bg::append(outline, outline.front());
        // The vertices run by increasing angle, while Boost's default ring orientation is the
        // opposite one. This call puts the ring in the expected order, without which the reference
        // answers would be wrong.
        bg::correct(reference);
        const ZrPolygon polygon(std::move(vertices));
        unsigned int nearOutline = 0, inside = 0;
        for (int i = 0; i < 25000; ++i) {
            // The range reaches past the largest radius of 10, so that points outside the shape
            // are tested as well.
            double x = -11 + 22 * unit(rng);
            double y = -11 + 22 * unit(rng);
            // Every other point lies at the height of a vertex.
            if (i % 2 == 0)
                y = polygon.getPoints()[size_t(unit(rng) * n) % n].getY();
            const BPoint p(x, y);
            const bool ours = polygon.contains(ZrPoint3d(x, y, 0)) != NotContained;
            // Within 1e-9 of the outline the two may round differently.
            if (ours != bg::covered_by(p, reference)) {
                // A disagreement is tolerated just next to the outline, and the distance is
                // measured to the line string because the distance to the polygon would be 0 for
                // points inside.
                ASSERT_LT(bg::distance(p, outline), 1e-9) << "shape " << shape << " at " << x << ", " << y;
                ++nearOutline;
            }
            inside += ours;
        }
        // Both limits keep the comparison meaningful: few points may use the tolerance, and enough
        // of them must be inside.
        EXPECT_LT(nearOutline, 10u);
        EXPECT_GT(inside, 1000u);
    }
}

TEST(ZrPolygon, ContainmentOfFigures)
{
    const ZrPolygon sq = square();
    struct LineCase
    {
        ZrLine3d line;
        ZrContainType expected;
    } lines[] = {
        {{1, 1, 0, 3, 3, 0}, ContainedInside},
        {{1, 1, 0, 4, 3, 0}, ContainedOnBorder},  // ends on the border
        {{0, 0, 0, 4, 0, 0}, ContainedOnBorder},  // an edge itself
        {{1, 1, 0, 5, 3, 0}, NotContained},
        {{-1, 2, 0, 5, 2, 0}, NotContained},
    };
    // Having both ends inside or on the border is not enough for a line in general, and one end
    // outside rules it out. A touching end lowers the result from inside to on the border.
    for (const LineCase &c : lines)
        EXPECT_EQ(sq.contains(c.line), c.expected) << c.line.toString().toStdString();

    EXPECT_EQ(sq.contains(ZrRectangle(1, 1, 2, 2)), ContainedInside);
    // The arguments are x, y, width and height: this rectangle touches the left edge x = 0, and
    // the next one reaches x = 5 and leaves the square.
    EXPECT_EQ(sq.contains(ZrRectangle(0, 1, 2, 2)), ContainedOnBorder);
    EXPECT_EQ(sq.contains(ZrRectangle(3, 1, 2, 2)), NotContained);
    EXPECT_EQ(sq.contains(ZrRectangle(1, 1, 2, 2).toBounds()), ContainedInside);

    // A concave polygon holds a rectangle's corners but not the rectangle.
    const ZrPolygon u({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {4, 6, 0}, {4, 2, 0}, {2, 2, 0}, {2, 6, 0}, {0, 6, 0}});
    // The four corners lie in the two legs of the U, but the horizontal sides cross the gap
    // between x = 2 and x = 4. The next rectangle stays in the base below y = 2 and is inside.
    EXPECT_EQ(u.contains(ZrRectangle(1, 3, 4, 2)), NotContained);
    EXPECT_EQ(u.contains(ZrRectangle(0.5, 0.5, 5, 1)), ContainedInside);

    EXPECT_EQ(sq.contains(ZrPolygon({{1, 1, 0}, {3, 1, 0}, {2, 3, 0}}), ZrPolygonRule::Closed), ContainedInside);
    EXPECT_EQ(sq.contains(ZrPolygon({{0, 1, 0}, {3, 1, 0}, {2, 3, 0}}), ZrPolygonRule::Closed), ContainedOnBorder);
    // The vertices are all inside the legs, yet the edge from (1, 3) to (5, 3) crosses the gap, so
    // edges must be tested and not just vertices.
    EXPECT_EQ(u.contains(ZrPolygon({{1, 3, 0}, {5, 3, 0}, {5, 4, 0}}), ZrPolygonRule::Closed), NotContained);
    // Read open, the other polygon's closing edge across the gap does not count.
    EXPECT_EQ(u.contains(ZrPolygon({{5, 3, 0}, {5, 1, 0}, {1, 1, 0}, {1, 3, 0}}), ZrPolygonRule::Open), ContainedInside);
    EXPECT_EQ(u.contains(ZrPolygon({{5, 3, 0}, {5, 1, 0}, {1, 1, 0}, {1, 3, 0}}), ZrPolygonRule::Closed), NotContained);

    const ZrPoint3d points[] = {{2, 2, 0}, {4, 2, 0}, {9, 9, 0}};
    // The weakest answer decides for the whole group: one border point lowers it to the border,
    // one outside point to not contained. A null array or a count of 0 is not contained either.
    EXPECT_EQ(sq.containsAll(points, 1), ContainedInside);
    EXPECT_EQ(sq.containsAll(points, 2), ContainedOnBorder);
    EXPECT_EQ(sq.containsAll(points, 3), NotContained);
    EXPECT_EQ(sq.containsAll(nullptr, 3), NotContained);
    EXPECT_EQ(sq.containsAll(points, 0), NotContained);

    // The centre is 2 away from each side, so radius 1 stays inside, radius 2 touches the sides
    // and radius 3 crosses them.
    const struct
    {
        double radius;
        ZrContainType expected;
    } circles[] = {{1, ContainedInside}, {2, ContainedOnBorder}, {3, NotContained}};
    for (const auto &c : circles)
        EXPECT_EQ(sq.contains(ZrCircularArc({2, 2, 0}, c.radius)), c.expected) << c.radius;
    // No part of this circle comes near the square, so the absence of crossings must not be taken
    // for containment.
    EXPECT_EQ(sq.contains(ZrCircularArc({9, 9, 0}, 1)), NotContained);
    // A partial arc: its ends, then its crossings of the outline.
    const ZrRotation deg0 = ZrRotation::fromDegree(0), deg90 = ZrRotation::fromDegree(90);
    EXPECT_EQ(sq.contains(ZrCircularArc({2, 2, 0}, 1, deg0, deg90)), ContainedInside);
    // The arc runs from 270 degrees through 0 to 90. Its ends (3, 1) and (3, 3) are inside, but on
    // the way it touches the right edge at (4, 2).
    EXPECT_EQ(sq.contains(ZrCircularArc({3, 2, 0}, 1, ZrRotation::fromDegree(270), deg90)), ContainedOnBorder);
    EXPECT_EQ(sq.contains(ZrCircularArc({2, 2, 0}, 3, deg0, deg90)), NotContained);
}

// Access past the end throws an exception with a fixed message, and a failed removal leaves the
// polygon as it was.
TEST(ZrPolygon, AccessAndFailures)
{
    ZrPolygon p = openTriangle();
    EXPECT_EQ(p.getPointAt(2), ZrPoint3d(0, 4, 0));
    const ZrPolygon &cp = p;
    // Both the const and the non-const overload are called, since each has to check the index.
    for (const auto &action : std::vector<std::function<void()>>{[&] { p.getPointAt(3); }, [&] { cp.getPointAt(3); }}) {
        try {
            action();
            // Reached just when the access did not throw; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const ZrException &e) {
            EXPECT_EQ(e.getMessage(), "ZrPolygon::getPointAt(size_t) Index out of bounds");
        }
    }
    try {
        p.removePointAt(3);
        ADD_FAILURE() << "no exception";
    } catch (const ZrException &e) {
        EXPECT_EQ(e.getMessage(), "ZrPolygon::removePointAt(size_t) Index out of bounds");
    }
    EXPECT_EQ(p, openTriangle());
    p.removePointAt(0);
    EXPECT_EQ(p.getPoints(), (std::vector<ZrPoint3d>{{4, 0, 0}, {0, 4, 0}}));

    // After the move the source is empty and the new polygon holds the two vertices.
    ZrPolygon moved(std::move(p));
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(moved.getPointCount(), 2u);
    // The polygon is given its own vertex list. Clearing the old list before copying the new one
    // would lose the points.
    moved.setPoints(moved.getPoints());
    EXPECT_EQ(moved.getPointCount(), 2u);

    // The vertices start at the rectangle's position and follow x first: (1, 2), (4, 2), (4, 6),
    // (1, 6).
    EXPECT_EQ(ZrPolygon::fromRectangle(ZrRectangle(1, 2, 3, 4)).getPoints(),
              (std::vector<ZrPoint3d>{{1, 2, 0}, {4, 2, 0}, {4, 6, 0}, {1, 6, 0}}));
    EXPECT_EQ(ZrRectangle(1, 2, 3, 4).toPolygon(), ZrPolygon::fromRectangle(ZrRectangle(1, 2, 3, 4)));
    EXPECT_EQ(ZrPolygon::fromQPointFs(QVector<QPointF>{{1, 2}, {3, 4}}).getPoints(),
              (std::vector<ZrPoint3d>{{1, 2, 0}, {3, 4, 0}}));
    // A null array gives an empty polygon, whatever the count says.
    EXPECT_TRUE(ZrPolygon::fromPoints(static_cast<const ZrPoint3d *>(nullptr), 3).isEmpty());
    EXPECT_EQ(square().toQPointFVector(), (QVector<QPointF>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
}

TEST(ZrPolygon, MiddleExtremesAndDistances)
{
    ZrPolygon closedSquare = square();
    // Repeats the first vertex. Averaging the five entries would give 8 / 5 = 1.6 per axis, so the
    // expected middle of 2 shows that the repetition has no weight.
    closedSquare.addPoint(0, 0, 0);
    ZrPoint3d middle(9, 9, 9);
    EXPECT_TRUE(closedSquare.getWeightedMiddle(middle));
    EXPECT_EQ(middle, ZrPoint3d(2, 2, 0));
    EXPECT_FALSE(ZrPolygon().getWeightedMiddle(middle));
    // On failure the middle is reset to the origin, unlike the minimum below, which keeps its old
    // value when the polygon is not valid.
    EXPECT_EQ(middle, ZrPoint3d::ORIGIN);

    ZrPoint3d min, max;
    const ZrPolygon p({{1, 5, 2}, {-3, 4, 0}, {2, -1, 1}});
    EXPECT_TRUE(p.getMinMaxPosition(min, max));
    // The minimum is taken per axis from different vertices, so (-3, -1, 0) is not itself a
    // vertex.
    EXPECT_EQ(min, ZrPoint3d(-3, -1, 0));
    EXPECT_EQ(max, ZrPoint3d(2, 5, 2));
    EXPECT_FALSE(ZrPolygon({{1, 1, 0}}).getMinPosition(min));
    EXPECT_EQ(min, ZrPoint3d(-3, -1, 0));

    ZrPoint3d closest;
    double distance = 0;
    EXPECT_TRUE(square().getClosestPositionTo(ZrPolygonRule::Closed, {1, 5, 0}, closest, distance, false, true));
    EXPECT_EQ(closest, ZrPoint3d(1, 4, 0));
    EXPECT_EQ(distance, 1);
    // With the last flag false just vertices compete: (0, 4) is sqrt(2) away from (1, 5), and the
    // nearer foot point (1, 4) on the edge is ignored.
    EXPECT_TRUE(square().getClosestPositionTo(ZrPolygonRule::Closed, {1, 5, 0}, closest, distance, false, false));
    EXPECT_EQ(closest, ZrPoint3d(0, 4, 0));
    // Read open, the edge from (0, 4) back to (0, 0) is missing.
    EXPECT_TRUE(square().getClosestPositionTo(ZrPolygonRule::Open, {-1, 2, 0}, closest, distance, false, true));
    // (0, 0) and (0, 4) are both sqrt(5) away; the one reached first in the walk is kept.
    EXPECT_EQ(closest, ZrPoint3d(0, 0, 0));
    EXPECT_FALSE(ZrPolygon().getClosestPositionTo(ZrPolygonRule::Closed, {0, 0, 0}, closest, distance, false, true));

    EXPECT_TRUE(square().getFahrestPositionTo({1, 1, 0}, closest, distance, false));
    // The farthest vertex differs by 3 on both axes, which gives the distance sqrt(9 + 9).
    EXPECT_EQ(closest, ZrPoint3d(4, 4, 0));
    EXPECT_DOUBLE_EQ(distance, std::sqrt(18.0));

    ZrMargin far;
    EXPECT_TRUE(square().getFahrestDistancesTo({1, 1, 0}, far));
    // The left and top edges are only 1 away from (1, 1), yet the four sides come out as 3, the
    // larger distance on each axis.
    EXPECT_EQ(far, ZrMargin(3, 3, 3, 3));
    EXPECT_FALSE(ZrPolygon({{1, 1, 0}, {1, 1, 5}}).getFahrestDistancesTo({1, 1, 0}, far));

    ZrBounds bounds;
    p.getBounds(bounds);
    EXPECT_EQ(bounds.getMin(), ZrPoint3d(-3, -1, 0));
    EXPECT_EQ(bounds.getMax(), ZrPoint3d(2, 5, 2));
    EXPECT_EQ(ZrRectangle(-5, -5, 10, 10).contains(square(), ZrPolygonRule::Open), ContainedInside);
    EXPECT_EQ(ZrRectangle(1, 1, 10, 10).contains(square(), ZrPolygonRule::Open), NotContained);
}

TEST(ZrPolygon, Mutators)
{
    // The third margin argument belongs to the left side: with 0 there, x = 0 stays while the
    // other three sides move by 1.
    struct Case
    {
        const char *name;
        ZrMargin margin;
        std::vector<ZrPoint3d> expected;
    } expansions[] = {
        {"all sides", ZrMargin(1), {{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}, {-1, 5, 0}}},
        {"left side 0", ZrMargin(1, 1, 0, 1), {{0, -1, 0}, {5, -1, 0}, {5, 5, 0}, {0, 5, 0}}},
        {"empty", ZrMargin(0), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}},
    };
    for (const Case &c : expansions) {
        EXPECT_EQ(square().expanded(c.margin, {2, 2, 0}).getPoints(), c.expected) << c.name;
        // The operator takes no centre, but for the square it has to give the same result as the
        // explicit centre (2, 2).
        EXPECT_EQ((square() + c.margin).getPoints(), c.expected) << c.name;
    }
    // A vertex level with the centre stays; one between moves in proportion.
    const ZrPolygon cross({{0, 2, 0}, {2, 0, 0}, {4, 2, 0}, {3, 3, 0}});
    // The outline reaches 2 from the centre, so (3, 3), which is 1 away on each axis, moves by
    // half the margin of 2 and ends at (4, 4).
    EXPECT_EQ(cross.expanded(ZrMargin(2), {2, 2, 0}).getPoints(),
              (std::vector<ZrPoint3d>{{-2, 2, 0}, {2, -2, 0}, {6, 2, 0}, {4, 4, 0}}));
    EXPECT_EQ((square() + ZrMargin(1) - ZrMargin(1)).getPoints(), square().getPoints());

    // Untouched vertices keep a negative zero that any arithmetic would clear.
    ZrPolygon signedZero({{-0.0, 1, 0}, {4, 0, 0}, {0, 4, 0}});
    // -0.0 + 0.0 gives +0.0, so the sign bit survives just if a zero move skips the addition.
    signedZero.moveBy(ZrVector3d::ZERO);
    EXPECT_TRUE(std::signbit(signedZero.getFirst().getX()));
    // An angle of 1e-10 is small enough to count as no rotation, and the vertices are left alone.
    // The version with a centre below has to behave the same way.
    signedZero.rotate(ZrRotation::fromRadian(1e-10));
    EXPECT_TRUE(std::signbit(signedZero.getFirst().getX()));
    signedZero.rotate(ZrRotation::fromRadian(1e-10), {1, 1, 0});
    EXPECT_EQ(signedZero.getPoints()[1], ZrPoint3d(4, 0, 0));
    signedZero.moveBy(1, 0, 0);
    EXPECT_EQ(signedZero.getFirst(), ZrPoint3d(1, 1, 0));

    const ZrPolygon rotated = ZrPolygon({{1, 0, 7}}).rotated(ZrRotation::fromDegree(90));
    // The cosine of 90 degrees is not exactly 0 in floating point, so x is compared with a
    // tolerance. z is not changed by the rotation.
    EXPECT_NEAR(rotated.getFirst().getX(), 0, 1e-15);
    EXPECT_DOUBLE_EQ(rotated.getFirst().getY(), 1);
    EXPECT_EQ(rotated.getFirst().getZ(), 7);
    EXPECT_EQ(square().scaled(2, 3, 4).getPoints()[2], ZrPoint3d(8, 12, 0));

    // Rounding away from a centre: left and top floor, right and bottom ceil.
    const ZrPolygon fractional({{0.4, 0.4, 0.5}, {3.6, 0.4, 0}, {3.6, 3.6, 0}, {2, 2.5, 0}});
    // The vertex (2, 2.5) is level with the centre in x and beyond it in y, so y is raised to 3.
    // The z value 0.5 is not rounded.
    EXPECT_EQ(fractional.rounded(Floor, Ceil, Floor, Ceil, Closest, {2, 2, 0}, 0).getPoints(),
              (std::vector<ZrPoint3d>{{0, 0, 0.5}, {4, 0, 0}, {4, 4, 0}, {2, 3, 0}}));
    EXPECT_EQ(fractional.rounded(ZrRounding(0), 0), fractional);
    EXPECT_EQ(fractional.rounded(Closest, 0).getPoints()[1], ZrPoint3d(4, 0, 0));

    const ZrBounds target = ZrRectangle(10, 10, 10, 10).toBounds();
    // The target ends at 20 on both axes and the square is 4 wide, so its first vertex lands at 20
    // - 4 = 16.
    EXPECT_EQ(square().alignedTo(target, ZrAlignment(ZrAlignmentHorizontal::Right, ZrAlignmentVertical::Bottom))
                  .getPoints()[0],
              ZrPoint3d(16, 16, 0));
    ZrPolygon h = square();
    h.alignTo(target, ZrAlignmentHorizontal::Center);
    // The target's centre is at x = 15 and half the square is 2, so x becomes 13. Without a
    // vertical alignment y stays at 0.
    EXPECT_EQ(h.getFirst(), ZrPoint3d(13, 0, 0));
}

TEST(ZrPolygon, IntersectionsWalkTheEdgesInOrder)
{
    const ZrPolygon sq = square();
    ZrIntersectionList bounded, unbounded;
    const ZrLine3d line(-1, 2, 0, 5, 2, 0);
    const ZrIntersectionType code = sq.intersect(ZrPolygonRule::Closed, line, &bounded, &unbounded, false);
    // The mask keeps the four bounded bits, so the check makes no statement about hits on extended
    // edges.
    EXPECT_EQ(code.getCode() & 0xF0u, 0xC0u);
    ASSERT_EQ(bounded.size(), 2u);
    // Hits are stored in the order of the polygon's edges and not along the line, which meets (0,
    // 2) first. Callers that need the order along the line must sort.
    EXPECT_EQ(bounded[0].getPosition(), ZrPoint3d(4, 2, 0));  // the right edge comes second in the walk
    EXPECT_EQ(bounded[1].getPosition(), ZrPoint3d(0, 2, 0));
    // The line forwards to the polygon and stays object A.
    ZrIntersectionType swapped = code;
    swapped.swapObjectAB();
    // The square was object A in the first call and the line is object A here, so the codes match
    // after swapping.
    EXPECT_EQ(line.intersect(sq, ZrPolygonRule::Closed, nullptr, nullptr, false), swapped);
    EXPECT_EQ(ZrRay3d({-1, 2, 0}, {1, 0, 0}, false).intersect(sq, ZrPolygonRule::Closed, nullptr, nullptr, false)
                  .getCode() & 0xF0u,
              0xC0u);

    // Read open, the closing edge x = 0 is missing.
    bounded.clear();
    sq.intersect(ZrPolygonRule::Open, line, &bounded, nullptr, false);
    // What remains is the hit at (4, 2) on the right edge.
    EXPECT_EQ(bounded.size(), 1u);

    // Two squares overlapping by a corner meet twice.
    bounded.clear();
    const ZrPolygon other = square().movedBy(2, 2, 0);
    EXPECT_EQ(sq.intersect(ZrPolygonRule::Closed, other, ZrPolygonRule::Closed, &bounded, nullptr, false).getCode() & 0xC0u,
              0xC0u);
    ASSERT_EQ(bounded.size(), 2u);
    // The right edge of the first square meets the other's edge y = 2, and then its top edge meets
    // the other's edge x = 2.
    EXPECT_EQ(bounded[0].getPosition(), ZrPoint3d(4, 2, 0));
    EXPECT_EQ(bounded[1].getPosition(), ZrPoint3d(2, 4, 0));

    bounded.clear();
    EXPECT_TRUE(sq.intersect(ZrPolygonRule::Closed, ZrRectangle(3, 3, 2, 2), &bounded, nullptr, false)
                    .getHasBoundedIntersection());
    // The rectangle covers 3 to 5 on both axes, so the outlines meet at (4, 3) and (3, 4).
    EXPECT_EQ(bounded.size(), 2u);
    EXPECT_TRUE(ZrRectangle(3, 3, 2, 2).intersect(sq, ZrPolygonRule::Closed, nullptr, nullptr, false)
                    .getHasBoundedIntersection());

    // An invalid polygon leaves the lists alone.
    bounded.clear();
    // The two-point polygon would cross the line at (2, 2), but it is not valid and is therefore
    // not examined.
    EXPECT_EQ(ZrPolygon({{0, 0, 0}, {4, 4, 0}}).intersect(ZrPolygonRule::Closed, line, &bounded, &unbounded, false),
              ZrIntersectionType::NO_INTERSECTION);
    EXPECT_TRUE(bounded.empty());
    // A null array of lines counts as no lines, even though the count is 3.
    EXPECT_EQ(sq.intersect(ZrPolygonRule::Closed, static_cast<const ZrLine3d *>(nullptr), 3, &bounded, nullptr, false),
              ZrIntersectionType::NO_INTERSECTION);
}

// The object the call is made on is cut up and the argument is the area. Lines that lie wholly on
// one side go to the inside or outside list, and lines that cross the border are cut there and
// their parts go to the two piece lists.
TEST(ZrPolygon, SplittingLinesAgainstAreas)
{
    const ZrPolygon sq = square();
    std::vector<ZrLine3d> inside, insidePieces, outside, outsidePieces;
    EXPECT_EQ(ZrLine3d(-1, 2, 0, 5, 2, 0).getIntersectingLines(sq, ZrPolygonRule::Closed, &inside, &insidePieces,
                                                               &outside, &outsidePieces),
              ObjectIntersecting);
    // The line is cut at x = 0 and x = 4, which leaves one piece inside and two outside.
    EXPECT_EQ(insidePieces, (std::vector<ZrLine3d>{{0, 2, 0, 4, 2, 0}}));
    EXPECT_EQ(outsidePieces, (std::vector<ZrLine3d>{{-1, 2, 0, 0, 2, 0}, {4, 2, 0, 5, 2, 0}}));
    // Lists that are not wanted may be null.
    EXPECT_EQ(ZrLine3d(1, 1, 0, 2, 2, 0).getIntersectingLines(sq, ZrPolygonRule::Closed, &inside, nullptr, nullptr,
                                                              nullptr),
              ObjectInside);
    EXPECT_EQ(inside.size(), 1u);

    // A square's edges against a smaller square inside it: all outside.
    inside.clear(), insidePieces.clear(), outside.clear(), outsidePieces.clear();
    // Scaling and moving makes the smaller square span 1 to 3. The edges of the larger one
    // surround it without entering, so nothing is cut.
    EXPECT_EQ(sq.getIntersectingLines(ZrPolygonRule::Closed, square().scaled(0.5, 0.5, 1).movedBy(1, 1, 0),
                                      ZrPolygonRule::Closed, &inside, &insidePieces, &outside, &outsidePieces),
              ObjectOutside);
    EXPECT_EQ(outside.size(), 4u);
    // Against a rectangle over its right half: two edges split, one inside, one outside.
    inside.clear(), insidePieces.clear(), outside.clear(), outsidePieces.clear();
    EXPECT_EQ(sq.getIntersectingLines(ZrPolygonRule::Closed, ZrRectangle(2, -1, 5, 6), &inside, &insidePieces, &outside,
                                      &outsidePieces),
              ObjectIntersecting);
    // The rectangle spans x from 2 to 7 and y from -1 to 5. It holds the right edge whole, misses
    // the left edge, and cuts the top and bottom edges at x = 2, giving one piece per side for
    // each.
    EXPECT_EQ(inside, (std::vector<ZrLine3d>{{4, 0, 0, 4, 4, 0}}));
    EXPECT_EQ(outside, (std::vector<ZrLine3d>{{0, 4, 0, 0, 0, 0}}));
    EXPECT_EQ(insidePieces.size(), 2u);
    EXPECT_EQ(outsidePieces.size(), 2u);
    // The rectangle's sides against the polygon.
    inside.clear(), outside.clear();
    EXPECT_EQ(ZrRectangle(1, 1, 2, 2).getIntersectingLines(sq, ZrPolygonRule::Closed, &inside, nullptr, &outside,
                                                           nullptr),
              ObjectInside);
    EXPECT_EQ(inside.size(), 4u);
    // A polygon without edges has nothing inside the area, and the answer is outside.
    EXPECT_EQ(ZrPolygon().getIntersectingLines(ZrPolygonRule::Closed, sq, ZrPolygonRule::Closed, &inside, nullptr,
                                               &outside, nullptr),
              ObjectOutside);
    EXPECT_EQ(sq.toLineVector(ZrPolygonRule::Open).size(), 3u);
}

TEST(ZrPolygon, RoundedSegments)
{
    std::vector<ZrCircularArc> arcs;
    std::vector<ZrLine3d> lines;
    // The visitor is asked for each corner, and returning false keeps that corner sharp. An empty
    // visitor, as used below, lets the corners be rounded.
    const auto refuse = [](const ZrPoint3d &, const ZrPoint3d &, const ZrPoint3d &) { return false; };
    EXPECT_TRUE(openTriangle().toRoundedSegments(ZrPolygonRule::Closed, 1, 2, arcs, lines, refuse));
    EXPECT_TRUE(arcs.empty());
    // With no corner rounded the edges come out whole. They start with the edge that leaves the
    // first corner visited, (4, 0), and not with the polygon's first edge.
    EXPECT_EQ(lines, (std::vector<ZrLine3d>{{4, 0, 0, 0, 4, 0}, {0, 4, 0, 0, 0, 0}, {0, 0, 0, 4, 0, 0}}));

    // Read open, the one corner (4, 0) is rounded and the ends stay.
    arcs.clear(), lines.clear();
    const ZrPolygon l({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(l.toRoundedSegments(ZrPolygonRule::Open, 1, 2, arcs, lines, ZrPolygon::TriangleVisitor()));
    ASSERT_EQ(arcs.size(), 1u);
    // The arc has radius 2 here, so in the right angle at (10, 0) its centre is 2 away from both
    // edges, at (8, 2), and it meets them at (8, 0) and (10, 2).
    EXPECT_TRUE(arcs[0].getPosition().compare({8, 2, 0}, true, 1e-12)) << text(arcs[0].getPosition());
    ASSERT_EQ(lines.size(), 2u);
    // The outer ends of an open outline are not corners and keep their exact position, so they are
    // compared without a tolerance.
    EXPECT_EQ(lines[0].getPosition1(), ZrPoint3d(0, 0, 0));
    EXPECT_TRUE(lines[0].getPosition2().compare({8, 0, 0}, true, 1e-12));
    EXPECT_TRUE(lines[1].getPosition1().compare({10, 2, 0}, true, 1e-12));
    EXPECT_EQ(lines[1].getPosition2(), ZrPoint3d(10, 10, 0));

    // Closed, every corner of the square is rounded and the lines join the fillets.
    arcs.clear(), lines.clear();
    EXPECT_TRUE(square().toRoundedSegments(ZrPolygonRule::Closed, 0.5, 1, arcs, lines, ZrPolygon::TriangleVisitor()));
    EXPECT_EQ(arcs.size(), 4u);
    ASSERT_EQ(lines.size(), 4u);
    // Radius 1 takes 1 off both ends of each side, and 4 - 1 - 1 = 2 remains.
    for (const ZrLine3d &line : lines)
        EXPECT_NEAR(line.getLength(false, Euclidean), 2, 1e-12) << line.toString().toStdString();
    // An empty polygon reports failure, whereas a polygon whose corners were refused above still
    // succeeds.
    EXPECT_FALSE(ZrPolygon().toRoundedSegments(ZrPolygonRule::Closed, 1, 2, arcs, lines, refuse));
}
