/*
 * Checks sizes, margins and scales, mostly in both double and float, with the points and vectors
 * they act on. Much of it pins down conventions that are easy to mix up: the order of margin
 * sides, which factor scales which side, and whether a conversion truncates or rounds. The rest
 * covers extreme input such as NaN, infinities, negative zero and inverted bounds, where the
 * result has to stay defined.
 */
#include "ZrDimension.h"
#include "ZrDimension2F.h"
#include "ZrMargin.h"
#include "ZrMarginF.h"
#include "ZrPoint2F.h"
#include "ZrPoint3d.h"
#include "ZrScale.h"
#include "ZrScale2F.h"
#include "ZrScale3F.h"
#include "ZrSize2F.h"
#include "ZrUnit.h"
#include "ZrVector2d.h"
#include "ZrVector3d.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <climits>
#include <cmath>
#include <limits>

TEST(ZrDimension, ComparisonEmptinessAndDivision)
{
    EXPECT_TRUE(ZrDimension(0, 5).isEmpty());
    // Emptiness looks for a side of 0; a negative side is reported by a separate query.
    EXPECT_FALSE(ZrDimension(3, -1).isEmpty());
    EXPECT_TRUE(ZrDimension(3, -1).isHeightOrWidthNegative());
    EXPECT_TRUE(ZrDimension(2, 3) < ZrDimension(3, 4));
    // Less-than needs both sides to be smaller, so (2, 5) and (3, 4) are unordered either way.
    // This is no strict weak ordering and does not suit sorting or ordered containers.
    EXPECT_FALSE(ZrDimension(2, 5) < ZrDimension(3, 4));
    EXPECT_FALSE(ZrDimension(3, 4) < ZrDimension(2, 5));
    const ZrVector2d q = ZrDimension(2, 3) / ZrDimension(4, 0);
    EXPECT_EQ(q.getX(), 0.5);
    // Division by a zero side is not caught and follows floating-point rules: 3 / 0 is positive
    // infinity.
    EXPECT_TRUE(std::isinf(q.getY()) && q.getY() > 0);
    EXPECT_EQ(ZrDimension(0.1, 0.2), ZrDimension(0.1, 0.2));
    // Equality is exact: the next representable double already differs.
    EXPECT_NE(ZrDimension(0.1, 0.2), ZrDimension(std::nextafter(0.1, 1.0), 0.2));
    EXPECT_EQ(ZrDimension(2, 3).swappedWithAndHeight(), ZrDimension(3, 2));
    ZrDimension2F f(2, 3);
    f.swapWidthAndHeight();
    EXPECT_EQ(f, ZrDimension2F(3, 2));
    // The z factor of 100 has no effect on a size.
    EXPECT_EQ(ZrDimension(2, 3) * ZrScale(2, 3, 100), ZrDimension(4, 9));
    EXPECT_EQ(ZrDimension(1.26, 2.5).rounded(Closest, 1), ZrDimension(1.3, 2.5));
}

