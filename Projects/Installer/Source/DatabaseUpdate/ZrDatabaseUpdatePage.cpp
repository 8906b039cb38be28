/*
 * Drives one update run over a queue of configuration files kept in configFiles. showPage stops
 * the services, fills the queue, prepares the databases on an upgrade and hands over to
 * startDatabaseUpdate, which takes one file off the queue. If scripts are missing, the updater
 * runs them and its signals carry the run on; otherwise setDatabaseIsUpToDateMessage does so
 * directly. Both ways refresh indexes and certificates, then start the next file or call
 * finishRun. Script and lookup errors reach failRun, which empties the queue. m_running tells late
 * signals that the run is over, and connectionSettings keeps the current file's access data
 * between the steps.
 */
#include "ZrDatabaseUpdatePage.h"

#include "PrepareStart.h"
#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrConcurrentSqlScriptUpdater.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrDatabaseLogin.h"
#include "ZrDll.h"
#include "ZrEnvironment.h"
#include "ZrEnvironmentInfo.h"
#include "ZrFileSystemSqlScriptFiles.h"
#include "ZrHookPoints.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrOutdatedSqlDatabase.h"
#include "ZrPlugInImporter.h"
#include "ZrProgmeterQtAdapter.h"
#include "ZrScopedEnvironmentRestore.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrStandardSqlDatabaseVersions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <exception>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Runs the callable on a worker thread while the GUI thread keeps processing events.
template <typename Callable>
void runOnWorker(Callable &&callable)
{
    // A std::exception from the step is only logged, so a service that cannot be stopped or
    // started does not end the database run.
    try {
        ZrAsyncExec(std::forward<Callable>(callable));
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDatabaseUpdatePage", QStringLiteral("service step failed: %1"),
               QString::fromLocal8Bit(exception.what()));
    }
}

// ZrSqlException has a detailed text of its own, so it is looked for first; any other exception
// gives its what() text, read as Latin-1.
QString exceptionText(const std::exception &exception)
{
    if (const auto *sql = dynamic_cast<const ZrSqlException *>(&exception))
        return sql->detailedMessage();
    return QString::fromLatin1(exception.what());
}

} // namespace

ZrDatabaseUpdatePage::ZrDatabaseUpdatePage(bool showHeaderLine, Setup::ZrSettings *settings,
                                           const QString *wizardTexts, ZrInstallLog *installLog,
                                           const QString &title, const QString &subTitle, QWidget *parent)
    : ZrBaseProcessPage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
}

ZrDatabaseUpdatePage::~ZrDatabaseUpdatePage()
{
    // Deletes the last file's updater, which is kept after its scripts have run. Earlier ones were
    // handed to deleteLater by releaseUpdater.
    delete updater;
}

bool ZrDatabaseUpdatePage::saveSettings()
{
    return true;
}

void ZrDatabaseUpdatePage::retranslateUi()
{
    retranslateDetailButton();
}

// Has two uses: findMissingScriptFiles asks for the scripts needed up to this version, and
// startDatabaseUpdate shows it for a database that needs none.
ZrVersion ZrDatabaseUpdatePage::targetVersion()
{
    return ZrVersion(7, 4, 0, 9);
}

QString ZrDatabaseUpdatePage::toolPath()
{
    return QStringLiteral("/usr/bin/isql-fb");
}

// Index names read from the Firebird system tables are padded with blanks at the end. Only those
// are cut; blanks at the front stay, since they can belong to a quoted name. The name A"B followed
// by two blanks becomes "A""B". Quoting also keeps the case of the name, which an unquoted one
// would lose.
QString ZrDatabaseUpdatePage::quotedIdentifier(const QString &name)
{
    QString trimmed = name;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    // Doubling has to come before the outer quotes are added, or those would be doubled as well.
    trimmed.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + trimmed + QLatin1Char('"');
}

