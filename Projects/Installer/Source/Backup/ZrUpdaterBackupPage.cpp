/*
 * Runs a wizard page that backs up the installation's databases before an update or upgrade, or
 * restores them after a failed update, depending on its mode. showPage builds one entry per
 * database set, waits until the installation is no longer in use and leaves the entries in
 * pendingEntries. saveSettings starts the chain: start prepares the logins, startNextEntry runs
 * the front entry and moves it to processedEntries, and each finish signal starts the next entry
 * until completeChain stores the resulting paths. The flags running and done tie these steps
 * together, and a failed entry stays or returns to the front of the pending list.
 */
#include "ZrUpdaterBackupPage.h"

#include "SetupZrSettings.h"
#include "ZrBackupFreeSpace.h"
#include "ZrCommandWindow.h"
#include "ZrCoreApplication.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrDatabaseLogin.h"
#include "ZrDatabaseUsers.h"
#include "ZrFirebirdConf.h"
#include "ZrHighDpi.h"
#include "ZrHookPoints.h"
#include "ZrIEnvironment.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrMessageBox.h"
#include "ZrPathEnvironmentGuard.h"
#include "ZrProcessesDialog.h"
#include "ZrRuntimeFiles.h"
#include "ZrServiceUtilities.h"
#include "ZrVBoxLayout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStyle>
#include <QUrl>

#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

const char *const kProgramFileNames[] = {
    "CorvellaRoradi", "CorvellaCad",  "CorvellaMobileAgent", "CorvellaTextControlServer", "CorvellaNotifier",
    "CorvellaMailAgent", "CorvellaFindServer", "libZrCore.so", "libZrBase.so", "libZrSqlDatabase.so", "Cmll12.dll",
    "LibIconv2.dll", "Msvcr110.dll", "Msvcr140.dll", "Firebird.msg", "fbclient.dll"};

QString setupTypeName(int type)
{
    // Names stand in the order of the enum's values, so a new setup type needs its name at the
    // same position. A value outside the table is written as a number: 42 gives "42".
    static const char *const names[] = {"stInstall",     "stUninstall",           "stUpdate",
                                        "stUpgrade",     "stWorkstationsInstall", "stWorkstationUninstall",
                                        "stWorkstationUpdate", "stUnknownType"};
    return type >= 0 && type <= stUnknownType ? QLatin1String(names[type]) : QString::number(type);
}

// The port of a connection's host part ("host/port"); 0 without one.
int hostPort(const QString &host)
{
    // "server/3051" gives 3051; "server" and a port that is no number both give 0, which
    // restoreServerPorts takes as no port to write.
    const int slash = host.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? 0 : host.mid(slash + 1).toInt();
}

} // namespace

// Reads the hosts and paths of one configuration file and keeps the backup file paths in step with
// what the backup widget reports. The lambdas capture this entry, so it must not move in memory;
// they end with the backup member, which is the sender.
ZrUpdaterBackupPage::BackupEntry::BackupEntry(ZrUpdaterBackupPage *page, const QString &configFile,
                                              const QString &name)
    : name(name)
    , configFile(configFile)
    , backup(page, true, false)
{
    ReadWorkstationDirectories(page, configFile, dataHost, dataPath, filesHost, filesPath);
    backup.setServer(dataHost);
    QObject::connect(&backup, &ZrBackup::data1FbkPathChanged, page, [this](QString path) { data1FbkPath = path; });
    QObject::connect(&backup, &ZrBackup::filesFbkPathChanged, page, [this](QString path) { filesFbkPath = path; });
}

