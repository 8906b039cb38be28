#pragma once

#include "ZrContainType.h"
#include "ZrIntersectionType.h"
#include "ZrObjectIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrPolygonRule.h"
#include "ZrRotation.h"
#include "ZrUtilitiesExport.h"

#include <vector>

class QString;
class ZrBounds;
class ZrIntersectionList;
class ZrLine3d;
class ZrPolygon;
class ZrRay3d;
class ZrRectangle;
class ZrVector3d;

// A circle or an arc in the XY plane, running from the start to the end angle in the direction of
// increasing angle; equal angles make a full circle. z of the centre is carried into its points.
class ZRUTILITIES_EXPORT ZrCircularArc
{
public:
    ZrCircularArc() = default;
    ZrCircularArc(const ZrPoint3d &position, double radius) : m_position(position), m_radius(radius) {}
    ZrCircularArc(const ZrPoint3d &position, double radius, const ZrRotation &startAngle, const ZrRotation &endAngle)
        : m_position(position), m_radius(radius), m_startAngle(startAngle), m_endAngle(endAngle)
    {
    }
    // The arc through the three points, from p1 (or p2) so that it passes p3; collinear points
    // give the default arc.
    ZrCircularArc(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3);

    bool operator==(const ZrCircularArc &o) const
    {
        return m_position == o.m_position && m_radius == o.m_radius && m_startAngle == o.m_startAngle
               && m_endAngle == o.m_endAngle;
    }
    bool operator!=(const ZrCircularArc &o) const { return !(*this == o); }

    const ZrPoint3d &getPosition() const { return m_position; }
    ZrPoint3d &getRefPosition() { return m_position; }
    void setPosition(const ZrPoint3d &p) { m_position = p; }
    void setPosition(double x, double y, double z) { m_position.set(x, y, z); }
    double getRadius() const { return m_radius; }
    void setRadius(double r) { m_radius = r; }
    const ZrRotation &getStartAngle() const { return m_startAngle; }
    void setStartAngle(const ZrRotation &a) { m_startAngle = a; }
    const ZrRotation &getEndAngle() const { return m_endAngle; }
    void setEndAngle(const ZrRotation &a) { m_endAngle = a; }
    void translate(const ZrVector3d &v);

    bool getIsValid() const { return m_radius != 0; }
    bool getIsCircle() const { return m_startAngle == m_endAngle; }
    bool getIsArc() const { return !getIsCircle(); }
    ZrContainType getIsAngleOnArc(const ZrRotation &angle) const;
    ZrPoint3d getPointOnArc(const ZrRotation &angle) const;
    ZrPoint3d getStartPoint() const { return getPointOnArc(m_startAngle); }
    ZrPoint3d getEndPoint() const { return getPointOnArc(m_endAngle); }
    ZrRotation calcExtendAngle(bool *clearOfSeam) const;
    // The points at the table angles (every 90 degrees, or every 10 when fine) that lie on the
    // arc, with the start and the end point first and last on a partial arc.
    void calcControlPoints(std::vector<ZrPoint3d> &points, bool fine) const;
    ZrBounds toBounds() const;
    QString toString() const;

    // Only a full circle contains anything; distances are measured in the XY plane.
    ZrContainType contains(const ZrPoint3d &point) const;
    ZrContainType contains(const ZrPoint3d *points, unsigned int count) const;
    ZrContainType contains(const ZrLine3d &line) const;
    ZrContainType contains(const ZrRectangle &rectangle) const;
    ZrContainType contains(const ZrPolygon &polygon, ZrPolygonRule rule) const;

    bool getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance) const;
    bool getRadicalPointAndDirectionTo(const ZrCircularArc &other, ZrPoint3d &point, ZrVector3d &direction) const;
    unsigned int getTangentLinesTo(const ZrCircularArc &other, std::vector<ZrLine3d> *outer,
                                   std::vector<ZrLine3d> *inner) const;
    unsigned int getTangentLinesTo(const ZrPoint3d &point, std::vector<ZrLine3d> &lines) const;
    // The fillet of the corner p2 between the radii; t1 gets the tangent point toward p1.
    static ZrCircularArc getRoundedTriangleEdge(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3,
                                                double minRadius, double maxRadius, ZrPoint3d *t1, ZrPoint3d *t2);

    // This arc is object A (object B when swap is set).
    ZrIntersectionType intersect(const ZrCircularArc &other, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrLine3d &line, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrRay3d &ray, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // Splits this arc against the area: whole inside, inside pieces, whole outside, outside pieces.
    ZrObjectIntersectionType getIntersectingArcs(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                 std::vector<ZrCircularArc> *inside,
                                                 std::vector<ZrCircularArc> *insidePieces,
                                                 std::vector<ZrCircularArc> *outside,
                                                 std::vector<ZrCircularArc> *outsidePieces) const;
    ZrObjectIntersectionType getIntersectingArcs(const ZrRectangle &rectangle, std::vector<ZrCircularArc> *inside,
                                                 std::vector<ZrCircularArc> *insidePieces,
                                                 std::vector<ZrCircularArc> *outside,
                                                 std::vector<ZrCircularArc> *outsidePieces) const;

private:
    // A meeting at parameter x of the other figure; within/inner describe the other figure.
    ZrIntersectionType classify(const ZrPoint3d &point, bool within, bool inner, bool tangent,
                                ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const;

    ZrPoint3d m_position;
    double m_radius = 0;
    ZrRotation m_startAngle;
    ZrRotation m_endAngle;
};
