/*
 * Builds 3x3 double transforms and maps points, lines, rectangles, radii and rotations through
 * them. A point is a row vector: elements 0, 3, 6 give x, elements 1, 4, 7 give y, and 2, 5, 8
 * give the divisor w of a projection. Single points go through map() into the shared algorithms,
 * while line ends held as ZrPoint2d, ZrPoint3d or ZrLine3d go through a routine table indexed by
 * transform type. That table is chosen at load between AVX and plain code. Scale and rotation are
 * read back from three mapped probe points.
 */
#include "ZrTransform.h"

#include "ZrDimension.h"
#include "ZrGeometryInt_p.h"
#include "ZrHighResTimer.h"
#include "ZrInstructionSet_p.h"
#include "ZrLine3d.h"
#include "ZrPoint2d.h"
#include "ZrPoint3d.h"
#include "ZrRectangle.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrTransformAlgorithms_p.h"
#include "ZrTransformCommon_p.h"
#include "ZrTransformF.h"
#include "ZrVector2d.h"
#include "ZrVector3d.h"

#include <QDebug>
#include <QLine>
#include <QLineF>
#include <QPoint>
#include <QPointF>

#include <immintrin.h>

using Algo = ZrTransformAlgorithms;

// Inline, so that every mapping member takes the short paths without another call.
inline void ZrTransform::map(double x, double y, double &ox, double &oy) const
{
    // x and y arrive by value, so ox and oy may refer to the source point itself;
    // mapPointsInplace() relies on this.
    Algo::map(*this, x, y, ox, oy);
}

namespace {

// Line mapping: in and out are (x1, y1, x2, y2); m the nine elements.
using LineRoutine = void (*)(const double *m, const double *in, double *out);

// Leaves m[2], m[5] and m[8] unread, so it fits transforms whose w is 1. With a unit matrix and
// m[6] at 10, the point (3, 4) becomes (13, 4).
void affinePlain(const double *m, const double *in, double *out)
{
    for (int i = 0; i < 4; i += 2) {
        // The copies let in and out be the same array, because out[i] is written before y is used
        // for the second coordinate.
        const double x = in[i], y = in[i + 1];
        out[i] = x * m[0] + y * m[3] + m[6];
        out[i + 1] = x * m[1] + y * m[4] + m[7];
    }
}

void projectPlain(const double *m, const double *in, double *out)
{
    for (int i = 0; i < 4; i += 2) {
        const double x = in[i], y = in[i + 1];
        const double px = x * m[0] + y * m[3] + m[6];
        const double py = x * m[1] + y * m[4] + m[7];
        // One reciprocal serves both coordinates. With a unit matrix and m[8] at 2, the point (4,
        // 6) becomes (2, 3). A w of 0 is not checked and yields infinities or NaN.
        const double r = 1 / (x * m[2] + y * m[5] + m[8]);
        out[i] = px * r;
        out[i + 1] = py * r;
    }
}

void roundFour(double *out)
{
    ZrMathUtilities::RoundClosestSIMD(out[0], out[1]);
    ZrMathUtilities::RoundClosestSIMD(out[2], out[3]);
}

void affineRoundPlain(const double *m, const double *in, double *out)
{
    affinePlain(m, in, out);
    roundFour(out);
}

void projectRoundPlain(const double *m, const double *in, double *out)
{
    projectPlain(m, in, out);
    roundFour(out);
}

// Both points in one register: lanes (x1, y1, x2, y2).
__attribute__((target("avx"))) __m256d affineAvxLanes(const double *m, const double *in)
{
    // _mm256_set_pd lists the highest lane first, so this register reads x1, x1, x2, x2 from the
    // low end.
    const __m256d x = _mm256_set_pd(in[2], in[2], in[0], in[0]);
    const __m256d y = _mm256_set_pd(in[3], in[3], in[1], in[1]);
    // The matrix pairs repeat per point: even lanes use the elements for x and odd lanes those for
    // y.
    const __m256d a = _mm256_set_pd(m[1], m[0], m[1], m[0]);
    const __m256d b = _mm256_set_pd(m[4], m[3], m[4], m[3]);
    const __m256d c = _mm256_set_pd(m[7], m[6], m[7], m[6]);
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, a), _mm256_mul_pd(y, b)), c);
}

