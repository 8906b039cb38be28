/*
 * Implements a double-precision plane angle, largely by handing the stored radians and a full or
 * quarter turn to the ZrRotationMath helpers. Computed angles are wrapped in a ZrRotation again,
 * which folds them into one turn. The extend functions for plain numbers skip that step and return
 * the helper's value.
 */
#include "ZrRotation.h"

#include "ZrGeometryText_p.h"
#include "ZrRotationF.h"
#include "ZrRotationMath_p.h"
#include "ZrTransform.h"
#include "ZrVector2d.h"
#include "ZrVector3d.h"

#include <QJsonObject>

namespace {
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = ZrMathUtilities::kTwoPi;
} // namespace

// The scale is linear in the angle, not a tangent: 0.5 gives 45 degrees. Input outside 0 to 1 is
// clamped first.
ZrRotation ZrRotation::fromSlope(double slope)
{
    return ZrRotation(ZrRotationMath::clampValue(slope, 0.0, 1.0) * kHalfPi);
}

// Angles past a quarter turn saturate: 270 degrees gives 3, then 1, and fromSlope cannot restore
// it.
double ZrRotation::toSlope() const
{
    const double s = m_radian / kHalfPi;
    return s < 0 ? 0 : (s > 1 ? 1 : s);
}

ZrVector2d ZrRotation::toVector2d() const { return ZrVector2d::fromAngleSinCos(sin(), cos()); }
ZrVector3d ZrRotation::toVector3d() const { return ZrVector3d::fromAngleSinCos(sin(), cos()); }
ZrRotationF ZrRotation::toRotationF() const { return ZrRotationF::FromRadian(static_cast<float>(m_radian)); }

// The lower limit is tested first, which matters when min lies above max: with 350 and 10 degrees,
// an angle of 5 becomes 350.
ZrRotation ZrRotation::clamped(const ZrRotation &min, const ZrRotation &max) const
{
    return m_radian < min.m_radian ? min : (m_radian > max.m_radian ? max : *this);
}

bool ZrRotation::fuzzyCompare(const ZrRotation &o) const
{
    return ZrRotationMath::within(m_radian, o.m_radian, 1e-12, kTwoPi);
}

// The distance to 0 is taken with a full turn as period, so an angle just under 2*pi counts as not
// rotating.
bool ZrRotation::getIsRotating(double tolerance) const
{
    return !ZrRotationMath::within(m_radian, 0.0, tolerance, kTwoPi);
}

bool ZrRotation::getIsMultipleOf90Degree(double tolerance) const
{
    return ZrRotationMath::isMultipleOf90(m_radian, ZrMathUtilities::fmod(m_radian, kHalfPi), tolerance, kHalfPi,
                                          nullptr);
}

bool ZrRotation::getIsMultipleOf90Degree(double tolerance, unsigned int &quarterTurns) const
{
    return ZrRotationMath::isMultipleOf90(m_radian, ZrMathUtilities::fmod(m_radian, kHalfPi), tolerance, kHalfPi,
                                          &quarterTurns);
}

ZrContainType ZrRotation::getIsRotationBetween(const ZrRotation &start, const ZrRotation &end) const
{
    return ZrRotationMath::isBetween(m_radian, start.m_radian, end.m_radian, kTwoPi);
}

ZrRotation ZrRotation::calcExtendAngle(const ZrRotation &start, const ZrRotation &end, bool *clearOfSeam)
{
    return fromRadian(calcExtendAngleRadian(start.m_radian, end.m_radian, clearOfSeam));
}

// Takes plain degrees, so the period is 360 and the degree normaliser is passed.
double ZrRotation::calcExtendAngleDegree(double start, double end, bool *clearOfSeam)
{
    return ZrRotationMath::extend<double>(start, end, 360.0, ZrMathUtilities::normalizeAngleDegree, clearOfSeam);
}

double ZrRotation::calcExtendAngleRadian(double start, double end, bool *clearOfSeam)
{
    return ZrRotationMath::extend<double>(start, end, kTwoPi, ZrMathUtilities::normalizeAngleRadian, clearOfSeam);
}

ZrRotation ZrRotation::rotationBetween(const ZrRotation &from, const ZrRotation &to, double fraction)
{
    return fromRadian(ZrRotationMath::between(from.m_radian, to.m_radian, fraction, kTwoPi));
}

// Appends to list and keeps what is there. A count below 4 is raised to 4; 8 gives 0, 45 and so on
// up to 315 degrees, without repeating the start at 360.
void ZrRotation::generateSegments(std::vector<ZrRotation> &list, unsigned int count)
{
    const unsigned int n = count < 4 ? 4 : count;
    list.reserve(list.size() + n);
    const double step = kTwoPi / n;
    for (unsigned int i = 0; i < n; ++i)
        list.push_back(fromRadian(i * step));
}

QString ZrRotation::toString() const
{
    return QStringLiteral("ZrRotation[Degree: %1]").arg(ZrGeometryText::num(getDegree()));
}

QJsonObject ZrRotation::toJson() const
{
    return QJsonObject{{QStringLiteral("radian"), m_radian}, {QStringLiteral("type"), QStringLiteral("ZrRotation")}};
}

// The same object is passed as source and target, so mapRotation has to read the angle before it
// writes the result.
ZrRotation &ZrRotation::transform(const ZrTransform &transform)
{
    transform.mapRotation(*this, *this);
    return *this;
}

ZrRotation ZrRotation::transformed(const ZrTransform &transform) const { return ZrRotation(*this).transform(transform); }
