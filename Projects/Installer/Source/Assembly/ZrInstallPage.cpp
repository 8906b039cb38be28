/*
 * Carries out the actual installation while the wizard shows its progress. Showing the page starts
 * the work at once: the wizard buttons are locked, the installation files are validated, and the
 * rest runs through ZrAsyncExec. That part creates the target folders, sets their rights, extracts
 * the archives and, if this succeeded, publishes shares and writes the configuration files. The
 * steps share their state through m_settings, whose paths are extended early and read by the later
 * ones, and through the port members used for the Workstation files. Messages that need the GUI go
 * through runInGuiThreadAndWait or the async functions. Extraction errors keep the wizard on the
 * page, while configuration errors are only reported.
 */
#include "ZrInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrCvIni.h"
#include "ZrFileExtractor.h"
#include "ZrFileHelpers.h"
#include "ZrGuiThread.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrNetworkShares.h"
#include "ZrObjectSecurity.h"
#include "ZrRuntimeFiles.h"
#include "ZrSetupDataLocation.h"
#include "ZrSystemHelpers.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <exception>
#include <memory>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// The local 8-bit code page of the suite's files.
QTextCodec *localCodec()
{
    // Looked up once and reused. Windows-1252 has one byte per character, so characters outside
    // that page cannot be kept in the written files.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

// Local paths join with "/"; the "\\<computer>\<share>" forms keep their backslashes.
QString joined(const QString &base, const QString &name)
{
    // For example, "\\PC\AppData" and "Help" give "\\PC\AppData\Help", while "/srv/AppData" and
    // "Help" give "/srv/AppData/Help". The base must not end with a separator, because one is
    // added without a check.
    return base + (base.startsWith(QLatin1String("\\\\")) ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

// Plain int masks, since the permission functions take int. setSharePermissions turns them back
// into the typed flags.
constexpr int readAndExecute = ZrObjectSecurity::Read | ZrObjectSecurity::Execute;
constexpr int fullControl = ZrObjectSecurity::All;
// Files and subfolders created below a folder take over an entry that carries both flags.
constexpr int inherited = ZrObjectSecurity::ObjectInherit | ZrObjectSecurity::ContainerInherit;

} // namespace

ZrInstallPage::ZrInstallPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                             ZrInstallLog *installLog, const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBaseProcessPage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    asyncSetProgressMaximum(100);
    asyncSetProgressMinimum(0);
    // The archives are extracted in this order. runInstallation maps each name to a target folder,
    // so a new name here also needs a branch there, or it is skipped.
    m_ArchiveNames << QStringLiteral("Program") << QStringLiteral("AppData") << QStringLiteral("Database");
}

bool ZrInstallPage::saveSettings()
{
    // The page has no input of its own to store.
    return true;
}

void ZrInstallPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInstallPage::showPage", QStringLiteral("enter ZrInstallPage::showPage()"));
    startProcess();
}

void ZrInstallPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    retranslateDetailButton();
}

void ZrInstallPage::startProcess()
{
    // Lets pending events, such as the painting of the page, through before the long work begins.
    QCoreApplication::processEvents();
    emit triggeredEnabledCloseMenue(true);
    asyncSetDetailsVisible(m_detailsVisible);
    // The total is unknown until the extractor has calculated its limit, so the bar starts without
    // a measurable range.
    asyncSetProgressNonMeasurable();
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    // A failed validation ends here, before any folder or setting has been touched.
    if (!waitForInstallationFileValidation())
        return;
    int error = 0;
    // error lives in this stack frame and is read right afterwards, so ZrAsyncExec must have
    // finished the lambda when it returns.
    ZrAsyncExec([this, &error] { runInstallation(error); });
    if (error == 0)
        emit triggerNextPage();
}

