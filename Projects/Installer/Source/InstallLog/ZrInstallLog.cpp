/*
 * Keeps the record of an installation in memory: one map of named texts, a list of links and a
 * list of registry keys. The typed accessors are thin conversions over that map, so a number, a
 * flag or the setup type is stored as text and parsed again on each read. Clearing the map
 * therefore resets them all at once, the setup type included. The registry reader fills the record
 * through the setters and the registry writer takes it out through the getters. The map's key
 * names stay inside this class and need not match the value names in the registry.
 */
#include "ZrInstallLog.h"

#include "ZrLogger.h"
#include "ZrRegistry.h"

#include <QDebug>

static const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

namespace {

// Shared by a getter and its setter below, so that both use the same spelling; a misspelt key
// would read as an empty text without any error.
const QString kProgramPath = QStringLiteral("ProgramPath");
const QString kAppDataPath = QStringLiteral("AppDataPath");
const QString kDemoserverInstalled = QStringLiteral("DemoserverInstalled");
const QString kEstimatedSize = QStringLiteral("EstimatedSize");
const QString kSetupType = QStringLiteral("SetupType");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// A text value: its getter, its setter and its key.
#define ZR_INSTALL_LOG_TEXT(getter, setter, key)                                                   \
    QString ZrInstallLog::getter() const                                                           \
    {                                                                                              \
        return value(QStringLiteral(key));                                                         \
    }                                                                                              \
    void ZrInstallLog::setter(const QString &text)                                                 \
    {                                                                                              \
        setValue(QStringLiteral(key), text);                                                       \
    }

// Each line defines two methods over the same key: the first one makes applicationName() read
// "ApplicationName" and setApplicationName() store it. The key has to be a string literal, because
// QStringLiteral does not take a variable. A new text also needs its two declarations in the
// class.
ZR_INSTALL_LOG_TEXT(applicationName, setApplicationName, "ApplicationName")
ZR_INSTALL_LOG_TEXT(version, setVersion, "Version")
ZR_INSTALL_LOG_TEXT(company, setCompany, "Company")
ZR_INSTALL_LOG_TEXT(suffix, setSuffix, "Suffix")
ZR_INSTALL_LOG_TEXT(databasePath, setDatabasePath, "DatabasePath")
ZR_INSTALL_LOG_TEXT(firebirdPath, setFirebirdPath, "FirebirdPath")
ZR_INSTALL_LOG_TEXT(firebirdInstanceName, setFirebirdInstanceName, "FirebirdInstanceName")
ZR_INSTALL_LOG_TEXT(programShare, setProgramShare, "CorvellaProgram")
ZR_INSTALL_LOG_TEXT(appDataShare, setAppDataShare, "CorvellaAppData")
ZR_INSTALL_LOG_TEXT(serverShare, setServerShare, "ServerShare")
ZR_INSTALL_LOG_TEXT(workstationLocalPath, setWorkstationLocalPath, "WorkstationLocalPath")
ZR_INSTALL_LOG_TEXT(mailAgentName, setMailAgentName, "MailAgentName")
ZR_INSTALL_LOG_TEXT(mobileAgentName, setMobileAgentName, "MobileAgentName")
ZR_INSTALL_LOG_TEXT(backendAgentName, setBackendAgentName, "BackendAgentName")
ZR_INSTALL_LOG_TEXT(backendTestAgentName, setBackendTestAgentName, "BackendTestAgentName")
ZR_INSTALL_LOG_TEXT(backendDemoAgentName, setBackendDemoAgentName, "BackendDemoAgentName")
ZR_INSTALL_LOG_TEXT(findServerName, setFindServerName, "FindServerName")
ZR_INSTALL_LOG_TEXT(findServerTestName, setFindServerTestName, "FindServerTestName")
ZR_INSTALL_LOG_TEXT(findServerDemoName, setFindServerDemoName, "FindServerDemoName")
ZR_INSTALL_LOG_TEXT(textControlServerName, setTextControlServerName, "TextControlServerName")

#undef ZR_INSTALL_LOG_TEXT

ZrInstallLog::ZrInstallLog(const QString &creationText, QObject *parent)
    : QObject(parent)
    , m_creationText(creationText)
{ }

ZrInstallLog::~ZrInstallLog() = default;

QString ZrInstallLog::programPath() const
{
    const QString path = value(kProgramPath);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallLog::programPath",
           QStringLiteral("ZrInstallLog::programPath() -> %1"), quoted(path));
    return path;
}

void ZrInstallLog::setProgramPath(const QString &path)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallLog::setProgramPath",
           QStringLiteral("ZrInstallLog::setProgramPath(%1)"), quoted(path));
    setValue(kProgramPath, path);
}

QString ZrInstallLog::appDataPath() const
{
    const QString path = value(kAppDataPath);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallLog::appDataPath",
           QStringLiteral("ZrInstallLog::appDataPath() -> %1"), quoted(path));
    return path;
}