// The target attribute enables AVX for this function whatever the build flags are, so it may run
// only where avxUsable() holds.
__attribute__((target("avx"))) __m256d projectAvxLanes(const double *m, const double *in)
{
    const __m256d p = affineAvxLanes(m, in);
    const __m256d x = _mm256_set_pd(in[2], in[2], in[0], in[0]);
    const __m256d y = _mm256_set_pd(in[3], in[3], in[1], in[1]);
    // The lanes hold w1, w1, w2, w2, so both coordinates of a point are divided by their own w.
    const __m256d w = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(m[2])),
                                                  _mm256_mul_pd(y, _mm256_set1_pd(m[5]))),
                                    _mm256_set1_pd(m[8]));
    // Multiplies by 1 / w, as projectPlain() does, instead of dividing p; a change in one of them
    // should be made in the other to keep their results alike.
    return _mm256_mul_pd(p, _mm256_div_pd(_mm256_set1_pd(1.0), w));
}

__attribute__((target("avx"))) __m256d roundAvx(__m256d v)
{
    // -0.0 has just the sign bit set, so the mask extracts the sign of each lane.
    const __m256d sign = _mm256_and_pd(v, _mm256_set1_pd(-0.0));
    // Adds 0.5 with the sign of the value and then cuts toward zero, so halves move away from
    // zero: 2.5 becomes 3, 2.4 becomes 2 and -2.5 becomes -3.
    return _mm256_round_pd(_mm256_add_pd(v, _mm256_or_pd(sign, _mm256_set1_pd(0.5))),
                           _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}

__attribute__((target("avx"))) void affineAvx(const double *m, const double *in, double *out)
{
    // The unaligned store is needed because a caller's double[4] is not bound to a 32-byte
    // boundary.
    _mm256_storeu_pd(out, affineAvxLanes(m, in));
}

__attribute__((target("avx"))) void affineRoundAvx(const double *m, const double *in, double *out)
{
    _mm256_storeu_pd(out, roundAvx(affineAvxLanes(m, in)));
}

__attribute__((target("avx"))) void projectAvx(const double *m, const double *in, double *out)
{
    _mm256_storeu_pd(out, projectAvxLanes(m, in));
}

__attribute__((target("avx"))) void projectRoundAvx(const double *m, const double *in, double *out)
{
    _mm256_storeu_pd(out, roundAvx(projectAvxLanes(m, in)));
}

// One routine for each mix of projection and rounding. The four members share a type, so the
// initializers below must keep this order; a swapped pair would still compile.
struct LineRoutines
{
    LineRoutine affine, affineRound, project, projectRound;
};

const LineRoutines kPlain = {affinePlain, affineRoundPlain, projectPlain, projectRoundPlain};
// Storing the addresses executes no AVX code, so this table may exist on a processor without it.
const LineRoutines kAvx = {affineAvx, affineRoundAvx, projectAvx, projectRoundAvx};

// Chosen once while the library loads.
const LineRoutines kLineRoutines = ZrInstructionSetPrivate::avxUsable() ? kAvx : kPlain;

} // namespace

// The elements are stored row by row, which puts m31 and m32 at m_m[6] and m_m[7], the
// translation. Their values are not examined here.
ZrTransform::ZrTransform(double m11, double m12, double m13, double m21, double m22, double m23, double m31,
                         double m32, double m33)
    : m_m{m11, m12, m13, m21, m22, m23, m31, m32, m33}, m_flags(5u << 5)
{
}

ZrTransform::ZrTransform(const ZrPoint3d &position, const ZrScale &scale, const ZrRotation &rotation)
{
    // The order of the three steps is part of the result, since a rotation and an uneven scale do
    // not commute. The z of position and scale is not used.
    translate(position.getX(), position.getY());
    rotate(rotation);
    this->scale(scale.getScaleX(), scale.getScaleY());
}

ZrTransform ZrTransform::Scaling(double sx, double sy)
{
    return ZrTransform(ZrPoint3d::ORIGIN, ZrScale(sx, sy, 1), ZrRotation::ROTATION_0_DEGREE);
}

ZrTransform ZrTransform::Translating(const ZrPoint3d &position)
{
    return ZrTransform(position, ZrScale::UNIFORM_ONE, ZrRotation::ROTATION_0_DEGREE);
}

ZrTransform &ZrTransform::setIdentity() { return *this = ZrTransform(); }
int ZrTransform::getType() const { return Algo::classify(*this); }
double ZrTransform::getDeterminant() const { return Algo::determinant(*this); }
ZrTransform ZrTransform::adjoint() const { return Algo::adjoint(*this); }
ZrTransform ZrTransform::inverted(bool *invertible) const { return Algo::inverted(*this, invertible); }
bool ZrTransform::isInvertible() const { return !ZrMathUtilities::fuzzyIsNull(getDeterminant()); }

