/*
 * Decides which changes an object can accept, and provides the font size, rotation and text rules
 * for both transform classes. The permission check runs from objectTransformable through the
 * transform's own getTransformFlags to transformable; the bit version unpacks its mask and joins
 * the same path. The templates use only public calls, so they need no friend access.
 */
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
    // A uniform scale is accepted with either scale permission, an uneven one only with the
    // general permission. Scaling by (2, 2) passes with uniformScale alone, while (2, 3) does not.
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
    // With every permission given the answer can't be no, so the transform is not examined. Bits
    // above 0x10 are ignored.
    if ((flags & 0x1Fu) == 0x1Fu)
        return true;
    const bool scale = flags & 0x02u;
    // The mask has no bit of its own for uniform scaling, so the scale bit stands for both
    // arguments.
    return t.isObjectTransformable(flags & 0x10u, flags & 0x08u, flags & 0x04u, scale, scale, flags & 0x01u);
}

// Scale and Rotation can't be deduced and must be named by the caller. The offsets and the
// tolerance must share one type T.
template<typename Scale, typename Rotation, typename Tr, typename T>
void flags(const Tr &t, int type, T m31, T m32, T tolerance, bool &projecting, bool &shearing, bool &rotating,
           bool &scaling, bool &scalingUniformly, bool &translating)
{
    projecting = type == 5;
    // A projective type also reports shearing, so an object must permit both to accept it.
    shearing = type >= 4;
    translating = type >= 1 && (m31 != 0 || m32 != 0);
    rotating = scaling = scalingUniformly = false;
    if (type >= 2) {
        // The type alone can't tell rotation from scaling above type 2, so both are measured. A
        // plain quarter turn has type 3 but no scaling.
        Scale s;
        Rotation r;
        t.calcScaleAndRotation(s, r);
        scaling = s.getIsScalingXY(tolerance);
        scalingUniformly = s.getIsScalingXYUniformly(tolerance);
        rotating = r.getIsRotating(tolerance);
    }
}

template<typename Tr>
bool objectTransformable(const Tr &t, bool project, bool shear, bool rotate, bool scale, bool uniformScale,
                         bool translate)
{
    if (t.isIdentity())
        return true;
    bool projecting, shearing, rotating, scaling, uniform, translating;
    t.getTransformFlags(projecting, shearing, rotating, scaling, uniform, translating);
    return transformable(projecting, shearing, rotating, scaling, uniform, translating, project, shear, rotate, scale,
                         uniformScale, translate);
}

// The smaller of the two mapped radii, with the size's sign; 0 for a fuzzy-null size.
template<typename Tr, typename T>
T fontSize(const Tr &t, T size)
{
    if (ZrMathUtilities::fuzzyIsNull(size))
        return 0;
    T rx, ry;
    t.mapRadius(size, rx, ry);
    // The mapped radii are distances and have lost the sign. Scaling by (2, 3) turns size -10 into
    // 20 and 30; the smaller is taken and negated, giving -20.
    const T out = ZrMathUtilities::zrmin(rx, ry);
    return size < 0 ? -out : out;
}

// Mirroring (scale factors of different signs) turns the angle the other way.
template<typename Rotation, typename Scale>
Rotation mappedRotation(const Rotation &in, const Scale &s, const Rotation &r)
{
    // Two negative factors make a half turn, not a mirror, hence the comparison of signs.
    // Scaling(-1, 1) splits into a rotation of 180 degrees and factors (1, -1), so an angle of 30
    // degrees becomes -30 + 180 = 150.
    const bool mirrored = (s.getScaleX() < 0) != (s.getScaleY() < 0);
    return (mirrored ? in.inverted() : in) + r;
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
