/*
 * Runs the updater's backup and restore page against real Firebird databases in a temporary
 * installation. The fixture builds two database sets and their ini files, and records what the
 * page tells the shared settings: button captions, Next state and aborts. Tests show a page,
 * answer its modal windows through a ModalDriver, press Next and wait for the chain to end. Marker
 * rows then prove which database a backup came from. The last tests start this program again in a
 * private mount namespace, to make a backup run out of space.
 */
#include "ZrUpdaterBackupPage.h"

#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrCommandWindow.h"
#include "ZrFirebirdConf.h"
#include "ZrInstallLog.h"
#include "ZrTestDatabase.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <memory>

namespace {

using ZrTest::ModalDriver;

// Clicks the command window's button of the given text; notes the window's caption and text.
ModalDriver::Step command(const QString &button, QStringList *seen = nullptr)
{
    // The lambda is mutable because noted must survive between calls: if the driver runs the step
    // again after a successful click, the window's text is not added to seen twice.
    return [button, seen, noted = false](QWidget *modal) mutable {
        auto *window = qobject_cast<ZrCommandWindow *>(modal);
        // Another kind of modal window is left untouched and the step reports that it did nothing.
        if (!window)
            return false;
        // Read before the click, which may close the window. The parts are joined as
        // title|caption|description, so an empty caption shows as two bars in a row: "Backup
        // recommended||<p>...".
        const QString text = window->windowTitle() + QLatin1Char('|') + window->caption() + QLatin1Char('|') + window->description();
        // A missing button is reported with the window's label texts. The window is then closed
        // and the step counts as done, because a modal window left open would block the test.
        if (!ZrWizardTest::clickButton(window, button)) {
            QStringList labels;
            for (QLabel *label : window->findChildren<QLabel *>())
                labels << label->text();
            ADD_FAILURE() << "no button " << button.toStdString() << " in " << text.toStdString() << " "
                          << labels.join('\n').toStdString();
            window->close();
            return true;
        }
        if (seen && !noted)
            *seen << text;
        noted = true;
        return true;
    };
}

// A sandbox installation whose main and test databases live on the fixture's server: each holds
// one row naming its set in the table MARKER.
class ZrUpdaterBackupPageTest : public ZrPageTest::PageTest
{
protected:
    // The order matters: the server's data is needed for the databases and ini files, and the
    // settings are created only when the program folder is complete. Without a server the test is
    // skipped before its body runs.
    void SetUp() override
    {
        ZrPageTest::PageTest::SetUp();
        QString error;
        if (!ZrTest::firebirdServer(m_server, &error))
            GTEST_SKIP() << error.toStdString();
        // Kept in a member, not a local, so that the variable stays set after SetUp returns and
        // the page can run with it.
        m_defaultPassword = std::make_unique<ZrTest::ScopedEnvironment>("ZR_DEFAULT_DATABASE_PASSWORD", m_server.password.toUtf8());
        ASSERT_TRUE(QDir().mkpath(program()));
        for (const QString &set : {QStringLiteral("Data"), QStringLiteral("DataTest")}) {
            ASSERT_TRUE(QDir().mkpath(database(set)));
            for (const QString &file : {QStringLiteral("/Data1.fdb"), QStringLiteral("/Files.fdb")}) {
                ASSERT_TRUE(ZrTest::createTestDatabase(database(set) + file, &m_server, &error)) << error.toStdString();
                // The marker value is set plus file, for example "DataTest/Files.fdb". All four
                // databases thus differ in content, and a backup or restore that mixed up sets or
                // files would show.
                isql(database(set) + file, QStringLiteral("CREATE TABLE marker (v VARCHAR(40)); COMMIT; "
                                                          "INSERT INTO marker VALUES ('%1%2'); COMMIT;")
                                               .arg(set, file));
            }
            // Workstation.ini names the main set and WorkstationTest.ini the test set; tests later
            // use these paths as keys for the stored backup files.
            const QString ini = set == QLatin1String("Data") ? QStringLiteral("/Workstation.ini")
                                                             : QStringLiteral("/WorkstationTest.ini");
            writeIni(program() + ini, database(set));
        }
        m_settings = std::make_unique<Setup::ZrSettings>(stUpdate);
        m_settings->setProgramPath(program());
        m_settings->setFirebirdInstanceName(QStringLiteral("ZrBackupTest"), 0, false);
        record();
    }

