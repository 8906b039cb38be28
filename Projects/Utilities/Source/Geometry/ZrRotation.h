/*
 * Keeps one double in radians and folds it into a single turn when it is built from or set to a
 * number. The constructor and setRadian do the folding, and the arithmetic and degree functions
 * reach the field through one of them, so comparisons can work on the stored value directly. Calls
 * such as rotate and negate change the object, while rotatedByRadian, negated and the plain
 * operators return a new one.
 */
#pragma once

#include "ZrContainType.h"
#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

#include <utility>
#include <vector>

// Forward declarations suffice for references and return types; code that uses a returned QString,
// QJsonObject or ZrRotationF has to include its header.
class QJsonObject;
class QString;
class ZrTransform;
class ZrRotationF;
class ZrVector2d;
class ZrVector3d;

// A plane angle in radians, always stored within [0, 2*pi).
class ZRUTILITIES_EXPORT ZrRotation
{
public:
    ZrRotation() = default;
    explicit ZrRotation(double radian) : m_radian(ZrMathUtilities::normalizeAngleRadian(radian)) {}

    // These are static objects, so a static initialiser in another source file should not count on
    // them being set yet.
    static const ZrRotation DEGREE_0;
    static const ZrRotation DEGREE_1;
    static const ZrRotation DEGREE_45;
    static const ZrRotation DEGREE_90;
    static const ZrRotation DEGREE_135;
    static const ZrRotation DEGREE_180;
    static const ZrRotation DEGREE_225;
    static const ZrRotation DEGREE_270;
    static const ZrRotation DEGREE_315;
    static const ZrRotation ROTATION_0_DEGREE;
    static const ZrRotation ROTATION_45_DEGREE;
    static const ZrRotation ROTATION_90_DEGREE;
    static const ZrRotation ROTATION_135_DEGREE;
    static const ZrRotation ROTATION_180_DEGREE;
    static const ZrRotation ROTATION_225_DEGREE;
    static const ZrRotation ROTATION_270_DEGREE;
    static const ZrRotation ROTATION_315_DEGREE;
    static const ZrRotation DEGREE_E_MINUS_1;
    static const ZrRotation DEGREE_E_MINUS_2;
    static const ZrRotation DEGREE_E_MINUS_3;
    static const ZrRotation DEGREE_E_MINUS_4;
    static const ZrRotation DEGREE_E_MINUS_5;
    static const ZrRotation DEGREE_E_MINUS_6;
    static const ZrRotation DEGREE_E_MINUS_7;
    static const ZrRotation DEGREE_E_MINUS_8;
    static const ZrRotation DEGREE_E_MINUS_9;
    static const ZrRotation SLOPE_0_PERCENT;
    static const ZrRotation SLOPE_50_PERCENT;
    static const ZrRotation SLOPE_100_PERCENT;

    static ZrRotation fromRadian(double radian) { return ZrRotation(radian); }
    // Input may lie outside one turn: 450 degrees is stored as 90 and -90 as 270.
    static ZrRotation fromDegree(double degree) { return ZrRotation(ZrMathUtilities::toRadian(degree)); }
    // The direction of the vector (x, y).
    static ZrRotation fromDirection(double x, double y) { return ZrRotation(ZrMathUtilities::atan2(y, x)); }
    // A slope of 1 (100 percent) is a quarter turn.
    static ZrRotation fromSlope(double slope);

    // No folding is needed, as both values are already in range.
    void swap(ZrRotation &o) { std::swap(m_radian, o.m_radian); }

    double getRadian() const { return m_radian; }
    double getDegree() const { return ZrMathUtilities::toDegree(m_radian); }
    void setRadian(double radian) { m_radian = ZrMathUtilities::normalizeAngleRadian(radian); }
    void setDegree(double degree) { setRadian(ZrMathUtilities::toRadian(degree)); }
    double sin() const { return ZrMathUtilities::sin(m_radian); }
    double cos() const { return ZrMathUtilities::cos(m_radian); }
    double tan() const { return ZrMathUtilities::tan(m_radian); }
    double toSlope() const;
    ZrVector2d toVector2d() const;
    ZrVector3d toVector3d() const;
    ZrRotationF toRotationF() const;

