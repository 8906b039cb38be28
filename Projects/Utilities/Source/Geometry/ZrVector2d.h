/*
 * Defines the double-precision two-component vector, with inline arithmetic and out-of-line
 * conversions to rotation, point and other vector types. Its interface differs from ZrVector2F in
 * places that matter when code is moved between them: the constants are static objects, abs()
 * returns a copy, and toPoint() takes a z because it yields a 3D point.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

class ZrPoint3d;
class ZrRotation;
class ZrVector2F;
class ZrVector3d;
// The fixed underlying type allows the enum to be declared without its values. It must match the
// type in the enum's definition, or the two declarations conflict.
enum ZrParallelity : int;

class ZRUTILITIES_EXPORT ZrVector2d
{
public:
    ZrVector2d() = default;
    ZrVector2d(double x, double y) : m_x(x), m_y(y) {}

    // These are objects, not functions as in ZrVector2F. A static initialiser in another source
    // file should not count on them being set already, since the order across source files is not
    // fixed.
    static const ZrVector2d ZERO;
    static const ZrVector2d UNIT_X;
    static const ZrVector2d UNIT_Y;
    static const ZrVector2d UNIT_XY;

    // Sine first, cosine second, although the cosine becomes x: fromAngleSinCos(1, 0) gives (0,
    // 1).
    static ZrVector2d fromAngleSinCos(double sin, double cos) { return ZrVector2d(cos, sin); }

    static ZrVector2d fromAngle(const ZrRotation &rotation);
    static ZrVector2d fromAngleInDegree(double degree);
    static ZrVector2d fromAngleInRadian(double radian);
    ZrRotation angle() const;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double &getXRef() { return m_x; }
    double &getYRef() { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void setXY(double x, double y) { m_x = x, m_y = y; }
    void zero() { m_x = m_y = 0; }

    ZrVector3d toVector3d(double z) const;
    ZrVector2F toVector2F() const;
    ZrPoint3d toPoint(double z) const;

    bool operator==(const ZrVector2d &o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const ZrVector2d &o) const { return !(*this == o); }
    ZrVector2d operator+(const ZrVector2d &o) const { return ZrVector2d(m_x + o.m_x, m_y + o.m_y); }
    ZrVector2d operator-(const ZrVector2d &o) const { return ZrVector2d(m_x - o.m_x, m_y - o.m_y); }
    // Works per component; use dot() for the scalar product.
    ZrVector2d operator*(const ZrVector2d &o) const { return ZrVector2d(m_x * o.m_x, m_y * o.m_y); }
    ZrVector2d operator/(const ZrVector2d &o) const { return ZrVector2d(m_x / o.m_x, m_y / o.m_y); }
    ZrVector2d &operator+=(const ZrVector2d &o) { return *this = *this + o; }
    ZrVector2d &operator-=(const ZrVector2d &o) { return *this = *this - o; }
    ZrVector2d &operator*=(const ZrVector2d &o) { return *this = *this * o; }
    ZrVector2d &operator/=(const ZrVector2d &o) { return *this = *this / o; }
    ZrVector2d operator*(double s) const { return ZrVector2d(m_x * s, m_y * s); }
    // Scales by 1 / s, so dividing by 0 yields infinities, or NaN where a component is 0.
    ZrVector2d operator/(double s) const { return *this * (1 / s); }
    ZrVector2d &operator*=(double s) { return *this = *this * s; }
    ZrVector2d &operator/=(double s) { return *this = *this / s; }

    double dot(const ZrVector2d &o) const { return m_x * o.m_x + m_y * o.m_y; }
    double lengthSq() const { return m_x * m_x + m_y * m_y; }
    double length() const { return ZrMathUtilities::sqrt(lengthSq()); }
    double distanceSq(const ZrVector2d &o) const { return (*this - o).lengthSq(); }
    double distance(const ZrVector2d &o) const { return ZrMathUtilities::sqrt(distanceSq(o)); }
    void normalize();
    ZrVector2d normalized() const;
    void negate() { m_x = -m_x, m_y = -m_y; }
    ZrVector2d negated() const { return ZrVector2d(-m_x, -m_y); }
    // A copy; the vector itself is unchanged.
    ZrVector2d abs() const { return ZrVector2d(std::fabs(m_x), std::fabs(m_y)); }
    double angleInRadian() const { return ZrMathUtilities::atan2(m_y, m_x); }
    double angleInDegree() const { return ZrMathUtilities::toDegree(angleInRadian()); }
    double angleBetweenInRadian(const ZrVector2d &o) const;
    // Turns (1, 0) into (0, -1), which is counter-clockwise when y points down and clockwise when
    // y points up. The CW function below is its exact inverse: applying both returns (x, y).
    ZrVector2d rotated90DegreeZAxisCCW() const { return ZrVector2d(m_y, -m_x); }
    ZrVector2d rotated90DegreeZAxisCW() const { return ZrVector2d(-m_y, m_x); }

    // The tolerance is an angle, and the lengths of the two vectors do not matter because both are
    // normalised first.
    ZrParallelity getIsParallelTo(const ZrVector2d &other, const ZrRotation &tolerance) const;

private:
    double m_x = 0;
    double m_y = 0;
};
