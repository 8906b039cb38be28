/*
 * Binds the shared transform algorithms to single-precision elements and to the float point,
 * vector, scale and rotation types. Most overloads unpack their arguments and end in one scalar
 * call, which hands the object to the templates. Edits change the object and return it for
 * chaining, and each translate, scale or rotate call acts on points before the steps already
 * present. Mapping goes through the scalar mapPoint, and the decomposition into scale and rotation
 * is itself computed from mapped points.
 */
#include "ZrTransformF.h"
#include "ZrRectangle2F.h"

#include "ZrPoint2F.h"
#include "ZrPoint3F.h"
#include "ZrRotationF.h"
#include "ZrScale2F.h"
#include "ZrScale3F.h"
#include "ZrTransform.h"
#include "ZrTransformAlgorithms_p.h"
#include "ZrTransformCommon_p.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

using Algo = ZrTransformAlgorithms;

namespace {
// These are handed to changeAll and changedAll as the operation for a single element, with the
// scalar as second argument.
const auto kTimes = [](float v, float k) { return v * k; };
const auto kPlus = [](float v, float k) { return v + k; };
const auto kMinus = [](float v, float k) { return v - k; };
} // namespace

// Nothing is known about arbitrary elements, so the dirty type starts at 5, the highest, and the
// first query runs the full set of tests.
ZrTransformF::ZrTransformF(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32,
                           float m33)
    : m_m{m11, m12, m13, m21, m22, m23, m31, m32, m33}, m_type(0), m_dirty(5)
{
}

ZrTransformF::ZrTransformF(const ZrPoint2F &position, const ZrScale2F &scale, const ZrRotationF &rotation)
{
    // The calls stand in reverse order of their effect, because each one puts its step before the
    // others. With position (10, 0), a quarter turn and scale 2, the point (1, 0) becomes (2, 0),
    // then (0, 2), then (10, 2).
    translate(position.getX(), position.getY());
    rotate(rotation);
    // The parameter hides the member function of the same name, so the call needs this->.
    this->scale(scale.getScaleX(), scale.getScaleY());
}

ZrTransformF::ZrTransformF(const ZrPoint3F &position, const ZrScale3F &scale, const ZrRotationF &rotation)
    : ZrTransformF(position.toPoint2F(), scale.toScale2F(), rotation)
{
}

ZrTransformF ZrTransformF::Scaling(float sx, float sy) { return ZrTransformF().scale(sx, sy); }
ZrTransformF ZrTransformF::Scaling(const ZrScale2F &s) { return ZrTransformF().scale(s); }
ZrTransformF ZrTransformF::Scaling(const ZrScale3F &s) { return ZrTransformF().scale(s); }
ZrTransformF ZrTransformF::Translating(const ZrPoint2F &p) { return ZrTransformF().translate(p); }
ZrTransformF ZrTransformF::Translating(const ZrPoint3F &p) { return ZrTransformF().translate(p); }
ZrTransformF ZrTransformF::Translating(const ZrVector2F &v) { return ZrTransformF().translate(v); }
ZrTransformF ZrTransformF::Translating(const ZrVector3F &v) { return ZrTransformF().translate(v); }

// Assigning a fresh object resets the elements and the type information together.
ZrTransformF &ZrTransformF::setIdentity() { return *this = ZrTransformF(); }
// Const for the caller, yet it may store a newly found type in the object.
int ZrTransformF::getType() const { return Algo::classify(*this); }
float ZrTransformF::getDeterminant() const { return Algo::determinant(*this); }
ZrTransformF ZrTransformF::adjoint() const { return Algo::adjoint(*this); }
ZrTransformF ZrTransformF::inverted(bool *invertible) const { return Algo::inverted(*this, invertible); }
bool ZrTransformF::isInvertible() const { return !ZrMathUtilities::fuzzyIsNull(getDeterminant()); }

