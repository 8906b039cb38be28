/*
 * Copies, moves, deletes and measures files and folder trees, and builds application paths and
 * file names. Inside, copyFile() and moveFile() return Windows-style error codes; the tree
 * functions turn these into exceptions through throwText(), while the single-file functions store
 * them as the last error and return a bool. Deletion runs from DeleteDirectory() through
 * DeleteDirectoryAt() to the recursive deleteTree(), which works on open folder descriptors
 * instead of paths. The char variants convert their arguments and forward to the QString ones.
 */
#include "ZrFileHelpers.h"

#include "ZrSystemHelpers.h"
#include "ZrTextHelpers.h"

#include <ZrLogger.h>
#include <ZrOS.h>
#include <ZrOSFileUtilities.h>
#include <ZrWindowsError.h>

#include <QObject>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

// The text goes out in the local 8-bit encoding, so a catcher has to decode what() the same way,
// as SafeDeleteDirectory does.
[[noreturn]] void throwText(const QString &text)
{
    throw std::runtime_error(text.toLocal8Bit().toStdString());
}

QString sysText(uint32_t code)
{
    return SysErrorMessage(static_cast<int>(code));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatPath(const QString &path, struct stat *st)
{
    return ::lstat(encoded(path).constData(), st) == 0;
}

// CopyFileW: 80 when the target exists and failIfExists; the target is replaced atomically.
uint32_t copyFile(const QString &source, const QString &destination, bool failIfExists)
{
    struct stat st;
    // lstat looks at the entry itself, so a dangling link still counts as an existing source, and
    // below as an existing target.
    if (!lstatPath(source, &st))
        return ZrWindowsError::fromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return ZrWindowsError::AccessDenied;
    if (failIfExists && lstatPath(destination, &st))
        return ZrWindowsError::FileExists;
    if (ZrOS::ZrFileUtilities::CopyFileOverride(source, destination))
        return ZrWindowsError::Success;
    // A failed copy that left no error code is reported as AccessDenied, so that the failure keeps
    // a code of its own.
    const uint32_t code = ZrWindowsError::getLastError();
    return code ? code : uint32_t(ZrWindowsError::AccessDenied);
}

// MoveFileExW: a rename, refused over an existing target unless replace; across file systems
// only with copyAllowed (files only).
uint32_t moveFile(const QString &source, const QString &destination, bool replace, bool copyAllowed)
{
    const QByteArray from = encoded(source);
    const QByteArray to = encoded(destination);
    // RENAME_NOREPLACE makes the kernel test for the target and rename in one step; a separate
    // check beforehand would leave a gap in which a new target could be overwritten.
    const int rc = replace ? ::rename(from.constData(), to.constData())
                           : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc == 0)
        return ZrWindowsError::Success;
    // ENOTEMPTY comes from renaming a folder over one that still has entries, so it counts as an
    // existing target too.
    if (errno == EEXIST || errno == ENOTEMPTY)
        return ZrWindowsError::AlreadyExists;
    // Only EXDEV, source and target on different file systems, goes on to the copying fallback.
    if (errno != EXDEV)
        return ZrWindowsError::fromErrno(errno);
    struct stat st;
    if (!copyAllowed || !lstatPath(source, &st) || !S_ISREG(st.st_mode))
        return 17; // not the same device
    // EXDEV does not tell whether the target exists, so the no-replace rule is checked again
    // before the copy.
    if (!replace && lstatPath(destination, &st))
        return ZrWindowsError::AlreadyExists;
    if (ZrOS::ZrFileUtilities::MoveFileOverride(source, destination))
        return ZrWindowsError::Success;
    const uint32_t code = ZrWindowsError::getLastError();
    return code ? code : uint32_t(ZrWindowsError::AccessDenied);
}

// Guards DeleteDirectory. The cleaned path catches spellings such as "/tmp/..", which becomes "/";
// comparing device and inode also catches a link that leads to the root, since stat follows links.
bool isRootOrEmpty(const QString &path)
{
    if (path.trimmed().isEmpty())
        return true;
    if (QDir::cleanPath(path) == QLatin1String("/"))
        return true;
    struct stat st, root;
    return ::stat(encoded(path).constData(), &st) == 0 && ::stat("/", &root) == 0 && st.st_dev == root.st_dev
           && st.st_ino == root.st_ino;
}

