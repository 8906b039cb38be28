/*
 * Holds an axis-aligned rectangle in double precision as a position with z and a signed size;
 * right, bottom and centre are worked out from those two members on each call. Many operations
 * come in pairs: one changes the rectangle in place, and its const partner returns a changed copy,
 * as with normalize and normalized. Code that reads the edges as minimum and maximum needs
 * non-negative sizes, so it should normalize first. Plane inputs such as QRectF enter with z 0,
 * and toQRectF drops z again.
 */
#pragma once

#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrDimension.h"
#include "ZrIntersectionType.h"
#include "ZrObjectIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrPolygonRule.h"
#include "ZrUtilitiesExport.h"

#include <QRect>
#include <QRectF>

#include <vector>

// Forward declarations are enough because the class uses these types as references, pointers,
// vector elements or declared return types. A caller of such a member must include that type's own
// header.
class QString;
class ZrBounds;
class ZrCircularArc;
class ZrIntersectionList;
class ZrLine3d;
class ZrMargin;
class ZrPolygon;
class ZrRay3d;
class ZrRectangle2F;
class ZrRectangle3F;
class ZrRotation;
class ZrScale;
class ZrTransform;
class ZrUnit;
class ZrVector3d;

// A plane axis-aligned rectangle placed at a height z; sizes may be negative.
class ZRUTILITIES_EXPORT ZrRectangle
{
public:
    // A tag that selects the constructor taking Memory, so code about to fill in the values can
    // ask for something other than plain default construction.
    enum Memory { Uninitialized };

    ZrRectangle() = default;
    // A plane point has no z, so the rectangle lands at z 0; use the ZrPoint3d overload to place
    // it at a height.
    ZrRectangle(const ZrPoint2d &position, const ZrDimension &size)
        : m_position(position.getX(), position.getY(), 0), m_size(size)
    {
    }
    ZrRectangle(const ZrPoint3d &position, const ZrDimension &size) : m_position(position), m_size(size) {}
    // The last two arguments are sizes, not edges: (10, 20, 30, 40) has its right edge at 40 and
    // its bottom at 60.
    ZrRectangle(double x, double y, double width, double height) : m_position(x, y, 0), m_size(width, height) {}
    // Being explicit keeps a bare enum value from turning into a rectangle. The tag is handed on
    // to both members, so assign position and size before reading them.
    explicit ZrRectangle(Memory) : m_position(ZrPoint3d::Uninitialized), m_size(ZrDimension::Uninitialized) {}

    static const ZrRectangle EMPTY;

    void set(const ZrRectangle &o) { *this = o; }
    // Compares the stored position and size, not the area covered: (0, 0, 10, 10) and (10, 10,
    // -10, -10) span the same square yet differ. Normalize both first when the area is what
    // matters.
    bool operator==(const ZrRectangle &o) const { return m_position == o.m_position && m_size == o.m_size; }
    bool operator!=(const ZrRectangle &o) const { return !(*this == o); }

    static ZrRectangle fromPositions(const ZrPoint2d &p1, const ZrPoint2d &p2, bool normalize);
    static ZrRectangle fromPositions(const ZrPoint3d &p1, const ZrPoint3d &p2, bool normalize);
    static ZrRectangle fromLeftTopRightBottom(double left, double top, double right, double bottom, bool normalize);
    static ZrRectangle fromMargin(const ZrMargin &margin, const ZrPoint3d &point, bool normalize);
    static ZrRectangle fromCircle(const ZrPoint3d &center, double radius);
    static ZrRectangle fromEllipse(const ZrPoint3d &center, double rx, double ry);
    static ZrRectangle fromDimension(const ZrDimension &size);
    static ZrRectangle fromDimension(double width, double height);
    // Uses width and height because QRect's right is left + width - 1: QRect(0, 0, 10, 10) reports
    // right 9, while the rectangle built here gives getRight 10.
    static ZrRectangle fromQRect(const QRect &r) { return ZrRectangle(r.left(), r.top(), r.width(), r.height()); }
    static ZrRectangle fromQRectF(const QRectF &r) { return ZrRectangle(r.left(), r.top(), r.width(), r.height()); }
    static ZrRectangle fromQSize(const QSize &s) { return fromDimension(ZrDimension::fromQSize(s)); }
    static ZrRectangle fromQSizeF(const QSizeF &s) { return fromDimension(ZrDimension::fromQSizeF(s)); }

