/*
 * Keeps three double factors, each 1 by default, so that a new object scales nothing. Products and
 * reciprocals are taken axis by axis. The operators that change the object assign the result of
 * the const ones, so both kinds agree.
 */
#pragma once

#include "ZrUtilitiesExport.h"

class QJsonObject;
class QString;
class ZrScale2F;
class ZrScale3F;

// Three scale factors.
class ZRUTILITIES_EXPORT ZrScale
{
public:
    ZrScale() = default;
    ZrScale(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    static const ZrScale UNIFORM_ONE;

    double getScaleX() const { return m_x; }
    double getScaleY() const { return m_y; }
    double getScaleZ() const { return m_z; }
    void setScaleX(double v) { m_x = v; }
    void setScaleY(double v) { m_y = v; }
    void setScaleZ(double v) { m_z = v; }

    // The comparison is exact, and a NaN factor makes a scale unequal even to itself.
    bool operator==(const ZrScale &o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z; }
    bool operator!=(const ZrScale &o) const { return !(*this == o); }
    ZrScale operator*(const ZrScale &o) const { return {m_x * o.m_x, m_y * o.m_y, m_z * o.m_z}; }
    ZrScale &operator*=(const ZrScale &o) { return *this = *this * o; }
    ZrScale &invert() { return *this = inverted(); }
    // No factor is checked: 2 gives 0.5, and 0 gives infinity in IEEE arithmetic.
    ZrScale inverted() const { return {1 / m_x, 1 / m_y, 1 / m_z}; }

    // The tolerance is clamped to [0, 1].
    bool getIsScalingXY(double tolerance) const;
    bool getIsScalingXYUniformly(double tolerance) const;
    bool getIsScalingXYZ(double tolerance) const;
    bool getIsScalingXYZUniformly(double tolerance) const;

    ZrScale2F toScale2F() const;
    ZrScale3F toScale3F() const;
    QJsonObject toJson() const;
    QString toString() const;

private:
    double m_x = 1;
    double m_y = 1;
    double m_z = 1;
};
