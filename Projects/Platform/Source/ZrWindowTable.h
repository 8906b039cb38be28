#pragma once

#include "ZrPlatformExport.h"
#include "ZrWindowTypes.h"

#include <QHash>
#include <QString>
#include <QVector>

class QObject;

// Window handles and window properties. The windows of this process are the objects (a QWindow
// for a widget) that were given a handle; they leave the table when the object is destroyed.
// Windows of another process of the same user are known only while that process has published
// its window endpoint (ZrWindowEndpoint), and only the ones it has given a handle.
// Failures leave a Windows error code in the calling thread's last error.
namespace ZrWindowTable {

struct ZrWindowEntry
{
    HWND window = nullptr;
    QHash<QString, intptr_t> properties;
};

// The handle of an object of this process, made on first use; the same handle until the
// object is destroyed. Null for a null object.
ZRPLATFORM_EXPORT HWND handleFor(QObject *window);

// The object of a handle of this process; null for a handle of another process or one whose
// object is gone.
ZRPLATFORM_EXPORT QObject *object(HWND window);

// The process that owns the window (0 for a null handle). As on Windows this says nothing
// about whether the window still exists.
ZRPLATFORM_EXPORT DWORD processId(HWND window);

// The windows of a process with their properties, in the order they were given handles.
// Empty when the process has no published endpoint, belongs to another user or does not answer.
ZRPLATFORM_EXPORT QVector<ZrWindowEntry> windows(DWORD processId);

ZRPLATFORM_EXPORT bool isWindow(HWND window);

// Sets a property of a window of this process (code 1400 for an unknown handle, 5 for a window
// of another process).
ZRPLATFORM_EXPORT bool setProperty(HWND window, const QString &name, intptr_t value);

// The value of a window's property; 0 when the window or the property does not exist.
ZRPLATFORM_EXPORT intptr_t property(HWND window, const QString &name);

} // namespace ZrWindowTable
