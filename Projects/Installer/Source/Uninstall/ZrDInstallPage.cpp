/*
 * Runs the uninstall as one wizard page. showPage first has readLogInformation find the
 * installation's identifier, read its registry entry into m_installLog and copy the paths and
 * names into m_settings; the later steps take what they remove from these two objects, so none may
 * run before the reading succeeded. It then builds a list of steps for the setup type and hands it
 * to ZrAsyncExec, in the order services, text controls, Firebird, files, registry. A step that
 * throws ends the list, and the wizard moves on only when the list has run through.
 */
#include "ZrDInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrCallTrace.h"
#include "ZrCommandLine.h"
#include "ZrCoreApplication.h"
#include "ZrFileHelpers.h"
#include "ZrHookPoints.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallerPatterns.h"
#include "ZrInstallerStartup.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrNetworkShares.h"
#include "ZrProcessStepTools.h"
#include "ZrRuntimeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <exception>
#include <functional>
#include <vector>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Calls the step through the call trace when debug lines are written, directly otherwise.
template <typename Callable, typename... Args>
decltype(auto) traced(const char *caller, const char *label, Callable &&callable, Args &&...args)
{
    // decltype(auto) deduces one result type for both returns, so the traced and the direct call
    // must give the same type; steps returning void work as well.
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, caller, __LINE__, label, std::forward<Callable>(callable),
                           std::forward<Args>(args)...);
    return std::forward<Callable>(callable)(std::forward<Args>(args)...);
}

// Only names of our own uninstall entries are read, so the command line cannot point the
// uninstall at another product's entry or at a path.
bool isInstallationIdentifier(const QString &identifier)
{
    // A name has to pass both tests, first as an uninstall key name and then against the pattern
    // of installation keys.
    if (!ZrInstallerStartup::isValidUninstallKeyName(identifier))
        return false;
    const ZrMatchResult<6> match = InstallationKeyPattern::match(identifier);
    return bool(match);
}

// The last component of the path after its root; empty when the path ends with a separator.
QString lastPathComponent(const QString &path)
{
    // The later of the two separators counts, so "/opt/suite/1" is cut after position 10 and gives
    // "1". Without a separator both searches return -1, and mid(0) gives the whole string.
    const int separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

} // namespace

ZrDInstallPage::~ZrDInstallPage() = default;

bool ZrDInstallPage::saveSettings()
{
    return true;
}

void ZrDInstallPage::retranslateUi()
{
    retranslateDetailButton();
}

// Asks the running ZrCoreApplication for its parsed command line, and parses the process arguments
// itself only when there is no such object. The first source is final: if it lacks the parameter,
// the result is empty and the second is not tried.
QString ZrDInstallPage::commandLineIdentifier() const
{
    const QString name = QStringLiteral("GUID");
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        const ZrICommandLine &line = *application->commandLine();
        ZrString value;
        if (line.hasParameter(ZrString(name)) == 1 && line.parameterValue(ZrString(name), value))
            return QString(value);
        return QString();
    }
    const ZrCommandLine line(QCoreApplication::arguments(), ZrCommandLine::SlashSyntax);
    return line.hasParameter(ZrString(name)) == 1 ? QString(line.parameterValue(ZrString(name))) : QString();
}

void ZrDInstallPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrDInstallPage::showPage", QStringLiteral("enter ZrDInstallPage::showPage()"));
    // Events already waiting, such as the painting of the new page, are handled before the work
    // starts.
    QCoreApplication::processEvents();
    emit triggeredEnabledCloseMenue(true);
    asyncSetDetailsVisible(m_detailsVisible);
    // The buttons are switched off for the run; after success the page goes on by itself through
    // triggerNextPage.
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    asyncSetProgressNonMeasurable();

    // On failure the message has been shown and abortInstallation emitted already, so there is
    // nothing left to do here.
    if (!traced("ZrDInstallPage::showPage", "readLogInformation", [this] { return readLogInformation(); }))
        return;

    const bool workstation = m_settings->setupType() == stWorkstationUninstall;
    // The order matters: services are stopped before they are unregistered, the text controls are
    // unregistered while the program folder still exists, and files go before the registry
    // entries. A workstation run has three of the six steps, as it leaves out the services and
    // Firebird.
    std::vector<std::function<void()>> steps;
    steps.reserve(6);
    const char *const caller = "ZrDInstallPage::showPage";
    if (!workstation) {
        steps.emplace_back([this, caller] {
            traced(caller, "ZrBaseProcessPage::stopServices", [this](bool allowAbort) { return stopServices(allowAbort); },
                   false);
        });
        steps.emplace_back([this, caller] {
            traced(caller, "unregisterServices", [this](ZrErrorLevel level) { unregisterServices(level); },
                   ZrErrorLevel(1));
        });
    }
    steps.emplace_back([this, caller] {
        const QString programPath = m_settings->programPath();
        // A rerun after the files were removed has nothing left to unregister.
        if (!QFileInfo(programPath).isDir()) {
            ZR_LOG(s_logger, ZrLogger::Info, caller,
                   QStringLiteral("program folder \"%1\" is gone, no text controls to unregister"), programPath);
            return;
        }
        traced(caller, "unregisterTxTextControl", [this](const QString &path) { unregisterTxTextControl(path); },
               programPath);
    });
    if (!workstation)
        steps.emplace_back([this, caller] { traced(caller, "deinstallFirebird", [this] { deinstallFirebird(); }); });
    steps.emplace_back([this, caller] { traced(caller, "removeFiles", [this] { removeFiles(); }); });
    steps.emplace_back([this, caller] {
        // The entry's own key goes last, so that an uninstall that stopped early can run again.
        const QString ownKey = m_installLog->uninstallRegistryKey();
        // The own key is removed below only once this call has returned without an exception.
        // readLogInformation needs the installation's entry to start a rerun.
        traced(caller, "removeRegistryEntries",
               [this, &ownKey](const ZrInstallLog &log) { removeRegistryEntries(log, ownKey); }, *m_installLog);
        if (!ownKey.isEmpty())
            removeRegistryEntry(ownKey);
    });

    try {
        // The lambda holds steps by reference, so the list must outlive the run. The handlers
        // below deal with what ZrAsyncExec throws back to this function.
        ZrAsyncExec([&steps, workstation] {
            int step = 0;
            for (const auto &run : steps) {
                run();
                // Counted after the run, so the hook is reached only for a step that did not
                // throw. In a workstation run the counts 1, 2 and 3 become the numbers 3, 5 and 6.
                ++step;
                // Steps are numbered as in the full uninstall; the workstation run skips 1, 2 and 4.
                const int number = workstation ? (step == 1 ? 3 : step + 3) : step;
                ZrHookPoints::reach(ZrHookPoints::UninstallStepDone, number);
            }
        });
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrDInstallPage::showPage", QStringLiteral("uninstall failed: %1"),
               QString::fromLocal8Bit(exception.what()));
        // The page does not move on after a failure. Steps already done are not undone, and those
        // after the failing one have not run.
        m_settings->addMessage(QString::fromLocal8Bit(exception.what()), ZrErrorLevel(0), this, false);
        return;
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrDInstallPage::showPage", QStringLiteral("uninstall failed"));
        m_settings->addMessage(tr("The uninstall failed."), ZrErrorLevel(0), this, false);
        return;
    }
    emit triggerNextPage();
}

bool ZrDInstallPage::readLogInformation()
{
    QString identifier = commandLineIdentifier();
    // Without the parameter, a workstation run takes the last component of the program path that
    // m_installLog holds before the reader fills it. A path ending in a separator gives nothing
    // and leads to the error below.
    if (identifier.isEmpty() && m_settings->setupType() == stWorkstationUninstall)
        identifier = lastPathComponent(m_installLog->programPath());
    if (identifier.isEmpty()) {
        ZrCritical(this, QString(), tr("Error getting to uninstall version!"), Zr::Ok, Zr::Ok);
        emit abortInstallation();
        return false;
    }
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrDInstallPage::readLogInformation", QStringLiteral("%1=\"%2\""),
           QStringLiteral("strLogPath"), identifier);

    m_installLog->setSetupType(m_settings->setupType());
    ZrInstallLogRegistryReader reader;
    const bool known = isInstallationIdentifier(identifier);
    if (!known) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDInstallPage::readLogInformation",
               QStringLiteral("not an installation's uninstall entry: \"%1\""), ZrLogger::escapeNonPrintable(identifier));
    }
    // With known false the || stops before reader.read, so the registry is not read for a refused
    // identifier.
    if (!known || !reader.read(identifier, *m_installLog)) {
        ZrCritical(this, QString(), tr("Failed to read the installation information!"), Zr::Ok, Zr::Ok);
        emit abortInstallation();
        return false;
    }

    // deinstallFirebird, removeFiles and removeShares read these values from the settings and not
    // from the log, so a value they need has to be copied here.
    m_settings->setAppDataPath(m_installLog->appDataPath());
    m_settings->setProgramPath(m_installLog->programPath());
    m_settings->setDatabasePath(m_installLog->databasePath());
    bool ok = false;
    const int suffix = m_installLog->suffix().toInt(&ok, 10);
    // A suffix of "12" becomes 12; an empty or non-numeric one makes ok false and becomes 0.
    m_settings->setSuffix(ok ? suffix : 0);
    m_settings->setProgramShareName(m_installLog->programShare());
    m_settings->setAppDataShareName(m_installLog->appDataShare());
    m_settings->setFirebirdPath(m_installLog->firebirdPath());
    m_settings->setFirebirdInstanceName(m_installLog->firebirdInstanceName(), 0, false);
    m_settings->setMailAgentName(m_installLog->mailAgentName());
    m_settings->setFindServerName(m_installLog->findServerName());
    m_settings->setFindServerTestName(m_installLog->findServerTestName());
    m_settings->setMobileAgentName(m_installLog->mobileAgentName());
    m_settings->setBackendAgentName(m_installLog->backendAgentName());
    m_settings->setBackendTestAgentName(m_installLog->backendTestAgentName());
    m_settings->setTextControlServerName(m_installLog->textControlServerName());
    return true;
}

