/*
 * Defines a two-component float vector whose arithmetic is inline and whose conversions to other
 * geometry types are left to the source file. Operations come in pairs: a verb such as normalize()
 * changes the vector by assigning the result of its const partner, here normalized(). Lengths and
 * distances are built on dot(), with the Sq forms skipping the square root for comparisons.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

class QString;
class ZrTransformF;
class ZrPoint2F;
class ZrRotationF;
class ZrScale2F;
class ZrVector2d;
class ZrVector3F;

class ZRUTILITIES_EXPORT ZrVector2F
{
public:
    ZrVector2F() = default;
    ZrVector2F(float x, float y) : m_x(x), m_y(y) {}

    static ZrVector2F ZERO() { return {0, 0}; }
    static ZrVector2F UNIT_X() { return {1, 0}; }
    static ZrVector2F UNIT_Y() { return {0, 1}; }
    static ZrVector2F UNIT_XY() { return {1, 1}; }

    /* The sine comes first in the parameters but lands in y: FromAngleSinCos(0, 1) gives (1, 0). */
    static ZrVector2F FromAngleSinCos(float sin, float cos) { return {cos, sin}; }

    static ZrVector2F FromAngle(const ZrRotationF &rotation);
    static ZrVector2F FromAngleInDegree(float degree);
    static ZrVector2F FromAngleInRadian(float radian);
    ZrRotationF angle() const;

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float &getXRef() { return m_x; }
    float &getYRef() { return m_y; }
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setXY(float x, float y) { m_x = x, m_y = y; }
    void zero() { m_x = m_y = 0; }

    ZrVector2d toVector2d() const;
    ZrVector3F toVector3F(float z) const;
    ZrPoint2F toPoint() const;

    /* Exact comparison without tolerance, so results of different calculations may differ by
       rounding, and a NaN component makes a vector unequal to itself. */
    bool operator==(const ZrVector2F &o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const ZrVector2F &o) const { return !(*this == o); }
    ZrVector2F operator+(const ZrVector2F &o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    ZrVector2F operator-(const ZrVector2F &o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    /* Multiplies component by component: (2, 3) * (4, 5) is (8, 15). The scalar product is dot(). */
    ZrVector2F operator*(const ZrVector2F &o) const { return {m_x * o.m_x, m_y * o.m_y}; }
    /* A zero component in the divisor gives infinity or NaN in that component; nothing is checked. */
    ZrVector2F operator/(const ZrVector2F &o) const { return {m_x / o.m_x, m_y / o.m_y}; }
    /* The compound operators compute the full result before assigning it, so the operand may be
       the vector itself, as in v /= v. */
    ZrVector2F &operator+=(const ZrVector2F &o) { return *this = *this + o; }
    ZrVector2F &operator-=(const ZrVector2F &o) { return *this = *this - o; }
    ZrVector2F &operator*=(const ZrVector2F &o) { return *this = *this * o; }
    ZrVector2F &operator/=(const ZrVector2F &o) { return *this = *this / o; }
    ZrVector2F operator*(float s) const { return {m_x * s, m_y * s}; }
    /* Multiplies by the reciprocal, which can differ from a true division in the last bit. With s
       equal to 0 the reciprocal is infinite, and a zero component then becomes NaN. */
    ZrVector2F operator/(float s) const { return *this * (1 / s); }
    ZrVector2F &operator*=(float s) { return *this = *this * s; }
    ZrVector2F &operator/=(float s) { return *this = *this / s; }
    ZrVector2F operator-() const { return {-m_x, -m_y}; }

    float dot(const ZrVector2F &o) const { return m_x * o.m_x + m_y * o.m_y; }
    float lengthSq() const { return dot(*this); }
    /* For (3, 4) the squared length is 25 and the length 5. Squaring can overflow to infinity for
       very large components. */
    float length() const { return ZrMathUtilities::sqrt(lengthSq()); }
    float distanceSq(const ZrVector2F &o) const { return (*this - o).lengthSq(); }
    float distance(const ZrVector2F &o) const { return ZrMathUtilities::sqrt(distanceSq(o)); }
    void normalize() { *this = normalized(); }
    ZrVector2F normalized() const;
    void negate() { *this = -*this; }
    ZrVector2F negated() const { return -*this; }
    /* Changes this vector, unlike ZrVector2d::abs(), which returns a copy. The copying form here
       is absed(). */
    void abs() { *this = absed(); }
    ZrVector2F absed() const { return {std::fabs(m_x), std::fabs(m_y)}; }
    /* The y component goes first, following the atan2 convention, so the signs of both components
       select the quadrant. */
    float angleInRadian() const { return ZrMathUtilities::atan2(m_y, m_x); }
    float angleInDegree() const { return ZrMathUtilities::toDegree(angleInRadian()); }
    float angleBetweenInRadian(const ZrVector2F &o) const;
    void scale(const ZrVector2F &s) { *this *= s; }
    void scale(float x, float y) { *this *= ZrVector2F(x, y); }
    void scale(const ZrScale2F &s);
    ZrVector2F scaled(const ZrVector2F &s) const { return *this * s; }
    ZrVector2F scaled(float x, float y) const { return *this * ZrVector2F(x, y); }
    ZrVector2F scaled(const ZrScale2F &s) const;

    ZrVector2F &transform(const ZrTransformF &transform);
    ZrVector2F transformed(const ZrTransformF &transform) const;

    QString toString() const;

private:
    float m_x = 0;
    float m_y = 0;
};
