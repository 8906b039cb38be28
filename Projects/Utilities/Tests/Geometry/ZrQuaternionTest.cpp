/*
 * Checks quaternion construction, multiplication, interpolation and use on vectors against
 * hand-worked values. Components run x, y, z, w, so (0, 0, 0, 1) is the identity. Most checks
 * demand exact equality; where sine and cosine rounding gets in, a tolerance of 1e-15 is used
 * instead.
 */
#include "ZrQuaternion.h"
#include "ZrVector3d.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZrQuaternion, NormalisationAndFactories)
{
    // A zero quaternion has no direction, so it must come back unchanged rather than as NaN from
    // dividing by its length.
    EXPECT_EQ(ZrQuaternion(0, 0, 0, 0).normalized(), ZrQuaternion(0, 0, 0, 0));
    EXPECT_EQ(ZrQuaternion(0, 0, 0, 2).normalized(), ZrQuaternion(0, 0, 0, 1));
    const ZrQuaternion half(0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(half.normalized(), half);
    // The angle is in degrees and is halved: cos(90 degrees) in doubles is 6.123233995736766e-17,
    // not 0, and the exact comparison expects that residue in w.
    EXPECT_EQ(ZrQuaternion::fromAxisAndAngle(ZrVector3d::UNIT_Z, 180), ZrQuaternion(0, 0, 1, 6.123233995736766e-17));
    EXPECT_EQ(ZrQuaternion::fromAxisAndAngle(0, 0, 5, 0), ZrQuaternion(0, 0, 0, 1));
    EXPECT_EQ(ZrQuaternion::DIRECTION_Z, ZrQuaternion(0, 0, 0, 1));
    EXPECT_EQ(ZrQuaternion::fromRotationMatrix(1, 0, 0, 0, 1, 0, 0, 0, 1), ZrQuaternion::IDENTITY);
    EXPECT_EQ(ZrQuaternion::fromRotationMatrix(1, 0, 0, 0, -1, 0, 0, 0, -1), ZrQuaternion(1, 0, 0, 0));
    EXPECT_EQ(ZrQuaternion::fromRotationMatrix(-1, 0, 0, 0, 1, 0, 0, 0, -1), ZrQuaternion(0, 1, 0, 0));
    EXPECT_EQ(ZrQuaternion::fromRotationMatrix(-1, 0, 0, 0, -1, 0, 0, 0, 1), ZrQuaternion(0, 0, 1, 0));
    EXPECT_EQ(ZrQuaternion::fromAngles(0, 0, 0), ZrQuaternion::IDENTITY);
    // Unlike fromAxisAndAngle, the angles here are radians; pi about x gives the same residue in
    // w.
    EXPECT_EQ(ZrQuaternion::fromAngles(ZrMathUtilities::kPi, 0, 0), ZrQuaternion(1, 0, 0, 6.123233995736766e-17));
}

TEST(ZrQuaternion, ProductsAndInterpolation)
{
    // Swapping the factors flips the sign of the result, so operand order matters.
    EXPECT_EQ(ZrQuaternion(1, 0, 0, 0) * ZrQuaternion(0, 1, 0, 0), ZrQuaternion(0, 0, 1, 0));
    EXPECT_EQ(ZrQuaternion(0, 1, 0, 0) * ZrQuaternion(1, 0, 0, 0), ZrQuaternion(0, 0, -1, 0));
    // q and -q describe the same rotation. Weighting them as they stand would cancel to zero at
    // 0.5, so the result must stay at the first one.
    EXPECT_EQ(ZrQuaternion::fromInterpolation(ZrQuaternion(0, 0, 0, 1), ZrQuaternion(0, 0, 0, -1), 0.5),
              ZrQuaternion(0, 0, 0, 1));
    const ZrQuaternion q = ZrQuaternion::fromAxisAndAngle(ZrVector3d::UNIT_X, 40);
    // Equal inputs have no angle between them, where dividing by its sine would fail; the result
    // must match plain weights of 0.7 and 0.3.
    EXPECT_EQ(ZrQuaternion::fromInterpolation(q, q, 0.3), q * 0.7 + q * 0.3);
    const ZrQuaternion a(1, 2, 3, 4), b(5, 6, 7, 8);
    // Factors outside 0 to 1 yield the nearer end value itself, still unnormalised.
    EXPECT_EQ(ZrQuaternion::fromInterpolation(a, b, -0.5), a);
    EXPECT_EQ(ZrQuaternion::fromInterpolation(a, b, 1.5), b);
    // Halfway between 0 and 90 degrees about z is 45 degrees.
    const ZrQuaternion mid = ZrQuaternion::fromInterpolation(
        ZrQuaternion::IDENTITY, ZrQuaternion::fromAxisAndAngle(ZrVector3d::UNIT_Z, 90), 0.5);
    const ZrQuaternion expected = ZrQuaternion::fromAxisAndAngle(ZrVector3d::UNIT_Z, 45);
    EXPECT_NEAR(mid.getZ(), expected.getZ(), 1e-15);
    EXPECT_NEAR(mid.getW(), expected.getW(), 1e-15);
}

TEST(ZrQuaternion, RotatesVectors)
{
    // This is 90 degrees about z, which carries +x to +y.
    const ZrVector3d v = ZrVector3d(1, 0, 0) * ZrQuaternion(0, 0, 0.7071067811865475, 0.7071067811865475);
    EXPECT_NEAR(v.getX(), 0, 1e-15);
    EXPECT_NEAR(v.getY(), 1, 1e-15);
    EXPECT_EQ(v.getZ(), 0);
    ZrVector3d w(0, 0, 2);
    // A quarter turn about x carries +z to -y, so (0, 0, 2) becomes (0, -2, 0).
    w *= ZrQuaternion::fromAxisAndAngle(ZrVector3d::UNIT_X, 90);
    EXPECT_NEAR(w.getY(), -2, 1e-15);
    EXPECT_NEAR(w.getZ(), 0, 1e-15);
    // A quaternion of length 2 scales by 4.
    EXPECT_EQ(ZrVector3d(1, 0, 0) * ZrQuaternion(0, 0, 0, 2), ZrVector3d(4, 0, 0));
}