// Title and subtitle are accepted but not used: the base class gets no text for either. The box
// starts hidden and showPage makes it visible.
ZrUpdaterBackupPage::ZrUpdaterBackupPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                         QWidget *parent, ZrBackupMode mode)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, QString(), QString(), parent)
    , confirmCheckBox(this)
    , mode(mode)
{
    Q_UNUSED(title)
    Q_UNUSED(subTitle)
    connect(&confirmCheckBox, &QCheckBox::stateChanged, this, &ZrUpdaterBackupPage::changeState);
    confirmCheckBox.setVisible(false);
    // Its lines follow the page's width (fitConfirmationText), not the other way round.
    confirmCheckBox.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

ZrUpdaterBackupPage::~ZrUpdaterBackupPage()
{
    pathGuard.reset();
    // Entries are cleared here, ahead of the other members. Their backup widgets are parts of the
    // entries but sit in tabWidget, which would delete them as its children if it were destroyed
    // first.
    pendingEntries.clear();
    processedEntries.clear();
}

// A backup is offered before an update and an upgrade, a restore only for an update that recorded
// errors; an upgrade with errors gets no restore page.
bool ZrUpdaterBackupPage::isPageActive(bool)
{
    const ZrSetupType type = m_settings->setupType();
    if (mode == bmBackup)
        return type == stUpgrade || type == stUpdate;
    return type == stUpdate && m_settings->hasErrors();
}

void ZrUpdaterBackupPage::retranslateUi()
{
    ZrBasePage::retranslateUi();
    confirmationText = mode == bmBackup
                           ? tr("I don't need to do a backup, I already have a backup of all databases.")
                           : tr("I don't want to restore the database. I will restore databases themselves.");
    fitConfirmationText();
}

// Breaks the text by hand, since a check box does not wrap its label. Words are added to a line
// while it still fits: with room for 100 pixels, a line of 90 that would grow to 104 ends before
// the next word. The work starts from confirmationText each time, so old breaks do not pile up
// when the page is resized.
void ZrUpdaterBackupPage::fitConfirmationText()
{
    const QMargins margins = m_layout ? m_layout->contentsMargins() : QMargins();
    // A page 600 wide with margins of 9 on both sides, an indicator of 13 and a spacing of 6
    // leaves 600 - 18 - 13 - 6 - 4 = 559.
    const int room = width() - margins.left() - margins.right() - style()->pixelMetric(QStyle::PM_IndicatorWidth)
                     - style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) - 4;
    const QFontMetrics metrics(confirmCheckBox.font());
    if (room <= 0 || metrics.horizontalAdvance(confirmationText) <= room) {
        confirmCheckBox.setText(confirmationText);
        return;
    }
    QStringList lines;
    QString line;
    for (const QString &word : confirmationText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is taken even when it is wider than the room, so no empty line
        // arises.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    confirmCheckBox.setText(lines.join(QLatin1Char('\n')));
}

void ZrUpdaterBackupPage::resizeEvent(QResizeEvent *event)
{
    ZrBasePage::resizeEvent(event);
    fitConfirmationText();
}

QString ZrUpdaterBackupPage::configurationDirectory() const
{
    // The folder of the environment's configuration file; the installer loads none, so the
    // chosen installation's program folder stands in for it.
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        ZrString configFile;
        if (ZrIEnvironment *environment = application->environment())
            environment->attribute(eiConfigFile, configFile);
        const QString file = QString(configFile);
        if (!file.isEmpty() && QFileInfo(file).isAbsolute())
            return QFileInfo(file).absolutePath();
    }
    return QDir::fromNativeSeparators(m_settings->programPath());
}

void ZrUpdaterBackupPage::appendEntry(const QString &configFile, const QString &name)
{
    // The entry lives on the heap, so the pointer and the connections made here stay valid while
    // its unique_ptr passes from one list to the other.
    pendingEntries.push_back(std::make_unique<BackupEntry>(this, configFile, name));
    BackupEntry *entry = pendingEntries.back().get();
    connect(&entry->backup, &ZrBackup::logMessage, this, &ZrUpdaterBackupPage::logBackupStatus);
    connect(&entry->backup, &ZrBackup::operationFinished, this, &ZrUpdaterBackupPage::operationFinished);
    connect(&entry->backup, &ZrBackup::operationCancelled, this, &ZrUpdaterBackupPage::operationCanceled);
}

