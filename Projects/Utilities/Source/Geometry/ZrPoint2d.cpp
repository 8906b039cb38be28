/*
 * Implements the parts of the double-precision point that need other types or helpers: distances
 * by chosen measure, nearest and farthest search, rounding, unit conversion, JSON and text, and
 * arithmetic with sizes, scales, rotations and transforms. The searches pass a distance function
 * bound to this point to shared search code. Rotation and transform work in place, and their
 * copying twins apply them to a temporary, whereas scaling and sizes are computed in the copying
 * form and then assigned.
 */
#include "ZrPoint2d.h"

#include "ZrDimension.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrMargin.h"
#include "ZrPoint2F.h"
#include "ZrRectangle.h"
#include "ZrPointRotation_p.h"
#include "ZrPointSearch_p.h"
#include "ZrRotation.h"
#include "ZrTransform.h"
#include "ZrScale.h"

#include <QJsonObject>
#include <QString>


// Narrowing can lose digits: 16777217 becomes 16777216 in a float.
ZrPoint2F ZrPoint2d::toPoint2F() const { return ZrPoint2F(float(m_x), float(m_y)); }

void ZrPoint2d::swap(ZrPoint2d &o)
{
    std::swap(m_x, o.m_x);
    std::swap(m_y, o.m_y);
}

double ZrPoint2d::distanceTo(const ZrPoint2d &o, ZrDistanceCalculation calculation) const
{
    switch (calculation) {
    case Euclidean: return distanceToEuclidean(o);
    case EuclideanSq: return distanceToEuclideanSq(o);
    // Manhattan has no case of its own, so it and any value outside the enum end here. From (0, 0)
    // to (3, 4) the three measures give 5, 25 and 7.
    default: return distanceToManhattan(o);
    }
}

unsigned int ZrPoint2d::hash() const
{
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y)});
}

QString ZrPoint2d::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrPoint2d[X: %1, Y: %2]").arg(num(m_x), num(m_y));
}

QJsonObject ZrPoint2d::toJson() const { return toJson(m_x, m_y); }

QJsonObject ZrPoint2d::toJson(double x, double y)
{
    // The type entry is part of the stored shape, so changing its text changes the data that
    // readers see. The member overload comes through here too, which keeps both forms identical.
    return QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}, {QStringLiteral("type"), QStringLiteral("ZrPoint2d")}};
}

ZrPoint2d ZrPoint2d::zrmin(const ZrPoint2d &a, const ZrPoint2d &b) { return {ZrMathUtilities::zrmin(a.m_x, b.m_x), ZrMathUtilities::zrmin(a.m_y, b.m_y)}; }
ZrPoint2d ZrPoint2d::zrmin(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c)
{
    // The extremes are taken per axis, so x and y may come from different points: (1, 9), (4, 2)
    // and (6, 5) give (1, 2).
    return {ZrMathUtilities::zrmin(a.m_x, b.m_x, c.m_x), ZrMathUtilities::zrmin(a.m_y, b.m_y, c.m_y)};
}
ZrPoint2d ZrPoint2d::zrmin(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c, const ZrPoint2d &d)
{
    return {ZrMathUtilities::zrmin(a.m_x, b.m_x, c.m_x, d.m_x), ZrMathUtilities::zrmin(a.m_y, b.m_y, c.m_y, d.m_y)};
}
ZrPoint2d ZrPoint2d::zrmax(const ZrPoint2d &a, const ZrPoint2d &b) { return {ZrMathUtilities::zrmax(a.m_x, b.m_x), ZrMathUtilities::zrmax(a.m_y, b.m_y)}; }
ZrPoint2d ZrPoint2d::zrmax(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c)
{
    return {ZrMathUtilities::zrmax(a.m_x, b.m_x, c.m_x), ZrMathUtilities::zrmax(a.m_y, b.m_y, c.m_y)};
}
ZrPoint2d ZrPoint2d::zrmax(const ZrPoint2d &a, const ZrPoint2d &b, const ZrPoint2d &c, const ZrPoint2d &d)
{
    return {ZrMathUtilities::zrmax(a.m_x, b.m_x, c.m_x, d.m_x), ZrMathUtilities::zrmax(a.m_y, b.m_y, c.m_y, d.m_y)};
}

ZrPoint2d ZrPoint2d::rounded(ZrRounding mode, int decimals) const
{
    using ZrMathUtilities::Round;
    return {Round(m_x, mode, decimals), Round(m_y, mode, decimals)};
}

ZrPoint2d &ZrPoint2d::roundClosest(int decimals)
{
    m_x = ZrMathUtilities::RoundClosest(m_x, decimals);
    m_y = ZrMathUtilities::RoundClosest(m_y, decimals);
    return *this;
}

