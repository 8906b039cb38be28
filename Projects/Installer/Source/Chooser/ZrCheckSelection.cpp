/*
 * Checks a chosen installation against its install log and this setup's version, then loads the
 * logged values into the wizard settings. start() wraps run(), which goes through the steps in a
 * fixed order and stops at the first one that fails, reporting it by a signal. The consistency
 * check compares the workstation ini, the directories on disk and the registered services with the
 * log, so the log must be filled before it. The service start types and the upgrade suffix come
 * after the logged values have been copied, because they work on those. m_message carries the text
 * of a failed check back to run().
 */
#include "ZrCheckSelection.h"

#include "SetupZrSettings.h"
#include "ZrCallTrace.h"
#include "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73AndRepair.h"
#include "ZrCoreApplication.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrDatabaseUsers.h"
#include "ZrGuiThread.h"
#include "ZrIIniFile.h"
#include "ZrIniFile.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallationNames.h"
#include "ZrLogger.h"
#include "ZrOS.h"
#include "ZrServiceUtilities.h"
#include "ZrString.h"
#include "ZrWaiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The override cursor belongs to the GUI thread: put up and taken down there.
class GuiWaitCursor
{
public:
    // Filled on the GUI thread and waited for, so the cursor is up before the caller goes on with
    // its slow work.
    GuiWaitCursor()
    {
        runInGuiThreadAndWait([this] { m_waiting.emplace(); });
    }
    ~GuiWaitCursor()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the program,
        // even while another one is unwinding.
        try {
            runInGuiThreadAndWait([this] { m_waiting.reset(); });
        } catch (...) {
        }
    }
    // A copy would hold a second ZrWaiting for the same wait, so the guard can't be copied.
    GuiWaitCursor(const GuiWaitCursor &) = delete;
    GuiWaitCursor &operator=(const GuiWaitCursor &) = delete;

private:
    // Optional, so that the ZrWaiting is built and destroyed inside the GUI thread calls and not
    // together with this object on the worker thread.
    std::optional<ZrWaiting> m_waiting;
};

// Also drops a trailing separator, which the ending test in checkConsistency() relies on:
// "/opt/x/Program/" becomes "/opt/x/Program".
QString nativeClean(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// Puts a separator between the parts whatever they end with, so they have to come without one of
// their own.
QString joined(const QString &a, const QString &b, const QString &c)
{
    const QChar s = QDir::separator();
    return a + s + b + s + c;
}

} // namespace

// Both pointers are borrowed: they have to outlive the check, which reads and writes through them
// on the worker thread.
ZrCheckSelection::ZrCheckSelection(Setup::ZrSettings *settings, ZrInstallLog *installLog, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_installLog(installLog)
{
}

ZrCheckSelection::~ZrCheckSelection() = default;

void ZrCheckSelection::start()
{
    // Nothing may be thrown out of a slot into Qt's event loop. Turning an exception into a signal
    // also lets the waiting page end its wait, since it enables its controls again only when a
    // result arrives.
    try {
        run();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrCheckSelection::start", QStringLiteral("exception: %1"),
               QString::fromLatin1(exception.what()));
        emit emitCriticalError(tr("we cannot continue this installation: %1").arg(QString::fromLatin1(exception.what())),
                               0x400);
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrCheckSelection::start", QStringLiteral("unknown exception"));
        emit emitCriticalError(tr("we cannot continue this installation: %1").arg(QStringLiteral("unknown error")),
                               0x400);
    }
}

