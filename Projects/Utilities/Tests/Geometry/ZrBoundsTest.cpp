/*
 * Checks boxes in their double and float forms: growing from empty, graded containment, surfaces,
 * margins, alignment, integer rectangles and rotation. Expected values are mostly worked out by
 * hand and compared exactly, with a tolerance where sines and cosines bring in rounding. The last
 * test also rotates random boxes in two ways and checks both results against the separately
 * rotated corners.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrBounds.h"
#include "ZrBounds2F.h"
#include "ZrBounds3F.h"
#include "ZrDimension.h"
#include "ZrLine3d.h"
#include "ZrMargin.h"
#include "ZrMarginF.h"
#include "ZrRotation.h"
#include "ZrRotationF.h"
#include "ZrTransform.h"
#include "ZrVector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {
using ZrGeometryTest::kNaN;
// The corners may come in any order, as fromPositions sorts them into minimum and maximum on each
// axis.
ZrBounds box(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return ZrBounds::fromPositions({x1, y1, z1}, {x2, y2, z2});
}

// fromPositions would drop a NaN (the minimum of NaN and 9 is 9), so the corner is set directly.
ZrBounds withNaN(ZrBounds b)
{
    b.setMinY(kNaN);
    return b;
}
} // namespace

TEST(ZrBounds, GrowsFromEmpty)
{
    ZrBounds b;
    b.add(1, 2, 3);
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(b.getMin(), ZrPoint3d(1, 2, 3));
    EXPECT_EQ(b.getMax(), ZrPoint3d(1, 2, 3));
    // A single point makes the box non-empty although it has no extent, so isEmpty and hasSurface
    // answer different questions.
    EXPECT_FALSE(b.hasSurface());
    EXPECT_EQ(b.getSize(), ZrDimension(0, 0));
    const ZrBounds before = b;
    // Adding an empty box must change nothing; its stored corners are no position to grow towards.
    b.add(ZrBounds());
    EXPECT_EQ(b, before);
    ZrBounds copy;
    copy << before;
    EXPECT_EQ(copy, before);
    ZrBounds stale1, stale2;
    // Two default boxes stop being equal once a corner of one is set by hand.
    stale1.setMin({1, 1, 1});
    EXPECT_NE(stale1, stale2);
    // The line spans (-1, 2, 0) to (2, 5, 9), so the maximum moves on all three axes.
    b.add(ZrLine3d(-1, 5, 0, 2, 2, 9));
    EXPECT_EQ(b.getMax(), ZrPoint3d(2, 5, 9));
    EXPECT_EQ(ZrLine3d(3, 0, 0, 1, 2, 0).toBounds(), box(1, 0, 0, 3, 2, 0));
    EXPECT_TRUE(ZrBounds().toString().endsWith("Empty: true]"));
}

TEST(ZrBounds, Containment)
{
    const ZrBounds outer = box(0, 0, 0, 10, 10, 1);
    struct Case
    {
        ZrBounds inner;
        ZrContainType expected;
    } cases[] = {
        {outer, ContainedOnBorder},
        {box(1, 1, 0, 9, 9, 0), ContainedInside},
        {box(0, 1, 0, 9, 9, 0), ContainedOnBorder},
        {box(1, 1, -5, 9, 9, 50), ContainedInside}, // z is not tested
        {box(1, 1, 0, 11, 9, 0), NotContained},
        {withNaN(box(1, 1, 0, 9, 9, 0)), NotContained},
        {ZrBounds(), NotContained},
    };
    for (const Case &c : cases)
        EXPECT_EQ(outer.contains(c.inner), c.expected) << c.inner.toString().toStdString();
    // A NaN in the outer box must fail as well. Comparisons with NaN are false, so a check that
    // only looks for "outside" would let it pass.
    EXPECT_EQ(withNaN(box(1, 1, 0, 9, 9, 0)).contains(box(2, 2, 0, 3, 3, 0)), NotContained);
    const ZrBounds3F outer3 = ZrBounds3F::FromPositions({0, 0, 0}, {10, 10, 1});
    // Unlike ZrBounds, the 3F type does test z: -5..50 does not fit into 0..1, while 0.5..0.6
    // does.
    EXPECT_EQ(outer3.contains(ZrBounds3F::FromPositions({1, 1, -5}, {9, 9, 50})), NotContained);
    EXPECT_EQ(outer3.contains(ZrBounds3F::FromPositions({1, 1, 0.5f}, {9, 9, 0.6f})), ContainedInside);
    ZrBounds2F nan2 = ZrBounds2F::FromPositions({0, 0}, {1, 1});
    nan2.setMinY(NAN);
    EXPECT_EQ(ZrBounds2F::FromPositions({0, 0}, {1, 1}).contains(nan2), NotContained);
}

TEST(ZrBounds, SurfaceMarginsAndAlignment)
{
    // The line has no height, so createSurface widens y by 0.005 to each side. A point, flat on
    // both axes, and an empty box are refused.
    ZrBounds line = ZrLine3d(0, 0, 0, 10, 0, 0).toBounds();
    EXPECT_TRUE(line.createSurface());
    EXPECT_EQ(line, box(0, -0.005, 0, 10, 0.005, 0));
    ZrBounds point = box(1, 1, 0, 1, 1, 0);
    EXPECT_FALSE(point.createSurface());
    EXPECT_FALSE(ZrBounds().createSurface());

    // The margin reads top, bottom, left, right: x becomes 0 - 3 to 10 + 4 and y becomes 0 - 1 to
    // 10 + 2.
    EXPECT_EQ(box(0, 0, 0, 10, 10, 0).expanded(ZrMargin(1, 2, 3, 4)), box(-3, -1, 0, 14, 12, 0));
    const ZrBounds small = box(0, 0, 0, 2, 2, 0);
    const ZrBounds big = box(0, 0, 0, 10, 10, 0);
    // The result is the shift that aligns the small box: 10 - 2 = 8 for the right edge, 5 - 1 = 4
    // for the centre. Bottom is the side of larger y, hence 8 again.
    EXPECT_EQ(small.getAlignmentTo(big, ZrAlignmentHorizontal::Right), 8);
    EXPECT_EQ(small.getAlignmentTo(big, ZrAlignmentHorizontal::Center), 4);
    EXPECT_EQ(small.getAlignmentTo(big, ZrAlignment(ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom)),
              ZrVector3d(0, 8, 0));
    // A negative factor turns 1..3 into -1..-3, so the corners have to be sorted again.
    EXPECT_EQ(box(1, 0, 0, 3, 1, 0).scaled(-1, 1, 1), box(-3, 0, 0, -1, 1, 0));
    EXPECT_EQ(box(0, 0, 0, 9.5, 2.2, 0).toQRect(), QRect(0, 0, 9, 2));
    // Position and size are truncated separately: 0.9 gives 0, and the width 3.5 - 0.9 = 2.6 gives
    // 2. Truncating the corners instead would give a width of 3.
    EXPECT_EQ(box(0.9, 0.9, 0, 3.5, 2.2, 0).toQRect(), QRect(0, 0, 2, 1));
    EXPECT_TRUE(ZrBounds().toQRect().isNull());
}

TEST(ZrBounds, RotationAndTransform)
{
    ZrBounds b = box(0, 0, 0, 2, 1, 0);
    // A quarter turn takes (2, 1) to (-1, 2), so the box spans -1..0 by 0..2.
    b.rotate(ZrRotation::fromDegree(90), ZrPoint3d(0, 0, 0));
    EXPECT_NEAR(b.getMinX(), -1, 1e-15);
    EXPECT_NEAR(b.getMinY(), 0, 1e-15);
    EXPECT_NEAR(b.getMaxX(), 0, 1e-15);
    EXPECT_NEAR(b.getMaxY(), 2, 1e-15);
    ZrBounds empty;
    empty.rotate(ZrRotation::fromDegree(90), ZrPoint3d());
    EXPECT_TRUE(empty.isEmpty());
    const ZrBounds unchanged = box(0, 0, 0, 2, 1, 0);
    ZrBounds zero = unchanged;
    // A zero angle must return the box bit for bit, with no rounding from moving to the centre and
    // back.
    zero.rotate(ZrRotation(0), ZrPoint3d(5, 5, 0));
    EXPECT_EQ(zero, unchanged);

    // A box at z 5..6 keeps its z range when rotated.
    ZrBounds high = box(0, 0, 5, 2, 1, 6);
    high.rotate(ZrRotation::fromDegree(30), ZrPoint3d(0, 0, 0));
    EXPECT_EQ(high.getMinZ(), 5);
    EXPECT_EQ(high.getMax().getZ(), 6);

    // Rotated and transformed boxes contain the four rotated corners.
    std::mt19937_64 rng(3104);
    std::uniform_real_distribution<double> v(-50, 50);
    for (int i = 0; i < 500; ++i) {
        const ZrBounds original = box(v(rng), v(rng), 0, v(rng), v(rng), 0);
        const ZrRotation r(v(rng));
        const ZrPoint3d center(v(rng), v(rng), 0);
        ZrBounds rotated = original;
        rotated.rotate(r, center);
        ZrTransform t;
        // The last call acts on a point first: the centre moves to the origin, the turn follows,
        // then the centre moves back. This equals rotating about the centre.
        t.translate(center.getX(), center.getY()).rotate(r).translate(-center.getX(), -center.getY());
        const ZrBounds mapped = original.transformed(t);
        const ZrPoint3d corners[] = {original.getMin(), original.getMax(),
                                     {original.getMinX(), original.getMaxY(), 0},
                                     {original.getMaxX(), original.getMinY(), 0}};
        for (const ZrPoint3d &c : corners) {
            const ZrPoint3d p = c.rotated(r, center);
            // The corner is tested as a box of no size. The margin of 1e-9 absorbs rounding, and
            // lying on the border is accepted.
            EXPECT_NE(rotated.expanded(ZrMargin(1e-9)).contains(ZrBounds::fromPositions(p, p)), NotContained)
                << rotated.toString().toStdString() << " " << p.toString().toStdString();
            EXPECT_NE(mapped.expanded(ZrMargin(1e-9)).contains(ZrBounds::fromPositions(p, p)), NotContained);
        }
    }
    const ZrBounds2F f = ZrBounds2F::FromPositions({0, 0}, {10, 10});
    // toRect rounds to the nearest integer, which removes the small float error of the rotation.
    EXPECT_EQ(f.rotated(ZrRotationF::FromDegree(90), ZrPoint2F(0, 0)).toQRectF().toRect(), QRect(-10, 0, 10, 10));
}
