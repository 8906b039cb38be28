/*
 * Checks the 2D, 3D and 4D vectors in double and float: normalization, constants, quarter turns,
 * angles, arithmetic, hashing and text. Many expected values are exact doubles, so they fix the
 * order of the floating-point operations as well as the mathematical result. The y axis points
 * down, which decides the signs of the direction constants and of the clockwise turns.
 */
#include "ZrVector2F.h"
#include "ZrVector2d.h"
#include "ZrVector3F.h"
#include "ZrVector3d.h"
#include "ZrVector4d.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZrVector, NormalizedFollowsTheRuleExactly)
{
    // A zero vector comes back unchanged, where dividing by its length would give NaN.
    EXPECT_EQ(ZrVector3d(0, 0, 0).normalized(), ZrVector3d(0, 0, 0));
    EXPECT_EQ(ZrVector3d(0, 1, 0).normalized(), ZrVector3d(0, 1, 0));
    const ZrVector2d n = ZrVector2d(3, 4).normalized();
    // The components are multiplied by the reciprocal of the length: 3 * 0.2 gives
    // 0.6000000000000001, whereas 3 / 5 would give 0.6. Replacing the multiplication by a division
    // breaks this line.
    EXPECT_EQ(n.getX(), 0.6000000000000001);
    EXPECT_EQ(n.getY(), 0.8);
    EXPECT_EQ(ZrVector3d(3, 4, 0).normalized(), ZrVector3d(0.6000000000000001, 0.8, 0));
    EXPECT_FLOAT_EQ(ZrVector2F(3, 4).normalized().getX(), 0.6f);
    EXPECT_EQ(ZrVector4d(0, 0, 0, 2).normalized(), ZrVector4d::UNIT_W);
    ZrVector3F f(0, 0, 5);
    f.normalize();
    EXPECT_EQ(f, ZrVector3F::UNIT_Z());
}

TEST(ZrVector, ConstantsAreBuiltInOrder)
{
    // Static objects hold zeros until their initializer has run, so a constant read too early
    // fails here. The last digit matches 1 / sqrt(2); computing sqrt(0.5) would end in 6.
    EXPECT_EQ(ZrVector3d::LEFT_UP, ZrVector3d(-0.7071067811865475, -0.7071067811865475, 0));
    EXPECT_EQ(ZrVector3d::LEFT_DOWN, ZrVector3d(-0.7071067811865475, 0.7071067811865475, 0));
    EXPECT_EQ(ZrVector3d::RIGHT_UP, ZrVector3d(0.7071067811865475, -0.7071067811865475, 0));
    EXPECT_EQ(ZrVector3d::RIGHT_DOWN, ZrVector3d(0.7071067811865475, 0.7071067811865475, 0));
    EXPECT_EQ(ZrVector3d::UP, ZrVector3d(0, -1, 0));
    EXPECT_DOUBLE_EQ(ZrVector2d::UNIT_XY.length(), std::sqrt(2.0));
    EXPECT_EQ(ZrVector3d::UNIT_XYZ, ZrVector3d::ONE);
}

TEST(ZrVector, RotationsAndAngles)
{
    // The sine is the first argument, so (1, 0) means 90 degrees and not 0.
    EXPECT_EQ(ZrVector2d::fromAngleSinCos(1, 0), ZrVector2d(0, 1));
    // With y pointing down, counter-clockwise as seen on the screen takes the x axis to negative
    // y.
    EXPECT_EQ(ZrVector2d(1, 0).rotated90DegreeZAxisCCW(), ZrVector2d(0, -1));
    EXPECT_EQ(ZrVector2d(1, 0).rotated90DegreeZAxisCW(), ZrVector2d(0, 1));
    ZrVector3d v(1, 0, 7);
    EXPECT_EQ(&v.rotate90DegreeZAxisCW(), &v);
    EXPECT_EQ(v, ZrVector3d(0, 1, 7));
    EXPECT_DOUBLE_EQ(ZrVector3d(0, 1, 0).angleInDegree(), 90);

    // The cosine is formed from the lengths and clamped: vectors of any length, and unit
    // vectors whose dot product rounds past 1, give 0; a zero vector gives NaN.
    EXPECT_EQ(ZrVector2d(2, 0).angleBetweenInRadian(ZrVector2d(2, 0)), 0);
    EXPECT_EQ(ZrVector3d(2, 0, 0).angleBetweenInRadian(ZrVector3d(5, 0, 0)), 0);
    const ZrVector3d u = ZrVector3d(1, 1, 1).normalized();
    EXPECT_EQ(u.angleBetweenInRadian(u), 0);
    EXPECT_DOUBLE_EQ(ZrVector3d(1, 0, 0).angleBetweenInRadian(ZrVector3d(0, 3, 0)), ZrMathUtilities::kPi / 2);
    EXPECT_DOUBLE_EQ(ZrVector3d(1, 0, 0).angleBetweenInRadian(ZrVector3d(-3, 0, 0)), ZrMathUtilities::kPi);
    EXPECT_TRUE(std::isnan(ZrVector3d().angleBetweenInRadian(ZrVector3d(1, 0, 0))));
    EXPECT_EQ(ZrVector2F(2, 0).angleBetweenInRadian(ZrVector2F(2, 0)), 0);
    EXPECT_EQ(ZrVector4d(2, 0, 0, 0).angleBetweenInRadian(ZrVector4d(2, 0, 0, 0)), 0);
}

