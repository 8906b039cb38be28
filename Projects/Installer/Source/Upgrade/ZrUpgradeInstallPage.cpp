/*
 * Runs the upgrade of an installed product from the moment the wizard page is shown. showPage
 * locks the buttons and calls startProcess, which stops and unregisters the old installation and
 * then hands over to executeAfterSuccesfullConverting. That removes the old Firebird instances,
 * extracts the archives and lets setupNewServer convert the databases and configure the new
 * server. m_settings carries paths, ports and the error count between the steps, and its Firebird
 * path changes from the old to the new server midway, so the order of the steps matters. The
 * wizard moves on only if the setup job completed and no new error was counted.
 */
#include "ZrUpgradeInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrCallTrace.h"
#include "ZrDatabaseUsers.h"
#include "ZrFileHelpers.h"
#include "ZrFirebirdConf.h"
#include "ZrIIniFile.h"
#include "ZrIniFile.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrServiceUtilities.h"
#include "ZrString.h"
#include "ZrVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <exception>
#include <memory>
#include <utility>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// ownEntry recognises uninstall keys by this prefix, and executeAfterSuccesfullConverting builds
// the name of the new entry from it.
const QString s_uninstallKeyPrefix =
    QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// A step traced under its label when this file logs at debug level, else called directly.
template <typename Callable, typename... Args>
decltype(auto) traced(const char *caller, int line, const char *label, Callable &&callable, Args &&...args)
{
    // Both ways forward the arguments and hand back the callable's own result. Arguments passed as
    // variables arrive as references, which is how calcMobileAgentPorts can fill the caller's two
    // ports.
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, caller, line, label, std::forward<Callable>(callable),
                           std::forward<Args>(args)...);
    return std::forward<Callable>(callable)(std::forward<Args>(args)...);
}

// The entries of the folder whose names equal the name without regard to case (Windows names
// are case-blind; the configuration files and older setups spell the folders differently).
QStringList caseBlindChildren(const QString &folder, const QString &name)
{
    QStringList found;
    // On a case-sensitive file system several entries can match, such as "Data" and "data"; all of
    // them are returned, hidden ones included.
    for (const QString &entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << folder + QLatin1Char('/') + entry;
    }
    return found;
}

// Path join that adds a separator only where the folder does not end in one.
QString joined(const QString &folder, const QString &name)
{
    // Both kinds of separator count as an ending: "/opt/x/" and "/opt/x" both give
    // "/opt/x/Workstation.ini".
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

ZrUpgradeInstallPage::ZrUpgradeInstallPage(bool showHeaderLine, Setup::ZrSettings *settings,
                                           const QString *wizardTexts, ZrInstallLog *installLog,
                                           const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBaseProcessPage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    // The same three names are the keys in extractArchives, where each gets its target folder; a
    // change here has to be made there too.
    m_ArchiveNames << QStringLiteral("Program") << QStringLiteral("UpgradeAppData")
                   << QStringLiteral("UpgradeDatabase");
}

ZrUpgradeInstallPage::~ZrUpgradeInstallPage() = default;

// The page takes no input, so there is nothing to store and leaving it is not held up.
bool ZrUpgradeInstallPage::saveSettings()
{
    return true;
}

void ZrUpgradeInstallPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrUpgradeInstallPage::showPage",
           QStringLiteral("enter ZrUpgradeInstallPage::showPage()"));
    // Lets pending events, such as the painting of the page, be handled before startProcess keeps
    // this call busy.
    QCoreApplication::processEvents();
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    // Errors counted before this page must not fail the run; executeAfterSuccesfullConverting
    // compares against this value at the end.
    m_errorsBefore = m_settings->errorCount();
    // Whatever a step or a job throws ends the run as an error; nothing after it is published.
    try {
        startProcess();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrUpgradeInstallPage::showPage", QStringLiteral("exception: %1"),
               QString::fromLocal8Bit(exception.what()));
        __error(tr("The upgrade stopped: %1").arg(QString::fromLocal8Bit(exception.what())), ZrErrorLevel(0));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrUpgradeInstallPage::showPage", QStringLiteral("unknown exception"));
        __error(tr("The upgrade stopped: unknown error"), ZrErrorLevel(0));
    }
}

void ZrUpgradeInstallPage::retranslateUi()
{
    retranslateDetailButton();
}

QString ZrUpgradeInstallPage::ownEntry() const
{
    QString entry = m_installLog->uninstallRegistryKey();
    // The log's first registry key stands in when no uninstall key is recorded, but only if it
    // lies below the uninstall prefix. Otherwise the result is empty, and no old entry is removed
    // at the end.
    if (entry.isEmpty() && !m_installLog->registryKeys().isEmpty()
        && m_installLog->registryKeys().first().startsWith(s_uninstallKeyPrefix, Qt::CaseInsensitive))
        entry = m_installLog->registryKeys().first();
    return entry;
}

