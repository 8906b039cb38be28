#pragma once

#include "ZrCoreExport.h"
#include "ZrWindowTypes.h"

#include <QMargins>
#include <QString>

#include <utility>
#include <vector>

class QRegExp;
class QWidget;
class QWindow;

// Native windows of this program and the main windows of other running programs of the suite.
// Handles come from the platform layer's window table; another program's windows are seen
// through its published window endpoint, so only its marked main window can be found there.
// GUI thread only. Nothing here logs or throws.

// The widget's own window, else that of its native parent; null for a null widget.
ZRCORE_EXPORT QWindow *GetWindowForWidget(const QWidget *widget);

// The handle of the widget's window, made native first; null for a null widget or none.
ZRCORE_EXPORT HWND GetHWNDForWidget(const QWidget *widget);

// The frame margins of the widget's top-level window; all zero while it has no native window.
ZRCORE_EXPORT QMargins GetWindowFrameMargins(QWidget *widget);

// The handle of the first top-level widget with that object name; null for none.
ZRCORE_EXPORT HWND GetWindowIdByObjectName(const QString &objectName);

// Shows the widget when hidden, raises and activates it. False for null.
ZRCORE_EXPORT bool BringWindowToFront(QWidget *widget);

// The number of the widget's window in the window table: the low 32 bits of its handle, and the
// window id that window lists and foreign hosts carry. 0 for a null widget.
ZRCORE_EXPORT quint32 GetWindowIdForWidget(const QWidget *widget);

// The widget of this process whose window has that number; null for 0 or none.
ZRCORE_EXPORT QWidget *GetWidgetForWindowId(quint32 id);

// Marks the window as this program's main window and publishes the program's window endpoint
// so that other programs can find it and hand it messages. False for a null handle, a window
// already marked, a window of another program or an endpoint that cannot be published.
ZRCORE_EXPORT bool MarkAsApplicationMainWindow(HWND window);
ZRCORE_EXPORT bool MarkAsApplicationMainWindow(QWidget *widget);

ZRCORE_EXPORT bool IsApplicationMainWindow(HWND window);

// A visible window of this program whose owner waits behind it: the window is modal, or its
// owner's widget is disabled. Always false for another program's windows.
ZRCORE_EXPORT bool IsModalWindow(HWND window);

// Appends (process id, executable file name) of every other running process whose executable
// file name the pattern matches exactly; with sameDirectory only those whose executable lies
// in this program's folder (ignoring case). False when the process list cannot be read.
ZRCORE_EXPORT bool FindProcessesByName(const QRegExp &pattern,
                                       std::vector<std::pair<DWORD, QString>> &processes,
                                       bool sameDirectory);

// The process's marked main window, else (for this process only) its first visible top-level
// window; null when there is none, and then modalWindow is not written. Otherwise modalWindow,
// when given, receives FindFirstProcessModalWindow of the process.
ZRCORE_EXPORT HWND FindFirstProcessMainWindow(DWORD processId, HWND *modalWindow = nullptr);

// The main window of the first process that FindProcessesByName finds.
ZRCORE_EXPORT HWND FindFirstProcessMainWindow(const QRegExp &pattern, bool sameDirectory,
                                              HWND *modalWindow = nullptr);

// The first top-level window of the process for which IsModalWindow holds; null for none.
ZRCORE_EXPORT HWND FindFirstProcessModalWindow(DWORD processId);
