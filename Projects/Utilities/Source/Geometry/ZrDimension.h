/*
 * Holds a width and a height as doubles and offers comparison, scaling, rounding, unit conversion
 * and exchange with the Qt size types. The operations work on each side separately and accept
 * zero, negative and non-finite values without complaint. Most changes come in pairs, where the
 * in-place method assigns the result of a const method that returns a copy. A change to the
 * copying method therefore changes both.
 */
#pragma once

#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"

#include <QSize>
#include <QSizeF>

class QString;
class ZrDimension2F;
class ZrScale;
class ZrSize2F;
class ZrUnit;
class ZrVector2d;

// A width and a height.
class ZRUTILITIES_EXPORT ZrDimension
{
public:
    enum Memory { Uninitialized };

    ZrDimension() = default;
    // The member initialisers still run for this constructor, so both sides start at 0, just as
    // with the default constructor.
    explicit ZrDimension(Memory) {}
    ZrDimension(double width, double height) : m_width(width), m_height(height) {}

    // Defined in ZrGeometryConstants.cpp. Static initialisers in other source files have no
    // guaranteed order against that one, so they should not read it.
    static const ZrDimension EMPTY;

    double getWidth() const { return m_width; }
    double getHeight() const { return m_height; }
    void setWidth(double v) { m_width = v; }
    void setHeight(double v) { m_height = v; }
    void set(double width, double height) { m_width = width, m_height = height; }
    void set(const ZrDimension &o) { *this = o; }

    // Exact comparison without a tolerance: sizes that differ only by rounding are unequal, and
    // one holding NaN is unequal even to itself.
    bool operator==(const ZrDimension &o) const { return m_width == o.m_width && m_height == o.m_height; }
    bool operator!=(const ZrDimension &o) const { return !(*this == o); }
    // Each relation holds only when it holds for the width and for the height.
    bool operator<(const ZrDimension &o) const { return m_width < o.m_width && m_height < o.m_height; }
    // The relations form only a partial order. For {1, 5} and {2, 3} both <= and > are false, so
    // !(a > b) does not imply a <= b, and operator< is unsuitable as the order for sorting or for
    // map keys. Also, {1, 2} <= {1, 3} holds although neither < nor == does.
    bool operator<=(const ZrDimension &o) const { return m_width <= o.m_width && m_height <= o.m_height; }
    bool operator>(const ZrDimension &o) const { return m_width > o.m_width && m_height > o.m_height; }
    bool operator>=(const ZrDimension &o) const { return m_width >= o.m_width && m_height >= o.m_height; }
    ZrDimension operator*(double f) const { return {m_width * f, m_height * f}; }
    ZrDimension &operator*=(double f) { return *this = *this * f; }
    ZrDimension operator/(double d) const { return {m_width / d, m_height / d}; }
    ZrDimension &operator/=(double d) { return *this = *this / d; }
    ZrDimension operator*(const ZrScale &s) const;
    ZrDimension &operator*=(const ZrScale &s);
    ZrVector2d operator/(const ZrDimension &o) const;

    void scale(const ZrScale &s);
    void scale(double x, double y) { m_width *= x, m_height *= y; }
    ZrDimension scaled(const ZrScale &s) const;
    ZrDimension scaled(double x, double y) const { return {m_width * x, m_height * y}; }
    void abs();
    ZrDimension absed() const;
    // One zero side is enough, so {0, 5} is empty. Negative sides do not count: {-1, 5} is not
    // empty and needs isHeightOrWidthNegative() to be noticed.
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    bool isHeightOrWidthNegative() const { return m_width < 0 || m_height < 0; }
    // Goes through a complete copy, so the old width is still available when the height receives
    // it.
    void swapWithAndHeight() { *this = swappedWithAndHeight(); }
    ZrDimension swappedWithAndHeight() const { return {m_height, m_width}; }
    void round(ZrRounding mode, int decimals) { *this = rounded(mode, decimals); }
    ZrDimension rounded(ZrRounding mode, int decimals) const;
    void convert(const ZrUnit &from, const ZrUnit &to) { *this = converted(from, to); }
    ZrDimension converted(const ZrUnit &from, const ZrUnit &to) const;

    static ZrDimension zrmax(const ZrDimension &a, const ZrDimension &b);
    static ZrDimension zrmin(const ZrDimension &a, const ZrDimension &b);
    static ZrDimension fromQSize(const QSize &s) { return ZrDimension(s.width(), s.height()); }
    static ZrDimension fromQSizeF(const QSizeF &s) { return ZrDimension(s.width(), s.height()); }
    // Truncated toward zero, saturating at the int range; NaN gives 0.
    QSize toQSize() const;
    QSizeF toQSizeF() const { return QSizeF(m_width, m_height); }
    ZrSize2F toSize2F() const;
    ZrDimension2F toDimension2F() const;

    unsigned int hash() const;
    QString toString() const;

private:
    double m_width = 0;
    double m_height = 0;
};