// Deletes the folder's contents through descriptors opened without following links, so a
// link that replaces a folder half-way never leads the removal outside the tree. True when a
// subfolder was kept.
bool deleteTree(int parentFd, const QByteArray &name, const QString &path, bool recursive)
{
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false; // a folder that cannot be listed is left alone
    // On success the stream owns fd and closedir() closes it too; only the failure branch below
    // closes fd directly.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    struct stat own;
    // A read-only folder would keep its entries on Linux; Windows' read-only flag does not.
    if (::fstat(fd, &own) == 0 && !(own.st_mode & S_IWUSR) && ::fchmod(fd, own.st_mode | S_IWUSR | S_IXUSR) != 0) {
        // The code is taken before closedir(), which may change errno.
        const uint32_t code = ZrWindowsError::fromErrno(errno);
        ::closedir(dir);
        throwText(QObject::tr("Failed to set attribute to folder: %1").arg(path) + QLatin1String("\r\n")
                  + sysText(code));
    }

    bool keptSubfolder = false;
    for (;;) {
        // readdir() returns null both at the end and on an error; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                const uint32_t code = ZrWindowsError::fromErrno(errno);
                ::closedir(dir);
                throwText(QObject::tr("Error in folder: %1").arg(path) + QLatin1String("\r\n") + sysText(code));
            }
            break;
        }
        // Skips "." and ".." together with all hidden entries, which therefore stay in the folder.
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray childName(entry->d_name);
        const QString childPath = path + QLatin1Char('/') + QFile::decodeName(childName);
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            if (recursive) {
                // The folder stream is closed by hand on each way out, so an exception from a
                // deeper level has to be caught here and passed on, or the descriptor would leak.
                try {
                    // The result can be ignored: a recursive run never sets keptSubfolder. A
                    // subfolder that could not be opened also returns false, and the unlinkat
                    // below then succeeds only if it is empty.
                    deleteTree(fd, childName, childPath, true);
                } catch (...) {
                    ::closedir(dir);
                    throw;
                }
                // A subfolder that still holds dot entries is not empty, so its removal fails here
                // and ends the whole deletion with an exception.
                if (::unlinkat(fd, entry->d_name, AT_REMOVEDIR) != 0) {
                    const uint32_t code = ZrWindowsError::fromErrno(errno);
                    ::closedir(dir);
                    throwText(QObject::tr("Failed to remove folder: %1").arg(childPath) + QLatin1String("\r\n")
                              + sysText(code));
                }
            } else {
                keptSubfolder = true;
            }
            continue;
        }
        // Files, links (the link itself) and special files.
        if (::unlinkat(fd, entry->d_name, 0) != 0) {
            const uint32_t code = ZrWindowsError::fromErrno(errno);
            ::closedir(dir);
            throwText(QObject::tr("Failed to delete file: %1").arg(childPath) + QLatin1String("\r\n") + sysText(code));
        }
    }
    ::closedir(dir);
    return keptSubfolder;
}

} // namespace

// Recurses folder by folder. A result of 1 from any depth is passed straight up and a failed copy
// throws; either way, what was copied before stays in the destination.
int CopyDirectory(const ZrString &source, const ZrString &destination, bool overwrite)
{
    const QDir sourceDir(QDir::cleanPath(source));
    const QDir destinationDir(QDir::cleanPath(destination));
    // mkdir creates a single level, so the parent of the destination must already exist.
    if (!destinationDir.exists() && !QDir().mkdir(destinationDir.absolutePath()))
        return 1;

    const QFileInfoList entries =
        sourceDir.entryInfoList(QDir::Files | QDir::AllDirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString from = source + QLatin1Char('/') + entry.fileName();
        const QString to = destination + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            const int result = CopyDirectory(from, to, overwrite);
            if (result != 0)
                return result;
            continue;
        }
        // The comparison is case-sensitive and reached by files only; a folder of that name has
        // already been copied above.
        if (entry.fileName() == QLatin1String("Thumbs.db"))
            continue;
        const uint32_t code = copyFile(from, to, !overwrite);
        // Without overwrite, FileExists is the expected answer for a file already there and the
        // loop goes on; any other code ends the copy.
        if (code == ZrWindowsError::Success || (code == ZrWindowsError::FileExists && !overwrite))
            continue;
        throwText(sysText(code) + QLatin1String("\r\n\r\n")
                  + QObject::tr("Source: %1\r\nDestination: %2\r\nOverwrite: %3")
                        .arg(from, to, overwrite ? QStringLiteral("1") : QStringLiteral("0")));
    }
    return 0;
}