// Rebuilds the page from scratch, also on a repeated visit. A step that fails or is cancelled
// aborts the installation and ends the visit at once. The Next button gets its backup or restore
// text only at the very end, once the user has agreed to the warning.
void ZrUpdaterBackupPage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrUpdaterBackupPage::showPage", QStringLiteral("enter ZrUpdaterBackupPage::showPage()"));
    emit changeNextButton(false);
    emit changeCancelButton(true);
    emit changeBackButton(true);
    confirmCheckBox.setVisible(true);
    confirmCheckBox.setEnabled(canToggleCheckBox());

    // What an earlier visit built goes; the header stays.
    while (m_layout->count() > 1) {
        // Index 0 is the header. The removed widgets are only unparented, not deleted: tabWidget
        // and confirmCheckBox are members and are added again below.
        QLayoutItem *item = m_layout->takeAt(1);
        if (QWidget *widget = item->widget())
            widget->setParent(nullptr);
        delete item;
    }
    // Pages leave the tab widget before the entries that contain them are destroyed.
    while (tabWidget.count() > 0)
        tabWidget.removeTab(0);
    pendingEntries.clear();
    processedEntries.clear();

    // The old guard has to go first; make_unique alone would build the new one while the old one
    // still lives.
    pathGuard.reset();
    pathGuard = std::make_unique<ZrPathEnvironmentGuard>(m_settings->programPath());

    {
        // Unchecking must not reach changeState, which would rename the Next button before the
        // checks below have run. That is why done is cleared by hand.
        const QSignalBlocker blocker(&confirmCheckBox);
        confirmCheckBox.setChecked(false);
    }
    running = false;
    done = false;
    tabWidget.setEnabled(true);

    const QString directory = configurationDirectory();
    // The main set must come first: the wizard's database paths, the wanted server port and the
    // wizard's own backup files are all tied to the front entry.
    appendEntry(directory + QStringLiteral("/Workstation.ini"), tr("main databases"));
    m_settings->setData1DatabaseFile(pendingEntries.front()->dataPath);
    m_settings->setFilesDatabaseFile(pendingEntries.front()->filesPath);

    const QString testFile = directory + QStringLiteral("/WorkstationTest.ini");
    const QString demoFile = directory + QStringLiteral("/WorkstationDemo.ini");
    // The test set wins when both files exist, so at most two sets are handled. With neither file
    // the installation is aborted.
    if (QFileInfo::exists(testFile)) {
        appendEntry(testFile, tr("test databases"));
    } else if (QFileInfo::exists(demoFile)) {
        appendEntry(demoFile, tr("demo databases"));
    } else {
        const QString message = tr("neither %1 nor %2 exist").arg(testFile, demoFile);
        m_settings->addMessage(message, ZrErrorLevel(0), this, false);
        ZrCritical(this, tr("Corvella Installer"), message, Zr::Ok);
        emit abortInstallation();
        return;
    }

    fillWidgets();

    emit changeNextButton(true);
    m_layout->addWidget(&tabWidget, 1);
    for (const auto &entry : pendingEntries)
        tabWidget.addTab(&entry->backup, entry->name);
    m_layout->addWidget(&confirmCheckBox);
    m_layout->addStretch();

    const ZrSetupType type = m_settings->setupType();
    if (type == stUpdate || type == stUpgrade) {
        if (!stopServices(true)) {
            ZrCritical(this, QString(),
                       QCoreApplication::translate("Generic", "Failed to stop services! Please manually stop the services."),
                       Zr::Ok);
            emit abortInstallation();
            return;
        }
        // The order matters: services are stopped first, then the Firebird services are started,
        // then each set's database is waited for, and the program files are tested last.
        startFirebirdServices();
        for (const auto &entry : pendingEntries) {
            ZrDatabaseEnvironment environment(
                ZrDatabaseLogin::configurations(m_settings->programPath(),
                                                ZrHostAndDatabaseConnectionString(entry->dataHost, entry->dataPath),
                                                ZrHostAndDatabaseConnectionString()),
                QString(), QString());
            if (!WaitUntilDatabaseUnused(this, environment.dataConnectionSettings())) {
                emit abortInstallation();
                return;
            }
        }
        // The lock test is repeated after each retry, so the loop ends only when no listed file is
        // locked or the user cancels.
        for (QStringList inUse = programFiles(m_settings->programPath()); !inUse.isEmpty();
             inUse = programFiles(m_settings->programPath())) {
            if (ShowProcessesDialog(this, inUse,
                                    {ZrProcessesDialog::UserDecision::retry, ZrProcessesDialog::UserDecision::cancel})
                == ZrProcessesDialog::UserDecision::cancel) {
                emit abortInstallation();
                return;
            }
        }
    }

    if (showBackupWarningDialog())
        emit triggerRenameNextButton(mode == bmBackup ? nbBackup : nbRestore);
    else
        emit abortInstallation();
}

