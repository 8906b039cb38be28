/*
 * Holds a box as one corner and three signed sizes, with simple accessors inline. Moving, scaling,
 * rotating and transforming come in pairs: one form changes the box and returns it for chaining,
 * the other leaves it alone and returns a new box. Negative sizes are legal, so code that reads
 * the min and max getters has to normalize first if it needs them in order.
 */
#pragma once

#include "ZrContainType.h"
#include "ZrPoint3F.h"
#include "ZrUtilitiesExport.h"
#include "ZrVector3F.h"

// Names are enough here, as these types appear as references or as return types of functions
// without an inline body. A caller of toString() has to include QString itself.
class QString;
class ZrBounds3F;
class ZrRectangle;
class ZrRotationF;
class ZrScale3F;
class ZrTransformF;

// An axis-aligned box in single precision; sizes may be negative.
class ZRUTILITIES_EXPORT ZrRectangle3F
{
public:
    enum Memory { Uninitialized };

    ZrRectangle3F() = default;
    ZrRectangle3F(const ZrPoint3F &position, const ZrVector3F &size)
        : m_x(position.getX()), m_y(position.getY()), m_z(position.getZ()), m_width(size.getX()),
          m_height(size.getY()), m_depth(size.getZ())
    {
    }
    ZrRectangle3F(float x, float y, float z, float width, float height, float depth)
        : m_x(x), m_y(y), m_z(z), m_width(width), m_height(height), m_depth(depth)
    {
    }
    // The default member initialisers still run, so the fields are 0 here too.
    explicit ZrRectangle3F(Memory) {}

    static ZrRectangle3F EMPTY() { return ZrRectangle3F(); }
    static ZrRectangle3F FromPositions(const ZrPoint3F &p1, const ZrPoint3F &p2, bool normalize);
    static ZrRectangle3F FromMinMax(float minX, float minY, float minZ, float maxX, float maxY, float maxZ,
                                    bool normalize);
    static ZrRectangle3F FromBounds(const ZrBounds3F &bounds);

    void set(const ZrRectangle3F &o) { *this = o; }
    // Exact match of the raw fields: x 5, width -3 and x 2, width 3 cover the same range but are
    // not equal.
    bool operator==(const ZrRectangle3F &o) const
    {
        return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z && m_width == o.m_width && m_height == o.m_height &&
               m_depth == o.m_depth;
    }
    bool operator!=(const ZrRectangle3F &o) const { return !(*this == o); }

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getZ() const { return m_z; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getDepth() const { return m_depth; }
    // The min getters return the stored position and the max getters add the size, with no
    // sorting. For x 5, width -3 the min is 5 and the max 2.
    float getMinX() const { return m_x; }
    float getMinY() const { return m_y; }
    float getMinZ() const { return m_z; }
    float getMaxX() const { return m_width + m_x; }
    float getMaxY() const { return m_height + m_y; }
    float getMaxZ() const { return m_depth + m_z; }
    // Half the signed size is added, so the centre also holds for negative sizes: 5 - 1.5 and 2 +
    // 1.5 both give 3.5.
    float getCenterX() const { return m_width * 0.5f + m_x; }
    float getCenterY() const { return m_height * 0.5f + m_y; }
    float getCenterZ() const { return m_depth * 0.5f + m_z; }
    ZrPoint3F getCenter() const { return {getCenterX(), getCenterY(), getCenterZ()}; }
    ZrPoint3F getPosition() const { return {m_x, m_y, m_z}; }
    ZrVector3F getSize() const { return {m_width, m_height, m_depth}; }

    // Moves the box, since the far side is derived from position plus size.
    void setX(float v) { m_x = v; }
    void setY(float v) { m_y = v; }
    void setZ(float v) { m_z = v; }
    // Keeps the position and shifts the far side.
    void setWidth(float v) { m_width = v; }
    void setHeight(float v) { m_height = v; }
    void setDepth(float v) { m_depth = v; }
    void setPosition(const ZrPoint3F &p) { m_x = p.getX(), m_y = p.getY(), m_z = p.getZ(); }
    void setPosition(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }
    void setSize(const ZrVector3F &s) { m_width = s.getX(), m_height = s.getY(), m_depth = s.getZ(); }
    void setSize(float width, float height, float depth) { m_width = width, m_height = height, m_depth = depth; }

    ZrRectangle3F &translate(const ZrVector3F &v) { return translate(v.getX(), v.getY(), v.getZ()); }
    ZrRectangle3F &translate(float dx, float dy, float dz);
    ZrRectangle3F translated(const ZrVector3F &v) const { return ZrRectangle3F(*this).translate(v); }
    ZrRectangle3F translated(float dx, float dy, float dz) const { return ZrRectangle3F(*this).translate(dx, dy, dz); }
    ZrRectangle3F &scale(const ZrScale3F &s);
    ZrRectangle3F &scale(float sx, float sy, float sz);
    ZrRectangle3F scaled(const ZrScale3F &s) const { return ZrRectangle3F(*this).scale(s); }
    ZrRectangle3F scaled(float sx, float sy, float sz) const { return ZrRectangle3F(*this).scale(sx, sy, sz); }
    // Same effect as scale(k, k, k): the position is multiplied as well as the size.
    ZrRectangle3F operator*(float k) const
    {
        return {m_x * k, m_y * k, m_z * k, m_width * k, m_height * k, m_depth * k};
    }
    ZrRectangle3F &operator*=(float k) { return *this = *this * k; }

    // One axis of exactly 0 is enough. A negative size does not count as empty.
    bool isEmpty() const { return m_width == 0 || m_height == 0 || m_depth == 0; }
    // Written as negated tests, so a NaN size counts as normalized.
    bool isNormalized() const { return !(m_width < 0) && !(m_height < 0) && !(m_depth < 0); }
    ZrRectangle3F &normalize() { return *this = normalized(); }
    ZrRectangle3F normalized() const;
    // A NaN coordinate is not contained.
    ZrContainType contains(const ZrPoint3F &p) const;
    ZrContainType contains(const ZrRectangle3F &o) const;
    // Boxes that touch give a box of size 0 on that axis.
    ZrRectangle3F intersected(const ZrRectangle3F &o) const;
    // Replaces the box by the enclosing one, so turning back by the opposite angle may not restore
    // the original size.
    ZrRectangle3F &rotate(const ZrRotationF &rotation, const ZrPoint3F &center) { return *this = rotated(rotation, center); }
    ZrRectangle3F rotated(const ZrRotationF &rotation, const ZrPoint3F &center) const;
    ZrRectangle3F &rotatePosition(const ZrRotationF &rotation, const ZrPoint3F &center);
    ZrRectangle3F rotatedPosition(const ZrRotationF &rotation, const ZrPoint3F &center) const;
    ZrRectangle3F &transform(const ZrTransformF &transform) { return *this = transformed(transform); }
    ZrRectangle3F transformed(const ZrTransformF &transform) const;

    ZrBounds3F toBounds() const;
    ZrRectangle toRectangle() const;
    QString toString() const;

private:
    // The corner that the sizes are measured from; with a negative size it is not the low corner.
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
    float m_width = 0;
    float m_height = 0;
    float m_depth = 0;
};
