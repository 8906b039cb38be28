/*
 * Holds a width and a height as floats, with the same style of side-by-side arithmetic and
 * comparison as ZrDimension. In-place methods mostly assign the result of their copying partner.
 * Values pass to and from the Qt size types and the double-based class, and precision can be lost
 * on the way in, since a float keeps only 24 significant bits. No operation checks for zero,
 * negative or NaN sides; callers test with isEmpty() or isWidthOrHeightNegative().
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QSize>
#include <QSizeF>

class QString;
class ZrDimension;
class ZrScale2F;
class ZrSize2F;
class ZrVector2F;

class ZRUTILITIES_EXPORT ZrDimension2F
{
public:
    enum Memory { Uninitialized };

    ZrDimension2F() = default;
    /* Leaves both sides at 0, because the member initialisers apply here too. */
    explicit ZrDimension2F(Memory) {}
    ZrDimension2F(float width, float height) : m_width(width), m_height(height) {}

    /* Builds a new value on each call, so unlike a static constant it can be used during static
       initialisation in any source file. */
    static ZrDimension2F EMPTY() { return {0, 0}; }

    /* Gives write access to the stored side: assigning through the reference changes this object.
       The reference must not outlive the object, and a const object cannot call this. */
    float &getWidthRef() { return m_width; }
    float &getHeightRef() { return m_height; }
    void setWidth(float v) { m_width = v; }
    void setHeight(float v) { m_height = v; }
    void set(float width, float height) { m_width = width, m_height = height; }
    void set(const ZrDimension2F &o) { *this = o; }

    bool operator==(const ZrDimension2F &o) const { return m_width == o.m_width && m_height == o.m_height; }
    bool operator!=(const ZrDimension2F &o) const { return !(*this == o); }
    /* True only when both sides are smaller. {1, 5} and {2, 3} are therefore unordered either way,
       which rules this out as a sorting order. */
    bool operator<(const ZrDimension2F &o) const { return m_width < o.m_width && m_height < o.m_height; }
    bool operator<=(const ZrDimension2F &o) const { return m_width <= o.m_width && m_height <= o.m_height; }
    bool operator>(const ZrDimension2F &o) const { return m_width > o.m_width && m_height > o.m_height; }
    bool operator>=(const ZrDimension2F &o) const { return m_width >= o.m_width && m_height >= o.m_height; }
    ZrDimension2F operator*(float f) const { return {m_width * f, m_height * f}; }
    ZrDimension2F &operator*=(float f) { return *this = *this * f; }
    /* Multiplies by the reciprocal, so the last digit can differ from a direct division of each
       side. A zero divisor makes the factor infinite: {0, 4} / 0 gives {NaN, infinity}. */
    ZrDimension2F operator/(float d) const { return *this * (1 / d); }
    ZrDimension2F &operator/=(float d) { return *this = *this / d; }
    ZrDimension2F operator*(const ZrScale2F &s) const;
    ZrDimension2F &operator*=(const ZrScale2F &s);
    ZrVector2F operator/(const ZrDimension2F &o) const;

    void scale(const ZrScale2F &s);
    void scale(float x, float y) { m_width *= x, m_height *= y; }
    ZrDimension2F scaled(const ZrScale2F &s) const;
    ZrDimension2F scaled(float x, float y) const { return {m_width * x, m_height * y}; }
    void abs() { *this = absed(); }
    ZrDimension2F absed() const;
    /* Either side being zero suffices, and -0.0 counts as zero; a negative side alone does not
       make the size empty. */
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    bool isWidthOrHeightNegative() const { return m_width < 0 || m_height < 0; }
    void swapWidthAndHeight() { *this = swappedWidthAndHeight(); }
    ZrDimension2F swappedWidthAndHeight() const { return {m_height, m_width}; }

    static ZrDimension2F Max(const ZrDimension2F &a, const ZrDimension2F &b);
    static ZrDimension2F Min(const ZrDimension2F &a, const ZrDimension2F &b);
    /* Integers beyond 2^24 may be rounded: 16777217 becomes 16777216, so a round trip through
       toQSize() is not exact for such sizes. */
    static ZrDimension2F FromQSize(const QSize &s) { return ZrDimension2F(float(s.width()), float(s.height())); }
    static ZrDimension2F FromQSizeF(const QSizeF &s) { return ZrDimension2F(float(s.width()), float(s.height())); }
    QSize toQSize() const;
    QSizeF toQSizeF() const { return QSizeF(m_width, m_height); }
    ZrSize2F toSize2F() const;
    ZrDimension toDimension() const;

    unsigned int hash() const;
    QString toString() const;

private:
    float m_width = 0;
    float m_height = 0;
};
