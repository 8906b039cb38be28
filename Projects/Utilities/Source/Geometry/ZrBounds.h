#pragma once

#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrPoint3d.h"
#include "ZrUtilitiesExport.h"

#include <QRect>
#include <QRectF>

#include <vector>

class QString;
class ZrBounds2F;
class ZrBounds3F;
class ZrDimension;
class ZrLine3d;
class ZrMargin;
class ZrPolygon;
class ZrRectangle;
class ZrRotation;
class ZrScale;
class ZrTransform;
class ZrVector3d;

// An axis-aligned box that grows as points are added; empty until the first one.
class ZRUTILITIES_EXPORT ZrBounds
{
public:
    ZrBounds() = default;

    static const ZrBounds EMPTY;

    bool operator==(const ZrBounds &o) const { return m_empty == o.m_empty && m_min == o.m_min && m_max == o.m_max; }
    bool operator!=(const ZrBounds &o) const { return !(*this == o); }

    bool isEmpty() const { return m_empty; }
    void reset() { m_empty = true; }
    const ZrPoint3d &getMin() const { return m_min; }
    const ZrPoint3d &getMax() const { return m_max; }
    double getMinX() const { return m_min.getX(); }
    double getMinY() const { return m_min.getY(); }
    double getMinZ() const { return m_min.getZ(); }
    double getMaxX() const { return m_max.getX(); }
    double getMaxY() const { return m_max.getY(); }
    void setMin(const ZrPoint3d &p) { m_min = p; }
    void setMax(const ZrPoint3d &p) { m_max = p; }
    void setMinX(double v) { m_min.setX(v); }
    void setMinY(double v) { m_min.setY(v); }
    void setMinZ(double v) { m_min.setZ(v); }
    void setMaxX(double v) { m_max.setX(v); }
    void setMaxY(double v) { m_max.setY(v); }
    void setMaxZ(double v) { m_max.setZ(v); }
    double getWidth() const { return m_max.getX() - m_min.getX(); }
    double getHeight() const { return m_max.getY() - m_min.getY(); }
    double getDepth() const { return m_max.getZ() - m_min.getZ(); }
    ZrDimension getSize() const;
    ZrVector3d getSize3d() const;
    double getCenterX() const { return m_min.getX() + getWidth() * 0.5; }
    double getCenterY() const { return m_min.getY() + getHeight() * 0.5; }
    double getCenterZ() const { return m_min.getZ() + getDepth() * 0.5; }
    ZrPoint3d getCenter() const;
    bool hasSurface() const { return !m_empty && getWidth() > 0 && getHeight() > 0; }

    void add(const ZrPoint3d &p);
    void add(double x, double y, double z) { add(ZrPoint3d(x, y, z)); }
    void add(const ZrBounds &o);
    void add(const ZrLine3d &line);
    void add(const std::vector<ZrPoint3d> &points);
    void add(const ZrRectangle &r);
    void add(const ZrPolygon &polygon);
    ZrBounds &operator<<(const ZrRectangle &r)
    {
        add(r);
        return *this;
    }
    ZrBounds &operator<<(const ZrBounds &o)
    {
        add(o);
        return *this;
    }
    ZrBounds &operator<<(const ZrPoint3d &p)
    {
        add(p);
        return *this;
    }
    static ZrBounds fromPositions(const ZrPoint3d &a, const ZrPoint3d &b);
    static ZrBounds fromRectangle(const ZrRectangle &r);

    // x and y are tested; a NaN coordinate is not contained.
    ZrContainType contains(const ZrBounds &o) const;
    // Gives a line-shaped box a small extent across it.
    bool createSurface();
    // Each side grows by its margin width when that is positive.
    bool expand(const ZrMargin &margin);
    ZrBounds expanded(const ZrMargin &margin) const;
    double getAlignmentTo(const ZrBounds &other, ZrAlignmentHorizontal horizontal) const;
    double getAlignmentTo(const ZrBounds &other, ZrAlignmentVertical vertical) const;
    ZrVector3d getAlignmentTo(const ZrBounds &other, const ZrAlignment &alignment) const;

    void translate(const ZrPoint3d &p);
    void translate(const ZrVector3d &v);
    void translate(double dx, double dy, double dz);
    void scale(const ZrScale &s);
    void scale(double x, double y, double z);
    ZrBounds scaled(const ZrScale &s) const;
    ZrBounds scaled(double x, double y, double z) const;
    // The box of the rotated box; z keeps its range.
    void rotate(const ZrRotation &rotation, const ZrPoint3d &center);
    // The box of the four mapped corners, so it contains the mapped box.
    void transform(const ZrTransform &transform);
    ZrBounds transformed(const ZrTransform &transform) const;

    // Empty gives the default rectangle.
    ZrRectangle toRect() const;
    ZrBounds2F toBounds2F() const;
    ZrBounds3F toBounds3F() const;
    // Truncated toward zero, saturating at the int range.
    QRect toQRect() const;
    QRectF toQRectF() const;
    QString toString() const;

private:
    void setCorners(const ZrPoint3d *corners, int count);

    ZrPoint3d m_min;
    ZrPoint3d m_max;
    bool m_empty = true;
};
