/*
 * Declares a vertex list with the geometry that works on it: building from point containers,
 * walking edges and triangles, containment, bounds, intersection, and moving or reshaping. The
 * single piece of state is one vector of points, and whether the outline is closed is worked out
 * from that vector when asked, not stored. An open list can be read in more than one way, so
 * edge-based calls take a ZrPolygonRule from the caller. Many reshaping operations come as a pair,
 * one that edits this object and a const one that returns a new polygon.
 */
#pragma once

#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrIntersectionType.h"
#include "ZrObjectIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrPolygonRule.h"
#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"

#include <QList>
#include <QPointF>
#include <QVector>

#include <cstddef>
#include <functional>
#include <vector>

// Forward declarations are enough because these types appear below only in references, pointers
// and function signatures. Code that calls a method returning one by value, such as toBounds, must
// include that type's own header.
class ZrBounds;
class ZrCircularArc;
class ZrIntersectionList;
class ZrLine3d;
class ZrMargin;
class ZrRay3d;
class ZrRectangle;
class ZrRotation;
class ZrScale;
class ZrTransform;
class ZrUnit;
class ZrVector3d;

// An ordered list of vertices, read as an open polyline or a closed outline. It is closed as
// stored when its first vertex equals its last; planar tests use x and y, z is carried along.
class ZRUTILITIES_EXPORT ZrPolygon
{
public:
    using PointVisitor = std::function<bool(ZrPoint3d &)>;
    using ConstPointVisitor = std::function<bool(const ZrPoint3d &)>;
    using SegmentVisitor = std::function<bool(const ZrPoint3d &, const ZrPoint3d &)>;
    using TriangleVisitor = std::function<bool(const ZrPoint3d &, const ZrPoint3d &, const ZrPoint3d &)>;

    ZrPolygon() = default;
    // Takes over the caller's buffer instead of copying it. The points are kept exactly as given:
    // no closing vertex is added and no duplicate is dropped.
    explicit ZrPolygon(std::vector<ZrPoint3d> &&points) : m_points(std::move(points)) {}
    ZrPolygon(const ZrPolygon &) = default;
    // Clearing the source guarantees that it is an empty polygon afterwards, so it can be reused
    // with addPoint.
    ZrPolygon(ZrPolygon &&o) noexcept : m_points(std::move(o.m_points)) { o.m_points.clear(); }
    ZrPolygon &operator=(const ZrPolygon &) = default;
    ZrPolygon &operator=(ZrPolygon &&o) noexcept
    {
        // Without this test, assigning a polygon to itself would reach the clear below and lose
        // its own vertices.
        if (this != &o) {
            m_points = std::move(o.m_points);
            // The standard leaves a vector unspecified after move assignment, so the explicit
            // clear is what makes the source reliably empty.
            o.m_points.clear();
        }
        return *this;
    }

    static ZrPolygon fromPoints(const QList<ZrPoint3d> &points);
    static ZrPolygon fromPoints(const QVector<ZrPoint3d> &points);
    static ZrPolygon fromPoints(const std::vector<ZrPoint3d> &points);
    static ZrPolygon fromPoints(const ZrPoint3d *points, size_t count);
    static ZrPolygon fromPoints(const ZrPoint3d &p1, const ZrPoint3d &p2, const ZrPoint3d &p3);
    static ZrPolygon fromQPointFs(const QList<QPointF> &points);
    static ZrPolygon fromQPointFs(const QVector<QPointF> &points);
    static ZrPolygon fromQPointFs(const std::vector<QPointF> &points);
    static ZrPolygon fromQPointFs(const QPointF *points, size_t count);
    static ZrPolygon fromRectangle(const ZrRectangle &rectangle);

