#include "ZrReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ZrSyncedWriteResult ZrWriteSyncedFile(const QByteArray &path, const QByteArray &bytes, const QByteArray &modeSource,
                                      bool exclusive)
{
    // A new file gets 0666 less the umask, as a plain open would have made it.
    const int flags = O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC;
    const int descriptor = ::open(path.constData(), flags, 0666);
    if (descriptor < 0)
        return ZrSyncedWriteResult::OpenFailed;
    struct stat old = {};
    if (::stat(modeSource.constData(), &old) == 0) {
        ::fchmod(descriptor, old.st_mode & 07777);
        if (::geteuid() == 0)
            (void)!::fchown(descriptor, old.st_uid, old.st_gid);
    }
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
    const bool closed = ::close(descriptor) == 0;
    if (complete && closed)
        return ZrSyncedWriteResult::Written;
    ::unlink(path.constData());
    return ZrSyncedWriteResult::WriteFailed;
}

bool ZrWriteTemporaryFile(const QByteArray &temporary, const QByteArray &bytes, const QByteArray &modeSource)
{
    return ZrWriteSyncedFile(temporary, bytes, modeSource, false) == ZrSyncedWriteResult::Written;
}

bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes)
{
    const QByteArray temporary = target + ".$$$";
    if (!ZrWriteTemporaryFile(temporary, bytes, target))
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