TEST(ZrDimension, ConversionsAndHash)
{
    EXPECT_DOUBLE_EQ(ZrDimension(25.4, 50.8).converted(ZrUnit::MILLIMETRE(), ZrUnit::INCH()).getHeight(), 2);
    // From a default unit there is no conversion, and the result is zero rather than the unchanged
    // size.
    EXPECT_EQ(ZrDimension(5, 6).converted(ZrUnit(), ZrUnit::INCH()), ZrDimension(0, 0));
    // Truncates towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(ZrDimension(2.9, -2.9).toQSize(), QSize(2, -2));
    // Out of range and NaN saturate instead of converting undefined values.
    EXPECT_EQ(ZrDimension(1e300, std::numeric_limits<double>::quiet_NaN()).toQSize(), QSize(INT_MAX, 0));
    EXPECT_EQ(ZrDimension2F(-1e20f, 7.9f).toQSize(), QSize(INT_MIN, 7));
    EXPECT_EQ(ZrDimension(1, 2).hash(), 0x3BA93432u);
    // The two zeros compare equal, so they must also hash equal, or hashed lookups would miss.
    EXPECT_EQ(ZrDimension(0.0, 1).hash(), ZrDimension(-0.0, 1).hash());
    EXPECT_EQ(ZrHash::hash(ZrDimension(1, 2)), 0x3BA93432u);
    EXPECT_EQ(ZrDimension2F(1, 2).hash(), ZrHash::combine({ZrHash::hash(1.0f), ZrHash::hash(2.0f)}));
    EXPECT_EQ(ZrSize2F(1, 2).hash(), ZrDimension2F(1, 2).hash());
    EXPECT_EQ(ZrSize2F::FromDimension2F(ZrDimension2F(1, 2)), ZrSize2F(1, 2));
    // Six significant digits are printed, so 1234567 comes out in exponent form.
    EXPECT_EQ(ZrDimension(0.5, 1234567).toString(), "ZrDimension[Width: 0.5, Height: 1.23457e+06]");
    EXPECT_EQ(ZrDimension2F(0.5f, 2).toString(), "ZrDimension2F[Width: 0.5, Height: 2]");
    EXPECT_EQ(ZrDimension2F(1, 4) / 2.0f, ZrDimension2F(0.5f, 2));
    // The maximum is taken per side, so the result can equal neither input.
    EXPECT_EQ(ZrDimension::zrmax(ZrDimension(1, 5), ZrDimension(2, 4)), ZrDimension(2, 5));
}

TEST(ZrMargin, SidesKeepTheirOrder)
{
    const ZrMargin m(1, 2, 3, 4);
    // The margin is built as top, bottom, left, right, while QMargins takes left, top, right,
    // bottom.
    EXPECT_EQ(m.toQMargins(), QMargins(3, 1, 4, 2));
    EXPECT_EQ(m.swappedHorizontal(), ZrMargin(1, 2, 4, 3));
    EXPECT_EQ(m.swappedVertical(), ZrMargin(2, 1, 3, 4));
    // The first factor applies to top and bottom, the second to left and right.
    EXPECT_EQ(m.scaled(2, 10), ZrMargin(2, 4, 30, 40));
    EXPECT_EQ(m.toString(), "ZrMargin[T: 1, B: 2, L: 3, R: 4]");
    EXPECT_EQ(ZrMargin(-1, 5, 11, 10).clamped(0, 10), ZrMargin(0, 5, 10, 10));
    // An inverted pair: below the lower bound gives the lower bound, above both the upper.
    EXPECT_EQ(ZrMargin(-1, 5, 11, 10).clamped(10, 0), ZrMargin(10, 10, 0, 0));
    EXPECT_TRUE(ZrMargin(0, 0, 0, 0).isEmpty());
    EXPECT_TRUE(ZrMargin(0, 0, 0, -0.0).isEmpty());
    // There is no tolerance: even 1e-300 makes the margin non-empty, while -0.0 above still counts
    // as zero.
    EXPECT_FALSE(ZrMargin(0, 0, 0, 1e-300).isEmpty());
    ZrMargin chained(1, 2, 3, 4);
    // Each call changes the object and returns it, so the steps add up from left to right:
    // negated, made positive, doubled.
    chained.invert().abs().scale(2);
    EXPECT_EQ(chained, ZrMargin(2, 4, 6, 8));
    EXPECT_EQ(ZrMargin::FromQMargins(QMargins(3, 1, 4, 2)), m);
    EXPECT_EQ(ZrMarginF(1, 2, 3, 4).scaled(ZrScale2F(2, 10)), ZrMarginF(2, 4, 30, 40));
    EXPECT_EQ(ZrMarginF(25.4f, 0, 0, 0).converted(ZrUnit::MILLIMETRE(), ZrUnit::INCH()), ZrMarginF(1, 0, 0, 0));
    EXPECT_EQ(m.toMarginF().toMargin(), m);
    EXPECT_EQ(ZrMarginF(1, 2, 3, 4).toString(), "ZrMarginF[T: 1, B: 2, L: 3, R: 4]");
}