ZrPoint2d &ZrPoint2d::roundClosest()
{
    // Both coordinates go by reference into one call, which replaces them in place; this overload
    // takes no number of decimals.
    ZrMathUtilities::RoundClosestSIMD(m_x, m_y);
    return *this;
}

ZrPoint2d ZrPoint2d::converted(const ZrUnit &from, const ZrUnit &to, bool *ok) const
{
    return {ZrUnit::Convert(from, to, m_x, ok), ZrUnit::Convert(from, to, m_y, ok)};
}

bool ZrPoint2d::getClosestPositionTo(const ZrPoint2d *points, unsigned int count, unsigned int &index,
                                     ZrPoint2d &position, double &distance,
                                     const ZrDistanceCompare::Function &filter) const
{
    // Candidates are ranked by squared distance, which keeps the same order as the true distance
    // without a square root for each point: seen from (0, 0), (3, 4) scores 25 and (6, 8) scores
    // 100.
    return ZrPointSearch::closest(points, count, index, position, distance, filter,
                                  [this](const ZrPoint2d &p) { return distanceToEuclideanSq(p); });
}

bool ZrPoint2d::getFahrestPositionTo(const ZrPoint2d *points, unsigned int count, ZrPoint2d &position,
                                     double &distance) const
{
    // Uses the same squared measure as the closest search, but takes no filter and reports no
    // index.
    return ZrPointSearch::farthest(points, count, position, distance,
                                   [this](const ZrPoint2d &p) { return distanceToEuclideanSq(p); });
}

ZrPoint2d ZrPoint2d::operator+(const ZrDimension &d) const { return {m_x + d.getWidth(), m_y + d.getHeight()}; }
ZrPoint2d ZrPoint2d::operator-(const ZrDimension &d) const { return {m_x - d.getWidth(), m_y - d.getHeight()}; }
ZrPoint2d &ZrPoint2d::operator+=(const ZrDimension &d) { return *this = *this + d; }
ZrPoint2d &ZrPoint2d::operator-=(const ZrDimension &d) { return *this = *this - d; }
ZrPoint2d &ZrPoint2d::scale(const ZrScale &s) { return *this = scaled(s); }
ZrPoint2d ZrPoint2d::scaled(const ZrScale &s) const { return {m_x * s.getScaleX(), m_y * s.getScaleY()}; }

ZrPoint2d &ZrPoint2d::rotate(const ZrRotation &rotation)
{
    // Below this limit the coordinates stay exactly as they were, with no rounding from a
    // multiplication by a cosine near 1.
    if (rotation.getIsRotating(1e-9))
        ZrPointRotation::rotate(m_x, m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint2d &ZrPoint2d::rotate(const ZrRotation &rotation, const ZrPoint2d &center)
{
    if (rotation.getIsRotating(1e-9))
        ZrPointRotation::rotate(m_x, m_y, center.m_x, center.m_y, rotation.cos(), rotation.sin());
    return *this;
}

ZrPoint2d ZrPoint2d::rotated(const ZrRotation &rotation) const { return ZrPoint2d(*this).rotate(rotation); }
ZrPoint2d ZrPoint2d::rotated(const ZrRotation &rotation, const ZrPoint2d &center) const
{
    // rotate returns a reference to the temporary, so its value has to be copied into the result
    // before the temporary ends; returning by value does that.
    return ZrPoint2d(*this).rotate(rotation, center);
}
ZrRotation ZrPoint2d::angleTo(const ZrPoint2d &o) const { return ZrRotation::fromRadian(angleInRadianTo(o)); }

ZrPoint2d &ZrPoint2d::transform(const ZrTransform &transform)
{
    // Source and destination are the same object, so mapPoint has to cope with its input being
    // overwritten.
    transform.mapPoint(*this, *this);
    return *this;
}

ZrPoint2d ZrPoint2d::transformed(const ZrTransform &transform) const { return ZrPoint2d(*this).transform(transform); }

ZrMargin ZrPoint2d::marginTo(const ZrRectangle &rectangle) const
{
    // The y pair comes before the x pair in the arguments. For the point (2, 3) and a rectangle
    // spanning 0 to 10 in x and 0 to 5 in y they are -3, 2, -2 and 8: inside the rectangle the
    // minimum sides are negative or zero and the maximum sides positive or zero.
    return ZrMargin(rectangle.getMinY() - m_y, rectangle.getMaxY() - m_y, rectangle.getMinX() - m_x,
                    rectangle.getMaxX() - m_x);
}