    double getX() const { return m_position.getX(); }
    double getY() const { return m_position.getY(); }
    double getZ() const { return m_position.getZ(); }
    double getWidth() const { return m_size.getWidth(); }
    double getHeight() const { return m_size.getHeight(); }
    const ZrPoint3d &getPosition() const { return m_position; }
    // Gives direct write access to the stored position, so a change through the reference moves
    // the rectangle at once. The reference must not outlive the rectangle.
    ZrPoint3d &getPosition() { return m_position; }
    const ZrDimension &getSize() const { return m_size; }
    // Writes through this reference can make a size negative, so a rectangle normalized earlier
    // may need it again.
    ZrDimension &getSize() { return m_size; }
    // Left and top are the stored position whatever the sign of the size: x 10 with width -10
    // gives left 10 and right 0.
    double getLeft() const { return getX(); }
    // The Min and Max getters are aliases of the edge getters and do no sorting; they are in order
    // when isNormalized holds.
    double getMinX() const { return getX(); }
    double getTop() const { return getY(); }
    double getMinY() const { return getY(); }
    double getRight() const { return getWidth() + getX(); }
    double getMaxX() const { return getRight(); }
    double getBottom() const { return getHeight() + getY(); }
    double getMaxY() const { return getBottom(); }
    // Half the signed width is added, so the centre also holds for negative sizes: x 10 with width
    // -10 gives 5.
    double getCenterX() const { return getX() + getWidth() * 0.5; }
    double getCenterY() const { return getY() + getHeight() * 0.5; }
    // Corner, centre and edge points are plane points (z 0).
    ZrPoint3d getTopLeft() const { return {getLeft(), getTop(), 0}; }
    ZrPoint3d getTopCenter() const { return {getCenterX(), getTop(), 0}; }
    ZrPoint3d getTopRight() const { return {getRight(), getTop(), 0}; }
    ZrPoint3d getCenterLeft() const { return {getLeft(), getCenterY(), 0}; }
    ZrPoint3d getCenterCenter() const { return {getCenterX(), getCenterY(), 0}; }
    ZrPoint3d getCenterRight() const { return {getRight(), getCenterY(), 0}; }
    ZrPoint3d getBottomLeft() const { return {getLeft(), getBottom(), 0}; }
    ZrPoint3d getBottomCenter() const { return {getCenterX(), getBottom(), 0}; }
    ZrPoint3d getBottomRight() const { return {getRight(), getBottom(), 0}; }
    // Top-left, top-right, bottom-right, bottom-left.
    void getEdges(ZrPoint3d &p1, ZrPoint3d &p2, ZrPoint3d &p3, ZrPoint3d &p4) const;
    void getEdges(std::vector<ZrPoint3d> &points) const;
    // Top, right, bottom and left sides, clockwise from the top-left corner.
    void getLines(ZrLine3d &l1, ZrLine3d &l2, ZrLine3d &l3, ZrLine3d &l4) const;
    void getLines(std::vector<ZrLine3d> &lines) const;
    void getBounds(ZrBounds &bounds) const;
    ZrBounds toBounds() const;

    // Moves the whole rectangle: the width stays, so the right edge shifts by the same amount. To
    // move the left edge alone, the width must be changed as well.
    void setX(double v) { m_position.setX(v); }
    void setY(double v) { m_position.setY(v); }
    void setZ(double v) { m_position.setZ(v); }
    void setWidth(double v) { m_size.setWidth(v); }
    void setHeight(double v) { m_size.setHeight(v); }
    void setPosition(const ZrPoint3d &p) { m_position = p; }
    void setPosition(double x, double y, double z) { m_position.set(x, y, z); }
    void setSize(const ZrDimension &s) { m_size = s; }
    void setSize(double width, double height) { m_size.set(width, height); }

