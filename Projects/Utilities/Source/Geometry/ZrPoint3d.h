/*
 * Extends ZrPoint2d with a z coordinate and repeats the arithmetic, distance, comparison and
 * rounding interface for three axes. Methods with an includeZ flag or an IgnoreZAxis or
 * IncludeZAxis name take the x and y part from the base and add z when asked. In-place forms
 * assign the value returned by a const form to *this and return the point, which allows chaining.
 * Here the difference of two points is again a point, and deltaTo() is the way to get a vector.
 */
#pragma once

#include "ZrPoint2d.h"
#include "ZrVector3d.h"

class ZrBounds;
class ZrLine3d;
class ZrPoint3F;

// A position in space; x and y come from ZrPoint2d, the storage matches ZrVector3d.
class ZRUTILITIES_EXPORT ZrPoint3d : public ZrPoint2d
{
public:
    ZrPoint3d() = default;
    ZrPoint3d(double x, double y, double z) : ZrPoint2d(x, y), m_z(z) {}
    // The tag goes to the base only; m_z still takes its default initializer and starts at 0.
    explicit ZrPoint3d(Memory m) : ZrPoint2d(m) {}

    static const ZrPoint3d ORIGIN;
    static const ZrPoint3d ZERO;
    static const ZrPoint3d ONE;
    static const ZrPoint3d MINUS_ONE;
    static const ZrPoint3d X_ONE;
    static const ZrPoint3d Y_ONE;

    // Screen points have no depth, so z starts at 0.
    static ZrPoint3d fromQPoint(const QPoint &p) { return ZrPoint3d(p.x(), p.y(), 0); }
    static ZrPoint3d fromQPointF(const QPointF &p) { return ZrPoint3d(p.x(), p.y(), 0); }
    // Gives access to the x and y part of this same object, so changes made through the reference
    // show up here and z stays as it is.
    ZrPoint2d &asPoint2d() { return *this; }
    const ZrPoint2d &asPoint2d() const { return *this; }
    // Views this point's memory as a vector without copying. Writes through the result change the
    // point, and the view lasts only as long as the point does; toVector() gives an independent
    // copy. It depends on the matching sizes asserted in ZrPoint3d.cpp.
    ZrVector3d &asVector() { return reinterpret_cast<ZrVector3d &>(*this); }
    const ZrVector3d &asVector() const { return reinterpret_cast<const ZrVector3d &>(*this); }
    ZrVector3d toVector() const { return ZrVector3d(m_x, m_y, m_z); }
    ZrPoint3F toPoint3F() const;

    double getZ() const { return m_z; }
    double &getRefZ() { return m_z; }
    void setZ(double z) { m_z = z; }
    void set(const ZrPoint3d &p) { *this = p; }
    void set(double x, double y, double z) { m_x = x, m_y = y, m_z = z; }
    void moveTo(const ZrPoint3d &p) { *this = p; }
    void moveTo(double x, double y, double z) { m_x = x, m_y = y, m_z = z; }
    // Truncated toward zero, saturating at the int range; NaN gives 0.
    int getIntX() const;
    int getIntY() const;
    int getIntZ() const;
    // An int of 32 bits fits a double exactly, so getIntX() returns the same number that was set
    // here.
    void setIntX(int v) { m_x = v; }
    void setIntY(int v) { m_y = v; }
    void setIntZ(int v) { m_z = v; }
    void swap(ZrPoint3d &o);