void ZrCheckSelection::run()
{
    const ZrInstallationInfo installation = m_settings->selectedInstallation();

    if (!m_skipInstallLog) {
        bool read = false;
        {
            // The inner block takes the wait cursor down again before an error is reported.
            GuiWaitCursor waiting;
            m_installLog->setSetupType(m_settings->setupType());
            ZrInstallLogRegistryReader reader;
            read = reader.read(installation.displayName, *m_installLog);
        }
        if (!read) {
            emit emitCriticalError(tr("Could not read from installation log!"), 0x400);
            return;
        }
    }

    // Kept in a local because takeRecordedValues() changes the paths in the settings; the steps
    // after it go on with the path as it stood before.
    const QString workstationIni = m_settings->workstationIniPath();

    // A mismatch is no critical error: its own signal lets the page offer to set the paths by
    // hand. This check also runs when the reading of the log was skipped.
    if (!checkConsistency()) {
        emit modifiedInstallation(m_message);
        return;
    }

    takeRecordedValues();

    if (ZrCoreApplication *application = ZrCoreApplication::instance())
        if (ZrIEnvironment *environment = application->environment())
            environment->setAttribute(eiConfigFile, ZrString(QFileInfo(workstationIni).absoluteFilePath()));

    {
        // The value is only tested, not kept. An ini that can't be opened and an entry that is
        // missing or empty both leave the string empty and end in the same error.
        QString documents;
        ZrSmartPtr<ZrIIniFile> ini = ZrIniFileCreate();
        if (ini && ini->open(QFile::encodeName(workstationIni).constData())) {
            char buffer[512] = {};
            ini->getValue("Directories", "Documents", buffer, sizeof buffer);
            // Forces a terminator, so that a value filling the whole buffer can't make
            // fromLatin1() read past its end.
            buffer[sizeof buffer - 1] = 0;
            documents = QString::fromLatin1(buffer);
            SplitDatabaseHost(documents);
            ini->close();
        }
        if (documents.isEmpty()) {
            emit emitCriticalError(tr("Could not load the configuration file %1.").arg(workstationIni), 0x400);
            return;
        }
    }

    if (!checkVersion(m_settings->setupType() == stUpgrade)) {
        emit emitCriticalError(m_message, 0x400);
        return;
    }

    // The service names asked for here were set by takeRecordedValues(), so this can't move above
    // it. Where no start type is found, 2 is stored.
    const auto backendStart = ZrServiceUtilities::getServiceStartType(m_settings->backendAgentName());
    m_settings->setBackendStartType(backendStart ? int(*backendStart) : 2);
    const auto textControlStart = ZrServiceUtilities::getServiceStartType(m_settings->textControlServerName());
    m_settings->setTextControlServerStartType(textControlStart ? int(*textControlStart) : 2);

    // Only an upgrade may change the suffix; an update keeps the logged one.
    if (m_settings->setupType() == stUpgrade)
        chooseUpgradeSuffix();

    // Runs last, on the settings as the steps above left them. Only a result of 0 counts as
    // failure; every other value finishes the check successfully.
    const int repaired = ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui(
        nullptr, m_settings->selectedInstallation(), m_settings->productVersion(), m_settings->programPath());
    if (repaired == 0)
        emit failed();
    else
        emit finished(true);
}

// The tests run from left to right and stop at the first failure, so the services are looked up
// only when the files and directories already match. An empty application data path fails too,
// because it is no directory.
bool ZrCheckSelection::checkConsistency()
{
    QString program = nativeClean(m_installLog->programPath());
    const QString programTail = QDir::separator() + QStringLiteral("Program");
    // The log may name the program directory itself or its parent: "/opt/x" becomes
    // "/opt/x/Program", while "/opt/x/program" stays as it is because case is ignored.
    if (!program.endsWith(programTail, Qt::CaseInsensitive))
        program += programTail;
    const bool consistent = checkDatabaseFiles() && QFileInfo(program).isDir()
                            && QFileInfo(nativeClean(m_installLog->appDataPath())).isDir() && checkServices();
    if (!consistent)
        m_message = tr("The selected installation was manually changed after the installation and is not in a defined "
                       "state. The automatic installation with this assistent can not be performed.\n\nWould you "
                       "like to setup the paths manually?");
    return consistent;
}

