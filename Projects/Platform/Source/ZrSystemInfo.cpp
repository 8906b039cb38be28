/*
 * Answers questions about the running process, its user and the host from the environment, the
 * account database, /proc and the registry store. A failed name or path lookup returns an empty
 * optional and leaves its reason in the last error, set where the failure happened, so a caller
 * can pass the empty result on as it is. Paths are built in layers: the home folder, then the XDG
 * folders, then the shell folders and the run-time folder. Finding a shell folder creates nothing,
 * while the run-time folder is created and checked before it is returned. The set of warnings
 * already given is the one state kept between calls.
 */
#include "ZrSystemInfo.h"

#include "ZrRegistryStore.h"
#include "ZrWindowsError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Shell folder numbers that have a Linux place.
enum Csidl : int {
    Desktop = 0x0000,
    Programs = 0x0002,
    Personal = 0x0005,
    DesktopDirectory = 0x0010,
    CommonPrograms = 0x0017,
    CommonDesktopDirectory = 0x0019,
    AppData = 0x001a,
    LocalAppData = 0x001c,
    CommonAppData = 0x0023,
    ProgramFiles = 0x0026,
    Profile = 0x0028,
    ProgramFilesX86 = 0x002a,
    CommonProgramFiles = 0x002b,
    CommonDocuments = 0x002e,
};

// HOME counts when it holds an absolute path; unset, empty or relative values fall through to the
// account entry of the effective user. The strings of that entry lie in the local buffer, so the
// result is converted before the function returns.
std::optional<QString> homeDirectory()
{
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return QFile::decodeName(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc != 0 || !found || !found->pw_dir) {
        // getpwuid_r returns its error instead of setting errno, and returns 0 with a null result
        // when the user has no entry. The two cases therefore get different codes.
        ZrWindowsError::setLastError(rc != 0 ? ZrWindowsError::fromErrno(rc) : ZrWindowsError::FileNotFound);
        return std::nullopt;
    }
    return QFile::decodeName(found->pw_dir);
}

// An XDG base folder: the variable when it holds an absolute path, else the default below home.
std::optional<QString> xdgFolder(const char *variable, const char *defaultBelowHome)
{
    // A relative value is ignored, as the XDG rules ask. With the variable unset, HOME=/home/u and
    // ".cache" give "/home/u/.cache".
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return QFile::decodeName(value);
    const auto home = homeDirectory();
    if (!home)
        return std::nullopt;
    return *home + QLatin1Char('/') + QLatin1String(defaultBelowHome);
}

