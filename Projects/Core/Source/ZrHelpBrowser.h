#pragma once

#include "ZrCoreExport.h"
#include "ZrString.h"

#include <QString>
#include <Qt>

// Starts the suite's help browser on the help alias of the context. An empty folder means the
// program's own folder. False when the browser could not be started.
ZRCORE_EXPORT bool ShowHelp(const ZrString &context, Qt::AlignmentFlag alignment, bool showContent,
                            bool forceShowBrowser, const ZrString &browserFolder);

// The same for hosts that bind the functions by name.
extern "C" {
// Right alignment, content hidden, the program's own folder; a null context does nothing.
ZRCORE_EXPORT void ShowHelp(QString *context);
// The context in Latin-1, the folder in the local 8-bit encoding (null for the program's
// folder); false for a null or empty context.
ZRCORE_EXPORT bool ShowHelpExt(const char *context, int alignment, bool showContent, const char *folder);
}
