/*
 * Provides the double-precision position type, with arithmetic, distances, directions, comparison,
 * rounding, unit conversion and orientation tests. Most operations are short inline expressions
 * built on each other: the compound operators assign the result of the plain ones, the translate
 * and moveBy families use those, and directions and angles start from deltaTo. Methods that return
 * a reference change the point and can be chained, while forms such as scaled, rounded and rotated
 * return a new point. The two coordinates are the whole state and are stored unchecked, so NaN and
 * infinity pass through. A swap overload for the standard library follows the class.
 */
#pragma once

#include "ZrDistanceCompare.h"
#include "ZrMathUtilities.h"
#include "ZrUnit.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector2d.h"

#include <QPoint>
#include <QPointF>

#include <utility>

// This header and the float point's header name each other's class, so declaring it here instead
// of including it avoids a circular include. The other types appear only in signatures as well.
class QJsonObject;
class QString;
class ZrDimension;
class ZrMargin;
class ZrPoint2F;
class ZrRectangle;
class ZrRotation;
class ZrTransform;
class ZrScale;

// EuclideanSq yields a squared length, so a limit compared with it must be squared too: a radius
// of 5 becomes 25.
enum ZrDistanceCalculation : int { Euclidean = 0, EuclideanSq = 1, Manhattan = 2 };

// A position in the plane; the storage matches QPointF.
class ZRUTILITIES_EXPORT ZrPoint2d
{
public:
    enum Memory { Uninitialized };

    ZrPoint2d() = default;
    ZrPoint2d(double x, double y) : m_x(x), m_y(y) {}
    // The coordinates still start at 0, because the member initializers apply to this constructor
    // as well.
    explicit ZrPoint2d(Memory) {}

    // These are static objects, not functions as in ZrPoint2F, so the initializer of a static
    // object in another source file can't count on them being set already.
    static const ZrPoint2d ORIGIN;
    static const ZrPoint2d ZERO;
    static const ZrPoint2d ONE;
    static const ZrPoint2d MINUS_ONE;
    static const ZrPoint2d X_ONE;
    static const ZrPoint2d Y_ONE;

