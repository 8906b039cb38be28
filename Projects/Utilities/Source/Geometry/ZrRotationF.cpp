/*
 * Implements the single-precision plane angle on the same ZrRotationMath helpers as its double
 * counterpart, with float periods and a wider fuzzy tolerance. Computed angles are folded by
 * FromRadian or the public constructor, while fromBits stores its value as given.
 */
#include "ZrRotationF.h"

#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrRotation.h"
#include "ZrRotationMath_p.h"
#include "ZrTransformF.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

#include <cstring>

namespace {
const float kHalfPiF = 1.5707964f;
constexpr float kTwoPiF = ZrMathUtilities::kTwoPiF;
} // namespace

// Before C++17 these definitions are needed when a constant is bound to a reference; from C++17 on
// they are redundant.
constexpr float ZrRotationF::DEFAULT_TOLERANCE_ROTATING;
constexpr float ZrRotationF::DEFAULT_TOLERANCE_MULTIPLE_OF_90;

// memcpy reinterprets the bits without breaking the aliasing rules. The tag constructor skips
// folding, so bits has to hold a value in [0, 2*pi).
ZrRotationF ZrRotationF::fromBits(uint32_t bits)
{
    float radian;
    std::memcpy(&radian, &bits, sizeof radian);
    return ZrRotationF(radian, std::integral_constant<bool, 1>());
}

ZrRotationF ZrRotationF::FromSlope(float slope)
{
    return ZrRotationF(ZrRotationMath::clampValue(slope, 0.0f, 1.0f) * kHalfPiF);
}

// Past a quarter turn the result stays at 1: 180 degrees gives 2, then 1.
float ZrRotationF::toSlope() const
{
    const float s = m_radian / kHalfPiF;
    return s < 0 ? 0 : (s > 1 ? 1 : s);
}

ZrVector2F ZrRotationF::toVector2F() const { return ZrVector2F::FromAngleSinCos(sin(), cos()); }
ZrVector3F ZrRotationF::toVector3F() const { return ZrVector3F::FromAngleSinCos(sin(), cos()); }
ZrRotation ZrRotationF::toRotation() const { return ZrRotation::fromRadian(m_radian); }

ZrRotationF ZrRotationF::clamped(const ZrRotationF &min, const ZrRotationF &max) const
{
    return m_radian < min.m_radian ? min : (m_radian > max.m_radian ? max : *this);
}

bool ZrRotationF::fuzzyCompare(const ZrRotationF &o) const
{
    // Floats just below 2*pi lie about 4.8e-7 apart, so 1e-5 allows some twenty rounding steps.
    return ZrRotationMath::within(m_radian, o.m_radian, 1e-5f, kTwoPiF);
}

bool ZrRotationF::getIsRotating(float tolerance) const
{
    return !ZrRotationMath::within(m_radian, 0.0f, tolerance, kTwoPiF);
}

namespace {
// The divisor is the float quarter turn widened to double, so an angle equal to kHalfPiF leaves
// exactly 0. Three quarter turns rounded to float can fall just short, and the remainder is then
// close to a whole quarter instead of 0.
float quarterRemainder(float radian)
{
    return static_cast<float>(ZrMathUtilities::fmod(double(radian), double(kHalfPiF)));
}
} // namespace

bool ZrRotationF::getIsMultipleOf90Degree(float tolerance) const
{
    return ZrRotationMath::isMultipleOf90(m_radian, quarterRemainder(m_radian), tolerance, kHalfPiF, nullptr);
}

bool ZrRotationF::getIsMultipleOf90Degree(float tolerance, unsigned int &quarterTurns) const
{
    return ZrRotationMath::isMultipleOf90(m_radian, quarterRemainder(m_radian), tolerance, kHalfPiF, &quarterTurns);
}

ZrContainType ZrRotationF::getIsRotationBetween(const ZrRotationF &start, const ZrRotationF &end) const
{
    return ZrRotationMath::isBetween(m_radian, start.m_radian, end.m_radian, kTwoPiF);
}

ZrRotationF ZrRotationF::CalcExtendAngle(const ZrRotationF &start, const ZrRotationF &end, bool *clearOfSeam)
{
    return FromRadian(CalcExtendAngleRadian(start.m_radian, end.m_radian, clearOfSeam));
}

float ZrRotationF::CalcExtendAngleDegree(float start, float end, bool *clearOfSeam)
{
    return ZrRotationMath::extend<float>(start, end, 360.0f, ZrMathUtilities::normalizeAngleDegree, clearOfSeam);
}

float ZrRotationF::CalcExtendAngleRadian(float start, float end, bool *clearOfSeam)
{
    return ZrRotationMath::extend<float>(start, end, kTwoPiF, ZrMathUtilities::normalizeAngleRadian, clearOfSeam);
}

ZrRotationF ZrRotationF::RotationBetween(const ZrRotationF &from, const ZrRotationF &to, float fraction)
{
    return FromRadian(ZrRotationMath::between(from.m_radian, to.m_radian, fraction, kTwoPiF));
}

void ZrRotationF::GenerateSegments(std::vector<ZrRotationF> &list, unsigned int count)
{
    const unsigned int n = count < 4 ? 4 : count;
    list.reserve(list.size() + n);
    const float step = kTwoPiF / float(n);
    // Multiplying from i keeps rounding from piling up as a running sum would. With count 6 the
    // angles run 0, 60 and so on to 300 degrees.
    for (unsigned int i = 0; i < n; ++i)
        list.push_back(FromRadian(float(i) * step));
}

// Depends on the exact float, so angles that merely pass fuzzyCompare can hash differently.
unsigned int ZrRotationF::hash() const { return ZrHash::combine({ZrHash::hash(m_radian)}); }

QString ZrRotationF::toString() const
{
    return QStringLiteral("ZrRotationF[Degree: %1]").arg(ZrGeometryText::num(getDegree()));
}

ZrRotationF &ZrRotationF::transform(const ZrTransformF &transform)
{
    // Source and target are the same object, so the input must be read before the output is
    // written.
    transform.mapRotation(*this, *this);
    return *this;
}

ZrRotationF ZrRotationF::transformed(const ZrTransformF &transform) const { return ZrRotationF(*this).transform(transform); }