void ZrInstallPage::runInstallation(int &error)
{
    // The page owns the extractor for the length of this function. A null result means that the
    // setup data could not be read, and it is reported through error so that startProcess does not
    // move on.
    std::unique_ptr<ZrFileExtractor> extractor(createFileExtractor(m_wizardTexts, nullptr));
    if (!extractor) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrInstallPage::runInstallation", QStringLiteral("cannot read \"%1\""),
               setupDataFilePath(QStringLiteral(".dat")));
        asyncError(tr("The setup data cannot be read."), ZrErrorLevel(0));
        error = ZrFileExtractor::ecReadError;
        return;
    }
    // Queued connections copy the arguments and run the handlers in the page's own thread, so the
    // extractor neither touches widgets directly nor waits for them.
    connect(extractor.get(), &ZrFileExtractor::extracting, this,
            [this](const QString &file, int state) { __displayInfo(file, ZrOutputMessageType(state)); },
            Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::progMeter, this, &ZrBaseProcessPage::changeStatus, Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::setLimit, this, &ZrBaseProcessPage::setLimit, Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::error, this, &ZrBaseProcessPage::asyncFileError, Qt::QueuedConnection);
    asyncSetProgressMaximum(100);
    asyncSetProgressMinimum(0);
    extractor->setMode(0);

    // The suffixes are written back to the settings because all later steps read the full paths
    // from there: "/opt/suite" becomes "/opt/suite/Program". Running this twice on the same
    // settings would append them twice. The Firebird path is used as it was set.
    m_settings->setProgramPath(m_settings->programPath() + QStringLiteral("/Program"));
    m_settings->setAppDataPath(m_settings->appDataPath() + QStringLiteral("/AppData"));
    m_settings->setDatabasePath(m_settings->databasePath() + QStringLiteral("/Database"));
    for (const QString &path : {m_settings->programPath(), m_settings->appDataPath(), m_settings->databasePath(),
                                m_settings->firebirdPath()})
        createDirectory(QDir(path));
    // Must come before the extraction, so that the new files land in folders whose rights are
    // already restricted.
    setPrivilegs();

    // The limit covers all archives together, so the bar runs through once instead of starting
    // again for each archive.
    asyncSetProgressMaximum(extractor->calculateLimit(m_ArchiveNames));
    for (const QString &name : qAsConst(m_ArchiveNames)) {
        QString target;
        if (name.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
            target = m_settings->databasePath();
        else if (name.compare(QLatin1String("Program"), Qt::CaseInsensitive) == 0)
            target = m_settings->programPath();
        else if (name.compare(QLatin1String("AppData"), Qt::CaseInsensitive) == 0)
            target = m_settings->appDataPath();
        else
            continue;
        // The first failure ends the loop. Its code reaches startProcess through the reference and
        // also blocks the configuration below.
        error = extractor->extract(name, target);
        if (error != 0)
            break;
    }
    extractor->close();

    if (error == 0) {
        // These steps need the extracted files: writeStandardIni, for one, edits a file from the
        // AppData archive. None of them changes error, so a problem here is reported but the
        // wizard still goes on.
        registerAndConfigure();
        detectSizeOfProgramAndSetToInstallLog(m_settings->programPath());
        setPermissionToTempFolder();
        createFileLinks(m_settings->programPath());
        registerApplication();
        asyncDisplayInfo(tr("Finished"), omtPlain);
    }
}

bool ZrInstallPage::createDirectory(const QDir &directory)
{
    if (directory.exists())
        return true;
    // The path "." stands for the directory itself, and mkpath also creates missing parents.
    return directory.mkpath(QStringLiteral("."));
}

int ZrInstallPage::sharePrincipal(const QString &note, const QString &separator)
{
    try {
        // Users in a domain, Everyone otherwise. If the query throws, the user is told and the
        // narrower choice, Users, applies.
        return IsComputerInDomain() ? ZrObjectSecurity::Users : ZrObjectSecurity::Everyone;
    } catch (const std::exception &exception) {
        const QString text = QString::fromLatin1(exception.what()) + separator + note;
        // text is captured by reference, which works only because this call waits until the lambda
        // has run.
        runInGuiThreadAndWait([this, &text] { m_settings->addMessage(text, ZrErrorLevel(1), this, false); });
        return ZrObjectSecurity::Users;
    }
}

