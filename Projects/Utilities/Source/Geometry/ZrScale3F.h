/*
 * Holds three float factors, 1 each unless set, with products, quotients and reciprocals taken per
 * axis. Changing operators go through the const ones and assign the result, so a formula is kept
 * in one place. The XY tests declared here leave z out, while the XYZ tests include it.
 */
#pragma once

#include "ZrUtilitiesExport.h"

class QString;
class ZrScale;
class ZrScale2F;
class ZrVector3F;

class ZRUTILITIES_EXPORT ZrScale3F
{
public:
    enum Memory { Uninitialized };

    ZrScale3F() = default;
    /* Gives 1, 1, 1 like the default constructor, because the member initializers still apply. */
    explicit ZrScale3F(Memory) {}
    /* explicit keeps a plain float from turning into a scale unnoticed; 2 gives 2, 2, 2. */
    explicit ZrScale3F(float all) : m_x(all), m_y(all), m_z(all) {}
    ZrScale3F(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    static ZrScale3F UNIFORM_ONE() { return {1, 1, 1}; }

    float getScaleX() const { return m_x; }
    float getScaleY() const { return m_y; }
    float getScaleZ() const { return m_z; }
    /* The reference stays bound to the member, so it must not outlive the object. */
    float &getScaleXRef() { return m_x; }
    float &getScaleYRef() { return m_y; }
    float &getScaleZRef() { return m_z; }
    void setScaleX(float v) { m_x = v; }
    void setScaleY(float v) { m_y = v; }
    void setScaleZ(float v) { m_z = v; }
    void set(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }
    void set(const ZrScale3F &o) { *this = o; }

    bool operator==(const ZrScale3F &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrScale3F &o) const { return !(*this == o); }
    ZrScale3F operator*(const ZrScale3F &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z}; }
    ZrScale3F operator/(const ZrScale3F &o) const { return {m_x / o.m_x, m_y / o.m_y, m_z / o.m_z}; }
    ZrScale3F &operator*=(const ZrScale3F &o) { return *this = *this * o; }
    ZrScale3F &operator/=(const ZrScale3F &o) { return *this = *this / o; }
    ZrScale3F &invert() { return *this = inverted(); }
    ZrScale3F inverted() const { return {1 / m_x, 1 / m_y, 1 / m_z}; }

    bool getIsScalingXY(float tolerance) const;
    bool getIsScalingXYUniformly(float tolerance) const;
    bool getIsScalingXYZ(float tolerance) const;
    bool getIsScalingXYZUniformly(float tolerance) const;

    ZrScale toScale() const;
    ZrScale2F toScale2F() const;
    ZrVector3F toVector3F() const;
    unsigned int hash() const;
    QString toString() const;

private:
    float m_x = 1;
    float m_y = 1;
    float m_z = 1;
};
