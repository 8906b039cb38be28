/*
 * Checks where lines and rays meet in the xy plane, and the measuring functions of a line. An
 * intersection yields a code, one parameter along each object (0 at the start, 1 at the end of a
 * segment) and a position; the list overloads sort that position into a bounded or an unbounded
 * list. Inputs without a single meeting point must leave the outputs alone. A random comparison
 * with Boost.Geometry backs up the hand-made cases.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrRay3d.h"
#include "ZrRotation.h"
#include "ZrTransform.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <QString>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace bg = boost::geometry;

namespace {
using ZrGeometryTest::kNaN;
}

// In the codes, 0xC0 means that both segments are crossed between their ends, 0x30 that both are
// touched at an end, and 0x0C that just their extensions meet. The 0x0C bits are set for both
// objects even if the point lies within one of them, as with s = 2 and t = 0.5.
TEST(ZrLine3d, SegmentIntersectionCodes)
{
    struct Case
    {
        ZrLine3d a, b;
        unsigned int code;
        double s, t;
        ZrPoint3d point;
    } cases[] = {
        {{0, 0, 0, 2, 0, 0}, {1, -1, 5, 1, 1, 5}, 0xC0, 0.5, 0.5, {1, 0, 0}},
        {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, 0x30, 1, 0, {1, 0, 0}},
        {{0, 0, 0, 1, 0, 0}, {2, -1, 0, 2, 1, 0}, 0x0C, 2, 0.5, {2, 0, 0}},
        {{0, 0, 0, 1, 0, 0}, {0.5, 1, 0, 0.5, 2, 0}, 0x0C, 0.5, -1, {0.5, 0, 0}},
        // Crossing segments a micrometre long still meet.
        {{0, 0, 0, 1e-6, 1e-6, 0}, {0, 1e-6, 0, 1e-6, 0, 0}, 0xC0, 0.5, 0.5, {0.5e-6, 0.5e-6, 0}},
    };
    for (const Case &c : cases) {
        // The start value 99 is no expected result, so a parameter that is not written shows up as
        // a failure.
        double s = 99, t = 99;
        ZrPoint3d p;
        const ZrIntersectionType code = c.a.intersect(c.b, s, t, &p);
        EXPECT_EQ(code.getCode(), c.code) << c.a.toString().toStdString();
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_DOUBLE_EQ(t, c.t);
        // The tolerance is this small because the last case has coordinates of 0.5e-6, which a
        // usual tolerance could not tell from zero. The z value comes from the first line: 0 in
        // the first case, although the other line lies at z = 5.
        EXPECT_TRUE(p.compare(c.point, true, 1e-18)) << p.toString().toStdString();
    }
}

// Parallel, collinear, degenerate and NaN input has no single meeting point. For the last case the
// cross product of the directions is about 1e4, large by itself but only about 1e-14 of the
// product of the lengths, so the parallel test has to be relative.
TEST(ZrLine3d, NoIntersectionLeavesTheParameters)
{
    const ZrLine3d cases[][2] = {
        {{0, 0, 0, 2, 0, 0}, {1, 0, 0, 3, 0, 0}},               // collinear overlap
        {{0, 0, 0, 2, 2, 0}, {0, 0, 5, 2, 2, 5}},               // the same at two heights
        {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0}},               // degenerate
        {{0, 0, 0, kNaN, 1, 0}, {0, 1, 0, 1, 0, 0}},            // NaN
        {{0, 0, 0, 1, 1, 0}, {kNaN, kNaN, 0, 1, 0, 0}},
        // Almost parallel at large coordinates: relative, so still parallel.
        {{1e9, 0, 0, 2e9, 1e-4, 0}, {1e9, 1, 0, 2e9, 1 + 1.1e-4, 0}},
    };
    for (const auto &c : cases) {
        double s = 7, t = 8;
        ZrPoint3d p(1, 2, 3);
        EXPECT_EQ(c[0].intersect(c[1], s, t, &p), ZrIntersectionType::NO_INTERSECTION) << c[0].toString().toStdString();
        // Callers may keep their own defaults in s and t, since a failed intersection does not
        // overwrite them.
        EXPECT_EQ(s, 7);
        EXPECT_EQ(t, 8);
        ZrIntersectionList bounded, unbounded;
        c[0].intersect(c[1], &bounded, &unbounded, false);
        EXPECT_TRUE(bounded.empty() && unbounded.empty());
    }
}

TEST(ZrLine3d, ListsAndSwap)
{
    ZrIntersectionList bounded, unbounded;
    const ZrLine3d a(0, 0, 0, 1, 0, 0);
    // The crossing at x = 2 lies past the end of the first line, so it goes to the unbounded list
    // alone.
    EXPECT_EQ(a.intersect(ZrLine3d(2, -1, 0, 2, 1, 0), &bounded, &unbounded, false).getCode(), 0x0Cu);
    EXPECT_TRUE(bounded.empty());
    ASSERT_EQ(unbounded.size(), 1u);
    EXPECT_EQ(unbounded[0].getPosition(), ZrPoint3d(2, 0, 0));
    // BIA|BCB swapped is BIB|BCA.
    EXPECT_EQ(ZrLine3d(0, 0, 0, 2, 0, 0).intersect(ZrLine3d(1, 0, 0, 1, 1, 0), nullptr, nullptr, true).getCode(), 0x90u);
}

// For a ray the third constructor argument decides whether it also runs backwards from its origin:
// the segment at x = -1 is met by extension when it is false (0x0C) and truly crossed when it is
// true (0xC0).
TEST(ZrRay3d, RayAgainstSegment)
{
    double s = 0, t = 0;
    ZrPoint3d p;
    const ZrLine3d behind(-1, -1, 0, -1, 1, 0);
    EXPECT_EQ(ZrRay3d({0, 0, 0}, {1, 0, 0}, false).intersect(behind, s, t, &p).getCode(), 0x0Cu);
    EXPECT_EQ(ZrRay3d({0, 0, 0}, {1, 0, 0}, true).intersect(behind, s, t, &p).getCode(), 0xC0u);
    const ZrRay3d ray({0, 0, 0}, {2, 0, 0}, false);
    EXPECT_EQ(ray.getDirection(), ZrVector3d(1, 0, 0));
    // The ray's origin lies on the segment, which is a contact for the ray as object A and a
    // crossing for the segment as object B: BCA | BIB = 0x90.
    EXPECT_EQ(ray.intersect(ZrLine3d(0, -1, 0, 0, 1, 0), s, t, &p).getCode(), 0x90u);
    EXPECT_EQ(p, ZrPoint3d(0, 0, 0));
    // The line forwards to the ray with the swap flag inverted, so the line stays object A.
    EXPECT_EQ(ZrLine3d(0, -1, 0, 0, 1, 0).intersect(ray, nullptr, nullptr, false).getCode(), 0x60u);

    ZrPoint3d closest;
    double distance = 0, length = 5;
    // The point lies behind the origin, so the closest position is held at the origin: length 0,
    // and distance 5 from the sides 3 and 4.
    ray.getClosestPositionTo({-3, 4, 0}, closest, distance, true, true, &length);
    EXPECT_EQ(closest, ZrPoint3d(0, 0, 0));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(distance, 5);
}

TEST(ZrLine3d, Measures)
{
    ZrPoint3d closest;
    double distance = 0;
    // With the last flag false just the two ends compete. Both are sqrt(2) away from (1, 1), and
    // the tie goes to the second end.
    ZrLine3d(0, 0, 0, 2, 0, 0).getClosestPositionTo({1, 1, 0}, closest, distance, true, false);
    EXPECT_EQ(closest, ZrPoint3d(2, 0, 0));
    ZrLine3d(0, 0, 0, 2, 0, 0).getClosestPositionTo({1, 1, 0}, closest, distance, true, true);
    EXPECT_EQ(closest, ZrPoint3d(1, 0, 0));
    EXPECT_EQ(distance, 1);
    ZrLine3d l(0, 0, 0, 1, 0, 0);
    // The length is the total to add, shared by both ends: each moves by 1 and the length grows
    // from 1 to 3.
    l.extendByLength(2);
    EXPECT_EQ(l, ZrLine3d(-1, 0, 0, 2, 0, 0));
    EXPECT_EQ(ZrLine3d(0, 0, 0, 10, 0, 0).getScalarAtLength(5), 0.5);
    // A line without length gives 0 rather than the result of a division by zero.
    EXPECT_EQ(ZrLine3d(1, 1, 1, 1, 1, 1).getScalarAtLength(5), 0);
    EXPECT_EQ(ZrLine3d(0, 0, 0, 1, 2, 3).toString(),
              QStringLiteral("ZrLine3d[Position1: %1, Position2: %2]")
                  .arg(ZrPoint3d(0, 0, 0).toString(), ZrPoint3d(1, 2, 3).toString()));
    const ZrLine3d lines[] = {{5, 5, 0, 6, 5, 0}, {0, 1, 0, 4, 1, 0}};
    unsigned int index = 9;
    EXPECT_TRUE(ZrPoint3d(2, 0, 0).getClosestPositionTo(lines, 2, index, closest, distance, true, true,
                                                        ZrDistanceCompare::LESS_THAN));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(distance, 1);
    ZrLine3d mapped;
    ZrTransform::Translating({1, 2, 0}).mapLine(ZrLine3d(0, 0, 7, 1, 1, 7), mapped);
    // Mapping works in the plane: the source lies at z = 7 but the mapped line comes out at z = 0.
    EXPECT_EQ(mapped.getPosition2(), ZrPoint3d(2, 3, 0));
}

TEST(ZrLine3d, AgreesWithBoostOnSegmentIntersections)
{
    using BPoint = bg::model::d2::point_xy<double>;
    using BSegment = bg::model::segment<BPoint>;
    // A fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
    std::mt19937_64 rng(3112);
    std::uniform_real_distribution<double> c(-100, 100);
    int crossings = 0;
    for (int i = 0; i < 20000; ++i) {
        const ZrLine3d a(c(rng), c(rng), 0, c(rng), c(rng), 0);
        const ZrLine3d b(c(rng), c(rng), 0, c(rng), c(rng), 0);
        double s, t;
        ZrPoint3d p;
        const ZrIntersectionType code = a.intersect(b, s, t, &p);
        const BSegment ba(BPoint(a.getPosition1().getX(), a.getPosition1().getY()),
                          BPoint(a.getPosition2().getX(), a.getPosition2().getY()));
        const BSegment bb(BPoint(b.getPosition1().getX(), b.getPosition1().getY()),
                          BPoint(b.getPosition2().getX(), b.getPosition2().getY()));
        std::vector<BPoint> points;
        bg::intersection(ba, bb, points);
        // Boost returns a point for touching segments too, so the comparison has to accept
        // contacts as well as crossings.
        ASSERT_EQ(code.getHasBoundedIntersectionOrContact(), !points.empty()) << a.toString().toStdString();
        if (points.empty())
            continue;
        ++crossings;
        EXPECT_NEAR(p.getX(), points[0].x(), 1e-9);
        EXPECT_NEAR(p.getY(), points[0].y(), 1e-9);
    }
    // Guards against a run in which hardly any pair meets and the position checks would prove
    // nothing.
    EXPECT_GT(crossings, 1000);
}
