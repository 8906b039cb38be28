/*
 * Checks the two- and three-dimensional points in float and double: arithmetic, conversion to
 * integers, comparison, text, hashing and searches among several points. The types look alike but
 * do not behave alike everywhere, for instance when converted to QPoint, and the tests hold on to
 * such differences. Searches return a success flag and fill output arguments, and their results on
 * failure and on ties are part of what is checked.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrPoint2F.h"
#include "ZrPoint2d.h"
#include "ZrPoint3F.h"
#include "ZrPoint3d.h"

#include "ZrHash.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <climits>
#include <cmath>
#include <limits>

namespace {
using ZrGeometryTest::kNaN;
}

TEST(ZrPoint, ArithmeticOfBothPrecisions)
{
    // Division by zero follows floating-point rules and is not trapped: 1 / 0 gives infinity,
    // while 0 / 0 below gives NaN.
    const ZrPoint2F q = ZrPoint2F(1, 2) / 0.0f;
    EXPECT_TRUE(std::isinf(q.getX()) && std::isinf(q.getY()));
    const ZrPoint2F r = ZrPoint2F(0, 1) / 0.0f;
    EXPECT_TRUE(std::isnan(r.getX()));
    EXPECT_TRUE(std::isinf(r.getY()));
    EXPECT_EQ(ZrPoint2d(1, 2) - ZrPoint2d(0.5, 0.5), ZrPoint2d(0.5, 1.5));
    const ZrVector2F delta = ZrPoint2F(1, 2) - ZrPoint2F(0.5f, 0.5f);
    EXPECT_EQ(delta, ZrVector2F(0.5f, 1.5f));
    // The remainder is taken per axis: 7 % 2 = 1, 5 % 3 = 2, 3 % 2 = 1.
    EXPECT_EQ(ZrPoint3d(7, 5, 3) % ZrPoint3d(2, 3, 2), ZrVector3d(1, 2, 1));
    ZrPoint3d p(1, 2, 3);
    EXPECT_EQ(&p.translate(1, 1, 1), &p);
    EXPECT_EQ(p, ZrPoint3d(2, 3, 4));
    // The delta runs from this point to the argument, so the way from (2, 3, 4) to the origin is
    // negative.
    EXPECT_EQ(p.deltaTo(ZrPoint3d(0, 0, 0)), ZrVector3d(-2, -3, -4));
    EXPECT_EQ(p.deltaToXYOnly(ZrPoint3d(0, 0, 0)), ZrVector2d(-2, -3));
    EXPECT_EQ(ZrPoint3d::fromQPointF(QPointF(1, 2)), ZrPoint3d(1, 2, 0));
    EXPECT_EQ(ZrVector3d(1, 2, 3) + ZrPoint3d(1, 1, 1), ZrVector3d(2, 3, 4));
}

TEST(ZrPoint, StorageIsShared)
{
    ZrPoint3d p(1, 2, 3);
    // The as... accessors give access to the point's own numbers and not to copies, so each write
    // below changes p itself.
    p.asVector().setZ(9);
    p.asQPointF().setX(5);
    EXPECT_EQ(p, ZrPoint3d(5, 2, 9));
    p.asPoint2d().setY(7);
    EXPECT_EQ(p.getY(), 7);
}

TEST(ZrPoint, IntegerConversions)
{
    // The float point cuts off the fraction, so -1.7 becomes -1. The double point on the next line
    // rounds to the closest integer, giving -2. Changing one type to the other changes pixel
    // positions.
    EXPECT_EQ(ZrPoint2F(-1.7f, 2.7f).toQPoint(), QPoint(-1, 2));
    EXPECT_EQ(ZrPoint2d(-1.7, 2.7).toQPoint(), QPoint(-2, 3));
    // Out of range and NaN saturate and give 0 instead of an undefined conversion.
    EXPECT_EQ(ZrPoint2F(1e20f, -1e20f).toQPoint(), QPoint(INT_MAX, INT_MIN));
    EXPECT_EQ(ZrPoint2F(float(kNaN), 3.9f).toQPoint(), QPoint(0, 3));
    const ZrPoint3d p(-2.9, 1e300, kNaN);
    // The single-axis getters truncate towards zero, unlike toQPoint of the double point.
    EXPECT_EQ(p.getIntX(), -2);
    EXPECT_EQ(p.getIntY(), INT_MAX);
    EXPECT_EQ(p.getIntZ(), 0);
    EXPECT_EQ(ZrPoint3d(-1e12, 0, 0).getIntX(), INT_MIN);
}

TEST(ZrPoint, ComparisonOrientationAndText)
{
    // Three points on one line count as clockwise, so exactly one of the two tests holds for them.
    EXPECT_TRUE(ZrPoint2d::isClockwise({0, 0}, {1, 1}, {2, 2}));
    EXPECT_FALSE(ZrPoint2d::isCounterClockwise({0, 0}, {1, 1}, {2, 2}));
    // y points down: (0,0) -> (1,0) -> (0,-1) turns up, which is counter-clockwise on screen.
    EXPECT_TRUE(ZrPoint2d::isCounterClockwise({0, 0}, {1, 0}, {0, -1}));
    EXPECT_TRUE(ZrPoint2d(1, 2).compare(ZrPoint2d(1, 2), 0));
    // With tolerance 0 the next representable double after 2 is already different, while equal
    // values still pass.
    EXPECT_FALSE(ZrPoint2d(1, 2).compare(ZrPoint2d(1, std::nextafter(2.0, 3.0)), 0));
    // NaN fails even with a tolerance of 1, as its difference to anything is NaN.
    EXPECT_FALSE(ZrPoint2d(1, kNaN).compare(ZrPoint2d(1, kNaN), 1));
    // The flag decides whether z takes part: 3 and 9 differ, but are ignored when it is false.
    EXPECT_TRUE(ZrPoint3d(1, 2, 3).compare(ZrPoint3d(1, 2, 9), false, 0));
    EXPECT_FALSE(ZrPoint3d(1, 2, 3).compare(ZrPoint3d(1, 2, 9), true, 0));
    EXPECT_TRUE(ZrPoint3d(1, 2, kNaN).isAnyAxisNaN());
    EXPECT_NE(ZrPoint2d(kNaN, 0), ZrPoint2d(kNaN, 0));
    EXPECT_EQ(ZrPoint2d(1.5, -2).toString(), "ZrPoint2d[X: 1.5, Y: -2]");
    EXPECT_EQ(ZrPoint3F(1, 2, 3).toString(), "ZrPoint3F[X: 1, Y: 2, Z: 3]");
    const QJsonObject json = ZrPoint3d(1, 2, 3).toJson();
    EXPECT_EQ(json.value("z").toDouble(), 3);
    EXPECT_EQ(json.value("type").toString(), "ZrPoint3d");
    EXPECT_EQ(ZrHash::hash(ZrPoint3d(1, 2, 3)),
              ZrHash::combine({ZrHash::hash(1.0), ZrHash::hash(2.0), ZrHash::hash(3.0)}));
    // -0.0 and 0.0 compare as equal, so their hashes must be equal too, or hashed containers would
    // treat equal points as different keys.
    EXPECT_EQ(ZrPoint3d(-0.0, 0, 0).hash(), ZrPoint3d(0, 0, 0).hash());
    EXPECT_EQ(ZrHash::hash(ZrVector3d(1, 2, 3)), ZrVector3d(1, 2, 3).hash());
}

TEST(ZrPoint, ClosestAndFarthest)
{
    const ZrPoint3d points[] = {{3, 4, 0}, {0, 0, 0}, {1, 0, 0}};
    unsigned int index = 99;
    ZrPoint3d position;
    double distance = 0;
    EXPECT_TRUE(ZrPoint3d::ORIGIN.getClosestPositionTo(points, 3, index, position, distance, true,
                                                       ZrDistanceCompare::LESS_THAN));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(position, ZrPoint3d(0, 0, 0));
    EXPECT_EQ(distance, 0);

    int filterCalls = 0;
    // Counts its calls to show when the search asks the comparison function at all.
    const ZrDistanceCompare::Function counting = [&](double a, double b) { ++filterCalls; return a < b; };
    EXPECT_TRUE(ZrPoint3d::ORIGIN.getClosestPositionTo(points, 1, index, position, distance, true, counting));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(distance, 5);
    // The first point is accepted without a comparison, since there is no earlier distance to
    // compare it with.
    EXPECT_EQ(filterCalls, 0);

    index = 42;
    EXPECT_FALSE(ZrPoint3d::ORIGIN.getClosestPositionTo(points, 0, index, position, distance, true, counting));
    // An empty comparison function makes the search fail instead of being called, and as with a
    // count of 0 the index keeps its old value.
    EXPECT_FALSE(ZrPoint3d::ORIGIN.getClosestPositionTo(points, 3, index, position, distance, true, {}));
    EXPECT_EQ(index, 42u);

    const ZrPoint2d twins[] = {{0, 2}, {2, 0}, {1, 1}};
    ZrPoint2d far;
    EXPECT_TRUE(ZrPoint2d::ORIGIN.getFahrestPositionTo(twins, 3, far, distance));
    // (0, 2) and (2, 0) are equally far away. The first one wins, because a later point has to be
    // strictly farther.
    EXPECT_EQ(far, ZrPoint2d(0, 2));
    EXPECT_EQ(distance, 2);
}

TEST(ZrPoint, ExtremesClampRoundAndMinMax)
{
    // Extremes are formed per axis, so the result (1, 4, 3) mixes both points and equals neither.
    EXPECT_EQ(ZrPoint3d::zrmin({1, 5, 3}, {2, 4, 6}), ZrPoint3d(1, 4, 3));
    EXPECT_EQ(ZrPoint3d::zrmax({1, 5, 3}, {2, 4, 6}, {0, 0, 9}, {3, 1, 1}), ZrPoint3d(3, 5, 9));
    EXPECT_EQ(ZrPoint2F::Max({1, 5}, {2, 4}), ZrPoint2F(2, 5));
    EXPECT_EQ(ZrPoint3d(-1, 5, 20).clamped({0, 0, 0}, {10, 10, 10}), ZrPoint3d(0, 5, 10));
    // Clamping does not hide NaN: it passes through instead of turning into a limit.
    EXPECT_TRUE(std::isnan(ZrPoint3d(kNaN, 0, 0).clamped({0, 0, 0}, {1, 1, 1}).getX()));
    ZrPoint3d p(2.5, -2.5, 0.4);
    p.roundClosest();
    EXPECT_EQ(p, ZrPoint3d(3, -3, 0));
    ZrPoint3d q(2.5, -2.5, 0.5);
    // The z value 0.5 would round to 1, so its survival shows that z is not touched.
    q.roundClosestXYOnly();
    EXPECT_EQ(q, ZrPoint3d(3, -3, 0.5));
    EXPECT_EQ(ZrPoint2d(1.25, 2).rounded(Floor, 1), ZrPoint2d(1.2, 2));
    EXPECT_DOUBLE_EQ(ZrPoint3d(25.4, 0, 0).converted(ZrUnit::MILLIMETRE(), ZrUnit::INCH()).getX(), 1);
}