// Runs the server tool twice, with "stop" and then with "r", for the recorded instance. When one
// of the checks sets refusal, both runs are skipped with a warning, while the rest of the method
// still goes on.
void ZrDInstallPage::deinstallFirebird()
{
    const char *const label = "ZrDInstallPage::deinstallFirebird";
    const QString firebirdPath = m_settings->firebirdPath();
    const QString instance = m_settings->firebirdInstanceName();
    asyncDisplayInfo(tr("Stop: Firebird-Server"), omtPlain);
    // The tool inherits this process's environment, so the variable is cleared before the first
    // run.
    qunsetenv("FIREBIRD");

    const QString tool = QDir(firebirdPath).filePath(QStringLiteral("instsvc"));
    QString refusal;
    // The path is tested before the file, because with an empty path QDir means the current folder
    // and tool would name a file there.
    if (firebirdPath.isEmpty() || QDir::isRelativePath(firebirdPath))
        refusal = QStringLiteral("the Firebird directory \"%1\" is not an absolute path").arg(firebirdPath);
    else if (!QFileInfo(tool).isFile())
        refusal = QStringLiteral("there is no server tool \"%1\"").arg(tool);
    else if (instance.isEmpty())
        refusal = QStringLiteral("the instance name is empty");
    const auto runTool = [&](const QString &command) {
        // Passed as a list and without a shell, so an instance name with spaces stays one
        // argument.
        const QStringList arguments{command, QStringLiteral("-n"), instance};
        if (!refusal.isEmpty()) {
            ZR_LOG(s_logger, ZrLogger::Warning, label, QStringLiteral("server tool not run: %1"), refusal);
            return;
        }
        ZR_LOG(s_logger, ZrLogger::Debug, label, QStringLiteral("execute: \"%1\""),
               ZrProcessStepTools::commandLine(QStringList{tool} + arguments));
        // Waits until the tool has ended. Qt returns -2 when it cannot be started and -1 when it
        // crashes; the code is only logged, so a failing tool does not stop the uninstall.
        const int code = QProcess::execute(tool, arguments);
        ZR_LOG(s_logger, ZrLogger::Debug, label, QStringLiteral("return code from process: %1"), code);
    };

    ZR_LOG(s_logger, ZrLogger::Info, label, QStringLiteral("stop firebird service"));
    runTool(QStringLiteral("stop"));

    asyncDisplayInfo(tr("Firebird-Server"), omtUninstall);
    ZR_LOG(s_logger, ZrLogger::Info, label, QStringLiteral("uninstall firebird service"));
    runTool(QStringLiteral("r"));

    // For the program path "/opt/suite/1" this is "/opt/suite/firebird.log". Left there, the log
    // would keep removeEmptyParentDirectory from removing that folder in the later file step.
    QDir parent(m_settings->programPath());
    if (parent.cdUp()) {
        const QString log = QStringLiteral("%1/firebird.log").arg(parent.absolutePath());
        if (QFileInfo(log).isFile())
            QFile::remove(log);
    }
}

// Removes the recorded links first, then the shares, then the folders gathered in
// m_UninstallPaths, each followed by its parent if that is left empty.
void ZrDInstallPage::removeFiles()
{
    const char *const caller = "ZrDInstallPage::removeFiles";
    const bool workstation = m_settings->setupType() == stWorkstationUninstall;
    traced(caller, "removeFileLinks", [this](const QStringList &paths) { return removeFileLinks(paths); },
           m_installLog->links());
    const auto add = [this, caller](const QString &path) {
        traced(caller, "addUninstallPath", [this](const QString &p) { addUninstallPath(p); }, path);
    };
    add(m_settings->programPath());
    // The value comes from the choice made on ZrDChooseType: 0 adds the user data and the
    // database, 1 leaves both in place.
    if (m_settings->installType() == 0) {
        add(m_settings->appDataPath());
        add(m_settings->databasePath());
    }
    if (!workstation)
        traced(caller, "removeShares", [this] { return removeShares(); });
    for (const QString &path : qAsConst(m_UninstallPaths)) {
        // A folder already gone (an uninstall run again) has nothing left to remove.
        const QFileInfo folder(path);
        // exists() follows a link and is false when its destination is missing, so such a link is
        // found only through isSymLink.
        if (folder.exists() || folder.isSymLink())
            traced(caller, "removeDirTree", [this](const QString &p) { removeDirTree(p); }, path);
        // With "/srv/suite/App" and "/srv/suite/Data" the parent still holds Data after the first
        // round and can go only after the second.
        if (!workstation)
            traced(caller, "removeEmptyParentDirectory", [this](const QString &p) { removeEmptyParentDirectory(p); },
                   path);
    }
}