    ZrPoint3d operator+(const ZrPoint3d &o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    ZrPoint3d operator+(const ZrVector3d &v) const { return {m_x + v.getX(), m_y + v.getY(), m_z + v.getZ()}; }
    // Gives a point, not a vector as ZrPoint3F does, so code moved between the two classes may
    // need deltaTo() or toVector().
    ZrPoint3d operator-(const ZrPoint3d &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    ZrPoint3d operator-(const ZrVector3d &v) const { return {m_x - v.getX(), m_y - v.getY(), m_z - v.getZ()}; }
    ZrPoint3d operator-() const { return {-m_x, -m_y, -m_z}; }
    // Multiplies axis by axis; it is neither a dot nor a cross product. (1, 2, 3) times (4, 5, 6)
    // gives (4, 10, 18).
    ZrPoint3d operator*(const ZrPoint3d &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z}; }
    ZrPoint3d operator*(const ZrVector3d &v) const { return {m_x * v.getX(), m_y * v.getY(), m_z * v.getZ()}; }
    ZrPoint3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    // Divides without testing for 0, so a zero divisor gives infinity on that axis, or NaN when
    // the dividend is 0 too.
    ZrPoint3d operator/(const ZrPoint3d &o) const { return {m_x / o.m_x, m_y / o.m_y, m_z / o.m_z}; }
    ZrPoint3d operator/(const ZrVector3d &v) const { return {m_x / v.getX(), m_y / v.getY(), m_z / v.getZ()}; }
    ZrPoint3d operator/(double s) const { return {m_x / s, m_y / s, m_z / s}; }
    // The remainder takes the sign of this point's coordinate: -7 against 3 gives -1, not 2. A
    // divisor of 0 gives NaN on that axis.
    ZrVector3d operator%(const ZrPoint3d &o) const
    {
        return {std::fmod(m_x, o.m_x), std::fmod(m_y, o.m_y), std::fmod(m_z, o.m_z)};
    }
    ZrVector3d operator%(const ZrVector3d &v) const
    {
        return {std::fmod(m_x, v.getX()), std::fmod(m_y, v.getY()), std::fmod(m_z, v.getZ())};
    }
    // The sum is built completely before it is assigned, so o may be this same point; p += p
    // doubles every coordinate.
    ZrPoint3d &operator+=(const ZrPoint3d &o) { return *this = *this + o; }
    ZrPoint3d &operator+=(const ZrVector3d &v) { return *this = *this + v; }
    ZrPoint3d &operator-=(const ZrPoint3d &o) { return *this = *this - o; }
    ZrPoint3d &operator-=(const ZrVector3d &v) { return *this = *this - v; }
    ZrPoint3d &operator*=(double s) { return *this = *this * s; }
    ZrPoint3d &operator/=(double s) { return *this = *this / s; }
    ZrPoint3d operator+(const ZrDimension &d) const;
    ZrPoint3d operator-(const ZrDimension &d) const;
    ZrPoint3d &operator+=(const ZrDimension &d);
    ZrPoint3d &operator-=(const ZrDimension &d);

    ZrPoint3d &translate(const ZrPoint3d &p) { return *this += p; }
    ZrPoint3d &translate(const ZrVector3d &v) { return *this += v; }
    ZrPoint3d &translate(double dx, double dy, double dz) { return *this += ZrVector3d(dx, dy, dz); }
    ZrPoint3d translated(const ZrPoint3d &p) const { return *this + p; }
    ZrPoint3d translated(const ZrVector3d &v) const { return *this + v; }
    ZrPoint3d translated(double dx, double dy, double dz) const { return *this + ZrVector3d(dx, dy, dz); }
    void moveBy(const ZrPoint3d &p) { *this += p; }
    void moveBy(const ZrVector3d &v) { *this += v; }
    void moveBy(double dx, double dy, double dz) { *this += ZrVector3d(dx, dy, dz); }
    ZrPoint3d &scale(const ZrVector3d &v) { return *this = *this * v; }
    ZrPoint3d &scale(double sx, double sy, double sz) { return *this = *this * ZrVector3d(sx, sy, sz); }
    ZrPoint3d &scale(const ZrScale &s);
    ZrPoint3d scaled(const ZrVector3d &v) const { return *this * v; }
    ZrPoint3d scaled(double sx, double sy, double sz) const { return *this * ZrVector3d(sx, sy, sz); }
    ZrPoint3d scaled(const ZrScale &s) const;
    ZrPoint3d &abs() { return *this = absed(); }
    ZrPoint3d absed() const { return {std::fabs(m_x), std::fabs(m_y), std::fabs(m_z)}; }

    double distanceToEuclideanSqIgnoreZAxis(const ZrPoint3d &o) const { return distanceToEuclideanSq(o); }
    // The base supplies the x and y part and z is added to it. From (0, 0, 0) to (2, 3, 6) that is
    // 13 + 36 = 49, whose root is 7; the Manhattan form gives 5 + 6 = 11.
    double distanceToEuclideanSqIncludeZAxis(const ZrPoint3d &o) const
    {
        const double dz = m_z - o.m_z;
        return distanceToEuclideanSq(o) + dz * dz;
    }
    double distanceToEuclideanIgnoreZAxis(const ZrPoint3d &o) const
    {
        return ZrMathUtilities::sqrt(distanceToEuclideanSqIgnoreZAxis(o));
    }
    double distanceToEuclideanIncludeZAxis(const ZrPoint3d &o) const
    {
        return ZrMathUtilities::sqrt(distanceToEuclideanSqIncludeZAxis(o));
    }
    double distanceToManhattanIgnoreZAxis(const ZrPoint3d &o) const { return distanceToManhattan(o); }
    double distanceToManhattanIncludeZAxis(const ZrPoint3d &o) const
    {
        return distanceToManhattan(o) + std::fabs(m_z - o.m_z);
    }
    double distanceTo(const ZrPoint3d &o, bool includeZ, ZrDistanceCalculation calculation) const;
    ZrVector3d deltaTo(const ZrPoint3d &o) const { return {o.m_x - m_x, o.m_y - m_y, o.m_z - m_z}; }
    ZrVector2d deltaToXYOnly(const ZrPoint3d &o) const { return {o.m_x - m_x, o.m_y - m_y}; }
    // When both points coincide, normalized() is handed a zero vector, so its handling of that
    // case decides the result.
    ZrVector3d directionTo(const ZrPoint3d &o) const { return deltaTo(o).normalized(); }
    ZrVector2d directionToXYOnly(const ZrPoint3d &o) const { return deltaToXYOnly(o).normalized(); }
    double angleInRadianTo(const ZrPoint3d &o) const { return deltaTo(o).angleInRadian(); }
    double angleInDegreeTo(const ZrPoint3d &o) const { return ZrMathUtilities::toDegree(angleInRadianTo(o)); }

    // Compares exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3, and a point with a NaN
    // coordinate differs even from itself. Use compare() or fuzzyCompare() for computed values.
    bool operator==(const ZrPoint3d &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrPoint3d &o) const { return !(*this == o); }
    // The tolerance applies to each axis and not to the straight distance, and on z a difference
    // equal to the tolerance still matches.
    bool compare(const ZrPoint3d &o, bool includeZ, double tolerance) const
    {
        return ZrPoint2d::compare(o, tolerance) && (!includeZ || tolerance >= std::fabs(m_z - o.m_z));
    }
    bool fuzzyCompare(const ZrPoint3d &o, bool includeZ) const
    {
        return ZrPoint2d::fuzzyCompare(o) && (!includeZ || ZrMathUtilities::fuzzyCompare(m_z, o.m_z));
    }
    bool isAnyAxisNaN() const { return ZrPoint2d::isAnyAxisNaN() || ZrMathUtilities::isNaN(m_z); }
    unsigned int hash() const;
    QString toString() const;
    QJsonObject toJson() const;
    static QJsonObject toJson(double x, double y, double z);

    static ZrPoint3d zrmin(const ZrPoint3d &a, const ZrPoint3d &b);
    static ZrPoint3d zrmin(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c);
    static ZrPoint3d zrmin(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c, const ZrPoint3d &d);
    static ZrPoint3d zrmax(const ZrPoint3d &a, const ZrPoint3d &b);
    static ZrPoint3d zrmax(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c);
    static ZrPoint3d zrmax(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c, const ZrPoint3d &d);

    // clamped() returns a finished value before the assignment, so min or max may refer to this
    // same point.
    ZrPoint3d &clamp(const ZrPoint3d &min, const ZrPoint3d &max) { return *this = clamped(min, max); }
    ZrPoint3d clamped(const ZrPoint3d &min, const ZrPoint3d &max) const;
    ZrPoint3d &clamp(const ZrBounds &bounds);
    ZrPoint3d clamped(const ZrBounds &bounds) const;
    ZrPoint3d &clamp(const ZrRectangle &rectangle);
    ZrPoint3d clamped(const ZrRectangle &rectangle) const;
    ZrPoint3d &round(ZrRounding mode, int decimals) { return *this = rounded(mode, decimals); }
    ZrPoint3d rounded(ZrRounding mode, int decimals) const;
    ZrPoint3d &roundClosest(int decimals);
    ZrPoint3d &roundClosest();
    // Leaves z unrounded, unlike the two roundClosest() forms above.
    ZrPoint3d &roundClosestXYOnly();
    ZrPoint3d &convert(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) { return *this = converted(from, to, ok); }
    ZrPoint3d converted(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) const;

    // x and y rotate about the z axis; z and the centre's z are not used.
    using ZrPoint2d::rotate;
    // Declaring a rotate here would hide the one-argument rotate of the base; the using line above
    // keeps it callable on a ZrPoint3d.
    ZrPoint3d &rotate(const ZrRotation &rotation, const ZrPoint3d &center);
    ZrPoint3d rotated(const ZrRotation &rotation) const;
    ZrPoint3d rotated(const ZrRotation &rotation, const ZrPoint3d &center) const;
    ZrRotation angleTo(const ZrPoint3d &o) const;

    ZrPoint3d &transform(const ZrTransform &transform);
    ZrPoint3d transformed(const ZrTransform &transform) const;

    // Returns false, with the outputs unwritten, for a null array, a count of 0 or an empty
    // filter. On success index and position both describe the point that won.
    bool getClosestPositionTo(const ZrPoint3d *points, unsigned int count, unsigned int &index, ZrPoint3d &position,
                              double &distance, bool includeZ, const ZrDistanceCompare::Function &filter) const;
    // The flags go to ZrLine3d::getClosestPositionTo; the filter sees plain distances.
    bool getClosestPositionTo(const ZrLine3d *lines, unsigned int count, unsigned int &index, ZrPoint3d &position,
                              double &distance, bool includeZ, bool inBetween,
                              const ZrDistanceCompare::Function &filter) const;
    // Takes no filter and reports no index. A null array or a count of 0 gives false and leaves
    // the outputs as they were.
    bool getFahrestPositionTo(const ZrPoint3d *points, unsigned int count, ZrPoint3d &position, double &distance,
                              bool includeZ) const;

protected:
    double m_z = 0;
};

namespace std {
// Makes an explicit std::swap on two points use the member function. It is noexcept, so an
// exception from the member swap would end the program.
template<>
inline void swap<ZrPoint3d>(ZrPoint3d &a, ZrPoint3d &b) noexcept
{
    a.swap(b);
}
} // namespace std