// Compares paths as text and doesn't look for the databases on disk. The last directory and the
// file name from the ini are put behind the logged database path, and the result must equal the
// ini's path. With "/srv/db" logged, "/srv/db/main/a.fdb" matches, but "/mnt/main/a.fdb" gives
// "/srv/db/main/a.fdb" and fails.
bool ZrCheckSelection::checkDatabaseFiles()
{
    ZrCorvellaConfigFile config;
    if (!config.open(m_settings->workstationIniPath()))
        return false;
    QString mainPath = config.mainDbPath();
    SplitDatabaseHost(mainPath);
    QString filesPath = config.filesDbPath();
    SplitDatabaseHost(filesPath);
    // Both sides may carry either separator.
    const QFileInfo mainFile(QDir::fromNativeSeparators(mainPath));
    const QString directory = mainFile.dir().dirName();
    const QString base = m_installLog->databasePath();
    const QString expectedMain = joined(base, directory, mainFile.fileName());
    // Uses the main database's directory name, so the files database must lie in the same
    // directory as the main one.
    const QString expectedFiles = joined(base, directory, QFileInfo(QDir::fromNativeSeparators(filesPath)).fileName());
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, "ZrCheckSelection::checkDatabaseFiles", expectedMain);
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, "ZrCheckSelection::checkDatabaseFiles", expectedFiles);
    const auto same = [](const QString &a, const QString &b) {
        return QDir::toNativeSeparators(a).compare(QDir::toNativeSeparators(b), Qt::CaseInsensitive) == 0;
    };
    return same(mainPath, expectedMain) && same(filesPath, expectedFiles);
}

// An empty name means the log has no such service and is not counted as missing. Each of the first
// four names must be registered if it is logged. The last three fail the check only together, when
// all of them are logged and none is registered.
bool ZrCheckSelection::checkServices()
{
    const auto missing = [this](const QString &name) {
        if (name.isEmpty())
            return false;
        // Fetched at the first name that needs it and kept for this object's life; the page makes
        // a new object for each check, so a retry sees the current services.
        if (m_serviceNames.isEmpty())
            m_serviceNames = ZrServiceUtilities::getServiceNames();
        return !m_serviceNames.contains(name, Qt::CaseSensitive);
    };
    if (missing(m_installLog->findServerName()) || missing(m_installLog->findServerTestName())
        || missing(m_installLog->mailAgentName()) || missing(m_installLog->textControlServerName()))
        return false;
    return !(missing(m_installLog->mobileAgentName()) && missing(m_installLog->backendAgentName())
             && missing(m_installLog->backendTestAgentName()));
}

// An update needs the same major and minor version as this setup and a build that is not newer; an
// upgrade needs a different major or minor version. On false, m_message holds the reason.
bool ZrCheckSelection::checkVersion(bool upgrade)
{
    const QString program = m_settings->selectedInstallation().installLocation + QStringLiteral("/CorvellaRoradi");
    const auto version = ZrOS::GetApplicationVersionInfo(program);
    if (!version) {
        m_message = tr("Failed to get Version Information.");
        return false;
    }
    const int major = std::get<0>(*version);
    const int minor = std::get<1>(*version);
    const int build = std::get<3>(*version);
    if (major == SetupMajor && minor == SetupMinor) {
        if (upgrade) {
            m_message = tr("The installed version %1.%2 is the version of this setup. Please use the update instead.")
                            .arg(major)
                            .arg(minor);
            return false;
        }
        // With setup build 9, an installed 7.4 build 9 may be updated again, while build 10 is
        // refused.
        if (build <= SetupBuild)
            return true;
        m_message = tr("The installed version is newer than this update.\nInstalled Version: %1.%2.0.%3\nUpdate "
                       "Version: %1.%2.0.%4\nTo update the installed Version you need a newer version.")
                        .arg(SetupMajor)
                        .arg(SetupMinor)
                        .arg(build)
                        .arg(SetupBuild);
        return false;
    }
    if (upgrade)
        return true;
    m_message = tr("The installed version is different from the update version.\nInstalled Version: %1.%2\nUpdate "
                   "Version: %3.%4\nOnly matching versions can be updated.")
                    .arg(major)
                    .arg(minor)
                    .arg(SetupMajor)
                    .arg(SetupMinor);
    return false;
}

