/*
 * Checks how the double and float transforms classify themselves, combine, invert and map points,
 * lines, rectangles, angles and font sizes. Points are treated as row vectors, with the
 * translation in the third row and the projective terms in the third column. Chained calls such as
 * translate and rotateDegrees put the newest step first in the mapping, whereas the product
 * operator applies its left operand first. Several cases preset their outputs to the wrong value,
 * so that a call which forgets to write them is noticed.
 */
#include "ZrGeometryTestSupport.h"
#include "ZrDimension.h"
#include "ZrPoint2d.h"
#include "ZrPoint3d.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrScale2F.h"
#include "ZrTransform.h"
#include "ZrTransformF.h"
#include "ZrPoint2F.h"
#include "ZrRotationF.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QPointF>

#include <climits>
#include <cmath>
#include <random>

namespace {
using ZrGeometryTest::deg;
}

TEST(ZrTransform, ClassificationAndText)
{
    struct Case
    {
        ZrTransform transform;
        // The first three flags build on each other: a scaling also reports translating, even with
        // tx and ty at 0, and a rotation reports both. Shearing depends on the rows of the 2x2
        // part: for 30 degrees they stay at right angles, but the rows (1, 0.5) and (0, 1) do not.
        bool translating, scaling, rotating, shearing, projecting;
        const char *text;
    } cases[] = {
        {ZrTransform(), false, false, false, false, false, "ZrTransform[Identity]"},
        {ZrTransform::IDENTITY, false, false, false, false, false, "ZrTransform[Identity]"},
        {ZrTransform::Translating({3, 4, 0}), true, false, false, false, false, "ZrTransform[Translate tx: 3, ty: 4]"},
        {ZrTransform::Translating({1e-13, 0, 0}), false, false, false, false, false, "ZrTransform[Identity]"},
        {ZrTransform::Scaling(2, 3), true, true, false, false, false, "ZrTransform[Scale tx: 0, ty: 0, sx: 2, sy: 3]"},
        {ZrTransform().rotateDegrees(30), true, true, true, false, false,
         "ZrTransform[Rotate/Shear tx: 0, ty: 0, sx: 0.866025, sy: 0.866025, m12: 0.5, m21: -0.5]"},
        {ZrTransform(1, 0.5, 0, 0, 1, 0, 0, 0, 1), true, true, true, true, false,
         "ZrTransform[Rotate/Shear tx: 0, ty: 0, sx: 1, sy: 1, m12: 0.5, m21: 0]"},
        {ZrTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1), true, true, true, true, true,
         "ZrTransform[Project/Mixed tx: 0, ty: 0, sx: 1, sy: 1, m12: 0, m21: 0, m13: 0.1, m23: 0, m33: 1]"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.transform.toString(), c.text);
        EXPECT_EQ(c.transform.isTranslating(), c.translating) << c.text;
        EXPECT_EQ(c.transform.isScaling(), c.scaling) << c.text;
        EXPECT_EQ(c.transform.isRotating(), c.rotating) << c.text;
        EXPECT_EQ(c.transform.isShearing(), c.shearing) << c.text;
        EXPECT_EQ(c.transform.isProjecting(), c.projecting) << c.text;
    }
    // A shift of 1e-13 counts as none, for equality as well as for mapping, even though 1 + 1e-13
    // and 1 are different doubles.
    EXPECT_EQ(ZrTransform::Translating({1e-13, 0, 0}), ZrTransform::IDENTITY);
    ZrPoint2d out;
    ZrTransform::Translating({1e-13, 0, 0}).mapPoint(ZrPoint2d(1, 1), out);
    EXPECT_EQ(out, ZrPoint2d(1, 1));
    ZrTransform::Translating({3, 4, 0}).mapPoint(ZrPoint2d(1, 1), out);
    EXPECT_EQ(out, ZrPoint2d(4, 5));
}