// Sets up the run in a fixed order: services down, test file, main file, then the first
// startDatabaseUpdate. From there the updater's signals can carry the run on, so the end of this
// method need not be the end of the run.
void ZrDatabaseUpdatePage::showPage()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrDatabaseUpdatePage::showPage",
           QStringLiteral("enter ZrDatabaseUpdatePage::showPage()"));
    ZrHookPoints::reach(ZrHookPoints::DatabaseUpdateStarts);
    m_running = true;
    // A run that stopped early can leave entries behind; without this the next visit would process
    // them again.
    configFiles.clear();
    // Taken before the upgrade's first-start preparation, which makes the program folder current.
    savedCurrentDirectory = QDir::currentPath();
    m_directoryChanged = true;
    showDetail();
    asyncDisplayInfo(tr("Prepare update database..."), omtPlain);
    asyncSetProgressNonMeasurable();
    QCoreApplication::processEvents();
    // Next stays off during the run; finishRun, failRun and the stop at an unreadable file in
    // startDatabaseUpdate turn it on again.
    emit changeNextButton(false);
    emit triggeredEnabledCloseMenue(true);
    QCoreApplication::processEvents();

    runOnWorker([this] { stopServices(false); });
    QCoreApplication::processEvents();

    const QString mainFile = QDir::toNativeSeparators(m_settings->workstationIniPath());
    const QString testFile =
        QDir::toNativeSeparators(m_settings->programPath() + QStringLiteral("/WorkstationTest.ini"));
    const bool upgrade = m_settings->setupType() == stUpgrade;
    ZrEnvironment *environment = applicationEnvironment();

    {
        ZrScopedEnvironmentRestore restore(environment);
        // The test installation is optional: when its file cannot be loaded, it is left out
        // without a message and only the main file is processed. It is queued first, so the test
        // database goes through the update before the main one.
        if (environment->setConfigFile(ZrString(testFile))) {
            ZrDatabaseLogin::applyTo(environment, m_settings->programPath());
            if (upgrade) {
                const ZrDatabaseConnectionSettings settings =
                    ZrDatabaseEnvironment(environment, QString(), QString()).dataConnectionSettings();
                // Preparation comes before the filter upgrade and before the update scripts. force
                // is true for the test file and false for the main one. Both steps record a
                // std::exception themselves and return, so such a failure does not keep the file
                // off the queue.
                runPrepareStart(settings, testFile, true);
                upgradeCadDocFilters(settings);
            }
            configFiles.append(testFile);
        }
    }
    // Queued before it is known to load; if it does not, the return below leaves the queue unused
    // and the next showPage clears it.
    configFiles.append(mainFile);

    bool loaded = false;
    {
        ZrScopedEnvironmentRestore restore(environment);
        loaded = environment->setConfigFile(ZrString(mainFile));
        ZrDatabaseLogin::applyTo(environment, m_settings->programPath());
        if (loaded && upgrade) {
            const ZrDatabaseConnectionSettings settings =
                ZrDatabaseEnvironment(environment, QString(), QString()).dataConnectionSettings();
            runPrepareStart(settings, mainFile, false);
            upgradeCadDocFilters(settings);
        }
    }
    // An unloadable main file ends the whole run, even when the test file is already queued.
    // Unlike failRun, this path asks for the installation to be aborted instead of enabling Next,
    // after the services have been started again.
    if (!loaded) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrDatabaseUpdatePage::showPage",
               QStringLiteral("cannot load \"%1\""), mainFile);
        restoreAndStartServices();
        m_running = false;
        emit abortInstallation();
        return;
    }
    // A failure is only logged and the run goes on in the old folder. restoreAndStartServices
    // undoes the change when the run ends.
    if (!QDir::setCurrent(QDir::toNativeSeparators(m_settings->programPath())))
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDatabaseUpdatePage::showPage",
               QStringLiteral("cannot make \"%1\" the working directory"), m_settings->programPath());
    startDatabaseUpdate();
}