TEST(ZrVector, ArithmeticAndMembers)
{
    const ZrVector2d a(-1, 2);
    // The 2D abs returns a new vector and leaves its object alone, while the 3D one below changes
    // the object and returns a reference to it.
    EXPECT_EQ(a.abs(), ZrVector2d(1, 2));
    EXPECT_EQ(a, ZrVector2d(-1, 2));
    ZrVector3d b(-1, 2, -3);
    EXPECT_EQ(&b.abs(), &b);
    EXPECT_EQ(b, ZrVector3d(1, 2, 3));
    EXPECT_EQ(ZrVector3d(1, 0, 0).cross(ZrVector3d(0, 1, 0)), ZrVector3d(0, 0, 1));
    // Vectors do not guard against a zero divisor; the IEEE result is passed on.
    EXPECT_EQ(ZrVector3d(1, 2, 3) / 0.0, ZrVector3d(INFINITY, INFINITY, INFINITY));
    EXPECT_EQ(ZrVector3d(1, 2, 3) + 1.0, ZrVector3d(2, 3, 4));
    // Passing false leaves z out: sqrt(9 + 16) = 5, against 13 with z included.
    EXPECT_EQ(ZrVector3d(3, 4, 12).length(false), 5);
    EXPECT_EQ(ZrVector3d(3, 4, 12).length(), 13);
    EXPECT_EQ(ZrVector3d(5, -5, 0.5).clamped(0, 1), ZrVector3d(1, 0, 0.5));
    EXPECT_EQ(ZrVector3d(5, -5, 0.5).clampedMin(ZrVector3d(0, 0, 0)), ZrVector3d(5, 0, 0.5));
    EXPECT_EQ(ZrVector3d(1.26, 2, 3).rounded(Closest, 1), ZrVector3d(1.3, 2, 3));
    EXPECT_EQ(ZrVector3d(1000, 0, 0).converted(ZrUnit::MILLIMETRE(), ZrUnit::METRE()), ZrVector3d(1, 0, 0));
    EXPECT_EQ(ZrVector3d(1, 2, 3).hash(),
              ZrHash::combine({ZrHash::hash(1.0), ZrHash::hash(2.0), ZrHash::hash(3.0)}));
    // 0.0 and -0.0 compare equal but have different bits, so the hash must treat them alike or
    // equal vectors could land in different buckets.
    EXPECT_EQ(ZrVector3d(0.0, 1, 2).hash(), ZrVector3d(-0.0, 1, 2).hash());
    EXPECT_EQ(ZrVector3d(1.5, -2, 0).toString(), "ZrVector3d[X: 1.5, Y: -2, Z: 0]");
    EXPECT_EQ(ZrVector2F(0.5f, 1).toString(), "ZrVector2F[X: 0.5, Y: 1]");
    EXPECT_EQ(ZrVector3F(1, 2, 3).toVector3d().toVector3F(), ZrVector3F(1, 2, 3));
    ZrVector3d s(1, 2, 3), t(4, 5, 6);
    s.swap(t);
    EXPECT_EQ(s, ZrVector3d(4, 5, 6));
}