QString errnoText(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

// Makes the folder with mode 0700 when missing and answers why it cannot serve as the user's
// private folder; empty when it can. A link is never followed.
QString privateFolderProblem(const QString &folder)
{
    // An existing folder is no error here, because the checks below decide whether it will do. The
    // umask can take bits away from 0700 but not add any.
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot be made: %1").arg(errnoText(errno));
    // The checks run on the opened descriptor, so owner and mode belong to the very folder that
    // was opened, even if the name is replaced meanwhile. O_NOFOLLOW covers the last part of the
    // path; links in the parts above it are still followed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("a link or not a folder");
        return QStringLiteral("cannot be opened: %1").arg(errnoText(errno));
    }
    struct stat info{};
    const int rc = ::fstat(fd, &info);
    // Kept because close may change errno before the message is built.
    const int statErrno = errno;
    ::close(fd);
    if (rc != 0)
        return QStringLiteral("cannot be read: %1").arg(errnoText(statErrno));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("owned by uid %1").arg(info.st_uid);
    // Any permission bit for group or others disqualifies the folder: 0750 & 077 is 050, so it is
    // refused and reported as "mode 0750". The mode of an existing folder is not corrected.
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("open to others (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

// Makes the missing folders of an absolute path, each with mode 0700.
void makePrivatePath(const QString &folder)
{
    // For "/home/u/.cache" this tries "/home", "/home/u" and then the whole path. Results are
    // ignored because existing folders fail with EEXIST, and a real failure shows up when the
    // caller checks the folder made below this one.
    const QByteArray path = QFile::encodeName(folder);
    for (int slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    ::mkdir(path.constData(), 0700);
}

// Each warning is given once per process.
void warnOnce(const QString &message)
{
    // The lock covers both the lookup and the insertion, so two threads cannot both give the same
    // warning. The whole text is the key: another folder or another reason warns again.
    static QMutex mutex;
    static QSet<QString> given;
    QMutexLocker locker(&mutex);
    if (given.contains(message))
        return;
    given.insert(message);
    qWarning("%s", qUtf8Printable(message));
}

std::optional<QString> standardLocation(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    // Qt returns an empty path when it cannot determine the location; that becomes a failure so
    // that no caller builds a path from it.
    if (path.isEmpty()) {
        ZrWindowsError::setLastError(ZrWindowsError::FileNotFound);
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<QString> ZrSystemInfo::userName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (rc != 0) {
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(rc));
        return std::nullopt;
    }
    if (!found || !found->pw_name) {
        // The lookup itself worked but found no entry, which happens for a bare uid in a
        // container, for example.
        ZrWindowsError::setLastError(1332); // no mapping between account names and security IDs
        return std::nullopt;
    }
    return QString::fromLocal8Bit(found->pw_name);
}

std::optional<QString> ZrSystemInfo::computerName()
{
    // The array is zeroed and gethostname gets one byte less than its size, so the name is
    // terminated even if it was cut. "web.example.org" gives "web".
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
        return std::nullopt;
    }
    const QString host = QString::fromLocal8Bit(name);
    return host.section(QLatin1Char('.'), 0, 0);
}

std::optional<QString> ZrSystemInfo::programPath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
            return std::nullopt;
        }
        // readlink neither terminates the text nor reports that it was cut. A result that fills
        // the whole buffer may be incomplete, so it is read again with twice the room; a shorter
        // one is complete.
        if (static_cast<size_t>(length) < buffer.size())
            return QFile::decodeName(QByteArray(buffer.data(), static_cast<int>(length)));
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<QString> ZrSystemInfo::programDirectory()
{
    const auto path = programPath();
    if (!path)
        return std::nullopt;
    // "/opt/app/tool" gives "/opt/app". For "/tool" the slash is at 0, and the root is returned
    // instead of an empty string.
    const int slash = path->lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path->left(slash);
}

QStringList ZrSystemInfo::commandLineArguments()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly)) {
        ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
        return {};
    }
    QByteArray data = file.readAll();
    // Each argument ends with a zero byte, so just the last one is removed before splitting.
    // "tool\0a\0" gives "tool" and "a", while "tool\0\0" keeps its empty last argument.
    if (data.endsWith('\0'))
        data.chop(1);
    QStringList arguments;
    // Splitting empty data would yield one empty argument instead of none.
    if (data.isEmpty())
        return arguments;
    for (const QByteArray &argument : data.split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    return arguments;
}

std::optional<QString> ZrSystemInfo::specialFolder(int csidl)
{
    // Under a platform state root (a test or a sandbox) every folder lies below it, the user's
    // home being users/<euid>, so such a run never touches the machine's own folders.
    const QByteArray rootValue = qgetenv("ZR_PLATFORM_ROOT");
    const bool sandbox = !rootValue.isEmpty();
    const QString root = sandbox ? QDir::cleanPath(QFile::decodeName(rootValue)) : QString();
    // The lambdas pass an empty optional through. homeDirectory has set the last error by then, so
    // the cases below need not do so.
    const auto home = [&]() -> std::optional<QString> {
        if (sandbox)
            return root + QStringLiteral("/users/") + QString::number(::geteuid());
        return homeDirectory();
    };
    const auto below = [](const std::optional<QString> &folder, const char *relative) -> std::optional<QString> {
        if (!folder)
            return std::nullopt;
        return *folder + QLatin1Char('/') + QLatin1String(relative);
    };
    // XDG_DATA_HOME is not consulted under a state root, since it could lead out of that root.
    const auto userData = [&]() {
        return sandbox ? below(home(), ".local/share") : xdgFolder("XDG_DATA_HOME", ".local/share");
    };

    switch (csidl) {
    case Desktop:
    case DesktopDirectory:
        return sandbox ? below(home(), "Desktop") : standardLocation(QStandardPaths::DesktopLocation);
    case CommonDesktopDirectory:
        // Linux has no desktop shared by all users.
        return sandbox ? root + QStringLiteral("/Desktop") : standardLocation(QStandardPaths::DesktopLocation);
    case Personal:
        return sandbox ? below(home(), "Documents") : standardLocation(QStandardPaths::DocumentsLocation);
    case Profile:
        return home();
    // Roaming and local data share one folder, so a file name used in both refers to the same
    // file.
    case AppData:
    case LocalAppData:
        return userData();
    case Programs:
        return below(userData(), "applications");
    case CommonPrograms:
        return sandbox ? root + QStringLiteral("/Start Menu/Programs") : QStringLiteral("/usr/local/share/applications");
    case CommonAppData:
        return sandbox ? root + QStringLiteral("/ProgramData") : QStringLiteral("/var/lib");
    case CommonDocuments:
        return sandbox ? root + QStringLiteral("/Documents") : QStringLiteral("/var/lib");
    case ProgramFiles:
    case ProgramFilesX86:
    case CommonProgramFiles:
        return sandbox ? root + QStringLiteral("/opt") : QStringLiteral("/opt");
    default:
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return std::nullopt;
    }
}