    // Connects to the settings object, not to a page, so the records go on across several pages of
    // one test. Captions are collected in order and aborts are counted, while for the Next button
    // just the latest state is kept.
    void record()
    {
        QObject::connect(m_settings.get(), &Setup::ZrSettings::renameNextButton, m_settings.get(),
                         [this](NextButtonTyp caption) { m_captions << int(caption); });
        QObject::connect(m_settings.get(), &Setup::ZrSettings::changeNextEnable, m_settings.get(),
                         [this](bool enabled) { m_nextEnabled = enabled; });
        QObject::connect(m_settings.get(), &Setup::ZrSettings::abortInstall, m_settings.get(), [this] { ++m_aborts; });
    }

    QString program() const { return m_dir.filePath(QStringLiteral("program")); }
    QString database(const QString &set) const { return m_dir.filePath(QStringLiteral("db/") + set); }

    // Both entries have the form server:folder/file, with the placeholders %1 and %2 used twice.
    // The ini is closed when the function returns, so its content is on disk before a page reads
    // it.
    void writeIni(const QString &path, const QString &folder)
    {
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Directories]\nDocuments=%1:%2/Data1.fdb\nFiles=%1:%2/Files.fdb\n")
                      .arg(m_server.hostAndPort(), folder)
                      .toUtf8());
    }

    // Runs SQL on the database through isql-fb (login on standard input); its output.
    QString isql(const QString &path, const QString &sql)
    {
        // All four values go in through one arg() call, which replaces in a single pass: a "%1"
        // inside the password or the SQL is not taken for a placeholder.
        const QString input = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n%4\n")
                                  .arg(ZrTest::sqlLiteral(m_server.connectionString(path)), ZrTest::sqlLiteral(m_server.user),
                                       ZrTest::sqlLiteral(m_server.password), sql);
        QString output;
        // With -b isql stops at the first failing statement and exits with an error code, so a bad
        // statement fails the check below instead of passing unnoticed in the output.
        const int code = ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                                 input.toUtf8(), &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        return output;
    }

    // The rows of MARKER, joined by ",".
    QString markers(const QString &path)
    {
        // ORDER BY makes the joined result independent of how the rows are stored.
        QString output = isql(path, QStringLiteral("SET HEADING OFF; SELECT v FROM marker ORDER BY v;"));
        // isql pads columns with blanks and prints empty lines. Rows are trimmed first and dropped
        // when nothing is left, so rows a and b give "a,b" and an empty table gives "".
        QStringList rows = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &row : rows)
            row = row.trimmed();
        rows.removeAll(QString());
        return rows.join(QLatin1Char(','));
    }

    // The rows of MARKER in a database restored from the backup file with gbak -c.
    QString restoredMarkers(const QString &fbk)
    {
        // The counter gives a new file name per call (restored-1.fdb, restored-2.fdb), because
        // gbak -c creates a database and refuses one that already exists.
        const QString restored = m_dir.filePath(QStringLiteral("restored-%1.fdb").arg(++m_restores));
        // gbak takes its login from ISC_USER and ISC_PASSWORD when none is on the command line.
        // Both stay set for the query at the end as well.
        const ZrTest::ScopedEnvironment user("ISC_USER", m_server.user.toUtf8());
        const ZrTest::ScopedEnvironment password("ISC_PASSWORD", m_server.password.toUtf8());
        QString output;
        // -se hands the restore to the server's service manager, so the server process itself
        // reads the backup and writes the new database; both paths must be valid for it.
        EXPECT_EQ(ZrTest::runFirebirdTool(ZrTest::gbakProgram(),
                                          {QStringLiteral("-c"), fbk, restored, QStringLiteral("-se"),
                                           m_server.hostAndPort() + QStringLiteral(":service_mgr")},
                                          QByteArray(), &output),
                  0)
            << output.toStdString();
        return markers(restored);
    }

    // The caller owns the page, while m_settings and m_log belong to the fixture. What a backup
    // page stores in the settings is therefore still there for a restore page made later. The
    // texts are set by hand because the tests compare captions and tab names.
    std::unique_ptr<ZrUpdaterBackupPage> makePage(ZrBackupMode mode)
    {
        auto page = std::make_unique<ZrUpdaterBackupPage>(true, m_settings.get(), ZrPageTest::wizardTexts(), &m_log,
                                                          QString(), QString(), nullptr, mode);
        page->retranslateUi();
        return page;
    }

    // Presses Next until the page's chain has ended (finished or failed).
    static bool pressNext(ZrUpdaterBackupPage &page)
    {
        // The answer is false when this press started the chain, and true when the page is already
        // done and the wizard may go on.
        const bool answer = page.saveSettings();
        QDeadlineTimer deadline(120000);
        // qWait runs the event loop, which the chain needs to make progress. The deadline of
        // 120000 ms turns a chain that hangs into a failure.
        while (page.isRunning() && !deadline.hasExpired())
            QTest::qWait(20);
        EXPECT_FALSE(page.isRunning()) << "the page's chain did not end within 120 s";
        // Lets events that were posted as the chain ended be handled before the caller checks the
        // result.
        QTest::qWait(50);
        return answer;
    }

    ZrTest::FirebirdServer m_server;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_defaultPassword;
    ZrPageTest::FakeServices m_services;
    // Must be declared after m_services, since members are initialised in order and this one takes
    // its calls from there.
    ZrPageTest::ScopedServiceCalls m_serviceCalls{m_services.calls()};
    std::unique_ptr<Setup::ZrSettings> m_settings;
    ZrInstallLog m_log{QStringLiteral("test")};
    // Captions as numbers in the order they were emitted. Tests clear the list before an action,
    // to see just what that action caused.
    QList<int> m_captions;
    bool m_nextEnabled = false;
    int m_aborts = 0;
    // Number of the last restored database file; restoredMarkers counts it up before use.
    int m_restores = 0;
};

