/*
 * Runs the database update page against a real Firebird server and checks what it leaves behind:
 * rows and versions in the databases, the page's texts, the recorded service calls and the working
 * directory. A test first builds its databases, configuration files and update scripts in the
 * sandbox, then makes the page, sets up a ModalDriver for the message boxes and lets run() process
 * events until the page has finished. The settings must be chosen before the page is made, since
 * the page gets a plain pointer to them. Results are read back through isql, and failed update
 * runs share one set of closing checks.
 */
#include "ZrDatabaseUpdatePage.h"

#include "../FirstStart/ZrFirstStartTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrTestDatabase.h"
#include "ZrTestSupport.h"
#include "ZrUpdaterBackupPage.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <memory>

namespace {

using ZrTest::ModalDriver;

// Listening on port 0 lets the system pick a free port. The local server is destroyed on return,
// which closes the port again, so the caller gets a number on which this process no longer
// listens; 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// The pids of this process's children running isql-fb, except the one given.
QList<qint64> isqlChildren(qint64 except)
{
    QList<qint64> found;
    const QString parent = QString::number(::getpid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Folders of /proc whose names are not numbers are not processes; toLongLong clears the
        // flag for them.
        if (!number || pid == except)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process can end between the listing and this open; it is then passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // pid (comm) state ppid ...
        const int close = text.lastIndexOf(QLatin1Char(')'));
        // For "812 (isql-fb) S 790 ..." the first "(" is at 4 and the last ")" at 12, so the 7
        // characters from 5 on are the name. Searching for the last ")" keeps this right for a
        // name that itself contains parentheses.
        const QString comm = text.mid(text.indexOf(QLatin1Char('(')) + 1, close - text.indexOf(QLatin1Char('(')) - 1);
        // Skips ") ", so rest[0] is the state and rest[1] the parent's pid; in the example above
        // "S" and "790".
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (comm == QLatin1String("isql-fb") && rest.size() > 1 && rest[1] == parent)
            found << pid;
    }
    return found;
}

// An installation in a sandbox whose main and test databases ("Data", "DataTest") live on the
// test server, each with the table MARKER and a SYS_EVENTS_CLEANUP that writes "cleanup" into it;
// the update scripts go into the program's "Updates" folder. The product services are stand-ins
// whose stop and start calls are recorded.
class ZrDatabaseUpdatePageTest : public ZrPageTest::PageTest
{
protected:
    // The base class sets up first, then the server and the tool are looked for. Without either of
    // them the test is skipped rather than failed, as it could not run at all.
    void SetUp() override
    {
        ZrPageTest::PageTest::SetUp();
        QString error;
        if (!ZrTest::firebirdServer(m_server, &error))
            GTEST_SKIP() << error.toStdString();
        if (!QFile::exists(ZrDatabaseUpdatePage::toolPath()))
            GTEST_SKIP() << "no isql-fb";
        // The variable can be set only once the server's password is known, hence the pointer. It
        // stays set until the fixture is destroyed, so it covers the whole page run.
        m_defaultPassword =
            std::make_unique<ZrTest::ScopedEnvironment>("ZR_DEFAULT_DATABASE_PASSWORD", m_server.password.toUtf8());
        // Creates the program folder along with "Updates"; the configuration files and the e-mail
        // library are later written into it without creating it again.
        ASSERT_TRUE(QDir().mkpath(program(QStringLiteral("Updates"))));
        useSettings(stUpdate);
        m_services.installed = QStringList{QStringLiteral("ZrFindServer")};
        // Taken before any page runs, because a run changes the working directory; TearDown and
        // the checks at the end of the tests compare with or return to this value.
        m_startDirectory = QDir::currentPath();
    }

    // Replaces the settings object, so a test that wants another setup type calls this before
    // makePage(). The connections use the settings object as their context and go away with the
    // old one; m_nextEnabled and m_aborts are not reset here.
    void useSettings(ZrSetupType type)
    {
        m_settings = std::make_unique<Setup::ZrSettings>(type);
        m_settings->setProgramPath(program());
        m_settings->setFindServerName(QStringLiteral("ZrFindServer"));
        // Keeps only the last state that was signalled, whereas aborts are counted, so that a
        // second abort would be noticed.
        QObject::connect(m_settings.get(), &Setup::ZrSettings::changeNextEnable, m_settings.get(),
                         [this](bool enabled) { m_nextEnabled = enabled; });
        QObject::connect(m_settings.get(), &Setup::ZrSettings::abortInstall, m_settings.get(), [this] { ++m_aborts; });
    }