// Takes the old installation down in dependency order: services are stopped before they are
// unregistered, and whatever needs the install log runs before executeAfterSuccesfullConverting
// clears it.
void ZrUpgradeInstallPage::startProcess()
{
    const char *const caller = "ZrUpgradeInstallPage::startProcess";
    // Nothing has been changed at this point, so returning here leaves the old installation
    // complete.
    if (!waitForInstallationFileValidation())
        return;

    traced(caller, __LINE__, "asyncSetProgressNonMeasurable", [this] { asyncSetProgressNonMeasurable(); });
    traced(caller, __LINE__, "stopServices", [this](bool allowAbort) { return stopServices(allowAbort); }, false);
    traced(caller, __LINE__, "unregisterServices", [this](ZrErrorLevel level) { unregisterServices(level); },
           ZrErrorLevel(0));
    // The installation's own entry stays until registerApplication writes it again, so that a
    // run that fails leaves the installation listed.
    m_ownEntry = ownEntry();
    traced(caller, __LINE__, "removeRegistryEntries",
           [this](ZrInstallLog &log) { removeRegistryEntries(log, m_ownEntry); }, *m_installLog);
    traced(caller, __LINE__, "deleteFileLinksFromLog", [this](ZrInstallLog &log) { deleteFileLinksFromLog(log); },
           *m_installLog);
    traced(caller, __LINE__, "unregisterTxTextControl",
           [this](const QString &path) { unregisterTxTextControl(path); }, m_settings->programPath());

    convertDemoToTest();

    // The two directories are read only to check that the configuration file is usable. A missing
    // file or value brings up a message, and the run continues after it.
    const QString workstationIni = m_settings->workstationIniPath();
    {
        QString documents;
        QString files;
        bool opened = false;
        ZrSmartPtr<ZrIIniFile> ini = ZrIniFileCreate();
        if (ini && ini->open(QFile::encodeName(workstationIni).constData())) {
            opened = true;
            const auto read = [&ini](const char *key) {
                // The buffer starts zeroed and its last byte is set to 0 again after the call, so
                // the conversion to text ends within it, after at most 511 characters.
                char buffer[512] = {};
                ini->getValue("Directories", key, buffer, sizeof buffer);
                buffer[sizeof buffer - 1] = 0;
                QString location = QString::fromLatin1(buffer);
                // Leaves the path part, so a value consisting of nothing but a host counts as
                // empty in the check below.
                SplitDatabaseHost(location);
                return location;
            };
            documents = read("Documents");
            files = read("Files");
            ini->close();
        }
        if (!opened || documents.isEmpty() || files.isEmpty())
            ZrCritical(this, QString(), tr("Could not load the configuration file %1.").arg(workstationIni), Zr::Ok,
                       Zr::Ok);
    }

    executeAfterSuccesfullConverting();
}