void ZrUpdaterBackupPage::fillWidgets()
{
    for (const auto &entry : pendingEntries) {
        ZrBackup &backup = entry->backup;
        backup.setMode(mode);
        // Source and destination swap with the mode: a backup reads the databases and writes to
        // newly made file names, a restore reads the stored backups and writes over the databases.
        // The new names are also kept in the entry for the free-space check.
        if (mode == bmBackup) {
            backup.setSource(entry->dataPath, dtData1);
            entry->data1FbkPath = ZrBackupHelper::makeBackupFileName(entry->dataPath, QString());
            backup.setDestination(entry->data1FbkPath, dtData1);
            backup.setSource(entry->filesPath, dtFiles);
            entry->filesFbkPath = ZrBackupHelper::makeBackupFileName(entry->filesPath, QString());
            backup.setDestination(entry->filesFbkPath, dtFiles);
        } else {
            // Each set gets its own backups back; the main set's are also the wizard's.
            QPair<QString, QString> sources = m_settings->backupFiles(entry->configFile);
            if (entry == pendingEntries.front())
                sources = {m_settings->data1BackupFile(), m_settings->filesBackupFile()};
            backup.setSource(sources.first, dtData1);
            backup.setSource(sources.second, dtFiles);
            backup.setDestination(entry->dataPath, dtData1);
            backup.setDestination(entry->filesPath, dtFiles);
        }
    }
}

bool ZrUpdaterBackupPage::restoreServerPorts()
{
    // An update ended in its extraction leaves the package's firebird.conf, which sets no port:
    // the server would not listen where the installation's connections point.
    const QString folder = m_settings->firebirdPath();
    if (folder.isEmpty() || pendingEntries.empty() || !QFileInfo(folder + QStringLiteral("/firebird.conf")).isFile())
        return false;
    const int wanted = hostPort(pendingEntries.front()->dataHost);
    const FirebirdPortSettings set = readFirebirdPortSettings(folder);
    // Nothing is written when the file already sets either port, or when the connection names no
    // port or 3050, Firebird's default. For "server/3051" and a file without ports, 3051 is
    // written.
    if (set.servicePort || set.auxPort || wanted <= 0 || wanted == 3050)
        return false;
    const int auxPort = m_settings->firebirdEventPort() > 0 ? m_settings->firebirdEventPort() : 3081;
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrUpdaterBackupPage::restoreServerPorts",
           QStringLiteral("firebird.conf of \"%1\" sets no ports: %2 and %3 are written"), folder, wanted, auxPort);
    return WriteFirebirdConfSettings(folder, wanted, auxPort);
}

void ZrUpdaterBackupPage::startFirebirdServices()
{
    // The guardian comes before the server because a running guardian restarts a server that
    // stops, so it has to be stopped first.
    const QStringList names{QStringLiteral("FirebirdGuardian") + m_settings->firebirdInstanceName(),
                            QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName()};
    // A server running on the package's settings starts again on the installation's.
    if (restoreServerPorts())
        for (const QString &name : names)
            stopServiceAsking(name, false);
    for (const QString &name : names) {
        const auto status = ZrServiceUtilities::getServiceStatus(name);
        // An unreadable status counts as not running, so a start is tried.
        if (!status || *status != ZrServiceUtilities::Running)
            startServiceAsking(name, false);
    }
}

// Collects the program files that are locked, as paths with native separators for the dialog; an
// empty list means that none of the listed files is in use.
QStringList ZrUpdaterBackupPage::programFiles(const QString &programDirectory)
{
    QStringList inUse;
    for (const char *name : kProgramFileNames) {
        const QString path = QDir(QDir::fromNativeSeparators(programDirectory)).filePath(QLatin1String(name));
        if (!IsFileNotLocked(path.toStdWString().c_str()))
            inUse.append(QDir::toNativeSeparators(path));
    }
    return inUse;
}