    // The sum may pass a full turn and is folded: 270 plus 180 degrees gives 90.
    void rotate(const ZrRotation &o) { setRadian(m_radian + o.m_radian); }
    void rotateByRadian(double radian) { setRadian(m_radian + radian); }
    void rotateByDegree(double degree) { setRadian(m_radian + ZrMathUtilities::toRadian(degree)); }
    ZrRotation rotatedByRadian(double radian) const { return ZrRotation(radian + m_radian); }
    ZrRotation rotatedByDegree(double degree) const { return ZrRotation(ZrMathUtilities::toRadian(degree) + m_radian); }
    // Gives the same direction as negate(): 90 degrees becomes 270, and 0 becomes a full turn that
    // folds back to 0.
    void invert() { setRadian(ZrMathUtilities::kTwoPi - m_radian); }
    ZrRotation inverted() const { return ZrRotation(ZrMathUtilities::kTwoPi - m_radian); }
    void negate() { setRadian(-m_radian); }
    ZrRotation negated() const { return ZrRotation(-m_radian); }
    // Plain comparison of the stored angles, no wrap-around.
    ZrRotation clamped(const ZrRotation &min, const ZrRotation &max) const;

    ZrRotation operator+(const ZrRotation &o) const { return ZrRotation(m_radian + o.m_radian); }
    // A negative difference wraps: 10 minus 30 degrees gives 340.
    ZrRotation operator-(const ZrRotation &o) const { return ZrRotation(m_radian - o.m_radian); }
    // Multiplies the stored angle. One set as -90 degrees is held as 270, so times 0.5 gives 135,
    // not -45.
    ZrRotation operator*(double f) const { return ZrRotation(f * m_radian); }
    ZrRotation &operator+=(const ZrRotation &o) { return *this = *this + o; }
    ZrRotation &operator-=(const ZrRotation &o) { return *this = *this - o; }
    ZrRotation &operator*=(double f) { return *this = *this * f; }
    ZrRotation operator-() const { return negated(); }
    // Exact comparison, sensitive to rounding; fuzzyCompare absorbs small differences.
    bool operator==(const ZrRotation &o) const { return m_radian == o.m_radian; }
    bool operator!=(const ZrRotation &o) const { return m_radian != o.m_radian; }
    // Orders by stored value from 0 upward, so 350 degrees is greater than 10.
    bool operator<(const ZrRotation &o) const { return m_radian < o.m_radian; }
    bool operator<=(const ZrRotation &o) const { return m_radian <= o.m_radian; }
    bool operator>(const ZrRotation &o) const { return m_radian > o.m_radian; }
    bool operator>=(const ZrRotation &o) const { return m_radian >= o.m_radian; }

    // Equal within 1e-12 radians, measured across the 0 seam.
    bool fuzzyCompare(const ZrRotation &o) const;
    // The tolerance is in radians, unlike that of getIsMultipleOf90Degree.
    bool getIsRotating(double tolerance) const;
    // The tolerance is a fraction of a quarter turn.
    bool getIsMultipleOf90Degree(double tolerance) const;
    bool getIsMultipleOf90Degree(double tolerance, unsigned int &quarterTurns) const;
    ZrContainType getIsRotationBetween(const ZrRotation &start, const ZrRotation &end) const;

    // clearOfSeam is optional and defaults to null.
    static ZrRotation calcExtendAngle(const ZrRotation &start, const ZrRotation &end, bool *clearOfSeam = nullptr);
    static double calcExtendAngleDegree(double start, double end, bool *clearOfSeam = nullptr);
    static double calcExtendAngleRadian(double start, double end, bool *clearOfSeam = nullptr);
    static ZrRotation rotationBetween(const ZrRotation &from, const ZrRotation &to, double fraction);
    static void generateSegments(std::vector<ZrRotation> &list, unsigned int count);

    ZrRotation &transform(const ZrTransform &transform);
    ZrRotation transformed(const ZrTransform &transform) const;

    QString toString() const;
    QJsonObject toJson() const;

private:
    // A new value written here without folding could break the ordering operators and toSlope(),
    // which read it as it is.
    double m_radian = 0;
};

namespace std {
// Lets std::swap(a, b) use the member, which exchanges the two values without folding them again.
template<>
inline void swap<ZrRotation>(ZrRotation &a, ZrRotation &b) noexcept
{
    a.swap(b);
}
} // namespace std
