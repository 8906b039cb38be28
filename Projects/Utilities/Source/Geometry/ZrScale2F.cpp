/*
 * Tests a pair of float factors against a clamped tolerance and converts the pair to the wider
 * scale types, a vector, a hash and text.
 */
#include "ZrScale2F.h"

#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrScale.h"
#include "ZrScale3F.h"
#include "ZrScaleTests_p.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

#include <QJsonObject>

using namespace ZrScaleTests;
using ZrGeometryText::num;

bool ZrScale2F::getIsScalingXY(float t) const
{
    t = clampTolerance(t);
    return scales(m_x, t) || scales(m_y, t);
}

bool ZrScale2F::getIsScalingXYUniformly(float t) const
{
    // The factors are compared with each other and not with 1, so 2 and 2 pass at tolerance 0.
    return uniform(m_x, m_y, clampTolerance(t));
}

ZrScale ZrScale2F::toScale(float z) const { return ZrScale(m_x, m_y, z); }
ZrScale3F ZrScale2F::toScale3F(float z) const { return ZrScale3F(m_x, m_y, z); }
ZrVector2F ZrScale2F::toVector2F() const { return ZrVector2F(m_x, m_y); }
unsigned int ZrScale2F::hash() const { return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y)}); }

QString ZrScale2F::toString() const
{
    return QStringLiteral("ZrScale2F[ScaleX: %1, ScaleY: %2]").arg(num(m_x), num(m_y));
}

