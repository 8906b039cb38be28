/*
 * Carries out the whole installation or update in one run that starts when the page is shown.
 * installationProcess fixes the order: remove old traces, copy the program files from the share to
 * a local folder, register them, rebuild the folder for the uninstaller, and write the new
 * uninstall entry. The install log is read for the cleanup first, then emptied and filled again.
 * Steps that produce a folder return its path, or an empty string after reporting an error, which
 * ends the run. Exceptions that escape a step are caught in showPage.
 */
#include "ZrWorkstationInstallPage.h"

#include "SetupZrSettings.h"
#include "SyncConfiguration.h"
#include "SyncExceptions.h"
#include "SyncFileOperations.h"
#include "ZrAsyncExec.h"
#include "ZrCallTrace.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrObjectSecurity.h"
#include "ZrRuntimeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

constexpr int CsidlCommonDocuments = 0x2e;
const QString s_uninstallKeyPrefix =
    QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// A step traced under its label when this file logs at debug level, else called directly.
template <typename Callable, typename... Args>
decltype(auto) traced(const char *caller, int line, const char *label, Callable &&callable, Args &&...args)
{
    // Both branches return the callable's own result, so a wrapped step can be used like a plain
    // call. With decltype(auto) the two return types have to be identical, which ZrCallTrace must
    // keep to.
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, caller, line, label, std::forward<Callable>(callable),
                           std::forward<Args>(args)...);
    return std::forward<Callable>(callable)(std::forward<Args>(args)...);
}

void logValue(const char *caller, const char *name, const QString &value)
{
    ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("%1=\"%2\""), QLatin1String(name), value);
}

// Joined as file-system paths: no second separator after a folder that ends with one.
QString joinFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

fs::path fileSystemPath(const QString &path)
{
    // Uses the same byte encoding as QFile, so that both libraries address the same file when a
    // name has non-ASCII characters.
    return fs::path(QFile::encodeName(path).toStdString());
}

QString translate(const char *text)
{
    // The free functions have no tr() of their own, so the class name is given as the context to
    // find the page's translations.
    return QCoreApplication::translate("ZrWorkstationInstallPage", text);
}

QString text(const std::wstring &path)
{
    return QString::fromStdWString(path);
}

// Whether the entry leads out of the folder; one that cannot be resolved does.
bool leadsOutOf(const fs::path &entry, const fs::path &folder)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(entry, error);
    if (error)
        return true;
    // The comparison is purely textual, so the folder must be passed in canonical form too. For
    // the folder /srv/prog, a link to /srv/other/a gives "../other/a" and leads out, while
    // /srv/prog/sub/a gives "sub/a" and does not.
    const fs::path relative = resolved.lexically_relative(folder);
    // Compares the whole first path element, not its first characters, so a file named "..data"
    // inside the folder is not mistaken for a way out.
    return relative.empty() || *relative.begin() == "..";
}

void registerLoggingCallbacks(Sync::Synchronisation &sync)
{
    const char *const caller = "ZrWorkstationInstallPage::executeLocalSychronization";
    // The two factories build handlers for one and for two paths. The handlers run after this
    // function has returned, which works because the captured pointers refer to string literals.
    const auto one = [caller](const char *format) {
        return [caller, format](const std::wstring &path) {
            ZR_LOG(s_logger, ZrLogger::Debug, caller, QString::fromLatin1(format), text(path));
        };
    };
    const auto two = [caller](const char *format) {
        return [caller, format](const std::wstring &first, const std::wstring &second) {
            ZR_LOG(s_logger, ZrLogger::Debug, caller, QString::fromLatin1(format), text(first), text(second));
        };
    };
    sync.onFileCopyStarted(two("FileCopyStarted: src=\"%1\", dst=\"%2\""));
    sync.onFileCopied(one("FileCopied: path=\"%1\""));
    sync.onFileRenameStarted(two("FileRenameStarted: src=\"%1\", dst=\"%2\""));
    sync.onFileRenamed(one("FileRenamed: path=\"%1\""));
    sync.onFileIgnored(one("FileIgnored: path=\"%1\""));
    sync.onFileRemoveStarted(one("FileRemoveStarted: path=\"%1\""));
    sync.onFileRemoved(one("FileRemoved: path=\"%1\""));
    sync.onDirectoryIgnored(one("DirectoryIgnored: path=\"%1\""));
    sync.onDirectoryCreationStarted(one("DirectoryCreationStarted: path=\"%1\""));
    sync.onDirectoryCreated(one("DirectoryCreated: path=\"%1\""));
}

} // namespace

