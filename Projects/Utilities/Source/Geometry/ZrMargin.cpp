/*
 * Builds new double margins from existing ones, side by side in the order top, bottom, left,
 * right, and leaves the operands untouched. The in-place forms in the header assign these results
 * back to the object. Unit conversion, rounding and text formatting are handed to shared helpers,
 * one call for each side.
 */
#include "ZrMargin.h"

#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrMarginF.h"
#include "ZrMathUtilities.h"
#include "ZrUnit.h"

#include <cmath>

namespace {

// The lower bound is tested first, so an inverted pair gives the lower bound below it.
double clampField(double v, double lo, double hi)
{
    // NaN fails both tests and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

ZrMargin ZrMargin::absed() const
{
    return {std::fabs(m_top), std::fabs(m_bottom), std::fabs(m_left), std::fabs(m_right)};
}

ZrMargin ZrMargin::clamped(const ZrMargin &min, const ZrMargin &max) const
{
    return {clampField(m_top, min.m_top, max.m_top), clampField(m_bottom, min.m_bottom, max.m_bottom),
            clampField(m_left, min.m_left, max.m_left), clampField(m_right, min.m_right, max.m_right)};
}

ZrMargin ZrMargin::converted(const ZrUnit &from, const ZrUnit &to) const
{
    return {ZrUnit::Convert(from, to, m_top), ZrUnit::Convert(from, to, m_bottom), ZrUnit::Convert(from, to, m_left),
            ZrUnit::Convert(from, to, m_right)};
}

ZrMargin ZrMargin::rounded(ZrRounding mode, int decimals) const
{
    using ZrMathUtilities::Round;
    return {Round(m_top, mode, decimals), Round(m_bottom, mode, decimals), Round(m_left, mode, decimals),
            Round(m_right, mode, decimals)};
}

// Inside this member the plain name would find the static member that takes margins, so the using
// declaration is needed to reach the helper for doubles. On a tie or a NaN that helper returns its
// second operand, here the side of b.
ZrMargin ZrMargin::zrmax(const ZrMargin &a, const ZrMargin &b)
{
    using ZrMathUtilities::zrmax;
    return {zrmax(a.m_top, b.m_top), zrmax(a.m_bottom, b.m_bottom), zrmax(a.m_left, b.m_left),
            zrmax(a.m_right, b.m_right)};
}

ZrMargin ZrMargin::zrmin(const ZrMargin &a, const ZrMargin &b)
{
    using ZrMathUtilities::zrmin;
    return {zrmin(a.m_top, b.m_top), zrmin(a.m_bottom, b.m_bottom), zrmin(a.m_left, b.m_left),
            zrmin(a.m_right, b.m_right)};
}

QMargins ZrMargin::toQMargins() const
{
    using ZrGeometryInt::truncated;
    // QMargins takes left, top, right, bottom, which differs from the field order here.
    return QMargins(truncated(m_left), truncated(m_top), truncated(m_right), truncated(m_bottom));
}

ZrMarginF ZrMargin::toMarginF() const { return ZrMarginF::FromMargin(*this); }

QString ZrMargin::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrMargin[T: %1, B: %2, L: %3, R: %4]").arg(num(m_top), num(m_bottom), num(m_left), num(m_right));
}