TEST(ZrTransform, IncrementalChanges)
{
    ZrTransform t;
    // The later call acts on the point first: (1, 0) is turned to (0, 1) and then moved to (10,
    // 1). Moving first would give (0, 11).
    t.translate(10, 0).rotateDegrees(90);
    // The cosine of 90 degrees is kept as computed and not snapped to 0, so the x value below is
    // compared with a tolerance.
    EXPECT_EQ(t.get11(), 6.123233995736766e-17);
    ZrPoint2d p;
    t.mapPoint(ZrPoint2d(1, 0), p);
    EXPECT_NEAR(p.getX(), 10, 1e-15);
    EXPECT_EQ(p.getY(), 1);

    const ZrTransform before = ZrTransform().translate(1, 2).scale(3, 4);
    ZrTransform nan = before;
    // One NaN argument cancels the whole step: translate(NAN, 1) does not move y either. Otherwise
    // a single bad value would spread through all later products.
    nan.translate(NAN, 1).scale(NAN, 2).rotateRadians(NAN);
    EXPECT_EQ(nan, before);
    EXPECT_EQ(nan.get31(), 1);

    // The position/scale/rotation form scales first, then rotates, then moves.
    const ZrTransform composed({10, 20, 0}, ZrScale(2, 2, 1), deg(90));
    // (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 22).
    composed.mapPoint(ZrPoint2d(1, 0), p);
    EXPECT_NEAR(p.getX(), 10, 1e-14);
    EXPECT_NEAR(p.getY(), 22, 1e-14);
    // a *= b applies a first.
    ZrTransform a = ZrTransform::Scaling(2, 2);
    a *= ZrTransform::Translating({5, 0, 0});
    // (1, 1) is scaled to (2, 2) and then moved to (7, 2). The opposite order would give (12, 2).
    a.mapPoint(ZrPoint2d(1, 1), p);
    EXPECT_EQ(p, ZrPoint2d(7, 2));
}

TEST(ZrTransform, Inversion)
{
    bool ok = true;
    // A failed inversion returns the identity, which is also the correct inverse of the identity
    // in the next case, so only the ok flag tells the two apart. It starts as true here to prove
    // that failure clears it.
    EXPECT_EQ(ZrTransform::Scaling(0, 2).inverted(&ok), ZrTransform::IDENTITY);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZrTransform().inverted(&ok), ZrTransform::IDENTITY);
    EXPECT_TRUE(ok);
    const ZrTransform back = ZrTransform::Translating({3, 4, 0}).inverted(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back, ZrTransform::Translating({-3, -4, 0}));
    EXPECT_EQ(back.toString(), "ZrTransform[Translate tx: -3, ty: -4]");
    // A near-singular rotate/shear matrix is refused, as isInvertible says, instead of giving
    // elements of 1e14.
    const ZrTransform nearSingular(1, 1, 0, 1, 1 + 1e-14, 0, 0, 0, 1);
    EXPECT_FALSE(nearSingular.isInvertible());
    EXPECT_EQ(nearSingular.inverted(&ok), ZrTransform::IDENTITY);
    EXPECT_FALSE(ok);
    // The float type needs a coarser limit: this determinant is about 1e-6, far above the 1e-14
    // refused in double, and is refused too.
    const ZrTransformF nearSingularF(1, 1, 0, 1, 1.000001f, 0, 0, 0, 1);
    EXPECT_EQ(nearSingularF.inverted(&ok), ZrTransformF());
    EXPECT_FALSE(ok);

    // A transform then its inverse returns the point.
    std::mt19937_64 rng(3109);
    std::uniform_real_distribution<double> v(-100, 100);
    for (int i = 0; i < 2000; ++i) {
        ZrTransform t;
        t.translate(v(rng), v(rng)).rotateRadians(v(rng)).scale(v(rng), v(rng));
        // Every third transform gets projective terms of up to 0.1, so that the inversion of a
        // full 3x3 matrix and the division by w are exercised as well as the affine case.
        if (i % 3 == 0)
            t *= ZrTransform(1, 0, 0.001 * v(rng), 0, 1, 0.001 * v(rng), 0, 0, 1);
        const ZrTransform inverse = t.inverted(&ok);
        ASSERT_TRUE(ok) << t.toString().toStdString();
        const ZrPoint2d in(v(rng), v(rng));
        ZrPoint2d mapped, back2;
        t.mapPoint(in, mapped);
        inverse.mapPoint(mapped, back2);
        // The error bound follows the size of the input, and the floor of 1.0 keeps it from
        // shrinking towards nothing for points near the origin. For (50, -80) it is 8e-8.
        const double scale = std::max({std::fabs(in.getX()), std::fabs(in.getY()), 1.0});
        EXPECT_NEAR(back2.getX(), in.getX(), 1e-9 * scale) << t.toString().toStdString();
        EXPECT_NEAR(back2.getY(), in.getY(), 1e-9 * scale) << t.toString().toStdString();
    }
}

