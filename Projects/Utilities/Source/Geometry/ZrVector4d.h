/*
 * Does component-wise arithmetic, lengths and distances on four doubles. All four components are
 * treated alike, so w counts in the dot product and therefore in each length, distance and angle
 * derived from it. The in-place methods assign the result of the operator or const method that
 * does the calculation.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

// The four-component companion of the quaternion.
class ZRUTILITIES_EXPORT ZrVector4d
{
public:
    ZrVector4d() = default;
    ZrVector4d(double x, double y, double z, double w) : m_x(x), m_y(y), m_z(z), m_w(w) {}

    // Only declared here, since the class is not complete yet; the values are set where the
    // constants are defined.
    static const ZrVector4d ZERO;
    static const ZrVector4d UNIT_X;
    static const ZrVector4d UNIT_Y;
    static const ZrVector4d UNIT_Z;
    static const ZrVector4d UNIT_W;
    static const ZrVector4d UNIT_XYZW;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double getZ() const { return m_z; }
    double getW() const { return m_w; }
    // Writes through the reference change this vector directly.
    double &getXRef() { return m_x; }
    double &getYRef() { return m_y; }
    double &getZRef() { return m_z; }
    double &getWRef() { return m_w; }
    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }
    void setZ(double v) { m_z = v; }
    void setW(double v) { m_w = v; }
    void setXYZW(double x, double y, double z, double w) { m_x = x, m_y = y, m_z = z, m_w = w; }
    void zero() { m_x = m_y = m_z = m_w = 0; }

    // Exact comparison; rounding differences make vectors unequal.
    bool operator==(const ZrVector4d &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z && m_w == o.m_w; }
    bool operator!=(const ZrVector4d &o) const { return !(*this == o); }
    ZrVector4d operator+(const ZrVector4d &o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z, m_w + o.m_w}; }
    ZrVector4d operator-(const ZrVector4d &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z, m_w - o.m_w}; }
    ZrVector4d operator*(const ZrVector4d &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z, m_w * o.m_w}; }
    ZrVector4d operator/(const ZrVector4d &o) const { return {m_x / o.m_x, m_y / o.m_y, m_z / o.m_z, m_w / o.m_w}; }
    ZrVector4d &operator+=(const ZrVector4d &o) { return *this = *this + o; }
    ZrVector4d &operator-=(const ZrVector4d &o) { return *this = *this - o; }
    ZrVector4d &operator*=(const ZrVector4d &o) { return *this = *this * o; }
    ZrVector4d &operator/=(const ZrVector4d &o) { return *this = *this / o; }
    ZrVector4d operator*(double s) const { return {m_x * s, m_y * s, m_z * s, m_w * s}; }
    // One division and four multiplications; s = 0 turns zero components into NaN.
    ZrVector4d operator/(double s) const { return *this * (1 / s); }
    ZrVector4d &operator*=(double s) { return *this = *this * s; }
    ZrVector4d &operator/=(double s) { return *this = *this / s; }

    double dot(const ZrVector4d &o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z + m_w * o.m_w; }
    // There is no includeZ switch as in ZrVector3d: (1, 1, 1, 1) gives 4, hence a length of 2.
    double lengthSq() const { return dot(*this); }
    double length() const { return ZrMathUtilities::sqrt(lengthSq()); }
    double distanceSq(const ZrVector4d &o) const { return (*this - o).lengthSq(); }
    double distance(const ZrVector4d &o) const { return ZrMathUtilities::sqrt(distanceSq(o)); }
    void normalize() { *this = normalized(); }
    // A zero vector comes back unchanged, so the result is not guaranteed to have length 1.
    ZrVector4d normalized() const;
    void negate() { *this = negated(); }
    ZrVector4d negated() const { return {-m_x, -m_y, -m_z, -m_w}; }
    // Gives NaN when either vector is zero, because the cosine is then 0 / 0.
    double angleBetweenInRadian(const ZrVector4d &o) const;

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
    // Starts at 0 like the others, so a default-constructed vector is all zeros.
    double m_w = 0;
};
