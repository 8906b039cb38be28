/*
 * Provides the double-precision vector used for directions and displacements, with arithmetic,
 * products, angles, quarter turns, clamping, rounding and unit conversion. Most operations come in
 * pairs: a const method computes a new vector, and the in-place one assigns that result to the
 * object and returns it, so calls can be chained. To change how such an operation works, change
 * the const method; the in-place one follows. Cheap methods are inline, while those needing the
 * full definition of another geometry type sit in the source file.
 */
#pragma once

#include "ZrMathUtilities.h"
#include "ZrUnit.h"
#include "ZrUtilitiesExport.h"

class QString;
class ZrTransform;
class ZrPoint3d;
class ZrQuaternion;
class ZrRotation;
class ZrScale;
class ZrVector2d;
class ZrVector3F;
// The fixed underlying type allows the enum to be declared without its enumerators; the full
// definition must name int as well.
enum ZrParallelity : int;

// A displacement or direction; the storage matches ZrPoint3d.
class ZRUTILITIES_EXPORT ZrVector3d
{
public:
    ZrVector3d() = default;
    ZrVector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    // The class is still incomplete at this point, so its own constants can only be declared here
    // and need a definition in a source file.
    static const ZrVector3d ZERO;
    static const ZrVector3d ONE;
    static const ZrVector3d UNIT_X;
    static const ZrVector3d UNIT_Y;
    static const ZrVector3d UNIT_Z;
    static const ZrVector3d UNIT_XY;
    static const ZrVector3d UNIT_XZ;
    static const ZrVector3d UNIT_YZ;
    static const ZrVector3d UNIT_XYZ;
    // Screen directions: y points down.
    static const ZrVector3d LEFT;
    static const ZrVector3d RIGHT;
    static const ZrVector3d UP;
    static const ZrVector3d DOWN;
    static const ZrVector3d LEFT_UP;
    static const ZrVector3d LEFT_DOWN;
    static const ZrVector3d RIGHT_UP;
    static const ZrVector3d RIGHT_DOWN;

    // The parameter order is sine, cosine, but the cosine goes to x and the sine to y; z is 0.
    static ZrVector3d fromAngleSinCos(double sin, double cos) { return ZrVector3d(cos, sin, 0); }

