#include "ZrSystemInfo.h"

#include "ZrWindowsError.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <pwd.h>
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
    AppData = 0x001a,
    LocalAppData = 0x001c,
    CommonAppData = 0x0023,
    ProgramFiles = 0x0026,
    Profile = 0x0028,
    ProgramFilesX86 = 0x002a,
    CommonProgramFiles = 0x002b,
    CommonDocuments = 0x002e,
};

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
        ZrWindowsError::setLastError(rc != 0 ? ZrWindowsError::fromErrno(rc) : ZrWindowsError::FileNotFound);
        return std::nullopt;
    }
    return QFile::decodeName(found->pw_dir);
}

// An XDG base folder: the variable when it holds an absolute path, else the default below home.
std::optional<QString> xdgFolder(const char *variable, const char *defaultBelowHome)
{
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return QFile::decodeName(value);
    const auto home = homeDirectory();
    if (!home)
        return std::nullopt;
    return *home + QLatin1Char('/') + QLatin1String(defaultBelowHome);
}

std::optional<QString> standardLocation(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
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
        ZrWindowsError::setLastError(1332); // no mapping between account names and security IDs
        return std::nullopt;
    }
    return QString::fromLocal8Bit(found->pw_name);
}

std::optional<QString> ZrSystemInfo::computerName()
{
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
    if (data.endsWith('\0'))
        data.chop(1);
    QStringList arguments;
    if (data.isEmpty())
        return arguments;
    for (const QByteArray &argument : data.split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    return arguments;
}

std::optional<QString> ZrSystemInfo::specialFolder(int csidl)
{
    switch (csidl) {
    case Desktop:
    case DesktopDirectory:
        return standardLocation(QStandardPaths::DesktopLocation);
    case Personal:
        return standardLocation(QStandardPaths::DocumentsLocation);
    case Profile:
        return homeDirectory();
    case AppData:
    case LocalAppData:
        return xdgFolder("XDG_DATA_HOME", ".local/share");
    case Programs: {
        const auto data = xdgFolder("XDG_DATA_HOME", ".local/share");
        if (!data)
            return std::nullopt;
        return *data + QStringLiteral("/applications");
    }
    case CommonPrograms:
        return QStringLiteral("/usr/local/share/applications");
    case CommonAppData:
    case CommonDocuments:
        return QStringLiteral("/var/lib");
    case ProgramFiles:
    case ProgramFilesX86:
    case CommonProgramFiles:
        return QStringLiteral("/opt");
    default:
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return std::nullopt;
    }
}