// The list serves both the check of the share and the copying, so an entry added here is neither
// judged nor copied.
void fillIgnoreList(const std::wstring &share, Sync::IgnoreList &list)
{
    static const wchar_t *const directories[] = {L"Firebird", L"Firebird_3_0", L"Updates", L"Import", L"Backend"};
    // The server's programs and libraries, by their names on this platform.
    static const wchar_t *const files[] = {
        L"bootstrapperfiles.dat",
        L"CorvellaFindServer",
        L"CorvellaMailAgent",
        L"CorvellaTextControlServer",
        L"CorvellaMobileAgent",
        L"CorvellaMobileAgent.Config",
        L"libCorvella.WebService.so",
        L"libCorvella.WebService.Internal.so",
        L"libCorvella.TextControlServer.so",
        L"libCorvella.DAL.so",
        L"libCorvella.Core.so",
        L"libCorvella.Interop.so",
        L"CorvellaBackupManager",
        L"CorvellaFindServer.ini",
        L"libEntityFramework.so",
        L"EntityFramework.xml",
        L"libFirebirdSql.Data.FirebirdClient.so",
        L"IBOConsole",
        L"libICSharpCode.SharpZipLib.so",
        L"CorvellaErpImporter",
        L"CorvellaPDFCreator",
        L"CorvellaPSWriter",
        L"uninstall",
        L"WorkstationSetup",
        L"WorkstationSetup.ini",
        L"CorvellaFindEngineServer",
        L"libZrFindEngineWorker.so",
    };
    // Entries are full paths under the share: with /srv/prog, "Updates" becomes /srv/prog/Updates.
    // They have to be built from the same share string that is walked and synchronised later.
    for (const wchar_t *name : directories)
        list.addDirectory(Sync::joinPath(share, name));
    for (const wchar_t *name : files)
        list.addFile(Sync::joinPath(share, name));
}

// Returns the reason why the share must not be used, or an empty string if it may be. The folder
// itself is tested first, then its content, up to the first entry that is refused.
QString shareRefusal(const std::wstring &share, const Sync::IgnoreList &ignoreList)
{
    const fs::path root = Sync::toFileSystemPath(Sync::normalizeSeparators(share));
    std::error_code error;
    // Resolved once here, because leadsOutOf compares each link's resolved target with it.
    const fs::path canonicalRoot = fs::canonical(root, error);
    struct stat status {};
    if (error || ::stat(root.c_str(), &status) != 0)
        return translate("'%1' cannot be read.").arg(text(share));
    // S_IWOTH is the write bit for users who are neither owner nor in the group: mode 0775 passes,
    // 0777 is refused.
    if (status.st_mode & S_IWOTH)
        return translate("'%1' can be changed by every user.").arg(text(share));

    QString refusal;
    Sync::walkDirectory(
        share,
        [&](const fs::path &entry) {
            const std::wstring path = Sync::fromFileSystemPath(entry);
            struct stat own {};
            struct stat target {};
            // lstat describes the entry itself and tells whether it is a link, stat describes what
            // it points to. A link without a target fails in stat and is refused here, even under
            // a name from the ignore list.
            if (::lstat(entry.c_str(), &own) != 0 || ::stat(entry.c_str(), &target) != 0) {
                refusal = translate("'%1' cannot be read.").arg(text(path));
                return Sync::RecursiveDirectoryWalkerIterator::Stop;
            }
            // Left out exactly as the synchronisation leaves it out.
            if (S_ISDIR(target.st_mode) && ignoreList.isDirectoryIgnored(path))
                return Sync::RecursiveDirectoryWalkerIterator::SkipChildren;
            // Comes before the link and permission tests, so that a file which is not copied
            // cannot cause a refusal.
            if (S_ISREG(target.st_mode) && ignoreList.isFileIgnoredByNameOrSuffix(path))
                return Sync::RecursiveDirectoryWalkerIterator::Continue;
            if (S_ISLNK(own.st_mode) && leadsOutOf(entry, canonicalRoot)) {
                refusal = translate("'%1' is a link that leads out of the share.").arg(text(path));
                return Sync::RecursiveDirectoryWalkerIterator::Stop;
            }
            // Tests the target's mode, since a link's own mode usually grants everything and would
            // refuse each link.
            if (target.st_mode & S_IWOTH) {
                refusal = translate("'%1' can be changed by every user.").arg(text(path));
                return Sync::RecursiveDirectoryWalkerIterator::Stop;
            }
            return Sync::RecursiveDirectoryWalkerIterator::Continue;
        },
        true);
    return refusal;
}