void ZrTransform::getTransformFlags(bool &projecting, bool &shearing, bool &rotating, bool &scaling,
                                   bool &scalingUniformly, bool &translating) const
{
    ZrTransformCommon::flags<ZrScale, ZrRotation>(*this, getType(), m_m[6], m_m[7], double(1e-9), projecting, shearing,
                                          rotating, scaling, scalingUniformly, translating);
}

bool ZrTransform::isObjectTransformable(bool project, bool shear, bool rotate, bool scale, bool uniformScale,
                                       bool translate) const
{
    return ZrTransformCommon::objectTransformable(*this, project, shear, rotate, scale, uniformScale, translate);
}

bool ZrTransform::isObjectTransformable(unsigned int flags) const
{
    return ZrTransformCommon::transformableByBits(*this, flags);
}

void ZrTransform::calcScaleAndRotation(ZrScale &scale, ZrRotation &rotation) const
{
    // Probes the transform with the origin and two corners of the unit square. For a scale of (2,
    // 3), a quarter turn and a shift of (10, 20), they land on (10, 20), (10, 22) and (7, 22).
    ZrPoint2d p0, p1, p2;
    mapPoint(ZrPoint2d(0, 0), p0);
    mapPoint(ZrPoint2d(1, 0), p1);
    mapPoint(ZrPoint2d(1, 1), p2);
    // The mapped x axis gives the angle, so a mirror in x shows up as a half turn with a y factor
    // of -1.
    rotation = p0.angleTo(p1);
    // Turning the far corner back around p0 and subtracting p0 removes rotation and shift. In the
    // example (7, 22) lies at (-3, 2) from p0 and turns back to (2, 3), the two factors.
    const ZrPoint2d q = p2.rotated(rotation.inverted(), p0) - p0;
    scale = ZrScale(q.getX(), q.getY(), 1);
}

ZrTransform &ZrTransform::translate(double dx, double dy)
{
    Algo::translate(*this, dx, dy);
    return *this;
}

ZrTransform &ZrTransform::translate(const QPoint &p) { return translate(p.x(), p.y()); }
ZrTransform &ZrTransform::translate(const QPointF &p) { return translate(p.x(), p.y()); }
ZrTransform &ZrTransform::translate(const ZrPoint2d &p) { return translate(p.getX(), p.getY()); }
// z is dropped, because the matrix works in the plane.
ZrTransform &ZrTransform::translate(const ZrPoint3d &p) { return translate(p.getX(), p.getY()); }
ZrTransform &ZrTransform::translate(const ZrVector2d &v) { return translate(v.getX(), v.getY()); }
ZrTransform &ZrTransform::translate(const ZrVector3d &v) { return translate(v.getX(), v.getY()); }

ZrTransform &ZrTransform::scale(double sx, double sy)
{
    Algo::scale(*this, sx, sy);
    return *this;
}

ZrTransform &ZrTransform::scale(const ZrScale &s) { return scale(s.getScaleX(), s.getScaleY()); }

ZrTransform &ZrTransform::rotateRadians(double radian)
{
    Algo::rotate(*this, radian);
    return *this;
}

ZrTransform &ZrTransform::rotate(const ZrRotation &rotation) { return rotateRadians(rotation.getRadian()); }
ZrTransform &ZrTransform::rotateDegrees(double degree) { return rotateRadians(ZrMathUtilities::toRadian(degree)); }

ZrTransform ZrTransform::rotated(const ZrRotation &rotation) const
{
    ZrTransform t(*this);
    // A rotation that getIsRotating() does not report at 1e-9 is skipped, so the copy keeps its
    // exact elements and avoids rounding errors from a needless product.
    if (rotation.getIsRotating(1e-9))
        t.rotate(rotation);
    return t;
}

ZrTransform &ZrTransform::operator*=(const ZrTransform &o)
{
    Algo::compose(*this, o);
    return *this;
}

// The temporary copy takes the product, so neither operand changes and both operators share one
// composition.
ZrTransform ZrTransform::operator*(const ZrTransform &o) const { return ZrTransform(*this) *= o; }

