/*
 * Decides whether three double factors scale at all and whether they scale evenly. The tests clamp
 * the tolerance and then apply the templates shared with the float classes. The rest turns the
 * factors into float, JSON and text forms.
 */
#include "ZrScale.h"

#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrScale2F.h"
#include "ZrScale3F.h"
#include "ZrScaleTests_p.h"
#include "ZrVector2F.h"
#include "ZrVector3F.h"

#include <QJsonObject>

using namespace ZrScaleTests;
using ZrGeometryText::num;

bool ZrScale::getIsScalingXY(double t) const
{
    t = clampTolerance(t);
    return scales(m_x, t) || scales(m_y, t);
}

bool ZrScale::getIsScalingXYZ(double t) const
{
    t = clampTolerance(t);
    return scales(m_x, t) || scales(m_y, t) || scales(m_z, t);
}

bool ZrScale::getIsScalingXYUniformly(double t) const
{
    return uniform(m_x, m_y, clampTolerance(t));
}

bool ZrScale::getIsScalingXYZUniformly(double t) const
{
    t = clampTolerance(t);
    // Both pairs are measured against x, so with t 0.1 the factors 1, 1.08 and 0.92 pass although
    // y and z differ by 0.16.
    return uniform(m_x, m_y, t) && uniform(m_x, m_z, t);
}

ZrScale2F ZrScale::toScale2F() const { return ZrScale2F(float(m_x), float(m_y)); }
ZrScale3F ZrScale::toScale3F() const { return ZrScale3F(float(m_x), float(m_y), float(m_z)); }

QJsonObject ZrScale::toJson() const
{
    return QJsonObject{{QStringLiteral("scalex"), m_x},
                       {QStringLiteral("scaley"), m_y},
                       {QStringLiteral("scalez"), m_z},
                       {QStringLiteral("type"), QStringLiteral("ZrScale")}};
}

QString ZrScale::toString() const
{
    return QStringLiteral("ZrScale[ScaleX: %1, ScaleY: %2, ScaleZ: %3]").arg(num(m_x), num(m_y), num(m_z));
}