// An empty result means that the share was accepted, not that every file arrived. Entries that
// could not be processed are reported through failures, which the caller has to check as well.
// Exceptions are passed on.
QString synchroniseProgramShare(const QString &share, const QString &target,
                                const std::function<void(Sync::Synchronisation &)> &addCallbacks,
                                ZrSyncFailures &failures)
{
    const char *const caller = "ZrWorkstationInstallPage::executeLocalSychronization";
    const std::wstring source = share.toStdWString();
    Sync::IgnoreList ignoreList;
    fillIgnoreList(source, ignoreList);
    // Checked before anything is copied, and before the ignore list is moved into the
    // configuration below, after which it can no longer be used here.
    const QString refusal = shareRefusal(source, ignoreList);
    if (!refusal.isEmpty())
        return refusal;

    Sync::Configuration config(std::move(ignoreList));
    traced(caller, __LINE__, "config.setSourceDirectory",
           [&config](const QString &path) { config.setSourceDirectory(path.toStdWString()); }, share);
    traced(caller, __LINE__, "config.setTargetDirectory",
           [&config](const QString &path) { config.setTargetDirectory(path.toStdWString()); }, target);
    Sync::Synchronisation sync(std::move(config));
    // One bad entry does not end the copying: it is skipped and the rest goes on. All failures are
    // counted but only the first three paths are kept, so five failures give a count of 5 and
    // three paths.
    sync.setErrorHandler([&failures](const Sync::Exceptions::Synchronisation &failure) {
        ++failures.count;
        if (failures.firstPaths.size() < 3)
            failures.firstPaths << text(failure.cause().path());
        return Sync::ErrorReaction::Skip;
    });
    // An empty std::function would throw when called, so callers may pass one to go without
    // callbacks.
    if (addCallbacks)
        addCallbacks(sync);
    traced(caller, __LINE__, "sync.execute", [&sync] { sync.execute(); });
    return QString();
}

ZrWorkstationInstallPage::ZrWorkstationInstallPage(Setup::ZrSettings *settings, const QString *wizardTexts,
                                                   ZrInstallLog *installLog, QWidget *parent)
    : ZrBaseProcessPage(true, settings, wizardTexts, installLog, QString(), QString(), parent)
{
}

ZrWorkstationInstallPage::~ZrWorkstationInstallPage() = default;

bool ZrWorkstationInstallPage::saveSettings()
{
    return true;
}

void ZrWorkstationInstallPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    retranslateDetailButton();
}

// Runs the installation inside this call, so the method returns only when the run is over. Next,
// Cancel and Back are disabled for that time.
void ZrWorkstationInstallPage::showPage()
{
    const char *const caller = "ZrWorkstationInstallPage::showPage";
    ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("enter ZrWorkstationInstallPage::showPage()"));
    asyncSetDetailsVisible(m_detailsVisible);
    asyncSetProgressNonMeasurable();
    // Lets the page draw itself before the work begins.
    QCoreApplication::processEvents();
    emit triggeredEnabledCloseMenue(true);
    emit triggerRenameNextButton(nbNext);
    emit changeNextButton(false);
    emit changeCancelButton(false);
    emit changeBackButton(false);
    try {
        // The result is not needed here, because the steps that return early have already reported
        // their error.
        traced(caller, __LINE__, "installationProcess", [this] { return installationProcess(); });
    } catch (const Sync::Exception &exception) {
        // Caught separately because its text comes as a wide string from message() rather than
        // from what().
        asyncError(tr("The installation stopped: %1").arg(text(exception.message())), ZrErrorLevel(0));
    } catch (const std::exception &exception) {
        asyncError(tr("The installation stopped: %1").arg(QString::fromLocal8Bit(exception.what())), ZrErrorLevel(0));
    } catch (...) {
        asyncError(tr("The installation stopped: unknown error"), ZrErrorLevel(0));
    }
    // Reached after success, an early end and an exception alike, since the handlers above catch
    // everything. The user can therefore leave the page in each case.
    emit changeNextButton(true);
}