namespace {
// Element operations for changeAll() and changedAll(). Calls pass the matching neutral k beside
// them: 1.0 for a product, 0.0 for a sum or difference.
const auto kTimes = [](double v, double k) { return v * k; };
const auto kPlus = [](double v, double k) { return v + k; };
const auto kMinus = [](double v, double k) { return v - k; };
} // namespace

ZrTransform &ZrTransform::operator*=(double k)
{
    Algo::changeAll(*this, k, 1.0, kTimes);
    return *this;
}

// A k of 0 leaves the transform as it is instead of filling it with infinities; a k of 4
// multiplies by 0.25.
ZrTransform &ZrTransform::operator/=(double k) { return k == 0 ? *this : *this *= 1 / k; }

ZrTransform &ZrTransform::operator+=(double k)
{
    Algo::changeAll(*this, k, 0.0, kPlus);
    return *this;
}

ZrTransform &ZrTransform::operator-=(double k)
{
    Algo::changeAll(*this, k, 0.0, kMinus);
    return *this;
}

ZrTransform ZrTransform::operator*(double k) const { return Algo::changedAll(*this, k, 1.0, kTimes); }
ZrTransform ZrTransform::operator/(double k) const { return k == 0 ? *this : *this * (1 / k); }
ZrTransform ZrTransform::operator+(double k) const { return Algo::changedAll(*this, k, 0.0, kPlus); }
ZrTransform ZrTransform::operator-(double k) const { return Algo::changedAll(*this, k, 0.0, kMinus); }

bool ZrTransform::operator==(const ZrTransform &o) const { return Algo::equal(*this, o); }


void ZrTransform::mapPoint(double x, double y, double &ox, double &oy) const { map(x, y, ox, oy); }
void ZrTransform::mapPoint(double x, double y, QPointF &out) const { map(x, y, out.rx(), out.ry()); }
// Just x and y are written, so the z already in out survives.
void ZrTransform::mapPoint(double x, double y, ZrPoint3d &out) const { map(x, y, out.getRefX(), out.getRefY()); }
void ZrTransform::mapPoint(const QPointF &p, double &ox, double &oy) const { map(p.x(), p.y(), ox, oy); }
void ZrTransform::mapPoint(const QPointF &p, QPointF &out) const { map(p.x(), p.y(), out.rx(), out.ry()); }
void ZrTransform::mapPoint(const QPointF &p, ZrPoint3d &out) const { map(p.x(), p.y(), out.getRefX(), out.getRefY()); }
void ZrTransform::mapPoint(const ZrPoint2d &p, ZrPoint2d &out) const
{
    map(p.getX(), p.getY(), out.getRefX(), out.getRefY());
}
void ZrTransform::mapPoint(const ZrPoint3d &p, double &ox, double &oy) const { map(p.getX(), p.getY(), ox, oy); }
void ZrTransform::mapPoint(const ZrPoint3d &p, ZrPoint3d &out) const
{
    map(p.getX(), p.getY(), out.getRefX(), out.getRefY());
}
void ZrTransform::mapPoint(const ZrPoint3d &p, QPointF &out) const { map(p.getX(), p.getY(), out.rx(), out.ry()); }

void ZrTransform::mapPoint(const QPoint &p, int &ox, int &oy) const
{
    // map() writes doubles, hence the temporaries. p is read in full before ox is written, so p
    // and the output may be the same QPoint.
    double x, y;
    map(p.x(), p.y(), x, y);
    ox = ZrGeometryInt::truncated(x);
    oy = ZrGeometryInt::truncated(y);
}

void ZrTransform::mapPoint(const QPoint &p, QPoint &out) const { mapPoint(p, out.rx(), out.ry()); }

void ZrTransform::mapPointsInplace(std::vector<ZrPoint3d> &points) const
{
    // data() may be null for an empty vector, which the pointer overload accepts.
    mapPointsInplace(points.data(), static_cast<unsigned int>(points.size()));
}

void ZrTransform::mapPointsInplace(ZrPoint3d *points, unsigned int count) const
{
    if (!points)
        return;
    for (unsigned int i = 0; i < count; ++i)
        mapPoint(points[i], points[i]);
}

void ZrTransform::mapVector(const ZrVector3d &v, ZrVector3d &out) const
{
    // The vector takes the same route as a point, so the translation applies to it as well.
    map(v.getX(), v.getY(), out.getXRef(), out.getYRef());
}