    // Adds to the position and leaves the size alone, which shifts the far edges equally.
    void translate(const ZrPoint3d &p) { m_position += p; }
    void translate(const ZrVector3d &v) { m_position += v; }
    void translate(double dx, double dy, double dz) { m_position.translate(dx, dy, dz); }
    // The moveBy and movedBy forms forward to translate and translated, so a change to those
    // affects both names.
    void moveBy(const ZrPoint3d &p) { translate(p); }
    void moveBy(const ZrVector3d &v) { translate(v); }
    void moveBy(double dx, double dy, double dz) { translate(dx, dy, dz); }
    ZrRectangle translated(const ZrPoint3d &p) const;
    ZrRectangle translated(const ZrVector3d &v) const;
    ZrRectangle translated(double dx, double dy, double dz) const;
    ZrRectangle movedBy(const ZrPoint3d &p) const { return translated(p); }
    ZrRectangle movedBy(const ZrVector3d &v) const { return translated(v); }
    ZrRectangle movedBy(double dx, double dy, double dz) const { return translated(dx, dy, dz); }
    // Replaces the position, z included, where translate adds to it.
    void moveTo(const ZrPoint3d &p) { m_position = p; }
    void moveTo(double x, double y, double z) { m_position.set(x, y, z); }
    ZrRectangle movedTo(const ZrPoint3d &p) const;
    ZrRectangle movedTo(double x, double y, double z) const;
    // The centre moves to the target in x and y; z becomes the target's z.
    void moveCenterTo(const ZrPoint3d &p);
    void moveCenterTo(double x, double y, double z) { moveCenterTo(ZrPoint3d(x, y, z)); }
    ZrRectangle movedCenterTo(const ZrPoint3d &p) const;
    ZrRectangle movedCenterTo(double x, double y, double z) const;

    // Multiplies the position as well as the size, so scaling is about the origin: (10, 20, 30,
    // 40) * 2 gives (20, 40, 60, 80). A negative factor flips the sign of the sizes.
    ZrRectangle operator*(double k) const { return ZrRectangle(m_position * k, m_size * k); }
    ZrRectangle &operator*=(double k) { return *this = *this * k; }
    // Grow or shrink by a margin; z is kept.
    ZrRectangle operator+(const ZrMargin &m) const;
    ZrRectangle &operator+=(const ZrMargin &m);
    ZrRectangle operator-(const ZrMargin &m) const;
    ZrRectangle &operator-=(const ZrMargin &m);

    bool isEmpty() const { return m_size.isEmpty(); }
    bool isNormalized() const { return !m_size.isHeightOrWidthNegative(); }
    // A NaN coordinate is not contained.
    ZrContainType contains(const ZrPoint2d &p) const;
    ZrContainType contains(const ZrRectangle &o) const;
    ZrContainType contains(const ZrBounds &o) const;
    ZrContainType contains(const ZrLine3d &o) const;
    // By bounds: the polygon's rule is not used.
    ZrContainType contains(const ZrPolygon &polygon, ZrPolygonRule rule) const;
    ZrContainType contains(const ZrCircularArc &arc) const;
    ZrContainType containsAll(const ZrPoint2d *points, unsigned int count) const;
    bool containsIncludingEdge(const ZrPoint2d &p) const;
    // Drops z before testing, so a point far above the rectangle's plane can still be contained.
    bool containsIncludingEdge(const ZrPoint3d &p) const { return containsIncludingEdge(p.asPoint2d()); }
    bool containsIncludingEdgeAny(const ZrPoint2d &a, const ZrPoint2d &b) const;
    bool containsIncludingEdgeAny(const ZrPoint3d &a, const ZrPoint3d &b) const
    {
        // Both points are flattened first, so their heights play no part.
        return containsIncludingEdgeAny(a.asPoint2d(), b.asPoint2d());
    }