// The order matters throughout: cleanup needs the old log, registration needs the local copy, and
// the old uninstall entry is dropped last.
bool ZrWorkstationInstallPage::installationProcess()
{
    const char *const caller = "ZrWorkstationInstallPage::installationProcess";
    asyncDisplayInfo(tr("Cleanup workstation"), omtPlain);
    // The entry of this installation stays until it is written again, so that a run that
    // fails leaves the workstation listed.
    QString ownEntry = m_installLog->uninstallRegistryKey();
    // A log without its own uninstall key falls back to its first registry key, provided that it
    // lies under the uninstall branch. Otherwise ownEntry stays empty and there is no entry to
    // keep or to remove later.
    if (ownEntry.isEmpty() && !m_installLog->registryKeys().isEmpty()
        && m_installLog->registryKeys().first().startsWith(s_uninstallKeyPrefix, Qt::CaseInsensitive))
        ownEntry = m_installLog->registryKeys().first();
    traced(caller, __LINE__, "removeRegistryEntries",
           [this, &ownEntry](ZrInstallLog &log) { removeRegistryEntries(log, ownEntry); }, *m_installLog);
    traced(caller, __LINE__, "deleteFileLinksFromLog", [this](ZrInstallLog &log) { deleteFileLinksFromLog(log); },
           *m_installLog);
    // Must follow the two removals, which take what they delete from the log, and precede the
    // steps that record the new installation.
    traced(caller, __LINE__, "m_InstallLog.clearInstallLog", [this] { m_installLog->clearInstallLog(); });

    QString programPath = m_settings->serverShare();
    logValue(caller, "strProgrammPath", programPath);
    m_installLog->setApplicationName(m_settings->productName() + m_settings->dashSuffix());

    ZrAsyncExec([this, caller, &programPath] {
        // Writes the outer variable by reference, and the lines after the block read it. The step
        // therefore depends on ZrAsyncExec returning only when the lambda has finished.
        programPath = traced(caller, __LINE__, "executeLocalSychronization", [this] { return executeLocalSychronization(); });
    });
    logValue(caller, "strProgrammPath", programPath);
    // From here on programPath is the local program folder, no longer the share. If it is empty,
    // the error is already shown and the earlier uninstall entry is still in place.
    if (programPath.isEmpty())
        return false;

    asyncDisplayInfo(tr("Registering: File extensions"), omtPlain);
    traced(caller, __LINE__, "registerFileExtentions",
           [this](const QString &path, const QString &files) { registerFileExtentions(path, files); }, programPath,
           m_settings->filesDatabaseFile());
    asyncDisplayInfo(tr("File links"), omtCreate);
    traced(caller, __LINE__, "createFileLinks", [this](const QString &path) { createFileLinks(path); }, programPath);

    // A different folder from programPath: it comes from the settings' program path and receives
    // the uninstaller, the icon and the runtime files.
    const QString directory =
        traced(caller, __LINE__, "createWorkstationDirectory", [this] { return createWorkstationDirectory(); });
    if (directory.isEmpty())
        return false;
    asyncDisplayInfo(tr("Corvella Roradi workstation directory (%1)").arg(directory), omtCreate);
    traced(caller, __LINE__, "writeUninstallInformations", [this] { writeUninstallInformations(); });

    asyncDisplayInfo(tr("Copying: Uninstaller"), omtPlain);
    traced(caller, __LINE__, "QApplication::processEvents", [] { QCoreApplication::processEvents(); });
    ZrAsyncExec([this, caller, &directory] {
        traced(caller, __LINE__, "copyInstaller", [this](const QString &dir) { copyInstaller(dir); }, directory);
        traced(caller, __LINE__, "copyCorvellaRoradiIcon", [this](const QString &dir) { copyCorvellaRoradiIcon(dir); },
               directory);
        traced(caller, __LINE__, "copyMSVCLibs", [this](const QString &dir) { copyMSVCLibs(dir); }, directory);
        // Measured after the three copies, because they fill the very folder whose size is
        // determined.
        traced(caller, __LINE__, "detectSizeOfProgramAndSetToInstallLog",
               [this](const QString &path) { detectSizeOfProgramAndSetToInstallLog(path); }, m_settings->programPath());
        traced(caller, __LINE__, "setPermissionToTempFolder", [this] { setPermissionToTempFolder(); });
    });
    QCoreApplication::processEvents();

    traced(caller, __LINE__, "registerApplication", [this] { registerApplication(); });
    // An entry of the earlier installation under another name goes once the new one is there.
    const QString newEntry = s_uninstallKeyPrefix + m_settings->productName() + m_settings->dashSuffix();
    // An entry with the same name, ignoring case, is the new one and must stay. If the number went
    // from 2 to 3, the names differ and the old entry goes, but only if the new one can be found,
    // so that the workstation does not end up without an entry.
    if (!ownEntry.isEmpty() && ownEntry.compare(newEntry, Qt::CaseInsensitive) != 0
        && uninstallEntryExists(newEntry))
        traced(caller, __LINE__, "removeRegistryEntry", removeRegistryEntry, ownEntry);

    asyncDisplayInfo(tr("Finished"), omtPlain);
    asyncSetProgressMaximum(100);
    asyncSetProgressValue(100);
    return true;
}

