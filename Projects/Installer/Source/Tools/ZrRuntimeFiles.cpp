/*
 * Gathers the file work of the installer: copying libraries and user profiles, scheduling removals
 * for the next start, testing whether a file is in use, and reading or replacing whole files.
 * CopyRuntimeFiles and DeleteDirectoryTreeAtReboot both end in DeleteAtReboot, which alone talks
 * to ZrPendingDeletes. Some functions also set the last error kept by ZrWindowsError, so a caller
 * that wants it must read it before calling the next one. Whole-file writing builds on
 * ZrWriteSyncedFile.
 */
#include "ZrRuntimeFiles.h"

#include "ZrFileHelpers.h"
#include "ZrPendingDeletes.h"
#include "ZrReplaceFile.h"
#include "ZrRestartManager.h"
#include "ZrSystemInfo.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// The suite's own libraries; Qt and the C++ run time come from the system.
const char *const kRuntimeFiles[] = {
    "libZrBase.so",        "libZrControls.so",  "libZrCore.so",          "libZrFactoryLegacy.so",
    "libZrIcons.so",       "libZrLogger.so",    "libZrOS.so",            "libZrSqlDatabase.so",
    "libZrSqlDatabaseScript.so", "libZrSqlEntities.so", "libZrUtilities.so", "libZrPlatform.so",
    "libZrIbpp.so",        "libCorvellaInstallerLib.so",
};

// Registers the one path in a session of its own and reads back the number of holders. If the
// session cannot start or the file cannot be registered, the answer is false and IsFileNotLocked
// is left with its own open as the test.
bool heldByAnyProcess(const QString &path)
{
    uint32_t session = 0;
    if (ZrRestartManager::startSession(&session) != 0)
        return false;
    // Asked with no room, the list only tells how many processes hold the file.
    uint32_t needed = 0;
    uint32_t count = 0;
    if (ZrRestartManager::registerFiles(session, {path}) == 0)
        ZrRestartManager::getList(session, &needed, &count, nullptr, nullptr);
    ZrRestartManager::endSession(session);
    return needed > 0;
}

} // namespace

void CopyRuntimeFiles(const QString &source, const QString &target, bool deleteAtReboot)
{
    for (const char *entry : kRuntimeFiles) {
        const QString name = QString::fromLatin1(entry);
        const QString copy = target + QLatin1Char('/') + name;
        // QFile::copy does not overwrite an existing file, so an older copy has to go first.
        if (QFileInfo::exists(copy))
            QFile::remove(copy);
        const int slash = name.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            QDir().mkpath(target + QLatin1Char('/') + name.left(name.lastIndexOf(QLatin1Char('/'))));
            if (deleteAtReboot)
                DeleteDirectoryTreeAtReboot(target + QLatin1Char('/') + name.left(slash));
        }
        if (!QFile::copy(source + QLatin1Char('/') + name, copy))
            continue;
        if (deleteAtReboot)
            DeleteAtReboot(copy);
    }
}

void CopyDefaultUserProfile(const QString &installation, bool overwrite)
{
    ZrWindowsError::setLastError(0);
    const QList<QFileInfo> profiles = UserProfileDirectories(installation, QDir::Unsorted);
    const QString profileTemplate =
        QDir::toNativeSeparators(QDir::cleanPath(QDir(installation).absoluteFilePath(QStringLiteral("UserData/default"))));
    for (const QFileInfo &profile : profiles) {
        const QString path = QDir::toNativeSeparators(profile.absoluteFilePath());
        // The template lies in UserData itself and so appears among the profiles; without this
        // test it would be copied onto itself. Both paths are absolute and in native form, so that
        // they can be compared as text.
        if (path.compare(profileTemplate, Qt::CaseInsensitive) != 0)
            CopyDirectory(profileTemplate, path, overwrite);
    }
}