void ZrInstallLog::setAppDataPath(const QString &path)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallLog::setAppDataPath",
           QStringLiteral("ZrInstallLog::aAppDataPath(%1)"), quoted(path));
    setValue(kAppDataPath, path);
}

bool ZrInstallLog::demoserverInstalled() const
{
    // A flag that was never set compares the empty text with "true" and so reads as false.
    return value(kDemoserverInstalled).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void ZrInstallLog::setDemoserverInstalled(bool installed)
{
    setValue(kDemoserverInstalled, installed ? QStringLiteral("true") : QStringLiteral("false"));
}

int ZrInstallLog::estimatedSize() const
{
    bool ok = false;
    const int kib = value(kEstimatedSize).toInt(&ok, 10);
    // The empty text of a missing value fails to parse as well, so "2048" gives 2048 while "" and
    // "2 MB" both give -1.
    return ok ? kib : -1;
}

void ZrInstallLog::setEstimatedSize(int kib)
{
    setValue(kEstimatedSize, QString::number(kib));
}

ZrSetupType ZrInstallLog::setupType() const
{
    bool ok = false;
    const int type = value(kSetupType).toInt(&ok, 10);
    // The range is checked before the cast, so that a stored number outside the enumeration cannot
    // become a ZrSetupType: "4" gives stWorkstationsInstall, while "9", "-1" and "" give
    // stUnknownType.
    return ok && type >= stInstall && type <= stUnknownType ? static_cast<ZrSetupType>(type)
                                                            : stUnknownType;
}

void ZrInstallLog::setSetupType(ZrSetupType setupType)
{
    setValue(kSetupType, QString::number(static_cast<int>(setupType)));
}

const QString &ZrInstallLog::uninstallRegistryKey() const
{
    return m_uninstallRegistryKey;
}

void ZrInstallLog::setUninstallRegistryKey(const QString &key)
{
    m_uninstallRegistryKey = key;
}

void ZrInstallLog::addLink(const QString &path, const QString &target)
{
    if (path.isEmpty())
        return;
    // qAsConst keeps the range loop from detaching the shared list, which this non-const method
    // would otherwise cause. The search is linear and compares the exact text.
    for (const Link &link : qAsConst(m_links)) {
        if (link.path == path)
            return;
    }
    // Reached once per path. After addLink("a.lnk", "x.exe"), a call with "a.lnk" and "y.exe"
    // returns in the loop above and "x.exe" stays.
    m_links.append({path, target});
}

// Gives the paths without their targets, in the order they were added; the registry writer stores
// this form.
QStringList ZrInstallLog::links() const
{
    QStringList paths;
    paths.reserve(m_links.size());
    for (const Link &link : m_links)
        paths.append(link.path);
    return paths;
}

const QList<ZrInstallLog::Link> &ZrInstallLog::linkEntries() const
{
    return m_links;
}

void ZrInstallLog::clearLinks()
{
    m_links.clear();
}

void ZrInstallLog::addRegistryKey(const QString &keyPath)
{
    // Compares the whole path as exact, case-sensitive text, and keeps the order of the first
    // additions.
    if (!m_registryKeys.contains(keyPath))
        m_registryKeys.append(keyPath);
}

void ZrInstallLog::addRegistryKey(ZrIRegistry::WinKeyRoot root, const QString &path)
{
    // Builds the same "root\path" form that the registry writer uses for its own entry, so that
    // the duplicate checks on both sides recognise equal keys.
    addRegistryKey(ZrRegistry::keyRootToString(root) + QLatin1Char('\\') + path);
}

const QStringList &ZrInstallLog::registryKeys() const
{
    return m_registryKeys;
}

void ZrInstallLog::clearInstallLog()
{
    qDebug() << "Bevor: ";
    qDebug() << "Links: " << m_links.size();
    qDebug() << "Registries: " << m_registryKeys.size();
    qDebug() << "Settings: " << m_values.size();
    // The setup type lives in m_values and goes with it, so setupType() gives stUnknownType
    // afterwards. A caller that still needs the type must save it first, as the registry reader
    // does.
    m_links.clear();
    m_registryKeys.clear();
    m_values.clear();
    qDebug() << "After: ";
    qDebug() << "Links: " << m_links.size();
    qDebug() << "Registries: " << m_registryKeys.size();
    qDebug() << "Settings: " << m_values.size();
}

QString ZrInstallLog::value(const QString &key) const
{
    // QMap::value gives an empty text for a key that is not there and does not insert it, so
    // reading leaves the count of settings unchanged.
    return m_values.value(key);
}

void ZrInstallLog::setValue(const QString &key, const QString &text)
{
    // Replaces an earlier text under the same key. An empty text is stored too, and the getters
    // then return the same as for a key that was never set.
    m_values.insert(key, text);
}
