/*
 * Checks the double and float rotation types, then the point and vector methods that take or
 * return rotations. A stored angle lies in the half-open range from 0 to one full turn, and the
 * cases gather where that range wraps: sums past 360 degrees, sweeps through 0, and values a hair
 * below a full turn. Exact comparisons are used where a result must be reproducible to the last
 * bit, and near comparisons where sine, cosine or degree conversion rounds. Random cases use fixed
 * seeds, so the generators produce the same numbers on each run.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrParallelity.h"
#include "ZrPoint2F.h"
#include "ZrPoint3d.h"
#include "ZrRotation.h"
#include "ZrRotationF.h"
#include "ZrVector2d.h"
#include "ZrVector3d.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Copies the object representation with memcpy, since reading a float through an integer pointer
// would break the aliasing rules. Comparing patterns is stricter than comparing floats: 0.0f and
// -0.0f are equal as floats but differ here.
uint32_t bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

using ZrGeometryTest::deg;

} // namespace

TEST(ZrRotation, StoredAnglesStayWithinOneTurn)
{
    // One turn is added to the negative angle, so -pi/2 is stored as 3pi/2. The literal is
    // compared exactly, so an extra rounding step in the normalization would show.
    EXPECT_EQ(ZrRotation(-ZrMathUtilities::kPi / 2).getRadian(), 4.71238898038469);
    EXPECT_EQ(ZrRotation(ZrMathUtilities::kTwoPi).getRadian(), 0);
    EXPECT_EQ(deg(360).getRadian(), 0);
    EXPECT_EQ(deg(-90), deg(270));
    // A tiny negative angle would round to the full turn; it is stored as 0.
    EXPECT_EQ(ZrRotation(-1e-20).getRadian(), 0);
    // The float case needs its own check because floats near 2pi are about 5e-7 apart, so 2pi -
    // 1e-9 rounds back to the full turn much sooner than in double.
    EXPECT_EQ(ZrRotationF(-1e-9f).getRadian(), 0);

    std::mt19937_64 rng(108);
    std::uniform_real_distribution<double> angle(-100, 100);
    std::uniform_real_distribution<double> tiny(-1e-15, 1e-15);
    for (int i = 0; i < 10000; ++i) {
        // Odd rounds draw angles of up to almost 16 turns either way. Even rounds draw values
        // around the spacing of doubles near 2pi, where adding a turn to a negative angle can
        // round up to the excluded upper bound.
        const double a = i % 2 ? angle(rng) : tiny(rng);
        // The range must hold for results of arithmetic as well as for constructed angles, so a
        // product and a difference are checked next to the plain constructor.
        for (const ZrRotation &r : {ZrRotation(a), deg(a) * 3.0, ZrRotation(a) - ZrRotation(a * 2)}) {
            EXPECT_GE(r.getRadian(), 0);
            EXPECT_LT(r.getRadian(), ZrMathUtilities::kTwoPi) << a;
        }
        const ZrRotationF f(static_cast<float>(a));
        EXPECT_GE(f.getRadian(), 0);
        EXPECT_LT(f.getRadian(), ZrMathUtilities::kTwoPiF) << a;
    }
}

TEST(ZrRotation, ArithmeticAndFactories)
{
    // 540 degrees wraps to 180. The next two lines wrap 370 down to 10 and -10 up to 350.
    EXPECT_DOUBLE_EQ((deg(270) * 2).getDegree(), 180);
    EXPECT_NEAR((deg(350) + deg(20)).getDegree(), 10, 1e-12);
    EXPECT_DOUBLE_EQ((deg(10) - deg(20)).getDegree(), 350);
    // Slope is not a tangent here: 45 degrees gives 0.5. Input outside 0 to 1 ends at the limits,
    // so 2 gives 90 degrees and -1 gives 0, and toSlope stops at 1 for 180 degrees.
    EXPECT_EQ(ZrRotation::fromSlope(2), deg(90));
    EXPECT_EQ(ZrRotation::fromSlope(-1), deg(0));
    EXPECT_DOUBLE_EQ(deg(45).toSlope(), 0.5);
    EXPECT_EQ(deg(180).toSlope(), 1);
    EXPECT_EQ(ZrRotation::fromDirection(0, 1), deg(90));
    EXPECT_EQ(ZrRotation::fromDirection(-1, 0), deg(180));
    // Clamping compares the stored angles as plain numbers and not by distance around the circle.
    // 350 is above 180 and becomes 180, although going round through 0 it is nearer to 90.
    EXPECT_EQ(deg(350).clamped(deg(90), deg(180)), deg(180));
    EXPECT_EQ(deg(10).clamped(deg(90), deg(180)), deg(90));
    EXPECT_TRUE(deg(350) > deg(10));
    EXPECT_DOUBLE_EQ(deg(30).inverted().getDegree(), 330);
    EXPECT_EQ(deg(90).toString(), "ZrRotation[Degree: 90]");
    EXPECT_EQ(deg(90).toJson().value("type").toString(), "ZrRotation");
    EXPECT_EQ(ZrRotationF::FromDegree(90).toString(), "ZrRotationF[Degree: 90]");
}

TEST(ZrRotation, TolerantTests)
{
    // Equality looks at the stored values, which are almost a full turn apart, while fuzzyCompare
    // measures across the wrap and sees a gap of only 1e-13.
    EXPECT_NE(ZrRotation(0), ZrRotation(ZrMathUtilities::kTwoPi - 1e-13));
    EXPECT_TRUE(ZrRotation(0).fuzzyCompare(ZrRotation(ZrMathUtilities::kTwoPi - 1e-13)));
    EXPECT_FALSE(ZrRotation(0).getIsRotating(1e-9));
    // An angle just short of a full turn counts as not rotating, because the tolerance applies on
    // both sides of 0.
    EXPECT_FALSE(ZrRotation(ZrMathUtilities::kTwoPi - 1e-10).getIsRotating(1e-9));
    EXPECT_TRUE(ZrRotation(1e-8).getIsRotating(1e-9));

    // 77 is no possible quarter count, so the 0 expected below must have been written by the call.
    // The angle rounds to four quarters, which is reported as 0.
    unsigned int quarters = 77;
    EXPECT_TRUE(ZrRotation(ZrMathUtilities::kTwoPi - 1e-7).getIsMultipleOf90Degree(1e-5, quarters));
    EXPECT_EQ(quarters, 0u);
    EXPECT_TRUE(deg(180).getIsMultipleOf90Degree(1e-5, quarters));
    EXPECT_EQ(quarters, 2u);
    EXPECT_FALSE(deg(45).getIsMultipleOf90Degree(1e-5, quarters));
    // A failed test leaves the output alone, so the 2 from the 180 degree case is still there.
    EXPECT_EQ(quarters, 2u);
    EXPECT_TRUE(ZrRotationF::FromDegree(270).getIsMultipleOf90Degree(ZrRotationF::DEFAULT_TOLERANCE_MULTIPLE_OF_90, quarters));
    EXPECT_EQ(quarters, 3u);
}

TEST(ZrRotation, SweepsAndInterpolation)
{
    // Starts as true so that the expected false must come from the call. The sweep runs upwards
    // from the first angle to the second: 350 to 10 passes through 0 and covers 20, while 10 to
    // 350 covers 340.
    bool flag = true;
    EXPECT_DOUBLE_EQ(ZrRotation::calcExtendAngleDegree(350, 10, &flag), 20);
    EXPECT_FALSE(flag);
    EXPECT_DOUBLE_EQ(ZrRotation::calcExtendAngleDegree(10, 350, &flag), 340);
    EXPECT_TRUE(flag);
    flag = false;
    // Angles a full turn apart give a sweep of 0, not 360.
    EXPECT_EQ(ZrRotation::calcExtendAngleDegree(30, 390, &flag), 0);
    EXPECT_FALSE(flag);
    EXPECT_DOUBLE_EQ(ZrRotation::calcExtendAngleDegree(350, 10, nullptr), 20);

    // Half of the 20 degree sweep from 350 lands on 0. A result just below the full turn would
    // read as nearly 360 and fail, so the wrap has to end on the low side.
    EXPECT_NEAR(ZrRotation::rotationBetween(deg(350), deg(10), 0.5).getDegree(), 0, 1e-9);
    // Factors outside 0 to 1 do not extrapolate: 2 gives the end angle and -1 the start angle.
    EXPECT_NEAR(ZrRotation::rotationBetween(deg(350), deg(10), 2).getDegree(), 10, 1e-12);
    EXPECT_DOUBLE_EQ(ZrRotation::rotationBetween(deg(350), deg(10), -1).getDegree(), 350);

    EXPECT_EQ(deg(0).getIsRotationBetween(deg(350), deg(10)), ContainedInside);
    EXPECT_EQ(deg(10).getIsRotationBetween(deg(350), deg(10)), ContainedOnBorder);
    EXPECT_EQ(deg(180).getIsRotationBetween(deg(350), deg(10)), NotContained);
    // Equal start and end angles stand for the whole circle here, unlike the sweep of 0 above.
    EXPECT_EQ(deg(180).getIsRotationBetween(deg(20), deg(20)), ContainedInside);

    std::vector<ZrRotation> list{deg(5)};
    // A segment count of 0 gives four quarter steps. New entries are appended, so the 5 degrees
    // already in the list stay first and index 2 holds 90.
    ZrRotation::generateSegments(list, 0);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], deg(5));
    EXPECT_DOUBLE_EQ(list[2].getDegree(), 90);
    EXPECT_DOUBLE_EQ(list[4].getDegree(), 270);
    list.clear();
    ZrRotation::generateSegments(list, 6);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_NEAR(list[1].getDegree(), 60, 1e-12);
}

TEST(ZrRotationF, ConstantsHoldTheirBitPatterns)
{
    struct Case
    {
        ZrRotationF rotation;
        uint32_t bits;
    } cases[] = {
        {ZrRotationF::DEGREE_0(), 0x00000000u},         {ZrRotationF::DEGREE_1(), 0x3C8EFA36u},
        {ZrRotationF::SLOPE_50_PERCENT(), 0x3F490FDBu}, {ZrRotationF::ROTATION_90_DEGREE(), 0x3FC90FDBu},
        {ZrRotationF::DEGREE_135(), 0x4016CBE4u},       {ZrRotationF::DEGREE_180(), 0x40490FDBu},
        {ZrRotationF::DEGREE_225(), 0x407B53D2u},       {ZrRotationF::DEGREE_270(), 0x4096CBE4u},
        {ZrRotationF::DEGREE_315(), 0x40AFEDE0u},       {ZrRotationF::DEGREE_E_MINUS_1(), 0x3AE4C389u},
        {ZrRotationF::DEGREE_E_MINUS_5(), 0x343B673Fu}, {ZrRotationF::DEGREE_E_MINUS_9(), 0x2D998552u},
    };
    // A difference in the last bit fails, and the message prints the expected pattern in
    // hexadecimal so that it can be matched to the table.
    for (const Case &c : cases)
        EXPECT_EQ(bits(c.rotation.getRadian()), c.bits) << std::hex << c.bits;
    EXPECT_EQ(bits(ZrRotationF::DEFAULT_TOLERANCE_ROTATING), 0x358637BDu);
    EXPECT_EQ(bits(ZrRotationF::DEFAULT_TOLERANCE_MULTIPLE_OF_90), 0x3727C5ACu);
    // The float factory computes the same patterns.
    EXPECT_EQ(ZrRotationF::FromDegree(135), ZrRotationF::DEGREE_135());
    EXPECT_EQ(ZrRotationF::FromDegree(1), ZrRotationF::DEGREE_1());
    EXPECT_EQ(ZrRotationF::DEGREE_90().hash(), ZrHash::combine({ZrHash::hash(ZrRotationF::DEGREE_90().getRadian())}));
}

TEST(ZrRotation, PointsAndVectors)
{
    // Rotating by a then by -a returns the point.
    std::mt19937_64 rng(3108);
    std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
    std::uniform_real_distribution<double> angle(-10, 10);
    for (int i = 0; i < 1000; ++i) {
        const ZrPoint3d p(coordinate(rng), coordinate(rng), coordinate(rng));
        const ZrPoint3d center(coordinate(rng), coordinate(rng), 0);
        const ZrRotation a(angle(rng));
        const ZrPoint3d back = p.rotated(a, center).rotated(a.negated(), center);
        const double magnitude = std::max(std::fabs(p.getX() - center.getX()), std::fabs(p.getY() - center.getY()));
        // The allowed error grows with the coordinates, because subtracting and adding back a
        // large center loses low digits. With values up to 1e6 the bound is at most 2e-6.
        EXPECT_TRUE(back.compare(p, true, 1e-12 * std::max(magnitude, std::fabs(center.getX()) + std::fabs(center.getY()))))
            << p.toString().toStdString() << " " << back.toString().toStdString();
    }
    const ZrPoint3d p(1, 0, 5);
    const ZrPoint3d q = p.rotated(deg(90));
    // The cosine of the double nearest to pi/2 is about 6e-17 and not 0, so x is only near 0,
    // while the sine rounds to exactly 1. Z takes no part in the rotation.
    EXPECT_NEAR(q.getX(), 0, 1e-15);
    EXPECT_EQ(q.getY(), 1);
    EXPECT_EQ(q.getZ(), 5);
    // A rotation within the threshold leaves the point bit for bit.
    const ZrPoint2d r(1.1, 2.3);
    EXPECT_EQ(r.rotated(ZrRotation(1e-10), ZrPoint2d(5, 5)), r);
    EXPECT_EQ(ZrPoint2F(1.1f, 2.3f).rotated(ZrRotationF(1e-7f)), ZrPoint2F(1.1f, 2.3f));
    EXPECT_EQ(ZrPoint2d(0, 0).angleTo(ZrPoint2d(0, 5)), deg(90));

    EXPECT_EQ(ZrVector2d(1, 0).getIsParallelTo(ZrVector2d(-2, 0), deg(0)), AntiParallel);
    // Perpendicular vectors are not parallel even with a tolerance of 90 degrees, and a zero
    // vector, having no direction, is never parallel in the case below.
    EXPECT_EQ(ZrVector2d(1, 0).getIsParallelTo(ZrVector2d(0, 1), deg(90)), NotParallel);
    EXPECT_EQ(ZrVector2d(0, 0).getIsParallelTo(ZrVector2d(0, 1), deg(90)), NotParallel);
    // The angle is about 0.02 degrees, inside the tolerance of 1. The next case is about 18
    // degrees apart.
    EXPECT_EQ(ZrVector3d(1, 0, 0).getIsParallelTo(ZrVector3d(3, 0.001, 0), deg(1)), Parallel);
    EXPECT_EQ(ZrVector3d(1, 0, 0).getIsParallelTo(ZrVector3d(3, 1, 0), deg(1)), NotParallel);
    EXPECT_EQ(ZrVector3d::fromAngleInDegree(180).getX(), -1);
    EXPECT_EQ(ZrVector3d(0, -1, 0).angle(), deg(270));
    EXPECT_EQ(ZrVector3d(2, 0, 0).angleBetween(ZrVector3d(0, 2, 0)), deg(90));
}