// Either merges into an existing folder, entry by entry, or moves the source as a whole. For
// example, moving /a onto an existing folder /b moves /a/x to /b/x and then removes the empty /a.
void MoveDirectory(const ZrString &source, const ZrString &destination, bool replaceExisting)
{
    const QString from = QDir::toNativeSeparators(source);
    const QString to = QDir::toNativeSeparators(destination);

    struct stat target, origin;
    // A target whose name starts with a dot is not merged; it takes the plain move below, where
    // replaceExisting decides.
    const bool merge = lstatPath(to, &target) && S_ISDIR(target.st_mode)
                       && !QFileInfo(to).fileName().startsWith(QLatin1Char('.'))
                       // only a real folder is merged; a link is moved as itself
                       && lstatPath(from, &origin) && S_ISDIR(origin.st_mode);
    if (merge) {
        // The names are collected before anything moves, so the moves cannot disturb the listing.
        const QStringList names =
            QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &name : names) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            // Always replaces inside a merge, even if the caller passed false for replaceExisting.
            MoveDirectory(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, true);
        }
        // Dot entries skipped above keep the folder non-empty, so rmdir fails and the call throws
        // although the other entries have moved. A folder that is already gone is accepted.
        if (::rmdir(encoded(from).constData()) != 0 && errno != ENOENT) {
            const uint32_t code = ZrWindowsError::fromErrno(errno);
            throwText(sysText(code) + QLatin1String("\r\n\r\n") + QObject::tr("Directory: %1").arg(from));
        }
        return;
    }
    // Copying is not allowed here, so a move to another file system fails with code 17 instead of
    // falling back to a copy.
    const uint32_t code = moveFile(from, to, replaceExisting, false);
    if (code != ZrWindowsError::Success)
        throwText(sysText(code) + QLatin1String("\r\n\r\n")
                  + QObject::tr("Source: %1\r\nDestination: %2").arg(from, to));
}

void DeleteDirectory(const ZrString &path, bool recursive)
{
    // This is the only place where the root and the empty path are refused; DeleteDirectoryAt does
    // not repeat the test.
    if (isRootOrEmpty(path))
        throwText(QObject::tr("Error in folder: %1").arg(path) + QLatin1String("\r\n")
                  + sysText(ZrWindowsError::InvalidParameter));

    // AT_FDCWD resolves a relative path against the current directory; an absolute path ignores
    // it.
    DeleteDirectoryAt(AT_FDCWD, encoded(path), path, recursive);
}

// An entry that does not exist, or is neither a link nor a folder, is left as it is without an
// error.
void DeleteDirectoryAt(int folder, const QByteArray &name, const ZrString &path, bool recursive)
{
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISLNK(st.st_mode)) {
        // The link goes, never what it points to.
        if (::unlinkat(folder, name.constData(), 0) != 0)
            throwText(QObject::tr("Failed to remove folder: %1").arg(path) + QLatin1String("\r\n")
                      + sysText(ZrWindowsError::fromErrno(errno)));
        return;
    }
    if (!S_ISDIR(st.st_mode))
        return;

    // Can be true only without recursive: the files are deleted by then, but the subfolders and
    // this folder remain.
    if (deleteTree(folder, name, path, recursive))
        return; // a subfolder was kept: the folder stays
    if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
        throwText(QObject::tr("Failed to remove folder: %1").arg(path) + QLatin1String("\r\n")
                  + sysText(ZrWindowsError::fromErrno(errno)));
}