// Handles one file and must not be called with an empty queue, since takeFirst needs an entry.
// showPage has just queued the main file, and the two other callers test configFiles first. The
// queue holds two files at most, so calls made from within the end of the previous file nest no
// deeper than two.
void ZrDatabaseUpdatePage::startDatabaseUpdate()
{
    currentConfigFile = configFiles.takeFirst();
    ZR_LOG(s_logger, ZrLogger::Info, "ZrDatabaseUpdatePage::startDatabaseUpdate", QStringLiteral("%1=\"%2\""),
           QStringLiteral("currentConfigFile"), currentConfigFile);

    ZrCorvellaConfigFile configFile;
    // An unreadable file ends the run here, also for a main file still waiting behind it. The
    // message is recorded with level 1, and with m_running false the rest of the queue is not
    // taken up.
    if (!configFile.open(currentConfigFile)) {
        restoreAndStartServices();
        m_settings->addMessage(tr("An error occurred while updating the database!\n\nConfig file: '%1'!")
                                   .arg(currentConfigFile),
                               ZrErrorLevel(1), this, false);
        emit changeNextButton(true);
        emit triggeredEnabledCloseMenue(false);
        m_running = false;
        return;
    }

    QList<ZrSqlScriptFile> scripts;
    try {
        ZrEnvironment *environment = applicationEnvironment();
        // Points the application environment at the current file before the login is applied and
        // the connection data are built. These go into a member because the index and certificate
        // steps need them again after the updater has reported back.
        environment->setAttribute(eiConfigFile, ZrString(currentConfigFile));
        environment->setAttribute(eiFilesDatabase, ZrString(configFile.filesDbPath()));
        ZrDatabaseLogin::applyTo(environment, m_settings->programPath());
        connectionSettings = ZrDatabaseEnvironment(ZrDatabaseLogin::configurations(
                                                       m_settings->programPath(),
                                                       ZrHostAndDatabaseConnectionString(configFile.mainDbPath()),
                                                       ZrHostAndDatabaseConnectionString(configFile.filesDbPath())),
                                                   QString(), QStringLiteral("UTF8"))
                                 .dataConnectionSettings();
        cleanupOrphanedDatabaseNotifications(connectionSettings);
        // The previous file's updater must be let go before a new one is created below, or the
        // pointer to it would be lost. For the first file of the first run there is none and the
        // call does nothing.
        releaseUpdater();
        scripts = findMissingScriptFiles(connectionSettings);
    } catch (const std::exception &exception) {
        // Covers the login, the connection data and the script lookup. failRun has already started
        // the services and enabled Next, so the method must return without creating an updater.
        failRun(exceptionText(exception));
        return;
    } catch (...) {
        failRun(tr("An error occurred while updating the database!\n\nConfig file: '%1'!").arg(currentConfigFile));
        return;
    }

    // Without an updater no signal would come to carry the run on, so this call does the closing
    // steps and moves to the next file itself.
    if (scripts.isEmpty()) {
        setDatabaseIsUpToDateMessage(targetVersion().readable());
        return;
    }
    updater = new ZrConcurrentSqlScriptUpdater(connectionSettings, toolPath());
    // Connected before start, so that a signal sent from within start is not missed.
    connectUpdaterSignals();
    asyncDisplayInfo(tr("Updating databases for '%1'").arg(currentConfigFile), omtPlain);
    // A first range for the bar. foundRequiredScripts later passes the real number of scripts to
    // setLimit, and countScript moves the bar on after each finished script.
    asyncSetProgressMinimum(0);
    asyncSetProgressMaximum(100);
    updater->start(scripts);
}

// Matches the script files in the program folder's Updates folder against the versions of the
// database and returns those needed to reach targetVersion. Exceptions are not caught here;
// startDatabaseUpdate turns them into failRun.
QList<ZrSqlScriptFile> ZrDatabaseUpdatePage::findMissingScriptFiles(const ZrDatabaseConnectionSettings &settings)
{
    const QString directory = QDir::toNativeSeparators(m_settings->programPath() + QStringLiteral("/Updates"));
    const std::shared_ptr<ZrSqlScriptFiles> files = ZrFileSystemSqlScriptFiles::New(directory);
    ZrSqlDatabase database(settings, false);
    database.openWaiting();
    const std::shared_ptr<ZrOutdatedSqlDatabase> outdated =
        ZrOutdatedSqlDatabase::New(files, ZrStandardSqlDatabaseVersions::New(&database));
    // The version source holds a pointer to the local database, so the list is fetched while that
    // is still open. It is returned by value and outlives both.
    QList<ZrSqlScriptFile> missing = outdated->missingScriptFiles(targetVersion());
    database.closeWaiting();
    return missing;
}

// The page is the receiver of each connection, which lets releaseUpdater cut them with a single
// disconnect(this). The success and error signals move the run on or end it; the other three only
// feed the display.
void ZrDatabaseUpdatePage::connectUpdaterSignals()
{
    connect(updater, &ZrConcurrentSqlScriptUpdater::finishedUpdatingSuccessfully, this,
            &ZrDatabaseUpdatePage::databaseUpdateFinished);
    connect(updater, &ZrConcurrentSqlScriptUpdater::errored, this, &ZrDatabaseUpdatePage::addError);
    connect(updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, this,
            &ZrDatabaseUpdatePage::displayExecutedScript);
    connect(updater, &ZrConcurrentSqlScriptUpdater::foundRequiredScripts, this,
            &ZrDatabaseUpdatePage::foundRequiredScripts);
    connect(updater, &ZrConcurrentSqlScriptUpdater::finishedExecutingScript, this, &ZrDatabaseUpdatePage::countScript);
}