// Overwrites the wizard's values with the logged ones. The suffix has to be set before the
// Firebird name is worked out, which reads it back from the settings.
void ZrCheckSelection::takeRecordedValues()
{
    Setup::ZrSettings *s = m_settings;
    const ZrInstallLog *log = m_installLog;
    s->setProgramPath(log->programPath());
    s->setAppDataPath(log->appDataPath());
    bool isNumber = false;
    const int suffix = log->suffix().toInt(&isNumber, 10);
    // A suffix that is empty or not a decimal number counts as 0, the installation without a
    // number in its name.
    s->setSuffix(isNumber ? suffix : 0);
    s->setDatabasePath(log->databasePath());
    s->setProgramShareName(log->programShare());
    s->setAppDataShareName(log->appDataShare());
    s->setFirebirdPath(log->firebirdPath());

    // The name the installation really registered holds: its "-0" form forces the number, any
    // other recorded name is taken as it is.
    const QString base = s->productNameWithoutSpaces();
    const int number = s->suffix();
    const QString recorded = log->firebirdInstanceName();
    const QString computed = number == 0 ? base : base + QLatin1Char('-') + QString::number(number);
    // With base "X" and number 3 the computed name is "X-3", with number 0 it is plain "X". The
    // second branch can therefore match only for number 0, when "X-0" was logged. A name such as
    // "Other" goes into the third branch and is passed on whole, with number 0.
    if (recorded.isEmpty() || recorded == computed)
        s->setFirebirdInstanceName(base, number, false);
    else if (recorded == base + QLatin1Char('-') + QString::number(number))
        s->setFirebirdInstanceName(base, number, true);
    else
        s->setFirebirdInstanceName(recorded, 0, false);

    s->setCompany(log->company());
    s->setMailAgentName(log->mailAgentName());
    s->setFindServerName(log->findServerName());
    s->setFindServerDemoName(log->findServerDemoName());
    s->setFindServerTestName(log->findServerTestName());
    s->setMobileAgentName(log->mobileAgentName());
    s->setBackendAgentName(log->backendAgentName());
    s->setBackendDemoAgentName(log->backendDemoAgentName());
    s->setBackendTestAgentName(log->backendTestAgentName());
    s->setTextControlServerName(log->textControlServerName());
    s->setDemoServerInstalled(log->demoserverInstalled());
}

// Searches upwards from the old suffix and keeps the first one that is available. If 2 is refused
// and 3 accepted, the upgrade gets 3; if 2 is accepted, it stays.
void ZrCheckSelection::chooseUpgradeSuffix()
{
    const char *const function = "ZrCheckSelection::start";
    const int oldSuffix = m_settings->suffix();
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, oldSuffix);
    // The names of the installation being upgraded, handed to isSuffixAvailable() as the ones to
    // ignore.
    const QStringList ignoreList = {InstallationKeyName(uint32_t(oldSuffix)), InstallationDisplayName(uint32_t(oldSuffix))};
    ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("ignoreList: (\"%1\")"),
           ignoreList.join(QStringLiteral("\", \"")));
    int newSuffix = oldSuffix;
    while (!ZR_TRACED_CALL(s_logger, function, isSuffixAvailable, newSuffix, ignoreList))
        ++newSuffix;
    ZR_LOG_EXPR(s_logger, ZrLogger::Debug, function, newSuffix);
    m_settings->setSuffix(newSuffix);
    // Has to follow setSuffix(), so that the ports are calculated with the final suffix in place.
    m_settings->calcFindServerPorts();
}
