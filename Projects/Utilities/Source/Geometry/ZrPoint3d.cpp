/*
 * Implements the parts of the double-precision point that need the full types behind the header's
 * forward declarations. The x and y work of swapping, rotating and rounding to given decimals is
 * passed to ZrPoint2d, and z is then handled here or left as it was. Searches over points hand a
 * squared-distance function to ZrPointSearch, while the search over lines runs its own loop,
 * because each line computes its own closest position and distance. In-place and copying forms are
 * built on each other, so a change to one formula reaches both.
 */
#include "ZrPoint3d.h"

#include "ZrBounds.h"
#include "ZrDimension.h"
#include "ZrGeometryInt_p.h"
#include "ZrGeometryText_p.h"
#include "ZrHash.h"
#include "ZrLine3d.h"
#include "ZrTransform.h"
#include "ZrPoint3F.h"
#include "ZrRectangle.h"
#include "ZrPointSearch_p.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrVectorMath_p.h"

#include <QJsonObject>
#include <QString>

namespace {

// Applies f to x, y and z separately, so the result can mix both inputs and need not equal either:
// the minimum of (1, 5, 0) and (3, 2, 0) is (1, 2, 0).
ZrPoint3d perAxis(const ZrPoint3d &a, const ZrPoint3d &b, double (*f)(double, double))
{
    return {f(a.getX(), b.getX()), f(a.getY(), b.getY()), f(a.getZ(), b.getZ())};
}

// Gives perAxis a plain two-argument function to point to; zrmin itself is also called with four
// arguments further down.
double min2(double a, double b) { return ZrMathUtilities::zrmin(a, b); }
double max2(double a, double b) { return ZrMathUtilities::zrmax(a, b); }

} // namespace

// Narrowing to float keeps 24 significant bits, so large coordinates lose detail: 16777217 becomes
// 16777216.
ZrPoint3F ZrPoint3d::toPoint3F() const { return ZrPoint3F(float(m_x), float(m_y), float(m_z)); }

int ZrPoint3d::getIntX() const { return ZrGeometryInt::truncated(m_x); }
int ZrPoint3d::getIntY() const { return ZrGeometryInt::truncated(m_y); }
int ZrPoint3d::getIntZ() const { return ZrGeometryInt::truncated(m_z); }

void ZrPoint3d::swap(ZrPoint3d &o)
{
    ZrPoint2d::swap(o);
    std::swap(m_z, o.m_z);
}

double ZrPoint3d::distanceTo(const ZrPoint3d &o, bool includeZ, ZrDistanceCalculation calculation) const
{
    switch (calculation) {
    case Euclidean: return includeZ ? distanceToEuclideanIncludeZAxis(o) : distanceToEuclideanIgnoreZAxis(o);
    case EuclideanSq: return includeZ ? distanceToEuclideanSqIncludeZAxis(o) : distanceToEuclideanSqIgnoreZAxis(o);
    // Every value other than the two Euclidean ones ends here as a Manhattan distance. An enum
    // value added later would do so too, without a message, until it gets its own case.
    default: return includeZ ? distanceToManhattanIncludeZAxis(o) : distanceToManhattanIgnoreZAxis(o);
    }
}

unsigned int ZrPoint3d::hash() const
{
    return ZrHash::combine({ZrHash::hash(m_x), ZrHash::hash(m_y), ZrHash::hash(m_z)});
}

QString ZrPoint3d::toString() const
{
    using ZrGeometryText::num;
    return QStringLiteral("ZrPoint3d[X: %1, Y: %2, Z: %3]").arg(num(m_x), num(m_y), num(m_z));
}

QJsonObject ZrPoint3d::toJson() const { return toJson(m_x, m_y, m_z); }

QJsonObject ZrPoint3d::toJson(double x, double y, double z)
{
    return QJsonObject{{QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("z"), z},
                       {QStringLiteral("type"), QStringLiteral("ZrPoint3d")}};
}