void ZrDatabaseUpdatePage::releaseUpdater()
{
    if (!updater)
        return;
    // The previous file's updater may still be inside its own signal emission.
    updater->disconnect(this);
    updater->deleteLater();
    // Keeps the destructor from deleting the object a second time.
    updater = nullptr;
}

// aMessage is the readable version number, not a whole sentence; the text is built around it here.
// Index statistics and certificates are refreshed even though no script had to run.
void ZrDatabaseUpdatePage::setDatabaseIsUpToDateMessage(const QString &aMessage)
{
    asyncDisplayInfo(tr("The database specified in the configuration file '%1' is up to date.").arg(currentConfigFile)
                         + QStringLiteral(" (Version: %1)").arg(aMessage),
                     omtPlain);
    updateDatabaseIndexes(connectionSettings);
    updateEmailCertificates(connectionSettings);
    asyncSetProgressMaximum(1);
    asyncSetProgressValue(1);
    if (configFiles.isEmpty()) {
        asyncSetProgressNonMeasurable();
        finishRun();
    } else {
        startDatabaseUpdate();
    }
}

void ZrDatabaseUpdatePage::databaseUpdateFinished()
{
    // Drops a success signal that arrives after failRun. The queue is empty by then, so it would
    // otherwise lead to finishRun and report a success.
    if (!m_running)
        return;
    asyncDisplayInfo(tr("Executing successful for '%1'").arg(currentConfigFile), omtPlain);
    asyncSetProgressMaximum(1);
    asyncSetProgressValue(1);
    asyncSetProgressNonMeasurable();
    updateDatabaseIndexes(connectionSettings);
    updateEmailCertificates(connectionSettings);
    if (configFiles.isEmpty())
        finishRun();
    else
        startDatabaseUpdate();
}

// Only the first error of a run is handled: failRun clears m_running, so further ones return here
// and raise no second message box.
void ZrDatabaseUpdatePage::addError(const QString &aMessage)
{
    if (!m_running)
        return;
    failRun(aMessage);
}

void ZrDatabaseUpdatePage::countScript()
{
    asyncSetProgressIncreaseValue();
}

void ZrDatabaseUpdatePage::foundRequiredScripts(int aAmountOfScripts)
{
    setLimit(aAmountOfScripts);
}

void ZrDatabaseUpdatePage::displayExecutedScript(ZrVersion aVersion)
{
    asyncDisplayInfo(tr("Updating to %1").arg(aVersion.readable()), omtPlain);
}

// m_directoryChanged lets the folder be changed back once per showPage, so a repeated call cannot
// move the program to an outdated folder. The services are started on each call.
void ZrDatabaseUpdatePage::restoreAndStartServices()
{
    if (m_directoryChanged) {
        QDir::setCurrent(savedCurrentDirectory);
        m_directoryChanged = false;
    }
    runOnWorker([this] { startServices(); });
}

// Called when the queue is empty. Next is enabled only after the start of the services has been
// tried, so the user cannot leave the page in between.
void ZrDatabaseUpdatePage::finishRun()
{
    restoreAndStartServices();
    asyncSetProgressMaximum(1);
    asyncSetProgressValue(1);
    asyncDisplayInfo(tr("Databases update successful finished!"), omtPlain);
    emit changeNextButton(true);
    emit triggeredEnabledCloseMenue(false);
    m_running = false;
}

void ZrDatabaseUpdatePage::failRun(const QString &message)
{
    // Comes first because events are processed while the services start below; an updater signal
    // delivered then finds the run ended and is ignored.
    m_running = false;
    ZR_LOG(s_logger, ZrLogger::Critical, "ZrDatabaseUpdatePage", QStringLiteral("update of \"%1\" failed: %2"),
           currentConfigFile, message);
    // When the test database fails, this keeps the scripts from going on to the main one.
    configFiles.clear();
    restoreAndStartServices();
    syncDetailAppend(message, false);
    // The run is over: no busy bar, and the status names what went wrong.
    syncSetProgressMaximum(1);
    syncSetProgressValue(0);
    syncSetStatus(message);
    emit changeNextButton(true);
    emit triggeredEnabledCloseMenue(false);
    if (m_settings->setupType() == stUpdate) {
        // Recorded without the abort, so that Next leads to the restore page.
        m_settings->addMessage(message, ZrErrorLevel(0), this, true);
        ZrCritical(this, QString(), message, Zr::Ok, Zr::Ok);
    } else {
        __error(message, ZrErrorLevel(0));
    }
}

