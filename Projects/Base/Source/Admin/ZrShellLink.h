#pragma once

#include "ZrBaseExport.h"

#include <QString>

// Writes a launcher for target at linkPath (a ".lnk" name is written as ".desktop"). A program
// gets its arguments (split with the Windows rules) and its working directory, by default the
// target's folder; any other target is opened as a document. False when target or linkPath is
// empty or the file could not be written.
ZRBASE_EXPORT bool CreateFileLink(const QString &target, const QString &linkPath, const QString &iconPath,
                                  const QString &workingDirectory, const QString &arguments,
                                  const QString &description);