TEST(ZrScale, ScalingTestsClampTheirTolerance)
{
    // A tolerance of 5 lets 1.9 pass as unscaled but not 2.5, so it is capped. A tolerance of -1
    // acts like 0: 2 and 2 are uniform, 2 and 2.0000001 are not. With NaN as tolerance or factor
    // the result is scaling and not uniform.
    struct Case
    {
        double x, y, tolerance;
        bool scaling, uniform;
    } cases[] = {
        {1.005, 1, 0.01, false, true}, {1.02, 1, 0.01, true, false}, {1.9, 1, 5, false, true},
        {2.5, 1, 5, true, false},      {2, 2, -1, true, true},        {2, 2.0000001, -1, true, false},
        {1, 1, NAN, true, false},      {NAN, 1, 0.5, true, false},
    };
    for (const Case &c : cases) {
        const ZrScale s(c.x, c.y, 1);
        EXPECT_EQ(s.getIsScalingXY(c.tolerance), c.scaling) << c.x << " " << c.y << " " << c.tolerance;
        EXPECT_EQ(s.getIsScalingXYUniformly(c.tolerance), c.uniform) << c.x << " " << c.y << " " << c.tolerance;
        // Only the scaling test is repeated in float, where 2.0000001 rounds to 2 and the uniform
        // column would no longer hold.
        const ZrScale2F f(float(c.x), float(c.y));
        EXPECT_EQ(f.getIsScalingXY(float(c.tolerance)), c.scaling) << c.x << " " << c.y;
    }
    EXPECT_TRUE(ZrScale(1, 1, 3).getIsScalingXYZ(0.1));
    EXPECT_FALSE(ZrScale(2, 2, 3).getIsScalingXYZUniformly(0.1));
    EXPECT_TRUE(ZrScale3F(2, 2, 2).getIsScalingXYZUniformly(0));

    const QJsonObject json = ZrScale().toJson();
    EXPECT_EQ(json.value("scalex").toDouble(), 1);
    EXPECT_EQ(json.value("scaley").toDouble(), 1);
    EXPECT_EQ(json.value("scalez").toDouble(), 1);
    EXPECT_EQ(json.value("type").toString(), "ZrScale");
    EXPECT_EQ(ZrScale2F(2, 4).inverted(), ZrScale2F(0.5f, 0.25f));
    // Inverting a factor of 0 gives infinity and leaves the other factor unaffected.
    const ZrScale2F inf = ZrScale2F(0, 1).inverted();
    EXPECT_TRUE(std::isinf(inf.getScaleX()));
    EXPECT_EQ(inf.getScaleY(), 1);
    EXPECT_EQ(ZrScale(1, 2, 3).toString(), "ZrScale[ScaleX: 1, ScaleY: 2, ScaleZ: 3]");
    EXPECT_EQ(ZrScale::UNIFORM_ONE, ZrScale());
}

TEST(ZrScale, PointsAndVectorsScaleAndMove)
{
    // A size moves a point in x and y only; z stays 3.
    EXPECT_EQ(ZrPoint3d(1, 2, 3) + ZrDimension(10, 20), ZrPoint3d(11, 22, 3));
    ZrPoint3d p(1, 2, 3);
    p -= ZrDimension(1, 1);
    EXPECT_EQ(p, ZrPoint3d(0, 1, 3));
    EXPECT_EQ(ZrPoint3d(1, 2, 3).scaled(ZrScale(2, 3, 4)), ZrPoint3d(2, 6, 12));
    EXPECT_EQ(ZrPoint2d(1, 2).scaled(ZrScale(2, 3, 4)), ZrPoint2d(2, 6));
    EXPECT_EQ(ZrPoint2F(1, 2) + ZrDimension2F(1, 1), ZrPoint2F(2, 3));
    EXPECT_EQ(ZrPoint2F(1, 2).scaled(ZrScale2F(2, 3)), ZrPoint2F(2, 6));
    EXPECT_EQ(ZrVector3d(1, 2, 3).scaled(ZrScale(2, 3, 4)), ZrVector3d(2, 6, 12));
}
