#pragma once

#include "CorvellaInstallerLibExport.h"

#include <cstdint>

// The CAD module's record file "cv.ini": format 450, a directory of 79 records (size, offset,
// id; little-endian 16-bit) and the records, 9,170 bytes in all. Texts are Latin-1; the paths
// inside are joined with "\", the CAD program's separator.

// Writes "<targetDirectory>/cv.ini" with the default settings, its paths under dataDirectory.
// 0 written; 1 an empty directory or a path too long for its 260-byte field (nothing written);
// 2 the file could not be written (an existing one stays as it was).
CORVELLAINSTALLERLIB_EXPORT int CreateCvIni(const char *targetDirectory, const char *dataDirectory,
                                            const char *startProject, int32_t applicationType);
// Replaces the beginning oldBeginning (any case) of every stored path by newBeginning. 0 done;
// 1 an argument missing; 2 the file cannot be opened or written; 4 a short directory (nothing
// changed). A record outside the file, or a path that would not fit its record, stays.
CORVELLAINSTALLERLIB_EXPORT int RebaseCvIniPaths(const char *directory, const char *oldBeginning,
                                                 const char *newBeginning);
