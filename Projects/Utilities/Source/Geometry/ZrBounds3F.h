/*
 * Declares an axis-aligned box in space, stored as two float corners and an empty flag. Points,
 * other boxes and rectangles are added to widen it, and the flag is cleared by the first point
 * that arrives. Operations come as in-place methods, some of them paired with a const form that
 * works on a copy. Readers of the corners should check isEmpty, because the getters return
 * whatever is stored.
 */
#pragma once

#include "ZrContainType.h"
#include "ZrPoint3F.h"
#include "ZrUtilitiesExport.h"

class QString;
class ZrBounds;
class ZrDimension2F;
class ZrRectangle3F;
class ZrRotationF;
class ZrScale3F;
class ZrTransformF;
class ZrVector3F;

class ZRUTILITIES_EXPORT ZrBounds3F
{
public:
    ZrBounds3F() = default;

    static ZrBounds3F EMPTY() { return ZrBounds3F(); }

    // Stored corners count even for empty bounds, so one that was filled and then reset can differ
    // from EMPTY().
    bool operator==(const ZrBounds3F &o) const { return m_empty == o.m_empty && m_min == o.m_min && m_max == o.m_max; }
    bool operator!=(const ZrBounds3F &o) const { return !(*this == o); }

    bool isEmpty() const { return m_empty; }
    // Leaves the corners as they are; the next added point overwrites both of them.
    void reset() { m_empty = true; }
    const ZrPoint3F &getMin() const { return m_min; }
    const ZrPoint3F &getMax() const { return m_max; }
    // The setters do not reorder the corners or clear the empty flag. Filling both corners of an
    // empty box this way leaves it empty; use FromPositions to get a filled one.
    void setMin(const ZrPoint3F &p) { m_min = p; }
    void setMax(const ZrPoint3F &p) { m_max = p; }
    void setMinX(float v) { m_min.setX(v); }
    void setMinY(float v) { m_min.setY(v); }
    void setMinZ(float v) { m_min.setZ(v); }
    void setMaxX(float v) { m_max.setX(v); }
    void setMaxY(float v) { m_max.setY(v); }
    void setMaxZ(float v) { m_max.setZ(v); }
    ZrDimension2F getSize2F() const;
    ZrVector3F getSize3F() const;
    ZrPoint3F getCenter() const;
    bool hasVolume() const;

    void add(const ZrPoint3F &p);
    void add(float x, float y, float z) { add(ZrPoint3F(x, y, z)); }
    void add(const ZrBounds3F &o);
    ZrBounds3F &operator<<(const ZrBounds3F &o)
    {
        add(o);
        return *this;
    }
    ZrBounds3F &operator<<(const ZrPoint3F &p)
    {
        add(p);
        return *this;
    }
    void add(const ZrRectangle3F &r);
    ZrBounds3F &operator<<(const ZrRectangle3F &r)
    {
        add(r);
        return *this;
    }
    static ZrBounds3F FromPositions(const ZrPoint3F &a, const ZrPoint3F &b);
    static ZrBounds3F FromRectangle(const ZrRectangle3F &r);

    // x, y and z are tested.
    ZrContainType contains(const ZrBounds3F &o) const;

    void translate(const ZrPoint3F &p);
    void translate(const ZrVector3F &v);
    void translate(float dx, float dy, float dz);
    void scale(const ZrScale3F &s);
    void scale(float x, float y, float z);
    ZrBounds3F scaled(const ZrScale3F &s) const;
    ZrBounds3F scaled(float x, float y, float z) const;
    void rotate(const ZrRotationF &rotation, const ZrPoint3F &center);
    ZrBounds3F rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const;
    void transform(const ZrTransformF &transform);
    ZrBounds3F transformed(const ZrTransformF &transform) const;

    ZrBounds toBounds() const;
    // All zero when empty.
    ZrRectangle3F toRectangle() const;
    QString toString() const;

private:
    // Replaces the box by the one around the given points; count must be at least 1.
    void setCorners(const ZrPoint3F *corners, int count);

    ZrPoint3F m_min;
    ZrPoint3F m_max;
    // True until something is added, and the sole test for emptiness: a box around one point has
    // zero size but is not empty.
    bool m_empty = true;
};
