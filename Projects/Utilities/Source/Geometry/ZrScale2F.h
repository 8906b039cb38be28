/*
 * Holds two float factors that start at 1 and combines them axis by axis. The in-place operators
 * assign the result of the const ones, so both share one formula. The reference getters let a
 * caller write a factor directly, without a setter.
 */
#pragma once

#include "ZrUtilitiesExport.h"

class QString;
class ZrScale;
class ZrScale3F;
class ZrVector2F;

class ZRUTILITIES_EXPORT ZrScale2F
{
public:
    enum Memory { Uninitialized };

    ZrScale2F() = default;
    /* The member initializers still run, so this constructor also yields 1 and 1. */
    explicit ZrScale2F(Memory) {}
    explicit ZrScale2F(float both) : m_x(both), m_y(both) {}
    ZrScale2F(float x, float y) : m_x(x), m_y(y) {}

    static ZrScale2F UNIFORM_ONE() { return {1, 1}; }

    float getScaleX() const { return m_x; }
    float getScaleY() const { return m_y; }
    float &getScaleXRef() { return m_x; }
    float &getScaleYRef() { return m_y; }
    void setScaleX(float v) { m_x = v; }
    void setScaleY(float v) { m_y = v; }
    void set(float x, float y) { m_x = x, m_y = y; }
    void set(const ZrScale2F &o) { *this = o; }

    bool operator==(const ZrScale2F &o) const { return m_x == o.m_x && m_y == o.m_y; }
    bool operator!=(const ZrScale2F &o) const { return !(*this == o); }
    ZrScale2F operator*(const ZrScale2F &o) const { return {m_x * o.m_x, m_y * o.m_y}; }
    /* A zero factor in o is not caught: 3 / 0 gives infinity and 0 / 0 gives NaN. */
    ZrScale2F operator/(const ZrScale2F &o) const { return {m_x / o.m_x, m_y / o.m_y}; }
    ZrScale2F &operator*=(const ZrScale2F &o) { return *this = *this * o; }
    ZrScale2F &operator/=(const ZrScale2F &o) { return *this = *this / o; }
    ZrScale2F &invert() { return *this = inverted(); }
    ZrScale2F inverted() const { return {1 / m_x, 1 / m_y}; }

    bool getIsScalingXY(float tolerance) const;
    bool getIsScalingXYUniformly(float tolerance) const;

    ZrScale toScale(float z) const;
    ZrScale3F toScale3F(float z) const;
    ZrVector2F toVector2F() const;
    unsigned int hash() const;
    QString toString() const;

private:
    float m_x = 1;
    float m_y = 1;
};
