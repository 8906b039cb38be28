/*
 * Stores a float width and height, both 0 until set, and scales them by one factor, by two or by a
 * ZrScale2F. Operators that change the size assign the result of their const counterparts, so the
 * two forms cannot drift apart. Negative sides are allowed: they are stored as given, can be asked
 * about and can be removed with abs().
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QSize>
#include <QSizeF>

class QString;
class ZrDimension;
class ZrDimension2F;
class ZrScale2F;

// A float width and height, stored like ZrDimension2F, with fewer operations.
class ZRUTILITIES_EXPORT ZrSize2F
{
public:
    enum Memory { Uninitialized };

    ZrSize2F() = default;
    // Both sides still become 0 through the member initializers.
    explicit ZrSize2F(Memory) {}
    ZrSize2F(float width, float height) : m_width(width), m_height(height) {}

    static ZrSize2F EMPTY() { return {0, 0}; }

    float &getWidthRef() { return m_width; }
    float &getHeightRef() { return m_height; }
    void setWidth(float v) { m_width = v; }
    void setHeight(float v) { m_height = v; }
    void set(float width, float height) { m_width = width, m_height = height; }
    void set(const ZrSize2F &o) { *this = o; }

    bool operator==(const ZrSize2F &o) const { return m_width == o.m_width && m_height == o.m_height; }
    bool operator!=(const ZrSize2F &o) const { return !(*this == o); }
    ZrSize2F operator*(float f) const { return {m_width * f, m_height * f}; }
    ZrSize2F &operator*=(float f) { return *this = *this * f; }
    // The reciprocal is formed once and both sides are multiplied by it, so the last bit can
    // differ from a direct division. A d of 0 gives infinite sides, or NaN for a side of 0.
    ZrSize2F operator/(float d) const { return *this * (1 / d); }
    ZrSize2F &operator/=(float d) { return *this = *this / d; }
    ZrSize2F operator*(const ZrScale2F &s) const;
    ZrSize2F &operator*=(const ZrScale2F &s);

    void scale(const ZrScale2F &s);
    void scale(float x, float y) { m_width *= x, m_height *= y; }
    ZrSize2F scaled(const ZrScale2F &s) const;
    ZrSize2F scaled(float x, float y) const { return {m_width * x, m_height * y}; }
    void abs() { *this = absed(); }
    ZrSize2F absed() const;
    // One side of 0 is enough; -3 by 4 is negative but not empty.
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    bool isWidthOrHeightNegative() const { return m_width < 0 || m_height < 0; }

    static ZrSize2F Max(const ZrSize2F &a, const ZrSize2F &b);
    static ZrSize2F Min(const ZrSize2F &a, const ZrSize2F &b);
    static ZrSize2F FromQSize(const QSize &s) { return ZrSize2F(float(s.width()), float(s.height())); }
    static ZrSize2F FromQSizeF(const QSizeF &s) { return ZrSize2F(float(s.width()), float(s.height())); }
    static ZrSize2F FromDimension2F(const ZrDimension2F &d);
    QSize toQSize() const;
    QSizeF toQSizeF() const { return QSizeF(m_width, m_height); }
    ZrDimension toDimension() const;
    ZrDimension2F toDimension2F() const;

    unsigned int hash() const;
    QString toString() const;

private:
    float m_width = 0;
    float m_height = 0;
};