void ZrTransformF::getTransformFlags(bool &projecting, bool &shearing, bool &rotating, bool &scaling,
                                    bool &scalingUniformly, bool &translating) const
{
    // The type is settled before the call. The tolerance applies to the measured scale and
    // rotation, whereas the offsets are compared with exactly 0.
    ZrTransformCommon::flags<ZrScale2F, ZrRotationF>(*this, getType(), m_m[6], m_m[7], float(1e-6f), projecting, shearing,
                                          rotating, scaling, scalingUniformly, translating);
}

bool ZrTransformF::isObjectTransformable(bool project, bool shear, bool rotate, bool scale, bool uniformScale,
                                        bool translate) const
{
    return ZrTransformCommon::objectTransformable(*this, project, shear, rotate, scale, uniformScale, translate);
}

bool ZrTransformF::isObjectTransformable(unsigned int flags) const
{
    return ZrTransformCommon::transformableByBits(*this, flags);
}

void ZrTransformF::calcScaleAndRotation(ZrScale2F &scale, ZrRotationF &rotation) const
{
    // Measures the transform by its effect on the unit square. The image of (1, 0) seen from the
    // image of the origin gives the angle; turning the image of (1, 1) back by that angle around
    // the same origin leaves the two factors. For scale (2, 3) followed by a quarter turn, p1 =
    // (0, 2) gives 90 degrees, and p2 = (-3, 2) turns back to (2, 3).
    ZrPoint2F p0, p1, p2;
    mapPoint(0, 0, p0);
    mapPoint(1, 0, p1);
    mapPoint(1, 1, p2);
    rotation = ZrRotationF::FromRadian((p1 - p0).angleInRadian());
    // Subtracting p0 removes the offset from the factors. Shear is not separated out: with m21 =
    // 0.5 and the rest as in the identity, p2 is (1.5, 1), so the x factor reads 1.5.
    const ZrVector2F q = p2.rotated(rotation.inverted(), p0) - p0;
    scale = ZrScale2F(q.getX(), q.getY());
}

ZrTransformF &ZrTransformF::translate(float dx, float dy)
{
    Algo::translate(*this, dx, dy);
    return *this;
}

ZrTransformF &ZrTransformF::translate(const ZrPoint2F &p) { return translate(p.getX(), p.getY()); }
ZrTransformF &ZrTransformF::translate(const ZrPoint3F &p) { return translate(p.getX(), p.getY()); }
ZrTransformF &ZrTransformF::translate(const ZrVector2F &v) { return translate(v.getX(), v.getY()); }
ZrTransformF &ZrTransformF::translate(const ZrVector3F &v) { return translate(v.getX(), v.getY()); }

ZrTransformF &ZrTransformF::scale(float sx, float sy)
{
    Algo::scale(*this, sx, sy);
    return *this;
}

ZrTransformF &ZrTransformF::scale(const ZrScale2F &s) { return scale(s.getScaleX(), s.getScaleY()); }
ZrTransformF &ZrTransformF::scale(const ZrScale3F &s) { return scale(s.getScaleX(), s.getScaleY()); }

ZrTransformF &ZrTransformF::rotateRadians(float radian)
{
    Algo::rotate(*this, radian);
    return *this;
}

ZrTransformF &ZrTransformF::rotate(const ZrRotationF &rotation) { return rotateRadians(rotation.getRadian()); }
ZrTransformF &ZrTransformF::rotateDegrees(float degree) { return rotateRadians(ZrMathUtilities::toRadian(degree)); }

ZrTransformF ZrTransformF::rotated(const ZrRotationF &rotation) const
{
    ZrTransformF t(*this);
    // A rotation within the tolerance is skipped, so the copy keeps its exact elements and its
    // known type.
    if (rotation.getIsRotating(1e-6f))
        t.rotate(rotation);
    return t;
}

ZrTransformF &ZrTransformF::operator*=(const ZrTransformF &o)
{
    Algo::compose(*this, o);
    return *this;
}

// Works on a copy, and points pass through the left operand first. Translating by 3 times scaling
// by 2 takes x = 1 to 8; the other order gives 5.
ZrTransformF ZrTransformF::operator*(const ZrTransformF &o) const { return ZrTransformF(*this) *= o; }

