#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

// File names that Windows accepts, and removal of directory trees. Nothing here throws or logs.
namespace ZrFileUtilities {

// Whether the last part of the text (after the last backslash, slash or colon) is a file name
// Windows accepts: no forbidden character, no trailing point or blank, no device name.
ZRUTILITIES_EXPORT bool IsValidFileName(const QString &fileName, bool allowControlCharacters,
                                        bool allowReservedNames);
// The text made into such a name, or an empty text for a device name.
ZRUTILITIES_EXPORT QString GetValidFileName(const QString &fileName, bool allowControlCharacters,
                                            bool allowReservedNames);

// True when the directory is gone afterwards (also when it did not exist).
ZRUTILITIES_EXPORT bool rmdir(const QString &path, bool recursive);
// True when the directory is empty afterwards (also when it did not exist). Symbolic links
// inside are removed as links; what they point to is never touched.
ZRUTILITIES_EXPORT bool rmdircontents(const QString &path);

} // namespace ZrFileUtilities