// Returns true only for the first button. Another answer, closing the window included, counts as a
// no, and showPage then aborts.
bool ZrUpdaterBackupPage::showBackupWarningDialog()
{
    const ZrSetupType type = m_settings->setupType();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrUpdaterBackupPage::showBackupWarningDialog", QStringLiteral("setupType is %1"),
           setupTypeName(type));
    const bool upgrade = type == stUpgrade;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrUpdaterBackupPage::showBackupWarningDialog",
           upgrade ? QStringLiteral("using backup text for upgrade") : QStringLiteral("using backup text for update"));

    ZrCommandWindow window;
    window.setWindowTitle(upgrade ? tr("Backup required") : tr("Backup recommended"));
    const QString headline =
        upgrade ? tr("For installing the upgrade Corvella Roradi 7.4 a complete data backup is mandatory!")
                : tr("For installing the update a complete data backup is recommended!");
    const QString manual = QLatin1String(ZrMaker::ManualsPage) + QStringLiteral("Installation-Upgrade.pdf");
    window.setDescription(QStringLiteral("<p><b>") + headline + QStringLiteral("</b></p>")
                              + tr("The backups made at this point refer exclusively to the databases.")
                              + QStringLiteral("</p><p><font color=\"#FF0000\">")
                              + tr("To create a complete backup, both the AppData directory and the project "
                                   "directories must be backed up.")
                              + QStringLiteral("</font></p><p>") + tr("Further information can be found in the")
                              + QStringLiteral(" <a href=\"%1\">").arg(manual)
                              + QStringLiteral("Installation-Upgrade.pdf") + QStringLiteral("</a> ") + tr("manual.")
                              + QStringLiteral("</p>"),
                          true);
    window.setLinkActivatedCallback([](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    window.addButton(upgrade ? tr("Yes, I have backed up AppData and the projects directories.")
                             : tr("Continue installation"),
                     ZrIcon::FromStock(QStringLiteral("action_ok"), 16), QString(), true);
    window.addButton(upgrade ? tr("No, I don't have backups, cancel installation.") : tr("Cancel installation"),
                     ZrIcon::FromStock(QStringLiteral("action_cancel"), 16), QString(), true);
    window.setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(600));
    return window.execute(this, ZrBaseWindow::wpParentCenter) == 1;
}

// Ticking the box states that a backup already exists. An upgrade demands one made here, so there
// the box stays locked and cannot be used to skip the step.
bool ZrUpdaterBackupPage::canToggleCheckBox() const
{
    return !(mode == bmBackup && m_settings->setupType() == stUpgrade);
}

// Ticking the box sets done, which lets saveSettings pass without a backup or restore; unticking
// takes that back. The button text follows: nbInstall or nbNext when done, nbBackup or nbRestore
// otherwise.
void ZrUpdaterBackupPage::changeState(int state)
{
    done = state != 0;
    if (done)
        emit triggerRenameNextButton(mode == bmBackup ? nbInstall : nbNext);
    else
        emit triggerRenameNextButton(mode == bmBackup ? nbBackup : nbRestore);
}

// Only pending sets are measured, so after a failure the sets already processed are not counted
// again. The backup paths come from the entries, which follow the widgets' change signals.
int ZrUpdaterBackupPage::checkFreeSpace()
{
    QList<ZrBackupSpaceItem> items;
    for (const auto &entry : pendingEntries) {
        items.append({entry->dataPath, entry->data1FbkPath});
        items.append({entry->filesPath, entry->filesFbkPath});
    }
    return checkBackupFreeSpace(this, items);
}

// With nothing done yet it only starts the chain and returns done, which is still false while the
// work goes on through signals. completeChain sets done and calls this again, and from then on the
// result is true. With the box ticked it returns true without starting anything.
bool ZrUpdaterBackupPage::saveSettings()
{
    if (pendingEntries.empty() && processedEntries.empty())
        return false;
    if (!done && !confirmCheckBox.isChecked()) {
        if (!running && checkFreeSpace() != 0)
            start();
        return done;
    }
    emit triggerRenameNextButton(mode == bmBackup ? nbInstall : nbNext);
    return done;
}