void ZrTransform::mapLine(const QLine &line, ZrPoint3d &p1, ZrPoint3d &p2) const
{
    // Widening to QPointF selects the overload that writes doubles, so the mapped ends of an
    // integer line keep their fractions.
    mapPoint(QPointF(line.p1()), p1);
    mapPoint(QPointF(line.p2()), p2);
}

void ZrTransform::mapLine(const QLineF &line, ZrPoint3d &p1, ZrPoint3d &p2) const
{
    mapPoint(line.p1(), p1);
    mapPoint(line.p2(), p2);
}

void ZrTransform::mapLineByType(const double *in, double *out, bool round) const
{
    // The type decides how much of the matrix is used: 0 needs none of it, 5 needs all nine
    // elements, and the others need the six without w.
    switch (getType()) {
    case 0:
        // The values pass through exactly, and round has no effect in this case.
        for (int i = 0; i < 4; ++i)
            out[i] = in[i];
        break;
    case 5:
        (round ? kLineRoutines.projectRound : kLineRoutines.project)(m_m, in, out);
        break;
    default:
        (round ? kLineRoutines.affineRound : kLineRoutines.affine)(m_m, in, out);
    }
}

void ZrTransform::mapLinePoints(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA, ZrPoint2d &outB,
                                bool round) const
{
    // Both ends are copied before anything is written, so the outputs may be the same objects as
    // the inputs, even crosswise.
    const double in[4] = {a.getX(), a.getY(), b.getX(), b.getY()};
    double out[4];
    mapLineByType(in, out, round);
    outA.set(out[0], out[1]);
    outB.set(out[2], out[3]);
}

void ZrTransform::mapLine(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA, ZrPoint2d &outB) const
{
    mapLinePoints(a, b, outA, outB, false);
}

void ZrTransform::mapLine(const ZrPoint3d &a, const ZrPoint3d &b, ZrPoint3d &outA, ZrPoint3d &outB) const
{
    // The ends are handled as ZrPoint2d references, so z takes no part in the mapping.
    mapLinePoints(a, b, outA, outB, false);
}

void ZrTransform::mapLineAndRoundToClosest(const ZrPoint2d &a, const ZrPoint2d &b, ZrPoint2d &outA,
                                           ZrPoint2d &outB) const
{
    mapLinePoints(a, b, outA, outB, true);
}

void ZrTransform::mapLineAndRoundToClosest(const ZrPoint3d &a, const ZrPoint3d &b, ZrPoint3d &outA,
                                           ZrPoint3d &outB) const
{
    mapLinePoints(a, b, outA, outB, true);
}

void ZrTransform::mapLine(const QLine &line, ZrLine3d &out) const
{
    // Writes straight into the two ends of out through their references.
    mapLine(line, out.getRefPosition1(), out.getRefPosition2());
}

void ZrTransform::mapLine(const QLineF &line, ZrLine3d &out) const
{
    mapLine(line, out.getRefPosition1(), out.getRefPosition2());
}

void ZrTransform::mapLine(const ZrLine3d &line, ZrLine3d &out) const
{
    mapLinePoints(line.getPosition1(), line.getPosition2(), out.getRefPosition1(), out.getRefPosition2(), false);
}

void ZrTransform::mapLineAndRoundToClosest(const ZrLine3d &line, ZrLine3d &out) const
{
    mapLinePoints(line.getPosition1(), line.getPosition2(), out.getRefPosition1(), out.getRefPosition2(), true);
}

void ZrTransform::mapRect(double x, double y, double width, double height, double &x1, double &y1, double &x2,
                          double &y2, double &x3, double &y3, double &x4, double &y4) const
{
    // The corners run around the outline, down the y side first: x 1, y 2, width 10, height 5 maps
    // (1, 2), (1, 7), (11, 7), (11, 2). Each is mapped by itself, since the result need not stay a
    // rectangle with upright sides.
    map(x, y, x1, y1);
    map(x, y + height, x2, y2);
    map(x + width, y + height, x3, y3);
    map(x + width, y, x4, y4);
}

void ZrTransform::mapRect(const ZrPoint3d &position, const ZrDimension &size, ZrPoint3d &p1, ZrPoint3d &p2,
                          ZrPoint3d &p3, ZrPoint3d &p4) const
{
    mapRect(position.getX(), position.getY(), size.getWidth(), size.getHeight(), p1.getRefX(), p1.getRefY(),
            p2.getRefX(), p2.getRefY(), p3.getRefX(), p3.getRefY(), p4.getRefX(), p4.getRefY());
}

