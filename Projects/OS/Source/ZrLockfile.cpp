#include "ZrLockfile.h"

#include "ZrLogger.h"
#include "ZrWindowsError.h"

#include <QFile>
#include <QDebug>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrOS", __FILE__);

namespace {

// Another holder may remove the file between our open and our lock; each round opens what
// the path names then.
constexpr int kAttempts = 16;

bool sameFile(int fd, const QByteArray &path)
{
    struct stat opened{};
    struct stat named{};
    return fstat(fd, &opened) == 0 && lstat(path.constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

uint32_t openError(int errnum)
{
    switch (errnum) {
    case ENOENT: // with O_CREAT only a missing folder
        return ZrWindowsError::PathNotFound;
    case ELOOP: // a symbolic link in place of the lock file
    case EISDIR:
    case ENXIO:
        return ZrWindowsError::AccessDenied;
    default:
        return ZrWindowsError::fromErrno(errnum);
    }
}

QString errorText(uint32_t code)
{
    return QString::fromLocal8Bit(ZrWindowsError::category().message(static_cast<int>(code)).c_str());
}

} // namespace

ZrOS::ZrLockfile::ZrLockfile(const QString &path)
    : m_path(path)
{
    QMessageLogger().debug().noquote() << QStringLiteral("%1(%2): %3: filename: \"%4\"")
                                              .arg(QLatin1String(__FILE__))
                                              .arg(__LINE__)
                                              .arg(QLatin1String("ZrOS::ZrLockfile::ZrLockfile"), path);
    lock();
}

ZrOS::ZrLockfile::ZrLockfile(const std::filesystem::path &path)
    : ZrLockfile(QFile::decodeName(QByteArray::fromStdString(path.native())))
{
}

ZrOS::ZrLockfile::~ZrLockfile()
{
    const int failure = release();
    if (failure == 0)
        return;
    reportRemovalFailure("ZrOS::ZrLockfile::~ZrLockfile", failure);
    // The lock goes with the object; the next owner takes over the file left behind.
    ::close(m_fd);
}

bool ZrOS::ZrLockfile::locked() const
{
    return m_fd >= 0;
}

QString ZrOS::ZrLockfile::filePath() const
{
    return m_path;
}

void ZrOS::ZrLockfile::lock()
{
    const QByteArray path = QFile::encodeName(m_path);
    uint32_t error = ZrWindowsError::FileExists;
    for (int attempt = 0; !path.isEmpty() && attempt < kAttempts; ++attempt) {
        // Read access suffices for the lock and lets other users' processes contend for an
        // existing file instead of failing on its permissions. O_NONBLOCK keeps a FIFO in
        // place of the file from blocking the open.
        const int fd = ::open(path.constData(),
                              O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (fd < 0) {
            error = openError(errno);
            break;
        }
        struct stat info{};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            error = ZrWindowsError::AccessDenied;
            break;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockErrno = errno;
            ::close(fd);
            error = lockErrno == EWOULDBLOCK ? ZrWindowsError::FileExists : ZrWindowsError::fromErrno(lockErrno);
            break;
        }
        if (sameFile(fd, path)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
    if (path.isEmpty())
        error = ZrWindowsError::PathNotFound;
    ZrWindowsError::setLastError(error);
    if (error == ZrWindowsError::FileExists)
        return; // somebody else holds the lock
    const QString message = QStringLiteral("can not create lock file: errorcode=%1, message=\"%2\", filepath=\"%3\"")
                                .arg(error)
                                .arg(errorText(error), m_path);
    ZR_LOG_EXPR(s_logger, ZrLogger::Critical, "ZrOS::ZrLockfile::ZrLockfile", message);
}

// Removes the file, then lets go of the lock; the removal comes first so that nobody can take
// the lock on a file that is about to disappear. A failed removal keeps the lock and answers
// its errno.
int ZrOS::ZrLockfile::release()
{
    if (m_fd < 0)
        return 0;
    const QByteArray path = QFile::encodeName(m_path);
    // The name is ours to remove only while it still names the locked file.
    if (sameFile(m_fd, path) && unlink(path.constData()) != 0 && errno != ENOENT)
        return errno;
    ::close(m_fd);
    m_fd = -1;
    return 0;
}

void ZrOS::ZrLockfile::reportRemovalFailure(const char *function, int errnum) const
{
    const uint32_t error = ZrWindowsError::fromErrno(errnum);
    ZrWindowsError::setLastError(error);
    const QString message = QStringLiteral("can not delete lock file: errorcode=%1, message=\"%2\", filepath=\"%3\"")
                                .arg(error)
                                .arg(errorText(error), m_path);
    ZR_LOG_EXPR(s_logger, ZrLogger::Critical, function, message);
}

void ZrOS::ZrLockfile::close()
{
    const int failure = release();
    if (failure != 0)
        reportRemovalFailure("ZrOS::ZrLockfile::close", failure);
}