TEST_F(ZrUpdaterBackupPageTest, BacksUpEverySetAndRestoresEachFromItsOwnBackup)
{
    // Saved because showing the page changes PATH for the whole process; the test compares with
    // this value once the page is done.
    const QByteArray path = qgetenv("PATH");
    auto page = makePage(bmBackup);
    EXPECT_TRUE(page->isPageActive(false));
    {
        QStringList warnings;
        ModalDriver driver({command(QStringLiteral("Continue installation"), &warnings)});
        page->showPage();
        EXPECT_TRUE(driver.allStepsDone());
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Backup recommended||<p><b>For installing the update")));
        // While the page is in use, PATH consists of the program folder alone.
        EXPECT_EQ(qgetenv("PATH"), QFile::encodeName(program()));
    }
    EXPECT_EQ(m_captions, QList<int>{nbBackup});
    EXPECT_TRUE(m_nextEnabled);
    EXPECT_EQ(m_aborts, 0);
    ASSERT_EQ(page->tabs().count(), 2);
    EXPECT_EQ(page->tabs().tabText(0), QStringLiteral("main databases"));
    EXPECT_EQ(page->tabs().tabText(1), QStringLiteral("test databases"));
    EXPECT_EQ(m_settings->data1DatabaseFile(), database("Data") + "/Data1.fdb");
    // The Firebird services are made sure of, the product's were stopped before.
    EXPECT_EQ(m_services.startCalls, (QStringList{"FirebirdGuardianZrBackupTest", "FirebirdServerZrBackupTest"}));
    ZrPageTest::PageTest::screenshot(*page, QStringLiteral("backup-page"));
    // The confirmation is broken into lines on a narrow page and whole again on a wide one.
    const QString confirmation = QStringLiteral("I don't need to do a backup, I already have a backup of all databases.");
    page->resize(400, 440);
    QApplication::processEvents();
    ASSERT_LT(page->width(), 500);
    EXPECT_TRUE(page->checkBox().text().contains(QLatin1Char('\n')));
    EXPECT_LE(page->checkBox().sizeHint().width(), page->width());
    // Turning the line breaks back into blanks must give the whole sentence, so breaks may replace
    // blanks but not split words or drop text.
    EXPECT_EQ(page->checkBox().text().replace(QLatin1Char('\n'), QLatin1Char(' ')), confirmation);
    page->resize(1400, 440);
    QApplication::processEvents();
    EXPECT_EQ(page->checkBox().text(), confirmation);

    // Going Back and Next again builds one set of tabs, PATH stays the value from before.
    {
        ModalDriver driver({command(QStringLiteral("Continue installation"))});
        page->showPage();
    }
    ASSERT_EQ(page->tabs().count(), 2);
    // Counted among the page's children, not in the tab widget: tabs taken out of the widget but
    // not deleted would make this 4.
    EXPECT_EQ(page->findChildren<ZrBackup *>().size(), 2);

    // The box skips the step and gives it back.
    m_captions.clear();
    // Ticking makes the page done and offers nbInstall; unticking takes both back. This works
    // without running a backup.
    page->checkBox().click();
    EXPECT_TRUE(page->isDone());
    page->checkBox().click();
    EXPECT_FALSE(page->isDone());
    EXPECT_EQ(m_captions, (QList<int>{nbInstall, nbBackup}));

    m_captions.clear();
    {
        // A driver without steps answers plain message boxes and keeps their texts in boxes().
        ModalDriver driver;
        EXPECT_FALSE(pressNext(*page));
        EXPECT_TRUE(page->isDone());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("The database backup finished."));
    }
    EXPECT_EQ(m_captions, QList<int>{nbInstall});
    // Now that the page is done, the same call no longer starts a chain and lets the wizard
    // continue.
    EXPECT_TRUE(page->saveSettings());
    EXPECT_EQ(qgetenv("PATH"), path);
    // By default a backup goes beside its database with the suffix changed: Data1.fdb becomes
    // Data1.fbk.
    EXPECT_EQ(m_settings->data1BackupFile(), database("Data") + "/Data1.fbk");
    EXPECT_EQ(m_settings->filesBackupFile(), database("Data") + "/Files.fbk");
    // The set is looked up by its ini file; the pair holds the Data1 backup first and the Files
    // backup second.
    EXPECT_EQ(m_settings->backupFiles(program() + "/WorkstationTest.ini"),
              qMakePair(database("DataTest") + "/Data1.fbk", database("DataTest") + "/Files.fbk"));
    EXPECT_EQ(restoredMarkers(database("Data") + "/Data1.fbk"), QStringLiteral("Data/Data1.fdb"));
    EXPECT_EQ(restoredMarkers(database("Data") + "/Files.fbk"), QStringLiteral("Data/Files.fdb"));
    EXPECT_EQ(restoredMarkers(database("DataTest") + "/Data1.fbk"), QStringLiteral("DataTest/Data1.fdb"));
    EXPECT_EQ(restoredMarkers(database("DataTest") + "/Files.fbk"), QStringLiteral("DataTest/Files.fdb"));
    // The backup page is gone before the restore page exists, so the restore can rely just on what
    // the settings hold.
    page.reset();

    // The update went wrong: the restore page takes part and puts each set's own backup back.
    for (const QString &set : {QStringLiteral("Data"), QStringLiteral("DataTest")})
        isql(database(set) + "/Data1.fdb", QStringLiteral("INSERT INTO marker VALUES ('after update'); COMMIT;"));
    // The restore page stays out of the wizard until the settings contain an error, hence the
    // inactive answer before addMessage and the active one after.
    auto restore = makePage(bmRestore);
    EXPECT_FALSE(restore->isPageActive(false));
    m_settings->addMessage(QStringLiteral("update failed"), ZrErrorLevel(0), nullptr, true);
    EXPECT_TRUE(restore->isPageActive(false));
    {
        ModalDriver driver({command(QStringLiteral("Continue installation"))});
        restore->showPage();
    }
    QStringList questions;
    {
        // One question per set, answered in turn: questions[0] belongs to the main set,
        // questions[1] to the test set.
        ModalDriver driver({command(QStringLiteral("Yes, override Databases"), &questions),
                            command(QStringLiteral("Yes, override Databases"), &questions)});
        pressNext(*restore);
        EXPECT_TRUE(driver.allStepsDone());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("The database restore finished"));
    }
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].contains(database("DataTest") + "/Data1.fdb<br/>" + database("DataTest") + "/Files.fdb"));
    EXPECT_TRUE(restore->isDone());
    // The row added after the backup must be gone. Had the restore not replaced the database,
    // markers would also list "after update".
    EXPECT_EQ(markers(database("Data") + "/Data1.fdb"), QStringLiteral("Data/Data1.fdb"));
    EXPECT_EQ(markers(database("DataTest") + "/Data1.fdb"), QStringLiteral("DataTest/Data1.fdb"));
    EXPECT_EQ(markers(database("DataTest") + "/Files.fdb"), QStringLiteral("DataTest/Files.fdb"));
}