void ZrTransform::mapRect(const ZrRectangle &rectangle, ZrPoint3d &p1, ZrPoint3d &p2, ZrPoint3d &p3,
                          ZrPoint3d &p4) const
{
    mapRect(rectangle.getPosition(), rectangle.getSize(), p1, p2, p3, p4);
}

void ZrTransform::mapRadius(double radius, double &rx, double &ry) const
{
    // Measures how far a point at the radius on each axis ends up from the mapped origin, which
    // cancels the translation. A scale of (2, 3) turns radius 10 into 20 and 30.
    ZrPoint2d p0, px, py;
    mapPoint(ZrPoint2d(0, 0), p0);
    mapPoint(ZrPoint2d(radius, 0), px);
    mapPoint(ZrPoint2d(0, radius), py);
    rx = p0.distanceToEuclidean(px);
    ry = p0.distanceToEuclidean(py);
}

void ZrTransform::mapFontSize(double size, double &out) const { out = ZrTransformCommon::fontSize(*this, size); }

void ZrTransform::mapRotation(const ZrRotation &in, ZrRotation &out) const
{
    ZrScale s;
    ZrRotation r;
    calcScaleAndRotation(s, r);
    out = ZrTransformCommon::mappedRotation(in, s, r);
}

void ZrTransform::mapRotations(const ZrRotation &in1, const ZrRotation &in2, ZrRotation &out1, ZrRotation &out2) const
{
    ZrScale s;
    ZrRotation r;
    // One decomposition serves both angles. out1 must not be the same object as in2, because it is
    // written before in2 is read.
    calcScaleAndRotation(s, r);
    out1 = ZrTransformCommon::mappedRotation(in1, s, r);
    out2 = ZrTransformCommon::mappedRotation(in2, s, r);
}

ZrTransformF ZrTransform::toTransformF() const
{
    const double *m = m_m;
    // The nine elements are narrowed to float one by one; m_flags is not handed over.
    return ZrTransformF(float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5]), float(m[6]),
                        float(m[7]), float(m[8]));
}

QString ZrTransform::toString() const { return ZrTransformCommon::text("ZrTransform", getType(), m_m); }

// Runs the line routines on two sample transforms, then times the rounding affine pair and logs
// the results.
void ZrTransform::Test()
{
    ZrTransform a;
    a.translate(44, 33).scale(0.5, 0.4).rotateDegrees(17);
    ZrTransform b;
    b.translate(55, 66).scale(1.5, 1.4).rotateDegrees(66);
    a *= ZrTransform().rotateDegrees(2);
    b *= ZrTransform().rotateDegrees(2);
    const double in[4] = {1000, 800, 1200, 750};
    double out[4];
    // Each usable routine runs on both transforms whatever their type, bypassing the choice in
    // mapLineByType(). out is overwritten by every call and not compared.
    for (const ZrTransform *t : {&a, &b}) {
        for (LineRoutine routine : {kAvx.affine, kAvx.affineRound, kAvx.project, kAvx.projectRound, kPlain.affine,
                                    kPlain.affineRound, kPlain.project, kPlain.projectRound}) {
            if (routine == kAvx.affine || routine == kAvx.affineRound || routine == kAvx.project ||
                routine == kAvx.projectRound) {
                // Calling an AVX routine on a processor without it would raise an illegal
                // instruction, so those entries are passed over.
                if (!ZrInstructionSetPrivate::avxUsable())
                    continue;
            }
            routine(t->m_m, in, out);
        }
    }
    double time1 = 0, time2 = 0;
    const double time3 = 0;
    // With a billion calls, a cost of 1 ns per call adds up to about one second.
    const long long calls = 1000000000LL;
    ZrHighResTimer timer;
    if (ZrInstructionSetPrivate::avxUsable()) {
        timer.start();
        for (long long i = 0; i < calls; ++i)
            kAvx.affineRound(a.m_m, in, out);
        time1 += timer.stop(false);
    }
    timer.start();
    for (long long i = 0; i < calls; ++i)
        kPlain.affineRound(a.m_m, in, out);
    time2 += timer.stop(false);
    // Time1 stays 0 where AVX is not usable, and Time3 is a constant 0 with no measurement behind
    // it.
    qDebug().noquote() << QStringLiteral("Time1: %1").arg(time1);
    qDebug().noquote() << QStringLiteral("Time2: %1").arg(time2);
    qDebug().noquote() << QStringLiteral("Time3: %1").arg(time3);
}
