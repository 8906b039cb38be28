#pragma once

#include "ZrTransformAlgorithms_p.h"

#include <QString>

// Members whose rules the two transform classes share and that need only their public surface.
namespace ZrTransformCommon {

// The six flags decide; see getTransformFlags.
inline bool transformable(bool projecting, bool shearing, bool rotating, bool scaling, bool uniform, bool translating,
                          bool project, bool shear, bool rotate, bool scale, bool uniformScale, bool translate)
{
    if ((projecting && !project) || (shearing && !shear) || (rotating && !rotate))
        return false;
    if (uniform) {
        if (!scale && !uniformScale)
            return false;
    } else if (scaling && !scale) {
        return false;
    }
    return translating ? translate : true;
}

template<typename Tr>
bool transformableByBits(const Tr &t, unsigned int flags)
{
    if ((flags & 0x1Fu) == 0x1Fu)
        return true;
    const bool scale = flags & 0x02u;
    return t.isObjectTransformable(flags & 0x10u, flags & 0x08u, flags & 0x04u, scale, scale, flags & 0x01u);
}

template<typename T>
QString text(const char *prefix, int type, const T *m)
{
    auto n = [](T v) { return QString::number(double(v), 'g', 6); };
    const QString p = QString::fromLatin1(prefix);
    switch (type) {
    case 0:
        return p + QStringLiteral("[Identity]");
    case 1:
        return p + QStringLiteral("[Translate tx: %1, ty: %2]").arg(n(m[6]), n(m[7]));
    case 2:
        return p + QStringLiteral("[Scale tx: %1, ty: %2, sx: %3, sy: %4]").arg(n(m[6]), n(m[7]), n(m[0]), n(m[4]));
    case 3:
    case 4:
        return p + QStringLiteral("[Rotate/Shear tx: %1, ty: %2, sx: %3, sy: %4, m12: %5, m21: %6]")
                       .arg(n(m[6]), n(m[7]), n(m[0]), n(m[4]), n(m[1]), n(m[3]));
    default:
        return p + QStringLiteral("[Project/Mixed tx: %1, ty: %2, sx: %3, sy: %4, m12: %5, m21: %6, m13: %7, m23: %8, m33: %9]")
                       .arg(n(m[6]), n(m[7]), n(m[0]), n(m[4]), n(m[1]), n(m[3]), n(m[2]), n(m[5]), n(m[8]));
    }
}

} // namespace ZrTransformCommon
