/*
 * Does the quaternion work that needs more than a one-line formula: the product, the vector
 * conversions, and building a rotation from angles, an axis, a matrix or two other rotations.
 * Three basis axes are turned into a matrix first, and loose axis components into a vector, so
 * each formula exists once. The angle and axis-angle builders normalize their result; the matrix
 * and interpolation builders return what the formulas give, so the length there depends on the
 * input.
 */
#include "ZrQuaternion.h"

#include "ZrMathUtilities.h"
#include "ZrVector3d.h"
#include "ZrVector4d.h"
#include "ZrVectorMath_p.h"

ZrQuaternion::ZrQuaternion(const ZrVector4d &v) : m_x(v.getX()), m_y(v.getY()), m_z(v.getZ()), m_w(v.getW()) {}

ZrQuaternion ZrQuaternion::operator*(const ZrQuaternion &b) const
{
    return {m_w * b.m_x + m_x * b.m_w + m_y * b.m_z - m_z * b.m_y, m_w * b.m_y + m_y * b.m_w + m_z * b.m_x - m_x * b.m_z,
            m_w * b.m_z + m_z * b.m_w + m_x * b.m_y - m_y * b.m_x, m_w * b.m_w - m_x * b.m_x - m_y * b.m_y - m_z * b.m_z};
}

double ZrQuaternion::length() const { return ZrMathUtilities::sqrt(lengthSq()); }
ZrQuaternion ZrQuaternion::normalized() const { return ZrVectorMath::normalized(*this, lengthSq()); }
ZrVector3d ZrQuaternion::toVector3d() const { return ZrVector3d(m_x, m_y, m_z); }
ZrVector4d ZrQuaternion::toVector4d() const { return ZrVector4d(m_x, m_y, m_z, m_w); }

ZrQuaternion ZrQuaternion::fromAngles(double a, double b, double c)
{
    using ZrMathUtilities::cos;
    using ZrMathUtilities::sin;
    const double sa = sin(a / 2), ca = cos(a / 2);
    const double sb = sin(b / 2), cb = cos(b / 2);
    const double sc = sin(c / 2), cc = cos(c / 2);
    // This is the turn about y times the turn about z times the turn about x, so under q * v *
    // conjugate x acts first, then z, then y.
    return ZrQuaternion(cb * cc * sa + sb * sc * ca, sb * cc * ca + cb * sc * sa, cb * sc * ca - sb * cc * sa,
                        cb * cc * ca - sb * sc * sa)
        .normalized();
}

ZrQuaternion ZrQuaternion::fromAxisAndAngle(const ZrVector3d &axis, double degree)
{
    // Half the angle, in radians: 90 degrees about z gives h = 0.785 and the result (0, 0, 0.707,
    // 0.707).
    const double h = degree * 0.5 * ZrMathUtilities::kPi / 180;
    const ZrVector3d n = axis.normalized();
    const double s = ZrMathUtilities::sin(h);
    return ZrQuaternion(n.getX() * s, n.getY() * s, n.getZ() * s, ZrMathUtilities::cos(h)).normalized();
}

ZrQuaternion ZrQuaternion::fromAxisAndAngle(double x, double y, double z, double degree)
{
    return fromAxisAndAngle(ZrVector3d(x, y, z), degree);
}

ZrQuaternion ZrQuaternion::fromAxis(const ZrVector3d &xAxis, const ZrVector3d &yAxis, const ZrVector3d &zAxis)
{
    // The axes become the columns of the matrix, so each row of arguments gathers one coordinate
    // from all three.
    return fromRotationMatrix(xAxis.getX(), yAxis.getX(), zAxis.getX(), xAxis.getY(), yAxis.getY(), zAxis.getY(),
                              xAxis.getZ(), yAxis.getZ(), zAxis.getZ());
}

ZrQuaternion ZrQuaternion::fromRotationMatrix(double m00, double m01, double m02, double m10, double m11, double m12,
                                              double m20, double m21, double m22)
{
    using ZrMathUtilities::sqrt;
    // For a rotation matrix the chosen branch solves for a component of size 0.5 or more, so r is
    // at least 1 and the division stays well conditioned. Identity has t = 3, r = 2 and w = 1.
    const double t = m00 + m11 + m22;
    if (t >= 0) {
        const double r = sqrt(t + 1);
        const double f = 0.5 / r;
        return {(m21 - m12) * f, (m02 - m20) * f, (m10 - m01) * f, r / 2};
    }
    // A half turn about x has the diagonal 1, -1, -1, so t = -1 and this branch gives r = 2 and x
    // = 1.
    if (m00 > m11 && m00 > m22) {
        const double r = sqrt(m00 + 1 - m11 - m22);
        const double f = 0.5 / r;
        return {r / 2, (m01 + m10) * f, (m02 + m20) * f, (m21 - m12) * f};
    }
    if (m11 > m22) {
        const double r = sqrt(m11 + 1 - m00 - m22);
        const double f = 0.5 / r;
        return {(m01 + m10) * f, r / 2, (m12 + m21) * f, (m02 - m20) * f};
    }
    const double r = sqrt(m22 + 1 - m00 - m11);
    const double f = 0.5 / r;
    return {(m02 + m20) * f, (m12 + m21) * f, r / 2, (m10 - m01) * f};
}

ZrQuaternion ZrQuaternion::fromInterpolation(const ZrQuaternion &a, const ZrQuaternion &b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    ZrQuaternion b2 = b;
    double c = a.dot(b);
    // b and its negative are the same rotation, so flipping the copy changes only which way round
    // the path goes.
    if (c < 0) {
        b2.negate();
        c = -c;
    }
    // These linear weights stay in use when the inputs nearly coincide, where sin(theta) nears 0,
    // or when longer inputs push c above 1, where acos has no value.
    double k0 = 1 - t;
    double k1 = t;
    if (1 - c > 1e-7) {
        const double theta = ZrMathUtilities::acos(c);
        const double s = ZrMathUtilities::sin(theta);
        if (s > 1e-7) {
            k0 = ZrMathUtilities::sin((1 - t) * theta) / s;
            k1 = ZrMathUtilities::sin(t * theta) / s;
        }
    }
    return a * k0 + b2 * k1;
}
