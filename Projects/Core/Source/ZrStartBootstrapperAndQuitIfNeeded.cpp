#include "ZrStartBootstrapperAndQuitIfNeeded.h"

#include "ZrIRegistry.h"
#include "ZrLockfile.h"
#include "ZrLogger.h"
#include "ZrProcessTable.h"
#include "ZrRegistry.h"
#include "ZrRegistryStore.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrBootstraplib", __FILE__);

namespace fs = std::filesystem;

namespace {

const QString kUninstallKey
    = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
const QString kWorkstationLocalPath = QStringLiteral("WorkstationLocalPath");
const QString kServerShare = QStringLiteral("ServerShare");
const QString kVersionGuid = QStringLiteral("VersionGUID");
const QString kProductIni = QStringLiteral("CorvellaRoradi.ini");
const QString kFileList = QStringLiteral("bootstrapperfiles.dat");
const QString kBootstrapProgram = QStringLiteral("CorvellaBootstrap");

// What the bootstrap program needs to run from the copy; Qt and the C++ run time come from
// the system.
const QStringList kBuiltInFiles = {
    kBootstrapProgram,
    QStringLiteral("libZrLogger.so"),
    QStringLiteral("libZrOS.so"),
    QStringLiteral("libZrPlatform.so"),
};

// How long a copy waits for another process that holds the lock of the same copy.
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 100;

const uint32_t kErrorFileNotFound = 2;

fs::path toPath(const QString &text)
{
    return fs::path(QFile::encodeName(text).toStdString());
}

QString fromPath(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

[[noreturn]] void throwFileSystemError(const char *operation, const fs::path &path,
                                       const std::error_code &error)
{
    throw fs::filesystem_error(operation, path, error);
}

// The lines of a UTF-8 text file without their line ends; empty when it cannot be opened.
QStringList readLines(const QString &path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line))
        lines.append(line);
    return lines;
}

// An entry of the file list with "/" as its only separator. Entries that could name a file
// outside the server share or the copy (absolute, with a drive, or with "..") are refused.
QString checkedEntry(const QString &entry)
{
    QString relative = entry;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const bool escapes = relative.startsWith(QLatin1Char('/')) || drive.match(relative).hasMatch()
        || relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (escapes)
        throw std::runtime_error(QStringLiteral("file list entry refused: \"%1\"")
                                     .arg(ZrLogger::escapeNonPrintable(entry))
                                     .toStdString());
    return relative;
}

// The user's own folder below the system's temporary folder; a folder of that name that is a
// link, another user's or open to others is refused.
fs::path privateTempDirectory()
{
    const fs::path temp = fs::temp_directory_path(); // throws "temp_directory_path"
    const uid_t uid = ::geteuid();
    const fs::path folder = temp / ("zr-bootstrap-" + std::to_string(uid));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throwFileSystemError("create_directory", folder,
                             std::error_code(errno, std::generic_category()));
    struct stat info
    {
    };
    if (::lstat(folder.c_str(), &info) != 0)
        throwFileSystemError("create_directory", folder,
                             std::error_code(errno, std::generic_category()));
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0)
        throwFileSystemError("create_directory", folder,
                             std::make_error_code(std::errc::permission_denied));
    return folder;
}

// Removes the folder with its content unless a process still uses a file in it (a bootstrap
// program started from it earlier), as the system refuses that where files in use are locked.
void removeUnlessInUse(const fs::path &folder)
{
    std::error_code error;
    const bool exists = fs::exists(folder, error);
    if (error)
        throwFileSystemError("exists", folder, error);
    if (!exists)
        return;
    QStringList files;
    QDirIterator it(fromPath(folder), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    if (!ZrProcessTable::processesHoldingFiles(files).isEmpty())
        throwFileSystemError("remove_all", folder,
                             std::make_error_code(std::errc::device_or_resource_busy));
    if (fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1))
        throwFileSystemError("remove_all", folder, error);
}

