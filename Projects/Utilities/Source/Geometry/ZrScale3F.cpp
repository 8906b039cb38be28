/*
 * Tests three float factors for any scaling and for even scaling, and converts them to the other
 * scale types, a vector, a hash and text.
 */
#include "ZrScale3F.h"

#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrScale.h"
#include "ZrScale2F.h"
#include "ZrScaleTests_p.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

#include <QJsonObject>

using namespace ZrScaleTests;
using ZrGeometryText::num;

bool ZrScale3F::getIsScalingXY(float t) const
{
    t = clampTolerance(t);
    // z is left out here, so 1, 1, 5 does not scale in XY.
    return scales(m_x, t) || scales(m_y, t);
}

bool ZrScale3F::getIsScalingXYZ(float t) const
{
    t = clampTolerance(t);
    // One factor off 1 by more than t is enough: 1, 1 and 1.5 scale at t 0.1, and so does a NaN
    // factor, as its comparison fails.
    return scales(m_x, t) || scales(m_y, t) || scales(m_z, t);
}

bool ZrScale3F::getIsScalingXYUniformly(float t) const
{
    return uniform(m_x, m_y, clampTolerance(t));
}

bool ZrScale3F::getIsScalingXYZUniformly(float t) const
{
    t = clampTolerance(t);
    return uniform(m_x, m_y, t) && uniform(m_x, m_z, t);
}

ZrScale ZrScale3F::toScale() const { return ZrScale(m_x, m_y, m_z); }
ZrScale2F ZrScale3F::toScale2F() const { return ZrScale2F(m_x, m_y); }
ZrVector3F ZrScale3F::toVector3F() const { return ZrVector3F(m_x, m_y, m_z); }
unsigned int ZrScale3F::hash() const
{
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y), ZrHash::hash(m_z)});
}

QString ZrScale3F::toString() const
{
    return QStringLiteral("ZrScale3F[ScaleX: %1, ScaleY: %2, ScaleZ: %3]").arg(num(m_x), num(m_y), num(m_z));
}