// For callers that can go on without the deletion: a failure is only logged at debug level, and
// part of the contents may already be gone.
void SafeDeleteDirectory(const ZrString &path, bool recursive)
{
    try {
        DeleteDirectory(path, recursive);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Debug, "SafeDeleteDirectory", "Folder not deleted. Path: %1, Error: %2", path,
               QString::fromLocal8Bit(e.what()));
    }
}

QList<QFileInfo> GetEntryList(const ZrString &path, const QStringList &nameFilters, QDir::Filter filters,
                              QDir::SortFlag sort)
{
    return QDir(path).entryInfoList(nameFilters, QDir::Filters(filters), QDir::SortFlags(sort));
}

qint64 ZrGetFolderSize(const QString &path)
{
    const QDir dir(path);
    // An empty path has to be caught here, because QDir takes it for the current directory and
    // would measure that.
    if (path.isEmpty() || !dir.exists())
        return 0;
    qint64 size = 0;
    // Hidden entries count here, unlike in CopyDirectory. Leaving out links also keeps a link to a
    // parent folder from causing endless recursion.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries)
        size += entry.isDir() ? ZrGetFolderSize(entry.absoluteFilePath()) : entry.size();
    return size;
}

bool ZrCreateDirectoryW(const wchar_t *path)
{
    // An empty path asks for nothing and counts as success.
    if (!path || !*path)
        return true;
    const QString text = QString::fromWCharArray(path);
    // A relative path gets one mkdir and no existence test, so an existing folder yields false
    // here, whereas an absolute path to one yields true.
    if (!text.startsWith(QLatin1Char('/')))
        return ::mkdir(encoded(text).constData(), 0777) == 0;

    // Walk the levels without changing the current directory; any length is fine here.
    int from = 1;
    // Each round handles the path up to the next slash. "/a//b" tries "/a", skips the empty level
    // because next equals from (both 3), then tries "/a//b". A trailing slash is skipped the same
    // way.
    while (from <= text.size()) {
        int next = text.indexOf(QLatin1Char('/'), from);
        if (next < 0)
            next = text.size();
        const QByteArray level = encoded(text.left(next));
        struct stat st;
        // A level that exists is not created again; stat follows links, so a link to a folder is a
        // valid level.
        if (next > from && !(::stat(level.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            && ::mkdir(level.constData(), 0777) != 0)
            return false;
        from = next + 1;
    }
    return true;
}

bool ZrSetCurrentDirW(const wchar_t *path)
{
    if (!path || !*path)
        return false;
    // The current directory belongs to the whole process, so relative paths in every thread
    // resolve differently afterwards.
    return QDir::setCurrent(QString::fromWCharArray(path));
}

// The modes are single choices, not flags to combine: 4 | 8 gives 12, which matches no case and
// returns false. As stat follows links, a dangling link counts as missing.
bool ZrAccessFileQ(const QString &path, int mode)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    if (::stat(encoded(path).constData(), &st) != 0)
        return false;
    switch (mode) {
    case ZrAccessExists:
    case ZrAccessExists2:
        return true;
    case ZrAccessWritable:
        // The read-only attribute: no write permission for anybody.
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    case ZrAccessFileOnly:
        // Anything but a folder passes, including devices and sockets.
        return !S_ISDIR(st.st_mode);
    case ZrAccessDirectoryOnly:
        return S_ISDIR(st.st_mode);
    default:
        return false;
    }
}

bool ZrCopyFileQ(const QString &source, const QString &destination, bool failIfExists)
{
    const uint32_t code = copyFile(source, destination, failIfExists);
    // The code is stored on success as well, so an older error does not linger as the last one.
    ZrWindowsError::setLastError(code);
    return code == ZrWindowsError::Success;
}

bool ZrMoveFileQ(const QString &source, const QString &destination, bool replaceExisting)
{
    // Unlike MoveDirectory, this allows copying, so a regular file can move to another file
    // system.
    const uint32_t code = moveFile(source, destination, replaceExisting, true);
    ZrWindowsError::setLastError(code);
    return code == ZrWindowsError::Success;
}

bool ZrDeleteFileQ(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encoded(path);
    struct stat st;
    // Up to six attempts with five pauses of 100 ms between them. The result of unlink is ignored,
    // since lstat decides: a file that was never there counts as deleted, while a folder, which
    // unlink cannot remove, uses up all attempts and yields false.
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::unlink(name.constData());
        if (::lstat(name.constData(), &st) != 0)
            return true;
    }
    return false;
}