void ZrUpgradeInstallPage::executeAfterSuccesfullConverting()
{
    const char *const caller = "ZrUpgradeInstallPage::executeAfterSuccesfullConverting";
    // The log starts afresh for the new installation. The old entries it listed have been used by
    // startProcess, and the old uninstall entry lives on in m_ownEntry.
    m_installLog->clearInstallLog();

    const QString instance = m_settings->firebirdInstanceName();
    const QString alternativeInstance = m_settings->alternativeFirebirdInstanceName();
    // Kept in a local because setFirebirdPath below switches the settings to the new server, while
    // the instances still have to be removed with the old server's tool.
    const QString oldFolder = m_settings->firebirdPath();
    const QString tool = oldFolder + QStringLiteral("/bin/instsvc");

    // The new server takes over each port the old server's firebird.conf sets; the one it does
    // not set is calculated.
    const FirebirdPortSettings oldPorts = readFirebirdPortSettings(oldFolder);
    // calcFirebirdPorts sets both ports, so it must run before the old values are put back. If the
    // old file sets only the service port, say 3055, that one is restored and the event port stays
    // calculated.
    if (!oldPorts.servicePort || !oldPorts.auxPort)
        m_settings->calcFirebirdPorts();
    if (oldPorts.servicePort)
        m_settings->setFirebirdPort(*oldPorts.servicePort);
    if (oldPorts.auxPort)
        m_settings->setFirebirdEventPort(*oldPorts.auxPort);

    // Without a folder there is no old server to take down, and the tool path would point to
    // "/bin/instsvc" at the root.
    if (!oldFolder.isEmpty()) {
        asyncDisplayInfo(tr("Old Firebird server"), omtUninstall);
        // One snapshot serves all four calls; the guardian checks in removeOldInstance therefore
        // still go by the services as they were before the removal began.
        const QStringList services = ZrServiceUtilities::getServiceNames();
        stopOldInstance(services, instance, tr("Stop the instance \"%1\" of the Firebird-Server"));
        stopOldInstance(services, alternativeInstance, tr("Stop the instance \"%1\" of the old Firebird-Server"));
        removeOldInstance(services, tool, instance);
        removeOldInstance(services, tool, alternativeInstance);
    }

    int extraction = 0;
    // The job writes into a local variable by reference, so the call has to last until the job is
    // over; the check that follows relies on it.
    ZrAsyncExec([this, &extraction] { extractArchives(extraction); });
    if (extraction != 0)
        return;

    syncSetProgressNonMeasurable();
    // Set after the old instances are gone and before setupNewServer, because convertDatabases
    // takes its server folder from firebirdPath().
    m_settings->setFirebirdPath(m_settings->programPath() + QStringLiteral("/Firebird_3_0"));
    const bool convert = conversionNeeded(m_settings->selectedInstallation().displayVersion);

    bool completed = false;
    ZrAsyncExec([this, convert, &completed] { completed = setupNewServer(convert); });
    // An error of this run (a failed conversion, a server that did not start...) has aborted
    // the installation: the old entry stays as it is and the wizard stays here.
    if (!completed || m_settings->errorCount() != m_errorsBefore)
        return;

    traced(caller, __LINE__, "registerApplication", [this] { registerApplication(); });
    // An entry of the older installation under another name goes once the new one is there.
    const QString newEntry = s_uninstallKeyPrefix + m_settings->productName() + m_settings->dashSuffix();
    // Registry names ignore case: an old name that differs only in case is the very entry just
    // written, and deleting it would unlist the installation.
    if (!m_ownEntry.isEmpty() && m_ownEntry.compare(newEntry, Qt::CaseInsensitive) != 0
        && uninstallEntryExists(newEntry))
        traced(caller, __LINE__, "removeRegistryEntry", removeRegistryEntry, m_ownEntry);

    // The next page opens without a click, as the Next button was disabled in showPage.
    emit triggerRenameNextButton(nbNext);
    emit triggerNextPage();
}

// The guardian is stopped before the server, since it is there to restart a server that ends. The
// message comes with its %1 still open and is filled with the instance here.
void ZrUpgradeInstallPage::stopOldInstance(const QStringList &services, const QString &instance,
                                           const QString &message)
{
    if (instance.isEmpty())
        return;
    const QString guardian = QStringLiteral("FirebirdGuardian") + instance;
    const QString server = QStringLiteral("FirebirdServer") + instance;
    if (services.contains(guardian, Qt::CaseSensitive)) {
        asyncDisplayInfo(tr("Stop the Guardian \"%1\" of the Firebird-Server").arg(instance), omtPlain);
        stopServiceAsking(guardian, false);
    }
    if (services.contains(server, Qt::CaseSensitive)) {
        asyncDisplayInfo(message.arg(instance), omtPlain);
        stopServiceAsking(server, false);
    }
}

void ZrUpgradeInstallPage::removeOldInstance(const QStringList &services, const QString &tool, const QString &instance)
{
    // An empty name would address the bare "FirebirdServer"/"FirebirdGuardian" of no
    // installation of ours.
    if (instance.isEmpty()) {
        asyncDisplayInfo(tr("An instance of the Firebird-Server without a name is not removed"), omtPlain);
        return;
    }
    asyncDisplayInfo(tr("Remove the instance \"%1\" of the Firebird-Server").arg(instance), omtPlain);
    // QProcess::execute gives -2 when the tool cannot be started and -1 when it crashes, so a
    // missing instsvc also leads to the second attempt.
    const int result = traced("ZrUpgradeInstallPage::executeAfterSuccesfullConverting", __LINE__, "QProcess::execute",
                              [](const QString &program, const QStringList &arguments) {
                                  return QProcess::execute(program, arguments);
                              },
                              tool, QStringList{QStringLiteral("remove"), QStringLiteral("-name"), instance});
    if (result != 0) {
        // Failures are displayed here without being raised as errors, so an instance that cannot
        // be removed does not by itself stop the upgrade.
        asyncDisplayInfo(tr("Remove of the instance \"%1\" of the Firebird-Server failed").arg(instance), omtPlain);
        asyncDisplayInfo(tr("Remove the instance \"%1\" of the Firebird-Server, second attempt").arg(instance), omtPlain);
        if (!ZrServiceUtilities::uninstallService(instance))
            asyncDisplayInfo(tr("Remove of the instance \"%1\" of the Firebird-Server, second attempt failed").arg(instance),
                             omtPlain);
    }
    const QString guardian = QStringLiteral("FirebirdGuardian") + instance;
    if (services.contains(guardian, Qt::CaseSensitive)) {
        asyncDisplayInfo(tr("Remove the service \"%1\" of the Firebird-Server").arg(guardian), omtPlain);
        if (!ZrServiceUtilities::uninstallService(guardian))
            asyncDisplayInfo(tr("Remove of the service \"%1\" of the Firebird-Server failed").arg(guardian), omtPlain);
    }
}

