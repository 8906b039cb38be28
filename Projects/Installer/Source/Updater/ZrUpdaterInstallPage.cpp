/*
 * Drives an update over an existing installation in a fixed order: settle the ports, stop
 * services, extract both archives, configure, start the Firebird services and last of all replace
 * the uninstall entry. showPage runs the sequence through startProcess and enables Next only when
 * it returned true. Ports and paths travel between the steps in m_settings, so
 * prepareUpdateInstallation has to come before the steps that read them. An abort signal from the
 * settings or the page sets a local flag in startProcess, which is checked after extraction, after
 * configuration and at the end.
 */
#include "ZrUpdaterInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrCallTrace.h"
#include "ZrFirebirdConf.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrRegistry.h"
#include "ZrRuntimeFiles.h"
#include "ZrServiceUtilities.h"

#include <QCoreApplication>

#include <exception>
#include <memory>
#include <variant>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Ends with a backslash, so a key name is appended directly.
const QString kUninstallPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// The server's port without a setting, and the event port calcFirebirdPorts starts from.
constexpr int kDefaultServicePort = 3050;
constexpr int kDefaultEventPort = 3081;

// Calls the step through the call trace when debug lines are written, directly otherwise.
template <typename Callable, typename... Args>
decltype(auto) traced(const char *caller, const char *label, Callable &&callable, Args &&...args)
{
    // __LINE__ gives the line inside this helper for every step, so caller and label are what tell
    // the steps apart in the log.
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, caller, __LINE__, label, std::forward<Callable>(callable),
                           std::forward<Args>(args)...);
    return std::forward<Callable>(callable)(std::forward<Args>(args)...);
}

// Service name of this installation's guardian: an instance name of "Abc" gives
// "FirebirdGuardianAbc". The instance suffix keeps other Firebird installations on the computer
// untouched.
QString guardianName(const Setup::ZrSettings &settings)
{
    return QStringLiteral("FirebirdGuardian") + settings.firebirdInstanceName();
}

QString serverName(const Setup::ZrSettings &settings)
{
    return QStringLiteral("FirebirdServer") + settings.firebirdInstanceName();
}

} // namespace

ZrUpdaterInstallPage::ZrUpdaterInstallPage(bool showHeaderLine, Setup::ZrSettings *settings,
                                           const QString *wizardTexts, ZrInstallLog *installLog,
                                           const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBaseProcessPage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    // Other code holding the settings can have services started or stopped by emitting these
    // signals; the calls end in this class's overrides, which handle the Firebird services as
    // well.
    connect(settings, &Setup::ZrSettings::startServices, this, &ZrUpdaterInstallPage::startServices);
    connect(settings, &Setup::ZrSettings::stopServices, this, &ZrUpdaterInstallPage::stopServices);
    // The same two names are the keys that extractArchives maps to target folders, so a renamed or
    // added archive has to be changed in both places.
    m_ArchiveNames << QStringLiteral("Program") << QStringLiteral("AppData");
}

ZrUpdaterInstallPage::~ZrUpdaterInstallPage() = default;

bool ZrUpdaterInstallPage::saveSettings()
{
    return true;
}

void ZrUpdaterInstallPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    retranslateDetailButton();
}

void ZrUpdaterInstallPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrUpdaterInstallPage::showPage",
           QStringLiteral("enter ZrUpdaterInstallPage::showPage()"));
    bool done = false;
    // Both handlers leave done false, so a step that throws ends like one that fails: a message is
    // added, and neither the completion text nor Next follows.
    try {
        done = startProcess();
    } catch (const std::exception &exception) {
        const QString text = QString::fromLocal8Bit(exception.what());
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrUpdaterInstallPage::showPage", QStringLiteral("update failed: %1"), text);
        m_settings->addMessage(text, ZrErrorLevel(0), this, false);
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrUpdaterInstallPage::showPage", QStringLiteral("update failed"));
        m_settings->addMessage(tr("The update failed."), ZrErrorLevel(0), this, false);
    }
    if (!done)
        return;
    // The extraction's blocks leave the bar short of its end; the run is complete.
    asyncSetProgressMaximum(100);
    asyncSetProgressValue(100);
    asyncDisplayInfo(tr("Update completed"), omtPlain);
    emit triggerRenameNextButton(NextButtonTyp(0));
    emit changeNextButton(true);
}