ZrPoint3d ZrPoint3d::zrmin(const ZrPoint3d &a, const ZrPoint3d &b) { return perAxis(a, b, min2); }
ZrPoint3d ZrPoint3d::zrmin(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c)
{
    return perAxis(perAxis(a, b, min2), c, min2);
}
ZrPoint3d ZrPoint3d::zrmin(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c, const ZrPoint3d &d)
{
    using ZrMathUtilities::zrmin;
    return {zrmin(a.m_x, b.m_x, c.m_x, d.m_x), zrmin(a.m_y, b.m_y, c.m_y, d.m_y), zrmin(a.m_z, b.m_z, c.m_z, d.m_z)};
}
ZrPoint3d ZrPoint3d::zrmax(const ZrPoint3d &a, const ZrPoint3d &b) { return perAxis(a, b, max2); }
ZrPoint3d ZrPoint3d::zrmax(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c)
{
    return perAxis(perAxis(a, b, max2), c, max2);
}
ZrPoint3d ZrPoint3d::zrmax(const ZrPoint3d &a, const ZrPoint3d &b, const ZrPoint3d &c, const ZrPoint3d &d)
{
    using ZrMathUtilities::zrmax;
    return {zrmax(a.m_x, b.m_x, c.m_x, d.m_x), zrmax(a.m_y, b.m_y, c.m_y, d.m_y), zrmax(a.m_z, b.m_z, c.m_z, d.m_z)};
}

ZrPoint3d ZrPoint3d::clamped(const ZrPoint3d &min, const ZrPoint3d &max) const
{
    using ZrVectorMath::clampComponent;
    return {clampComponent(m_x, min.m_x, max.m_x), clampComponent(m_y, min.m_y, max.m_y),
            clampComponent(m_z, min.m_z, max.m_z)};
}

ZrPoint3d ZrPoint3d::rounded(ZrRounding mode, int decimals) const
{
    using ZrMathUtilities::Round;
    return {Round(m_x, mode, decimals), Round(m_y, mode, decimals), Round(m_z, mode, decimals)};
}

ZrPoint3d &ZrPoint3d::roundClosest(int decimals)
{
    // The base rounds x and y and knows nothing of m_z, which therefore needs its own step.
    ZrPoint2d::roundClosest(decimals);
    m_z = ZrMathUtilities::RoundClosest(m_z, decimals);
    return *this;
}

ZrPoint3d &ZrPoint3d::roundClosest()
{
    // Nothing is assigned from this call, so it has to write the rounded values back through its
    // three arguments.
    ZrMathUtilities::RoundClosestSIMD(m_x, m_y, m_z);
    return *this;
}

ZrPoint3d &ZrPoint3d::roundClosestXYOnly()
{
    ZrPoint2d::roundClosest();
    return *this;
}

ZrPoint3d ZrPoint3d::converted(const ZrUnit &from, const ZrUnit &to, bool *ok) const
{
    return {ZrUnit::Convert(from, to, m_x, ok), ZrUnit::Convert(from, to, m_y, ok), ZrUnit::Convert(from, to, m_z, ok)};
}

bool ZrPoint3d::getClosestPositionTo(const ZrPoint3d *points, unsigned int count, unsigned int &index,
                                     ZrPoint3d &position, double &distance, bool includeZ,
                                     const ZrDistanceCompare::Function &filter) const
{
    // Comparing squares saves a root for each point, and the search takes one root at the end: a
    // point 3 away reaches the filter as 9 and the caller as 3. The position argument must not be
    // this same point, because the lambda goes on reading *this after position has been written.
    return ZrPointSearch::closest(points, count, index, position, distance, filter, [&](const ZrPoint3d &p) {
        return distanceTo(p, includeZ, EuclideanSq);
    });
}

bool ZrPoint3d::getFahrestPositionTo(const ZrPoint3d *points, unsigned int count, ZrPoint3d &position,
                                     double &distance, bool includeZ) const
{
    return ZrPointSearch::farthest(points, count, position, distance,
                                   [&](const ZrPoint3d &p) { return distanceTo(p, includeZ, EuclideanSq); });
}

// ZrPoint3d::asVector() reinterprets a point's storage as a ZrVector3d, so a member added to one
// class alone must stop the build. The check compares sizes only; the order of the coordinates has
// to be kept in step by hand.
static_assert(sizeof(ZrPoint3d) == sizeof(ZrVector3d), "a point's storage is a vector's");
static_assert(sizeof(ZrPoint2d) == sizeof(QPointF), "a point's storage is a QPointF's");

