/*
 * Wraps the legend's flags in a small copyable value; a default one has no flag set, and a
 * LegendFlags value converts to it implicitly.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QFlags>

// The legend's flags of a chart view.
class ZRCONTROLS_EXPORT ZrChartLegend
{
public:
    enum LegendFlag {
        Shadow = 0x1,
    };
    Q_DECLARE_FLAGS(LegendFlags, LegendFlag)

    ZrChartLegend(LegendFlags flags = LegendFlags())
        : m_flags(flags)
    {
    }

    LegendFlags flags() const { return m_flags; }
    void setFlags(LegendFlags flags) { m_flags = flags; }

private:
    LegendFlags m_flags;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrChartLegend::LegendFlags)