    static ZrPoint2d fromQPoint(const QPoint &p) { return ZrPoint2d(p.x(), p.y()); }
    static ZrPoint2d fromQPointF(const QPointF &p) { return ZrPoint2d(p.x(), p.y()); }
    QPointF toQPointF() const { return QPointF(m_x, m_y); }
    // Rounds to the nearest integer, unlike ZrPoint2F::toQPoint, which truncates: 2.9 becomes 3
    // here and 2 there.
    QPoint toQPoint() const { return toQPointF().toPoint(); }
    // Returns a view and not a copy: writing through it moves this point, and it ends with the
    // point. It depends on m_x and m_y being the first members, in this order and of the type
    // QPointF uses, so a virtual method or a field placed before them would break it.
    QPointF &asQPointF() { return reinterpret_cast<QPointF &>(*this); }
    const QPointF &asQPointF() const { return reinterpret_cast<const QPointF &>(*this); }
    ZrVector2d toVector() const { return ZrVector2d(m_x, m_y); }
    ZrPoint2F toPoint2F() const;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double &getRefX() { return m_x; }
    double &getRefY() { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void set(const ZrPoint2d &p) { *this = p; }
    void set(double x, double y) { m_x = x, m_y = y; }
    void moveTo(const ZrPoint2d &p) { *this = p; }
    void moveTo(double x, double y) { m_x = x, m_y = y; }
    void swap(ZrPoint2d &o);

    ZrPoint2d operator+(const ZrPoint2d &o) const { return {m_x + o.m_x, m_y + o.m_y}; }
    ZrPoint2d operator+(const ZrVector2d &v) const { return {m_x + v.getX(), m_y + v.getY()}; }
    // The difference of two points is again a point here, whereas ZrPoint2F returns a vector; use
    // deltaTo for a vector, with the sign reversed.
    ZrPoint2d operator-(const ZrPoint2d &o) const { return {m_x - o.m_x, m_y - o.m_y}; }
    ZrPoint2d operator-(const ZrVector2d &v) const { return {m_x - v.getX(), m_y - v.getY()}; }
    ZrPoint2d operator-() const { return {-m_x, -m_y}; }
    // Multiplies axis by axis and is not a dot product: (2, 3) * (4, 5) is (8, 15).
    ZrPoint2d operator*(const ZrPoint2d &o) const { return {m_x * o.m_x, m_y * o.m_y}; }
    ZrPoint2d operator*(const ZrVector2d &v) const { return {m_x * v.getX(), m_y * v.getY()}; }
    ZrPoint2d operator*(double s) const { return {m_x * s, m_y * s}; }
    // Divides each axis by its own divisor with no check for zero: a nonzero coordinate over 0
    // gives infinity, and 0 over 0 gives NaN.
    ZrPoint2d operator/(const ZrPoint2d &o) const { return {m_x / o.m_x, m_y / o.m_y}; }
    ZrPoint2d operator/(const ZrVector2d &v) const { return {m_x / v.getX(), m_y / v.getY()}; }
    ZrPoint2d operator/(double s) const { return {m_x / s, m_y / s}; }
    // The remainder keeps the sign of the left side, as std::fmod does: -7 with 3 gives -1, not 2.
    // A zero divisor gives NaN on that axis.
    ZrVector2d operator%(const ZrPoint2d &o) const { return {std::fmod(m_x, o.m_x), std::fmod(m_y, o.m_y)}; }
    ZrVector2d operator%(const ZrVector2d &v) const { return {std::fmod(m_x, v.getX()), std::fmod(m_y, v.getY())}; }
    ZrPoint2d &operator+=(const ZrPoint2d &o) { return *this = *this + o; }
    ZrPoint2d &operator+=(const ZrVector2d &v) { return *this = *this + v; }
    ZrPoint2d &operator-=(const ZrPoint2d &o) { return *this = *this - o; }
    ZrPoint2d &operator-=(const ZrVector2d &v) { return *this = *this - v; }
    ZrPoint2d &operator*=(double s) { return *this = *this * s; }
    ZrPoint2d &operator/=(double s) { return *this = *this / s; }
    ZrPoint2d operator+(const ZrDimension &d) const;
    ZrPoint2d operator-(const ZrDimension &d) const;
    ZrPoint2d &operator+=(const ZrDimension &d);
    ZrPoint2d &operator-=(const ZrDimension &d);

    ZrPoint2d &translate(const ZrPoint2d &p) { return *this += p; }
    ZrPoint2d &translate(const ZrVector2d &v) { return *this += v; }
    ZrPoint2d &translate(double dx, double dy) { return *this += ZrVector2d(dx, dy); }
    ZrPoint2d translated(const ZrPoint2d &p) const { return *this + p; }
    ZrPoint2d translated(const ZrVector2d &v) const { return *this + v; }
    ZrPoint2d translated(double dx, double dy) const { return *this + ZrVector2d(dx, dy); }
    void moveBy(const ZrPoint2d &p) { *this += p; }
    void moveBy(const ZrVector2d &v) { *this += v; }
    void moveBy(double dx, double dy) { *this += ZrVector2d(dx, dy); }
    // Scales about the origin, so a point away from it also moves: (2, 3) scaled by (10, 1) lands
    // on (20, 3).
    ZrPoint2d &scale(const ZrVector2d &v) { return *this = *this * v; }
    ZrPoint2d &scale(double sx, double sy) { return *this = *this * ZrVector2d(sx, sy); }
    ZrPoint2d &scale(const ZrScale &s);
    ZrPoint2d scaled(const ZrVector2d &v) const { return *this * v; }
    ZrPoint2d scaled(double sx, double sy) const { return *this * ZrVector2d(sx, sy); }
    ZrPoint2d scaled(const ZrScale &s) const;
    ZrPoint2d &abs() { return *this = absed(); }
    ZrPoint2d absed() const { return {std::fabs(m_x), std::fabs(m_y)}; }

    double distanceToEuclideanSq(const ZrPoint2d &o) const
    {
        const double dx = m_x - o.m_x, dy = m_y - o.m_y;
        return dy * dy + dx * dx;
    }
    double distanceToEuclidean(const ZrPoint2d &o) const { return ZrMathUtilities::sqrt(distanceToEuclideanSq(o)); }
    // Adds the distances along the axes, so it is never shorter than the straight line: 7 against
    // 5 for offsets of 3 and 4.
    double distanceToManhattan(const ZrPoint2d &o) const { return std::fabs(m_y - o.m_y) + std::fabs(m_x - o.m_x); }
    double distanceTo(const ZrPoint2d &o, ZrDistanceCalculation calculation) const;
    // The rectangle's edges less this point: top and bottom in y, left and right in x.
    ZrMargin marginTo(const ZrRectangle &rectangle) const;
    ZrVector2d deltaTo(const ZrPoint2d &o) const { return {o.m_x - m_x, o.m_y - m_y}; }
    // For two equal points the delta is (0, 0), so the result is whatever normalized gives for a
    // zero vector.
    ZrVector2d directionTo(const ZrPoint2d &o) const { return deltaTo(o).normalized(); }
    double angleInRadianTo(const ZrPoint2d &o) const { return deltaTo(o).angleInRadian(); }
    double angleInDegreeTo(const ZrPoint2d &o) const { return ZrMathUtilities::toDegree(angleInRadianTo(o)); }

    // Exact comparison: 0.0 equals -0.0, and a point with a NaN coordinate is unequal even to
    // itself. Use compare or fuzzyCompare for computed values.
    bool operator==(const ZrPoint2d &o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const ZrPoint2d &o) const { return !(*this == o); }
    // Both axes must lie within the limit, which is inclusive and in coordinate units. Two equal
    // infinities fail here although operator== accepts them, because their difference is NaN.
    bool compare(const ZrPoint2d &o, double tolerance) const
    {
        return tolerance >= std::fabs(m_x - o.m_x) && tolerance >= std::fabs(m_y - o.m_y);
    }
    bool fuzzyCompare(const ZrPoint2d &o) const
    {
        return ZrMathUtilities::fuzzyCompare(m_x, o.m_x) && ZrMathUtilities::fuzzyCompare(m_y, o.m_y);
    }
    bool isAnyAxisNaN() const { return ZrMathUtilities::isNaN(m_x) || ZrMathUtilities::isNaN(m_y); }
    void assertNoAxisIsNaN() const {}
    unsigned int hash() const;
    QString toString() const;
    QJsonObject toJson() const;
    static QJsonObject toJson(double x, double y);

    static ZrPoint2d zrmin(const ZrPoint2d &a, const ZrPoint2d &b);
    static ZrPoint2d zrmin(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c);
    static ZrPoint2d zrmin(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c, const ZrPoint2d &d);
    static ZrPoint2d zrmax(const ZrPoint2d &a, const ZrPoint2d &b);
    static ZrPoint2d zrmax(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c);
    static ZrPoint2d zrmax(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c, const ZrPoint2d &d);

    ZrPoint2d &round(ZrRounding mode, int decimals) { return *this = rounded(mode, decimals); }
    ZrPoint2d rounded(ZrRounding mode, int decimals) const;
    ZrPoint2d &roundClosest(int decimals);
    ZrPoint2d &roundClosest();
    // The converted values replace the coordinates whatever ok reports; call converted to keep the
    // old ones until ok has been checked.
    ZrPoint2d &convert(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) { return *this = converted(from, to, ok); }
    ZrPoint2d converted(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) const;

    // k = (c.y - a.y)(b.x - a.x) - (b.y - a.y)(c.x - a.x) < 0; collinear points are clockwise.
    static bool isCounterClockwise(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c)
    {
        // With a = (0, 0), b = (1, 0) and c = (0, 1) the expression is 1, so the turn is
        // clockwise, which matches a y axis that points down. With y pointing up the same turn
        // looks counterclockwise.
        return (c.m_y - a.m_y) * (b.m_x - a.m_x) - (b.m_y - a.m_y) * (c.m_x - a.m_x) < 0;
    }
    static bool isClockwise(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c)
    {
        // As the plain negation, this is also true when a NaN coordinate makes the comparison
        // fail.
        return !isCounterClockwise(a, b, c);
    }

    // Rotation about the z axis; nothing happens when the rotation is within 1e-9 of 0.
    ZrPoint2d &rotate(const ZrRotation &rotation);
    ZrPoint2d &rotate(const ZrRotation &rotation, const ZrPoint2d &center);
    ZrPoint2d rotated(const ZrRotation &rotation) const;
    ZrPoint2d rotated(const ZrRotation &rotation, const ZrPoint2d &center) const;
    ZrRotation angleTo(const ZrPoint2d &o) const;

    ZrPoint2d &transform(const ZrTransform &transform);
    ZrPoint2d transformed(const ZrTransform &transform) const;

    bool getClosestPositionTo(const ZrPoint2d *points, unsigned int count, unsigned int &index, ZrPoint2d &position,
                              double &distance, const ZrDistanceCompare::Function &filter) const;
    bool getFahrestPositionTo(const ZrPoint2d *points, unsigned int count, ZrPoint2d &position,
                              double &distance) const;

protected:
    // Keep this order and type: asQPointF reads the two members as the x and y of a QPointF.
    double m_x = 0;
    double m_y = 0;
};

namespace std {
// Routes std::swap on points to the member swap, which exchanges plain doubles and so can't throw
// or call back into this one. The specialization must be seen before any code that would
// instantiate the general template for this type.
template<>
inline void swap<ZrPoint2d>(ZrPoint2d &a, ZrPoint2d &b) noexcept
{
    a.swap(b);
}
} // namespace std
