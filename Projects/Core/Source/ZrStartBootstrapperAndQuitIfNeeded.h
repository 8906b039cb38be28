#pragma once

#include "ZrCoreExport.h"

// Run once by the application object while it is being built, on the main thread and before
// any event loop. When the program belongs to a workstation installation whose program files
// differ from the server's, copies the bootstrap program from the server share into a private
// temporary folder, starts it with the installation's identifier and this program's command
// line, and queues the application's quit. True only when the bootstrap program was started
// and the quit queued; false when there was nothing to do or anything failed (logged), and the
// program then goes on normally. Throws nothing derived from std::exception.
//
// Internal to ZrCore; exported for its tests only.
ZRCORE_EXPORT bool startBootstrapperAndQuitIfNeeded();
