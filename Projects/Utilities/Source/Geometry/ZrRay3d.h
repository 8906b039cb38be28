/*
 * Declares a ray as an origin, a direction and a flag that extends it backwards into a full line.
 * The constructor and setDirection normalize the direction, which lets lengths along the ray be
 * read straight from dot products. The intersection overloads share one pattern: they return a
 * combined code and pass the two lists and the swap flag on to the method that finds the
 * crossings.
 */
#pragma once

#include "ZrIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrPolygonRule.h"
#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector3d.h"

class QString;
class ZrCircularArc;
class ZrIntersectionList;
class ZrLine3d;
class ZrPolygon;
class ZrRectangle;
class ZrRotation;
class ZrScale;
class ZrTransform;
class ZrUnit;

// A half-line from an origin along a unit direction, or a full line through the origin.
class ZRUTILITIES_EXPORT ZrRay3d
{
public:
    ZrRay3d() = default;
    ZrRay3d(const ZrPoint3d &position, const ZrVector3d &direction, bool infiniteInBothDirections)
        : m_position(position), m_direction(direction.normalized()), m_infinite(infiniteInBothDirections)
    {
    }

    // The flag counts too, so a half-line and a full line with the same origin and direction are
    // different.
    bool operator==(const ZrRay3d &o) const
    {
        return m_position == o.m_position && m_direction == o.m_direction && m_infinite == o.m_infinite;
    }
    bool operator!=(const ZrRay3d &o) const { return !(*this == o); }

    const ZrPoint3d &getPosition() const { return m_position; }
    // The origin can be changed in place because no rule binds it; the direction has only a const
    // getter, so that changes go through the normalizing setter.
    ZrPoint3d &getRefPosition() { return m_position; }
    const ZrVector3d &getDirection() const { return m_direction; }
    void setPosition(const ZrPoint3d &p) { m_position = p; }
    void setPosition(double x, double y, double z) { m_position.set(x, y, z); }
    void setDirection(const ZrVector3d &d) { m_direction = d.normalized(); }
    bool isInfiniteInBothDirections() const { return m_infinite; }
    void setInfiniteInBothDirections(bool infinite) { m_infinite = infinite; }
    // Does not clip: a negative length gives a point behind the origin, even on a half-line.
    ZrPoint3d getPositionAtLength(double length) const { return m_position + m_direction * length; }
    ZrRotation getAngle() const;
    double getAngleInDegree() const { return m_direction.angleInDegree(); }
    double getAngleInRadian() const { return m_direction.angleInRadian(); }
    // closest and distance are written on every call; length may be null. A half-line reports a
    // length of 0 or more, a full line also negative ones.
    void getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ, bool project,
                              double *length) const;
    bool isParallelTo(const ZrRay3d &other, const ZrRotation &tolerance) const;
    bool isParallelTo(const ZrLine3d &line, const ZrRotation &tolerance) const;

    // Ray (object A) against segment: s a length along the ray, t the segment's parameter.
    ZrIntersectionType intersect(const ZrLine3d &line, double &s, double &t, ZrPoint3d *point) const;
    ZrIntersectionType intersect(const ZrLine3d &line, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // lines may be null, which counts as no segments.
    ZrIntersectionType intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;

    // The methods returning a reference change this ray and can be chained; converted, rounded and
    // transformed work on a copy.
    ZrRay3d &convert(const ZrUnit &from, const ZrUnit &to);
    ZrRay3d converted(const ZrUnit &from, const ZrUnit &to) const;
    ZrRay3d &round(ZrRounding rounding, int decimals);
    ZrRay3d rounded(ZrRounding rounding, int decimals) const;
    ZrRay3d &scale(const ZrScale &scale);
    // Moves the origin only, as a shift leaves the direction unchanged.
    ZrRay3d &translate(const ZrVector3d &v)
    {
        m_position += v;
        return *this;
    }
    ZrRay3d &transform(const ZrTransform &transform);
    ZrRay3d transformed(const ZrTransform &transform) const;
    QString toString() const;

private:
    ZrPoint3d m_position;
    // Lengths along the ray are true distances only while this has unit length;
    // getClosestPositionTo treats a zero vector as having no direction and stays at the origin.
    ZrVector3d m_direction;
    // False means the ray starts at m_position; true lets s and projected lengths go below 0.
    bool m_infinite = false;
};
