/*
 * Copies, moves and deletes single files with POSIX calls and reports failures as Windows error
 * codes through the last error. The public functions encode their paths to bytes once and repeat a
 * whole attempt with growing pauses. A copy goes through a temporary file and a rename. A move
 * tries a plain rename first and falls back to copy and unlink only between file systems, syncing
 * files and folders in an order that keeps the source until the copy is on disk.
 */
#include "ZrOSFileUtilities.h"

#include "ZrWindowsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// With the first try this makes at most five attempts; when all fail, the sleeps add up to at
// least 5 + 10 + 15 + 20 = 50 ms.
constexpr std::chrono::milliseconds kPauses[] = {std::chrono::milliseconds(5), std::chrono::milliseconds(10),
                                                 std::chrono::milliseconds(15), std::chrono::milliseconds(20)};

// Windows tells a missing file (2) from a missing folder on the way to it (3).
uint32_t errorFor(int errnum, const QByteArray &path)
{
    if (errnum == ENOENT) {
        // For "/a/b/c.txt" this looks at "/a/b": if that is missing or no directory the result is
        // PathNotFound, otherwise FileNotFound.
        const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
        struct stat info{};
        if (::stat(parent.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return ZrWindowsError::PathNotFound;
        return ZrWindowsError::FileNotFound;
    }
    if (errnum == EISDIR)
        return ZrWindowsError::AccessDenied;
    return ZrWindowsError::fromErrno(errnum);
}

// Takes errno as a value because errorFor calls stat, which can overwrite it. The constant false
// lets callers fail in one return statement.
bool fail(int errnum, const QByteArray &path)
{
    ZrWindowsError::setLastError(errorFor(errnum, path));
    return false;
}

bool writeAll(int fd, const char *data, size_t size)
{
    // write may take fewer bytes than asked for, so the loop moves on by what was taken until
    // nothing is left.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename or unlink changes the folder, not the file, so the folder needs its own fsync to
// survive a crash. This is best effort: a folder that cannot be opened or synced is passed over.
void syncDirectoryOf(const QByteArray &path)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Copies a regular file to a new file beside the target, then renames it over the target.
// Mode and modification time come along, as a copy on Windows keeps them.
bool copyFile(const QByteArray &source, const QByteArray &target, bool syncToDisk)
{
    const int in = open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return fail(errno, source);
    struct stat info{};
    // Checked on the open descriptor, so the answer is about the very file that is read. Opening a
    // folder read-only succeeds, which is why folders are turned away here.
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(in);
        ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
        return false;
    }
    // For "/d/a.txt" the template is "/d/a.txt.XXXXXX", whose X's mkostemp replaces in place.
    // Being in the target's folder keeps the later rename within one file system.
    QByteArray temporary = target + ".XXXXXX";
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        // Saved first because close may change errno.
        const int error = errno;
        close(in);
        return fail(error, target);
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAll(out, buffer, static_cast<size_t>(n))))
            ok = false;
        if (n <= 0)
            break;
    }
    int error = ok ? 0 : errno;
    // mkostemp creates the file with mode 0600, so the source's bits must be set explicitly. The
    // mask drops the file type: 0100644 becomes 0644.
    if (ok && fchmod(out, info.st_mode & 07777) != 0)
        ok = false, error = errno;
    if (ok) {
        // Set after the last write, which would otherwise move the modification time again. The
        // result is ignored, so times that cannot be set do not fail the copy.
        const timespec times[2] = {info.st_atim, info.st_mtim};
        futimens(out, times);
    }
    // Must come before the rename; otherwise a crash could leave the target's name on contents
    // that never reached the disk.
    if (ok && syncToDisk && fsync(out) != 0)
        ok = false, error = errno;
    close(in);
    // close can report a late write error. An earlier error takes precedence.
    if (close(out) != 0 && ok)
        ok = false, error = errno;
    if (ok && rename(temporary.constData(), target.constData()) != 0)
        ok = false, error = errno;
    if (!ok) {
        unlink(temporary.constData());
        return fail(error, target);
    }
    if (syncToDisk)
        syncDirectoryOf(target);
    return true;
}

bool moveFile(const QByteArray &source, const QByteArray &target)
{
    if (rename(source.constData(), target.constData()) == 0) {
        syncDirectoryOf(target);
        syncDirectoryOf(source);
        return true;
    }
    const int error = errno;
    if (error == ENOENT) {
        // Either the source or the target's folder is missing.
        struct stat info{};
        // rename acts on a link itself, so lstat counts a dangling link as a present source. If
        // the source is there, the target is blamed: moving an existing file to "/no/x" without a
        // folder "/no" gives PathNotFound.
        return fail(error, lstat(source.constData(), &info) != 0 ? source : target);
    }
    if (error != EXDEV)
        return fail(error, target);
    // Asks for syncing, because the source is deleted next and the copy is then the sole one.
    if (!copyFile(source, target, true))
        return false;
    // On failure both files exist and the move counts as failed; a retry copies again over the
    // target.
    if (unlink(source.constData()) != 0)
        return fail(errno, source);
    syncDirectoryOf(source);
    return true;
}

// Every failure is retried, lasting ones such as a missing source included, so those also cost the
// full series of pauses.
template <typename Attempt>
bool withRetries(Attempt attempt)
{
    if (attempt())
        return true;
    for (const auto pause : kPauses) {
        std::this_thread::sleep_for(pause);
        if (attempt())
            return true;
    }
    return false;
}

} // namespace

bool ZrOS::ZrFileUtilities::CopyFileOverride(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    return withRetries([&] { return copyFile(from, to, false); });
}

bool ZrOS::ZrFileUtilities::MoveFileOverride(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    return withRetries([&] { return moveFile(from, to); });
}

bool ZrOS::ZrFileUtilities::RemoveFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // The result of unlink only sets the last error; success is judged by FileExists, so a file
    // that was already gone counts as removed. The last error is therefore set even on success and
    // means something only after false.
    const auto remove = [&] {
        if (unlink(name.constData()) != 0)
            ZrWindowsError::setLastError(errorFor(errno, name));
    };
    remove();
    for (const auto pause : kPauses) {
        if (!FileExists(path))
            return true;
        std::this_thread::sleep_for(pause);
        remove();
    }
    return !FileExists(path);
}

bool ZrOS::ZrFileUtilities::FileExists(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info{};
    // stat follows links, so a dangling link does not count as a file. For a folder the function
    // returns false without touching the last error.
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0) {
        ZrWindowsError::setLastError(name.isEmpty() ? ZrWindowsError::PathNotFound : errorFor(errno, name));
        return false;
    }
    return !S_ISDIR(info.st_mode);
}