bool ZrDInstallPage::removeFileLinks(const QStringList &paths)
{
    const char *const caller = "ZrDInstallPage::removeFileLinks";
    // Besides links the installer records the folders it made of its own.
    QStringList ownFolders{commonTempFolder()};
    if (!m_installLog->workstationLocalPath().isEmpty())
        ownFolders.append(m_installLog->workstationLocalPath());
    bool result = false;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // A link is removed as a link, also when it leads to a folder.
        const bool isDirectory = !info.isSymLink() && info.isDir();
        if (!isDirectory && !info.exists() && !info.isSymLink()) {
            ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("already gone: \"%1\""), path);
            continue;
        }
        // An empty answer allows the removal. Otherwise the text is the reason, which is logged
        // and shown, and the loop goes on with the next path.
        const QString refusal = ZrProcessStepTools::linkRemovalRefusal(path, ownFolders);
        if (!refusal.isEmpty()) {
            ZR_LOG(s_logger, ZrLogger::Warning, caller, QStringLiteral("not removed: \"%1\": %2"), path, refusal);
            asyncError((isDirectory ? tr("The folder '%1' is not removed: %2") : tr("The file '%1' is not removed: %2"))
                           .arg(path, refusal),
                       ZrErrorLevel(1));
            continue;
        }
        if (isDirectory) {
            const QString directory = info.absoluteFilePath();
            asyncDisplayInfo(tr("Delete directory \"%1\".").arg(directory), omtUninstall);
            // A folder that cannot be deleted now does not end the loop: the exception stops here
            // and the folder is scheduled for the next start.
            try {
                traced(caller, "DeleteDirectory",
                       [](const QString &d, bool recursive) { DeleteDirectory(ZrString(d), recursive); }, directory,
                       true);
            } catch (const std::exception &) {
                asyncDisplayInfo(tr("Deletion of directory \"%1\" is delayed until next reboot.").arg(directory),
                                 omtUninstall);
                traced(caller, "SetDelayDeleteForFolders",
                       [](const QString &d) { return DeleteDirectoryTreeAtReboot(d); }, directory);
            }
        } else {
            result = QFile::remove(path);
        }
    }
    return result;
}

void ZrDInstallPage::addUninstallPath(const QString &path)
{
    // An installation without that folder (a workstation has no AppData or database folder).
    if (path.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(path);
    // Paths that differ in case stay separate entries, while the same path given twice, for
    // instance for program and database, is removed once.
    if (!m_UninstallPaths.contains(native, Qt::CaseSensitive))
        m_UninstallPaths.append(native);
}

bool ZrDInstallPage::removeShares()
{
    asyncDisplayInfo(tr("Remove shares..."), omtPlain);
    const ZrSetupType type = m_settings->setupType();
    // Other setup types, the workstation uninstall among them, leave the shares alone and report
    // success.
    if (type != stUninstall && type != stUpgrade)
        return true;
    for (const QString &share : {m_settings->programShareName(), m_settings->appDataShareName()}) {
        if (share.isEmpty())
            continue;
        // A share that is already gone counts as deleted; other failures throw.
        if (!DeleteNetworkShare(share))
            ZR_LOG(s_logger, ZrLogger::Info, "ZrDInstallPage::removeShares", QStringLiteral("no share \"%1\""), share);
    }
    return true;
}

// Called after the folder at path was removed, so it works on the path alone and needs only the
// parent to exist.
void ZrDInstallPage::removeEmptyParentDirectory(const QString &path)
{
    QDir parent(QFileInfo(path).absoluteFilePath());
    if (!parent.cdUp())
        return;
    const QString parentPath = parent.absolutePath();
    // The parent goes only when empty, so only the system's and the platform's folders matter.
    if (parentPath.size() <= 8 || !ZrProcessStepTools::removalRefusal(parentPath, {parentPath}).isEmpty())
        return;
    // Hidden entries are not in this list, but rmdir refuses a folder that is not empty, so they
    // keep the parent as well.
    const QStringList entries =
        parent.entryList(QDir::AllEntries | QDir::Drives | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (!entries.isEmpty())
        return;
    QDir grandParent(parentPath);
    if (grandParent.cdUp())
        grandParent.rmdir(parentPath);
}