    // Assigns the normalized copy and returns this rectangle, so calls can be chained.
    ZrRectangle &normalize() { return *this = normalized(); }
    ZrRectangle normalized() const;
    // Touching or disjoint rectangles give EMPTY.
    ZrRectangle intersected(const ZrRectangle &o) const;
    // The margin by which o shrinks to this rectangle.
    ZrMargin getMarginTo(const ZrRectangle &o) const;
    void getClosestPositionTo(const ZrPoint3d &point, ZrPoint3d &closest, double &distance, bool includeZ,
                              bool inBetween) const;
    ZrRectangle &alignTo(const ZrRectangle &target, const ZrAlignment &alignment);
    ZrRectangle &alignTo(const ZrRectangle &target, ZrAlignmentHorizontal alignment);
    ZrRectangle &alignTo(const ZrRectangle &target, ZrAlignmentVertical alignment);
    ZrRectangle &alignTo(const ZrBounds &target, const ZrAlignment &alignment);
    ZrRectangle &alignTo(const ZrBounds &target, ZrAlignmentHorizontal alignment);
    ZrRectangle &alignTo(const ZrBounds &target, ZrAlignmentVertical alignment);
    ZrRectangle alignedTo(const ZrRectangle &target, const ZrAlignment &alignment) const;
    ZrRectangle alignedTo(const ZrBounds &target, const ZrAlignment &alignment) const;
    // The rectangle that bounds the rotated corners; z is kept.
    void rotate(const ZrRotation &rotation, const ZrPoint3d &center) { *this = rotated(rotation, center); }
    ZrRectangle rotated(const ZrRotation &rotation, const ZrPoint3d &center) const;
    void rotatePosition(const ZrRotation &rotation, const ZrPoint3d &center);
    ZrRectangle rotatedPosition(const ZrRotation &rotation, const ZrPoint3d &center) const;
    void scale(const ZrScale &s);
    void scale(double sx, double sy, double sz);
    ZrRectangle scaled(const ZrScale &s) const;
    ZrRectangle scaled(double sx, double sy, double sz) const;
    ZrRectangle &round(ZrRounding position, ZrRounding size, int decimals);
    // Applies one rounding mode to both position and size; the three-argument form takes them
    // separately.
    ZrRectangle &round(ZrRounding rounding, int decimals) { return round(rounding, rounding, decimals); }
    ZrRectangle rounded(ZrRounding position, ZrRounding size, int decimals) const;
    ZrRectangle rounded(ZrRounding rounding, int decimals) const { return rounded(rounding, rounding, decimals); }
    void convert(const ZrUnit &from, const ZrUnit &to);
    ZrRectangle converted(const ZrUnit &from, const ZrUnit &to) const;
    // The rectangle that bounds the mapped corners; z is kept.
    ZrRectangle &transform(const ZrTransform &transform);
    ZrRectangle transformed(const ZrTransform &transform) const;
    static ZrRectangle zrmax(const ZrRectangle &a, const ZrRectangle &b);
    static ZrRectangle zrmin(const ZrRectangle &a, const ZrRectangle &b);

    // This rectangle is object A (object B when swap is set).
    ZrIntersectionType intersect(const ZrLine3d *lines, unsigned int count, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrLine3d &line, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrRectangle &other, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrRay3d &ray, ZrIntersectionList *bounded, ZrIntersectionList *unbounded,
                                 bool swap) const;
    ZrIntersectionType intersect(const ZrPolygon &polygon, ZrPolygonRule rule, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    ZrIntersectionType intersect(const ZrCircularArc &arc, ZrIntersectionList *bounded,
                                 ZrIntersectionList *unbounded, bool swap) const;
    // Splits the four sides against other: whole inside, inside pieces, whole outside, outside pieces.
    ZrObjectIntersectionType getIntersectingLines(const ZrRectangle &other, std::vector<ZrLine3d> *inside,
                                                  std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;
    ZrObjectIntersectionType getIntersectingLines(const ZrPolygon &polygon, ZrPolygonRule rule,
                                                  std::vector<ZrLine3d> *inside, std::vector<ZrLine3d> *insidePieces,
                                                  std::vector<ZrLine3d> *outside,
                                                  std::vector<ZrLine3d> *outsidePieces) const;
    ZrPolygon toPolygon() const;

    // Truncated toward zero, saturating at the int range; NaN gives 0.
    QRect toQRect() const;
    // Negative sizes pass through unchanged, as QRectF can hold them. z is lost, so a round trip
    // through fromQRectF comes back at z 0.
    QRectF toQRectF() const { return QRectF(getX(), getY(), getWidth(), getHeight()); }
    // ZrRectangle2F has four floats and no z, so the height is lost and coordinates keep about
    // seven significant digits.
    ZrRectangle2F toRectangle2F() const;
    ZrRectangle3F toRectangle3F(float depth) const;
    QString toString() const;

private:
    // The corner from which the size extends; it is the top-left one only when neither size is
    // negative. Its z applies to the whole rectangle.
    ZrPoint3d m_position;
    // Signed, and the setters here do not check the sign; code that needs ordered edges must
    // normalize.
    ZrDimension m_size;
};