TEST(ZrTransform, ScalarArithmetic)
{
    const ZrTransform t = ZrTransform::Scaling(2, 3);
    // t *= k and t * k are the same transform.
    ZrTransform inPlace = t;
    inPlace *= 2;
    EXPECT_EQ(inPlace, t * 2);
    // The factor also reaches m33, which becomes 2, so the result counts as projecting. Mapping
    // divides by it again: (1, 1) goes to (4, 6) / 2 = (2, 3), the same image as before the
    // multiplication.
    EXPECT_TRUE(inPlace.isProjecting());
    ZrPoint2d a, b;
    inPlace.mapPoint(ZrPoint2d(1, 1), a);
    (t * 2).mapPoint(ZrPoint2d(1, 1), b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, ZrPoint2d(2, 3));
    // Division by zero leaves the transform as it is instead of filling it with infinities, in
    // both the returning and the in-place form.
    EXPECT_EQ(t / 0, t);
    ZrTransform unchanged = t;
    unchanged /= 0;
    EXPECT_EQ(unchanged, t);
    EXPECT_EQ(t + 0, t);
    EXPECT_TRUE((t + 1).isProjecting());
}

TEST(ZrTransform, Mapping)
{
    const ZrTransform s = ZrTransform::Scaling(1.7, -1.7);
    QPoint q;
    // Mapping to an integer point cuts towards zero, so 1.7 and -1.7 become 1 and -1. The rounding
    // line version below gives 2 and -2 for the same input.
    s.mapPoint(QPoint(1, 1), q);
    EXPECT_EQ(q, QPoint(1, -1));
    ZrPoint2d a, b;
    s.mapLineAndRoundToClosest(ZrPoint2d(1, 1), ZrPoint2d(2.5, 0), a, b);
    EXPECT_EQ(a, ZrPoint2d(2, -2));
    EXPECT_EQ(b, ZrPoint2d(4, 0));
    // Huge or NaN images saturate.
    ZrTransform::Scaling(1e12, 1).mapPoint(QPoint(5, 3), q);
    // 5e12 does not fit in an int, and converting it directly would be undefined behaviour, so the
    // result has to be limited first.
    EXPECT_EQ(q, QPoint(INT_MAX, 3));

    const ZrTransform project(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    ZrPoint3d p1(10, 3, 7), p2(20, 5, 8), o1, o2;
    // Here w depends on x: for x = 10 it is 1.01, so the point lands near (9.9, 2.97). The two
    // ends of a line have different w values and each needs its own division.
    project.mapLine(p1, p2, o1, o2);
    ZrPoint3d m1 = p1, m2 = p2;
    project.mapPoint(p1, m1);
    project.mapPoint(p2, m2);
    EXPECT_EQ(o1.asPoint2d(), m1.asPoint2d());
    EXPECT_EQ(o2.asPoint2d(), m2.asPoint2d());
    // Makes sure that mapLine does not round, which only the explicitly rounding version may do.
    EXPECT_NE(o1.getX(), std::round(o1.getX()));
    const ZrTransform affine = ZrTransform().translate(3.25, 1).rotateDegrees(17).scale(1.5, 0.5);
    affine.mapLine(p1, p2, o1, o2);
    affine.mapPoint(p1, m1);
    EXPECT_NEAR(o1.getX(), m1.getX(), 1e-12);
    EXPECT_EQ(o1.getZ(), 0); // left as it was

    double x[4], y[4];
    // The last three corners come out as (0, 1), (2, 1) and (2, 0). Code that fills arrays this
    // way relies on that order.
    ZrTransform().mapRect(0, 0, 2, 1, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(y[1], 1);
    EXPECT_EQ(x[2], 2);
    EXPECT_EQ(y[2], 1);
    EXPECT_EQ(x[3], 2);
    EXPECT_EQ(y[3], 0);

    ZrRotation r;
    ZrTransform::Scaling(-1, 1).mapRotation(deg(30), r);
    // Mirroring x turns the direction of 30 degrees into 180 - 30 = 150. A uniform scale, as in
    // the next case, leaves the direction alone.
    EXPECT_NEAR(r.getDegree(), 150, 1e-12);
    ZrTransform::Scaling(2, 2).mapRotation(deg(30), r);
    EXPECT_NEAR(r.getDegree(), 30, 1e-12);
    double size;
    ZrTransform::Scaling(2, 3).mapFontSize(-10, size);
    // The sign of the font size survives, and the factor applied is 2, not the 3 of the y axis.
    EXPECT_EQ(size, -20);
    EXPECT_NEAR(deg(10).transformed(ZrTransform().rotateDegrees(20)).getDegree(), 30, 1e-12);
}

TEST(ZrTransform, Flags)
{
    const ZrTransform quarter = ZrTransform().rotateDegrees(90);
    // The argument is a bit mask of accepted kinds of change. A quarter turn is refused with 0x04
    // alone and passes once 0x02 is added, while the identity needs no bit at all.
    EXPECT_FALSE(quarter.isObjectTransformable(0x04u));
    EXPECT_TRUE(quarter.isObjectTransformable(0x06u));
    EXPECT_TRUE(ZrTransform().isObjectTransformable(0u));
    // All flags start as true, so the loop below proves that the call clears each of them for a
    // zero translation.
    bool flags[6] = {true, true, true, true, true, true};
    ZrTransform::Translating({0, 0, 0}).getTransformFlags(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    for (bool f : flags)
        EXPECT_FALSE(f);
    ZrTransform::Scaling(2, 2).getTransformFlags(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    EXPECT_TRUE(flags[3]);
    EXPECT_TRUE(flags[4]);
    EXPECT_FALSE(flags[2]);
}

TEST(ZrTransformF, FollowsTheDoubleRules)
{
    const ZrTransformF t = ZrTransformF::Translating(ZrPoint2F(3, 4));
    EXPECT_EQ(t.toString(), "ZrTransformF[Translate tx: 3, ty: 4]");
    ZrPoint2F p;
    t.mapPoint(ZrPoint2F(1, 1), p);
    EXPECT_EQ(p, ZrPoint2F(4, 5));
    ZrTransformF inPlace = ZrTransformF::Scaling(2, 3);
    inPlace *= 2;
    EXPECT_EQ(inPlace, ZrTransformF::Scaling(2, 3) * 2);
    ZrRotationF r;
    ZrTransformF::Scaling(-1, 1).mapRotation(ZrRotationF::FromDegree(30), r);
    // The tolerance is wider than in the double test because float degrees near 150 are about
    // 1.5e-5 apart.
    EXPECT_NEAR(r.getDegree(), 150, 1e-4);
    // 2 and 3 are exact in float, so going down to float and back loses nothing.
    EXPECT_EQ(ZrTransform::Scaling(2, 3).toTransformF().toTransform(), ZrTransform::Scaling(2, 3));
}
