#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QLinearGradient>
#include <QString>

// One bar of a chart item: value and total, colour or gradient, texts, visibility.
class ZRCONTROLS_EXPORT ZrBarChartModelBar
{
public:
    ZrBarChartModelBar();

    QColor color() const;
    void setColor(const QColor &color);
    const QLinearGradient &gradient() const;
    void setGradient(const QLinearGradient &gradient);
    QString description() const;
    void setDescription(const QString &description);
    const QString &toolTip() const;
    void setToolTip(const QString &toolTip);
    int value() const;
    void setValue(int value);
    void setValue(int value, int total);
    bool isVisible() const;
    void setVisible(bool visible);

    // Value per total in percent, rounded half up; 0 when either is 0.
    int percentValue() const;
    // The template with the colour filled in; %4 is left for the caller.
    QString standardToolTip() const;

private:
    QColor m_color;
    QLinearGradient m_gradient;
    QString m_description;
    QString m_toolTip;
    QString m_toolTipTemplate;
    int m_value = 0;
    int m_total = 0;
    bool m_visible = true;
};
