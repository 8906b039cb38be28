/*
 * Carries out the operations of the width and height pair that need other geometry types or the
 * shared helpers. The in-place forms, such as scale() and abs(), assign the result of the matching
 * copying form, so the arithmetic lives in one place. Scaling by a ZrScale ends in the inline
 * scaled(x, y) of the header. Conversions to the float types narrow each side, while toQSize()
 * goes through the saturating integer helper.
 */
#include "ZrDimension.h"

#include "ZrDimension2F.h"
#include "ZrGeometryHash_p.h"
#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrMathUtilities.h"
#include "ZrScale.h"
#include "ZrSize2F.h"
#include "ZrUnit.h"
#include "ZrVector2d.h"

#include <cmath>

ZrDimension ZrDimension::operator*(const ZrScale &s) const { return scaled(s); }
ZrDimension &ZrDimension::operator*=(const ZrScale &s) { return *this = scaled(s); }
// Divides side by side, so {6, 8} / {2, 4} gives (3, 2). The divisor is not tested: a zero side
// yields infinity, or NaN for 0 / 0.
ZrVector2d ZrDimension::operator/(const ZrDimension &o) const { return ZrVector2d(m_width / o.m_width, m_height / o.m_height); }

void ZrDimension::scale(const ZrScale &s) { *this = scaled(s); }
// Only the X and Y factors are read; a Z factor in the scale has no effect on a dimension.
ZrDimension ZrDimension::scaled(const ZrScale &s) const { return scaled(s.getScaleX(), s.getScaleY()); }
void ZrDimension::abs() { *this = absed(); }
ZrDimension ZrDimension::absed() const { return {std::fabs(m_width), std::fabs(m_height)}; }

ZrDimension ZrDimension::rounded(ZrRounding mode, int decimals) const
{
    return {ZrMathUtilities::Round(m_width, mode, decimals), ZrMathUtilities::Round(m_height, mode, decimals)};
}

ZrDimension ZrDimension::converted(const ZrUnit &from, const ZrUnit &to) const
{
    return {ZrUnit::Convert(from, to, m_width), ZrUnit::Convert(from, to, m_height)};
}

ZrDimension ZrDimension::zrmax(const ZrDimension &a, const ZrDimension &b)
{
    // Each side is chosen on its own, so the result can take its width from one argument and its
    // height from the other.
    return {ZrMathUtilities::zrmax(a.m_width, b.m_width), ZrMathUtilities::zrmax(a.m_height, b.m_height)};
}

ZrDimension ZrDimension::zrmin(const ZrDimension &a, const ZrDimension &b)
{
    return {ZrMathUtilities::zrmin(a.m_width, b.m_width), ZrMathUtilities::zrmin(a.m_height, b.m_height)};
}

QSize ZrDimension::toQSize() const
{
    return QSize(ZrGeometryInt::truncated(m_width), ZrGeometryInt::truncated(m_height));
}

ZrSize2F ZrDimension::toSize2F() const { return ZrSize2F(float(m_width), float(m_height)); }
ZrDimension2F ZrDimension::toDimension2F() const { return ZrDimension2F(float(m_width), float(m_height)); }

unsigned int ZrDimension::hash() const
{
    // Adding 0.0 turns -0.0 into +0.0. The two compare equal in operator== but differ in their
    // bytes, so without this step equal dimensions could hash differently.
    const double width = m_width + 0.0;
    const double height = m_height + 0.0;
    // The shift keeps the two hashes from cancelling: with a plain XOR every square, such as {3,
    // 3}, would hash to 0, and {2, 5} would collide with {5, 2}.
    return ZrGeometryHash::fnv1a(&width, sizeof width) ^ (ZrGeometryHash::fnv1a(&height, sizeof height) << 1);
}

QString ZrDimension::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrDimension[Width: %1, Height: %2]").arg(num(m_width), num(m_height));
}
