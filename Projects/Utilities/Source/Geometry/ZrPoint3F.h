/*
 * Holds a position in space as three floats and does the arithmetic, distance and comparison work
 * on it inline. Positions and displacements are kept apart by type: subtracting two points gives a
 * ZrVector3F, and adding a vector to a point gives a point. Changing forms such as translate,
 * scale and abs assign the result of a const counterpart to *this and return it, so the formula
 * stands in one place. Operations on forward-declared types, such as ZrRotationF and ZrTransformF,
 * have no body here because those types are incomplete at this point.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

class QString;
class ZrTransformF;
class ZrDimension2F;
class ZrPoint2F;
class ZrPoint3d;
class ZrRotationF;
class ZrScale3F;

class ZRUTILITIES_EXPORT ZrPoint3F
{
public:
    enum Memory { Uninitialized };

    ZrPoint3F() = default;
    ZrPoint3F(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
    // The default member initializers still run for this constructor, so the coordinates start at
    // 0 here as well.
    explicit ZrPoint3F(Memory) {}

    static ZrPoint3F ORIGIN() { return {0, 0, 0}; }
    static ZrPoint3F ZERO() { return {0, 0, 0}; }
    static ZrPoint3F ONE() { return {1, 1, 1}; }
    static ZrPoint3F MINUS_ONE() { return {-1, -1, -1}; }
    static ZrPoint3F X_ONE() { return {1, 0, 0}; }
    static ZrPoint3F Y_ONE() { return {0, 1, 0}; }
    static ZrPoint3F Z_ONE() { return {0, 0, 1}; }

    ZrVector3F toVector() const { return ZrVector3F(m_x, m_y, m_z); }
    ZrPoint3d toPoint3d() const;
    ZrPoint2F toPoint2F() const;

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getZ() const { return m_z; }
    // Hands out the stored coordinate itself: a write through the reference changes this point,
    // and the reference must not be used after the point is gone.
    float &getXRef() { return m_x; }
    float &getYRef() { return m_y; }
    float &getZRef() { return m_z; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setZ(float z) { m_z = z; }
    void set(const ZrPoint3F &p) { *this = p; }
    void set(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }
    void moveTo(const ZrPoint3F &p) { *this = p; }
    void moveTo(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }

    ZrPoint3F operator+(const ZrVector3F &v) const { return {m_x + v.getX(), m_y + v.getY(), m_z + v.getZ()}; }
    ZrVector3F operator-(const ZrPoint3F &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    ZrPoint3F operator-(const ZrVector3F &v) const { return {m_x - v.getX(), m_y - v.getY(), m_z - v.getZ()}; }
    ZrPoint3F operator-() const { return {-m_x, -m_y, -m_z}; }
    ZrPoint3F operator*(float s) const { return {m_x * s, m_y * s, m_z * s}; }
    // Takes the reciprocal once and multiplies by it, so the last bit can differ from a direct
    // division. There is no check for 0: (2, 0, 4) / 0 gives infinity for x and z and NaN for y,
    // because 0 times infinity is NaN.
    ZrPoint3F operator/(float s) const { return *this * (1 / s); }
    ZrPoint3F &operator+=(const ZrVector3F &v) { return *this = *this + v; }
    ZrPoint3F &operator-=(const ZrVector3F &v) { return *this = *this - v; }
    ZrPoint3F &operator*=(float s) { return *this = *this * s; }
    ZrPoint3F &operator/=(float s) { return *this = *this / s; }
    ZrPoint3F operator+(const ZrDimension2F &d) const;
    ZrPoint3F operator-(const ZrDimension2F &d) const;
    ZrPoint3F &operator+=(const ZrDimension2F &d);
    ZrPoint3F &operator-=(const ZrDimension2F &d);

    // Goes through translated() because operator+ in this class takes a vector or a dimension, not
    // a point.
    ZrPoint3F &translate(const ZrPoint3F &p) { return *this = translated(p); }
    ZrPoint3F &translate(const ZrVector3F &v) { return *this += v; }
    ZrPoint3F &translate(float dx, float dy, float dz) { return *this += ZrVector3F(dx, dy, dz); }
    ZrPoint3F translated(const ZrPoint3F &p) const { return {m_x + p.m_x, m_y + p.m_y, m_z + p.m_z}; }
    ZrPoint3F translated(const ZrVector3F &v) const { return *this + v; }
    ZrPoint3F translated(float dx, float dy, float dz) const { return *this + ZrVector3F(dx, dy, dz); }
    void moveBy(const ZrVector3F &v) { *this += v; }
    void moveBy(float dx, float dy, float dz) { *this += ZrVector3F(dx, dy, dz); }
    ZrPoint3F &scale(float sx, float sy, float sz) { return *this = scaled(sx, sy, sz); }
    ZrPoint3F &scale(const ZrScale3F &s);
    ZrPoint3F scaled(float sx, float sy, float sz) const { return {m_x * sx, m_y * sy, m_z * sz}; }
    ZrPoint3F scaled(const ZrScale3F &s) const;
    ZrPoint3F &abs() { return *this = absed(); }
    ZrPoint3F absed() const { return {std::fabs(m_x), std::fabs(m_y), std::fabs(m_z)}; }

    // Leaves out the square root, which is enough for comparing distances. From (0, 0, 0) to (3,
    // 4, 12) it gives 25 without z and 169 with z, and distanceTo() turns these into 5 and 13.
    float distanceToSq(const ZrPoint3F &o, bool includeZ) const
    {
        const float dx = m_x - o.m_x, dy = m_y - o.m_y, dz = m_z - o.m_z;
        const float xy = dy * dy + dx * dx;
        return includeZ ? xy + dz * dz : xy;
    }
    float distanceTo(const ZrPoint3F &o, bool includeZ) const { return ZrMathUtilities::sqrt(distanceToSq(o, includeZ)); }
    // Points from this position to o, which makes a.deltaTo(b) the same as b - a.
    ZrVector3F deltaTo(const ZrPoint3F &o) const { return {o.m_x - m_x, o.m_y - m_y, o.m_z - m_z}; }
    ZrVector2F deltaToXYOnly(const ZrPoint3F &o) const { return {o.m_x - m_x, o.m_y - m_y}; }

    // Rotation about the z axis; nothing happens within DEFAULT_TOLERANCE_ROTATING of 0.
    ZrPoint3F &rotate(const ZrRotationF &rotation);
    ZrPoint3F &rotate(const ZrRotationF &rotation, const ZrPoint3F &center);
    ZrPoint3F rotated(const ZrRotationF &rotation) const;
    ZrPoint3F rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const;

    ZrPoint3F &transform(const ZrTransformF &transform);
    ZrPoint3F transformed(const ZrTransformF &transform) const;

    bool operator==(const ZrPoint3F &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrPoint3F &o) const { return !(*this == o); }
    // Tests each axis on its own and counts the tolerance itself as a match, so with a tolerance
    // of 1 an offset of (1, 1, 0) matches although its length is about 1.41. A NaN in a tested
    // axis makes the result false.
    bool compare(const ZrPoint3F &o, bool includeZ, float tolerance) const
    {
        return tolerance >= std::fabs(m_x - o.m_x) && tolerance >= std::fabs(m_y - o.m_y) &&
               (!includeZ || tolerance >= std::fabs(m_z - o.m_z));
    }
    bool fuzzyCompare(const ZrPoint3F &o, bool includeZ) const
    {
        return ZrMathUtilities::fuzzyCompare(m_x, o.m_x) && ZrMathUtilities::fuzzyCompare(m_y, o.m_y) &&
               (!includeZ || ZrMathUtilities::fuzzyCompare(m_z, o.m_z));
    }
    bool isAnyAxisNaN() const
    {
        return ZrMathUtilities::isNaN(m_x) || ZrMathUtilities::isNaN(m_y) || ZrMathUtilities::isNaN(m_z);
    }
    void assertNoAxisIsNaN() const {}
    unsigned int hash() const;
    QString toString() const;

    static ZrPoint3F Min(const ZrPoint3F &a, const ZrPoint3F &b);
    static ZrPoint3F Min(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c);
    static ZrPoint3F Min(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c, const ZrPoint3F &d);
    static ZrPoint3F Max(const ZrPoint3F &a, const ZrPoint3F &b);
    static ZrPoint3F Max(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c);
    static ZrPoint3F Max(const ZrPoint3F &a, const ZrPoint3F &b, const ZrPoint3F &c, const ZrPoint3F &d);

private:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
};
