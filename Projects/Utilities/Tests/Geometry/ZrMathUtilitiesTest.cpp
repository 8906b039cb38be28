/*
 * Checks the scalar helpers for comparing, rounding, normalising angles and clamping, and the
 * batch forms that handle several values per call. The edge cases matter most here: NaN, infinity,
 * negative zero, halves and values beyond the integer range. Batch checks run once per dispatch
 * level the processor offers, because each level must give the same results. The selected level
 * outlasts the call that sets it, so the helper puts the best one back for the tests that follow.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrMathUtilities.h"
#include "ZrMathUtilities_p.h"
#include "ZrPoint3d.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using namespace ZrMathUtilities;

namespace {

using ZrGeometryTest::kNaN;
const double kInf = std::numeric_limits<double>::infinity();

// Runs a check under every batch form this processor offers, then restores the best one.
template<typename F>
void forEachDispatchLevel(F check)
{
    // The scalar form needs no processor support and is thus tested on every machine. The
    // comparisons below rely on the levels being declared in ascending order.
    std::vector<DispatchLevel> levels = {DispatchLevel::Scalar};
    if (bestDispatchLevel() >= DispatchLevel::Sse41)
        levels.push_back(DispatchLevel::Sse41);
    if (bestDispatchLevel() >= DispatchLevel::Avx)
        levels.push_back(DispatchLevel::Avx);
    for (DispatchLevel level : levels) {
        selectDispatch(level);
        // Adds the level number to failure messages, as the same check runs several times.
        SCOPED_TRACE(static_cast<int>(level));
        check();
    }
    selectDispatch(bestDispatchLevel());
}

} // namespace

TEST(ZrMathUtilities, FuzzyComparisonAndClassification)
{
    // The comparison is relative, so zero equals nothing but zero, however small the other value
    // is. Near 1 the limit lies between 1e-13 and 1e-11 for double and between 1e-6 and 1e-4 for
    // float.
    EXPECT_FALSE(fuzzyCompare(0.0, 1e-300));
    EXPECT_TRUE(fuzzyCompare(0.0, 0.0));
    EXPECT_TRUE(fuzzyCompare(0.0, -0.0));
    EXPECT_TRUE(fuzzyCompare(1.0, 1.0 + 1e-13));
    EXPECT_FALSE(fuzzyCompare(1.0, 1.0 + 1e-11));
    EXPECT_FALSE(fuzzyCompare(kNaN, kNaN));
    EXPECT_FALSE(fuzzyCompare(1.0, kNaN));
    // Equal infinities do not compare as equal: their difference is NaN, and a comparison with NaN
    // is false.
    EXPECT_FALSE(fuzzyCompare(kInf, kInf));
    EXPECT_TRUE(fuzzyCompare(1.0f, 1.000001f));
    EXPECT_FALSE(fuzzyCompare(1.0f, 1.0001f));
    // Here the limit is absolute and inclusive: 1e-12 still counts as null, 2e-12 does not.
    EXPECT_TRUE(fuzzyIsNull(1e-12));
    EXPECT_FALSE(fuzzyIsNull(2e-12));
    EXPECT_TRUE(fuzzyIsNull(0.00001f));
    EXPECT_TRUE(isInfOrNanOrZero(-0.0));
    EXPECT_TRUE(isFinite(std::numeric_limits<double>::denorm_min()));
    EXPECT_FALSE(isFinite(kInf));
    EXPECT_TRUE(isNaN(float(kNaN)));
}

// Modes 0 and 9 are no rounding rule and return the value unchanged, and negative decimals act
// like 0. Closest takes halves away from zero, HalfUp takes them towards positive infinity, so
// -2.5 gives -3 and -2. Swiss5Rappen rounds to steps of 0.05: 1.03 is 20.6 steps, rounded to 21,
// which is 1.05.
TEST(ZrMathUtilities, RoundingRules)
{
    struct Case
    {
        double x;
        ZrRounding mode;
        int decimals;
        double expected;
    } cases[] = {
        {1.7, ZrRounding(0), 0, 1.7},      {1.7, ZrRounding(9), 0, 1.7},
        {1.29, Floor, 1, 1.2},             {1.21, Ceil, -2, 2},
        {-1.5, TowardZero, 0, -1},         {1.5, TowardZero, 0, 1},
        {-1.2, AwayFromZero, 0, -2},       {1.2, AwayFromZero, 0, 2},
        {2.5, Closest, 0, 3},              {-2.5, Closest, 0, -3},
        {1.25, Closest, 1, 1.3},
        {0.5, HalfToEven, 0, 0},           {1.5, HalfToEven, 0, 2},
        {2.5, HalfToEven, 0, 2},           {-0.5, HalfToEven, 0, 0},
        {-1.5, HalfToEven, 0, -2},         {-2.5, HalfToEven, 0, -2},
        {2.4, HalfToEven, 0, 2},           {2.6, HalfToEven, 0, 3},
        {3.5, HalfToEven, 0, 4},           {-3.5, HalfToEven, 0, -4},
        {2.5, HalfUp, 0, 3},               {-2.5, HalfUp, 0, -2},
        {-2.6, HalfUp, 0, -3},             {-0.3, HalfUp, 0, 0},
        {1.03, Swiss5Rappen, 0, 1.05},     {1.02, Swiss5Rappen, 0, 1.0},
        {-1.03, Swiss5Rappen, 0, -1.05},
        // Outside the 32-bit range rule 6 rounds in floating point; whole values stay.
        {3e9 + 0.5, HalfUp, 0, 3e9 + 1},   {-3e9 - 0.5, HalfUp, 0, -3e9},
        {-3e9 - 0.7, HalfUp, 0, -3e9 - 1}, {9007199254740991.0, HalfUp, 0, 9007199254740991.0},
        {1e300, HalfUp, 0, 1e300},         {-kInf, HalfUp, 0, -kInf},
    };
    // For a whole number such as 2^53 - 1, adding 0.5 and flooring is not harmless: the sum cannot
    // be represented and rounds to 2^53. That is why large whole values have to be kept as they
    // are.
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(Round(c.x, c.mode, c.decimals), c.expected) << c.x << " mode " << c.mode;
        // The overload without decimals rounds to whole numbers, so it can be compared just for
        // cases that ask for 0 decimals.
        if (c.decimals == 0) {
            EXPECT_DOUBLE_EQ(Round(c.x, c.mode), c.expected) << c.x << " mode " << c.mode;
        }
    }
    EXPECT_TRUE(std::isnan(Round(kNaN, HalfUp)));
    EXPECT_TRUE(std::isnan(Round(float(kNaN), HalfUp)));
    // 3e9 is beyond the 32-bit integer range, so the float form must not pass it through an int.
    EXPECT_EQ(Round(3e9f, HalfUp), 3e9f);
    EXPECT_EQ(Round(-2.5f, HalfUp), -2.0f);
    EXPECT_EQ(RoundHalfToEven(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(RoundSwiss5Rappen(1.03f), 1.05f);
    EXPECT_FLOAT_EQ(RoundFloor(1.29f, 1), 1.2f);
    EXPECT_DOUBLE_EQ(RoundClosest(1.25, 1), 1.3);
}

// The result lies in the half-open range from 0 up to, but not including, a full turn. The hard
// case is a tiny negative angle: -1e-20 + 360 rounds to exactly 360, which is outside the range,
// so 0 is expected.
TEST(ZrMathUtilities, AnglesStayWithinOneTurn)
{
    struct Case
    {
        double x, expected;
    } degrees[] = {{-90, 270}, {720, 0}, {-360, 0}, {359.5, 359.5}, {-1e-20, 0}, {370, 10}};
    for (const Case &c : degrees) {
        EXPECT_DOUBLE_EQ(normalizeAngleDegree(c.x), c.expected) << c.x;
        EXPECT_FLOAT_EQ(normalizeAngleDegree(float(c.x)), float(c.expected)) << c.x;
    }
    EXPECT_DOUBLE_EQ(normalizeAngleRadian(-kPi / 2), 3 * kPi / 2);
    EXPECT_EQ(normalizeAngleRadian(-1e-20), 0.0);
    // In float even -1e-9 vanishes next to a full turn, so the same rule applies to a much larger
    // angle.
    EXPECT_EQ(normalizeAngleRadian(-1e-9f), 0.0f);
    EXPECT_DOUBLE_EQ(toDegree(kPi), 180.0);
    EXPECT_DOUBLE_EQ(toRadian(90.0), kPi / 2);
}

TEST(ZrMathUtilities, MinimumAndMaximum)
{
    // A comparison with NaN fails and the second argument is returned, so the order of the
    // arguments decides whether NaN survives.
    EXPECT_TRUE(std::isnan(zrmax(1.0, kNaN)));
    EXPECT_EQ(zrmax(kNaN, 1.0), 1.0);
    EXPECT_EQ(zrmax(1.0, 4.0, 3.0, 2.0), 4.0);
    EXPECT_EQ(zrmin(3.0, 4.0, 1.0, 2.0), 1.0);
    EXPECT_EQ(zrmax(1.0f, 4.0f, 3.0f, 2.0f), 4.0f);
    EXPECT_EQ(zrmin(3.0f, 2.0f, 5.0f), 2.0f);
}

TEST(ZrMathUtilities, BatchFormsAgreeOnEveryDispatchPath)
{
    forEachDispatchLevel([] {
        double a = 2.5, b = -2.5, c = 0.49, d = -7.5;
        RoundClosestSIMD(a, b);
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, -3);
        a = 2.5, b = -2.5;
        RoundClosestSIMD(a, b, c, d);
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, -3);
        EXPECT_EQ(c, 0);
        EXPECT_EQ(d, -8);
        // The value is far beyond the 32-bit range but still has a fraction, so rounding through
        // an int would ruin it. The call also covers the three-value form, which does not fill a
        // register of four.
        double e = 1.5e15 + 0.5, f = -0.0, g = 4.4;
        RoundClosestSIMD(e, f, g);
        EXPECT_EQ(e, 1.5e15 + 1);
        EXPECT_EQ(f, 0);
        EXPECT_EQ(g, 4);
        double h = -1.5;
        RoundClosestSIMD(h);
        EXPECT_EQ(h, -2);

        float fa = 2.5f, fb = -2.5f, fc = 10.49f, fd = -0.6f;
        RoundClosestSIMD(fa, fb, fc, fd);
        EXPECT_EQ(fa, 3);
        EXPECT_EQ(fb, -3);
        EXPECT_EQ(fc, 10);
        EXPECT_EQ(fd, -1);
        float fe = 0.5f, ff = 1.5f;
        RoundClosestSIMD(fe, ff);
        EXPECT_EQ(fe, 1);
        EXPECT_EQ(ff, 2);
        float fg = -3.5f;
        RoundClosestSIMD(fg);
        EXPECT_EQ(fg, -4);

        int ra, rb, rc, rd;
        // Rounding comes before clamping: 2.5 becomes 3, -2.5 becomes -3 and is raised to -1. NaN
        // ends at the lower bound.
        RoundToClosestIntegerAndClamp(2.5f, -2.5f, 300.2f, float(kNaN), ra, rb, rc, rd, -1, 255);
        EXPECT_EQ(ra, 3);
        EXPECT_EQ(rb, -1);
        EXPECT_EQ(rc, 255);
        EXPECT_EQ(rd, -1);
        // INT_MAX has no exact float; the nearest one is 2^31, which no longer fits an int.
        // Clamping in float before converting is therefore not enough, and large values must
        // saturate explicitly.
        RoundToClosestIntegerAndClamp(1e20f, -1e20f, float(kInf), 7.5f, ra, rb, rc, rd, INT_MIN, INT_MAX);
        EXPECT_EQ(ra, INT_MAX);
        EXPECT_EQ(rb, INT_MIN);
        EXPECT_EQ(rc, INT_MAX);
        EXPECT_EQ(rd, 8);

        ZrPoint3d min(0, 0, 0), max(0, 0, 0);
        ZrMathUtilities::zrminmax(min, max, ZrPoint3d(1, -2, 3));
        ZrMathUtilities::zrminmax(min, max, ZrPoint3d(-1, 2, -3));
        EXPECT_EQ(min, ZrPoint3d(-1, -2, -3));
        EXPECT_EQ(max, ZrPoint3d(1, 2, 3));
        ZrMathUtilities::zrminmax(min, max, ZrPoint3d(kNaN, 0, 0)); // the point wins a failed comparison
        EXPECT_TRUE(std::isnan(min.getX()) && std::isnan(max.getX()));
        // A NaN in x spoils just that axis; y and z keep the extremes gathered before.
        EXPECT_EQ(min.getY(), -2);
        EXPECT_EQ(max.getZ(), 3);

        int ia = 5, ib = -3, ic = 12, id = 7;
        clamp(ia, ib, ic, id, 0, 10);
        EXPECT_EQ(ia, 5);
        EXPECT_EQ(ib, 0);
        EXPECT_EQ(ic, 10);
        EXPECT_EQ(id, 7);
    });
}

TEST(ZrMathUtilities, ClampAndWrappers)
{
    float a = -1, b = 5, c = 11, d = 10;
    clamp(a, b, c, d, 0.0f, 10.0f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 10);
    double x = -1, y = 20;
    clamp(x, y, 0.0, 10.0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 10);
    // These calls name the namespace because <cmath> may also declare log2, sqrt and pow globally,
    // and under the using directive a plain call could then be ambiguous.
    EXPECT_DOUBLE_EQ(ZrMathUtilities::log2(8.0), 3.0);
    // The value comes first and the base second. The result is compared with a small tolerance, as
    // logarithms are rounded.
    EXPECT_DOUBLE_EQ(logX(1000.0, 10.0), 3.0);
    EXPECT_TRUE(std::isnan(ZrMathUtilities::sqrt(-1.0)));
    EXPECT_EQ(ZrMathUtilities::pow(2.0f, 10), 1024.0f);
}
