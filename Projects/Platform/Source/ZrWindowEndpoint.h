#pragma once

#include "ZrPlatformExport.h"
#include "ZrWindowTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The stand-in for sending window messages to another process: each process that publishes
// its windows listens on a local socket named after its process id, in a folder only its user
// can enter. Another process of the same user lists the windows there (ZrWindowTable::windows)
// and sends them WM_COPYDATA. A peer of another user is refused, on both ends.
// Failures leave a Windows error code in the calling thread's last error.
namespace ZrWindowEndpoint {

// The largest request or answer one connection carries, length prefix excluded.
constexpr int kMaxFrameSize = 16 * 1024 * 1024;

// How long a sender waits for the receiver to handle a message (a hung receiver no longer
// hangs its sender).
constexpr int kSendTimeoutMs = 30000;

// Handles a WM_COPYDATA message for a window of this process: gets the message (lParam points
// to its COPYDATASTRUCT, lpData null when cbData is 0) and the place for the result; returns
// whether it handled the message (the result of an unhandled message is 0).
using CopyDataHandler = std::function<bool(const MSG &message, LRESULT *result)>;

// The folder of the endpoints: the user's private run-time folder "zr-windows"
// (ZrSystemInfo::privateRuntimeFolder); code 5 when there is none.
ZRPLATFORM_EXPORT std::optional<QString> folder();

// Starts listening for this process; the calling thread must be the application object's
// thread, whose event loop serves the requests. Does nothing when already published. The
// endpoint is withdrawn when the application object is destroyed.
ZRPLATFORM_EXPORT bool publish();
ZRPLATFORM_EXPORT bool isPublished();
ZRPLATFORM_EXPORT void withdraw();

// The handler for messages to this process's windows, or an empty function for none.
ZRPLATFORM_EXPORT void setCopyDataHandler(CopyDataHandler handler);

// Sends WM_COPYDATA with the identifier and the data to a window and waits until its process
// has handled it (at most kSendTimeoutMs; code 1460 then). A window of this process gets the
// message at once, on the calling thread. False (code 1400) when the window does not exist.
ZRPLATFORM_EXPORT bool sendCopyData(HWND window, ULONG_PTR identifier, const QByteArray &data,
                                    LRESULT *result = nullptr);

} // namespace ZrWindowEndpoint
