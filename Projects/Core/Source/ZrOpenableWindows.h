/*
 * Abstract commands, one per window, that let a caller ask for a suite window without knowing
 * which class provides it. The methods take no arguments and return nothing, so the caller learns
 * from no return value whether a window was opened.
 */
#pragma once

#include "ZrCoreExport.h"

// The suite's standard windows that a program can open, wherever they live.
class ZRCORE_EXPORT ZrOpenableWindows
{
public:
    ZrOpenableWindows() = default;
    ZrOpenableWindows(const ZrOpenableWindows &) = default;
    ZrOpenableWindows &operator=(const ZrOpenableWindows &) = default;
    virtual ~ZrOpenableWindows() = default;

    virtual void openStartCenter() = 0;
    virtual void openProjects() = 0;
    virtual void openAddresses() = 0;
    virtual void openGlobalHistory() = 0;
    virtual void openGlobalEvents() = 0;
    virtual void openGlobalTodos() = 0;
    virtual void openGlobalEMailInbox() = 0;
    virtual void openGlobalEMailOutbox() = 0;
    virtual void openGlobalEmailsInTransit() = 0;
    virtual void openCalendar() = 0;
    virtual void openDossier() = 0;
    virtual void openNotifier() = 0;
    virtual void openCad() = 0;
    virtual void openWindowList() = 0;
};
