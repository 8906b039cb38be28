#pragma once

#include "ZrPlatformExport.h"

// Test seam of ZrStateStore: called by a writer after the new document is flushed to its
// temporary file and before it is renamed over the old one.
namespace ZrStateStorePrivate {
using Hook = void (*)();
ZRPLATFORM_EXPORT void setBeforeRenameHook(Hook hook);
} // namespace ZrStateStorePrivate