void ZrInstallPage::setPrivilegs()
{
    const ZrSetupType type = m_settings->setupType();
    // Other setup types leave the program and AppData folders alone and only restrict the database
    // and Firebird folders below.
    const bool withFolders = type == stInstall || type == stUpgrade;
    const int principal =
        sharePrincipal(tr("The permissions to the directories are now set as a domain computer!"), QStringLiteral("\r\n\r\n"));
    if (withFolders) {
        setDirectoryPermissions(m_settings->programPath(), principal, readAndExecute, inherited);
        // Full control of the program data goes to the users, never to everyone.
        setDirectoryPermissions(m_settings->appDataPath(), ZrObjectSecurity::Users, fullControl, inherited);
    }
    // An upgrade finds files from the previous installation that may belong to someone else. They
    // change owner before the access list of the folder is rebuilt.
    if (type == stUpgrade)
        takeOwnership(m_settings->databasePath());

    // Owner and root only, then the two grants: the folders never stand open to everybody.
    const auto restrict = [this](const QString &path, const char *failure) {
        // deleteAllAce returns true on failure, the reverse of addAccess. A failure is only
        // logged, and the two grants follow regardless.
        if (ZrObjectSecurity(path, ZrObjectSecurity::FileObject).deleteAllAce())
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrInstallPage::setPrivilegs", QLatin1String(failure));
        // The grants have to follow the deletion, which would otherwise remove them again.
        setDirectoryPermissions(path, ZrObjectSecurity::System, fullControl, inherited);
        setDirectoryPermissions(path, ZrObjectSecurity::Administrators, fullControl, inherited);
    };
    restrict(m_settings->databasePath(), "Fehler beim Loeschen der Berechtigungen (Database)!");
    restrict(m_settings->firebirdPath(), "Fehler beim Loeschen der Berechtigungen (Firebird)!");
}

void ZrInstallPage::takeOwnership(const QString &directory)
{
    asyncDisplayInfo(tr("Take ownership for '%1'").arg(directory), omtPlain);
    // Hidden entries are listed too, or their owner would stay unchanged. Without NoDotAndDotDot
    // the recursion would enter "." and ".." and never end.
    const QList<QFileInfo> entries =
        GetEntryList(ZrString(directory), QStringList(), QDir::Filter(int(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden)),
                     QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        // Real directories are walked recursively. A link to a directory is not followed, since it
        // could lead out of the tree or back into it, and goes to the call below like a file.
        if (entry.isDir() && !entry.isSymLink()) {
            takeOwnership(entry.absoluteFilePath());
            continue;
        }
        try {
            // The well-known SID of the built-in Administrators group. Unlike the group's name, it
            // does not depend on the system language. Exceptions are caught per entry, so one
            // stubborn file does not stop the others.
            TakePossessionOfFile(entry.absoluteFilePath(), QStringLiteral("S-1-5-32-544"));
        } catch (const std::exception &exception) {
            const QString text = QString::fromLatin1(exception.what());
            runInGuiThreadAndWait([this, &text] { m_settings->addMessage(text, ZrErrorLevel(1), this, false); });
        }
    }
}