bool ZrUpdaterInstallPage::startProcess()
{
    const char *const caller = "ZrUpdaterInstallPage::startProcess";
    // Any error of this run aborts the installation: nothing is published then.
    bool aborted = false;
    // Holds a reference to a local variable, so both connections must be gone before startProcess
    // returns.
    const auto markAborted = [&aborted] { aborted = true; };
    const QMetaObject::Connection settingsAbort = connect(m_settings, &Setup::ZrSettings::abortInstall, this, markAborted);
    const QMetaObject::Connection pageAbort = connect(this, &ZrBasePage::abortInstallation, this, markAborted);
    // Works as a scope guard: shared_ptr runs its deleter even for a null pointer, so both
    // connections are cut on each return and on an exception. It is declared after aborted and
    // therefore destroyed before it.
    const std::shared_ptr<void> disconnect(nullptr, [settingsAbort, pageAbort](void *) {
        QObject::disconnect(settingsAbort);
        QObject::disconnect(pageAbort);
    });

    asyncSetDetailsVisible(m_detailsVisible);
    prepareUpdateInstallation();
    asyncSetProgressNonMeasurable();
    // Lets the page paint the prepared state before the long steps begin.
    QCoreApplication::processEvents();
    emit triggeredEnabledCloseMenue(true);
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    // Last exit before the installation is changed: up to here only settings and the display were
    // touched, and the services are still running.
    if (!waitForInstallationFileValidation())
        return false;

    // Has to precede the extraction, because Windows does not let a running program's files be
    // overwritten. The false is handed on as allowAbort.
    traced(caller, "stopServices", [this](bool allowAbort) { return stopServices(allowAbort); }, false);
    traced(caller, "unregisterTxTextControl", [this](const QString &path) { unregisterTxTextControl(path); },
           m_settings->programPath());

    // The setup data's firebird.conf replaces the installation's, which configureInstallation
    // then completes; a failed extraction puts the installation's back, so that its server
    // comes up on its ports again.
    const QString firebirdConf = m_settings->firebirdPath() + QStringLiteral("/firebird.conf");
    // Read before the extraction overwrites the file. The variant holds either the bytes or a file
    // error; with an error there is nothing to put back later.
    const std::variant<QByteArray, QFileDevice::FileError> serverConfig = ReadWholeFile(firebirdConf);
    // Filled by reference inside the lambda and read right after it, so ZrAsyncExec must not
    // return before the extraction has ended.
    int result = 0;
    ZrAsyncExec([this, &result] { extractArchives(result); });
    if (result != 0 || aborted) {
        if (const auto *bytes = std::get_if<QByteArray>(&serverConfig)) {
            const std::variant<QByteArray, QFileDevice::FileError> now = ReadWholeFile(firebirdConf);
            const auto *current = std::get_if<QByteArray>(&now);
            // Writes only when the file is now unreadable or differs from the saved bytes, so an
            // extraction that failed before reaching firebird.conf leaves it alone. A failed write
            // is only logged, as the update has failed already.
            if ((!current || *current != *bytes) && WriteWholeFile(firebirdConf, *bytes) != QFileDevice::NoError)
                ZR_LOG(s_logger, ZrLogger::Warning, caller, QStringLiteral("%1 could not be put back"), firebirdConf);
        }
        return false;
    }
    QCoreApplication::processEvents();

    ZrAsyncExec([this] { configureInstallation(); });
    // An abort emitted on another thread is queued to this page's thread. Running the pending
    // events first lets markAborted set the flag before it is read.
    QCoreApplication::processEvents();
    if (aborted) {
        ZR_LOG(s_logger, ZrLogger::Warning, caller, QStringLiteral("update aborted, the installation is not published"));
        return false;
    }
    publishInstallation();
    // Publishing can raise an abort too; the flag is read once more so that showPage does not
    // report completion then.
    return !aborted;
}

// Settles both ports and the computer name in m_settings. For example, a stored service port of
// 3055 becomes 3060 if firebird.conf says so, and an event port found in neither place becomes
// 3081. configureInstallation later builds the files database's connection string from these
// values.
void ZrUpdaterInstallPage::prepareUpdateInstallation()
{
    asyncDisplayInfo(tr("Prepare update installation..."), omtPlain);
    // The installation's known ports; what firebird.conf sets wins over them.
    int servicePort = m_settings->firebirdPort();
    int eventPort = m_settings->firebirdEventPort();
    const bool both = ReadFirebirdPorts(m_settings->firebirdPath(), servicePort, eventPort);
    if (servicePort <= 0)
        servicePort = kDefaultServicePort;
    if (eventPort <= 0)
        eventPort = kDefaultEventPort;
    ZR_LOG(s_logger, ZrLogger::Info, "ZrUpdaterInstallPage::prepareUpdateInstallation",
           QStringLiteral("ports %1 and %2 (both read from firebird.conf: %3)"), servicePort, eventPort, int(both));
    m_settings->setFirebirdPort(servicePort);
    m_settings->setFirebirdEventPort(eventPort);
    // The update's wizard state does not know the computer; the files database is reached by it.
    if (m_settings->computerName().isEmpty())
        m_settings->loadComputerName();
}

void ZrUpdaterInstallPage::extractArchives(int &result)
{
    // Ini files of the installation stay; the archive's land beside them as ".new".
    result = ZrBaseProcessPage::extractArchives(
        1, {{QStringLiteral("Program"), m_settings->programPath()}, {QStringLiteral("AppData"), m_settings->appDataPath()}});
}