// A dimension has a width and a height but no depth, so z is carried over: (1, 2, 3) plus 10 by 20
// gives (11, 22, 3).
ZrPoint3d ZrPoint3d::operator+(const ZrDimension &d) const { return {m_x + d.getWidth(), m_y + d.getHeight(), m_z}; }
ZrPoint3d ZrPoint3d::operator-(const ZrDimension &d) const { return {m_x - d.getWidth(), m_y - d.getHeight(), m_z}; }
ZrPoint3d &ZrPoint3d::operator+=(const ZrDimension &d) { return *this = *this + d; }
ZrPoint3d &ZrPoint3d::operator-=(const ZrDimension &d) { return *this = *this - d; }
ZrPoint3d &ZrPoint3d::scale(const ZrScale &s) { return *this = scaled(s); }
ZrPoint3d ZrPoint3d::scaled(const ZrScale &s) const
{
    return {m_x * s.getScaleX(), m_y * s.getScaleY(), m_z * s.getScaleZ()};
}

ZrPoint3d &ZrPoint3d::rotate(const ZrRotation &rotation, const ZrPoint3d &center)
{
    ZrPoint2d::rotate(rotation, center);
    return *this;
}

ZrPoint3d ZrPoint3d::rotated(const ZrRotation &rotation) const
{
    ZrPoint3d p(*this);
    // ZrPoint3d adds only the overload with a centre, so the one-argument turn is the base's. The
    // copy is returned by name, which keeps the z value in the result.
    p.ZrPoint2d::rotate(rotation);
    return p;
}

ZrPoint3d ZrPoint3d::rotated(const ZrRotation &rotation, const ZrPoint3d &center) const
{
    return ZrPoint3d(*this).rotate(rotation, center);
}

ZrRotation ZrPoint3d::angleTo(const ZrPoint3d &o) const { return ZrRotation::fromRadian(angleInRadianTo(o)); }

ZrPoint3d &ZrPoint3d::transform(const ZrTransform &transform)
{
    // The point is both source and destination, so mapPoint must read the coordinates it needs
    // before it writes any.
    transform.mapPoint(*this, *this);
    return *this;
}

ZrPoint3d ZrPoint3d::transformed(const ZrTransform &transform) const { return ZrPoint3d(*this).transform(transform); }

// Takes the first line without asking the filter, then lets a later line replace the best one when
// the filter accepts its distance. With distances 5, 3 and 4 and a less-than filter, index ends at
// 1 and distance at 3. When the result is false the outputs have not been touched.
bool ZrPoint3d::getClosestPositionTo(const ZrLine3d *lines, unsigned int count, unsigned int &index,
                                     ZrPoint3d &position, double &distance, bool includeZ, bool inBetween,
                                     const ZrDistanceCompare::Function &filter) const
{
    if (!lines || count == 0 || !filter)
        return false;
    lines[0].getClosestPositionTo(*this, position, distance, includeZ, inBetween);
    index = 0;
    if (distance == 0)
        return true;
    // Candidates are measured into separate variables, so a line that the filter rejects does not
    // overwrite the best result so far.
    ZrPoint3d local;
    double localDistance = 0;
    for (unsigned int i = 1; i < count; ++i) {
        lines[i].getClosestPositionTo(*this, local, localDistance, includeZ, inBetween);
        if (filter(localDistance, distance)) {
            index = i;
            position = local;
            distance = localDistance;
            if (distance == 0)
                return true;
        }
    }
    return true;
}

ZrPoint3d &ZrPoint3d::clamp(const ZrBounds &bounds) { return clamp(bounds.getMin(), bounds.getMax()); }
ZrPoint3d ZrPoint3d::clamped(const ZrBounds &bounds) const { return clamped(bounds.getMin(), bounds.getMax()); }
ZrPoint3d &ZrPoint3d::clamp(const ZrRectangle &rectangle) { return clamp(rectangle.toBounds()); }
ZrPoint3d ZrPoint3d::clamped(const ZrRectangle &rectangle) const { return clamped(rectangle.toBounds()); }
