/*
 * Checks rectangle geometry across the double type and its float 2D and 3D counterparts, often
 * running the same case through more than one of them. Negative widths and heights recur
 * throughout: such a rectangle covers the same area as its normalised form, and several operations
 * must treat the two alike. The z of a rectangle is followed as well, since it belongs to the
 * position and has its own rules for corners, margins, scaling and conversion. Further tests cover
 * bounds, alignment, intersection, line splitting, rounding and units. The tests build their own
 * values and share no state, so they can run in any order.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrBounds.h"
#include "ZrBounds2F.h"
#include "ZrBounds3F.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrMarginF.h"
#include "ZrRay3d.h"
#include "ZrRectangle.h"
#include "ZrRectangle2F.h"
#include "ZrRectangle3F.h"
#include "ZrRotation.h"
#include "ZrRotationF.h"
#include "ZrTransform.h"
#include "ZrTransformF.h"
#include "ZrUnit.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace {
using ZrGeometryTest::kNaN;

// Compares field by field with a tolerance, for results that went through sine and cosine and so
// miss the round numbers slightly. The z is not compared.
void expectNear(const ZrRectangle &r, double x, double y, double w, double h, double tol)
{
    EXPECT_NEAR(r.getX(), x, tol);
    EXPECT_NEAR(r.getY(), y, tol);
    EXPECT_NEAR(r.getWidth(), w, tol);
    EXPECT_NEAR(r.getHeight(), h, tol);
}
} // namespace

TEST(ZrRectangle, FromPositionsAndNormalisation)
{
    // With true the corners are sorted: x spans 1 to 5 and y spans 2 to 5, giving size 4 by 3.
    // With false the first corner stays the position and the size turns negative.
    const ZrRectangle n = ZrRectangle::fromPositions(ZrPoint2d(5, 5), ZrPoint2d(1, 2), true);
    EXPECT_EQ(n, ZrRectangle(1, 2, 4, 3));
    const ZrRectangle raw = ZrRectangle::fromPositions(ZrPoint2d(5, 5), ZrPoint2d(1, 2), false);
    EXPECT_EQ(raw, ZrRectangle(5, 5, -4, -3));
    EXPECT_FALSE(raw.isNormalized());
    EXPECT_EQ(raw.normalized(), ZrRectangle(1, 2, 4, 3));
    // A negative radius counts by its magnitude: 1 - 3 = -2 for the position and 2 * 3 = 6 for the
    // size.
    EXPECT_EQ(ZrRectangle::fromCircle(ZrPoint3d(1, 1, 0), -3), ZrRectangle(-2, -2, 6, 6));
    EXPECT_EQ(ZrRectangle::fromEllipse(ZrPoint3d(0, 0, 0), 2, -1), ZrRectangle(-2, -1, 4, 2));
    // Margin values run top, bottom, left, right and are offsets from the point here: x = 10 + 3,
    // y = 10 + 1, width = 4 - 3, height = 2 - 1.
    EXPECT_EQ(ZrRectangle::fromMargin(ZrMargin(1, 2, 3, 4), ZrPoint3d(10, 10, 0), false), ZrRectangle(13, 11, 1, 1));
    EXPECT_EQ(ZrRectangle::fromQRect(QRect(1, 2, 3, 4)), ZrRectangle(1, 2, 3, 4));
    EXPECT_EQ(ZrRectangle::EMPTY, ZrRectangle());
}

TEST(ZrRectangle, ContainsPoints)
{
    struct Case {
        double x, y;
        ZrContainType expected;
    };
    // NaN compares false with everything, so a NaN coordinate has to end up as NotContained and
    // not slip through as inside.
    const Case cases[] = {{5, 5, ContainedInside},      {0, 5, ContainedOnBorder}, {10, 10, ContainedOnBorder},
                          {10.5, 5, NotContained},      {kNaN, 5, NotContained},   {5, kNaN, NotContained}};
    // Both rectangles cover 0 to 10 on each axis; the second is anchored at the opposite corner,
    // so the expected answers are identical.
    for (const ZrRectangle &r : {ZrRectangle(0, 0, 10, 10), ZrRectangle(10, 10, -10, -10)}) {
        for (const Case &c : cases) {
            EXPECT_EQ(r.contains(ZrPoint2d(c.x, c.y)), c.expected) << r.toString().toStdString() << " " << c.x;
            EXPECT_EQ(r.toRectangle2F().contains(ZrPoint2F(float(c.x), float(c.y))), c.expected);
            // The z of 5 lies midway through a depth of 10, so it cannot touch a face and the 2D
            // expectations carry over.
            EXPECT_EQ(r.toRectangle3F(10).contains(ZrPoint3F(float(c.x), float(c.y), 5)), c.expected);
        }
    }
    const ZrRectangle r(0, 0, 10, 10);
    const ZrPoint2d inBorder[] = {{5, 5}, {0, 5}}, inOut[] = {{5, 5}, {20, 5}};
    // The least contained point decides: one point on the border lowers the whole answer to
    // ContainedOnBorder, and one outside makes it NotContained.
    EXPECT_EQ(r.containsAll(inBorder, 2), ContainedOnBorder);
    EXPECT_EQ(r.containsAll(inOut, 2), NotContained);
    // No points, or a null array despite a count of 2, gives NotContained rather than a vacuous
    // yes.
    EXPECT_EQ(r.containsAll(inBorder, 0), NotContained);
    EXPECT_EQ(r.containsAll(nullptr, 2), NotContained);
    EXPECT_TRUE(ZrRectangle(10, 10, -10, -10).containsIncludingEdge(ZrPoint2d(10, 0)));
    // One point within the rectangle is enough here, in contrast to containsAll.
    EXPECT_TRUE(r.containsIncludingEdgeAny(ZrPoint2d(20, 20), ZrPoint2d(1, 1)));
    EXPECT_FALSE(r.containsIncludingEdgeAny(ZrPoint2d(20, 20), ZrPoint2d(-1, 1)));
    EXPECT_EQ(r.contains(ZrRectangle(1, 1, 2, 2)), ContainedInside);
    EXPECT_EQ(r.contains(ZrRectangle(5, 5, 10, 2)), NotContained);
    EXPECT_EQ(ZrRectangle2F(0, 0, 10, 10).contains(ZrRectangle2F(0, 1, 2, 2)), ContainedOnBorder);
    // The inner rectangle spans 1 to 10 once its negative size is resolved, so it touches the
    // outer edge at 10.
    EXPECT_EQ(ZrRectangle2F(0, 0, 10, 10).contains(ZrRectangle2F(10, 10, -9, -9)), ContainedOnBorder);
}

TEST(ZrRectangle, IntersectedAndMargins)
{
    EXPECT_EQ(ZrRectangle(0, 0, 10, 10).intersected(ZrRectangle(5, 5, 10, 10)), ZrRectangle(5, 5, 5, 5));
    // Sharing only the edge at x = 10 counts as no overlap for ZrRectangle.
    EXPECT_EQ(ZrRectangle(0, 0, 10, 10).intersected(ZrRectangle(10, 0, 5, 5)), ZrRectangle::EMPTY);
    EXPECT_EQ(ZrRectangle2F(0, 0, 10, 10).intersected(ZrRectangle2F(15, 15, -10, -10)), ZrRectangle2F(5, 5, 5, 5));
    // The 3D type differs: boxes that merely touch yield a box of width 0 at the contact face, and
    // only a real gap gives EMPTY.
    const ZrRectangle3F touching = ZrRectangle3F(0, 0, 0, 10, 10, 10).intersected(ZrRectangle3F(10, 2, 2, 5, 5, 5));
    EXPECT_EQ(touching, ZrRectangle3F(10, 2, 2, 0, 5, 5));
    EXPECT_EQ(ZrRectangle3F(0, 0, 0, 1, 1, 1).intersected(ZrRectangle3F(2, 0, 0, 1, 1, 1)), ZrRectangle3F::EMPTY());

    // A margin of 1 applies to all four sides, so subtracting it moves the position by 1 and
    // reduces each dimension by 2.
    const ZrMargin one(1);
    EXPECT_EQ(ZrRectangle(0, 0, 10, 10) - one, ZrRectangle(1, 1, 8, 8));
    EXPECT_EQ(ZrRectangle(1, 1, 8, 8) + one, ZrRectangle(0, 0, 10, 10));
    EXPECT_EQ(ZrRectangle2F(0, 0, 10, 10) - ZrMarginF(1), ZrRectangle2F(1, 1, 8, 8));
    EXPECT_EQ(ZrRectangle2F(1, 1, 8, 8) + ZrMarginF(1), ZrRectangle2F(0, 0, 10, 10));
    // The z of the rectangle stays in every margin form.
    const ZrRectangle high(ZrPoint3d(0, 0, 5), ZrDimension(10, 10));
    EXPECT_EQ((high - one).getZ(), 5);
    EXPECT_EQ((high + one).getZ(), 5);
    ZrRectangle shrunk(high);
    shrunk -= one;
    EXPECT_EQ(shrunk, ZrRectangle(ZrPoint3d(1, 1, 5), ZrDimension(8, 8)));

    EXPECT_EQ(ZrRectangle(1, 1, 8, 8).getMarginTo(ZrRectangle(0, 0, 10, 10)), ZrMargin(1));
    EXPECT_EQ(ZrRectangle(1, 1, 8, 8).getMarginTo(ZrRectangle(10, 10, -10, -10)), ZrMargin(1));
    EXPECT_EQ(ZrRectangle2F(1, 1, 8, 8).getMarginTo(ZrRectangle2F(0, 0, 10, 10)), ZrMarginF(1));
    // Offsets are edge minus point: top 0 - 3, bottom 10 - 3, left 0 - 2, right 10 - 2.
    EXPECT_EQ(ZrPoint2d(2, 3).marginTo(ZrRectangle(0, 0, 10, 10)), ZrMargin(-3, 7, -2, 8));
}

TEST(ZrRectangle, ZIsCarriedByPositionNotCorners)
{
    const ZrRectangle r(ZrPoint3d(0, 0, 7), ZrDimension(10, 10));
    // Derived points report z 0 although the rectangle sits at 7, so code that needs the height
    // must read it from the rectangle itself.
    for (const ZrPoint3d &p : {r.getTopLeft(), r.getCenterCenter(), r.getBottomRight(), r.getCenterRight()})
        EXPECT_EQ(p.getZ(), 0);
    const ZrRectangle moved = r.movedCenterTo(ZrPoint3d(20, 20, 7));
    EXPECT_EQ(moved, ZrRectangle(ZrPoint3d(15, 15, 7), ZrDimension(10, 10)));
    EXPECT_EQ(r.rotated(ZrRotation::fromDegree(30), ZrPoint3d(5, 5, 0)).getZ(), 7);
    // A 2D scaling leaves z alone, whereas multiplying by a number scales the whole position and
    // takes z from 7 to 14.
    EXPECT_EQ(r.transformed(ZrTransform::Scaling(2, 2)), ZrRectangle(ZrPoint3d(0, 0, 7), ZrDimension(20, 20)));
    EXPECT_EQ(r * 2, ZrRectangle(ZrPoint3d(0, 0, 14), ZrDimension(20, 20)));
}

TEST(ZrRectangle, RotationAndTransformBoundTheCorners)
{
    const ZrRectangle r(0, 0, 10, 10);
    // The result is the axis-aligned box around the turned corners. A quarter turn about the
    // origin sends x 0 to 10 onto y, and y 0 to 10 onto x -10 to 0.
    expectNear(r.rotated(ZrRotation::fromDegree(90), ZrPoint3d(0, 0, 0)), -10, 0, 10, 10, 1e-12);
    // Turned 45 degrees about its centre, the square reaches half its diagonal, 7.0710678, each
    // way: 5 - 7.0710678 = -2.0710678, and the side becomes 14.1421356.
    expectNear(r.rotated(ZrRotation::fromDegree(45), ZrPoint3d(5, 5, 0)), -2.0710678, -2.0710678, 14.1421356,
               14.1421356, 1e-6);
    // So small an angle must leave the rectangle equal to its input, though the corner coordinates
    // would shift by about 5e-10.
    EXPECT_EQ(r.rotated(ZrRotation::fromRadian(1e-10), ZrPoint3d(5, 5, 0)), r);
    // rotatedPosition turns only the position, so the size stays as it was instead of growing to a
    // bounding box.
    EXPECT_EQ(r.rotatedPosition(ZrRotation::fromDegree(180), ZrPoint3d(0, 0, 0)).getSize(), r.getSize());

    const ZrRectangle2F f = ZrRectangle2F(0, 0, 10, 10).rotated(ZrRotationF::DEGREE_0(), ZrPoint2F(5, 5));
    EXPECT_EQ(f, ZrRectangle2F(0, 0, 10, 10));
    const ZrRectangle2F f90 = ZrRectangle2F(0, 0, 10, 10).rotated(ZrRotationF(float(M_PI / 2)), ZrPoint2F(0, 0));
    EXPECT_NEAR(f90.getX(), -10, 1e-5);
    EXPECT_NEAR(f90.getWidth(), 10, 1e-5);
    // The turn happens in the xy plane, which is why z and depth can be compared exactly while x
    // needs a tolerance.
    const ZrRectangle3F box = ZrRectangle3F(0, 0, 2, 10, 10, 3).rotated(ZrRotationF(float(M_PI / 2)), ZrPoint3F(0, 0, 0));
    EXPECT_NEAR(box.getX(), -10, 1e-5);
    EXPECT_EQ(box.getZ(), 2);
    EXPECT_EQ(box.getDepth(), 3);
    EXPECT_EQ(ZrRectangle2F(1, 2, 3, 4).transformed(ZrTransformF::Scaling(2, 3)), ZrRectangle2F(2, 6, 6, 12));
    EXPECT_EQ(ZrRectangle3F(1, 2, 5, 3, 4, 1).transformed(ZrTransformF::Scaling(2, 3)),
              ZrRectangle3F(2, 6, 5, 6, 12, 1));

    ZrPoint3d c[4];
    // The corners come out down the left side first: c[1] is (0, 3) moved by (1, 1), and c[3] is
    // (2, 0) moved by the same.
    ZrTransform::Translating(ZrPoint3d(1, 1, 0)).mapRect(ZrRectangle(0, 0, 2, 3), c[0], c[1], c[2], c[3]);
    EXPECT_EQ(c[1], ZrPoint3d(1, 4, 0));
    EXPECT_EQ(c[3], ZrPoint3d(3, 1, 0));
}

TEST(ZrRectangle, BoundsAndPointsMeetRectangles)
{
    // The negative size resolves to x 0 to 10 and y 5 to 10 before the bounds are formed.
    const ZrRectangle r(10, 10, -10, -5);
    EXPECT_EQ(r.toBounds(), ZrBounds::fromPositions(ZrPoint3d(0, 5, 0), ZrPoint3d(10, 10, 0)));
    EXPECT_EQ(r.toBounds().toRect(), ZrRectangle(0, 5, 10, 5));
    EXPECT_EQ(ZrBounds().toRect(), ZrRectangle());
    ZrBounds b;
    // Streaming rectangles in grows the bounds to their union, here 0 to 6 on both axes, including
    // the gap between them.
    b << ZrRectangle(0, 0, 1, 1) << ZrRectangle(5, 5, 1, 1);
    EXPECT_EQ(b.toRect(), ZrRectangle(0, 0, 6, 6));
    EXPECT_EQ(ZrBounds2F::FromRectangle(ZrRectangle2F(1, 2, 3, 4)).toRectangle(), ZrRectangle2F(1, 2, 3, 4));
    EXPECT_EQ(ZrBounds3F().toRectangle(), ZrRectangle3F());
    EXPECT_EQ(ZrRectangle3F::FromBounds(ZrRectangle3F(1, 2, 3, 4, 5, 6).toBounds()), ZrRectangle3F(1, 2, 3, 4, 5, 6));

    ZrBounds2F grow = ZrBounds2F::FromRectangle(ZrRectangle2F(0, 0, 10, 10));
    // For bounds, positive margins push outwards: left 0 - 3, top 0 - 1, width 10 + 3 + 4, height
    // 10 + 1 + 2.
    EXPECT_TRUE(grow.expand(ZrMarginF(1, 2, 3, 4)));
    EXPECT_EQ(grow.toRectangle(), ZrRectangle2F(-3, -1, 17, 13));
    EXPECT_EQ(ZrBounds2F::FromRectangle(ZrRectangle2F(0, 0, 10, 10)).expanded(ZrMarginF(-1)).toRectangle(),
              ZrRectangle2F(1, 1, 8, 8));
    // Empty bounds have no edges to move, so expand reports false and they stay empty instead of
    // turning into a small box around nothing.
    ZrBounds2F empty;
    EXPECT_FALSE(empty.expand(ZrMarginF(1)));
    EXPECT_TRUE(empty.isEmpty());

    // The rectangle is flat at z 0, so z is clamped from 3 to 0 along with x and y.
    EXPECT_EQ(ZrPoint3d(20, -5, 3).clamped(ZrRectangle(0, 0, 10, 10)), ZrPoint3d(10, 0, 0));
}

TEST(ZrRectangle, AlignsToTarget)
{
    const ZrRectangle target(0, 0, 100, 50);
    // Right and bottom edges are made to coincide: x = 100 - 20 and y = 50 - 10.
    EXPECT_EQ(ZrRectangle(10, 10, 20, 10).alignedTo(target, ZrAlignment(ZrAlignmentHorizontal::Right,
                                                                          ZrAlignmentVertical::Bottom)),
              ZrRectangle(80, 40, 20, 10));
    ZrRectangle r(10, 10, 20, 10);
    // Given one axis only, the other coordinate is kept: x becomes (100 - 20) / 2 = 40 and y stays
    // 10.
    r.alignTo(target, ZrAlignmentHorizontal::Center);
    EXPECT_EQ(r, ZrRectangle(40, 10, 20, 10));
    EXPECT_EQ(ZrRectangle2F(10, 10, 20, 10).alignTo(ZrRectangle2F(0, 0, 100, 50), ZrAlignmentVertical::Bottom),
              ZrRectangle2F(10, 40, 20, 10));
}

TEST(ZrRectangle, IntersectionsWithLinesRaysAndRectangles)
{
    const ZrRectangle r(0, 0, 10, 10);
    ZrIntersectionList list;
    const ZrLine3d across(ZrPoint3d(-5, 5, 0), ZrPoint3d(15, 5, 0));
    // The line enters at x = 0 and leaves at x = 10, which gives the two list entries.
    EXPECT_TRUE(r.intersect(across, &list, nullptr, false).getHasBoundedIntersectionObjectA());
    EXPECT_EQ(list.size(), 2u);
    // The line hands over with the flag inverted, so it is object A.
    ZrIntersectionList fromLine;
    const ZrIntersectionType swapped = across.intersect(r, &fromLine, nullptr, false);
    EXPECT_EQ(swapped, r.intersect(across, nullptr, nullptr, true));
    EXPECT_EQ(fromLine.size(), 2u);

    ZrIntersectionList rays;
    // The ray starts inside and runs one way, so it meets only the right edge; a line through the
    // same point would meet two.
    const ZrRay3d ray(ZrPoint3d(5, 5, 0), ZrVector3d(1, 0, 0), false);
    EXPECT_NE(ray.intersect(r, &rays, nullptr, false).getCode(), 0u);
    // ASSERT stops the test here on a wrong count, so the element access below cannot run past the
    // list.
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_EQ(rays[0].getPosition(), ZrPoint3d(10, 5, 0));

    ZrIntersectionList both;
    // The two borders cross at (10, 5) and (5, 10); the overlapping area itself adds no entries.
    r.intersect(ZrRectangle(5, 5, 10, 10), &both, nullptr, false);
    EXPECT_EQ(both.size(), 2u);
    ZrIntersectionList none;
    EXPECT_FALSE(r.intersect(ZrRectangle(20, 20, 1, 1), &none, nullptr, false).getHasBoundedIntersectionObjectA());
    EXPECT_EQ(none.size(), 0u);
}

TEST(ZrRectangle, SplitsLinesAgainstRectangles)
{
    const ZrRectangle outer(0, 0, 10, 10);
    std::vector<ZrLine3d> inside, insidePieces, outside, outsidePieces;
    // All four edges of the small rectangle lie whole within the outer one, so they land in the
    // list of uncut lines.
    EXPECT_EQ(ZrRectangle(2, 2, 2, 2).getIntersectingLines(outer, &inside, &insidePieces, &outside, &outsidePieces),
              ObjectInside);
    EXPECT_EQ(inside.size(), 4u);
    // The output lists are optional; with null for all of them the classification is still
    // returned.
    EXPECT_EQ(ZrRectangle(20, 20, 2, 2).getIntersectingLines(outer, nullptr, nullptr, nullptr, nullptr),
              ObjectOutside);
    EXPECT_EQ(ZrRectangle(5, 5, 10, 10).getIntersectingLines(outer, nullptr, nullptr, nullptr, nullptr),
              ObjectIntersecting);

    // Drops the four edges stored by the first call, so that the empty check below speaks for the
    // line alone.
    inside.clear();
    const ZrLine3d line(ZrPoint3d(-5, 5, 0), ZrPoint3d(15, 5, 0));
    // The line from x = -5 to 15 is cut at 0 and 10, leaving one piece inside and two outside, the
    // first of which begins at the line's own start.
    EXPECT_EQ(line.getIntersectingLines(outer, &inside, &insidePieces, &outside, &outsidePieces), ObjectIntersecting);
    EXPECT_TRUE(inside.empty());
    ASSERT_EQ(insidePieces.size(), 1u);
    EXPECT_EQ(insidePieces[0], ZrLine3d(ZrPoint3d(0, 5, 0), ZrPoint3d(10, 5, 0)));
    ASSERT_EQ(outsidePieces.size(), 2u);
    EXPECT_EQ(outsidePieces[0].getPosition1(), ZrPoint3d(-5, 5, 0));
}

TEST(ZrRectangle, ConversionsAndTexts)
{
    // Conversion cuts towards zero, so -1.9 becomes -1 and not -2, and 2.5 becomes 2.
    EXPECT_EQ(ZrRectangle(1.9, -1.9, 2.5, 2.5).toQRect(), QRect(1, -1, 2, 2));
    // Values beyond the int range are held at its limits and NaN becomes 0, since a plain cast of
    // either would be undefined behaviour.
    EXPECT_EQ(ZrRectangle(1e20, -1e20, kNaN, 3).toQRect(), QRect(INT_MAX, INT_MIN, 0, 3));
    // The oversized width stops at INT_MAX - 1 because x is 1, so x plus width comes to exactly
    // INT_MAX and does not overflow.
    EXPECT_EQ(ZrRectangle2F(1.9f, -1.9f, 1e20f, 2.5f).toQRect(), QRect(1, -1, INT_MAX - 1, 2));
    EXPECT_EQ(ZrRectangle(1, 2, 3, 4).toQRectF(), QRectF(1, 2, 3, 4));
    // The argument supplies only the depth; z comes from the rectangle's position. The way back
    // drops the depth and keeps z.
    EXPECT_EQ(ZrRectangle(ZrPoint3d(1, 2, 3), ZrDimension(4, 5)).toRectangle3F(6), ZrRectangle3F(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(ZrRectangle3F(1, 2, 3, 4, 5, 6).toRectangle(), ZrRectangle(ZrPoint3d(1, 2, 3), ZrDimension(4, 5)));
    EXPECT_EQ(ZrRectangle2F(1, 2, 3, 4).toRectangle(), ZrRectangle(1, 2, 3, 4));
    const ZrRectangle r(1, 2, 3, 4);
    EXPECT_EQ(r.toString(), QStringLiteral("ZrRectangle[Position: %1, Size: %2]")
                                .arg(r.getPosition().toString(), r.getSize().toString()));
    EXPECT_TRUE(ZrRectangle2F(1, 2, 3, 4).toString().startsWith("ZrRectangle2F[Position: "));
    EXPECT_TRUE(ZrRectangle3F().toString().startsWith("ZrRectangle3F[Position: "));
    // The maximum is taken field by field, so the result can equal neither input: x and height
    // come from the second, y and width from the first.
    EXPECT_EQ(ZrRectangle::zrmax(ZrRectangle(1, 5, 3, 0), ZrRectangle(2, 4, 1, 8)), ZrRectangle(2, 5, 3, 8));
}

TEST(ZrRectangle, ClosestPositionRoundingAndUnits)
{
    const ZrRectangle r(0, 0, 10, 10);
    ZrPoint3d closest;
    // Starts at a value no distance can have, so a call that leaves it unwritten would show up.
    double distance = -1;
    r.getClosestPositionTo(ZrPoint3d(5, 12, 0), closest, distance, false, true);
    EXPECT_EQ(closest, ZrPoint3d(5, 10, 0));
    EXPECT_DOUBLE_EQ(distance, 2);
    // Beyond both edges the nearest point is the corner: offsets of 3 and 4 give a distance of 5.
    r.getClosestPositionTo(ZrPoint3d(13, 14, 0), closest, distance, false, true);
    EXPECT_EQ(closest, ZrPoint3d(10, 10, 0));
    EXPECT_DOUBLE_EQ(distance, 5);

    const ZrRectangle fine(ZrPoint3d(1.26, 2.34, 3.35), ZrDimension(4.44, 5.55));
    // The first mode rounds the position and the second the size, to one decimal: 1.26 goes down
    // to 1.2 while 4.44 goes up to 4.5.
    EXPECT_EQ(fine.rounded(Floor, Ceil, 1), ZrRectangle(ZrPoint3d(1.2, 2.3, 3.3), ZrDimension(4.5, 5.6)));
    // Unit conversion divides position, z and size alike by 10.
    const ZrRectangle cm = ZrRectangle(ZrPoint3d(10, 20, 30), ZrDimension(40, 50))
                               .converted(ZrUnit::MILLIMETRE(), ZrUnit::CENTIMETRE());
    EXPECT_EQ(cm, ZrRectangle(ZrPoint3d(1, 2, 3), ZrDimension(4, 5)));
}
