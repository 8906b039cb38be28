/*
 * Carries out the float counterpart of ZrDimension where other types or helpers are needed. As
 * there, the in-place operators and scale() assign the result of scaled(), which ends in the
 * inline two-factor form. Widening to ZrDimension is exact, whereas the way to QSize drops
 * fractions and saturates.
 */
#include "ZrDimension2F.h"

#include "ZrDimension.h"
#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrMathUtilities.h"
#include "ZrScale2F.h"
#include "ZrSize2F.h"
#include "ZrVector2F.h"

#include <cmath>

ZrDimension2F ZrDimension2F::operator*(const ZrScale2F &s) const { return scaled(s); }
ZrDimension2F &ZrDimension2F::operator*=(const ZrScale2F &s) { return *this = scaled(s); }
// Divides side by side without testing for zero: {6, 0} / {2, 0} gives 3 for the width and NaN for
// the height.
ZrVector2F ZrDimension2F::operator/(const ZrDimension2F &o) const { return ZrVector2F(m_width / o.m_width, m_height / o.m_height); }

void ZrDimension2F::scale(const ZrScale2F &s) { *this = scaled(s); }
ZrDimension2F ZrDimension2F::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }
ZrDimension2F ZrDimension2F::absed() const { return {std::fabs(m_width), std::fabs(m_height)}; }

ZrDimension2F ZrDimension2F::Max(const ZrDimension2F &a, const ZrDimension2F &b)
{
    // The sides are chosen independently, so the result need not equal either argument.
    return {ZrMathUtilities::zrmax(a.m_width, b.m_width), ZrMathUtilities::zrmax(a.m_height, b.m_height)};
}

ZrDimension2F ZrDimension2F::Min(const ZrDimension2F &a, const ZrDimension2F &b)
{
    return {ZrMathUtilities::zrmin(a.m_width, b.m_width), ZrMathUtilities::zrmin(a.m_height, b.m_height)};
}

QSize ZrDimension2F::toQSize() const
{
    // Each float widens to double without loss before the range test. A side of 2.9 becomes 2,
    // -2.9 becomes -2, 3e9 becomes INT_MAX and NaN becomes 0.
    return QSize(ZrGeometryInt::truncated(m_width), ZrGeometryInt::truncated(m_height));
}

ZrSize2F ZrDimension2F::toSize2F() const { return ZrSize2F(m_width, m_height); }
ZrDimension ZrDimension2F::toDimension() const { return ZrDimension(m_width, m_height); }
// Both sides enter the hash in a fixed order, width first. The calculation differs from
// ZrDimension::hash(), so do not compare hashes across the two classes.
unsigned int ZrDimension2F::hash() const { return ZrHash::combine({ZrHash::hash(m_width), ZrHash::hash(m_height)}); }

QString ZrDimension2F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrDimension2F[Width: %1, Height: %2]").arg(num(m_width), num(m_height));
}