ZrTransformF &ZrTransformF::operator*=(float k)
{
    Algo::changeAll(*this, k, 1.0f, kTimes);
    return *this;
}

// A zero divisor leaves the transform unchanged. Otherwise it multiplies by the reciprocal, so
// results can differ from true division in the last digit.
ZrTransformF &ZrTransformF::operator/=(float k) { return k == 0 ? *this : *this *= 1 / k; }

ZrTransformF &ZrTransformF::operator+=(float k)
{
    // The scalar is added to all nine elements, m33 included, so this is not a move; use translate
    // for that.
    Algo::changeAll(*this, k, 0.0f, kPlus);
    return *this;
}

ZrTransformF &ZrTransformF::operator-=(float k)
{
    Algo::changeAll(*this, k, 0.0f, kMinus);
    return *this;
}

// The scalar operators build a new transform from the changed elements instead of copying and
// editing, and a neutral scalar returns an equal copy.
ZrTransformF ZrTransformF::operator*(float k) const { return Algo::changedAll(*this, k, 1.0f, kTimes); }
ZrTransformF ZrTransformF::operator/(float k) const { return k == 0 ? *this : *this * (1 / k); }
ZrTransformF ZrTransformF::operator+(float k) const { return Algo::changedAll(*this, k, 0.0f, kPlus); }
ZrTransformF ZrTransformF::operator-(float k) const { return Algo::changedAll(*this, k, 0.0f, kMinus); }
bool ZrTransformF::operator==(const ZrTransformF &o) const { return Algo::equal(*this, o); }

void ZrTransformF::mapPoint(float x, float y, float &ox, float &oy) const { Algo::map(*this, x, y, ox, oy); }
void ZrTransformF::mapPoint(float x, float y, ZrPoint2F &out) const { mapPoint(x, y, out.getXRef(), out.getYRef()); }
// Writes x and y only, so the z of the output point keeps whatever value it had. The overload that
// takes a ZrPoint3F carries the input's z across instead.
void ZrTransformF::mapPoint(float x, float y, ZrPoint3F &out) const { mapPoint(x, y, out.getXRef(), out.getYRef()); }
void ZrTransformF::mapPoint(const ZrPoint2F &p, float &ox, float &oy) const { mapPoint(p.getX(), p.getY(), ox, oy); }
void ZrTransformF::mapPoint(const ZrPoint2F &p, ZrPoint2F &out) const { mapPoint(p.getX(), p.getY(), out); }
void ZrTransformF::mapPoint(const ZrPoint3F &p, float &ox, float &oy) const { mapPoint(p.getX(), p.getY(), ox, oy); }

void ZrTransformF::mapPoint(const ZrPoint3F &p, ZrPoint3F &out) const
{
    const float z = p.getZ();
    mapPoint(p.getX(), p.getY(), out);
    out.setZ(z);
}

void ZrTransformF::mapPointsInplace(std::vector<ZrPoint2F> &points) const
{
    mapPointsInplace(points.data(), static_cast<unsigned int>(points.size()));
}

void ZrTransformF::mapPointsInplace(ZrPoint2F *points, unsigned int count) const
{
    // A null array is skipped whatever the count. Input and output are the same point, which works
    // because the coordinates are passed on by value. The first point settles the type and the
    // others reuse it.
    for (unsigned int i = 0; points && i < count; ++i)
        mapPoint(points[i], points[i]);
}

void ZrTransformF::mapPointsInplace(std::vector<ZrPoint3F> &points) const
{
    mapPointsInplace(points.data(), static_cast<unsigned int>(points.size()));
}

void ZrTransformF::mapPointsInplace(ZrPoint3F *points, unsigned int count) const
{
    for (unsigned int i = 0; points && i < count; ++i)
        mapPoint(points[i], points[i]);
}

void ZrTransformF::mapVector(const ZrVector2F &v, ZrVector2F &out) const
{
    // A vector takes the same path as a point, so the offset is added too: a move by (5, 0) turns
    // the vector (1, 0) into (6, 0).
    mapPoint(v.getX(), v.getY(), out.getXRef(), out.getYRef());
}

