/*
 * Holds four float border widths, with const operations that return a new margin and in-place
 * partners that assign that result and return the object for chaining. Arithmetic on plain floats
 * is inline, while work that needs the scale, unit or double margin types is defined in the source
 * file, since those are only forward declared here. Conversions from Qt types narrow to float;
 * those to QMarginsF and the double margin widen.
 */
#pragma once

#include "ZrRounding.h"
#include "ZrUtilitiesExport.h"

#include <QMargins>
#include <QMarginsF>

class QString;
class ZrMargin;
class ZrScale2F;
class ZrUnit;

// Four float border widths: top, bottom, left, right.
class ZRUTILITIES_EXPORT ZrMarginF
{
public:
    enum Memory { Uninitialized };

    ZrMarginF() = default;
    // The tag only selects this constructor. The member initialisers still run, so the fields
    // start at 0.
    explicit ZrMarginF(Memory) {}
    explicit ZrMarginF(float all) : m_top(all), m_bottom(all), m_left(all), m_right(all) {}
    ZrMarginF(float top, float bottom, float left, float right)
        : m_top(top), m_bottom(bottom), m_left(left), m_right(right)
    {
    }

    // Makes a fresh zero margin on each call, so it can be used during static initialisation
    // without depending on the order in which objects are constructed.
    static ZrMarginF NONE() { return {0, 0, 0, 0}; }

    // The reference allows direct changes to the field and is valid only while this margin exists.
    float &getTopRef() { return m_top; }
    float &getBottomRef() { return m_bottom; }
    float &getLeftRef() { return m_left; }
    float &getRightRef() { return m_right; }
    void setTop(float v) { m_top = v; }
    void setBottom(float v) { m_bottom = v; }
    void setLeft(float v) { m_left = v; }
    void setRight(float v) { m_right = v; }
    void set(float top, float bottom, float left, float right) { *this = ZrMarginF(top, bottom, left, right); }
    void set(const ZrMarginF &o) { *this = o; }

    bool operator==(const ZrMarginF &o) const
    {
        // Exact comparison: values that differ only by rounding are unequal, and a NaN on a side
        // makes the margin unequal to itself.
        return m_top == o.m_top && m_bottom == o.m_bottom && m_left == o.m_left && m_right == o.m_right;
    }
    bool operator!=(const ZrMarginF &o) const { return !(*this == o); }
    ZrMarginF operator+(const ZrMarginF &o) const
    {
        return {m_top + o.m_top, m_bottom + o.m_bottom, m_left + o.m_left, m_right + o.m_right};
    }
    ZrMarginF operator-(const ZrMarginF &o) const
    {
        return {m_top - o.m_top, m_bottom - o.m_bottom, m_left - o.m_left, m_right - o.m_right};
    }
    ZrMarginF &operator+=(const ZrMarginF &o) { return *this = *this + o; }
    ZrMarginF &operator-=(const ZrMarginF &o) { return *this = *this - o; }
    ZrMarginF operator*(float f) const { return scaled(f); }
    ZrMarginF &operator*=(float f) { return *this = scaled(f); }

    ZrMarginF &scale(float f) { return *this = scaled(f); }
    ZrMarginF scaled(float f) const { return {m_top * f, m_bottom * f, m_left * f, m_right * f}; }
    ZrMarginF &scale(float a, float b) { return *this = scaled(a, b); }
    // The first factor takes top and bottom, the second left and right: factors 2 and 3 turn sides
    // of 1 into 2, 2, 3, 3.
    ZrMarginF scaled(float a, float b) const { return {m_top * a, m_bottom * a, m_left * b, m_right * b}; }
    // Top and bottom take the x factor.
    ZrMarginF &scale(const ZrScale2F &s) { return *this = scaled(s); }
    ZrMarginF scaled(const ZrScale2F &s) const;
    ZrMarginF &abs() { return *this = absed(); }
    ZrMarginF absed() const;
    ZrMarginF &invert() { return *this = inverted(); }
    ZrMarginF inverted() const { return {-m_top, -m_bottom, -m_left, -m_right}; }
    // Each side must be exactly zero, of either sign. Negative sides count as content, even when
    // they cancel the opposite side.
    bool isEmpty() const { return m_top == 0 && m_bottom == 0 && m_left == 0 && m_right == 0; }
    ZrMarginF &clamp(const ZrMarginF &min, const ZrMarginF &max) { return *this = clamped(min, max); }
    ZrMarginF clamped(const ZrMarginF &min, const ZrMarginF &max) const;
    ZrMarginF &clamp(float lo, float hi) { return *this = clamped(lo, hi); }
    // Spreads each limit over the four sides and leaves the comparison to the form that takes
    // margins. Keep lo at or below hi, since otherwise the result depends on which side of lo the
    // value lies.
    ZrMarginF clamped(float lo, float hi) const { return clamped(ZrMarginF(lo), ZrMarginF(hi)); }
    ZrMarginF &convert(const ZrUnit &from, const ZrUnit &to) { return *this = converted(from, to); }
    ZrMarginF converted(const ZrUnit &from, const ZrUnit &to) const;
    ZrMarginF &round(ZrRounding mode, int decimals) { return *this = rounded(mode, decimals); }
    ZrMarginF rounded(ZrRounding mode, int decimals) const;
    ZrMarginF &swapHorizontal() { return *this = swappedHorizontal(); }
    // Exchanges left and right only; applying it twice restores the margin.
    ZrMarginF swappedHorizontal() const { return {m_top, m_bottom, m_right, m_left}; }
    ZrMarginF &swapVertical() { return *this = swappedVertical(); }
    ZrMarginF swappedVertical() const { return {m_bottom, m_top, m_left, m_right}; }

    static ZrMarginF Max(const ZrMarginF &a, const ZrMarginF &b);
    static ZrMarginF Min(const ZrMarginF &a, const ZrMarginF &b);
    static ZrMarginF FromQMargins(const QMargins &m)
    {
        // Integers above 2^24 may not fit a float exactly: 16777217 becomes 16777216. The casts
        // are explicit because both the accessors and the stored fields have fixed types.
        return ZrMarginF(float(m.top()), float(m.bottom()), float(m.left()), float(m.right()));
    }
    static ZrMarginF FromQMarginsF(const QMarginsF &m)
    {
        return ZrMarginF(float(m.top()), float(m.bottom()), float(m.left()), float(m.right()));
    }
    static ZrMarginF FromMargin(const ZrMargin &m);
    QMargins toQMargins() const;
    // Reordered to left, top, right, bottom for the Qt constructor.
    QMarginsF toQMarginsF() const { return QMarginsF(m_left, m_top, m_right, m_bottom); }
    ZrMargin toMargin() const;

    QString toString() const;

private:
    float m_top = 0;
    float m_bottom = 0;
    float m_left = 0;
    float m_right = 0;
};