    void TearDown() override { QDir::setCurrent(m_startDirectory); }

    QString program(const QString &relative = QString()) const
    {
        // Without an argument this is the program folder itself, with no slash at its end, which
        // matters where the path is compared as text.
        return m_dir.filePath(relative.isEmpty() ? QStringLiteral("program") : QStringLiteral("program/") + relative);
    }
    QString database(const QString &set) const
    {
        // In round 0 the set "DataTest" gives "db0/DataTest/Data1.fdb". The file name is the same
        // for every set; the folder tells them apart.
        return m_dir.filePath(QStringLiteral("db%1/%2/Data1.fdb").arg(m_round).arg(set));
    }
    QString mainIni() const { return QDir::toNativeSeparators(program(QStringLiteral("Workstation.ini"))); }
    QString testIni() const { return QDir::toNativeSeparators(program(QStringLiteral("WorkstationTest.ini"))); }

    // Creates the set's database and its configuration file; versions go into db_version.
    void makeSet(const QString &set, const QList<int> &builds = {}, const QString &hostAndPort = QString(),
                 bool product = false)
    {
        // The server always creates the database under its real address; hostAndPort only changes
        // what the configuration file says. With product set, the product's schema script is run
        // as well. The table db_version is not created here, so it has to come with the new
        // database.
        QString error;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database(set)).absolutePath()));
        const QStringList scripts = product ? QStringList{ZrTest::productSchemaScript()} : QStringList();
        ASSERT_TRUE(ZrTest::createDatabaseFromScripts(database(set), m_server, scripts, &error)) << error.toStdString();
        // The terminator is switched to ^ while the procedure is created; otherwise the semicolon
        // inside its body would end the statement too early.
        QString sql = QStringLiteral("CREATE TABLE marker (v VARCHAR(400)); COMMIT;\n"
                                     "SET TERM ^ ;\nCREATE PROCEDURE SYS_EVENTS_CLEANUP AS BEGIN "
                                     "INSERT INTO marker VALUES ('cleanup'); END^\nSET TERM ; ^\nCOMMIT;\n");
        // Builds {1, 2} give the rows 7.4.1 and 7.4.2; an empty list leaves the database without a
        // recorded version.
        for (int build : builds)
            sql += QStringLiteral("INSERT INTO db_version VALUES (7, 4, %1);\n").arg(build);
        isql(database(set), sql + QStringLiteral("COMMIT;"));
        makeSetIni(set, hostAndPort);
    }

    // "Data" is named by "Workstation.ini", "DataTest" by "WorkstationTest.ini", others by none.
    void makeSetIni(const QString &set, const QString &hostAndPort = QString())
    {
        // A set with another name, such as "Source", stays a plain database that no configuration
        // file leads the page to.
        if (set != QLatin1String("Data") && set != QLatin1String("DataTest"))
            return;
        QFile ini(set == QLatin1String("Data") ? mainIni() : testIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Directories]\nDocuments=%1:%2\nFiles=%1:%3\n")
                      .arg(hostAndPort.isEmpty() ? m_server.hostAndPort() : hostAndPort, database(set),
                           QFileInfo(database(set)).absolutePath() + QStringLiteral("/Files.fdb"))
                      .toUtf8());
    }

    // An update script of version 7.4.0.build that runs the SQL and records its version.
    void writeScript(int build, const QString &sql)
    {
        // The build is padded to two digits: 1 gives "upd_e07040001.sql" and 10 gives
        // "upd_e07040010.sql".
        QFile script(program(QStringLiteral("Updates/upd_e070400%1.sql").arg(build, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The version row follows the SQL and is committed after it, so a script that stops at an
        // error in its SQL records no version. The SQL must not contain place markers such as %2,
        // because the second arg() call also looks through the inserted text.
        script.write(
            QStringLiteral("%1\nINSERT INTO db_version VALUES (7, 4, %2);\nCOMMIT;\n").arg(sql).arg(build).toUtf8());
    }

    void writeMarkerScripts(const QList<int> &builds)
    {
        // Each script leaves a row with its own number, so the table marker shows afterwards which
        // scripts ran.
        for (int build : builds)
            writeScript(build, QStringLiteral("INSERT INTO marker VALUES ('script %1');").arg(build));
    }

    void installEmailLibrary(const char *stub)
    {
        // Whichever stub is given, the copy gets the one fixed name. QFile::copy does not
        // overwrite, so a test that installs a library twice has to remove the first one.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(stub), program(QStringLiteral("libZrEmail.so"))));
    }

    QString isql(const QString &path, const QString &sql)
    {
        // The connection data goes in through the tool's input and not its arguments. sqlLiteral
        // makes quoted SQL strings of the address, the user and the password.
        const QString input = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n%4\n")
                                  .arg(ZrTest::sqlLiteral(m_server.connectionString(path)),
                                       ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password), sql);
        QString output;
        // With -b the tool stops at the first error and returns a code other than 0, so a mistake
        // in a test's own SQL shows up here and not as a puzzling result later.
        const int code = ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                                 input.toUtf8(), &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        return output;
    }

    // The rows of the query's first column, trimmed, in order.
    QStringList rows(const QString &path, const QString &query)
    {
        QStringList result;
        // With headings off, what remains is data and blank lines. Blank lines are dropped, so a
        // row holding an empty string would not appear in the result.
        for (const QString &line : isql(path, QStringLiteral("SET HEADING OFF;\n") + query)
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.trimmed().isEmpty())
                result << line.trimmed();
        }
        return result;
    }
    QStringList markers(const QString &set)
    {
        // Sorted by text and not by time of insertion: "certificates ..." comes before "cleanup",
        // and that before "script 2". Expected lists must be in this order.
        return rows(database(set), QStringLiteral("SELECT v FROM marker ORDER BY v;"));
    }
    QStringList versions(const QString &set)
    {
        // Joined into text like "7.4.2". The order looks at the build alone, which is enough as
        // long as the rows share their major and minor numbers.
        return rows(database(set), QStringLiteral("SELECT vermajor || '.' || verminor || '.' || verbuild "
                                                  "FROM db_version ORDER BY verbuild;"));
    }

    std::unique_ptr<ZrDatabaseUpdatePage> makePage()
    {
        // The page works on the fixture's settings and log, so what a run records can be read from
        // m_settings afterwards.
        auto page = std::make_unique<ZrDatabaseUpdatePage>(true, m_settings.get(), ZrPageTest::wizardTexts(), &m_log,
                                                           QString(), QString());
        page->retranslateUi();
        return page;
    }

    // Shows the page and waits until its run has ended; while waiting, the step is called.
    static void run(ZrDatabaseUpdatePage &page, const std::function<void()> &whileRunning = {})
    {
        // showPage() returns while the run may still be going on, so the loop has to wait for it.
        // After three minutes it gives up and the check below fails, instead of the test hanging.
        page.showPage();
        QDeadlineTimer deadline(180000);
        while (page.isRunning() && !deadline.hasExpired()) {
            if (whileRunning)
                whileRunning();
            // Also processes events; a plain sleep would keep the page's run and the ModalDriver
            // from making progress.
            QTest::qWait(20);
        }
        EXPECT_FALSE(page.isRunning());
        // Gives events that are still queued when the run ends a chance to arrive before the
        // caller checks signals and labels.
        QTest::qWait(50);
    }

    // What every failed update run ends with: the services running again, the working directory
    // restored, the error recorded and shown once, Next enabled and the restore page next.
    void expectFailedRunEnd(ZrDatabaseUpdatePage &page, const ModalDriver &driver, const QString &errorPart)
    {
        // No busy bar after the end; the status names the error.
        EXPECT_EQ(page.progressBar().maximum(), 1);
        EXPECT_EQ(page.progressBar().value(), 0);
        EXPECT_NE(page.statusLabel().text(), QStringLiteral("Starting services..."));
        // One stop call with a list of one service: the services are stopped once for the run, not
        // once per database.
        EXPECT_EQ(m_services.stopListCalls, QList<QStringList>{QStringList{QStringLiteral("ZrFindServer")}});
        EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
        EXPECT_EQ(QDir::currentPath(), m_startDirectory);
        EXPECT_TRUE(m_settings->hasErrors());
        // Has to be an ASSERT, since the lines below read the first box.
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Critical);
        // Every text contains the empty string, so a caller that passes QString() checks
        // everything here except the wording of the error.
        EXPECT_TRUE(driver.boxes()[0].text.contains(errorPart)) << driver.boxes()[0].text.toStdString();
        // The label need only begin like the box. The box's text is first put on one line with
        // single blanks, then its first 12 characters are compared.
        EXPECT_TRUE(page.statusLabel().text().startsWith(driver.boxes()[0].text.simplified().left(12)))
            << page.statusLabel().text().toStdString();
        EXPECT_TRUE(m_nextEnabled);
        EXPECT_EQ(m_aborts, 0);
        // A restore page made from the same settings must report itself active; it knows of the
        // failure only through the settings and the log it shares with the update page.
        ZrUpdaterBackupPage restore(true, m_settings.get(), ZrPageTest::wizardTexts(), &m_log, QString(), QString(),
                                    nullptr, bmRestore);
        EXPECT_TRUE(restore.isPageActive(false));
    }

    ZrTest::FirebirdServer m_server;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_defaultPassword;
    ZrPageTest::FakeServices m_services;
    // Must stay below m_services: members are initialised in the order of their declaration, and
    // this one takes its calls from that object. It is also destroyed first, while m_services
    // still exists.
    ZrPageTest::ScopedServiceCalls m_serviceCalls{m_services.calls()};
    std::unique_ptr<Setup::ZrSettings> m_settings;
    ZrInstallLog m_log{QStringLiteral("test")};
    QString m_startDirectory;
    bool m_nextEnabled = false;
    int m_aborts = 0;
    int m_round = 0; // a new folder of databases for each round of a test
};

