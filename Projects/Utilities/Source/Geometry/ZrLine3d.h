/*
 * Describes a straight segment by two end positions and offers measuring, editing and intersection
 * on top of them. Nothing derived is stored: direction, length and angle are computed from the
 * ends on each call, so the ends can be changed freely, also through the reference getters.
 * Scalars run from 0 at position1 to 1 at position2 and tie the measuring methods to the
 * intersection results. The intersect overloads share one pattern: they return a merged code and
 * take lists for bounded and unbounded points.
 */
#pragma once

#include "ZrIntersectionType.h"
#include "ZrObjectIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrPolygonRule.h"
#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector3d.h"

#include <QLine>
#include <QLineF>

#include <vector>

class QString;
class ZrBounds;
class ZrCircularArc;
class ZrIntersectionList;
class ZrPolygon;
class ZrRay3d;
class ZrRectangle;
class ZrRotation;
class ZrScale;
class ZrTransform;
class ZrUnit;

// A segment from position1 to position2. Intersections are decided in the XY plane.
class ZRUTILITIES_EXPORT ZrLine3d
{
public:
    enum Memory { Uninitialized };

    ZrLine3d() = default;
    // Skips setting the coordinates, for lines that are filled right afterwards; they must be
    // written before they are read.
    explicit ZrLine3d(Memory) : m_position1(ZrPoint3d::Uninitialized), m_position2(ZrPoint3d::Uninitialized) {}
    ZrLine3d(const ZrPoint3d &p1, const ZrPoint3d &p2) : m_position1(p1), m_position2(p2) {}
    ZrLine3d(double x1, double y1, double z1, double x2, double y2, double z2) : m_position1(x1, y1, z1), m_position2(x2, y2, z2) {}
    // length is a true length only if v has length 1; v = (0,2,0) with length 3 puts position2 6
    // units away.
    ZrLine3d(const ZrPoint3d &p, const ZrVector3d &v, double length) : m_position1(p), m_position2(p + v * length) {}

    // Direction matters: the same segment with its ends exchanged is not equal.
    bool operator==(const ZrLine3d &o) const { return m_position1 == o.m_position1 && m_position2 == o.m_position2; }
    bool operator!=(const ZrLine3d &o) const { return !(*this == o); }

    const ZrPoint3d &getPosition1() const { return m_position1; }
    const ZrPoint3d &getPosition2() const { return m_position2; }
    // Writes through this reference change the line directly.
    ZrPoint3d &getRefPosition1() { return m_position1; }
    ZrPoint3d &getRefPosition2() { return m_position2; }
    void setPosition1(const ZrPoint3d &p) { m_position1 = p; }
    void setPosition1(double x, double y, double z) { m_position1.set(x, y, z); }
    void setPosition2(const ZrPoint3d &p) { m_position2 = p; }
    void setPosition2(double x, double y, double z) { m_position2.set(x, y, z); }
    void setPositions(const ZrPoint3d &p1, const ZrPoint3d &p2) { m_position1 = p1, m_position2 = p2; }
    // Reverses the direction, so a scalar s on the old line corresponds to 1 - s on the new one.
    void swapPositions() { m_position1.swap(m_position2); }

    ZrPoint3d getDeltaPosition() const { return m_position2 - m_position1; }
    // Has no meaningful value when both ends coincide; what comes back then depends on
    // normalized().
    ZrVector3d getDirection() const { return getDeltaPosition().toVector().normalized(); }
    double getLength(bool includeZ, ZrDistanceCalculation calculation) const
    {
        return m_position1.distanceTo(m_position2, includeZ, calculation);
    }
    ZrRotation getAngle() const;
    double getAngleInDegree() const { return m_position1.angleInDegreeTo(m_position2); }
    double getAngleInRadian() const { return m_position1.angleInRadianTo(m_position2); }
    // s is not limited to 0 to 1: on a line from x = 0 to 10, 1.5 gives 15 and -0.5 gives -5.
    ZrPoint3d getPositionAtScalar(double s) const { return m_position1 + (m_position2 - m_position1) * s; }
    ZrPoint3d getPositionAtCenter() const { return getPositionAtScalar(0.5); }
    // Takes a distance from position1, not a fraction, and may also run past the end.
    ZrPoint3d getPositionAtLength(double length) const { return m_position1 + getDirection() * length; }
    double getScalarAtLength(double length) const;
    // Moves both ends, so the centre stays in place.
    void extendByLength(double length);
    void getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ,
                              bool inBetween) const;
    // Static, so it works on two positions without building a line; scalar is valid only when true
    // is returned.
    static bool getClosestToInBetween(const ZrPoint3d &point, const ZrPoint3d &a, const ZrPoint3d &b, double &scalar,
                                      bool includeZ);
    void getFahrestPositionTo(const ZrPoint3d &point, ZrPoint3d &farthest, double &distance, bool includeZ) const;
    bool isParallelTo(const ZrLine3d &other, const ZrRotation &tolerance) const;

    // Segment against segment: s on this line (object A), t on other (object B).
    ZrIntersectionType intersect(const ZrLine3d &other, double &s, double &t, ZrPoint3d *point) const;
    // Overloads with a swap flag take object A to be this line when it is false and the other
    // object when it is true.
    ZrIntersectionType intersect(const ZrLine3d &other, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    // The same lists are passed for each line, so points found at one position by several lines
    // end up in a single entry.
    ZrIntersectionType intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrRay3d *rays, unsigned int count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrRay3d &ray, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // Splits this line against the area: whole inside, inside pieces, whole outside, outside pieces.
    ZrObjectIntersectionType getIntersectingLines(const ZrRectangle &rectangle, std::vector<ZrLine3d> *inside,
                                                  std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;
    // rule is handed to the polygon's intersection test.
    ZrObjectIntersectionType getIntersectingLines(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                  std::vector<ZrLine3d> *inside, std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;

    void convert(const ZrUnit &from, const ZrUnit &to);
    ZrLine3d converted(const ZrUnit &from, const ZrUnit &to) const;
    void rotate(const ZrRotation &angle, const ZrPoint3d &center);
    void scale(const ZrScale &scale);
    // Shifts both ends by the same vector, so length and direction are kept apart from rounding.
    void translate(const ZrVector3d &v) { m_position1 += v, m_position2 += v; }
    void translate(double dx, double dy, double dz) { translate(ZrVector3d(dx, dy, dz)); }
    void round(ZrRounding rounding, int decimals);
    ZrLine3d rounded(ZrRounding rounding, int decimals) const;
    void roundClosest(int decimals);
    void roundClosest();
    void roundClosestXYOnly();
    void transform(const ZrTransform &transform);
    // Returns a changed copy and leaves this line alone, unlike transform.
    ZrLine3d transformed(const ZrTransform &transform) const;
    ZrBounds toBounds() const;
    // QLine holds integers, so fractions are lost here; toQLineF keeps them. Z is dropped in both.
    QLine toQLine() const { return QLine(m_position1.toQPoint(), m_position2.toQPoint()); }
    QLineF toQLineF() const { return QLineF(m_position1.toQPointF(), m_position2.toQPointF()); }
    QString toString() const;

private:
    // Start of the line: scalar 0 and the origin for lengths. The order of the two positions
    // defines the direction, and they may coincide.
    ZrPoint3d m_position1;
    ZrPoint3d m_position2;
};
