/*
 * Gives the process one private folder for temporary files and clears away folders that ended
 * processes left behind. The first request for the path cleans both candidate product folders,
 * then creates a session folder in the application data location or, failing that, in the
 * temporary one, and caches it in m_path. A flock on a file inside marks the folder as in use:
 * creation takes it before the folder gets its final name, and clean-up deletes a folder after
 * winning the locks found there. The destructor removes the folder first and closes m_lockHandle
 * afterwards.
 */
#include "ZrTempDirectory.h"

#include "ZrFileUtilities.h"
#include "ZrLogger.h"
#include "ZrOS.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Pairs with the extern template declaration in the header, which stops other translation units
// from instantiating the singleton themselves; without this definition they could fail to link.
template class ZrSingleton<ZrTempDirectory>;

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

const char *const kCreateFunction = "ZrTempDirectory::CreateAndLockTemporaryCorvellaSessionDirectory";
const char *const kCleanUpFunction = "ZrTempDirectory::DeleteTemporarySessionDirectoriesAndLockFiles";

// The pattern must match the names built in CreateAndLockTemporaryCorvellaSessionDirectory,
// "session_" plus a UUID without braces. The whole name has to match, so a staging folder ending
// in ".new" is passed over by the clean-up.
bool isSessionDirectoryName(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("session_[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Closes a descriptor when it goes out of scope.
class ScopedFd
{
public:
    explicit ScopedFd(int fd = -1) : m_fd(fd) {}
    ~ScopedFd() { reset(); }
    ScopedFd(const ScopedFd &) = delete;
    ScopedFd &operator=(const ScopedFd &) = delete;
    // The source is left at -1, so its destructor does not close the descriptor that has moved.
    // For a lock descriptor such a close would also drop the flock.
    ScopedFd(ScopedFd &&other) noexcept : m_fd(other.release()) {}

    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The product folder is shared by all users, like /tmp: it must be a real folder of root or
// of the caller, and when others may write into it, sticky, so that nobody can rename or
// remove another user's session folder inside.
bool prepareProductFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).path());
    // The umask cuts mkdir's mode, so chmod sets the shared sticky mode explicitly. An existing
    // folder keeps its mode and is judged by the checks below.
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 01777);
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link fails the S_ISDIR test even when it
    // points to a folder.
    if (::lstat(path.constData(), &status) != 0)
        return false;
    const bool trustedOwner = status.st_uid == 0 || status.st_uid == ::geteuid();
    // With an accepted owner, mode 01777 passes because of the sticky bit, 0755 passes because
    // group and others cannot write, and 0777 is refused.
    const bool openToOthers = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!S_ISDIR(status.st_mode) || !trustedOwner || (openToOthers && !(status.st_mode & S_ISVTX))) {
        ZR_LOG(s_logger, ZrLogger::Warning, kCreateFunction,
               "The folder '%1' is not safe for temporary folders, Owner: %2, Mode: %3", folder,
               uint(status.st_uid), QString::number(status.st_mode & 07777, 8));
        return false;
    }
    return true;
}

// Takes every lock file directly inside the session folder; false when one is held by a
// live process. The locks stay with the descriptors handed back.
bool takeLocks(int sessionFd, std::vector<ScopedFd> *locks)
{
    // closedir() also closes the descriptor given to fdopendir(), so a duplicate is passed and
    // sessionFd stays usable.
    DIR *dir = ::fdopendir(::dup(sessionFd));
    if (!dir)
        return false;
    // Stays true when the folder holds no lock file, so such a folder counts as abandoned.
    bool free = true;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(QLatin1String(".lock")))
            continue;
        struct stat status {};
        if (::fstatat(sessionFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        // O_NONBLOCK keeps the open from waiting if the entry was exchanged for a FIFO after the
        // check above; O_NOFOLLOW likewise refuses a link.
        ScopedFd fd(::openat(sessionFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // LOCK_NB makes flock fail at once when another open description holds the lock, even one
        // of this same process. A lock file that cannot be opened also counts as held, so in doubt
        // the folder stays.
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            free = false;
            break;
        }
        locks->push_back(std::move(fd));
    }
    ::closedir(dir);
    return free;
}

} // namespace