void ZrInstallPage::registerAndConfigure()
{
    const ZrSetupType type = m_settings->setupType();
    const bool installOrUpgrade = type == stInstall || type == stUpgrade;
    const QString caption = tr("Registering");
    m_settings->loadInstallerIni();
    if (installOrUpgrade && m_settings->createShares()) {
        asyncDisplayInfo(tr("Directory share"), omtCreate);
        publishShares();
    }
    if (installOrUpgrade) {
        installFirebird();
        writeUninstallInformations();
    }
    registerWorkstation(caption);
    if (installOrUpgrade) {
        // Only a first installation writes Cv.ini and fills in Standard.ini. An upgrade skips
        // both.
        if (type == stInstall) {
            asyncDisplayInfo(QStringLiteral("Cv.ini"), omtCreate);
            writeCadIni();
            asyncDisplayInfo(tr("Configuring: Standard.ini"), omtPlain);
            // "%1" is passed as the literal text to look for in Standard.ini, not as a format for
            // arg().
            writeStandardIni(m_settings, QStringLiteral("%1"));
        }
        // This file contains nothing but the path of the program share, so it is pointless without
        // shares.
        if (m_settings->createShares()) {
            asyncDisplayInfo(QStringLiteral("WorkstationSetup.ini"), omtCreate);
            writeWorkstationSetupIni();
        }
        // workstationIniText reads these port members, so they must be settled before the two
        // Workstation files are written.
        calcMobileAgentPorts(mobileAgentPort, mobileAgentTestPort);
        calcTextControlServerPort(textControlClientPort, textControlWorkerPort, 0);
        calcTextControlServerPort(textControlTestClientPort, textControlTestWorkerPort, 0);
        asyncDisplayInfo(QStringLiteral("Workstation.ini"), omtCreate);
        writeWorkstationIni(m_settings->workstationIniPath(), QStringLiteral("Data"));
        asyncDisplayInfo(QStringLiteral("WorkstationTest.ini"), omtCreate);
        writeWorkstationIni(m_settings->programPath() + QStringLiteral("/WorkstationTest.ini"), QStringLiteral("DataTest"));
    }
    // The first arg() fills %1 and %2 together, and the second fills the remaining %3. With
    // computer PC, port 3050 and "/srv/Database" the result is
    // "PC/3050:/srv/Database/Data/Files.fdb", Firebird's host/port:path form.
    const QString filesDatabase = QStringLiteral("%1/%3:%2/Data/Files.fdb")
                                      .arg(m_settings->computerName(), m_settings->databasePath())
                                      .arg(m_settings->firebirdPort());
    asyncDisplayInfo(QStringLiteral("%1: %2").arg(caption, tr("File extensions")), omtPlain);
    registerFileExtentions(m_settings->programPath(), filesDatabase);
    registerDatabasesToFlamerobin();
    createFlamerobinLink();
    setVersionGuidToCorvellaRoradiIni();
    asyncDisplayInfo(QStringLiteral("%1: %2").arg(caption, tr("Corvella Roradi services...")), omtPlain);
    registerServices(true);
    registerWin32EventlogForServices();
}

void ZrInstallPage::publishShares()
{
    // Wanting shares is not enough: a test or demo server gets none, and nothing is entered in the
    // install log for it.
    if (!m_settings->createShares() || m_settings->testOrDemoServer())
        return;
    const auto failed = [this](const QString &share) {
        // The box must be opened in the GUI thread. The call waits for the answer, which also
        // keeps the captured share reference valid.
        runInGuiThreadAndWait([this, &share] {
            ZrCritical(this, QString(), tr("Failed to set permissions for '%1'.").arg(share), Zr::Ok, Zr::Ok);
        });
    };

    QString share = m_settings->programShareName();
    CreateNetworkShare(QDir::toNativeSeparators(m_settings->programPath()), share, true);
    const int principal =
        sharePrincipal(tr("The permissions to the shares are now set as a domain computer!"), QStringLiteral("\r\n"));
    // Both grants are made before either result is checked. Joining the calls with && would skip
    // the administrators after a failed first grant.
    const bool programRead = setSharePermissions(share, principal, readAndExecute);
    const bool programAdministrators = setSharePermissions(share, ZrObjectSecurity::Administrators, fullControl);
    if (!programRead || !programAdministrators)
        failed(share);
    // Recorded even if setting the rights failed, because that does not withdraw the share.
    m_installLog->setProgramShare(share);

    share = m_settings->appDataShareName();
    CreateNetworkShare(QDir::toNativeSeparators(m_settings->appDataPath()), share, true);
    // Full control of the program data share goes to the users, never to everyone.
    const bool users = setSharePermissions(share, ZrObjectSecurity::Users, fullControl);
    const bool system = setSharePermissions(share, ZrObjectSecurity::System, fullControl);
    const bool administrators = setSharePermissions(share, ZrObjectSecurity::Administrators, fullControl);
    if (!users || !system || !administrators)
        failed(share);
    m_installLog->setAppDataShare(share);
}