QList<QFileInfo> UserProfileDirectories(const QString &base, QDir::SortFlags sort)
{
    QDir directory(base);
    // cd fails when the folder is missing, and the exception then also ends CopyDefaultUserProfile
    // before anything is copied.
    if (!directory.cd(QStringLiteral("UserData"))) {
        throw std::runtime_error(
            QCoreApplication::translate("ZrRuntimeFiles", "The user folder not exists in the given folder!\nGiven folder: %1")
                .arg(base)
                .toLocal8Bit()
                .toStdString());
    }
    return GetEntryList(directory.absolutePath(), QStringList(), QDir::Filter(int(QDir::Dirs | QDir::NoDotAndDotDot)),
                        QDir::SortFlag(int(sort)));
}

bool DeleteAtReboot(const QString &path)
{
    // The path is made absolute now, since the current folder it may be relative to means nothing
    // at the next start.
    const uint32_t code = ZrPendingDeletes::schedule(QDir(path).absolutePath());
    ZrWindowsError::setLastError(code);
    return code == 0;
}

bool DeleteDirectoryTreeAtReboot(const QString &directory)
{
    // Hidden folders are listed too, as one left behind would keep its parent from being empty.
    // For "/t" holding "/t/a/b" the order scheduled is "/t/a/b", "/t/a", "/t".
    const QFileInfoList subfolders = QDir(directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &subfolder : subfolders) {
        // A linked folder is removed as the link; what it points to is never scheduled.
        if (subfolder.isSymLink())
            DeleteAtReboot(subfolder.absoluteFilePath());
        else
            DeleteDirectoryTreeAtReboot(subfolder.absoluteFilePath());
    }
    return DeleteAtReboot(directory);
}

bool IsFileNotLocked(const wchar_t *path)
{
    ZrWindowsError::setLastError(0);
    if (!path || !*path)
        return false;
    const QString file = QString::fromWCharArray(path);
    const QByteArray name = QFile::encodeName(file);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0) {
        // errno is saved at once, because the QFileInfo calls below may change it.
        const int error = errno;
        // A missing file in an existing folder is not locked; a missing folder is an error.
        return error == ENOENT && QFileInfo(QFileInfo(file).absolutePath()).isDir();
    }
    if (!S_ISREG(status.st_mode) || heldByAnyProcess(file))
        return false;
    // Opened without O_CREAT or O_TRUNC, so the test neither makes a file nor changes its content.
    const int descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

QList<int> FindIllegalPathCharacters(const QString &path)
{
    static const QString forbidden = QStringLiteral("\"<>?|~");
    QList<int> positions;
    for (int i = 0; i < path.size(); ++i) {
        // For "a<é" the result is 1 and 2, as é is 0xE9. A character outside the basic plane takes
        // two code units and so adds two positions.
        const ushort code = path[i].unicode();
        if (code < 0x20 || code >= 0x7F || forbidden.contains(path[i]))
            positions.append(i);
    }
    return positions;
}

std::variant<QByteArray, QFileDevice::FileError> ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.error();
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before a failure, so without this second check a shortened
    // content would pass as the whole file.
    if (file.error() != QFileDevice::NoError)
        return file.error();
    return bytes;
}

QFileDevice::FileError WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    // The new content goes to a temporary file beside the target, which replaces it only when
    // every byte is on disk: a failed write never destroys the old file.
    const QFileInfo info(path);
    // For a link the file it leads to is replaced, so the link itself stays in place.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray temporary =
        QFile::encodeName(target) + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // With exclusive set, a file already at the random name makes the call fail instead of being
    // removed. The temporary file sits in the target's folder, so the rename stays within one file
    // system.
    switch (ZrWriteSyncedFile(temporary, bytes, QFile::encodeName(target), true)) {
    case ZrSyncedWriteResult::OpenFailed:
        return QFileDevice::OpenError;
    case ZrSyncedWriteResult::WriteFailed:
        return QFileDevice::WriteError;
    case ZrSyncedWriteResult::Written:
        break;
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        ::unlink(temporary.constData());
        return QFileDevice::RenameError;
    }
    return QFileDevice::NoError;
}

// A folder the system does not know gives an empty string, here and in the QString form built on
// this.
std::wstring SpecialFolderPathW(int csidl)
{
    const std::optional<QString> folder = ZrSystemInfo::specialFolder(csidl);
    return folder ? folder->toStdWString() : std::wstring();
}

QString SpecialFolderPath(int csidl)
{
    return QString::fromStdWString(SpecialFolderPathW(csidl));
}