// The result goes out through a reference because the job passed to ZrAsyncExec returns nothing;
// any value other than 0 ends the run in the caller.
void ZrUpgradeInstallPage::extractArchives(int &result)
{
    result = ZrBaseProcessPage::extractArchives(2, {{QStringLiteral("Program"), m_settings->programPath()},
                                   {QStringLiteral("UpgradeAppData"), m_settings->appDataPath()},
                                   {QStringLiteral("UpgradeDatabase"), m_settings->databasePath()}});
}

bool ZrUpgradeInstallPage::conversionNeeded(const QString &displayVersion)
{
    return ZrVersion::Parse(displayVersion).compare(ZrVersion(7, 3, 0, 0)) < 0;
}

// Virtual, so a derived class can replace the conversion without touching the rest of
// setupNewServer.
bool ZrUpgradeInstallPage::convertStep()
{
    return convertDatabases();
}

// Does the work that needs the extracted files and the new Firebird path. The conversion comes
// first because it is the one step that can end the job early; the steps after it run to the end.
bool ZrUpgradeInstallPage::setupNewServer(bool convert)
{
    const char *const caller = "ZrUpgradeInstallPage::setupNewServer";
    // A failed conversion has been reported; the new server is not installed over databases
    // it cannot open.
    if (convert && !convertStep())
        return false;

    traced(caller, __LINE__, "installFirebird", [this] { installFirebird(); });

    // The two firebird.conf changes come after installFirebird. A failure only asks the user to
    // make the setting by hand, and the job goes on.
    asyncDisplayInfo(tr("enable RelaxedAliasChecking in firebird.conf"), omtUpdate);
    if (enableRelaxedAliasChecking() != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"RelaxedAliasChecking = 1\" manually"), omtUpdate);
    asyncDisplayInfo(tr("enable WireCrypt in firebird.conf"), omtUpdate);
    if (enableWireCrypt() != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"WireCrypt = Enabled\" manually"), omtUpdate);

    asyncDisplayInfo(tr("Update config settings"), omtPlain);
    const QString program = m_settings->programPath();
    const QString workstation = joined(program, QStringLiteral("Workstation.ini"));
    const QString workstationTest = joined(program, QStringLiteral("WorkstationTest.ini"));
    const auto updatePorts = [this](const QString &file) { return updatePortsInConfigFile(file); };
    // Both configuration files get the same Firebird ports, as one server holds both data sets.
    // The backend ports further down differ: the data port goes to Workstation.ini, the test port
    // to WorkstationTest.ini.
    traced(caller, __LINE__, "updatePortsInConfigFile", updatePorts, workstation);
    traced(caller, __LINE__, "updatePortsInConfigFile", updatePorts, workstationTest);

    const QString host = m_settings->databaseHost();
    int dataPort = 0;
    int testPort = 0;
    // Fills both ports through the references; they have to be known before updateBackend is
    // called with them.
    traced(caller, __LINE__, "calcMobileAgentPorts", [this](int &data, int &test) { calcMobileAgentPorts(data, test); },
           dataPort, testPort);
    const auto updateBackend = [this](const QString &file, int port, const QString &server) {
        return updateBackendInConfigFile(file, port, server);
    };
    traced(caller, __LINE__, "updateBackendInConfigFile", updateBackend, workstation, dataPort, host);
    traced(caller, __LINE__, "updateBackendInConfigFile", updateBackend, workstationTest, testPort, host);
    traced(caller, __LINE__, "updateFindServerPortsInConfigFiles", [this] { updateFindServerPortsInConfigFiles(); });
    traced(caller, __LINE__, "writeImportPathInConfigFiles", [this] { writeImportPathInConfigFiles(); });

    // A Firebird connection string of host, port and path: computer PC1, port 3051 and folder
    // /srv/db give "PC1/3051:/srv/db/Data/Files.fdb". It needs the final port, which was settled
    // before this job.
    const QString filesDatabase = QStringLiteral("%1/%2:%3/Data/Files.fdb")
                                      .arg(m_settings->computerName())
                                      .arg(m_settings->firebirdPort())
                                      .arg(m_settings->databasePath());
    asyncDisplayInfo(tr("File extensions"), omtUpdate);
    traced(caller, __LINE__, "registerFileExtentions",
           [this](const QString &path, const QString &files) { registerFileExtentions(path, files); }, program,
           filesDatabase);
    traced(caller, __LINE__, "registerDatabasesToFlamerobin", [this] { registerDatabasesToFlamerobin(); });
    traced(caller, __LINE__, "createFlamerobinLink", [this] { createFlamerobinLink(); });
    traced(caller, __LINE__, "registerServices", [this](bool start) { registerServices(start); }, false);
    traced(caller, __LINE__, "registerWin32EventlogForServices", [this] { registerWin32EventlogForServices(); });
    traced(caller, __LINE__, "registerWorkstation", [this](const QString &caption) { registerWorkstation(caption); },
           tr("Registering"));
    traced(caller, __LINE__, "detectSizeOfProgramAndSetToInstallLog",
           [this](const QString &path) { detectSizeOfProgramAndSetToInstallLog(path); }, program);
    traced(caller, __LINE__, "setPermissionToTempFolder", [this] { setPermissionToTempFolder(); });
    traced(caller, __LINE__, "writeUninstallInformations", [this] { writeUninstallInformations(); });
    traced(caller, __LINE__, "setVersionGuidToCorvellaRoradiIni", [this] { setVersionGuidToCorvellaRoradiIni(); });
    traced(caller, __LINE__, "removeOldFulltextFragmentFiles", [this] { removeOldFulltextFragmentFiles(); });
    traced(caller, __LINE__, "copyNewUserData", [this] { copyNewUserData(); });
    traced(caller, __LINE__, "createFileLinks", [this](const QString &path) { createFileLinks(path); }, program);
    // True means that the job reached its end, not that each step succeeded; the caller also
    // compares the error count.
    return true;
}

