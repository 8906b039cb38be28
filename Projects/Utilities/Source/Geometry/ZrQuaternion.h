/*
 * Holds four doubles and the inline arithmetic on them. The compound operators and in-place forms
 * assign the result of their value-returning twins, so a quaternion may safely be combined with
 * itself. Setters, reference writes, sums and scalings do not renormalize, so a caller that needs
 * unit length calls normalize() afterwards.
 */
#pragma once

#include "ZrUtilitiesExport.h"

class ZrVector3d;
class ZrVector4d;

// A rotation in space; not necessarily of unit length.
class ZRUTILITIES_EXPORT ZrQuaternion
{
public:
    enum Memory { Uninitialized };

    ZrQuaternion() = default;
    // The default member values still apply here, so the object starts as 0, 0, 0, 1.
    explicit ZrQuaternion(Memory) {}
    ZrQuaternion(double x, double y, double z, double w) : m_x(x), m_y(y), m_z(z), m_w(w) {}
    explicit ZrQuaternion(const ZrVector4d &v);

    static const ZrQuaternion IDENTITY;
    static const ZrQuaternion ZERO;
    static const ZrQuaternion DIRECTION_Z;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double getZ() const { return m_z; }
    double getW() const { return m_w; }
    double &getXRef() { return m_x; }
    double &getYRef() { return m_y; }
    double &getZRef() { return m_z; }
    double &getWRef() { return m_w; }
    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }
    void setZ(double v) { m_z = v; }
    void setW(double v) { m_w = v; }
    void setXYZW(double x, double y, double z, double w) { m_x = x, m_y = y, m_z = z, m_w = w; }
    void loadIdentity() { setXYZW(0, 0, 0, 1); }

    // Compares exactly, component by component: q and -q differ here although they describe the
    // same rotation, and a NaN component makes a value unequal to itself.
    bool operator==(const ZrQuaternion &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z && m_w == o.m_w; }
    bool operator!=(const ZrQuaternion &o) const { return !(*this == o); }
    // The Hamilton product this x other.
    ZrQuaternion operator*(const ZrQuaternion &b) const;
    ZrQuaternion &operator*=(const ZrQuaternion &b) { return *this = *this * b; }
    ZrQuaternion operator*(double s) const { return {m_x * s, m_y * s, m_z * s, m_w * s}; }
    ZrQuaternion &operator*=(double s) { return *this = *this * s; }
    // Multiplies by the reciprocal, so dividing the identity by 0 gives NaN in x, y and z and
    // infinity in w.
    ZrQuaternion operator/(double s) const { return *this * (1 / s); }
    ZrQuaternion &operator/=(double s) { return *this = *this / s; }
    ZrQuaternion operator+(const ZrQuaternion &o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z, m_w + o.m_w}; }
    ZrQuaternion operator-(const ZrQuaternion &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z, m_w - o.m_w}; }
    ZrQuaternion &operator+=(const ZrQuaternion &o) { return *this = *this + o; }
    ZrQuaternion &operator-=(const ZrQuaternion &o) { return *this = *this - o; }

    void conjugate() { *this = conjugated(); }
    // Equals the inverse rotation only at unit length: (0, 0, 0, 2) stays as it is, while its
    // inverse has w = 0.5.
    ZrQuaternion conjugated() const { return {-m_x, -m_y, -m_z, m_w}; }
    void negate() { *this = negated(); }
    ZrQuaternion negated() const { return {-m_x, -m_y, -m_z, -m_w}; }
    // For unit quaternions this is the cosine of half the angle between the two rotations; a
    // negative value means that negating one of them gives the shorter arc.
    double dot(const ZrQuaternion &o) const { return m_w * o.m_w + m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    double lengthSq() const { return m_x * m_x + m_y * m_y + m_z * m_z + m_w * m_w; }
    double length() const;
    void normalize() { *this = normalized(); }
    ZrQuaternion normalized() const;
    ZrVector3d toVector3d() const;
    ZrVector4d toVector4d() const;

    // a about x, b about y, c about z, in radians.
    static ZrQuaternion fromAngles(double a, double b, double c);
    // The angle is in degrees, unlike fromAngles; the axis need not be of unit length, as it is
    // normalized first.
    static ZrQuaternion fromAxisAndAngle(const ZrVector3d &axis, double degree);
    static ZrQuaternion fromAxisAndAngle(double x, double y, double z, double degree);
    static ZrQuaternion fromAxis(const ZrVector3d &xAxis, const ZrVector3d &yAxis, const ZrVector3d &zAxis);
    // The first digit is the row and the second the column, for a matrix that multiplies column
    // vectors. The values must form a pure rotation, without scale or mirroring.
    static ZrQuaternion fromRotationMatrix(double m00, double m01, double m02, double m10, double m11, double m12,
                                           double m20, double m21, double m22);
    // Spherical interpolation along the shorter arc.
    static ZrQuaternion fromInterpolation(const ZrQuaternion &a, const ZrQuaternion &b, double t);

private:
    // The defaults form the identity, so a default-constructed object turns nothing.
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    double m_w = 1;
};
