/*
 * Stores a plane angle as one float and offers named angles, conversions, arithmetic and
 * comparisons on it. Numbers from callers pass through the public constructor or setRadian, which
 * fold them into one turn; the named angles come from fixed bit patterns through a private
 * constructor that does not fold. Ordering, hash and slope read the stored float as it is and lean
 * on that range.
 */
#pragma once

#include "ZrContainType.h"
#include "ZrMathUtilities.h"
#include "ZrUtilitiesExport.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

class QString;
class ZrTransformF;
class ZrRotation;
class ZrVector2F;
class ZrVector3F;

// A plane angle in radians in float, always stored within [0, 2*pi).
class ZRUTILITIES_EXPORT ZrRotationF
{
public:
    // The checks take their tolerance as an argument without a default, so these constants have to
    // be passed explicitly.
    static constexpr float DEFAULT_TOLERANCE_ROTATING = 1e-6f;
    // As a fraction of a quarter turn, 1e-5 is about 1.57e-5 radians or 0.0009 degrees.
    static constexpr float DEFAULT_TOLERANCE_MULTIPLE_OF_90 = 1e-5f;

    ZrRotationF() = default;
    // Folding happens here: 7 radians is stored as about 0.717.
    explicit ZrRotationF(float radian) : m_radian(ZrMathUtilities::normalizeAngleRadian(radian)) {}

    // Functions rather than static objects, so they can be called during static initialisation. A
    // new pattern has to encode radians in [0, 2*pi), because fromBits does not fold.
    static ZrRotationF DEGREE_0() { return fromBits(0x00000000u); }
    static ZrRotationF DEGREE_1() { return fromBits(0x3C8EFA36u); }
    static ZrRotationF DEGREE_45() { return fromBits(0x3F490FDBu); }
    static ZrRotationF DEGREE_90() { return fromBits(0x3FC90FDBu); }
    static ZrRotationF DEGREE_135() { return fromBits(0x4016CBE4u); }
    static ZrRotationF DEGREE_180() { return fromBits(0x40490FDBu); }
    static ZrRotationF DEGREE_225() { return fromBits(0x407B53D2u); }
    static ZrRotationF DEGREE_270() { return fromBits(0x4096CBE4u); }
    static ZrRotationF DEGREE_315() { return fromBits(0x40AFEDE0u); }
    // A second set of names that return the same values as the DEGREE_ functions.
    static ZrRotationF ROTATION_0_DEGREE() { return DEGREE_0(); }
    static ZrRotationF ROTATION_45_DEGREE() { return DEGREE_45(); }
    static ZrRotationF ROTATION_90_DEGREE() { return DEGREE_90(); }
    static ZrRotationF ROTATION_135_DEGREE() { return DEGREE_135(); }
    static ZrRotationF ROTATION_180_DEGREE() { return DEGREE_180(); }
    static ZrRotationF ROTATION_225_DEGREE() { return DEGREE_225(); }
    static ZrRotationF ROTATION_270_DEGREE() { return DEGREE_270(); }
    static ZrRotationF ROTATION_315_DEGREE() { return DEGREE_315(); }
    static ZrRotationF DEGREE_E_MINUS_1() { return fromBits(0x3AE4C389u); }
    static ZrRotationF DEGREE_E_MINUS_2() { return fromBits(0x393702D3u); }
    static ZrRotationF DEGREE_E_MINUS_3() { return fromBits(0x379268A9u); }
    static ZrRotationF DEGREE_E_MINUS_4() { return fromBits(0x35EA410Eu); }
    static ZrRotationF DEGREE_E_MINUS_5() { return fromBits(0x343B673Fu); }
    static ZrRotationF DEGREE_E_MINUS_6() { return fromBits(0x3295EC33u); }
    static ZrRotationF DEGREE_E_MINUS_7() { return fromBits(0x30EFE051u); }
    static ZrRotationF DEGREE_E_MINUS_8() { return fromBits(0x2F3FE6A7u); }
    static ZrRotationF DEGREE_E_MINUS_9() { return fromBits(0x2D998552u); }
    // Matches FromSlope, where 100 percent is a quarter turn and 50 percent half of that.
    static ZrRotationF SLOPE_0_PERCENT() { return DEGREE_0(); }
    static ZrRotationF SLOPE_50_PERCENT() { return DEGREE_45(); }
    static ZrRotationF SLOPE_100_PERCENT() { return DEGREE_90(); }

    static ZrRotationF FromRadian(float radian) { return ZrRotationF(radian); }
    static ZrRotationF FromDegree(float degree) { return ZrRotationF(ZrMathUtilities::toRadian(degree)); }
    // Arguments are x then y, swapped for atan2. The direction (0, -1) yields -pi/2, which is
    // stored as 3*pi/2.
    static ZrRotationF FromDirection(float x, float y) { return ZrRotationF(ZrMathUtilities::atan2(y, x)); }
    static ZrRotationF FromSlope(float slope);

    void swap(ZrRotationF &o) { std::swap(m_radian, o.m_radian); }

