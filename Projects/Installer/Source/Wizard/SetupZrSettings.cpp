/*
 * Holds the choices and derived values of a setup run and finds the installations already present.
 * The uninstall entries of the registry are scanned by name, read into records and accepted
 * according to the setup type. For a fresh installation the defaults follow from that scan:
 * calcSuffix looks for the first number at which folders, shares and services are all unused, and
 * paths, share names, the Firebird instance and the find server ports are built from it. Since
 * these values depend on each other, folders and installations have to be known before the suffix,
 * and the suffix before the names. Messages pass through addMessage, which also counts the errors.
 */
#include "SetupZrSettings.h"

#include "ZrCommandLine.h"
#include "ZrCoreApplication.h"
#include "ZrFirebirdConf.h"
#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrIniDocument.h"
#include "ZrLogger.h"
#include "ZrNetworkShares.h"
#include "ZrOS.h"
#include "ZrRegistryReader.h"
#include "ZrRuntimeFiles.h"
#include "ZrServiceUtilities.h"
#include "ZrSettingsBuffer.h"
#include "ZrSystemInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Shell folder numbers.
constexpr int CsidlDesktopDirectory = 0x10;
constexpr int CsidlCommonPrograms = 0x17;
constexpr int CsidlCommonDesktopDirectory = 0x19;
constexpr int CsidlProgramFiles = 0x26;
constexpr int CsidlCommonDocuments = 0x2e;

const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// PATH as the program started with it; the Firebird folder goes in front of this.
const std::optional<QByteArray> s_startPath =
    qEnvironmentVariableIsSet("PATH") ? std::optional<QByteArray>(qgetenv("PATH")) : std::nullopt;

// The command line of the running application object, else of the process.
const ZrICommandLine &commandLine()
{
    // The fallback is built once, at the first call without an application object, and lives until
    // the process ends, so the returned reference stays valid.
    if (ZrCoreApplication *application = ZrCoreApplication::instance())
        return *application->commandLine();
    static const ZrCommandLine fallback(QCoreApplication::arguments(), ZrCommandLine::SlashSyntax);
    return fallback;
}

// A missing parameter and one without a value both give an empty text; hasParameter is needed to
// tell them apart.
QString parameterValue(const QString &name)
{
    ZrString value;
    if (!commandLine().parameterValue(ZrString(name), value))
        return QString();
    return QString(value);
}

// A value read as text, as the registry gives it: numbers in decimal, anything else empty.
QString valueText(const ZrRegistryValue *value)
{
    if (!value)
        return QString();
    // A stored number 7 becomes "7", so a caller can use toInt() no matter whether the entry was
    // written as a number or as text.
    return std::visit(
        [](const auto &data) -> QString {
            using T = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<T, std::wstring>)
                return QString::fromStdWString(data);
            else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>)
                return QString::number(data);
            else
                return QString();
        },
        *value);
}

// Value names compare without regard to case, as the registry's do.
QString readString(ZrRegistryKey &key, const QString &name)
{
    const std::wstring wide = name.toStdWString();
    // The exact spelling is tried first and wins if two names differ only in case; the slower scan
    // runs only when it is missing.
    if (const ZrRegistryValue *exact = key.value(wide))
        return valueText(exact);
    for (const auto &entry : key.values()) {
        if (QString::fromStdWString(entry.first).compare(name, Qt::CaseInsensitive) == 0)
            return valueText(&entry.second);
    }
    return QString();
}

// The pointer can be empty; callers test it and treat an empty one as a key that is not there.
std::unique_ptr<ZrRegistryKey> openMachineKey(const QString &path)
{
    return openRegistryKey(ZrRegistryStore::LocalMachine, path.toStdWString().c_str(), ZrRegistryStore::KeyRead);
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

bool pathExists(const QString &path)
{
    return PathExistsW(path.toStdWString().c_str());
}

bool shareExists(const QString &name)
{
    return ShareExists(name.toStdWString().c_str());
}

} // namespace

