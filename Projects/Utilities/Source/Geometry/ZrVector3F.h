/*
 * Holds three floats and does the everyday vector arithmetic on them: sums, products, lengths,
 * angles, scaling and clamping. Short operations are inline and build on each other: the compound
 * operators go through the binary ones, and length and distance go through lengthSq. In-place
 * methods such as normalize and clamp assign the result of their const counterpart to the object,
 * so the calculation is written once. The only state is the three components, which no method
 * requires to be normalised or non-zero.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

/* Declared only by name, because this header uses these types just in signatures; code that calls
   those methods must include the full headers. */
class QString;
class ZrTransformF;
class ZrPoint3F;
class ZrRotationF;
class ZrScale3F;
class ZrVector2F;
class ZrVector3d;

class ZRUTILITIES_EXPORT ZrVector3F
{
public:
    /* Gives the zero vector, through the initialisers on the members below. */
    ZrVector3F() = default;
    ZrVector3F(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    /* The constants are functions returning a fresh value, so they can be used during static
       initialisation without depending on its order. */
    static ZrVector3F ZERO() { return {0, 0, 0}; }
    static ZrVector3F ONE() { return {1, 1, 1}; }
    static ZrVector3F UNIT_X() { return {1, 0, 0}; }
    static ZrVector3F UNIT_Y() { return {0, 1, 0}; }
    static ZrVector3F UNIT_Z() { return {0, 0, 1}; }
    /* The combined constants are not of unit length: this one measures about 1.414, and UNIT_XYZ,
       which equals ONE, about 1.732. */
    static ZrVector3F UNIT_XY() { return {1, 1, 0}; }
    static ZrVector3F UNIT_XZ() { return {1, 0, 1}; }
    static ZrVector3F UNIT_YZ() { return {0, 1, 1}; }
    static ZrVector3F UNIT_XYZ() { return {1, 1, 1}; }

    /* Takes the sine first, but stores the cosine in x: sin = 1 and cos = 0 give (0, 1, 0). */
    static ZrVector3F FromAngleSinCos(float sin, float cos) { return {cos, sin, 0}; }

    static ZrVector3F FromAngle(const ZrRotationF &rotation);
    static ZrVector3F FromAngleInDegree(float degree);
    static ZrVector3F FromAngleInRadian(float radian);
    ZrRotationF angle() const;
    ZrRotationF angleBetween(const ZrVector3F &o) const;

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getZ() const { return m_z; }
    /* Hands out the component itself, so a write through the reference changes this vector, and
       the reference must not outlive it. */
    float &getXRef() { return m_x; }
    float &getYRef() { return m_y; }
    float &getZRef() { return m_z; }
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setZ(float v) { m_z = v; }
    void setXYZ(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }
    void zero() { m_x = m_y = m_z = 0; }

    ZrVector2F toVector2F() const;
    ZrVector3d toVector3d() const;
    ZrPoint3F toPoint() const;

    /* Exact comparison without a tolerance; a vector holding NaN is not equal even to itself. */
    bool operator==(const ZrVector3F &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrVector3F &o) const { return !(*this == o); }
    ZrVector3F operator+(const ZrVector3F &o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    ZrVector3F operator-(const ZrVector3F &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    /* Multiplies component by component; use dot or cross for the geometric products. */
    ZrVector3F operator*(const ZrVector3F &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z}; }
    ZrVector3F operator/(const ZrVector3F &o) const { return {m_x / o.m_x, m_y / o.m_y, m_z / o.m_z}; }
    /* The right side is fully computed before the assignment, so v += v and v /= v read unmodified
       components. */
    ZrVector3F &operator+=(const ZrVector3F &o) { return *this = *this + o; }
    ZrVector3F &operator-=(const ZrVector3F &o) { return *this = *this - o; }
    ZrVector3F &operator*=(const ZrVector3F &o) { return *this = *this * o; }
    ZrVector3F &operator/=(const ZrVector3F &o) { return *this = *this / o; }
    ZrVector3F operator*(float s) const { return {m_x * s, m_y * s, m_z * s}; }
    /* Divides once and multiplies three times, so results may differ from a direct division in the
       last bit. With s = 0 the factor is infinite and a zero component turns into NaN. */
    ZrVector3F operator/(float s) const { return *this * (1 / s); }
    ZrVector3F &operator*=(float s) { return *this = *this * s; }
    ZrVector3F &operator/=(float s) { return *this = *this / s; }
    ZrVector3F operator-() const { return {-m_x, -m_y, -m_z}; }

    float dot(const ZrVector3F &o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    /* With includeZ false the vector is measured in the XY plane: (3, 4, 12) gives 25 instead of
       169. */
    float lengthSq(bool includeZ = true) const { return includeZ ? m_x * m_x + m_y * m_y + m_z * m_z : m_x * m_x + m_y * m_y; }
    float length(bool includeZ = true) const { return ZrMathUtilities::sqrt(lengthSq(includeZ)); }
    float distanceSq(const ZrVector3F &o, bool includeZ = true) const { return (*this - o).lengthSq(includeZ); }
    float distance(const ZrVector3F &o, bool includeZ = true) const { return ZrMathUtilities::sqrt(distanceSq(o, includeZ)); }
    /* Follows the right-hand rule, UNIT_X cross UNIT_Y being UNIT_Z; swapping the operands flips
       the sign. */
    ZrVector3F cross(const ZrVector3F &o) const
    {
        return {m_y * o.m_z - m_z * o.m_y, m_z * o.m_x - m_x * o.m_z, m_x * o.m_y - m_y * o.m_x};
    }
    void normalize() { *this = normalized(); }
    ZrVector3F normalized() const;
    void negate() { *this = -*this; }
    ZrVector3F negated() const { return -*this; }
    void abs() { *this = absed(); }
    ZrVector3F absed() const { return {std::fabs(m_x), std::fabs(m_y), std::fabs(m_z)}; }
    /* Direction within the XY plane, measured from the x axis towards y; z has no influence. */
    float angleInRadian() const { return ZrMathUtilities::atan2(m_y, m_x); }
    float angleInDegree() const { return ZrMathUtilities::toDegree(angleInRadian()); }
    float angleBetweenInRadian(const ZrVector3F &o) const;
    void scale(const ZrVector3F &s) { *this *= s; }
    void scale(float x, float y, float z) { *this *= ZrVector3F(x, y, z); }
    void scale(const ZrScale3F &s);
    ZrVector3F scaled(const ZrVector3F &s) const { return *this * s; }
    ZrVector3F scaled(float x, float y, float z) const { return *this * ZrVector3F(x, y, z); }
    ZrVector3F scaled(const ZrScale3F &s) const;
    ZrVector3F &clamp(const ZrVector3F &min, const ZrVector3F &max) { return *this = clamped(min, max); }
    ZrVector3F clamped(const ZrVector3F &min, const ZrVector3F &max) const;

    ZrVector3F &transform(const ZrTransformF &transform);
    ZrVector3F transformed(const ZrTransformF &transform) const;

    QString toString() const;

private:
    /* The defaulted constructor relies on these initialisers; without them a default-constructed
       vector would hold indeterminate values. */
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
};