// Tries the run-time or temporary folder first and the user's cache folder second, putting both
// through privateFolderProblem. The name is appended unchecked, so the caller must keep ':' and
// path separators out of it.
std::optional<QString> ZrSystemInfo::privateRuntimeFolder(const QString &name)
{
    // Local IPC tickets are split at ':', so no folder may hold one.
    const QChar colon = QLatin1Char(':');
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    QString folder;
    if (runtime.startsWith(QLatin1Char('/')) && !runtime.contains(colon)) {
        // The run-time folder already belongs to one user, so the name needs no uid here. The
        // temporary folder is shared, and there the effective uid keeps users apart, as in
        // "/tmp/name-1000".
        folder = QDir::cleanPath(runtime) + QLatin1Char('/') + name;
    } else {
        const QString temporary = QDir::tempPath().contains(colon) ? QStringLiteral("/tmp") : QDir::tempPath();
        folder = temporary + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::geteuid());
    }
    const QString problem = privateFolderProblem(folder);
    if (problem.isEmpty())
        return folder;

    // Another user may have made the name in the shared folder first; nobody else can make one in
    // the user's own cache folder.
    const auto cache = xdgFolder("XDG_CACHE_HOME", ".cache");
    QString fallback;
    // This reason stays when xdgFolder finds no folder at all; the branches below replace it.
    QString fallbackProblem = QStringLiteral("no cache folder");
    if (cache && !cache->contains(colon)) {
        // The parents must exist first, because privateFolderProblem makes just the last folder of
        // its path.
        makePrivatePath(QDir::cleanPath(*cache));
        fallback = QDir::cleanPath(*cache) + QLatin1Char('/') + name;
        fallbackProblem = privateFolderProblem(fallback);
    } else if (cache) {
        fallbackProblem = QStringLiteral("the cache folder holds ':'");
    }
    if (fallbackProblem.isEmpty()) {
        warnOnce(QStringLiteral("ZrSystemInfo::privateRuntimeFolder: the folder is not private to this user, using "
                                "another. Folder: %1, Reason: %2, Instead: %3")
                     .arg(folder, problem, fallback));
        return fallback;
    }
    warnOnce(QStringLiteral("ZrSystemInfo::privateRuntimeFolder: no private folder for this user. Folder: %1, "
                            "Reason: %2, Fallback: %3, Reason: %4")
                 .arg(folder, problem, fallback, fallbackProblem));
    // Replaces any code left by the search for the home folder, so callers see the same error
    // whichever step failed.
    ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
    return std::nullopt;
}

namespace {

// Reads one string value from the registry store and parses it as a decimal number. A missing key
// or value, another value type, text that is no number, and 0 all give the fallback, so callers
// need no error path.
unsigned int codePage(const char *valueName, unsigned int fallback)
{
    ZrRegistryStore::Key key = 0;
    if (ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine,
                                 QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage"), 0,
                                 ZrRegistryStore::QueryValue, &key)
        != 0)
        return fallback;
    uint32_t type = 0;
    QByteArray data;
    const uint32_t error = ZrRegistryStore::queryValue(key, QString::fromLatin1(valueName), &type, &data);
    // Closed before the result is examined, so every return below leaves no key open.
    ZrRegistryStore::closeKey(key);
    if (error != 0 || (type != ZrRegistryStore::String && type != ZrRegistryStore::ExpandString))
        return fallback;
    // UTF-16LE with its terminator, as Windows stores strings.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2);
    // The stored size includes the terminator: "1252" takes 10 bytes, which gives 5 characters
    // with the zero at index 4. Left in place, it would make toUInt fail.
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    bool ok = false;
    const unsigned int value = text.trimmed().toUInt(&ok);
    return ok && value != 0 ? value : fallback;
}

} // namespace

namespace ZrSystemInfo {

unsigned int ansiCodePage()
{
    return codePage("ACP", 1252);
}

unsigned int oemCodePage()
{
    return codePage("OEMCP", 850);
}

} // namespace ZrSystemInfo