// Extends the base class step to the Firebird services of both instance names. The result is false
// when one of them is still not stopped after the user was asked.
bool ZrUpgradeInstallPage::stopServices(bool allowAbort)
{
    // An abort answer only starts the question over: the product services must be down.
    while (!ZrBaseProcessPage::stopServices(allowAbort)) {
    }
    const QStringList installed = ZrServiceUtilities::getServiceNames();
    QStringList names;
    for (const QString &instance :
         {m_settings->firebirdInstanceName(), m_settings->alternativeFirebirdInstanceName()}) {
        // Guardians are listed before their servers. A name is taken once and only if installed,
        // so two equal instance names do not lead to a second stop.
        for (const QString &name : {QStringLiteral("FirebirdGuardian") + instance, QStringLiteral("FirebirdServer") + instance}) {
            if (installed.contains(name, Qt::CaseSensitive) && !names.contains(name, Qt::CaseSensitive))
                names << name;
        }
    }
    // All services are tried together first; only those missing from the returned list are put to
    // the user one by one.
    const QStringList stopped = names.isEmpty() ? QStringList() : ZrServiceUtilities::stopServicesAndDependencies(names, -1);
    for (const QString &name : qAsConst(names)) {
        if (!stopped.contains(name) && !stopServiceAsking(name, false))
            return false;
    }
    return true;
}

// Walks TextFragments/Data and TextFragments/Test below the application data folder. Each level is
// looked up without regard to case, so differently spelled folders of older setups are covered as
// well.
void ZrUpgradeInstallPage::removeOldFulltextFragmentFiles()
{
    asyncDetailAppend(tr("Remove full text search fragments..."), false);
    for (const QString &fragments : caseBlindChildren(m_settings->appDataPath(), QStringLiteral("TextFragments"))) {
        for (const QString &set : {QStringLiteral("Data"), QStringLiteral("Test")}) {
            for (const QString &folder : caseBlindChildren(fragments, set))
                removeFragmentFiles(folder);
        }
    }
}

void ZrUpgradeInstallPage::removeFragmentFiles(const QString &directory)
{
    // The filter asks for files matching *.dat or *.idx, so other files and the folders themselves
    // stay.
    const QList<QFileInfo> entries =
        GetEntryList(ZrString(directory), {QStringLiteral("*.dat"), QStringLiteral("*.idx")},
                     QDir::Filter(int(QDir::Files | QDir::NoDotAndDotDot)), QDir::Unsorted);
    for (const QFileInfo &entry : entries)
        ZrDeleteFileQ(entry.absoluteFilePath());
}
