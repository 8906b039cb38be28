/*
 * Holds four double border widths and offers changes such as scaling, clamping and rounding in two
 * forms. The const form computes a complete new margin, and the in-place form assigns that result
 * to the object and returns a reference to it. The arithmetic therefore lives in one place, and a
 * change to the const form changes both. Conversions to and from the Qt margin types and the float
 * margin sit beside them.
 */
#pragma once

#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"

#include <QMargins>
#include <QMarginsF>

class QString;
class ZrMarginF;
class ZrUnit;

// Four border widths in the order top, bottom, left, right. In-place operations return the
// margin so that calls chain.
class ZRUTILITIES_EXPORT ZrMargin
{
public:
    ZrMargin() = default;
    // Being explicit, it keeps a lone number from turning into a margin unnoticed; the clamp with
    // two numbers uses it to spread each limit over the four sides.
    explicit ZrMargin(double all) : m_top(all), m_bottom(all), m_left(all), m_right(all) {}
    ZrMargin(double top, double bottom, double left, double right)
        : m_top(top), m_bottom(bottom), m_left(left), m_right(right)
    {
    }

    static const ZrMargin NONE;

    double getTop() const { return m_top; }
    double getBottom() const { return m_bottom; }
    double getLeft() const { return m_left; }
    double getRight() const { return m_right; }
    // Writes through the reference go straight into the field, so it must not outlive this margin.
    double &getRefTop() { return m_top; }
    double &getRefBottom() { return m_bottom; }
    double &getRefLeft() { return m_left; }
    double &getRefRight() { return m_right; }
    void setTop(double v) { m_top = v; }
    void setBottom(double v) { m_bottom = v; }
    void setLeft(double v) { m_left = v; }
    void setRight(double v) { m_right = v; }

    bool operator==(const ZrMargin &o) const
    {
        // The comparison is exact, with no tolerance: 0 equals -0, and a margin holding a NaN is
        // unequal even to itself.
        return m_top == o.m_top && m_bottom == o.m_bottom && m_left == o.m_left && m_right == o.m_right;
    }
    bool operator!=(const ZrMargin &o) const { return !(*this == o); }
    ZrMargin operator+(const ZrMargin &o) const
    {
        return {m_top + o.m_top, m_bottom + o.m_bottom, m_left + o.m_left, m_right + o.m_right};
    }
    ZrMargin operator-(const ZrMargin &o) const
    {
        return {m_top - o.m_top, m_bottom - o.m_bottom, m_left - o.m_left, m_right - o.m_right};
    }
    // The sum is complete before it is assigned, so adding a margin to itself is well defined.
    ZrMargin &operator+=(const ZrMargin &o) { return *this = *this + o; }
    ZrMargin &operator-=(const ZrMargin &o) { return *this = *this - o; }
    ZrMargin operator*(double f) const { return scaled(f); }
    ZrMargin &operator*=(double f) { return *this = scaled(f); }

    ZrMargin &scale(double f) { return *this = scaled(f); }
    ZrMargin scaled(double f) const { return {m_top * f, m_bottom * f, m_left * f, m_right * f}; }
    // The first factor applies to top and bottom, the second to left and right.
    ZrMargin &scale(double a, double b) { return *this = scaled(a, b); }
    // Factors 2 and 3 turn a margin of 1 on each side into top 2, bottom 2, left 3, right 3.
    ZrMargin scaled(double a, double b) const { return {m_top * a, m_bottom * a, m_left * b, m_right * b}; }
    ZrMargin &abs() { return *this = absed(); }
    ZrMargin absed() const;
    ZrMargin &invert() { return *this = inverted(); }
    ZrMargin inverted() const { return {-m_top, -m_bottom, -m_left, -m_right}; }
    // Tests each side for exact zero, not the total: sides of 5 and -5 are not empty, and neither
    // is a tiny rounding remainder. Negative zero, which inverted() makes from 0, still counts as
    // empty.
    bool isEmpty() const { return m_top == 0 && m_bottom == 0 && m_left == 0 && m_right == 0; }
    ZrMargin &clamp(const ZrMargin &min, const ZrMargin &max) { return *this = clamped(min, max); }
    ZrMargin clamped(const ZrMargin &min, const ZrMargin &max) const;
    ZrMargin &clamp(double lo, double hi) { return *this = clamped(lo, hi); }
    // Applies the same two limits to the four sides through the form that takes margins, so its
    // rule for inverted limits holds here too.
    ZrMargin clamped(double lo, double hi) const { return clamped(ZrMargin(lo), ZrMargin(hi)); }
    ZrMargin &convert(const ZrUnit &from, const ZrUnit &to) { return *this = converted(from, to); }
    ZrMargin converted(const ZrUnit &from, const ZrUnit &to) const;
    ZrMargin &round(ZrRounding mode, int decimals) { return *this = rounded(mode, decimals); }
    ZrMargin rounded(ZrRounding mode, int decimals) const;
    ZrMargin &swapHorizontal() { return *this = swappedHorizontal(); }
    ZrMargin swappedHorizontal() const { return {m_top, m_bottom, m_right, m_left}; }
    ZrMargin &swapVertical() { return *this = swappedVertical(); }
    ZrMargin swappedVertical() const { return {m_bottom, m_top, m_left, m_right}; }

    static ZrMargin zrmax(const ZrMargin &a, const ZrMargin &b);
    static ZrMargin zrmin(const ZrMargin &a, const ZrMargin &b);
    // Reads the Qt sides by name, since Qt orders them differently; the widening from int to
    // double is exact.
    static ZrMargin FromQMargins(const QMargins &m) { return ZrMargin(m.top(), m.bottom(), m.left(), m.right()); }
    static ZrMargin FromQMarginsF(const QMarginsF &m) { return ZrMargin(m.top(), m.bottom(), m.left(), m.right()); }
    // Truncated toward zero, saturating at the int range.
    QMargins toQMargins() const;
    // The Qt constructor expects left, top, right, bottom, so the fields must not be passed in
    // declaration order.
    QMarginsF toQMarginsF() const { return QMarginsF(m_left, m_top, m_right, m_bottom); }
    ZrMarginF toMarginF() const;

    QString toString() const;

private:
    // The zero initialisers make a default-constructed margin empty.
    double m_top = 0;
    double m_bottom = 0;
    double m_left = 0;
    double m_right = 0;
};
