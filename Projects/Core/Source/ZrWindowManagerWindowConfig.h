#pragma once

#include "ZrCoreExport.h"

#include <QtGlobal>

// The window manager's record of one registered window: how the window list and the window
// switcher treat it. Only a valid record (built from a non-zero handle id) can be changed.
class ZRCORE_EXPORT ZrWindowManagerWindowConfig
{
public:
    enum ListOptions : qint32 { NoListOptions = 0 };

    ZrWindowManagerWindowConfig();
    explicit ZrWindowManagerWindowConfig(unsigned int handleId);

    bool isValid() const;
    ListOptions windowListOptions() const;
    ListOptions windowSwitcherOptions() const;
    ZrWindowManagerWindowConfig &setWindowListOptions(ListOptions options);
    ZrWindowManagerWindowConfig &setWindowSwitcherOptions(ListOptions options);

private:
    bool m_valid = false;
    ListOptions m_windowListOptions = NoListOptions;
    ListOptions m_windowSwitcherOptions = NoListOptions;
};