// Blanks that pad a name at its end are dropped, blanks inside it stay, and a quote in the name is
// doubled: IX"Q" becomes "IX""Q""". An empty name still gives a pair of quotes.
TEST(ZrDatabaseUpdatePageNames, IndexNamesAreQuotedIdentifiers)
{
    const struct
    {
        const char *name;
        const char *quoted;
    } cases[] = {{"RDB$PRIMARY1                   ", "\"RDB$PRIMARY1\""},
                 {"my index  ", "\"my index\""},
                 {"IX\"Q\"", "\"IX\"\"Q\"\"\""},
                 {"", "\"\""}};
    for (const auto &c : cases)
        EXPECT_EQ(ZrDatabaseUpdatePage::quotedIdentifier(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted))
            << c.name;
}

TEST_F(ZrDatabaseUpdatePageTest, UpdatesTheTestDatabaseFirstThenTheMainOne)
{
    for (const bool withTest : {true, false}) {
        SCOPED_TRACE(withTest ? "with the test database" : "main database only");
        // The second round must not find the configuration file of the first, or the page would
        // update a test database again.
        QFile::remove(testIni());
        // Clears the stop and start calls of the round before, so the counts of one below hold for
        // each round. The list of installed services is cleared too and has to be set again.
        m_services = ZrPageTest::FakeServices();
        m_services.installed = QStringList{QStringLiteral("ZrFindServer")};
        m_nextEnabled = false;
        // The second round gets the folder "db2"; creating the same sets in "db1" again would meet
        // the files of the first round.
        ++m_round;
        if (withTest)
            makeSet(QStringLiteral("DataTest"), {1});
        makeSet(QStringLiteral("Data"), {1});
        // Both databases already record build 1, so of the three scripts only 2 and 3 may run.
        writeMarkerScripts({1, 2, 3});
        // Makes room for the copy in the second round, as the copy does not replace a file.
        QFile::remove(program(QStringLiteral("libZrEmail.so")));
        installEmailLibrary(ZR_EMAIL_STUB_FULL);

        auto page = makePage();
        ModalDriver driver;
        run(*page);

        const QString certificates = QStringLiteral("certificates in ") + program();
        // "script 1" is missing because its build was recorded beforehand, and "cleanup" because
        // no version 6.4 is recorded.
        EXPECT_EQ(markers(QStringLiteral("Data")),
                  (QStringList{certificates, QStringLiteral("script 2"), QStringLiteral("script 3")}));
        EXPECT_EQ(versions(QStringLiteral("Data")), (QStringList{"7.4.1", "7.4.2", "7.4.3"}));
        if (withTest) {
            EXPECT_EQ(markers(QStringLiteral("DataTest")), markers(QStringLiteral("Data")));
            EXPECT_EQ(versions(QStringLiteral("DataTest")), versions(QStringLiteral("Data")));
        }
        const QString detail = page->detailText().toPlainText();
        // The position of each heading in the text shows the order of the two updates; -1 means
        // that the set was not handled at all.
        const int testAt = detail.indexOf(QStringLiteral("Updating databases for '%1'").arg(testIni()));
        const int mainAt = detail.indexOf(QStringLiteral("Updating databases for '%1'").arg(mainIni()));
        EXPECT_GE(mainAt, 0) << detail.toStdString();
        EXPECT_EQ(testAt >= 0, withTest);
        if (withTest) {
            EXPECT_LT(testAt, mainAt);
        }
        // The line appears once per updated database, so twice with the test database and once
        // without it.
        EXPECT_EQ(detail.count(QStringLiteral("Updating to 7.4.3")), withTest ? 2 : 1);
        EXPECT_FALSE(detail.contains(QStringLiteral("Updating to 7.4.1")));
        EXPECT_TRUE(detail.contains(QStringLiteral("Databases update successful finished!")));
        EXPECT_TRUE(driver.boxes().isEmpty());
        EXPECT_FALSE(m_settings->hasErrors());
        EXPECT_TRUE(m_nextEnabled);
        // Even with two databases the services are stopped and started a single time.
        EXPECT_EQ(m_services.stopListCalls, QList<QStringList>{QStringList{QStringLiteral("ZrFindServer")}});
        EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
        EXPECT_EQ(QDir::currentPath(), m_startDirectory);
        EXPECT_EQ(page->progressBar().value(), page->progressBar().maximum());
    }
}