TEST_F(ZrUpdaterBackupPageTest, FailedSetIsStartedAgainAndNothingIsStoredBeforeAllSucceeded)
{
    // An older backup of the test set's Files database, and a destination the backup of its main
    // database cannot be saved to (a folder stands in its way).
    const QString oldBackup = database("DataTest") + "/Files.fbk";
    {
        QFile file(oldBackup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older backup");
    }
    // A folder that bears the backup's own file name: the backup cannot be saved there, whatever
    // rights the process has.
    const QString blocked = database("DataTest") + "/Data1.fbk";
    ASSERT_TRUE(QDir().mkpath(blocked));

    m_settings->setSetupType(stUpgrade); // which resets the folders
    // Set again after the change of type, or the page would not find the ini files.
    m_settings->setProgramPath(program());
    auto page = makePage(bmBackup);
    {
        ModalDriver driver({command(QStringLiteral("Yes, I have backed up AppData and the projects directories."))});
        page->showPage();
        EXPECT_TRUE(driver.allStepsDone());
    }
    EXPECT_FALSE(page->checkBox().isEnabled()); // an upgrade cannot skip the backup
    m_captions.clear();
    QStringList questions;
    {
        // The single step stands for Files.fbk. The folder at Data1.fbk is no existing backup
        // file, so it is not part of the question.
        ModalDriver driver({command(QStringLiteral("Yes, override backup files"), &questions)});
        EXPECT_FALSE(pressNext(*page));
        EXPECT_TRUE(driver.allStepsDone());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(driver.boxes()[0].text.startsWith(QStringLiteral("<h3>Error while backing up a database.</h3><br/>Message: ")));
    }
    // Only the existing file is asked about.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("<p><br/>") + oldBackup + QStringLiteral("</p>")));
    EXPECT_FALSE(page->isDone());
    EXPECT_FALSE(page->isRunning());
    // After the failure the page is ready for another try: Next still says backup and is enabled,
    // the tabs can be edited, and no wait cursor is left.
    EXPECT_EQ(m_captions, QList<int>{nbBackup});
    EXPECT_TRUE(m_nextEnabled);
    EXPECT_TRUE(page->tabs().isEnabled());
    EXPECT_FALSE(page->checkBox().isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Neither set is stored, although just the test set failed. A stored path thus means that the
    // whole chain succeeded.
    EXPECT_TRUE(m_settings->data1BackupFile().isEmpty());
    EXPECT_TRUE(m_settings->backupFiles(program() + "/Workstation.ini").first.isEmpty());
    // The failed set's tab is brought to the front, where the user can change its destination.
    EXPECT_EQ(page->tabs().currentIndex(), 1);
    QFile old(oldBackup);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The user had agreed to override this file, yet it keeps its content because the set as a
    // whole did not succeed.
    EXPECT_EQ(old.readAll(), QByteArray("older backup"));
    old.close();

    // The user moves the destination and presses Next: the failed set runs again, the chain ends.
    const QString moved = m_dir.filePath(QStringLiteral("roomy/Data1.fbk"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).path()));
    auto *tab = qobject_cast<ZrBackup *>(page->tabs().widget(1));
    tab->setDestination(moved, dtData1);
    m_captions.clear();
    {
        // Files.fbk is still at its old place and is asked about again; the moved Data1.fbk is new
        // and needs no question.
        ModalDriver driver({command(QStringLiteral("Yes, override backup files"))});
        pressNext(*page);
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("The database backup finished."));
    }
    EXPECT_TRUE(page->isDone());
    EXPECT_EQ(m_settings->data1BackupFile(), database("Data") + "/Data1.fbk");
    EXPECT_EQ(m_settings->backupFiles(program() + "/WorkstationTest.ini"), qMakePair(moved, oldBackup));
    EXPECT_EQ(restoredMarkers(moved), QStringLiteral("DataTest/Data1.fdb"));
    // The file that held the plain text "older backup" is now a backup that can be restored.
    EXPECT_EQ(restoredMarkers(oldBackup), QStringLiteral("DataTest/Files.fdb"));
}