// Returns true on success and otherwise reports the internal message itself. Callers may leave out
// the inheritance, as publishShares does.
bool ZrInstallPage::setSharePermissions(const QString &share, int identifier, int rights, int inheritance)
{
    asyncDisplayInfo(tr("Sets permissions for the share '%1'").arg(share), omtPlain);
    ZrObjectSecurity security(share, ZrObjectSecurity::Share);
    if (security.addAccess(ZrObjectSecurity::SecurityIdentifier(identifier), QFlags<ZrObjectSecurity::AccessRight>(rights),
                           QFlags<ZrObjectSecurity::InheriteRule>(inheritance)))
        return true;
    asyncError(tr("An error was occurred by set the permissions for the share '%1'.\nInternal message: %2")
                   .arg(share, security.getLastError()),
               ZrErrorLevel(1));
    return false;
}

// Configuration files

void ZrInstallPage::replaceFile(const QString &path, const QByteArray &bytes)
{
    // Tells a file that could not be opened from one that could not be written completely. Nothing
    // is returned, so the installation continues after the message.
    switch (WriteWholeFile(path, bytes)) {
    case QFileDevice::NoError:
        break;
    case QFileDevice::OpenError:
        asyncError(tr("Failed to create %1!").arg(path), ZrErrorLevel(1));
        break;
    default:
        asyncError(tr("Failed to write to %1!").arg(path), ZrErrorLevel(1));
        break;
    }
}

QByteArray ZrInstallPage::workstationIniText(const QString &dataFolder) const
{
    // With shares, other computers use the file, so it names the computer and the share paths.
    // Without them, local paths and the loopback address are enough.
    const bool shares = m_settings->createShares();
    const QString computer = m_settings->computerName();
    const QString program = shares ? QStringLiteral("\\\\%1\\%2").arg(computer, m_settings->programShareName())
                                   : m_settings->programPath();
    const QString appData = shares ? QStringLiteral("\\\\%1\\%2").arg(computer, m_settings->appDataShareName())
                                   : m_settings->appDataPath();
    const QString server = shares ? computer : QStringLiteral("127.0.0.1");
    const QString host = m_settings->databaseConnectionHost(shares ? QString() : QStringLiteral("127.0.0.1"));
    // Only the exact name "DataTest" selects the test ports. Every other folder name gets the
    // regular ones.
    const bool test = dataFolder == QLatin1String("DataTest");
    // Stays a local path even with shares, because the Firebird server opens the file on the host
    // named before the colon. For "DataTest" this gives, for example,
    // "/srv/Database/DataTest/Data1.fdb".
    const QString data = joined(m_settings->databasePath(), dataFolder);

    // Empty strings become blank lines between the groups. The last one makes the joined text end
    // with a line break.
    const QStringList lines{
        QStringLiteral("[Directories]"),
        QStringLiteral("Documents=%1:%2").arg(host, joined(data, QStringLiteral("Data1.fdb"))),
        QStringLiteral("Files=%1:%2").arg(host, joined(data, QStringLiteral("Files.fdb"))),
        QString(),
        QStringLiteral("PluginPath=") + joined(program, QStringLiteral("Plugins")),
        QStringLiteral("ImportPath=") + joined(program, QStringLiteral("Import")),
        QStringLiteral("Helpfiles=") + joined(appData, QStringLiteral("Help")),
        QStringLiteral("Forms=") + joined(appData, QStringLiteral("Forms")),
        QString(),
        QStringLiteral("SearchIndex=") + joined(joined(appData, QStringLiteral("Textfragments")), dataFolder),
        QStringLiteral("Templates=") + joined(appData, QStringLiteral("Templates")),
        QStringLiteral("AppData=") + appData,
        QString(),
        QStringLiteral("[FindEngine]"),
        QStringLiteral("ServerPort=%1").arg(test ? m_settings->findServerTestPort() : m_settings->findServerPort()),
        QStringLiteral("ServerIP=") + server,
        QStringLiteral("Version=Server"),
        QStringLiteral("Database=") + dataFolder,
        QString(),
        QStringLiteral("[Backend]"),
        QStringLiteral("ServerPort=%1").arg(test ? mobileAgentTestPort : mobileAgentPort),
        QStringLiteral("ServerIP=") + server,
        QString(),
        QStringLiteral("[TextControlServer]"),
        QStringLiteral("ClientServerIP=127.0.0.1"),
        QStringLiteral("ClientServerPort=%1").arg(test ? textControlTestClientPort : textControlClientPort),
        QStringLiteral("WorkerServerPort=%1").arg(test ? textControlTestWorkerPort : textControlWorkerPort),
        QString(),
    };
    return localCodec()->fromUnicode(lines.join(QLatin1String("\r\n")));
}