    void setPoints(const std::vector<ZrPoint3d> &points);
    void setPoints(std::vector<ZrPoint3d> &&points);
    // Gives direct access to the storage. Edits take effect at once because nothing is cached from
    // the points, but adding or removing vertices can invalidate references and iterators obtained
    // earlier.
    std::vector<ZrPoint3d> &getPoints() { return m_points; }
    const std::vector<ZrPoint3d> &getPoints() const { return m_points; }
    // Counts stored vertices, including the closing duplicate: a square stored as A B C D A gives
    // 5, though it has 4 corners.
    size_t getPointCount() const { return m_points.size(); }
    // An index past the end throws ZrException.
    ZrPoint3d &getPointAt(size_t index);
    const ZrPoint3d &getPointAt(size_t index) const;
    // The polygon must not be empty, since front() on an empty vector is undefined behaviour;
    // getLast has the same precondition. Test isEmpty first.
    ZrPoint3d &getFirst() { return m_points.front(); }
    const ZrPoint3d &getFirst() const { return m_points.front(); }
    // On a closed polygon this is the duplicate of the first vertex. Changing it alone makes the
    // two differ, and isClosed then turns false.
    ZrPoint3d &getLast() { return m_points.back(); }
    const ZrPoint3d &getLast() const { return m_points.back(); }
    // Appends after whatever is last, even a closing vertex. Adding D to A B C A gives A B C A D,
    // which is no longer closed and keeps the second A as an ordinary vertex.
    void addPoint(const ZrPoint3d &p) { m_points.push_back(p); }
    void addPoint(double x, double y, double z) { m_points.emplace_back(x, y, z); }
    void removePointAt(size_t index);
    void clear() { m_points.clear(); }
    bool isEmpty() const { return m_points.empty(); }
    // The empty test must come first because front() and back() need an element. A single point
    // counts as closed, since both calls then return the same element.
    bool isClosed() const { return !m_points.empty() && m_points.front() == m_points.back(); }
    // Drops only the closing duplicate before counting, so A B C A gives 3 and passes while A B A
    // gives 2 and fails. Repeated vertices elsewhere still count, and points on one line are not
    // detected. A single point counts as closed and gives 0.
    bool isValid() const { return distinctCount() >= 3; }

    // Compares the stored lists in order. The same outline is unequal when it starts at another
    // vertex, runs the other way, or is closed in one polygon and open in the other.
    bool operator==(const ZrPolygon &o) const { return m_points == o.m_points; }
    bool operator!=(const ZrPolygon &o) const { return !(*this == o); }

    // Walks stop at the first false and then return false.
    bool forEachPoint(const PointVisitor &fn);
    // Chosen for a const polygon, so the visitor must accept a const point; a visitor that takes a
    // mutable reference does not compile here.
    bool forEachPoint(const ConstPointVisitor &fn) const;
    bool forEachLineSegment(const SegmentVisitor &fn, ZrPolygonRule rule) const;
    bool forEachTriangleSegment(const TriangleVisitor &fn, ZrPolygonRule rule) const;

    // Containment reads this polygon as closed.
    ZrContainType contains(const ZrPoint3d &point) const;
    ZrContainType contains(const ZrLine3d &line) const;
    ZrContainType contains(const ZrRectangle &rectangle) const;
    ZrContainType contains(const ZrBounds &bounds) const;
    // The rule applies to the other polygon, because this one is read as closed in any case.
    ZrContainType contains(const ZrPolygon &other, ZrPolygonRule rule) const;
    ZrContainType contains(const ZrCircularArc &arc) const;
    ZrContainType containsAll(const ZrPoint3d *points, size_t count) const;

    void getBounds(ZrBounds &bounds) const;
    ZrBounds toBounds() const;
    // An empty polygon has no extreme point, so check the returned bool before using the output
    // argument. The same goes for the two calls below.
    bool getMinPosition(ZrPoint3d &min) const;
    bool getMaxPosition(ZrPoint3d &max) const;
    bool getMinMaxPosition(ZrPoint3d &min, ZrPoint3d &max) const;
    bool getWeightedMiddle(ZrPoint3d &middle) const;
    bool getClosestPositionTo(ZrPolygonRule rule, const ZrPoint3d &point, ZrPoint3d &closest, double &distance,
                              bool includeZ, bool onSegments) const;
    bool getFahrestPositionTo(const ZrPoint3d &point, ZrPoint3d &farthest, double &distance, bool includeZ) const;
    bool getFahrestDistancesTo(const ZrPoint3d &center, ZrMargin &margin) const;