void ZrGetFileSizeQ(const QString &path, qint64 &size)
{
    size = QFile(path).size();
}

// The char variants expect the local 8-bit encoding, unlike FileSize, which reads Latin-1.
bool ZrAccessFile(const char *path, int mode)
{
    return ZrAccessFileQ(QString::fromLocal8Bit(path), mode);
}

bool ZrCopyFile(const char *source, const char *destination, bool failIfExists)
{
    return ZrCopyFileQ(QString::fromLocal8Bit(source), QString::fromLocal8Bit(destination), failIfExists);
}

bool ZrMoveFile(const char *source, const char *destination, bool replaceExisting)
{
    return ZrMoveFileQ(QString::fromLocal8Bit(source), QString::fromLocal8Bit(destination), replaceExisting);
}

bool ZrDeleteFile(const char *path)
{
    return ZrDeleteFileQ(QString::fromLocal8Bit(path));
}

void ZrGetFileSize(const char *path, qint64 &size)
{
    ZrGetFileSizeQ(QString::fromLocal8Bit(path), size);
}

int FileSize(const char *path, int length)
{
    if (!path || length < 0)
        return 0;
    // Exactly length bytes are read, so the path needs no terminating NUL.
    QFile file(QString::fromLatin1(path, length));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(file.size());
}

bool ZrGetDiskFreeSpace(const ZrString &path, qint64 &availableToCaller, qint64 &total, qint64 &free)
{
    const auto space = ZrOS::ZrGetDiskFreeSpace(path);
    // On failure the three outputs keep the caller's values.
    if (!space)
        return false;
    availableToCaller = static_cast<qint64>(space->freeBytesAvailable);
    total = static_cast<qint64>(space->totalBytes);
    free = static_cast<qint64>(space->totalFreeBytes);
    return true;
}

qint64 ZrGetAvailableSizeFromDeviceQ(const ZrString &path)
{
    qint64 available = 0, total = 0, free = 0;
    return ZrGetDiskFreeSpace(path, available, total, free) ? available : -1;
}

bool ZrGetAvailableSizeFromDevice(const char *path, qint64 &size)
{
    // On failure size is set to -1, so the caller's old value is lost.
    size = ZrGetAvailableSizeFromDeviceQ(QString::fromLocal8Bit(path));
    return size != -1;
}

QString ZrGetRootNameQ(const QString &path)
{
    // The pattern is not anchored, so the first drive root anywhere in the text is found, not just
    // one at the start.
    static const QRegularExpression root(QStringLiteral("([A-Za-z]:[\\\\|/])"));
    const QRegularExpressionMatch match = root.match(path);
    if (!match.hasMatch())
        return QString();
    // Drive roots keep the Windows form whatever the host's separator.
    QString name = match.captured(1);
    // "D:/data" is captured as "D:/" and returned as "D:\".
    if (name[2] == QLatin1Char('/'))
        name[2] = QLatin1Char('\\');
    return name;
}

