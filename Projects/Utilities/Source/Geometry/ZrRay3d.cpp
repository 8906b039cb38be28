/*
 * Implements projection, intersection and coordinate changes for a ray. The crossing with a single
 * segment is solved here in the XY plane, and the list and multi-segment forms build on it.
 * Rectangles, polygons and arcs are handed to the other shape's own method; the rectangle comes
 * back with its four edges to the multi-segment form.
 */
#include "ZrRay3d.h"

#include "ZrCircularArc.h"
#include "ZrIntersectionList.h"
#include "ZrLine3d.h"
#include "ZrPolygon.h"
#include "ZrRectangle.h"
#include "ZrParallelity.h"
#include "ZrRotation.h"
#include "ZrScale.h"
#include "ZrSegmentIntersection_p.h"
#include "ZrTransform.h"
#include "ZrUnit.h"

#include <QString>

using namespace ZrSegmentIntersection;

ZrRotation ZrRay3d::getAngle() const { return m_direction.angle(); }

void ZrRay3d::getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ,
                                   bool project, double *length) const
{
    // The origin is the answer unless a projection replaces it: without project, with a zero
    // direction, or for a half-line whose foot lies behind the origin.
    closest = m_position;
    if (length)
        *length = 0;
    if (project && m_direction != ZrVector3d::ZERO) {
        // The direction has unit length, so the dot product is a length along the ray. From the
        // origin along x, the point (3, 4, 0) gives x = 3, the closest point (3, 0, 0) and the
        // distance 4.
        const double x = (point - m_position).toVector().dot(m_direction);
        if (m_infinite || x > 0) {
            closest = getPositionAtLength(x);
            if (length)
                *length = x;
        }
    }
    // includeZ affects this distance only, not the projection above.
    distance = point.distanceTo(closest, includeZ, Euclidean);
}

bool ZrRay3d::isParallelTo(const ZrRay3d &other, const ZrRotation &tolerance) const
{
    return m_direction.getIsParallelTo(other.m_direction, tolerance) != NotParallel;
}

bool ZrRay3d::isParallelTo(const ZrLine3d &line, const ZrRotation &tolerance) const
{
    return m_direction.getIsParallelTo(line.getDirection(), tolerance) != NotParallel;
}

ZrIntersectionType ZrRay3d::intersect(const ZrLine3d &line, double &s, double &t, ZrPoint3d *point) const
{
    const ZrVector3d dl = line.getDeltaPosition().toVector();
    const ZrVector3d &r = m_direction;
    const double denominator = dl.crossXY(r);
    // Returns before s, t and point are written, so they keep the caller's values; the NaN test
    // below does the same.
    if (parallel(denominator, dl.length(false) * r.length(false)))
        return ZrIntersectionType::NO_INTERSECTION;
    const ZrVector3d w = (line.getPosition1() - m_position).toVector();
    // Solves position + r * s = p1 + dl * t by crossing both sides with dl, then with r. A ray
    // from (0, 0) along x and a segment from (2, -1) to (2, 1) give s = 2 and t = 0.5.
    const double ss = dl.crossXY(w) / denominator;
    const double tt = r.crossXY(w) / denominator;
    if (std::isnan(ss) || std::isnan(tt))
        return ZrIntersectionType::NO_INTERSECTION;
    s = ss;
    t = tt;
    // Only a half-line has an end to touch; a full line passes through its origin like any other
    // point.
    const bool contactA = !m_infinite && ss == 0;
    // The low four bits say that the carrier lines cross outside the ray or the segment, the high
    // four that the crossing lies on both. In each group the first and third bits belong to the
    // ray, the second and fourth to the segment, and the lower bit of each pair marks an end
    // point.
    unsigned int code;
    if ((!m_infinite && ss < 0) || tt < 0 || tt > 1)
        code = (contactA ? 0x01u : 0x04u) | (exactEnd(tt) ? 0x02u : 0x08u);
    else
        code = (contactA ? 0x10u : 0x40u) | (exactEnd(tt) ? 0x20u : 0x80u);
    // At an end the stored point is returned, free of rounding. Elsewhere the point, z included,
    // comes from the ray, since the solution ignores the segment's z.
    if (point) {
        if (ss == 0)
            *point = m_position;
        else if (tt == 0)
            *point = line.getPosition1();
        else if (tt == 1)
            *point = line.getPosition2();
        else
            *point = m_position + r * ss;
    }
    return ZrIntersectionType(code);
}

ZrIntersectionType ZrRay3d::intersect(const ZrLine3d &line, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                      bool swap) const
{
    return report(bounded, unbounded, swap, [&](ZrPoint3d *point) {
        double s, t;
        return intersect(line, s, t, point);
    });
}

ZrIntersectionType ZrRay3d::intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                      ZrIntersectionList *unbounded, bool swap) const
{
    // The codes are merged, so the result can carry bits from several segments; a null array or a
    // count of 0 leaves the default code.
    ZrIntersectionType code;
    for (unsigned int i = 0; lines && i < count; ++i)
        code |= intersect(lines[i], bounded, unbounded, swap);
    return code;
}

ZrRay3d &ZrRay3d::convert(const ZrUnit &from, const ZrUnit &to)
{
    // Only the origin carries a unit; the direction is a pure unit vector and stays.
    m_position.convert(from, to);
    return *this;
}

ZrRay3d ZrRay3d::converted(const ZrUnit &from, const ZrUnit &to) const { return ZrRay3d(*this).convert(from, to); }

ZrRay3d &ZrRay3d::round(ZrRounding rounding, int decimals)
{
    m_position.round(rounding, decimals);
    return *this;
}

ZrRay3d ZrRay3d::rounded(ZrRounding rounding, int decimals) const { return ZrRay3d(*this).round(rounding, decimals); }

ZrRay3d &ZrRay3d::scale(const ZrScale &scale)
{
    m_position.scale(scale);
    return *this;
}

ZrRay3d &ZrRay3d::transform(const ZrTransform &transform)
{
    const ZrPoint3d q0 = m_position.transformed(transform);
    // Maps a second point one unit along the ray, so that a translation cancels out of the
    // direction. It must be formed before m_position is overwritten.
    const ZrPoint3d q1 = (m_position + m_direction).transformed(transform);
    m_position = q0;
    m_direction = q0.directionTo(q1);
    return *this;
}

ZrRay3d ZrRay3d::transformed(const ZrTransform &transform) const { return ZrRay3d(*this).transform(transform); }

QString ZrRay3d::toString() const
{
    return QStringLiteral("ZrRay3d[Position: %1, Direction: %2]").arg(m_position.toString(), m_direction.toString());
}

ZrIntersectionType ZrRay3d::intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                      ZrIntersectionList *unbounded, bool swap) const
{
    // The caller and the argument trade places, so swap is flipped. The rectangle flips it again
    // when it calls back with its edges, which restores the caller's value.
    return rectangle.intersect(*this, bounded, unbounded, !swap);
}

ZrIntersectionType ZrRay3d::intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                      ZrIntersectionList *unbounded, bool swap) const
{
    return polygon.intersect(rule, *this, bounded, unbounded, !swap);
}

ZrIntersectionType ZrRay3d::intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                      ZrIntersectionList *unbounded, bool swap) const
{
    return arc.intersect(*this, bounded, unbounded, !swap);
}
