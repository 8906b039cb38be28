#pragma once

#include "ZrCoreExport.h"

#include <QString>

class QWidget;

// Entry points for a foreign host whose forms live in this process beside its Qt windows. The
// form events report to the form's handle (registered with the window manager by id); the
// others let the host list, activate and close the program's Qt windows by window id (the
// window-table number of GetWindowIdForWidget). Each writes a Qt debug message that starts with
// its own name. GUI thread only.
extern "C" {
ZRCORE_EXPORT void DelphiFormEmitActiveStateChanged(unsigned int handleId, bool active);
ZRCORE_EXPORT void DelphiFormEmitActivated(unsigned int handleId);
ZRCORE_EXPORT void DelphiFormEmitDeactivated(unsigned int handleId);
ZRCORE_EXPORT void DelphiFormEmitVisibilityChanged(unsigned int handleId, bool visible);
ZRCORE_EXPORT void DelphiFormEmitShown(unsigned int handleId);
ZRCORE_EXPORT void DelphiFormEmitHidden(unsigned int handleId);
ZRCORE_EXPORT void DelphiFormEmitClosed(unsigned int handleId);
ZRCORE_EXPORT void DelphiFormEmitDestroyed(unsigned int handleId);
// Takes a QString: only a C++ host can call it.
ZRCORE_EXPORT void DelphiFormEmitWindowTitleChanged(unsigned int handleId, const QString &title);

// The id when a top-level widget of the program has it, else 0.
ZRCORE_EXPORT unsigned int ActivateLocalNonDelphiWindow(unsigned int windowId);
ZRCORE_EXPORT unsigned int CloseLocalNonDelphiWindow(unsigned int windowId);

// The visible top-level widgets marked for the window list.
ZRCORE_EXPORT int GetAllVisibleQWindowCount();
// Fills up to capacity entries in top-level order: titles[i] (a buffer of 255 bytes) receives
// the local 8-bit title shortened by whole characters to 254 bytes and a zero. Null arrays and
// null title buffers are skipped.
ZRCORE_EXPORT void GetAllVisibleQWindows(char **titles, int *windowIds, int *windowTypes,
                                         int capacity);
}

// The widget has a ZrShowInWindowListExtension as a direct child.
ZRCORE_EXPORT bool WindowShouldBeShownInWindowList(QWidget *widget);
// The window type of that marker; 12 without one.
ZRCORE_EXPORT int GetDelphiWindowTypeForWidget(QWidget *widget);