    static ZrVector3d fromAngle(const ZrRotation &rotation);
    static ZrVector3d fromAngleInDegree(double degree);
    static ZrVector3d fromAngleInRadian(double radian);
    ZrRotation angle() const;
    ZrRotation angleBetween(const ZrVector3d &o) const;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double getZ() const { return m_z; }
    // Gives write access to the stored component; the reference is valid only as long as this
    // vector lives.
    double &getXRef() { return m_x; }
    double &getYRef() { return m_y; }
    double &getZRef() { return m_z; }
    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }
    void setZ(double v) { m_z = v; }
    void setXYZ(double x, double y, double z) { m_x = x, m_y = y, m_z = z; }
    void zero() { m_x = m_y = m_z = 0; }
    void swap(ZrVector3d &o);

    ZrVector2d toVector2d() const;
    ZrVector3F toVector3F() const;
    ZrPoint3d toPoint() const;

    // Compares exactly, so two results that differ by a rounding error are unequal, and NaN equals
    // nothing.
    bool operator==(const ZrVector3d &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrVector3d &o) const { return !(*this == o); }
    ZrVector3d operator+(const ZrVector3d &o) const { return {m_x + o.m_x, m_y + o.m_y, m_z + o.m_z}; }
    ZrVector3d operator-(const ZrVector3d &o) const { return {m_x - o.m_x, m_y - o.m_y, m_z - o.m_z}; }
    ZrVector3d operator*(const ZrVector3d &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z}; }
    // Divides component by component; a zero in o yields an infinity or NaN in that component
    // only.
    ZrVector3d operator/(const ZrVector3d &o) const { return {m_x / o.m_x, m_y / o.m_y, m_z / o.m_z}; }
    // The binary operator returns a separate object before the assignment, so passing the vector
    // itself as operand is fine.
    ZrVector3d &operator+=(const ZrVector3d &o) { return *this = *this + o; }
    ZrVector3d &operator-=(const ZrVector3d &o) { return *this = *this - o; }
    ZrVector3d &operator*=(const ZrVector3d &o) { return *this = *this * o; }
    ZrVector3d &operator/=(const ZrVector3d &o) { return *this = *this / o; }
    // Takes the point's coordinates as a displacement; the result remains a vector.
    ZrVector3d operator+(const ZrPoint3d &p) const;
    ZrVector3d operator-(const ZrPoint3d &p) const;
    ZrVector3d &operator+=(const ZrPoint3d &p);
    ZrVector3d &operator-=(const ZrPoint3d &p);
    ZrVector3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    // Multiplies by the reciprocal, which can differ from true division in the last bit; s = 0
    // gives an infinite factor, and 0 times infinity is NaN.
    ZrVector3d operator/(double s) const { return *this * (1 / s); }
    ZrVector3d &operator*=(double s) { return *this = *this * s; }
    ZrVector3d &operator/=(double s) { return *this = *this / s; }
    // Adds the number to each component, which changes the direction as well as the length: (1, 2,
    // 3) + 1 is (2, 3, 4).
    ZrVector3d operator+(double s) const { return {m_x + s, m_y + s, m_z + s}; }
    ZrVector3d operator-(double s) const { return {m_x - s, m_y - s, m_z - s}; }
    ZrVector3d &operator+=(double s) { return *this = *this + s; }
    ZrVector3d &operator-=(double s) { return *this = *this - s; }
    // Rotated by the quaternion; a quaternion that is not of unit length also scales.
    ZrVector3d operator*(const ZrQuaternion &q) const;
    // The vector stands on the left, so v *= a followed by v *= b applies the rotation a first.
    ZrVector3d &operator*=(const ZrQuaternion &q) { return *this = *this * q; }
    ZrVector3d operator-() const { return {-m_x, -m_y, -m_z}; }

    double dot(const ZrVector3d &o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    // Avoids the square root, which suits comparisons. With includeZ false, (3, 4, 12) gives 25
    // rather than 169.
    double lengthSq(bool includeZ = true) const { return includeZ ? m_x * m_x + m_y * m_y + m_z * m_z : m_x * m_x + m_y * m_y; }
    double length(bool includeZ = true) const { return ZrMathUtilities::sqrt(lengthSq(includeZ)); }
    // The z difference is dropped after the subtraction when includeZ is false, giving the squared
    // distance within the XY plane.
    double distanceSq(const ZrVector3d &o, bool includeZ = true) const { return (*this - o).lengthSq(includeZ); }
    double distance(const ZrVector3d &o, bool includeZ = true) const { return ZrMathUtilities::sqrt(distanceSq(o, includeZ)); }
    ZrVector3d cross(const ZrVector3d &o) const { return {crossYZ(o), crossZX(o), crossXY(o)}; }
    // The three components of the cross product are available one by one, so planar code can
    // compute crossXY alone.
    double crossYZ(const ZrVector3d &o) const { return m_y * o.m_z - m_z * o.m_y; }
    double crossZX(const ZrVector3d &o) const { return m_z * o.m_x - m_x * o.m_z; }
    // The sign tells the turn from this vector to o: UNIT_X to UNIT_Y gives 1, the reverse order
    // -1, and vectors collinear in XY give 0.
    double crossXY(const ZrVector3d &o) const { return m_x * o.m_y - m_y * o.m_x; }
    ZrVector3d &normalize() { return *this = normalized(); }
    ZrVector3d normalized() const;
    ZrVector3d &negate() { return *this = -*this; }
    ZrVector3d negated() const { return -*this; }
    ZrVector3d &reverse() { return negate(); }
    ZrVector3d reversed() const { return -*this; }
    ZrVector3d &abs() { return *this = absed(); }
    ZrVector3d absed() const { return {std::fabs(m_x), std::fabs(m_y), std::fabs(m_z)}; }
    // Angle within the XY plane from the x axis towards y; z is ignored, unlike in
    // angleBetweenInRadian.
    double angleInRadian() const { return ZrMathUtilities::atan2(m_y, m_x); }
    double angleInDegree() const { return ZrMathUtilities::toDegree(angleInRadian()); }
    // The angle between the two directions; NaN when either is the zero vector.
    double angleBetweenInRadian(const ZrVector3d &o) const;
    // Counter-clockwise as seen on a screen whose y points down: (1, 0) becomes (0, -1), that is,
    // right turns to up. Swapping and negating is exact, so no trigonometric rounding creeps in.
    ZrVector3d rotated90DegreeZAxisCCW() const { return {m_y, -m_x, m_z}; }
    // The opposite quarter turn: (1, 0) becomes (0, 1), from right to down.
    ZrVector3d rotated90DegreeZAxisCW() const { return {-m_y, m_x, m_z}; }
    ZrVector3d &rotate90DegreeZAxisCCW() { return *this = rotated90DegreeZAxisCCW(); }
    ZrVector3d &rotate90DegreeZAxisCW() { return *this = rotated90DegreeZAxisCW(); }

    ZrVector3d &scale(const ZrVector3d &s) { return *this *= s; }
    ZrVector3d &scale(double x, double y, double z) { return *this *= ZrVector3d(x, y, z); }
    ZrVector3d &scale(const ZrScale &s);
    ZrVector3d scaled(const ZrVector3d &s) const { return *this * s; }
    ZrVector3d scaled(double x, double y, double z) const { return *this * ZrVector3d(x, y, z); }
    ZrVector3d scaled(const ZrScale &s) const;
    ZrVector3d &clamp(const ZrVector3d &min, const ZrVector3d &max) { return *this = clamped(min, max); }
    ZrVector3d &clamp(double lo, double hi) { return *this = clamped(lo, hi); }
    ZrVector3d clamped(const ZrVector3d &min, const ZrVector3d &max) const;
    // Applies the same bounds to each component: (-2, 0.5, 3) clamped to 0..1 gives (0, 0.5, 1).
    ZrVector3d clamped(double lo, double hi) const { return clamped(ZrVector3d(lo, lo, lo), ZrVector3d(hi, hi, hi)); }
    // Raises components that lie below those of o: (1, 5, 2) against (3, 3, 3) gives (3, 5, 3).
    ZrVector3d &clampMin(const ZrVector3d &o) { return *this = clampedMin(o); }
    ZrVector3d clampedMin(const ZrVector3d &o) const;
    // Lowers components that lie above those of o: (1, 5, 2) against (3, 3, 3) gives (1, 3, 2).
    ZrVector3d &clampMax(const ZrVector3d &o) { return *this = clampedMax(o); }
    ZrVector3d clampedMax(const ZrVector3d &o) const;
    ZrVector3d &round(ZrRounding mode, int decimals) { return *this = rounded(mode, decimals); }
    ZrVector3d rounded(ZrRounding mode, int decimals) const;
    ZrVector3d &convert(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) { return *this = converted(from, to, ok); }
    ZrVector3d converted(const ZrUnit &from, const ZrUnit &to, bool *ok = nullptr) const;

    // Length does not matter, as both vectors are normalised first. The tolerance is limited to
    // 0..90 degrees, and an exactly perpendicular pair is NotParallel whatever the tolerance.
    ZrParallelity getIsParallelTo(const ZrVector3d &other, const ZrRotation &tolerance) const;

    unsigned int hash() const;
    ZrVector3d &transform(const ZrTransform &transform);
    ZrVector3d transformed(const ZrTransform &transform) const;

    QString toString() const;

private:
    // The initialisers make a default-constructed vector the zero vector.
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};
