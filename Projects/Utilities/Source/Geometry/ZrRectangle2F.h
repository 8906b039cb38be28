/*
 * Stores a rectangle as four floats, a corner and a signed size, and derives the other edges and
 * the centre from them on each call. Unlike ZrRectangle it has no z and returns position and size
 * by value, so changes go through the setters or the in-place operations. The in-place operations
 * return the rectangle itself and can be chained, which the setters do not allow.
 */
#pragma once

#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrDimension2F.h"
#include "ZrPoint2F.h"
#include "ZrUtilitiesExport.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QString;
class ZrBounds2F;
class ZrMarginF;
class ZrRectangle;
class ZrRotationF;
class ZrScale2F;
class ZrSize2F;
class ZrTransformF;
class ZrVector2F;

// A plane axis-aligned rectangle in single precision; sizes may be negative.
class ZRUTILITIES_EXPORT ZrRectangle2F
{
public:
    enum Memory { Uninitialized };

    ZrRectangle2F() = default;
    ZrRectangle2F(const ZrPoint2F &position, ZrDimension2F size);
    ZrRectangle2F(float x, float y, float width, float height) : m_x(x), m_y(y), m_width(width), m_height(height) {}
    // Sets nothing itself, so the member initialisers apply and the four fields are 0, as with the
    // default constructor.
    explicit ZrRectangle2F(Memory) {}

    // Builds a fresh zero rectangle on each call, so no static object has to be set up before use.
    static ZrRectangle2F EMPTY() { return ZrRectangle2F(); }
    static ZrRectangle2F FromPositions(const ZrPoint2F &p1, const ZrPoint2F &p2, bool normalize);
    static ZrRectangle2F FromLeftTopRightBottom(float left, float top, float right, float bottom, bool normalize);
    static ZrRectangle2F FromMargin(ZrMarginF margin, const ZrPoint2F &point, bool normalize);
    static ZrRectangle2F FromDimension(ZrDimension2F size);
    static ZrRectangle2F FromDimension(float width, float height) { return ZrRectangle2F(0, 0, width, height); }
    static ZrRectangle2F FromSize(ZrSize2F size);
    static ZrRectangle2F FromQRect(const QRect &r);
    static ZrRectangle2F FromQRectF(const QRectF &r);
    static ZrRectangle2F FromQSize(const QSize &s) { return FromDimension(float(s.width()), float(s.height())); }
    static ZrRectangle2F FromQSizeF(const QSizeF &s) { return FromDimension(float(s.width()), float(s.height())); }
    static ZrRectangle2F FromBounds(const ZrBounds2F &bounds);

    void set(const ZrRectangle2F &o) { *this = o; }
    // Exact comparison of the stored fields: reversed sizes over the same area are unequal, and a
    // rectangle holding NaN is unequal even to itself.
    bool operator==(const ZrRectangle2F &o) const
    {
        return m_x == o.m_x && m_y == o.m_y && m_width == o.m_width && m_height == o.m_height;
    }
    bool operator!=(const ZrRectangle2F &o) const { return !(*this == o); }

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    // A copy: changing the returned point leaves the rectangle as it was; use setPosition to move
    // it.
    ZrPoint2F getPosition() const { return {m_x, m_y}; }
    ZrDimension2F getSize() const { return {m_width, m_height}; }
    float getLeft() const { return m_x; }
    // An alias of x with no sorting, so it is the minimum when the width is not negative. x 10
    // with width -4 gives 10 here and 6 from getMaxX.
    float getMinX() const { return m_x; }
    float getTop() const { return m_y; }
    float getMinY() const { return m_y; }
    // The sum is rounded to float, so far from the origin a small width can vanish: 16777216 + 1
    // gives 16777216.
    float getRight() const { return m_width + m_x; }
    float getMaxX() const { return getRight(); }
    float getBottom() const { return m_height + m_y; }
    float getMaxY() const { return getBottom(); }
    float getCenterX() const { return m_x + m_width * 0.5f; }
    float getCenterY() const { return m_y + m_height * 0.5f; }
    ZrPoint2F getTopLeft() const { return {getLeft(), getTop()}; }
    ZrPoint2F getTopRight() const { return {getRight(), getTop()}; }
    ZrPoint2F getBottomLeft() const { return {getLeft(), getBottom()}; }
    ZrPoint2F getBottomRight() const { return {getRight(), getBottom()}; }
    ZrPoint2F getCenterCenter() const { return {getCenterX(), getCenterY()}; }