// Closes a key of the registry store when the run ends.
class RegistryKey
{
public:
    RegistryKey() = default;
    ~RegistryKey()
    {
        if (m_key)
            ZrRegistryStore::closeKey(m_key);
    }
    RegistryKey(const RegistryKey &) = delete;
    RegistryKey &operator=(const RegistryKey &) = delete;

    uint32_t open(ZrRegistryStore::Key parent, const QString &path)
    {
        return ZrRegistryStore::openKey(parent, path, 0, ZrRegistryStore::KeyRead, &m_key);
    }
    ZrRegistryStore::Key handle() const { return m_key; }

    QStringList subKeys() const
    {
        QStringList names;
        QString name;
        for (uint32_t index = 0; ZrRegistryStore::enumKey(m_key, index, &name) == 0; ++index)
            names.append(name);
        return names;
    }

    QStringList valueNames() const
    {
        QStringList names;
        QString name;
        for (uint32_t index = 0;
             ZrRegistryStore::enumValue(m_key, index, &name, nullptr, nullptr) == 0; ++index)
            names.append(name);
        return names;
    }

private:
    ZrRegistryStore::Key m_key = 0;
};

QUuid versionGuid(const QString &iniPath)
{
    const QSettings ini(iniPath, QSettings::IniFormat);
    return QUuid(ini.value(kVersionGuid).toString());
}

class Impl
{
public:
    Impl();

    bool hasInstallation() const { return !keyName.isNull(); }
    void removeTempCopy();
    bool updateRequired() const;
    std::unique_ptr<ZrOS::ZrLockfile> waitForLock() const;
    void copyFilesToTemp();
    bool startBootstrapperFromTemp();

private:
    QString keyName;
    std::unique_ptr<RegistryKey> uninstallSettings;
    QString serverShare;
    QString workstationLocalPath;
    QUuid localVersionGuid;
    QUuid serverVersionGuid;
    fs::path serverShareDir;
    fs::path workstationLocalDir;
    fs::path tempCopyDir;
    fs::path lockFilePath;
};

Impl::Impl()
{
    auto uninstall = std::make_unique<RegistryKey>();
    const uint32_t opened = uninstall->open(ZrRegistryStore::LocalMachine, kUninstallKey);
    if (opened == kErrorFileNotFound)
        return; // nothing installed
    if (opened != 0)
        throw std::runtime_error("opening registry failed");

    static const QRegularExpression installationName(QRegularExpression::anchoredPattern(
        QStringLiteral("Corvella Roradi(-[0-9]+)?|CorvellaRoradi\\.org(-[0-9]+)?")));
    const QDir programParent(QFileInfo(QCoreApplication::applicationDirPath()).absolutePath());
    QString matched;
    QString localPath;
    for (const QString &name : uninstall->subKeys()) {
        if (!installationName.match(name).hasMatch())
            continue;
        RegistryKey entry;
        if (entry.open(uninstall->handle(), name) != 0)
            continue;
        const QStringList values = entry.valueNames();
        if (!values.contains(kWorkstationLocalPath) || !values.contains(kServerShare))
            continue;
        const QString path = kUninstallKey + QLatin1Char('\\') + name;
        const QString root = ZrRegistry::readString(
            path, kWorkstationLocalPath, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
        if (root.isEmpty() || QDir(root) != programParent) // QDir("") would be the working folder
            continue;
        matched = name;
        localPath = root;
        break;
    }
    if (matched.isNull())
        return;

    keyName = matched;
    workstationLocalPath = localPath;
    serverShare = ZrRegistry::readString(kUninstallKey + QLatin1Char('\\') + matched, kServerShare,
                                         ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    serverShareDir = toPath(serverShare);
    workstationLocalDir = toPath(workstationLocalPath);

    serverVersionGuid = versionGuid(fromPath(serverShareDir / kProductIni.toStdString()));
    localVersionGuid
        = versionGuid(fromPath(workstationLocalDir / "Program" / kProductIni.toStdString()));

    const QString copyName = serverVersionGuid.toString(QUuid::WithoutBraces) + keyName;
    tempCopyDir = privateTempDirectory() / toPath(copyName);
    lockFilePath = tempCopyDir;
    lockFilePath += ".lock";

    uninstallSettings = std::move(uninstall);
}

void Impl::removeTempCopy()
{
    const ZrOS::ZrLockfile lock(lockFilePath);
    if (!lock.locked())
        return; // another process works on the copy
    removeUnlessInUse(tempCopyDir);
}

bool Impl::updateRequired() const
{
    return !keyName.isNull() && !serverVersionGuid.isNull()
        && serverVersionGuid != localVersionGuid;
}

// Waits a little for another process that holds the lock; null when it keeps it.
std::unique_ptr<ZrOS::ZrLockfile> Impl::waitForLock() const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        auto lock = std::make_unique<ZrOS::ZrLockfile>(lockFilePath);
        if (lock->locked())
            return lock;
        // Only a holder is worth waiting for; other failures were logged by the lock.
        if (ZrWindowsError::getLastError() != ZrWindowsError::FileExists
            || clock.elapsed() >= kLockWaitMs)
            return nullptr;
        lock.reset();
        QThread::msleep(kLockPollMs);
    }
}