TEST_F(ZrDatabaseUpdatePageTest, UpToDateDatabaseGetsCleanUpStatisticsAndCertificatesOnly)
{
    // The main database records 6.4 (its clean-up runs), the test database does not.
    makeSet(QStringLiteral("DataTest"), {1, 2});
    makeSet(QStringLiteral("Data"), {1, 2});
    // This extra row is what sets the two databases apart: the clean-up is expected in "Data"
    // only.
    isql(database(QStringLiteral("Data")), QStringLiteral("INSERT INTO db_version VALUES (6, 4, 0); COMMIT;"));
    // An index whose name is lower case with a blank, created while the table is empty, so its
    // statistics change only when they are recalculated.
    for (const QString &set : {QStringLiteral("Data"), QStringLiteral("DataTest")})
        isql(database(set), QStringLiteral("CREATE TABLE indexed_rows (id INTEGER); COMMIT;\n"
                                           "CREATE INDEX \"my index\" ON indexed_rows (id); COMMIT;\n"
                                           "INSERT INTO indexed_rows SELECT r FROM (SELECT 1 r FROM rdb$database UNION ALL "
                                           "SELECT 2 FROM rdb$database UNION ALL SELECT 3 FROM rdb$database "
                                           "UNION ALL SELECT 4 FROM rdb$database); COMMIT;"));
    writeMarkerScripts({1, 2});
    // Build 10 lies beyond 7.4.9, the version the page reports below, so this script must be left
    // out although the databases only record build 2.
    writeScript(10, QStringLiteral("INSERT INTO marker VALUES ('beyond the target');"));

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    EXPECT_EQ(markers(QStringLiteral("Data")), QStringList{QStringLiteral("cleanup")});
    EXPECT_TRUE(markers(QStringLiteral("DataTest")).isEmpty());
    for (const QString &set : {QStringLiteral("Data"), QStringLiteral("DataTest")}) {
        // Four different ids in four rows give the index a selectivity of 1/4, so 0.25 * 100 reads
        // as 25. The page also has to quote the name correctly, or the mixed-in blank would break
        // its statement.
        EXPECT_EQ(rows(database(set), QStringLiteral("SELECT CAST(rdb$statistics * 100 AS INTEGER) FROM rdb$indices "
                                                     "WHERE rdb$index_name = 'my index';")),
                  QStringList{QStringLiteral("25")})
            << set.toStdString();
    }
    const QString detail = page->detailText().toPlainText();
    for (const QString &file : {testIni(), mainIni()}) {
        EXPECT_TRUE(detail.contains(
            QStringLiteral("The database specified in the configuration file '%1' is up to date. (Version: 7.4.9)")
                .arg(file)))
            << detail.toStdString();
    }
    // The name is shown trimmed and without quotes, once for each database.
    EXPECT_EQ(detail.count(QStringLiteral("Update statistics for index my index ...")), 2);
    // No e-mail library in the program folder.
    EXPECT_EQ(detail.count(QRegularExpression(QStringLiteral("^dll$"), QRegularExpression::MultilineOption)), 2)
        << detail.toStdString();
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_TRUE(m_nextEnabled);
    EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
}

