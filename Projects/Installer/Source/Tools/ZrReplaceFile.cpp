/*
 * Writes files whose bytes are flushed to disk before success is reported, and replaces a target
 * by renaming such a file over it. The parent folder is opened once by path; creating, renaming
 * and unlinking then go through its descriptor, so they act in the same folder even if its path
 * changes meanwhile. ZrReplaceFileContent uses ZrWriteSyncedFileAt for its temporary file, while
 * ZrWriteSyncedFile is the same write for callers that have only a path.
 */
#include "ZrReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int ZrOpenParentFolder(const QByteArray &path, QByteArray *name)
{
    // "/a/b.txt" gives folder "/a" and name "b.txt", "/b.txt" gives "/" and "b.txt", and a bare
    // "b.txt" gives "." with slash at -1.
    const int slash = path.lastIndexOf('/');
    *name = path.mid(slash + 1);
    if (name->isEmpty())
        return -1;
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

ZrSyncedWriteResult ZrWriteSyncedFileAt(int folder, const QByteArray &name, const QByteArray &bytes,
                                        const struct stat *modeSource, bool exclusive)
{
    // A file planted at the name may be held open by its maker: it goes, and a new one is made.
    if (!exclusive)
        ::unlinkat(folder, name.constData(), 0);
    const bool copyMode = modeSource && S_ISREG(modeSource->st_mode);
    // A new file gets 0666 less the umask, as a plain open would have made it; one that takes
    // another's mode is private until it has it.
    const int descriptor = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    copyMode ? 0600 : 0666);
    if (descriptor < 0)
        return ZrSyncedWriteResult::OpenFailed;
    // The owner is set before the mode, because a change of owner can clear the set-user and
    // set-group bits that fchmod puts back.
    if (copyMode) {
        if (::geteuid() == 0)
            (void)!::fchown(descriptor, modeSource->st_uid, modeSource->st_gid);
        ::fchmod(descriptor, modeSource->st_mode & 07777);
    }
    // A write may take only part of the bytes, so each round goes on from the count written so
    // far; an interrupted call is repeated. With empty bytes the loop is skipped and 0 == 0 still
    // counts as complete.
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += result;
    }
    const bool complete = written == bytes.size() && ::fsync(descriptor) == 0;
    // The descriptor is closed on failure too, and an error from close itself makes the write
    // fail.
    const bool closed = ::close(descriptor) == 0;
    if (complete && closed)
        return ZrSyncedWriteResult::Written;
    ::unlinkat(folder, name.constData(), 0);
    return ZrSyncedWriteResult::WriteFailed;
}

ZrSyncedWriteResult ZrWriteSyncedFile(const QByteArray &path, const QByteArray &bytes, const QByteArray &modeSource,
                                      bool exclusive)
{
    QByteArray name;
    const ZrScopedDescriptor folder(ZrOpenParentFolder(path, &name));
    if (folder.fd < 0)
        return ZrSyncedWriteResult::OpenFailed;
    struct stat source = {};
    const bool known = ::lstat(modeSource.constData(), &source) == 0;
    return ZrWriteSyncedFileAt(folder.fd, name, bytes, known ? &source : nullptr, exclusive);
}

bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes)
{
    QByteArray name;
    const ZrScopedDescriptor folder(ZrOpenParentFolder(target, &name));
    if (folder.fd < 0)
        return false;
    struct stat current = {};
    // A missing target leaves known false, so the new file gets the default mode.
    const bool known = ::fstatat(folder.fd, name.constData(), &current, AT_SYMLINK_NOFOLLOW) == 0;
    const QByteArray temporary = name + ".$$$";
    if (ZrWriteSyncedFileAt(folder.fd, temporary, bytes, known ? &current : nullptr, false)
        != ZrSyncedWriteResult::Written)
        return false;
    if (::renameat(folder.fd, temporary.constData(), folder.fd, name.constData()) != 0) {
        ::unlinkat(folder.fd, temporary.constData(), 0);
        return false;
    }
    return true;
}