    // The width is kept, so the right edge moves too: with width 20, changing x from 10 to 15
    // moves it from 30 to 35.
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setWidth(float v) { m_width = v; }
    void setHeight(float v) { m_height = v; }
    void setPosition(const ZrPoint2F &p) { m_x = p.getX(), m_y = p.getY(); }
    void setPosition(float x, float y) { m_x = x, m_y = y; }
    void setSize(ZrDimension2F s) { m_width = s.getWidthRef(), m_height = s.getHeightRef(); }
    void setSize(float width, float height) { m_width = width, m_height = height; }

    ZrRectangle2F &translate(const ZrVector2F &v);
    ZrRectangle2F &translate(float dx, float dy);
    ZrRectangle2F translated(const ZrVector2F &v) const;
    ZrRectangle2F translated(float dx, float dy) const;
    ZrRectangle2F &scale(const ZrScale2F &s);
    ZrRectangle2F &scale(float sx, float sy);
    ZrRectangle2F scaled(const ZrScale2F &s) const;
    ZrRectangle2F scaled(float sx, float sy) const;
    // The position scales along with the size, about the origin, and a negative k reverses the
    // sign of the sizes.
    ZrRectangle2F operator*(float k) const { return {m_x * k, m_y * k, m_width * k, m_height * k}; }
    ZrRectangle2F &operator*=(float k) { return *this = *this * k; }
    ZrRectangle2F operator+(const ZrMarginF &m) const;
    ZrRectangle2F &operator+=(const ZrMarginF &m) { return *this = *this + m; }
    ZrRectangle2F operator-(const ZrMarginF &m) const;
    ZrRectangle2F &operator-=(const ZrMarginF &m) { return *this = *this - m; }

    // Tests for exact zero in either size; a negative size is not empty, since it still spans an
    // area once sorted.
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // Zero sizes pass, and so does NaN, because NaN < 0 is false and the test is negated.
    bool isNormalized() const { return !(m_width < 0) && !(m_height < 0); }
    ZrRectangle2F &normalize() { return *this = normalized(); }
    ZrRectangle2F normalized() const;
    // A NaN coordinate is not contained.
    ZrContainType contains(const ZrPoint2F &p) const;
    ZrContainType contains(const ZrRectangle2F &o) const;
    ZrRectangle2F intersected(const ZrRectangle2F &o) const;
    ZrMarginF getMarginTo(const ZrRectangle2F &o) const;
    ZrRectangle2F &alignTo(const ZrRectangle2F &target, const ZrAlignment &alignment);
    ZrRectangle2F &alignTo(const ZrRectangle2F &target, ZrAlignmentHorizontal alignment);
    ZrRectangle2F &alignTo(const ZrRectangle2F &target, ZrAlignmentVertical alignment);
    ZrRectangle2F &alignTo(const ZrBounds2F &target, const ZrAlignment &alignment);
    ZrRectangle2F &alignTo(const ZrBounds2F &target, ZrAlignmentHorizontal alignment);
    ZrRectangle2F &alignTo(const ZrBounds2F &target, ZrAlignmentVertical alignment);
    ZrRectangle2F alignedTo(const ZrRectangle2F &target, const ZrAlignment &alignment) const;
    ZrRectangle2F alignedTo(const ZrBounds2F &target, const ZrAlignment &alignment) const;
    // Replaces the rectangle by its bounding box after turning, so repeated turns can enlarge it;
    // keep the original and rotate from that to avoid the build-up.
    ZrRectangle2F &rotate(const ZrRotationF &rotation, const ZrPoint2F &center) { return *this = rotated(rotation, center); }
    ZrRectangle2F rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const;
    ZrRectangle2F &rotatePosition(const ZrRotationF &rotation, const ZrPoint2F &center);
    ZrRectangle2F rotatedPosition(const ZrRotationF &rotation, const ZrPoint2F &center) const;
    ZrRectangle2F &transform(const ZrTransformF &transform) { return *this = transformed(transform); }
    ZrRectangle2F transformed(const ZrTransformF &transform) const;

    ZrBounds2F toBounds() const;
    // Truncated toward zero, saturating at the int range; NaN gives 0.
    QRect toQRect() const;
    QRectF toQRectF() const { return QRectF(m_x, m_y, m_width, m_height); }
    ZrRectangle toRectangle() const;
    QString toString() const;

private:
    // These initialisers give the default and the Memory constructor their zeros; without them
    // both could leave the fields unset.
    float m_x = 0;
    float m_y = 0;
    // May be negative, which puts the far edge before the position; call normalized for ordered
    // edges.
    float m_width = 0;
    float m_height = 0;
};
