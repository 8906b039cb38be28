/*
 * Replaces a file by writing the new bytes to a temporary file beside it, flushing them to disk
 * and renaming the result over the target. The target is not touched until the new content is
 * complete.
 */
#include "ZrReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ZrWriteTemporaryFile(const QByteArray &temporary, const QByteArray &bytes, const QByteArray &modeSource)
{
    const int descriptor = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    struct stat old = {};
    if (::stat(modeSource.constData(), &old) == 0) {
        ::fchmod(descriptor, old.st_mode & 07777);
        if (::geteuid() == 0)
            (void)!::fchown(descriptor, old.st_uid, old.st_gid);
    }
    qint64 written = 0;
    // One write may take fewer bytes than asked, so the loop goes on from the offset reached. An
    // interrupted call is repeated; another error or a zero result leaves the count short.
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
        return true;
    ::unlink(temporary.constData());
    return false;
}

bool ZrReplaceFileContent(const QByteArray &target, const QByteArray &bytes)
{
    // Kept in the target's directory, since rename works only within one file system.
    const QByteArray temporary = target + ".$$$";
    if (!ZrWriteTemporaryFile(temporary, bytes, target))
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