bool isServiceSuffixUsed(const QStringList &serviceNames, const QString &suffix)
{
    static const char *const bases[] = {"CorvellaFindServer",  "CorvellaFulltextSearch",    "CorvellaFulltextSearchTest",
                                        "CorvellaBackend",     "CorvellaBackendTest",       "CorvellaTextControlServer",
                                        "CorvellaMailAgent"};
    // One hit is enough: suffix "_1" is taken as soon as "CorvellaBackend_1" exists. An empty
    // suffix checks the bare names, which stand for the first installation.
    for (const char *base : bases) {
        if (serviceNames.contains(QLatin1String(base) + suffix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

namespace Setup {

// Members are initialised in the order of their declaration, so the product name and version have
// to be declared before the members built from them.
ZrSettings::ZrSettings(ZrSetupType setupType)
    : m_productName(QStringLiteral("Corvella Roradi"))
    , m_alternativeProductName(QStringLiteral("CorvellaRoradi.org"))
    , m_productVersion(QStringLiteral("%1.%2").arg(7).arg(4))
    , m_productNameAndVersion(m_productName + QLatin1Char(' ') + m_productVersion)
    , m_applicationName(m_productName)
    , m_mailAgentName(QStringLiteral("CorvellaMailAgent"))
    , m_findServerName(QStringLiteral("CorvellaFulltextSearch"))
    , m_findServerTestName(QStringLiteral("CorvellaFulltextSearchTest"))
    , m_mobileAgentName(QStringLiteral("CorvellaMobileAgent"))
    , m_backendAgentName(QStringLiteral("CorvellaBackend"))
    , m_backendTestAgentName(QStringLiteral("CorvellaBackendTest"))
    , m_textControlServerName(QStringLiteral("CorvellaTextControlServer"))
    , m_databaseHost(QStringLiteral("127.0.0.1"))
    , m_setupType(setupType)
    , m_uninstallerName(QStringLiteral("WorkstationUninstall"))
{
    // Must be known before the switch, because initFoldersAndInstallations picks the base folders
    // by it.
    m_testOrDemoServer = commandLine().hasParameter(ZrString(QStringLiteral("TestServer")))
                         || commandLine().hasParameter(ZrString(QStringLiteral("DemoServer")));
    // The types differ in how much they need. Working on an existing installation takes only the
    // list of installations, a workstation setup also needs free names, and a fresh installation
    // needs the computer name and ports on top.
    switch (setupType) {
    case stInstall:
        initDefaults();
        break;
    case stUninstall:
    case stUpdate:
    case stUpgrade:
    case stWorkstationUninstall:
        initFoldersAndInstallations();
        break;
    case stWorkstationsInstall:
        initFoldersAndInstallations();
        calcSuffix();
        break;
    case stWorkstationUpdate:
    case stUnknownType:
        break;
    }
    connect(&m_errorHandler, &ZrErrorHandler::writeLogFile, this, &ZrSettings::triggerWriteLog);
    connect(&m_errorHandler, &ZrErrorHandler::abortInstallation, this, &ZrSettings::abortInstall);
}

ZrSettings::~ZrSettings() = default;

// The order counts: calcSuffix tests names inside the folders and against the installations that
// the first call loads.
void ZrSettings::initDefaults()
{
    initFoldersAndInstallations();
    calcSuffix();
    loadComputerName();
    calcFirebirdPorts();
}

void ZrSettings::initFoldersAndInstallations()
{
    m_commonDesktopPath = SpecialFolderPath(CsidlCommonDesktopDirectory);
    m_userDesktopPath = SpecialFolderPath(CsidlDesktopDirectory);
    m_startMenuPath = SpecialFolderPath(CsidlCommonPrograms);
    // The parameter's value replaces both base folders, so a test or demo server stays within one
    // folder. TestServer is asked before DemoServer; if neither has a value, both folders keep
    // what they had.
    if (m_testOrDemoServer) {
        QString base = parameterValue(QStringLiteral("TestServer"));
        if (base.isEmpty())
            base = parameterValue(QStringLiteral("DemoServer"));
        if (!base.isEmpty()) {
            m_programFilesPath = base;
            m_commonDocumentsPath = base;
        }
    } else {
        m_commonDocumentsPath = SpecialFolderPath(CsidlCommonDocuments);
        m_programFilesPath = SpecialFolderPath(CsidlProgramFiles);
    }
    // Entries of 7.2 must also pass the check of the program's own version, entries of 7.3 need no
    // such check. The counts are not used here; the result is what gets added to m_installations.
    searchInstallations(QStringLiteral("7.2"), true, true,
                        [this](ZrRegistryKey &key) { return upgradableProgramFilter(key); });
    searchInstallations(QStringLiteral("7.3"), true, true, {});
}

// An upgrade takes its paths and names from the installation the user picks, so defaults from
// another setup type are wiped rather than calculated. The other types get the full defaults.
void ZrSettings::setSetupType(ZrSetupType type)
{
    m_setupType = type;
    if (type != stUpgrade) {
        initDefaults();
        return;
    }
    m_programPath.clear();
    m_appDataPath.clear();
    m_databasePath.clear();
    m_programShareName.clear();
    m_appDataShareName.clear();
    m_computerName.clear();
    m_firebirdPath.clear();
    // With this set, calcFirebirdPorts looks for free ports instead of reading them from an
    // existing server.
    m_installFirebird = true;
    m_firebirdPort = 0;
    m_firebirdEventPort = 0;
    // searchInstallations only appends, so entries accepted under the previous setup type have to
    // go first.
    m_installations.clear();
    searchInstallations(QStringLiteral("7.2"), true, false,
                        [this](ZrRegistryKey &key) { return upgradableProgramFilter(key); });
    searchInstallations(QStringLiteral("7.3"), true, false, {});
}

// The two flags are kept opposite: a server that is not to be installed counts as present.
void ZrSettings::setInstallFirebird(bool install)
{
    m_installFirebird = install;
    m_firebirdInstalled = !install;
}

// Switching off clears the share names. Switching on does not bring them back; calcSuffix sets
// them again.
void ZrSettings::setCreateShares(bool create)
{
    m_createShares = create;
    if (!create) {
        m_programShareName.clear();
        m_appDataShareName.clear();
    }
}

// Turns "Corvella Roradi" into "CorvellaRoradi", the base of the Firebird instance name.
QString ZrSettings::productNameWithoutSpaces() const
{
    return m_productName.trimmed().remove(QLatin1Char(' '));
}

// Number 0 is the first installation and has no suffix; 2 gives "-2" here and "_2" in
// underscoreSuffix.
QString ZrSettings::dashSuffix() const
{
    return m_suffix == 0 ? QString() : QStringLiteral("-%1").arg(m_suffix);
}

QString ZrSettings::underscoreSuffix() const
{
    return m_suffix == 0 ? QString() : QStringLiteral("_%1").arg(m_suffix);
}

// For the base "CorvellaRoradi" and number 2 the names are "CorvellaRoradi-2" and
// "CorvellaRoradi.org-2". forceSuffix appends the number even when it is 0, giving "-0".
void ZrSettings::setFirebirdInstanceName(const QString &base, int number, bool forceSuffix)
{
    if (number == 0 && !forceSuffix) {
        m_firebirdInstanceName = base;
        m_alternativeFirebirdInstanceName = m_alternativeProductName;
    } else {
        m_firebirdInstanceName = QStringLiteral("%1-%2").arg(base).arg(number);
        m_alternativeFirebirdInstanceName = QStringLiteral("%1-%2").arg(m_alternativeProductName).arg(number);
    }
}

void ZrSettings::setFindServerName(const QString &name)
{
    qDebug().nospace() << "ZrSettings::setFindServerName(" << name << ")";
    m_findServerName = name;
}

// Moves port up to the first one that can be bound and returns how far it moved: with 3051 and
// 3052 in use, 3051 becomes 3053 and the result is 2. If nothing is free up to 65535, port gets
// its start value back and the result is 0, the same as for a start port that is free.
int ZrSettings::findFreePort(int &port, int exclude)
{
    const int start = port;
    for (;;) {
        // Keeps the port clear of one already chosen for another purpose; callers pass 0 when
        // there is none.
        if (port == exclude)
            ++port;
        // Skipping the excluded port can lead to 65536, which as a quint16 would be 0, and binding
        // to 0 succeeds with an arbitrary port.
        if (port > 65535)
            break;
        QTcpSocket socket;
        const bool bound = socket.bind(QHostAddress::AnyIPv4, quint16(port), QAbstractSocket::DontShareAddress);
        // The port is only probed, not reserved; another program can still take it before the
        // server starts.
        socket.close();
        if (bound)
            return port - start;
        ++port;
        if (port > 65535)
            break;
    }
    port = start;
    return 0;
}

void ZrSettings::calcFirebirdPorts()
{
    m_firebirdPort = 3051;
    m_firebirdEventPort = 3081;
    if (m_installFirebird) {
        // The event port moves along with the server port: if that goes from 3051 to 3053, the
        // search for the event port starts at 3083. The second search leaves out the server port
        // just chosen.
        m_firebirdEventPort += findFreePort(m_firebirdPort, 0);
        findFreePort(m_firebirdEventPort, m_firebirdPort);
    } else {
        // A server that is already there keeps its ports, so they are read from its folder,
        // starting from the two defaults.
        ReadFirebirdPorts(m_firebirdPath, m_firebirdPort, m_firebirdEventPort);
    }
}

void ZrSettings::calcFindServerPorts()
{
    // Version 7.4 with suffix 2 gives 740 + 15000 + 2 = 15742, so installations side by side start
    // from different ports. The test server's search starts one above the port found.
    m_findServerPort = int(m_productVersion.toDouble() * 100.0 + 15000.0 + m_suffix);
    findFreePort(m_findServerPort, 0);
    m_findServerTestPort = m_findServerPort + 1;
    findFreePort(m_findServerTestPort, m_findServerPort);
}

QString ZrSettings::databaseConnectionHost(const QString &host) const
{
    const QString h = host.isEmpty() ? m_databaseHost : host;
    // 3050 is Firebird's default port and can be left out; 0 means that no port is known. Any
    // other port is appended, as in "PC1/3051".
    if (m_firebirdPort == 0 || m_firebirdPort == 3050)
        return h;
    return QStringLiteral("%1/%2").arg(h).arg(m_firebirdPort);
}

void ZrSettings::setProgramPath(const QString &path)
{
    m_programPath = QDir::toNativeSeparators(path);
}

void ZrSettings::setAppDataPath(const QString &path)
{
    m_appDataPath = QDir::toNativeSeparators(path);
}

void ZrSettings::setDatabasePath(const QString &path)
{
    m_databasePath = QDir::toNativeSeparators(path);
}

void ZrSettings::setFirebirdPath(const QString &path)
{
    m_firebirdPath = QDir::toNativeSeparators(path);
}

QString ZrSettings::desktopPath(bool currentUser) const
{
    return currentUser ? m_userDesktopPath : m_commonDesktopPath;
}

QString ZrSettings::backendPath() const
{
    return joinPath(m_programPath, QStringLiteral("Backend"));
}

QString ZrSettings::workstationIniPath() const
{
    return joinPath(m_programPath, QStringLiteral("Workstation.ini"));
}

// Computer PC1 and share CorvellaProgram_2 give \\PC1\CorvellaProgram_2.
QString ZrSettings::programShareUncPath() const
{
    return QStringLiteral("\\\\%1\\%2").arg(m_computerName, m_programShareName);
}

// PATH is always rebuilt from the value at program start, so repeated calls and a change of
// m_installFirebird do not pile up Firebird folders. With a server of our own to install, both
// variables go back to a state without any Firebird folder in front.
void ZrSettings::setFirebirdEnvironment()
{
    if (m_installFirebird) {
        qunsetenv("FIREBIRD");
        if (s_startPath)
            qputenv("PATH", *s_startPath);
        else
            qunsetenv("PATH");
        return;
    }
    qputenv("FIREBIRD", QFile::encodeName(m_firebirdPath));
    QByteArray path = QFile::encodeName(joinPath(m_firebirdPath, QStringLiteral("bin")));
    // An empty start value is not appended: a trailing colon in PATH would add the current
    // directory to the search.
    if (s_startPath && !s_startPath->isEmpty())
        path += ':' + *s_startPath;
    qputenv("PATH", path);
}

// On failure the name is empty and the result false, so a name from an earlier call does not
// linger.
bool ZrSettings::loadComputerName()
{
    const std::optional<QString> name = ZrSystemInfo::computerName();
    m_computerName = name.value_or(QString());
    return name.has_value();
}

void ZrSettings::loadInstallerIni()
{
    // The file sits beside the program and shares its base name: setup.exe reads setup.ini.
    const QString path = QDir::cleanPath(
        QStringLiteral("%1/%2.ini")
            .arg(QCoreApplication::applicationDirPath(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ZrSettingsBuffer buffer;
    // Without entries in the section, or without the file, start project and application type stay
    // as they are.
    if (buffer.read(QString::fromLatin1(file.readAll()), QStringLiteral("[GlobalSettings]")) == 0)
        return;
    m_startProject = buffer.value(QStringLiteral("StartProject"), QString()).toString();
    bool ok = false;
    const int appType = buffer.value(QStringLiteral("AppType"), QString()).toString().toInt(&ok);
    m_appType = ok ? appType : 0;
}

void ZrSettings::loadWorkstationIni(const ZrInstallationInfo &installation)
{
    // The program path has to be set first, because workstationIniPath() is built from it.
    m_selectedInstallation = installation;
    setProgramPath(installation.installLocation);
    const ZrIniDocument ini(workstationIniPath());
    const auto text = [&ini](const QString &section, const QString &key) {
        const QString *value = ini.value(section, key);
        return value ? *value : QString();
    };
    const ZrHostAndDatabaseConnectionString documents(text(QStringLiteral("Directories"), QStringLiteral("Documents")));
    m_databaseHost = documents.host();
    // Text that is not a number becomes 0, which databaseConnectionHost takes as no port; a
    // missing find server port becomes 0 in the same way.
    m_firebirdPort = documents.port().toInt();
    m_findServerIp = text(QStringLiteral("FindEngine"), QStringLiteral("ServerIP"));
    m_findServerPort = text(QStringLiteral("FindEngine"), QStringLiteral("ServerPort")).toInt();
}

void ZrSettings::resetDefaultPaths()
{
    calcSuffix();
    setFirebirdEnvironment();
}

// Collects the key names first and then reads the matching ones. With countAll each entry that
// passes the filter counts, even if readInstallation turns it down; without it only accepted
// entries do.
int ZrSettings::searchInstallations(const QString &version, bool add, bool countAll, const InstallationFilter &filter)
{
    const QString uninstallPath = QString::fromWCharArray(kUninstallKey);
    QStringList keyNames;
    if (const std::unique_ptr<ZrRegistryKey> uninstall = openMachineKey(uninstallPath)) {
        // If listing breaks off, the names gathered so far are still used.
        try {
            for (const std::wstring &name : uninstall->subKeyNames())
                keyNames.append(QString::fromStdWString(name));
        } catch (const registry_exception &e) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrSettings::searchInstallations",
                   "Listing the uninstall entries failed, Error: %1", e.errorCode);
        }
    }

    // The names are put in unescaped, as the installations have always been found.
    QStringList scanned;
    for (const QString &product : {m_productName, m_alternativeProductName}) {
        // The product name must be followed by the end of the text, apart from blanks, or by a
        // dash and digits. "Corvella Roradi" and "Corvella Roradi-2" match, "Corvella Roradi
        // Workstation" does not.
        const QRegularExpression pattern(QStringLiteral("(%1(\\s*(?=$)|-(?=\\d+)\\d+)+)").arg(product));
        for (const QString &name : keyNames)
            if (pattern.match(name).hasMatch())
                scanned.append(name);
    }

    int count = 0;
    for (const QString &name : scanned) {
        const QString keyPath = uninstallPath + QLatin1Char('\\') + name;
        if (filter) {
            const std::unique_ptr<ZrRegistryKey> key = openMachineKey(keyPath);
            if (!key || !filter(*key))
                continue;
        }
        // readInstallation has to stand on the left: with countAll first, the short circuit would
        // skip it and nothing would be added to the list.
        if (readInstallation(keyPath, version, add) || countAll)
            ++count;
    }
    return count;
}

// Reads one uninstall entry and decides by the setup type whether it counts. A missing key leaves
// the fields empty, which just one setup type, stUnknownType, accepts.
bool ZrSettings::readInstallation(const QString &keyPath, const QString &version, bool add)
{
    ZrInstallationInfo info;
    QString suffixText;
    try {
        if (const std::unique_ptr<ZrRegistryKey> key = openMachineKey(keyPath)) {
            info.displayName = readString(*key, QStringLiteral("DisplayName"));
            info.installLocation = readString(*key, QStringLiteral("InstallLocation"));
            info.workstationLocalPath = readString(*key, QStringLiteral("WorkstationLocalPath"));
            info.appDataPath = readString(*key, QStringLiteral("AppDataPath"));
            info.databasePath = readString(*key, QStringLiteral("DatabasePath"));
            info.serverShare = readString(*key, QStringLiteral("ServerShare"));
            info.displayVersion = readString(*key, QStringLiteral("DisplayVersion"));
            info.firebirdPath = readString(*key, QStringLiteral("FirebirdPath"));
            info.firebirdInstanceName = readString(*key, QStringLiteral("FirebirdInstanceName"));
            suffixText = readString(*key, QStringLiteral("Suffix"));
        }
        const std::unique_ptr<ZrRegistryKey> services = openMachineKey(keyPath + QStringLiteral("\\Services"));
        // The position in serviceNames tells which service is meant, so a missing name is entered
        // as an empty text instead of being left out.
        for (const char *name : {"BackendAgentName", "BackendDemoAgentName", "FindServerDemoName", "FindServerName",
                                 "MailAgentName", "TextControlServerName"})
            info.serviceNames.append(services ? readString(*services, QLatin1String(name)) : QString());
    } catch (const registry_exception &e) {
        // An entry that cannot be read counts with the values read so far, as missing ones.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSettings::readInstallation",
               "Reading the uninstall entry failed, Key: %1, Error: %2", keyPath, e.errorCode);
        // Fills up to the same six positions when reading broke off in between, so access by index
        // stays valid.
        while (info.serviceNames.size() < 6)
            info.serviceNames.append(QString());
    }

    // Entries without a local path get the default folder. Suffix 2 gives "CorvellaRoradi.org-2"
    // below the common documents; an empty or unreadable suffix counts as 0 and adds nothing.
    if ((m_setupType == stWorkstationsInstall || m_setupType == stWorkstationUpdate)
        && info.workstationLocalPath.isEmpty()) {
        const int suffix = suffixText.toInt();
        const QString name =
            suffix == 0 ? m_alternativeProductName : QStringLiteral("%1-%2").arg(m_alternativeProductName).arg(suffix);
        info.workstationLocalPath = joinPath(SpecialFolderPath(CsidlCommonDocuments), name);
    }

    bool accepted = false;
    // An entry with a server share belongs to a workstation, one without it to a server
    // installation.
    const bool server = info.serverShare.isEmpty();
    // Versions are compared as whole texts. In an upgrade to 7.4 that searches for "7.2", an entry
    // "7.2" is accepted and "7.2.1" is not. An update ignores the version searched for and wants
    // the product's own.
    switch (m_setupType) {
    case stInstall:
    case stUninstall:
        accepted = server && info.displayVersion == version;
        break;
    case stUpdate:
        accepted = server && info.displayVersion == m_productVersion;
        break;
    case stUpgrade:
        accepted = server && info.displayVersion != m_productVersion && info.displayVersion == version;
        break;
    case stWorkstationsInstall:
    case stWorkstationUninstall:
    case stWorkstationUpdate:
        accepted = !server;
        break;
    case stUnknownType:
        accepted = true;
        break;
    }
    if (!accepted)
        return false;
    if (add) {
        // The display name identifies an installation; the first one found stays. A repeated one
        // is not added but still returns true and is counted.
        const bool known = std::any_of(m_installations.cbegin(), m_installations.cend(),
                                       [&info](const ZrInstallationInfo &other) { return other.displayName == info.displayName; });
        if (!known)
            m_installations.append(info);
    }
    return true;
}

bool ZrSettings::upgradableProgramFilter(ZrRegistryKey &key) const
{
    QString location;
    try {
        location = readString(key, QStringLiteral("InstallLocation"));
    } catch (const registry_exception &) {
        return false;
    }
    // Asks the installed program for its four-part version instead of relying on the
    // DisplayVersion in the registry. An entry whose program gives no version is left out.
    const auto version = ZrOS::GetApplicationVersionInfo(joinPath(location, QStringLiteral("CorvellaRoradi")));
    if (!version)
        return false;
    const quint16 parts[] = {quint16(std::get<0>(*version)), quint16(std::get<1>(*version)),
                             quint16(std::get<2>(*version)), quint16(std::get<3>(*version))};
    const quint16 least[] = {7, 2, 0, 80};
    return !std::lexicographical_compare(std::begin(parts), std::end(parts), std::begin(least), std::end(least));
}

// Counted at the first call and then kept, as the scan reads the registry. Nothing is added to
// m_installations, and acceptance depends on the setup type set at that first call.
int ZrSettings::upgradableInstallationCount()
{
    if (!m_upgradableCount) {
        m_upgradableCount = searchInstallations(QStringLiteral("7.2"), false, false,
                                                [this](ZrRegistryKey &key) { return upgradableProgramFilter(key); })
                            + searchInstallations(QStringLiteral("7.3"), false, false, {});
    }
    return *m_upgradableCount;
}

bool ZrSettings::isNameUsedByInstallation(const QString &name) const
{
    // The lookahead keeps the plain name from matching a numbered one: "Corvella Roradi" is not
    // found in "Corvella Roradi_2" but is found in "Corvella Roradi/Data".
    const QRegularExpression pattern(name + QStringLiteral("(?!_|-)"));
    for (const ZrInstallationInfo &info : m_installations) {
        for (const QString *path : {&info.installLocation, &info.appDataPath, &info.databasePath})
            if (pattern.match(*path).hasMatch())
                return true;
    }
    return false;
}

// Finds the lowest number that is free everywhere at once and derives the default names from it.
// If a folder uses the plain name and a share already ends in "_1", the result is 2.
void ZrSettings::calcSuffix()
{
    const QStringList services = ZrServiceUtilities::getServiceNames();
    int n = 0;
    for (;; ++n) {
        const QString u = n == 0 ? QString() : QStringLiteral("_%1").arg(n);
        // Folders, shares and services use the underscore form; the dash form is tested for the
        // local workstation folder.
        const QString d = n == 0 ? QString() : QStringLiteral("-%1").arg(n);
        const bool used = isNameUsedByInstallation(m_productName + u)
                          || pathExists(joinPath(m_programFilesPath, m_productName + u))
                          || pathExists(joinPath(m_programFilesPath, m_alternativeProductName + u))
                          || pathExists(joinPath(m_commonDocumentsPath, m_productName + u))
                          || pathExists(joinPath(m_commonDocumentsPath, m_alternativeProductName + u))
                          || pathExists(joinPath(m_commonDocumentsPath, m_alternativeProductName + d))
                          || shareExists(QStringLiteral("CorvellaProgram") + u)
                          || shareExists(QStringLiteral("CorvellaAppData") + u) || isServiceSuffixUsed(services, u);
        if (!used)
            break;
    }

    // Stored before anything is derived, since calcFindServerPorts, underscoreSuffix and
    // dashSuffix all work from m_suffix.
    setSuffix(n);
    // Only a fresh installation picks new find server ports; with the other types the port stays
    // untouched here.
    if (m_setupType == stInstall)
        calcFindServerPorts();
    const QString u = underscoreSuffix();
    setProgramPath(joinPath(m_programFilesPath, m_productName + u));
    setAppDataPath(joinPath(m_commonDocumentsPath, m_productName + u));
    // Databases and application data share one folder by default, while the program goes below the
    // program files folder.
    setDatabasePath(joinPath(m_commonDocumentsPath, m_productName + u));
    m_workstationLocalPath = QDir::toNativeSeparators(joinPath(m_commonDocumentsPath, m_productName + dashSuffix()));
    m_programShareName = QStringLiteral("CorvellaProgram") + u;
    m_appDataShareName = QStringLiteral("CorvellaAppData") + u;
    setFirebirdInstanceName(productNameWithoutSpaces(), n, false);
}

bool ZrSettings::addMessage(const QString &message, ZrErrorLevel level, QWidget *parent, bool quiet)
{
    // Only elError counts as a failure. The count is raised before the handler runs, so whatever
    // reacts to its signals already sees the new value; the upgrade page compares this count
    // before and after its run.
    if (level == elError) {
        m_hasErrors = true;
        ++m_errorCount;
    }
    return m_errorHandler.handleError(level, message, parent, quiet);
}

void ZrSettings::showErrorReport(QWidget *parent)
{
    m_errorHandler.showErrorReport(parent);
}

} // namespace Setup
