/*
 * Describes an axis-aligned box in the plane by two float corners and a flag that tells whether it
 * holds anything yet. Callers start from the empty state and grow the box through the add
 * overloads or the chainable operators, or get one from the static builders. The flag, not the
 * corners, decides emptiness, so code that reads the corners has to look at isEmpty first.
 */
#pragma once

#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrPoint2F.h"
#include "ZrUtilitiesExport.h"

#include <QRect>
#include <QRectF>

class QString;
class ZrBounds;
class ZrDimension2F;
class ZrMarginF;
class ZrRectangle2F;
class ZrRotationF;
class ZrScale2F;
class ZrTransformF;
class ZrVector2F;

class ZRUTILITIES_EXPORT ZrBounds2F
{
public:
    ZrBounds2F() = default;

    static ZrBounds2F EMPTY() { return ZrBounds2F(); }

    // The corners are compared even when both sides are empty, so two empty bounds are equal only
    // if their stored corners match too.
    bool operator==(const ZrBounds2F &o) const { return m_empty == o.m_empty && m_min == o.m_min && m_max == o.m_max; }
    bool operator!=(const ZrBounds2F &o) const { return !(*this == o); }

    bool isEmpty() const { return m_empty; }
    // Just the flag changes: getMin and getMax go on returning the old corners afterwards.
    void reset() { m_empty = true; }
    const ZrPoint2F &getMin() const { return m_min; }
    const ZrPoint2F &getMax() const { return m_max; }
    // The setters neither sort the corners nor touch the flag. The caller must keep min at or
    // below max, and setting corners on empty bounds leaves them empty.
    void setMin(const ZrPoint2F &p) { m_min = p; }
    void setMax(const ZrPoint2F &p) { m_max = p; }
    void setMinX(float v) { m_min.setX(v); }
    void setMinY(float v) { m_min.setY(v); }
    void setMaxX(float v) { m_max.setX(v); }
    void setMaxY(float v) { m_max.setY(v); }
    ZrDimension2F getSize() const;
    ZrPoint2F getCenter() const;
    bool hasSurface() const;

    void add(const ZrPoint2F &p);
    void add(float x, float y) { add(ZrPoint2F(x, y)); }
    void add(const ZrBounds2F &o);
    // Returns the bounds themselves, so several items can be added in one expression.
    ZrBounds2F &operator<<(const ZrBounds2F &o)
    {
        add(o);
        return *this;
    }
    ZrBounds2F &operator<<(const ZrPoint2F &p)
    {
        add(p);
        return *this;
    }
    void add(const ZrRectangle2F &r);
    ZrBounds2F &operator<<(const ZrRectangle2F &r)
    {
        add(r);
        return *this;
    }
    static ZrBounds2F FromPositions(const ZrPoint2F &a, const ZrPoint2F &b);
    static ZrBounds2F FromRectangle(const ZrRectangle2F &r);
    // Grows each side by its margin (a negative margin shrinks); empty bounds stay and give false.
    bool expand(const ZrMarginF &margin);
    ZrBounds2F expanded(const ZrMarginF &margin) const;

    ZrContainType contains(const ZrBounds2F &o) const;
    float getAlignmentTo(const ZrBounds2F &other, ZrAlignmentHorizontal horizontal) const;
    float getAlignmentTo(const ZrBounds2F &other, ZrAlignmentVertical vertical) const;
    ZrVector2F getAlignmentTo(const ZrBounds2F &other, const ZrAlignment &alignment) const;

    void translate(const ZrPoint2F &p);
    void translate(const ZrVector2F &v);
    void translate(float dx, float dy);
    void scale(const ZrScale2F &s);
    void scale(float x, float y);
    ZrBounds2F scaled(const ZrScale2F &s) const;
    ZrBounds2F scaled(float x, float y) const;
    void rotate(const ZrRotationF &rotation, const ZrPoint2F &center);
    ZrBounds2F rotated(const ZrRotationF &rotation, const ZrPoint2F &center) const;
    void transform(const ZrTransformF &transform);
    ZrBounds2F transformed(const ZrTransformF &transform) const;

    ZrBounds toBounds() const;
    // All zero when empty.
    ZrRectangle2F toRectangle() const;
    QRect toQRect() const;
    QRectF toQRectF() const;
    QString toString() const;

private:
    void setCorners(const ZrPoint2F *corners, int count);

    ZrPoint2F m_min;
    ZrPoint2F m_max;
    // Starts as true so that a default-constructed object counts as empty, whatever its corners
    // hold.
    bool m_empty = true;
};
