#pragma once

#include "ZrCoreExport.h"

// While one of these lives, every embedded-window focus extension ignores focus-in events.
// Process-wide, GUI thread only.
class ZRCORE_EXPORT ZrEmbeddedWindowFocusExtensionPauseGuard
{
public:
    ZrEmbeddedWindowFocusExtensionPauseGuard();
    ~ZrEmbeddedWindowFocusExtensionPauseGuard();
    ZrEmbeddedWindowFocusExtensionPauseGuard(const ZrEmbeddedWindowFocusExtensionPauseGuard &)
        = delete;
    ZrEmbeddedWindowFocusExtensionPauseGuard &
    operator=(const ZrEmbeddedWindowFocusExtensionPauseGuard &);

    static bool IsPaused();
};