ZrTempDirectory::ZrTempDirectory() = default;

ZrTempDirectory::~ZrTempDirectory()
{
    // Removed while still locked, so no other process's clean-up races with this one.
    if (!m_path.isEmpty()) {
        struct stat status {};
        if (::lstat(QFile::encodeName(m_path).constData(), &status) == 0 && S_ISDIR(status.st_mode))
            ZrFileUtilities::rmdir(m_path, true);
    }
    if (m_lockHandle >= 0)
        ::close(m_lockHandle);
}

QString ZrTempDirectory::getTemporaryDirectoryPath()
{
    if (!m_path.isEmpty())
        return m_path;
    DeleteTemporarySessionDirectoriesAndLockFiles(GetTemporaryCorvellaDirectoryInWindowsAppDataDir());
    DeleteTemporarySessionDirectoriesAndLockFiles(GetTemporaryCorvellaDirectoryInWindowsTemporaryDir());

    const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString path = CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsAppDataDir(sessionId, &m_lockHandle);
    if (path.isEmpty())
        path = CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsTemporaryDir(sessionId, &m_lockHandle);
    if (path.isEmpty())
        return QString();
    m_path = path;
    return m_path;
}

QString ZrTempDirectory::getTemporaryFilePath(const QString &name, const QString &suffix)
{
    QString fileName = name.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : name;
    // The suffix comes without its dot: "report" and "txt" give "report.txt", while ".txt" would
    // give "report..txt", which the ".." test below refuses.
    if (!suffix.isEmpty())
        fileName = QStringLiteral("%1.%2").arg(fileName, suffix);
    // The file must stay inside the session folder.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1String("..")) || fileName.contains(QChar())
        || fileName == QLatin1String(".")) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTempDirectory::getTemporaryFilePath",
               "Refused the temporary file name \"%1\"", fileName);
        return QString();
    }
    return QDir(getTemporaryDirectoryPath()).absoluteFilePath(fileName);
}

QString ZrTempDirectory::saveTemporaryFile(const QByteArray &data, const QString &name, const QString &suffix)
{
    QString path;
    try {
        path = getTemporaryFilePath(name, suffix);
        if (path.isEmpty())
            return QString();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrTempDirectory::saveTemporaryFile",
                   "Failed to save temporary file, FilePath: \"%1\", FileSize: %2", path, data.size());
            return QString();
        }
        // QFile buffers writes, so a full disk may show up in flush() and not in write(); both
        // have to succeed before the path is returned.
        if (file.write(data) != data.size() || !file.flush()) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrTempDirectory::saveTemporaryFile",
                   "Failed to save temporary file, FilePath: \"%1\", FileSize: %2", path, data.size());
            file.close();
            return QString();
        }
        file.close();
        return path;
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTempDirectory::saveTemporaryFile",
               "Failed to save temporary file, FilePath: \"%1\", FileSize: %2, Exception: %3", path, data.size(),
               QString::fromLatin1(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTempDirectory::saveTemporaryFile",
               "Failed to save temporary file, FilePath: \"%1\", FileSize: %2, Exception: Unknown", path,
               data.size());
    }
    return QString();
}

QString ZrTempDirectory::GetWindowsAppDataDir()
{
    // Under a platform state root (a test or a sandbox) the machine's application data lives
    // there too, so such a run never touches the real folder.
    const QByteArray root = qgetenv("ZR_PLATFORM_ROOT");
    if (!root.isEmpty())
        return QFile::decodeName(root) + QStringLiteral("/ProgramData");
    QString path;
    if (!ZrOS::ZrSHGetFolderPath(ZrOS::ZrFolderCommonAppData, path))
        return QString();
    return path;
}

QString ZrTempDirectory::GetWindowsTemporaryDir()
{
    return QDir::tempPath();
}

