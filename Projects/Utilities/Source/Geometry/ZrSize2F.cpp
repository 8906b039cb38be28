/*
 * Carries out the scaling, comparison and conversion of a float size. The scale overloads end in
 * the two-float scaled(), so width takes the x factor and height the y factor in each of them.
 * Conversion to QSize goes through one shared integer rule.
 */
#include "ZrSize2F.h"

#include "ZrDimension.h"
#include "ZrDimension2F.h"
#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrMathUtilities.h"
#include "ZrScale2F.h"

#include <cmath>

ZrSize2F ZrSize2F::operator*(const ZrScale2F &s) const { return scaled(s); }
ZrSize2F &ZrSize2F::operator*=(const ZrScale2F &s) { return *this = scaled(s); }

void ZrSize2F::scale(const ZrScale2F &s) { *this = scaled(s); }
ZrSize2F ZrSize2F::scaled(const ZrScale2F &s) const { return scaled(s.getScaleX(), s.getScaleY()); }
// Works on each side alone: -3 by 4 becomes 3 by 4.
ZrSize2F ZrSize2F::absed() const { return {std::fabs(m_width), std::fabs(m_height)}; }

ZrSize2F ZrSize2F::Max(const ZrSize2F &a, const ZrSize2F &b)
{
    // The sides are chosen independently, so the result can equal neither argument: 2 by 9 and 5
    // by 4 give 5 by 9.
    return {ZrMathUtilities::zrmax(a.m_width, b.m_width), ZrMathUtilities::zrmax(a.m_height, b.m_height)};
}

ZrSize2F ZrSize2F::Min(const ZrSize2F &a, const ZrSize2F &b)
{
    return {ZrMathUtilities::zrmin(a.m_width, b.m_width), ZrMathUtilities::zrmin(a.m_height, b.m_height)};
}

QSize ZrSize2F::toQSize() const
{
    return QSize(ZrGeometryInt::truncated(m_width), ZrGeometryInt::truncated(m_height));
}

ZrDimension2F ZrSize2F::toDimension2F() const { return ZrDimension2F(m_width, m_height); }
ZrSize2F ZrSize2F::FromDimension2F(const ZrDimension2F &d) { return d.toSize2F(); }
ZrDimension ZrSize2F::toDimension() const { return ZrDimension(m_width, m_height); }
unsigned int ZrSize2F::hash() const { return ZrHash::combine({ZrHash::hash(m_width), ZrHash::hash(m_height)}); }

QString ZrSize2F::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrSize2F[Width: %1, Height: %2]").arg(num(m_width), num(m_height));
}