void ZrInstallPage::writeWorkstationIni(const QString &filePath, const QString &dataFolder)
{
    replaceFile(filePath, workstationIniText(dataFolder));
}

void ZrInstallPage::writeWorkstationSetupIni()
{
    // After C++ escaping, the value reads like "\\PC\Program", with the share name and not the
    // local folder.
    const QString text = QStringLiteral("[Directories]\r\nCorvellaRoradiShare=\\\\%1\\%2")
                             .arg(m_settings->computerName(), m_settings->programShareName());
    replaceFile(m_settings->programPath() + QStringLiteral("/WorkstationSetup.ini"), localCodec()->fromUnicode(text));
}

void ZrInstallPage::writeStandardIni(Setup::ZrSettings *settings, const QString &placeholder)
{
    const QString path = settings->appDataPath() + QStringLiteral("/Forms/Standard.ini");
    // The result holds either the bytes or an error. The file has to exist already, since it is
    // only edited here.
    const auto read = ReadWholeFile(path);
    if (!std::holds_alternative<QByteArray>(read)) {
        asyncError(tr("%1 can't be created!").arg(path), ZrErrorLevel(1));
        return;
    }
    QByteArray bytes = std::get<QByteArray>(read);
    // Search and replacement work on encoded bytes, so the rest of the file stays as it is,
    // whatever its encoding.
    const QByteArray pattern = localCodec()->fromUnicode(placeholder);
    // Without the placeholder the file is not rewritten, so a second call changes nothing.
    if (!bytes.contains(pattern))
        return;
    // Replaces every occurrence with the local AppData path, even when shares are used: "%1/Forms"
    // becomes "/srv/AppData/Forms".
    bytes.replace(pattern, localCodec()->fromUnicode(settings->appDataPath()));
    if (WriteWholeFile(path, bytes) != QFileDevice::NoError)
        asyncError(tr("%1 isn't be writable!").arg(path), ZrErrorLevel(1));
}

void ZrInstallPage::writeCadIni()
{
    const QString directory = QDir::toNativeSeparators(m_settings->appDataPath());
    // The second path handed to CreateCvIni is the share form if shares are created. The first is
    // always the local folder, which is also the one named in the error messages.
    const QString seen = m_settings->createShares()
                             ? QStringLiteral("\\\\%1\\%2").arg(m_settings->computerName(), m_settings->appDataShareName())
                             : directory;
    // The temporary byte arrays live until the end of this statement, so the pointers are valid
    // only during the call.
    const int result = CreateCvIni(directory.toLatin1().constData(), seen.toLatin1().constData(),
                                   m_settings->startProject().toLatin1().constData(), m_settings->appType());
    const QString file = directory + QStringLiteral("/cv.ini");
    // 0 means success, 1 that the file could not be created, and any other value is reported as a
    // write error.
    if (result == 1)
        asyncError(tr("Failed to create %1!").arg(file), ZrErrorLevel(1));
    else if (result != 0)
        asyncError(tr("Failed to write to %1!").arg(file), ZrErrorLevel(1));
}
