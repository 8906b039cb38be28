#pragma once

#include "CorvellaInstallerLibExport.h"

#include <functional>

namespace ZrGuiThreadDetail {
// Whether the calling thread is the application object's thread (or no application object exists).
CORVELLAINSTALLERLIB_EXPORT bool isGuiThread();
// Runs call in the GUI thread while the calling thread processes its own events; an exception
// of call is raised again here.
CORVELLAINSTALLERLIB_EXPORT void runQueuedAndWait(const std::function<void()> &call);
} // namespace ZrGuiThreadDetail

// Runs f in the GUI thread and returns when it has run; its result is dropped. In the GUI
// thread f runs at once, without a nested event loop. Any exception of f comes out here.
template <typename F>
void runInGuiThreadAndWait(F &&f)
{
    if (ZrGuiThreadDetail::isGuiThread()) {
        f();
        return;
    }
    ZrGuiThreadDetail::runQueuedAndWait([&f] { f(); });
}
