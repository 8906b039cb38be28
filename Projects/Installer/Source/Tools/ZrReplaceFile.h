#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>

enum class ZrSyncedWriteResult { Written, OpenFailed, WriteFailed };

// Writes the bytes to a file at path (never through a link; with exclusive, only a file that does
// not exist yet) and flushes them to disk; the file takes the mode (and, as root, the owner) of
// modeSource when that exists. A failed write removes the file again.
CORVELLAINSTALLERLIB_EXPORT ZrSyncedWriteResult ZrWriteSyncedFile(const QByteArray &path, const QByteArray &bytes,
                                                                  const QByteArray &modeSource, bool exclusive);
// Writes the bytes to the file "temporary" (created or truncated, never through a link) and
// flushes them to disk; the file takes the mode (and, as root, the owner) of modeSource when
// that exists. On failure the temporary file is removed and the result is false.
CORVELLAINSTALLERLIB_EXPORT bool ZrWriteTemporaryFile(const QByteArray &temporary, const QByteArray &bytes,
                                                      const QByteArray &modeSource);
// Replaces the target through "<target>.$$$" renamed over it in one step; on any failure the
// target stays as it was and no temporary file is left.
CORVELLAINSTALLERLIB_EXPORT bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes);