    float getRadian() const { return m_radian; }
    // An angle set as -90 degrees reads back as about 270.
    float getDegree() const { return ZrMathUtilities::toDegree(m_radian); }
    // setDegree, the rotate functions, invert and negate rely on this for the folding.
    void setRadian(float radian) { m_radian = ZrMathUtilities::normalizeAngleRadian(radian); }
    void setDegree(float degree) { setRadian(ZrMathUtilities::toRadian(degree)); }
    float sin() const { return ZrMathUtilities::sin(m_radian); }
    float cos() const { return ZrMathUtilities::cos(m_radian); }
    float tan() const { return ZrMathUtilities::tan(m_radian); }
    float toSlope() const;
    ZrVector2F toVector2F() const;
    ZrVector3F toVector3F() const;
    ZrRotation toRotation() const;

    void rotate(const ZrRotationF &o) { setRadian(m_radian + o.m_radian); }
    void rotateByRadian(float radian) { setRadian(m_radian + radian); }
    void rotateByDegree(float degree) { setRadian(m_radian + ZrMathUtilities::toRadian(degree)); }
    // Leaves this angle alone and folds the sum in the constructor: 300 degrees turned by 90
    // degrees gives 30.
    ZrRotationF rotatedByRadian(float radian) const { return ZrRotationF(radian + m_radian); }
    ZrRotationF rotatedByDegree(float degree) const { return ZrRotationF(ZrMathUtilities::toRadian(degree) + m_radian); }
    // A full turn minus the angle names the same direction as negate(); 30 degrees gives 330.
    ZrRotationF &invert() { setRadian(ZrMathUtilities::kTwoPiF - m_radian); return *this; }
    ZrRotationF inverted() const { return ZrRotationF(ZrMathUtilities::kTwoPiF - m_radian); }
    ZrRotationF &negate() { setRadian(-m_radian); return *this; }
    ZrRotationF negated() const { return ZrRotationF(-m_radian); }
    ZrRotationF clamped(const ZrRotationF &min, const ZrRotationF &max) const;

    ZrRotationF operator+(const ZrRotationF &o) const { return ZrRotationF(m_radian + o.m_radian); }
    // A difference below zero wraps: 20 minus 50 degrees gives 330.
    ZrRotationF operator-(const ZrRotationF &o) const { return ZrRotationF(m_radian - o.m_radian); }
    // Scales the stored value before folding, so 270 degrees times 2 is 540 and ends as 180.
    ZrRotationF operator*(float f) const { return ZrRotationF(f * m_radian); }
    ZrRotationF &operator+=(const ZrRotationF &o) { return *this = *this + o; }
    ZrRotationF &operator-=(const ZrRotationF &o) { return *this = *this - o; }
    ZrRotationF &operator*=(float f) { return *this = *this * f; }
    ZrRotationF operator-() const { return negated(); }
    // Compares the floats exactly, so two routes to the same angle may differ by rounding.
    bool operator==(const ZrRotationF &o) const { return m_radian == o.m_radian; }
    bool operator!=(const ZrRotationF &o) const { return m_radian != o.m_radian; }
    // Follows the stored value and ignores the wrap, so 359 degrees is far above 1.
    bool operator<(const ZrRotationF &o) const { return m_radian < o.m_radian; }
    bool operator<=(const ZrRotationF &o) const { return m_radian <= o.m_radian; }
    bool operator>(const ZrRotationF &o) const { return m_radian > o.m_radian; }
    bool operator>=(const ZrRotationF &o) const { return m_radian >= o.m_radian; }

    bool fuzzyCompare(const ZrRotationF &o) const;
    // The tolerance is in radians and is measured across the seam, so an angle just under a full
    // turn counts as not rotating.
    bool getIsRotating(float tolerance) const;
    bool getIsMultipleOf90Degree(float tolerance) const;
    bool getIsMultipleOf90Degree(float tolerance, unsigned int &quarterTurns) const;
    ZrContainType getIsRotationBetween(const ZrRotationF &start, const ZrRotationF &end) const;

    static ZrRotationF CalcExtendAngle(const ZrRotationF &start, const ZrRotationF &end, bool *clearOfSeam = nullptr);
    static float CalcExtendAngleDegree(float start, float end, bool *clearOfSeam = nullptr);
    static float CalcExtendAngleRadian(float start, float end, bool *clearOfSeam = nullptr);
    static ZrRotationF RotationBetween(const ZrRotationF &from, const ZrRotationF &to, float fraction);
    // Appends to list; a count below four is raised to four.
    static void GenerateSegments(std::vector<ZrRotationF> &list, unsigned int count);

    unsigned int hash() const;
    ZrRotationF &transform(const ZrTransformF &transform);
    ZrRotationF transformed(const ZrTransformF &transform) const;

    QString toString() const;

private:
    // Stores the angle as it is.
    ZrRotationF(float radian, std::integral_constant<bool, 1>) : m_radian(radian) {}
    static ZrRotationF fromBits(uint32_t bits);

    float m_radian = 0;
};

namespace std {
// Routes std::swap to the member, which exchanges the floats without folding.
template<>
inline void swap<ZrRotationF>(ZrRotationF &a, ZrRotationF &b) noexcept
{
    a.swap(b);
}
} // namespace std
