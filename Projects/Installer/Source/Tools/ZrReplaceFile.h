#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>

#include <unistd.h>

struct stat;

// A descriptor closed when it goes out of scope (a negative one is kept as it is).
struct ZrScopedDescriptor
{
    explicit ZrScopedDescriptor(int value)
        : fd(value)
    {
    }
    ~ZrScopedDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ZrScopedDescriptor(const ZrScopedDescriptor &) = delete;
    ZrScopedDescriptor &operator=(const ZrScopedDescriptor &) = delete;
    const int fd;
};

enum class ZrSyncedWriteResult { Written, OpenFailed, WriteFailed };

// Opens the folder that holds path (the current folder for a bare name) and sets name to the
// path's last component; -1 when the folder cannot be opened or the path ends in a separator.
CORVELLAINSTALLERLIB_EXPORT int ZrOpenParentFolder(const QByteArray &path, QByteArray *name);
// Writes the bytes to a new file "name" in the open folder and flushes them to disk. The file is
// always created exclusively, never through a link; unless exclusive is set, whatever sat at the
// name is removed first (its inode is never reused). With the status of a regular file as
// modeSource the file takes its mode (and, as root, its owner). A failed write removes the file.
CORVELLAINSTALLERLIB_EXPORT ZrSyncedWriteResult ZrWriteSyncedFileAt(int folder, const QByteArray &name,
                                                                    const QByteArray &bytes,
                                                                    const struct stat *modeSource, bool exclusive);
// The same by path; the mode comes from modeSource only when that is a regular file, never
// from what a link at modeSource names.
CORVELLAINSTALLERLIB_EXPORT ZrSyncedWriteResult ZrWriteSyncedFile(const QByteArray &path, const QByteArray &bytes,
                                                                  const QByteArray &modeSource, bool exclusive);
// Replaces the target through a new "<target>.$$$" renamed over it in one step; on any failure
// the target stays as it was and no temporary file is left. A link at the target is replaced
// as the link, never written through, and lends the file no mode.
CORVELLAINSTALLERLIB_EXPORT bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes);