// This library loads but lacks the function the step needs. The step names the function in the
// details, no certificates row is written, script 2 still runs and the run does not count as
// failed.
TEST_F(ZrDatabaseUpdatePageTest, CertificateStepFailuresAreShownAndTheRunGoesOn)
{
    makeSet(QStringLiteral("Data"), {1});
    installEmailLibrary(ZR_EMAIL_STUB_NO_EXPORT);
    writeMarkerScripts({1, 2});

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    const QString detail = page->detailText().toPlainText();
    EXPECT_TRUE(detail.contains(QStringLiteral("functionName: ImportSystemCertificates"))) << detail.toStdString();
    EXPECT_EQ(markers(QStringLiteral("Data")), QStringList{QStringLiteral("script 2")});
    EXPECT_TRUE(detail.contains(QStringLiteral("Databases update successful finished!")));
    EXPECT_FALSE(m_settings->hasErrors());
}

TEST_F(ZrDatabaseUpdatePageTest, UpgradeRunPreparesEachDatabaseAndRenewsItsCadFilters)
{
    useSettings(stUpgrade);
    // The sets record no version, so script 1 is due in both. The row "old" is there to be deleted
    // by the renewal.
    for (const QString &set : {QStringLiteral("DataTest"), QStringLiteral("Data")}) {
        makeSet(set, {}, QString(), true);
        isql(database(set), QStringLiteral("INSERT INTO cad_doc_filter VALUES (1, 'old', '*.old'); COMMIT;"));
    }
    // The filter file: a small plug-in file written by the exporter from a database with the
    // sample rows.
    makeSet(QStringLiteral("Source"), {}, QString(), true);
    QString error;
    ASSERT_TRUE(ZrTest::runSqlScript(database(QStringLiteral("Source")), m_server,
                                     QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/sample-rows.sql"), &error))
        << error.toStdString();
    ASSERT_TRUE(QDir().mkpath(program(QStringLiteral("Import/Plug-ins/Common"))));
    {
        // Extra block so that the exporter and its connection to the source are gone before the
        // page starts.
        IBPP::Database source = IBPP::DatabaseFactory(
            m_server.hostAndPort().toStdString(), database(QStringLiteral("Source")).toStdString(),
            m_server.user.toStdString(), m_server.password.toStdString(), std::string(), "UTF8", std::string());
        source->Connect();
        ZrFirstStartTest::HeadlessExporter exporter(source);
        // The file has the name of a filter file but carries address rows. The import therefore
        // shows in add_main, while cad_doc_filter shows only that the old rows were deleted. A
        // result of 0 means success.
        ASSERT_EQ(exporter.execute(QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/addresses.def"),
                                   program(QStringLiteral("Import/Plug-ins/Common/CadDocFilterDEU.pli")), 0,
                                   QStringLiteral("Filters"), QString()),
                  0)
            << exporter.warnings.join('\n').toStdString();
        source->Disconnect();
    }
    writeMarkerScripts({1});

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    for (const QString &set : {QStringLiteral("DataTest"), QStringLiteral("Data")}) {
        SCOPED_TRACE(set.toStdString());
        EXPECT_TRUE(rows(database(set), QStringLiteral("SELECT name FROM cad_doc_filter;")).isEmpty());
        EXPECT_EQ(rows(database(set), QStringLiteral("SELECT name FROM add_main ORDER BY name;")),
                  (QStringList{QStringLiteral("Sample Customer Ltd."), QStringLiteral("Sample Supplier Inc.")}));
        EXPECT_EQ(versions(set), QStringList{QStringLiteral("7.4.1")});
    }
    // Boxes of other kinds are allowed in an upgrade; only an error box fails the test.
    for (const ZrTest::SeenBox &box : driver.boxes())
        EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
    EXPECT_FALSE(m_settings->hasErrors());
    EXPECT_TRUE(m_nextEnabled);
    EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
    // The preparation makes the program folder current; the run ends in the folder it began in.
    EXPECT_EQ(QDir::currentPath(), m_startDirectory);
}

// The test database comes first, so it stops at script 2 with script 1 kept, and the main database
// is not touched at all.
TEST_F(ZrDatabaseUpdatePageTest, SecondOfThreeScriptsFailing)
{
    makeSet(QStringLiteral("DataTest"));
    makeSet(QStringLiteral("Data"));
    writeScript(1, QStringLiteral("INSERT INTO marker VALUES ('script 1');"));
    writeScript(2, QStringLiteral("INSERT INTO no_such_table VALUES (1);"));
    writeScript(3, QStringLiteral("INSERT INTO marker VALUES ('script 3');"));

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    EXPECT_EQ(versions(QStringLiteral("DataTest")), QStringList{QStringLiteral("7.4.1")});
    EXPECT_EQ(markers(QStringLiteral("DataTest")), QStringList{QStringLiteral("script 1")});
    EXPECT_TRUE(versions(QStringLiteral("Data")).isEmpty());
    EXPECT_TRUE(markers(QStringLiteral("Data")).isEmpty());
    // Firebird turns names without quotes into upper case, so the error speaks of NO_SUCH_TABLE.
    expectFailedRunEnd(*page, driver, QStringLiteral("NO_SUCH_TABLE"));
    EXPECT_TRUE(page->detailText().toPlainText().contains(QStringLiteral("NO_SUCH_TABLE")));
    EXPECT_FALSE(page->detailText().toPlainText().contains(QStringLiteral("Databases update successful finished!")));
}

TEST_F(ZrDatabaseUpdatePageTest, FailedScriptInAnUpgradeAbortsTheInstallation)
{
    // The upgrade has no restore page: the error goes to the error handler, which aborts.
    useSettings(stUpgrade);
    makeSet(QStringLiteral("Data"), {}, QString(), true);
    writeScript(1, QStringLiteral("INSERT INTO no_such_table VALUES (1);"));

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    // Here one abort is expected, where expectFailedRunEnd() demands none, so the end of the run
    // is checked line by line.
    EXPECT_EQ(m_aborts, 1);
    EXPECT_TRUE(m_settings->hasErrors());
    QStringList critical;
    // Only error boxes are counted, since an upgrade may show others as well.
    for (const ZrTest::SeenBox &box : driver.boxes()) {
        if (box.icon == QMessageBox::Critical)
            critical << box.text;
    }
    ASSERT_EQ(critical.size(), 1) << critical.join('\n').toStdString();
    EXPECT_TRUE(critical[0].contains(QStringLiteral("NO_SUCH_TABLE"))) << critical[0].toStdString();
    // The services are started again and the directory is restored although the installation is
    // aborted.
    EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
    EXPECT_EQ(QDir::currentPath(), m_startDirectory);
    EXPECT_TRUE(m_nextEnabled);
    EXPECT_TRUE(versions(QStringLiteral("Data")).isEmpty());
}

TEST_F(ZrDatabaseUpdatePageTest, ToolKilledWhileItsScriptWaitsOnARowLock)
{
    makeSet(QStringLiteral("Data"));
    // Committed, so that the connections of the holder, the probe and the page's tool can all see
    // the row.
    isql(database(QStringLiteral("Data")), QStringLiteral("INSERT INTO marker VALUES ('lockme'); COMMIT;"));
    writeScript(1, QStringLiteral("UPDATE marker SET v = 'changed' WHERE v = 'lockme';"));

    // Holds the row's lock in an open transaction until its input closes.
    QProcess holder;
    holder.start(ZrTest::isqlProgram(), {QStringLiteral("-q")});
    ASSERT_TRUE(holder.waitForStarted());
    // The update is never committed and the input stays open, so the tool keeps waiting for more
    // and its transaction keeps the row.
    holder.write(QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\nUPDATE marker SET v = 'held' WHERE v = 'lockme';\n")
                     .arg(ZrTest::sqlLiteral(m_server.connectionString(database(QStringLiteral("Data")))),
                          ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password))
                     .toUtf8());
    QDeadlineTimer locked(30000);
    QString output;
    for (;;) {
        // NO WAIT makes a conflict an immediate error, where the default transaction would wait
        // for the holder. With -b the error becomes an exit code other than 0, which ends the
        // loop. While the row is still free, setting v to itself and rolling back leaves it as it
        // was.
        const QString probe =
            QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\nSET TRANSACTION NO WAIT;\n"
                           "UPDATE marker SET v = v WHERE v = 'lockme';\nROLLBACK;\n")
                .arg(ZrTest::sqlLiteral(m_server.connectionString(database(QStringLiteral("Data")))),
                     ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password));
        if (ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")}, probe.toUtf8(),
                                    &output)
            != 0)
            break;
        ASSERT_FALSE(locked.hasExpired()) << "the row never got locked";
        QTest::qWait(100);
    }

    auto page = makePage();
    ModalDriver driver;
    int kills = 0;
    QDeadlineTimer waiting;
    run(*page, [&] {
        if (kills)
            return;
        // The holder is a child of this process as well; killing it would release the row.
        const QList<qint64> tools = isqlChildren(holder.processId());
        if (tools.isEmpty())
            return;
        if (waiting.isForever())
            waiting = QDeadlineTimer(1000); // let it reach the lock
        if (!waiting.hasExpired())
            return;
        // While a tool is at work the services must still be down and the program folder must be
        // the current one.
        EXPECT_TRUE(m_services.startCalls.isEmpty());
        EXPECT_EQ(QDir::currentPath(), QDir(program()).absolutePath());
        // SIGKILL cannot be handled, so the tool ends without any message of its own and the page
        // has to notice the failure by itself.
        for (qint64 pid : tools)
            ::kill(pid_t(pid), SIGKILL);
        ++kills;
    });
    // Closing the input ends the holder, and with it the lock. This waits until the page's run is
    // over.
    holder.closeWriteChannel();
    holder.waitForFinished(30000);

    // Shows that a tool was really found and killed; without this the checks below could pass for
    // another reason.
    EXPECT_EQ(kills, 1);
    expectFailedRunEnd(*page, driver, QString());
    EXPECT_TRUE(versions(QStringLiteral("Data")).isEmpty());
}