void ZrUpdaterInstallPage::configureInstallation()
{
    const char *const caller = "ZrUpdaterInstallPage::configureInstallation";
    // The uninstall entry stays as it is until the new one is written at the end.
    asyncDisplayInfo(QStringLiteral("fbclient.dll and firebird.msg"), omtUpdate);
    traced(caller, "setFirebirdConfig", [this] { setFirebirdConfig(); });

    asyncDisplayInfo(tr("enable RelaxedAliasChecking in firebird.conf"), omtUpdate);
    // A result other than 0 means the file was not changed. The update goes on, and the user is
    // told which line to set by hand.
    if (traced(caller, "enableRelaxedAliasChecking", [this] { return enableRelaxedAliasChecking(); }) != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"RelaxedAliasChecking = 1\" manually"),
                         omtUpdate);
    asyncDisplayInfo(tr("enable WireCrypt in firebird.conf"), omtUpdate);
    if (traced(caller, "enableWireCrypt", [this] { return enableWireCrypt(); }) != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"WireCrypt = Enabled\" manually"), omtUpdate);

    // Takes the form host/port:path. Computer "PC1", port 3050 and database path "D:/Db" give
    // "PC1/3050:D:/Db/Data/Files.fdb".
    const QString filesDatabase = QStringLiteral("%1/%2:%3/Data/Files.fdb")
                                      .arg(m_settings->computerName())
                                      .arg(m_settings->firebirdPort())
                                      .arg(m_settings->databasePath());
    asyncDisplayInfo(tr("File extensions"), omtUpdate);
    traced(caller, "registerFileExtentions",
           [this](const QString &program, const QString &files) { registerFileExtentions(program, files); },
           m_settings->programPath(), filesDatabase);
    traced(caller, "copyNewUserData", [this] { copyNewUserData(); });
    traced(caller, "setVersionGuidToCorvellaRoradiIni", [this] { setVersionGuidToCorvellaRoradiIni(); });
    traced(caller, "detectSizeOfProgramAndSetToInstallLog",
           [this](const QString &program) { detectSizeOfProgramAndSetToInstallLog(program); },
           m_settings->programPath());
    traced(caller, "unregisterMobileAgent", [this](ZrErrorLevel level) { return unregisterMobileAgent(level); },
           ZrErrorLevel(0));
    traced(caller, "registerBackendService", [this](bool start) { registerBackendService(start); }, true);
    traced(caller, "writeUninstallInformations", [this] { writeUninstallInformations(); });
    traced(caller, "startServices", [this] { return startServices(); });
}

// Replaces the uninstall entry so that one remains at each moment: the new entry is written and
// read back first, and only then is one under a different key name removed.
void ZrUpdaterInstallPage::publishInstallation()
{
    // Written in place over the installation's entry.
    traced("ZrUpdaterInstallPage::publishInstallation", "registerApplication", [this] { registerApplication(); });

    // An entry of the installation under another key name goes once the new one is there.
    const QString keyName = m_settings->productName() + m_settings->dashSuffix();
    // Built with the root key's name in front, because it is compared with the full key path kept
    // in the install log.
    const QString written = ZrRegistry::keyRootToString(ZrIRegistry::HKEY_LOCAL_MACHINE) + QLatin1Char('\\')
                            + kUninstallPath + keyName;
    const QString previous = m_installLog->uninstallRegistryKey();
    // Registry key names ignore case, so a difference in case alone still means the same key.
    // Removing it would delete the entry just written.
    if (previous.isEmpty() || previous.compare(written, Qt::CaseInsensitive) == 0)
        return;
    // Reads the new entry back as proof that it exists. An empty name or one other than the log's
    // application name keeps the previous entry, so the installation can still be uninstalled.
    const QString name = ZrRegistry::readString(kUninstallPath + keyName, QStringLiteral("DisplayName"),
                                                ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    if (name.isEmpty() || name != m_installLog->applicationName()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrUpdaterInstallPage::publishInstallation",
               QStringLiteral("new entry \"%1\" not found, \"%2\" is kept"), written, previous);
        return;
    }
    removeRegistryEntry(previous);
}

bool ZrUpdaterInstallPage::stopServices(bool allowAbort)
{
    // Repeats the base class's stop until it reports success, so the database server is stopped
    // only after the product's own services.
    while (!ZrBaseProcessPage::stopServices(allowAbort)) {
    }
    // The guardian comes first because it watches the server and can bring it back when it ends
    // unexpectedly.
    const QStringList names{guardianName(*m_settings), serverName(*m_settings)};
    const QStringList stopped = ZrServiceUtilities::stopServicesAndDependencies(names, -1);
    // Services missing from the returned list are handled one by one through stopServiceAsking.
    // The comparison is case sensitive, so it relies on the names coming back exactly as they were
    // passed in.
    for (const QString &name : names) {
        if (!stopped.contains(name, Qt::CaseSensitive))
            stopServiceAsking(name, false);
    }
    return true;
}

// Starts the guardian before the server it watches. The result is true whatever the two calls did,
// so it says nothing about whether the services run.
bool ZrUpdaterInstallPage::startServices()
{
    startServiceAsking(guardianName(*m_settings), false);
    startServiceAsking(serverName(*m_settings), false);
    return true;
}
