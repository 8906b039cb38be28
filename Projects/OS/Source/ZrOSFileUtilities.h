#pragma once

#include "ZrOSExport.h"

#include <QString>

// Copying, moving and removing single files with a few short retries, for files that another
// program lets go of a moment later. Nothing is thrown or logged; the Windows error of the last
// attempt is left in the calling thread's last error.
namespace ZrOS::ZrFileUtilities {

// Copies the file, replacing an existing target. The target is written beside itself and
// renamed into place, so a failed copy leaves an existing target as it was.
ZROS_EXPORT bool CopyFileOverride(const QString &source, const QString &target);

// Moves the file, replacing an existing target; across file systems it copies, writes the copy
// to disk, then removes the source. Returns once the move is on disk.
ZROS_EXPORT bool MoveFileOverride(const QString &source, const QString &target);

// Deletes the file; true when afterwards no file exists at the path.
ZROS_EXPORT bool RemoveFile(const QString &path);

// True when the path names an existing file that is not a directory.
ZROS_EXPORT bool FileExists(const QString &path);

} // namespace ZrOS::ZrFileUtilities