// The database itself is created on the real server; only the address in its configuration file
// leads nowhere.
TEST_F(ZrDatabaseUpdatePageTest, ServerNotRunning)
{
    // Nothing listens on the port the configuration names.
    makeSet(QStringLiteral("Data"), {}, QStringLiteral("127.0.0.1/%1").arg(freeLoopbackPort()));
    writeMarkerScripts({1});

    auto page = makePage();
    ModalDriver driver;
    run(*page);

    expectFailedRunEnd(*page, driver, QString());
    // The run got as far as announcing the clean-up before the missing server stopped it.
    EXPECT_TRUE(page->detailText().toPlainText().contains(QStringLiteral("Clean up orphaned records")));
}

// No set is made, so there is no "Workstation.ini". The page must give up within the short wait,
// which is why run() is not used. Unlike a failed update, this aborts once and leaves Next
// disabled, but the services are still started.
TEST_F(ZrDatabaseUpdatePageTest, MainConfigurationMissingAbortsWithTheServicesRunning)
{
    auto page = makePage();
    ModalDriver driver;
    page->showPage();
    QTest::qWait(50);
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(m_aborts, 1);
    EXPECT_FALSE(m_nextEnabled);
    EXPECT_EQ(m_services.startCalls.count(QStringLiteral("ZrFindServer")), 1);
    EXPECT_EQ(QDir::currentPath(), m_startDirectory);
}

} // namespace
