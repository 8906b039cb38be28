/*
 * Provides a small value type for a position in single precision, with most of its arithmetic
 * inline. A point plus or minus a vector is a point, while the difference of two points is a
 * vector, so offsets and positions stay apart in the operators. Methods such as translate, scale
 * and rotate change the point and return it for chaining; translated, scaled and rotated leave it
 * alone and return a new one. Nothing checks the coordinates, so NaN and infinity can be stored
 * and spread through later results.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector2F.h"

#include <QPoint>
#include <QPointF>

// Forward declarations are enough because these types appear here only in signatures; the methods
// that use their members are defined in the source file, which includes the full headers.
class QString;
class ZrTransformF;
class ZrDimension2F;
class ZrPoint2d;
class ZrRotationF;
class ZrScale2F;

class ZRUTILITIES_EXPORT ZrPoint2F
{
public:
    enum Memory { Uninitialized };

    ZrPoint2F() = default;
    ZrPoint2F(float x, float y) : m_x(x), m_y(y) {}
    // The member initializers run for this constructor too, so the point starts at (0, 0).
    explicit ZrPoint2F(Memory) {}

    static ZrPoint2F ORIGIN() { return {0, 0}; }
    static ZrPoint2F ZERO() { return {0, 0}; }
    static ZrPoint2F ONE() { return {1, 1}; }
    static ZrPoint2F MINUS_ONE() { return {-1, -1}; }
    static ZrPoint2F X_ONE() { return {1, 0}; }
    static ZrPoint2F Y_ONE() { return {0, 1}; }

    // A float holds whole numbers exactly only up to 16777216, so a pixel coordinate of 16777217
    // comes back as 16777216.
    static ZrPoint2F FromQPoint(const QPoint &p) { return ZrPoint2F(float(p.x()), float(p.y())); }
    static ZrPoint2F FromQPointF(const QPointF &p) { return ZrPoint2F(float(p.x()), float(p.y())); }
    QPointF toQPointF() const { return QPointF(m_x, m_y); }
    // Truncated toward zero, saturating at the int range; NaN gives 0.
    QPoint toQPoint() const;
    ZrVector2F toVector() const { return ZrVector2F(m_x, m_y); }
    ZrPoint2d toPoint2d() const;

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    // Writing through the reference changes this point, and the reference is valid only as long as
    // the point lives.
    float &getXRef() { return m_x; }
    float &getYRef() { return m_y; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void set(const ZrPoint2F &p) { *this = p; }
    void set(float x, float y) { m_x = x, m_y = y; }
    void moveTo(const ZrPoint2F &p) { *this = p; }
    void moveTo(float x, float y) { m_x = x, m_y = y; }

    ZrPoint2F operator+(const ZrVector2F &v) const { return {m_x + v.getX(), m_y + v.getY()}; }
    ZrVector2F operator-(const ZrPoint2F &o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    ZrPoint2F operator-(const ZrVector2F &v) const { return {m_x - v.getX(), m_y - v.getY()}; }
    ZrPoint2F operator-() const { return {-m_x, -m_y}; }
    ZrPoint2F operator*(float s) const { return {m_x * s, m_y * s}; }
    // Multiplies by the reciprocal, so the last bit can differ from a direct division. There is no
    // check for zero: (0, 2) / 0 multiplies by infinity and gives (NaN, infinity).
    ZrPoint2F operator/(float s) const { return *this * (1 / s); }
    ZrPoint2F &operator+=(const ZrVector2F &v) { return *this = *this + v; }
    ZrPoint2F &operator-=(const ZrVector2F &v) { return *this = *this - v; }
    ZrPoint2F &operator*=(float s) { return *this = *this * s; }
    ZrPoint2F &operator/=(float s) { return *this = *this / s; }
    ZrPoint2F operator+(const ZrDimension2F &d) const;
    ZrPoint2F operator-(const ZrDimension2F &d) const;
    ZrPoint2F &operator+=(const ZrDimension2F &d);
    ZrPoint2F &operator-=(const ZrDimension2F &d);

    // Adds another point's coordinates as an offset; operator+ has no overload for two points, so
    // the sum is written out here.
    ZrPoint2F &translate(const ZrPoint2F &p) { return *this = {m_x + p.m_x, m_y + p.m_y}; }
    ZrPoint2F &translate(const ZrVector2F &v) { return *this += v; }
    ZrPoint2F &translate(float dx, float dy) { return *this += ZrVector2F(dx, dy); }
    ZrPoint2F translated(const ZrPoint2F &p) const { return {m_x + p.m_x, m_y + p.m_y}; }
    ZrPoint2F translated(const ZrVector2F &v) const { return *this + v; }
    ZrPoint2F translated(float dx, float dy) const { return *this + ZrVector2F(dx, dy); }
    void moveBy(const ZrVector2F &v) { *this += v; }
    void moveBy(float dx, float dy) { *this += ZrVector2F(dx, dy); }
    ZrPoint2F &scale(float sx, float sy) { return *this = scaled(sx, sy); }
    ZrPoint2F &scale(const ZrScale2F &s);
    ZrPoint2F scaled(float sx, float sy) const { return {m_x * sx, m_y * sy}; }
    ZrPoint2F scaled(const ZrScale2F &s) const;
    ZrPoint2F &abs() { return *this = absed(); }
    ZrPoint2F absed() const { return {std::fabs(m_x), std::fabs(m_y)}; }

    // Spares the square root when distances are only compared; a limit must then be squared as
    // well. From (0, 0) to (3, 4) this gives 25, where distanceTo gives 5.
    float distanceToSq(const ZrPoint2F &o) const
    {
        const float dx = m_x - o.m_x, dy = m_y - o.m_y;
        return dy * dy + dx * dx;
    }
    float distanceTo(const ZrPoint2F &o) const { return ZrMathUtilities::sqrt(distanceToSq(o)); }
    // Points from this point to o, the opposite sign of *this - o.
    ZrVector2F deltaTo(const ZrPoint2F &o) const { return {o.m_x - m_x, o.m_y - m_y}; }

    // Rotation about the z axis; nothing happens within DEFAULT_TOLERANCE_ROTATING of 0.
    ZrPoint2F &rotate(const ZrRotationF &rotation);
    ZrPoint2F &rotate(const ZrRotationF &rotation, const ZrPoint2F &center);
    ZrPoint2F rotated(const ZrRotationF &rotation) const;
    ZrPoint2F rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const;

    ZrPoint2F &transform(const ZrTransformF &transform);
    ZrPoint2F transformed(const ZrTransformF &transform) const;

    bool operator==(const ZrPoint2F &o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const ZrPoint2F &o) const { return !(*this == o); }
    // Tests each axis against an inclusive limit, so the accepted region is a square and not a
    // circle: with tolerance 1, (0, 0) matches (1, 1) although they are about 1.41 apart. A NaN
    // coordinate or a negative tolerance gives false.
    bool compare(const ZrPoint2F &o, float tolerance) const
    {
        return tolerance >= std::fabs(m_x - o.m_x) && tolerance >= std::fabs(m_y - o.m_y);
    }
    bool fuzzyCompare(const ZrPoint2F &o) const
    {
        return ZrMathUtilities::fuzzyCompare(m_x, o.m_x) && ZrMathUtilities::fuzzyCompare(m_y, o.m_y);
    }
    bool isAnyAxisNaN() const { return ZrMathUtilities::isNaN(m_x) || ZrMathUtilities::isNaN(m_y); }
    void assertNoAxisIsNaN() const {}
    unsigned int hash() const;
    QString toString() const;

    static ZrPoint2F Min(const ZrPoint2F &a, const ZrPoint2F &b);
    static ZrPoint2F Min(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c);
    static ZrPoint2F Min(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c, const ZrPoint2F &d);
    static ZrPoint2F Max(const ZrPoint2F &a, const ZrPoint2F &b);
    static ZrPoint2F Max(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c);
    static ZrPoint2F Max(const ZrPoint2F &a, const ZrPoint2F &b, const ZrPoint2F &c, const ZrPoint2F &d);

private:
    float m_x = 0;
    float m_y = 0;
};