TEST_F(ZrUpdaterBackupPageTest, DemoSetOrNoneAndTheDeclinedWarning)
{
    // Only the ini is renamed, its content still points to the DataTest databases. The page finds
    // no test ini and takes the demo one, which changes the tab's name.
    QFile::rename(program() + "/WorkstationTest.ini", program() + "/WorkstationDemo.ini");
    auto page = makePage(bmBackup);
    {
        // Closing the warning is no consent.
        ModalDriver driver({[](QWidget *modal) {
            auto *window = qobject_cast<ZrCommandWindow *>(modal);
            // The comma expression closes the window and then yields true; for another kind of
            // modal the pointer is null and the step answers false.
            return window && (window->close(), true);
        }});
        page->showPage();
    }
    // The tabs are built even though the warning was declined; the refusal shows as one abort
    // request to the settings.
    ASSERT_EQ(page->tabs().count(), 2);
    EXPECT_EQ(page->tabs().tabText(1), QStringLiteral("demo databases"));
    EXPECT_EQ(m_aborts, 1);

    QFile::remove(program() + "/WorkstationDemo.ini");
    {
        ModalDriver driver;
        page->showPage();
        ASSERT_EQ(driver.boxes().size(), 2); // the error handler's and the page's own
        EXPECT_EQ(driver.boxes()[1].text, QStringLiteral("neither %1/WorkstationTest.ini nor %1/WorkstationDemo.ini exist")
                                              .arg(program()));
    }
    // The count goes on from the first showPage: 1 abort there plus 2 here.
    EXPECT_EQ(m_aborts, 3); // the handler's abort, then the page's
    EXPECT_TRUE(m_settings->hasErrors());
}