// Runs with the copy's lock held (waitForLock).
void Impl::copyFilesToTemp()
{
    QStringList entries = readLines(fromPath(serverShareDir / kFileList.toStdString()));
    if (entries.isEmpty())
        entries = kBuiltInFiles;
    QStringList relative;
    for (const QString &entry : entries)
        relative.append(checkedEntry(entry));

    // Whatever lies there was not copied by this process: start from an empty folder.
    removeUnlessInUse(tempCopyDir);
    std::error_code error;
    if (!fs::create_directories(tempCopyDir, error) && error)
        throwFileSystemError("create_directories", tempCopyDir, error);
    for (const QString &entry : relative) {
        const fs::path name = toPath(entry);
        const fs::path source = serverShareDir / name;
        const fs::path target = tempCopyDir / name;
        if (!fs::create_directories(target.parent_path(), error) && error)
            throwFileSystemError("create_directories", target.parent_path(), error);
        const bool copied
            = fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
        if (error)
            throw fs::filesystem_error("copy_file", source, target, error);
        if (!copied)
            throw std::runtime_error("copy failed");
    }
}

// Runs with the copy's lock held, so the program started is the one this process copied.
bool Impl::startBootstrapperFromTemp()
{
    const QString program = fromPath(tempCopyDir / kBootstrapProgram.toStdString());
    QStringList arguments = {QStringLiteral("-id"), keyName, QStringLiteral("-appPath")};
    const QStringList own = QCoreApplication::arguments();
    const QString self = QCoreApplication::applicationFilePath();
    if (own.isEmpty() || own.first() != self)
        arguments.append(self);
    arguments.append(own);
    if (QProcess::startDetached(program, arguments))
        return true;
    s_logger.log(ZrLogger::Critical, "Impl::startBootstrapperFromTemp", __LINE__,
                 QStringLiteral("faild to start bootstrap: path=\"%1\", id=\"%2\"")
                     .arg(ZrLogger::escapeNonPrintable(program), keyName));
    return false;
}

} // namespace

bool startBootstrapperAndQuitIfNeeded()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    try {
        Impl impl;
        if (!impl.hasInstallation())
            return false;
        impl.removeTempCopy();
        if (!impl.updateRequired())
            return false;
        // The copy and the start happen under the lock; another process that keeps it is
        // waited for a while, then nothing is started.
        const std::unique_ptr<ZrOS::ZrLockfile> lock = impl.waitForLock();
        if (!lock)
            return false;
        impl.copyFilesToTemp();
        if (!impl.startBootstrapperFromTemp())
            return false;
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    } catch (const std::exception &exception) {
        s_logger.log(
            ZrLogger::Critical, "startBootstrapperAndQuitIfNeeded", __LINE__,
            QStringLiteral("startBootstrapperAndQuitIfNeeded exited with exception: \"%1\"")
                .arg(QString::fromLatin1(exception.what())));
        return false;
    }
}