// Asks once for each pending set that has existing destination files; these are backup files when
// backing up and databases when restoring. A refusal for one set stops the whole run before any
// pending set has started.
bool ZrUpdaterBackupPage::askOverwrite()
{
    const bool backup = mode == bmBackup;
    for (const auto &entry : pendingEntries) {
        QStringList existing;
        for (ZrDatabaseType type : {dtData1, dtFiles}) {
            const QString path = QDir::toNativeSeparators(entry->backup.destination(type));
            if (QFileInfo(path).isFile())
                existing.append(path);
        }
        if (existing.isEmpty())
            continue;
        const QString list = existing.join(QStringLiteral("<br/>"));
        ZrCommandWindow window;
        if (backup) {
            window.setCaption(tr("Backup-Database"));
            window.setDescription(tr("Are you sure to override the following existing backup files?")
                                      + QStringLiteral("<p><br/>") + list
                                      + QStringLiteral("</p><br/><p><b style='color: green;'>")
                                      + tr("All data in this backup files will be lost.") + QStringLiteral("</b></p>"),
                                  true);
            window.addButton(tr("Yes, override backup files"), ZrIcon(), QString(), true);
        } else {
            window.setCaption(tr("Restore-Database"));
            const QString paragraph = QStringLiteral("<p style='font-family: \"Courier New\";font-size: %1px;'>")
                                          .arg(ZrHighDpi::getDpiAdjustedFontSize(10));
            window.setDescription(tr("Are you sure to override the following existing databases by restoring the "
                                     "backups?")
                                      + paragraph + QStringLiteral("<br/><br/>") + list
                                      + QStringLiteral("</p><br/><br/><p><b style='color: red;'>")
                                      + tr("All data in this Databases will be lost.") + QStringLiteral("</b></p>"),
                                  true);
            window.addButton(tr("Yes, override Databases"), ZrIcon(), QString(), true);
        }
        window.addButton(tr("Cancel"), ZrIcon(), tr("Please choose a new name for the files!"), true);
        if (window.execute(this, ZrBaseWindow::wpParentCenter) != 1)
            return false;
    }
    return true;
}