// Returns the folder holding the local program files, or an empty string once the error was
// reported. All ways to fail after the path check are gathered in one text, so the user gets a
// single message naming the share and the target.
QString ZrWorkstationInstallPage::executeLocalSychronization()
{
    const char *const caller = "ZrWorkstationInstallPage::executeLocalSychronization";
    const QString configured = m_settings->workstationLocalPath();
    logValue(caller, "strWorkstationLocalPath", configured);
    QString localPath = configured;
    // A configured folder wins, such as the one taken over from an existing installation.
    // Otherwise a folder below the common documents is used, and if that is unknown too, the path
    // stays empty and is refused below.
    if (localPath.isEmpty()) {
        const QString documents = SpecialFolderPath(CsidlCommonDocuments);
        if (!documents.isEmpty())
            localPath = joinFolder(documents, m_settings->alternativeProductName() + m_settings->underscoreSuffix());
    }
    // The empty case is handled apart because joinFolder would turn an empty folder into
    // "/Program", which looks like a full path.
    const QString localProgramPath = localPath.isEmpty() ? QString() : joinFolder(localPath, QStringLiteral("Program"));
    logValue(caller, "strLocalPath", localPath);
    logValue(caller, "strLocalProgramPath", localProgramPath);
    const QString share = m_settings->serverShare();
    // Never a path relative to whatever the current folder is.
    if (localPath.isEmpty() || QDir::isRelativePath(localPath)) {
        asyncError(tr("The program files of the share %1 could not be copied: the local directory \"%2\" is not "
                      "a full path.")
                       .arg(share, localPath),
                   ZrErrorLevel(0));
        return QString();
    }
    // Stored only after the check, so a path that was refused does not reach the settings.
    m_settings->setWorkstationLocalPath(localPath);

    QString failure;
    try {
        m_settings->setLocalProgramPath(localPath);
        const fs::path programFolder = fileSystemPath(localProgramPath);
        const bool exists = traced(caller, __LINE__, "fs::exists", [](const fs::path &p) { return fs::exists(p); },
                                   programFolder);
        if (!exists) {
            traced(caller, __LINE__, "fs::create_directories",
                   [](const fs::path &p) { return fs::create_directories(p); }, programFolder);
            // Done for a newly created folder before any file is copied into it. The rights are
            // set on the parent of the program folder, with inheritance for files and subfolders.
            traced(caller, __LINE__, "setFolderPermissions",
                   [this](const QString &path) {
                       return setDirectoryPermissions(path, ZrObjectSecurity::Users, ZrObjectSecurity::All,
                                                      ZrObjectSecurity::ObjectInherit
                                                          | ZrObjectSecurity::ContainerInherit);
                   },
                   localPath);
            traced(caller, __LINE__, "m_InstallLog.addLink",
                   [this](const QString &path, const QString &target) { m_installLog->addLink(path, target); },
                   localPath, QString());
        }

        ZrSyncFailures failures;
        const auto addCallbacks = [this](Sync::Synchronisation &sync) {
            // The detailed callbacks are added at debug level only, the one that shows each copied
            // file on the page in both cases.
            if (s_logger.canLog(ZrLogger::Debug))
                registerLoggingCallbacks(sync);
            sync.onFileCopied(
                [this](const std::wstring &path) { asyncDisplayInfo(QString::fromStdWString(path), omtUpdate); });
        };
        const QString refusal = synchroniseProgramShare(share, localProgramPath, addCallbacks, failures);
        if (!refusal.isEmpty()) {
            // A refused share means that nothing was copied. In the other branch the remaining
            // files were copied, yet the run still counts as failed.
            failure = tr("the share is not used: %1").arg(refusal);
        } else if (failures.count > 0) {
            // The paths are inserted last, so a percent sign in a file name is not taken for a
            // placeholder.
            failure = tr("%1 entries failed, among them:\n%2")
                          .arg(failures.count)
                          .arg(failures.firstPaths.join(QLatin1Char('\n')));
        }
    } catch (const Sync::Exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("Sync::Exception: \"%1\""), text(exception.message()));
        failure = text(exception.message());
        // File-system errors also know the path concerned, which is appended to the message.
        if (const auto *filesystem = dynamic_cast<const Sync::Exceptions::Filesystem *>(&exception))
            failure += QStringLiteral(": ") + text(filesystem->path());
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("std::exception: \"%1\""),
               QString::fromLatin1(exception.what()));
        failure = QString::fromLocal8Bit(exception.what());
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("unknown exception"));
        failure = tr("unknown error");
    }
    if (!failure.isEmpty()) {
        asyncError(tr("The program files of the share %1 could not be copied to %2: %3")
                       .arg(share, localProgramPath, failure),
                   ZrErrorLevel(0));
        return QString();
    }
    return localProgramPath;
}