QString ZrTempDirectory::GetTemporaryCorvellaDirectory(QString baseFolder)
{
    // Turns "/tmp/" into "/tmp", so the result is "/tmp/Corvella". One separator is dropped; a
    // base of "/" becomes empty and yields an empty path, which creation and clean-up take as no
    // location.
    if (baseFolder.endsWith(QLatin1Char('\\')) || baseFolder.endsWith(QLatin1Char('/')))
        baseFolder.chop(1);
    if (baseFolder.isEmpty())
        return QString();
    return baseFolder + QStringLiteral("/Corvella");
}

QString ZrTempDirectory::GetTemporaryCorvellaDirectoryInWindowsAppDataDir()
{
    return GetTemporaryCorvellaDirectory(GetWindowsAppDataDir());
}

QString ZrTempDirectory::GetTemporaryCorvellaDirectoryInWindowsTemporaryDir()
{
    return GetTemporaryCorvellaDirectory(GetWindowsTemporaryDir());
}

QString ZrTempDirectory::CreateAndLockTemporaryCorvellaSessionDirectory(QString baseFolder, const QString &sessionId,
                                                                        int *lockHandle)
{
    // Set first, so that every failing return leaves the caller with -1 and not a stale
    // descriptor.
    if (lockHandle)
        *lockHandle = -1;
    const QString productFolder = GetTemporaryCorvellaDirectory(baseFolder);
    if (productFolder.isEmpty())
        return QString();
    // Without a session id the shared product folder itself is prepared and returned, with no
    // session folder and no lock.
    if (sessionId.isEmpty())
        return prepareProductFolder(productFolder) ? productFolder : QString();

    const QString name = QStringLiteral("session_%1").arg(sessionId);
    const QString folder = productFolder + QLatin1Char('/') + name;
    const auto failed = [&] {
        ZR_LOG(s_logger, ZrLogger::Warning, kCreateFunction, "Failed to create the temporary folder '%1'", folder);
        return QString();
    };
    if (!prepareProductFolder(productFolder))
        return failed();
    const ScopedFd productFd(::open(QFile::encodeName(productFolder).constData(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (productFd.get() < 0)
        return failed();

    // Made and locked under a name no clean-up looks at, then renamed into place, so no
    // other process ever sees the session folder without its lock.
    const QByteArray staging = QFile::encodeName(name + QStringLiteral(".new"));
    if (::mkdirat(productFd.get(), staging.constData(), 0700) != 0)
        return failed();
    const ScopedFd sessionFd(::openat(productFd.get(), staging.constData(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // fchmod sets the exact mode, whatever the umask removed in mkdirat. The folder is still empty
    // here, so AT_REMOVEDIR is enough to undo it.
    if (sessionFd.get() < 0 || ::fchmod(sessionFd.get(), 0700) != 0) {
        ::unlinkat(productFd.get(), staging.constData(), AT_REMOVEDIR);
        return failed();
    }
    ZR_LOG(s_logger, ZrLogger::Debug, kCreateFunction, "Created the temporary folder '%1'", folder);

    ScopedFd lock;
    // A null lockHandle asks for a folder without a lock. If locking fails, a warning is logged,
    // creation goes on and *lockHandle stays -1.
    if (lockHandle) {
        const QString lockName = QStringLiteral("%1.lock").arg(QUuid::createUuid().toString());
        const QByteArray lockFile = QFile::encodeName(lockName);
        // O_EXCL insists on a new file. O_CLOEXEC matters for the lock's lifetime: a program
        // started by this process would otherwise inherit the descriptor and could keep the flock
        // after this process has ended.
        lock.reset(::openat(sessionFd.get(), lockFile.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            // errno is read before unlinkat, reset and the logging, which may overwrite it.
            const uint32_t code = ZrWindowsError::fromErrno(errno);
            if (lock.get() >= 0)
                ::unlinkat(sessionFd.get(), lockFile.constData(), 0);
            lock.reset();
            ZR_LOG(s_logger, ZrLogger::Warning, kCreateFunction,
                   "Could not create the lock file '%1' for the temporary folder '%2'.\nInternal message: %3",
                   folder + QLatin1Char('/') + lockName, folder, ZrLogger::formatError(code));
        }
    }

    const QByteArray finalName = QFile::encodeName(name);
    // RENAME_NOREPLACE makes an existing target an error; a plain rename would silently replace an
    // empty folder of that name. The lock survives the rename because flock belongs to the open
    // file description and not to the path.
    int rc = ::renameat2(productFd.get(), staging.constData(), productFd.get(), finalName.constData(), RENAME_NOREPLACE);
    // The fallback looks for the target first; AT_SYMLINK_NOFOLLOW makes a dangling link count as
    // existing too.
    if (rc != 0 && errno == EINVAL) // file systems without RENAME_NOREPLACE
        rc = ::faccessat(productFd.get(), finalName.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0
                 ? -1
                 : ::renameat(productFd.get(), staging.constData(), productFd.get(), finalName.constData());
    if (rc != 0) {
        // The folder may hold the lock file by now, so the removal has to be recursive.
        ZrFileUtilities::rmdir(productFolder + QLatin1Char('/') + QFile::decodeName(staging), true);
        return failed();
    }
    // Ownership passes to the caller after the last step that can fail; without release() the
    // local destructor would close the descriptor and unlock the folder.
    if (lockHandle)
        *lockHandle = lock.release();
    return folder;
}

QString ZrTempDirectory::CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsAppDataDir(const QString &sessionId,
                                                                                          int *lockHandle)
{
    return CreateAndLockTemporaryCorvellaSessionDirectory(GetWindowsAppDataDir(), sessionId, lockHandle);
}

QString ZrTempDirectory::CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsTemporaryDir(const QString &sessionId,
                                                                                            int *lockHandle)
{
    return CreateAndLockTemporaryCorvellaSessionDirectory(GetWindowsTemporaryDir(), sessionId, lockHandle);
}

void ZrTempDirectory::DeleteTemporarySessionDirectoriesAndLockFiles(QString productFolder)
{
    if (productFolder.endsWith(QLatin1Char('\\')) || productFolder.endsWith(QLatin1Char('/')))
        productFolder.chop(1);
    if (productFolder.isEmpty())
        return;
    const ScopedFd productFd(::open(QFile::encodeName(productFolder).constData(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (productFd.get() < 0)
        return;
    DIR *dir = ::fdopendir(::dup(productFd.get()));
    if (!dir)
        return;
    // Names are gathered first and deleted after the scan, so the folder is not changed by this
    // method while readdir walks it.
    QStringList expired;
    std::vector<ScopedFd> locks;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isSessionDirectoryName(name))
            continue;
        // Only real folders of this user; links are never followed.
        struct stat status {};
        if (::fstatat(productFd.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
        const ScopedFd sessionFd(::openat(productFd.get(), entry->d_name, O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sessionFd.get() < 0)
            continue;
        std::vector<ScopedFd> taken;
        // On failure the locks already won in this folder are released when taken goes out of
        // scope; on success they are moved to locks below, which outlives the iteration.
        if (!takeLocks(sessionFd.get(), &taken))
            continue;
        expired.append(name);
        for (ScopedFd &fd : taken)
            locks.push_back(std::move(fd));
    }
    ::closedir(dir);

    // The locks taken above are held until the folders are gone.
    for (const QString &name : expired) {
        const QString path = QDir(productFolder).absoluteFilePath(name);
        if (ZrFileUtilities::rmdir(path, true))
            ZR_LOG(s_logger, ZrLogger::Info, kCleanUpFunction, "Deleted the expired temporary folder '%1'", path);
        else
            ZR_LOG(s_logger, ZrLogger::Warning, kCleanUpFunction, "Failed to delete the expired temporary folder '%1'",
                   path);
    }
}