// Calls the cleanup procedure only if db_version has a row for 6.4; one row is enough, since only
// its existence counts. SQL errors are logged and shown as not critical. Any other exception
// passes through to startDatabaseUpdate, which ends the run.
void ZrDatabaseUpdatePage::cleanupOrphanedDatabaseNotifications(const ZrDatabaseConnectionSettings &settings)
{
    asyncDisplayInfo(tr("Clean up orphaned records..."), omtPlain);
    try {
        ZrSqlDatabase database(settings, false);
        database.openWaiting();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(database, transaction);
        statement.executeWaiting(
            QStringLiteral("select * from db_version v where v.vermajor = 6 and v.verminor = 4 rows 1"));
        ZrSqlVariantList row;
        if (statement.fetchRow(row))
            statement.executeWaiting(QStringLiteral("execute procedure SYS_EVENTS_CLEANUP;"));
        transaction.commitWaiting();
        database.closeWaiting();
    } catch (const ZrSqlException &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDatabaseUpdatePage::cleanupOrphanedDatabaseNotifications",
               QStringLiteral("%1"), exception.detailedMessage());
        asyncDisplayInfo(tr("There was an error while cleaning up the database. Since this is not critical, you can "
                            "continue to use the system without any problems."),
                         omtPlain);
    }
}

// Recalculates the index selectivity that the Firebird optimizer uses to choose its plans and that
// does not follow changes in the data by itself. An SQL error ends the loop before the commit and
// is shown, and the run goes on.
void ZrDatabaseUpdatePage::updateDatabaseIndexes(const ZrDatabaseConnectionSettings &settings)
{
    asyncSetProgressNonMeasurable();
    asyncDisplayInfo(tr("Optimize performance by recalculation of indexes"), omtPlain);
    try {
        ZrSqlDatabase database(settings, false);
        database.openWaiting();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement indexes(database, transaction);
        indexes.executeWaiting(QStringLiteral("select count(rdb$index_name) from rdb$indices where "
                                              "(rdb$system_flag is null or rdb$system_flag = 0)"));
        ZrSqlVariantList row;
        // The count sets the range of the bar: with 120 indexes it runs from 0 to 120. Both
        // queries leave out system indexes by the same condition, so the count fits the loop.
        if (indexes.fetchRow(row)) {
            asyncSetProgressMinimum(0);
            asyncSetProgressMaximum(row.at(0).asInt32(0));
        }
        // rdb$foreign_key is null for an index that serves no foreign key, so those come first and
        // the foreign key indexes after them.
        indexes.prepareWaiting(QStringLiteral("select rdb$index_name from rdb$indices where (rdb$system_flag is null "
                                              "or rdb$system_flag = 0) order by rdb$foreign_key nulls first;"));
        indexes.executeWaiting();
        // A second statement is needed because the first still has its cursor open on the list of
        // names.
        ZrSqlStatement statistics(database, transaction);
        while (indexes.fetchRow(row)) {
            const QString name = row.at(0).asString();
            asyncDisplayInfo(QObject::tr("Update statistics for index %1 ...").arg(name.trimmed()), omtPlain);
            asyncSetProgressIncreaseValue();
            statistics.executeWaiting(QStringLiteral("SET STATISTICS INDEX %1;").arg(quotedIdentifier(name)));
        }
        transaction.commitWaiting();
        database.closeWaiting();
    } catch (const ZrSqlException &exception) {
        asyncDisplayInfo(exception.detailedMessage(), omtPlain);
    }
}