void ZrTransformF::mapVector(const ZrVector3F &v, ZrVector3F &out) const
{
    const float z = v.getZ();
    mapPoint(v.getX(), v.getY(), out.getXRef(), out.getYRef());
    out.setZ(z);
}

void ZrTransformF::mapLine(const ZrPoint2F &a, const ZrPoint2F &b, ZrPoint2F &outA, ZrPoint2F &outB) const
{
    // The second end is copied because outA may be the same object as b and is written first. The
    // first end needs no copy, as it is read before anything is written.
    const ZrPoint2F second = b;
    mapPoint(a, outA);
    mapPoint(second, outB);
}

void ZrTransformF::mapLine(const ZrPoint3F &a, const ZrPoint3F &b, ZrPoint3F &outA, ZrPoint3F &outB) const
{
    const ZrPoint3F second = b;
    mapPoint(a, outA);
    mapPoint(second, outB);
}

void ZrTransformF::mapRect(float x, float y, float width, float height, float &x1, float &y1, float &x2, float &y2,
                           float &x3, float &y3, float &x4, float &y4) const
{
    // Outputs follow the source corners, not their place after mapping. A quarter turn of the
    // rectangle at (0, 0) with width 2 and height 1 gives (0, 0), (-1, 0), (-1, 2), (0, 2), so the
    // first corner need not remain the smallest.
    mapPoint(x, y, x1, y1);
    mapPoint(x, y + height, x2, y2);
    mapPoint(x + width, y + height, x3, y3);
    mapPoint(x + width, y, x4, y4);
}

void ZrTransformF::mapRadius(float radius, float &rx, float &ry) const
{
    // Measuring from the mapped origin cancels the offset. With scale (2, 3) and a move by (10,
    // 10), radius 5 gives 10 and 15. A negative radius also gives positive results.
    ZrPoint2F p0, px, py;
    mapPoint(0, 0, p0);
    mapPoint(radius, 0, px);
    mapPoint(0, radius, py);
    rx = p0.distanceTo(px);
    ry = p0.distanceTo(py);
}

void ZrTransformF::mapFontSize(float size, float &out) const { out = ZrTransformCommon::fontSize(*this, size); }

void ZrTransformF::mapRotation(const ZrRotationF &in, ZrRotationF &out) const
{
    ZrScale2F s;
    ZrRotationF r;
    // The parts are found before out is written, so in and out may be the same object.
    calcScaleAndRotation(s, r);
    out = ZrTransformCommon::mappedRotation(in, s, r);
}

void ZrTransformF::mapRotations(const ZrRotationF &in1, const ZrRotationF &in2, ZrRotationF &out1,
                                ZrRotationF &out2) const
{
    ZrScale2F s;
    ZrRotationF r;
    // One decomposition serves both angles, which saves mapping the three test points a second
    // time.
    calcScaleAndRotation(s, r);
    out1 = ZrTransformCommon::mappedRotation(in1, s, r);
    out2 = ZrTransformCommon::mappedRotation(in2, s, r);
}

ZrTransform ZrTransformF::toTransform() const
{
    const float *m = m_m;
    // Each float converts to double without loss. Only the elements are passed on, not the type
    // found here.
    return ZrTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

// The type selects which elements are printed, so near-zero ones that the classification ignores
// don't show up.
QString ZrTransformF::toString() const { return ZrTransformCommon::text("ZrTransformF", getType(), m_m); }

void ZrTransformF::mapRect(const ZrRectangle2F &rectangle, ZrPoint2F &p1, ZrPoint2F &p2, ZrPoint2F &p3,
                           ZrPoint2F &p4) const
{
    // Writes straight into the coordinates of the four points, in the corner order of the scalar
    // overload.
    mapRect(rectangle.getX(), rectangle.getY(), rectangle.getWidth(), rectangle.getHeight(), p1.getXRef(),
            p1.getYRef(), p2.getXRef(), p2.getYRef(), p3.getXRef(), p3.getYRef(), p4.getXRef(), p4.getYRef());
}
