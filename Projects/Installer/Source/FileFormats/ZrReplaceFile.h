#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>

// Writes the bytes to the file "temporary" (created or truncated, never through a link) and
// flushes them to disk; the file takes the mode (and, as root, the owner) of modeSource when
// that exists. On failure the temporary file is removed and the result is false.
CORVELLAINSTALLERLIB_EXPORT bool ZrWriteTemporaryFile(const QByteArray &temporary, const QByteArray &bytes,
                                                      const QByteArray &modeSource);
// Replaces the target through "<target>.$$$" renamed over it in one step; on any failure the
// target stays as it was and no temporary file is left.
CORVELLAINSTALLERLIB_EXPORT bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes);
