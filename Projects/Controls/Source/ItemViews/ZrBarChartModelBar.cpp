/*
 * Holds what one bar shows and derives a percentage and a tooltip text on request, so both follow
 * the latest value, total and colour. The derived tooltip is separate from the stored one.
 */
#include "ZrBarChartModelBar.h"

ZrBarChartModelBar::ZrBarChartModelBar()
    : m_toolTipTemplate("<table><tr><td><img src=':/Icons/border.png' style='background-color:rgb(%1,%2,%3); "
                        "width:14px; height:14px;'></td><td>%4</td></tr></table>")
{
}

QColor ZrBarChartModelBar::color() const
{
    return m_color;
}

void ZrBarChartModelBar::setColor(const QColor &color)
{
    m_color = color;
}

const QLinearGradient &ZrBarChartModelBar::gradient() const
{
    return m_gradient;
}

void ZrBarChartModelBar::setGradient(const QLinearGradient &gradient)
{
    m_gradient = gradient;
}

QString ZrBarChartModelBar::description() const
{
    return m_description;
}

void ZrBarChartModelBar::setDescription(const QString &description)
{
    m_description = description;
}

const QString &ZrBarChartModelBar::toolTip() const
{
    return m_toolTip;
}

void ZrBarChartModelBar::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
}

int ZrBarChartModelBar::value() const
{
    return m_value;
}

// Leaves the total as it is, so after an earlier call with a total the percentage is taken of the
// new value.
void ZrBarChartModelBar::setValue(int value)
{
    m_value = value;
}

void ZrBarChartModelBar::setValue(int value, int total)
{
    m_value = value;
    m_total = total;
}

bool ZrBarChartModelBar::isVisible() const
{
    return m_visible;
}

void ZrBarChartModelBar::setVisible(bool visible)
{
    if (m_visible != visible)
        m_visible = visible;
}

int ZrBarChartModelBar::percentValue() const
{
    if (m_value == 0 || m_total == 0)
        return 0;
    // Computed in double, since integer division would turn 1 of 3 into 0 instead of 33; 2 of 3
    // gives 67.
    return qRound(double(m_value) / double(m_total) * 100.0);
}

QString ZrBarChartModelBar::standardToolTip() const
{
    // The replacements work on a copy, so the member keeps its placeholders. An unset colour gives
    // 0 for red, green and blue.
    return QString(m_toolTipTemplate)
        .replace("%1", QString::number(m_color.red()))
        .replace("%2", QString::number(m_color.green()))
        .replace("%3", QString::number(m_color.blue()));
}