bool ZrGetRootName(const char *path, char *rootName)
{
    const QString name = ZrGetRootNameQ(QString::fromLocal8Bit(path));
    if (name.isEmpty())
        return false;
    // A null buffer is allowed and turns the call into a mere test for a drive root.
    if (rootName) {
        const QByteArray bytes = name.toLocal8Bit();
        // The extra byte copies the terminating NUL that QByteArray keeps after its data, so "D:\"
        // writes four bytes.
        std::memcpy(rootName, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    }
    return true;
}

QDir GetApplicationDirectory()
{
    QString program;
    // If the program's path cannot be found, the result is a QDir of an empty path, which stands
    // for the current directory.
    if (!ZrOS::ZrGetModuleFileName(program))
        return QDir(QString());
    return QFileInfo(program).absoluteDir();
}

QDir GetApplicationDirectory(const QString &subPath)
{
    QString sub = subPath;
    // Drops one leading separator, since one is added below: "/logs" and "logs" give the same
    // folder.
    if (sub.startsWith(QLatin1Char('/')) || sub.startsWith(QLatin1Char('\\')))
        sub.remove(0, 1);
    return QDir(GetApplicationDirectory().absolutePath() + QLatin1Char('/') + sub);
}

QString GetApplicationDirectoryPath()
{
    return GetApplicationDirectory().absolutePath();
}

QString GetApplicationDirectoryPath(const QString &subPath)
{
    return GetApplicationDirectory(subPath).absolutePath();
}

QString GetApplicationDirectoryFilePath(const QString &fileName)
{
    // An absolute fileName is returned as it is, without the application folder.
    return QFileInfo(GetApplicationDirectory(), fileName).absoluteFilePath();
}

QString GetValidFileName(const QString &name)
{
    QString result = name;
    static const QString invalid = QStringLiteral("/<>:\"\\|?*");
    for (const QChar c : invalid)
        result.remove(c);
    // Trimming comes last because removing a character can expose a space: "? a.txt" becomes "
    // a.txt" and then "a.txt". A name made only of forbidden characters ends up empty.
    return result.trimmed();
}

// Cleans a file name in three steps: whitespace, then special letters, then forbidden characters.
// With ZrPathRenameTypePath only the last part is changed and the folder is put back in absolute
// form.
QString PathRename(const QString &path, ZrPathRenameRuleWhitespace whitespaceRule, ZrPathRenameRuleSpecial specialRule,
                   ZrPathRenameRuleType typeRule)
{
    // Trims the ends and shrinks each run of whitespace to one space, in the folder part as well.
    QString name = path.simplified();
    QString folder;
    if (typeRule == ZrPathRenameTypePath) {
        const QFileInfo info(name);
        folder = info.absoluteDir().path();
        name = info.fileName();
    }

    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    switch (whitespaceRule) {
    case ZrPathRenameWhitespaceRemove:
        name.remove(whitespace);
        break;
    case ZrPathRenameWhitespaceCapitalize: {
        // "my new file.txt" becomes "MyNewFile.txt"; only the first letter of each part changes.
        QStringList parts = name.split(whitespace);
        for (QString &part : parts) {
            if (!part.isEmpty())
                part[0] = part[0].toUpper();
        }
        name = parts.join(QString());
        break;
    }
    case ZrPathRenameWhitespaceUnderscore:
        name.replace(whitespace, QStringLiteral("_"));
        break;
    default:
        break;
    }

    // Must run before the forbidden characters are removed: all letters in the table lie between
    // 0x80 and 0xFF, a range the pattern below deletes, so "ä" would vanish instead of becoming
    // "ae".
    if (specialRule == ZrPathRenameSpecialTransliterate) {
        static const struct {
            ushort from;
            const char *to;
        } table[] = {{0xE4, "ae"}, {0xC4, "AE"}, {0xF6, "oe"}, {0xD6, "OE"}, {0xFC, "ue"}, {0xDC, "UE"}, {0xDF, "ss"}};
        for (const auto &entry : table)
            name.replace(QChar(entry.from), QLatin1String(entry.to));
    }

    static const QRegularExpression forbidden(QStringLiteral("[\\x{0080}-\\x{00FF}:\\\\/*?\"<>|\\x{0008}]"));
    // Slashes are removed too, so without the path type "a/b" becomes "ab". Characters above 0xFF
    // are kept.
    name.remove(forbidden);

    return typeRule == ZrPathRenameTypePath ? folder + QLatin1Char('/') + name : name;
}

int PathRename(const char *text, int length, char *buffer, int bufferLength, int whitespaceRule, int specialRule,
               int typeRule)
{
    const QString input = text && length > 0 ? QString::fromLatin1(text, length) : QString();
    // The numbers are cast unchecked; an unknown value matches no rule and acts like 0, which
    // keeps the text or treats it as a name.
    const QString renamed =
        PathRename(input, static_cast<ZrPathRenameRuleWhitespace>(whitespaceRule),
                   static_cast<ZrPathRenameRuleSpecial>(specialRule), static_cast<ZrPathRenameRuleType>(typeRule));
    return QStringToLocal8Bit(renamed, buffer, bufferLength);
}
