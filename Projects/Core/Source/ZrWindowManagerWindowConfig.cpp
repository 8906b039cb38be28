/*
 * Keeps one window's list and switcher options behind a validity flag set at construction; the
 * setters drop their argument on an invalid record, yet still return it so that calls can be
 * chained.
 */
#include "ZrWindowManagerWindowConfig.h"

ZrWindowManagerWindowConfig::ZrWindowManagerWindowConfig() = default;

// Id 0 stands for no window: a record built from it keeps NoListOptions whatever it is given.
ZrWindowManagerWindowConfig::ZrWindowManagerWindowConfig(unsigned int handleId)
    : m_valid(handleId != 0)
{ }

bool ZrWindowManagerWindowConfig::isValid() const
{
    return m_valid;
}

ZrWindowManagerWindowConfig::ListOptions ZrWindowManagerWindowConfig::windowListOptions() const
{
    return m_windowListOptions;
}

ZrWindowManagerWindowConfig::ListOptions ZrWindowManagerWindowConfig::windowSwitcherOptions() const
{
    return m_windowSwitcherOptions;
}

ZrWindowManagerWindowConfig &ZrWindowManagerWindowConfig::setWindowListOptions(ListOptions options)
{
    if (m_valid)
        m_windowListOptions = options;
    return *this;
}

ZrWindowManagerWindowConfig &
ZrWindowManagerWindowConfig::setWindowSwitcherOptions(ListOptions options)
{
    if (m_valid)
        m_windowSwitcherOptions = options;
    return *this;
}