// A std::exception from loading the library or from the import is shown in the detail text and
// does not end the run.
void ZrDatabaseUpdatePage::updateEmailCertificates(const ZrDatabaseConnectionSettings &settings)
{
    asyncSetProgressNonMeasurable();
    asyncDisplayInfo(tr("Updating email certificates"), omtPlain);
    try {
        ZrSqlDatabase database(settings, false);
        database.openWaiting();
        {
            // By absolute path only: the working directory and the library path are not searched.
            const QString path = QDir(m_settings->programPath()).absoluteFilePath(QStringLiteral("libZrEmail.so"));
            std::shared_ptr<ZrDllHandleImpl> library = ZrLoadDll(QFile::encodeName(path).constData());
            // The database is passed as an untyped pointer, so the library must be built with the
            // same ZrSqlDatabase as this program. Nothing checks this at run time.
            callDllFunction<int>(library, "ImportSystemCertificates", static_cast<void *>(&database));
        }
        // The inner block has released its library handle by now, while the database was still
        // open.
        database.closeWaiting();
    } catch (const std::exception &exception) {
        asyncDisplayInfo(QString::fromLatin1(exception.what()), omtPlain);
    }
}

// Queued delivery runs the display calls in the page's own thread, whichever thread the adapter
// signals from, and only once events are processed. The callers therefore call processEvents after
// their work to show what has piled up.
void ZrDatabaseUpdatePage::connectProgress(ZrProgmeterQtAdapter &adapter)
{
    connect(&adapter, &ZrProgmeterQtAdapter::message, this,
            [this](const QString &text) { syncDisplayInfo(text, omtPlain); }, Qt::QueuedConnection);
    connect(&adapter, &ZrProgmeterQtAdapter::newLimit, this, [this](int limit) { syncSetProgressMaximum(limit); },
            Qt::QueuedConnection);
    connect(&adapter, &ZrProgmeterQtAdapter::reStart, this,
            [this](const QString &text, int startValue) {
                syncDisplayInfo(text, omtPlain);
                syncSetProgressValue(startValue);
            },
            Qt::QueuedConnection);
    connect(&adapter, &ZrProgmeterQtAdapter::increase, this, [this] { syncSetProgressIncreaseValue(); },
            Qt::QueuedConnection);
}

// A database that cannot be opened and an exception during the upgrade or the import are both
// recorded with level 1, and showPage goes on with the file.
void ZrDatabaseUpdatePage::upgradeCadDocFilters(const ZrDatabaseConnectionSettings &settings)
{
    asyncDisplayInfo(tr("upgrade database"), omtPlain);
    IBPP::Database db;
    try {
        db = OpenDatabase(settings);
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDatabaseUpdatePage::upgradeCadDocFilters", QStringLiteral("%1"),
               QString::fromLatin1(exception.what()));
    }
    // The catch above only logs, so a failed open arrives here with an empty db, which must not be
    // dereferenced below.
    if (!db) {
        ZrDatabaseConnectionSettings copy(settings);
        m_settings->addMessage(QStringLiteral("Failed to open database! Database: '%1'").arg(copy.ipPortAndDatabase()),
                               ZrErrorLevel(1), this, false);
        return;
    }
    try {
        UpgradeCadDocumentFilter(db);
        ZrProgmeterQtAdapter adapter;
        connectProgress(adapter);
        ZrPlugInImporter importer(db, true);
        // The importer gets a pointer to the adapter. The adapter is declared first and so is
        // destroyed after the importer.
        importer.setProgMeter(&adapter);
        importer.execute(m_settings->programPath() + QStringLiteral("/Import/Plug-ins/Common/CadDocFilterDEU.pli"),
                         static_cast<ZrPluginAddonImporterBase::MessageMode>(0));
        QCoreApplication::processEvents();
    } catch (const std::exception &exception) {
        m_settings->addMessage(tr("An error occurred while upgrading CAD doc filters!\n\n%1")
                                   .arg(QString::fromLatin1(exception.what())),
                               ZrErrorLevel(1), this, false);
    }
    // Reached after a failed import too. An error while disconnecting is dropped, so that it
    // cannot end the run.
    try {
        if (db->Connected())
            db->Disconnect();
    } catch (const std::exception &) {
    }
}

// A std::exception from PrepareDatabase becomes a message of level 1, and showPage continues with
// the filter upgrade of the same file.
void ZrDatabaseUpdatePage::runPrepareStart(const ZrDatabaseConnectionSettings &settings, const QString &configFile,
                                           bool force)
{
    try {
        ZrProgmeterQtAdapter adapter;
        connectProgress(adapter);
        PrepareDatabase(settings, configFile, m_settings->programPath(), &adapter, m_settings->setupType(), force);
        QCoreApplication::processEvents();
    } catch (const std::exception &exception) {
        m_settings->addMessage(QString::fromLatin1(exception.what()), ZrErrorLevel(1), this, false);
    }
}