// Gives the uninstaller an empty folder: an existing one is removed completely and created again.
// The result is the path, or an empty string after the error was reported.
QString ZrWorkstationInstallPage::createWorkstationDirectory()
{
    const char *const caller = "ZrWorkstationInstallPage::createWorkstationDirectory";
    const QString directory = m_settings->programPath();
    logValue(caller, "strProgram", directory);
    const auto fail = [this, caller, &directory] {
        ZR_LOG(s_logger, ZrLogger::Debug, caller, QStringLiteral("mkpath \"%1\" failed"), directory);
        asyncError(tr("Error while creating %1").arg(directory), ZrErrorLevel(0));
        return QString();
    };
    // A relative path would depend on the current folder, and the tree removed below could then be
    // a wrong one.
    if (directory.isEmpty() || QDir::isRelativePath(directory))
        return fail();
    QDir dir;
    if (traced(caller, __LINE__, "dir.exists", [&dir](const QString &path) { return dir.exists(path); }, directory))
        traced(caller, __LINE__, "removeDirTree", [this](const QString &path) { removeDirTree(path); }, directory);
    // Nothing goes into a folder that was not cleared (a protected one, or files left behind).
    const QFileInfo left(directory);
    // exists() follows links and is false for one whose target is gone, so isSymLink() is needed
    // to notice such a leftover.
    if (left.exists() || left.isSymLink())
        return fail();
    if (traced(caller, __LINE__, "dir.mkpath", [&dir](const QString &path) { return dir.mkpath(path); }, directory))
        return directory;
    return fail();
}

// The running installer itself becomes the uninstaller, under the name from the settings. A failed
// copy is reported with level 1 and does not stop the run.
void ZrWorkstationInstallPage::copyInstaller(const QString &directory)
{
    const char *const caller = "ZrWorkstationInstallPage::copyInstaller";
    const QString source = QCoreApplication::applicationFilePath();
    logValue(caller, "strInstallerPath", source);
    const QString destination = joinFolder(directory, m_settings->uninstallerName());
    logValue(caller, "strDestination", destination);
    // QFile::copy does not overwrite, so an existing file of that name has to go first.
    if (QFile::exists(destination))
        QFile::remove(destination);
    if (!QFile::copy(source, destination))
        asyncError(tr("Error while copying the uninstaller to %1").arg(directory), ZrErrorLevel(1));
}

void ZrWorkstationInstallPage::copyCorvellaRoradiIcon(const QString &directory)
{
    const QString name = QStringLiteral("CorvellaRoradi.ico");
    const QString destination = joinFolder(directory, name);
    if (QFile::exists(destination))
        QFile::remove(destination);
    // The result is not checked, so the installation goes on without the icon if the share has
    // none.
    QFile::copy(joinFolder(m_settings->serverShare(), name), destination);
}

void ZrWorkstationInstallPage::copyMSVCLibs(const QString &directory)
{
    // The source is the server share, not the local program folder filled earlier.
    CopyRuntimeFiles(m_settings->serverShare(), directory, false);
}