// An update ended in its extraction leaves the package's firebird.conf, which sets no port: the
// main connection's port is written before the server is started again. Ports set stay.
TEST_F(ZrUpdaterBackupPageTest, ServerFolderWithoutPortsGetsTheMainConnectionsPort)
{
    const QString folder = m_dir.filePath(QStringLiteral("firebird"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_settings->setFirebirdPath(folder);
    const QString port = QString::number(m_server.port);
    // conf is the file's text before the page is shown; written says whether the page has to add
    // ports to it.
    struct Case
    {
        QString conf;
        bool written;
    };
    // In the first case the port lines are comments, which count as not set. The second and the
    // last show that a service port alone is enough to leave the file as it is, even without
    // RemoteAuxPort.
    const Case cases[] = {
        {QStringLiteral("#RemoteServicePort = 3050\n#RemoteAuxPort = 0\nRemoteBindAddress = 127.0.0.1\n"), true},
        {QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n").arg(port), false},
        {QStringLiteral("RemoteServicePort = %1\nRemoteAuxPort = 40001\n").arg(port), false},
        // Set by hand to another port: the user's choice stays.
        {QStringLiteral("RemoteServicePort = 3999\nRemoteAuxPort = 40001\n"), false},
        {QStringLiteral("RemoteServicePort = 3999\n"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.conf.toStdString());
        {
            QFile conf(folder + QStringLiteral("/firebird.conf"));
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(c.conf.toUtf8());
        }
        // The fake services outlive the loop's pages, so calls of the previous case would
        // otherwise be counted here too.
        m_services.stopCalls.clear();
        m_services.startCalls.clear();
        auto page = makePage(bmBackup);
        {
            ModalDriver driver({command(QStringLiteral("Continue installation"))});
            page->showPage();
        }
        QFile conf(folder + QStringLiteral("/firebird.conf"));
        ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
        const QByteArray after = conf.readAll();
        if (c.written) {
            int servicePort = 0;
            int auxPort = 0;
            // Read back with the product's own parser: the service port must equal the main
            // connection's, while the auxiliary port merely has to be set. The bind address shows
            // that other entries survive.
            EXPECT_TRUE(ReadFirebirdPorts(folder, servicePort, auxPort)) << after.toStdString();
            EXPECT_EQ(servicePort, m_server.port);
            EXPECT_GT(auxPort, 0);
            EXPECT_TRUE(after.contains("RemoteBindAddress = 127.0.0.1")) << after.toStdString();
            // Stopped first, so that it starts on the written ports.
            EXPECT_EQ(m_services.stopCalls, (QStringList{"FirebirdGuardianZrBackupTest", "FirebirdServerZrBackupTest"}));
        } else {
            // Compared as a whole text, so even a changed blank or comment would fail. With
            // nothing written there is no reason to stop the services, but they are still started.
            EXPECT_EQ(QString::fromUtf8(after), c.conf);
            EXPECT_EQ(m_services.stopCalls, QStringList());
        }
        EXPECT_EQ(m_services.startCalls, (QStringList{"FirebirdGuardianZrBackupTest", "FirebirdServerZrBackupTest"}));
    }
}

} // namespace

namespace {

// The same installation with the server started inside a private mount namespace, where the
// test set's backup folder is a tmpfs too small for a backup. Runs as the child of
// ZrUpdaterBackupPageTest.FullVolumeKeepsTheOlderBackup.
class ZrUpdaterBackupPageFullVolumeTest : public ZrUpdaterBackupPageTest
{
protected:
    void SetUp() override
    {
        // Set by the parent test alone. In an ordinary run it is empty and the test is skipped
        // before anything is mounted.
        const QString base = qEnvironmentVariable("ZR_TEST_BACKUP_FULL_VOLUME");
        if (base.isEmpty())
            GTEST_SKIP() << "runs as the child of FullVolumeKeepsTheOlderBackup";
        m_full = base + QStringLiteral("/full");
        ASSERT_TRUE(QDir().mkpath(m_full));
        // Needs root, and must happen inside the private namespace. A tmpfs refuses writes beyond
        // its size, so 12k is the most that this folder can hold.
        ASSERT_EQ(::mount("none", QFile::encodeName(m_full).constData(), "tmpfs", 0, "size=12k"), 0);
        // Started after the mount and from this process, so the server shares the namespace and
        // meets the small volume. A server outside would see the plain folder below it and have
        // room.
        m_server = std::make_unique<ZrTest::PrivateFirebirdServer>(base + QStringLiteral("/fb"));
        ASSERT_TRUE(m_server->isRunning()) << qPrintable(m_server->error());
        ZrUpdaterBackupPageTest::SetUp();
    }
    // After a skipped SetUp the pointer is null and reset does nothing.
    void TearDown() override { m_server.reset(); }

    QString m_full;
    // Owns the running server and hides the base fixture's m_server, which is a plain description
    // of a connection. Methods of the base class go on using their own.
    std::unique_ptr<ZrTest::PrivateFirebirdServer> m_server;
};

} // namespace

TEST(ZrUpdaterBackupPage, FullVolumeKeepsTheOlderBackup)
{
    ZrToolsTest::application();
    ZrTest::FirebirdServer server;
    if (!ZrTest::firebirdServer(server))
        GTEST_SKIP() << "needs the Firebird test server's client files";
    // The user is checked first. Running "true" under unshare then tests whether this system lets
    // root create a mount namespace at all, which containers often forbid.
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_TEST_BACKUP_FULL_VOLUME"), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's mount from reaching the host. The program started is
    // this same test binary, found through /proc/self/exe, with a filter for the one test that
    // needs the namespace.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 QStringLiteral("--gtest_filter=ZrUpdaterBackupPageFullVolumeTest.FullDestinationFailsAndMovingItCompletes")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.right(6000).toStdString();
    // Exit code 0 is not enough: a child that skipped its test or matched none would also return
    // it, but would report 0 passed tests.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(6000).toStdString();
}

TEST_F(ZrUpdaterBackupPageFullVolumeTest, FullDestinationFailsAndMovingItCompletes)
{
    const QString oldBackup = m_full + QStringLiteral("/Data1.fbk");
    {
        QFile file(oldBackup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older backup");
    }
    auto page = makePage(bmBackup);
    {
        ModalDriver driver({command(QStringLiteral("Continue installation"))});
        page->showPage();
    }
    auto *test = qobject_cast<ZrBackup *>(page->tabs().widget(1));
    ASSERT_NE(test, nullptr);
    // Just the test set is moved to the small volume. The main set keeps its default folder, so
    // the failure has to come from the second tab.
    test->setDestination(oldBackup, dtData1);
    test->setDestination(m_full + QStringLiteral("/Files.fbk"), dtFiles);

    QStringList warnings;
    m_captions.clear();
    {
        // Two windows are answered in this order: one with Continue, whose text is noted, then the
        // question about the existing Data1.fbk.
        ModalDriver driver({command(QStringLiteral("Continue"), &warnings),
                            command(QStringLiteral("Yes, override backup files"))});
        EXPECT_FALSE(pressNext(*page));
        EXPECT_TRUE(driver.allStepsDone());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(m_captions, QList<int>{nbBackup});
    EXPECT_FALSE(page->isDone());
    // As with a blocked destination, a chain that failed stores no path for either set.
    EXPECT_TRUE(m_settings->data1BackupFile().isEmpty());
    EXPECT_TRUE(m_settings->backupFiles(program() + "/WorkstationTest.ini").first.isEmpty());
    QFile old(oldBackup);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older backup"));
    old.close();
    // No partial backup is left beside it.
    EXPECT_EQ(QDir(m_full).entryList({QStringLiteral("*.fbk*")}, QDir::Files), QStringList{QStringLiteral("Data1.fbk")});
    EXPECT_EQ(markers(database("DataTest") + "/Data1.fdb"), QStringLiteral("DataTest/Data1.fdb"));

    // Moved to a roomy folder, Next completes the chain.
    const QString roomy = m_dir.filePath(QStringLiteral("roomy"));
    ASSERT_TRUE(QDir().mkpath(roomy));
    test->setDestination(roomy + QStringLiteral("/Data1.fbk"), dtData1);
    test->setDestination(roomy + QStringLiteral("/Files.fbk"), dtFiles);
    {
        // No question is scripted, because the new folder holds no file that could be overridden.
        ModalDriver driver;
        pressNext(*page);
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("The database backup finished."));
    }
    EXPECT_TRUE(page->isDone());
    // The paths are checked after the page is destroyed, so they must be in the settings and not
    // just in the page's tabs.
    page.reset();
    EXPECT_EQ(m_settings->backupFiles(program() + "/WorkstationTest.ini"),
              qMakePair(roomy + QStringLiteral("/Data1.fbk"), roomy + QStringLiteral("/Files.fbk")));
    EXPECT_EQ(restoredMarkers(roomy + QStringLiteral("/Data1.fbk")), QStringLiteral("DataTest/Data1.fdb"));
}
