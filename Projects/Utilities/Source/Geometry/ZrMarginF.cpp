/*
 * Builds new float margins from existing ones, side by side, and supplies the exchange with the
 * double margin and with QMargins. Helpers for one field keep the work in float, because the
 * braced return lists accept no narrowing from double. The operands stay unchanged; the in-place
 * forms in the header store the results.
 */
#include "ZrMarginF.h"

#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrMargin.h"
#include "ZrMathUtilities.h"
#include "ZrScale2F.h"
#include "ZrUnit.h"

#include <cmath>

namespace {

float clampField(float v, float lo, float hi)
{
    // The lower limit is tested first, so with inverted limits 5 and 2 an input of 3 gives 5,
    // while 7 gives 2. NaN passes through unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

float convertField(const ZrUnit &from, const ZrUnit &to, float v)
{
    // The explicit cast lets the result stand in a braced list of floats, where a double would not
    // compile.
    return static_cast<float>(ZrUnit::Convert(from, to, v));
}

} // namespace

ZrMarginF ZrMarginF::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }

ZrMarginF ZrMarginF::absed() const
{
    return {std::fabs(m_top), std::fabs(m_bottom), std::fabs(m_left), std::fabs(m_right)};
}

ZrMarginF ZrMarginF::clamped(const ZrMarginF &min, const ZrMarginF &max) const
{
    return {clampField(m_top, min.m_top, max.m_top), clampField(m_bottom, min.m_bottom, max.m_bottom),
            clampField(m_left, min.m_left, max.m_left), clampField(m_right, min.m_right, max.m_right)};
}

ZrMarginF ZrMarginF::converted(const ZrUnit &from, const ZrUnit &to) const
{
    return {convertField(from, to, m_top), convertField(from, to, m_bottom), convertField(from, to, m_left),
            convertField(from, to, m_right)};
}

ZrMarginF ZrMarginF::rounded(ZrRounding mode, int decimals) const
{
    using ZrMathUtilities::Round;
    return {Round(m_top, mode, decimals), Round(m_bottom, mode, decimals), Round(m_left, mode, decimals),
            Round(m_right, mode, decimals)};
}

ZrMarginF ZrMarginF::Max(const ZrMarginF &a, const ZrMarginF &b)
{
    using ZrMathUtilities::zrmax;
    // Where a side of a is NaN the side of b is taken, but a NaN in b is kept, so swapping the
    // arguments can change the result.
    return {zrmax(a.m_top, b.m_top), zrmax(a.m_bottom, b.m_bottom), zrmax(a.m_left, b.m_left),
            zrmax(a.m_right, b.m_right)};
}

ZrMarginF ZrMarginF::Min(const ZrMarginF &a, const ZrMarginF &b)
{
    using ZrMathUtilities::zrmin;
    return {zrmin(a.m_top, b.m_top), zrmin(a.m_bottom, b.m_bottom), zrmin(a.m_left, b.m_left),
            zrmin(a.m_right, b.m_right)};
}

ZrMarginF ZrMarginF::FromMargin(const ZrMargin &m)
{
    // Narrowing rounds to the nearest float, so a side of 0.1 does not come back as the same
    // double from toMargin().
    return ZrMarginF(float(m.getTop()), float(m.getBottom()), float(m.getLeft()), float(m.getRight()));
}

QMargins ZrMarginF::toQMargins() const
{
    using ZrGeometryInt::truncated;
    return QMargins(truncated(m_left), truncated(m_top), truncated(m_right), truncated(m_bottom));
}

// Widening is exact, so going to the double margin and back through FromMargin keeps finite values
// unchanged.
ZrMargin ZrMarginF::toMargin() const { return ZrMargin(m_top, m_bottom, m_left, m_right); }

QString ZrMarginF::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrMarginF[T: %1, B: %2, L: %3, R: %4]").arg(num(m_top), num(m_bottom), num(m_left), num(m_right));
}