    // Each edge of this polygon (walked with rule) is object A; swap makes it object B.
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrLine3d &line, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrRay3d &ray, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrLine3d *lines, size_t count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrRay3d *rays, size_t count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrRectangle &rectangle, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // Two rules are needed because each polygon may be read differently: the first is for this
    // one, otherRule for the other.
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrPolygon &other, ZrPolygonRule otherRule,
                                 ZrIntersectionList *bounded, ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(ZrPolygonRule rule, const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // Splits each edge against the area: whole inside, inside pieces, whole outside, outside pieces.
    ZrObjectIntersectionType getIntersectingLines(ZrPolygonRule rule, const ZrPolygon &other, ZrPolygonRule otherRule,
                                                  std::vector<ZrLine3d> *inside, std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;
    ZrObjectIntersectionType getIntersectingLines(ZrPolygonRule rule, const ZrRectangle &rectangle,
                                                  std::vector<ZrLine3d> *inside, std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;
    // Every corner the filter accepts (all when it is empty) becomes a fillet arc; the lines join them.
    bool toRoundedSegments(ZrPolygonRule rule, double minRadius, double maxRadius, std::vector<ZrCircularArc> &arcs,
                           std::vector<ZrLine3d> &lines, const TriangleVisitor &filter) const;
    std::vector<ZrLine3d> toLineVector(ZrPolygonRule rule) const;
    QVector<QPointF> toQPointFVector() const;

    // The moveBy and scale overloads return nothing and cannot be chained, unlike rotate,
    // transform, round, expand and alignTo, which return a polygon reference.
    void moveBy(const ZrVector3d &v);
    void moveBy(const ZrPoint3d &p);
    void moveBy(double dx, double dy, double dz);
    ZrPolygon movedBy(const ZrVector3d &v) const;
    ZrPolygon movedBy(const ZrPoint3d &p) const;
    ZrPolygon movedBy(double dx, double dy, double dz) const;
    ZrPolygon &rotate(const ZrRotation &rotation);
    ZrPolygon &rotate(const ZrRotation &rotation, const ZrPoint3d &center);
    ZrPolygon rotated(const ZrRotation &rotation) const;
    ZrPolygon rotated(const ZrRotation &rotation, const ZrPoint3d &center) const;
    void scale(const ZrScale &s);
    void scale(const ZrVector3d &v);
    void scale(double sx, double sy, double sz);
    ZrPolygon scaled(const ZrScale &s) const;
    ZrPolygon scaled(const ZrVector3d &v) const;
    ZrPolygon scaled(double sx, double sy, double sz) const;
    ZrPolygon &transform(const ZrTransform &transform);
    ZrPolygon transformed(const ZrTransform &transform) const;
    ZrPolygon &convert(const ZrUnit &from, const ZrUnit &to);
    ZrPolygon converted(const ZrUnit &from, const ZrUnit &to) const;
    ZrPolygon &round(ZrRounding rounding, int decimals);
    ZrPolygon rounded(ZrRounding rounding, int decimals) const;
    // Each coordinate rounds away from the centre with the mode of its side.
    ZrPolygon &round(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right, ZrRounding centerLine,
                     const ZrPoint3d &center, int decimals);
    ZrPolygon &round(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right, ZrRounding centerLine,
                     int decimals);
    ZrPolygon rounded(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right, ZrRounding centerLine,
                      const ZrPoint3d &center, int decimals) const;
    ZrPolygon rounded(ZrRounding top, ZrRounding bottom, ZrRounding left, ZrRounding right, ZrRounding centerLine,
                      int decimals) const;
    ZrPolygon &expand(const ZrMargin &margin, const ZrPoint3d &center);
    ZrPolygon &expand(const ZrMargin &margin);
    ZrPolygon expanded(const ZrMargin &margin, const ZrPoint3d &center) const;
    ZrPolygon expanded(const ZrMargin &margin) const;
    ZrPolygon &alignTo(const ZrBounds &target, const ZrAlignment &alignment);
    ZrPolygon &alignTo(const ZrBounds &target, ZrAlignmentHorizontal alignment);
    ZrPolygon &alignTo(const ZrBounds &target, ZrAlignmentVertical alignment);
    ZrPolygon &alignTo(const ZrRectangle &target, const ZrAlignment &alignment);
    ZrPolygon &alignTo(const ZrRectangle &target, ZrAlignmentHorizontal alignment);
    ZrPolygon &alignTo(const ZrRectangle &target, ZrAlignmentVertical alignment);
    ZrPolygon alignedTo(const ZrBounds &target, const ZrAlignment &alignment) const;
    ZrPolygon alignedTo(const ZrRectangle &target, const ZrAlignment &alignment) const;

    // The polygon stands on the left, so a chain applies from left to right: p * a * b is p
    // transformed by a, and that result transformed by b. The operand p stays unchanged.
    ZrPolygon operator*(const ZrTransform &t) const { return transformed(t); }
    ZrPolygon &operator*=(const ZrTransform &t) { return transform(t); }
    // Adding a margin means expanding by it, using the overload without a centre. This form
    // returns a new polygon, while += changes this one.
    ZrPolygon operator+(const ZrMargin &m) const { return expanded(m); }
    ZrPolygon &operator+=(const ZrMargin &m) { return expand(m); }
    ZrPolygon operator-(const ZrMargin &m) const;
    ZrPolygon &operator-=(const ZrMargin &m);

private:
    // Vertices without the closing duplicate.
    size_t distinctCount() const { return isClosed() ? m_points.size() - 1 : m_points.size(); }
    bool readsClosed(ZrPolygonRule rule) const;
    // Only declared here, so a source file that calls it needs the definition in view. Taking the
    // callable as a template type lets a lambda be passed without wrapping it in std::function.
    template<typename Fn>
    bool walkEdges(ZrPolygonRule rule, Fn fn) const;

    // Order matters, as neighbouring entries form the edges. A closing duplicate is optional and
    // nothing here enforces it, so code that counts corners should use distinctCount instead of
    // the raw size.
    std::vector<ZrPoint3d> m_points;
};
