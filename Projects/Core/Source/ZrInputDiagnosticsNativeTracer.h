#pragma once

#include "ZrCoreExport.h"

#include <QString>

#include <cstdint>

// The native half of the input diagnostics. On the "xcb" platform it filters the X server's
// event stream before Qt handles it and writes key presses, left-button clicks and focus
// changes into the debug log of its own unit, named as the window messages they stand for:
// "NATIVE post <message> <window><detail>". Other platforms have no native tracer.
namespace ZrInputDiagnosticsNativeTracer {

enum Message : unsigned {
    WmActivate = 6,
    WmSetFocus = 7,
    WmKillFocus = 8,
    WmActivateApp = 28,
    WmMouseActivate = 33,
    WmKeyDown = 256,
    WmSysKeyDown = 260,
    WmCommand = 273,
    WmLButtonDown = 513,
    WmLButtonUp = 514,
};

// True when the tracer runs: it was installed on the running application before, or it is
// installed now because its logger is enabled at the debug level and the application runs on
// the "xcb" platform.
ZRCORE_EXPORT bool install();

// The message's name padded to 16 characters; empty for a message that is not traced.
ZRCORE_EXPORT QString messageName(unsigned message);

// The detail text of a traced message: otherWindow describes the window that wParam names in a
// focus message; masked leaves a key's code out.
ZRCORE_EXPORT QString messageDetail(unsigned message, uint64_t wParam, const QString &otherWindow,
                                    bool masked);

// "<8 hex digits> 'class' "title"", class and title cut to 95 characters; "<null>" for 0.
ZRCORE_EXPORT QString describeWindow(uint64_t window, const QString &className,
                                     const QString &title);

} // namespace ZrInputDiagnosticsNativeTracer