// Settles up front what the user can refuse or what can fail for the whole run: overwriting, the
// services and the logins of every pending set. running is set only after that, so a refusal or an
// exception there leaves the page usable and no wait cursor behind.
void ZrUpdaterBackupPage::start(ZrDatabaseType)
{
    if (running)
        return;
    try {
        if (!askOverwrite())
            return;
        startFirebirdServices();
        for (const auto &entry : pendingEntries) {
            ZrBackup &backup = entry->backup;
            ZrDatabaseEnvironment environment(
                ZrDatabaseLogin::configurations(m_settings->programPath(),
                                                ZrHostAndDatabaseConnectionString(backup.server(), backup.source(dtData1)),
                                                ZrHostAndDatabaseConnectionString(backup.server(), backup.source(dtFiles))),
                QString(), QString());
            ZrDatabaseConnectionSettings settings = environment.dataConnectionSettings();
            backup.setLoginData(settings.user(), settings.password(), QStringLiteral("NONE"));
        }
        running = true;
        // Counted anew for each run, so logBackupStatus marks the first message of a retry as
        // well.
        outputMessages = 0;
        emit changeNextButton(false);
        emit changeBackButton(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        confirmCheckBox.setEnabled(false);
        tabWidget.setEnabled(false);
    } catch (const std::exception &exception) {
        running = false;
        ZrWarning(this, QString(), QString::fromLocal8Bit(exception.what()), Zr::Ok);
        return;
    } catch (...) {
        running = false;
        return;
    }
    startNextEntry();
}

// The entry is moved only after its start succeeded; after an exception it stays in front for the
// next try. Moving the last set empties the pending list, which operationFinished reads as the end
// of the chain.
bool ZrUpdaterBackupPage::startNextEntry()
{
    if (pendingEntries.empty())
        return true;
    BackupEntry *entry = pendingEntries.front().get();
    tabWidget.setCurrentWidget(&entry->backup);
    try {
        entry->backup.start(mode);
    } catch (const std::exception &exception) {
        // A destination folder that is missing or cannot be made: the user may change it.
        stopAfterFailure();
        ZrWarning(this, QString(), QString::fromLocal8Bit(exception.what()), Zr::Ok);
        return false;
    } catch (...) {
        stopAfterFailure();
        return false;
    }
    processedEntries.splice(processedEntries.end(), pendingEntries, pendingEntries.begin());
    return true;
}

void ZrUpdaterBackupPage::stopAfterFailure()
{
    // The cursor is popped only if a run pushed it, so running has to be tested before it is
    // cleared.
    if (running)
        QApplication::restoreOverrideCursor();
    running = false;
    tabWidget.setEnabled(true);
    confirmCheckBox.setEnabled(canToggleCheckBox());
    emit changeNextButton(true);
    emit triggerRenameNextButton(mode == bmBackup ? nbBackup : nbRestore);
}

void ZrUpdaterBackupPage::operationFinished(int result)
{
    // Only a zero result during a run moves the chain on. With a main and a test set: main
    // finishes, test is still pending and starts; test finishes, nothing is pending and
    // completeChain runs.
    if (result != 0 || !running)
        return;
    if (!pendingEntries.empty()) {
        startNextEntry();
        return;
    }
    completeChain();
}

void ZrUpdaterBackupPage::completeChain()
{
    QApplication::restoreOverrideCursor();
    running = false;
    BackupEntry *main = nullptr;
    for (const auto &entry : processedEntries) {
        entry->backup.setReadOnly(true);
        // The slash and the full name keep the sets apart: "/WorkstationTest.ini" does not end in
        // "/Workstation.ini".
        if (entry->configFile.endsWith(QLatin1String("/Workstation.ini")))
            main = entry.get();
    }
    if (!main && !processedEntries.empty())
        main = processedEntries.front().get();

    QString message;
    if (mode == bmBackup) {
        // Stored under the configuration file's path, so that fillWidgets in restore mode finds
        // the right pair for each set.
        for (const auto &entry : processedEntries)
            m_settings->setBackupFiles(entry->configFile, entry->backup.destination(dtData1),
                                       entry->backup.destination(dtFiles));
        if (main) {
            m_settings->setData1BackupFile(main->backup.destination(dtData1));
            m_settings->setFilesBackupFile(main->backup.destination(dtFiles));
        }
        message = tr("The database backup finished.");
    } else {
        if (main) {
            m_settings->setData1DatabaseFile(main->backup.destination(dtData1));
            m_settings->setFilesDatabaseFile(main->backup.destination(dtFiles));
        }
        message = tr("The database restore finished");
    }
    QMessageBox::information(this, tr("Finished"), message, QMessageBox::Ok);

    emit changeNextButton(true);
    // Must be set before saveSettings, which would otherwise begin a new run. With it set, that
    // call only changes the button text to nbInstall or nbNext.
    done = true;
    pathGuard.reset();
    saveSettings();
}

// When the test set fails after the main set, processedEntries shrinks from main and test to main
// alone and pendingEntries holds test again, so a retry leaves the finished main set untouched.
void ZrUpdaterBackupPage::operationCanceled(QString message)
{
    if (!running)
        return;
    // The failed set goes back to the front, so that the next Next starts it again.
    if (!processedEntries.empty())
        pendingEntries.splice(pendingEntries.begin(), processedEntries, std::prev(processedEntries.end()));
    stopAfterFailure();
    QMessageBox::critical(this, QCoreApplication::applicationName(),
                          QStringLiteral("<h3>%1</h3><br/>Message: %2")
                              .arg(mode == bmBackup ? tr("Error while backing up a database.")
                                                    : tr("Error while restoring a database."),
                                   message),
                          QMessageBox::Ok);
}

void ZrUpdaterBackupPage::logBackupStatus(QString message)
{
    ZR_LOG(s_logger, ZrLogger::Info, "ZrUpdaterBackupPage::logBackupStatus", QStringLiteral("%1"), message);
    // The hook is reached once per run, at its first message; messages outside a run are logged
    // but not counted.
    if (running && ++outputMessages == 1)
        ZrHookPoints::reach(ZrHookPoints::BackupFirstProgress, outputMessages);
}
