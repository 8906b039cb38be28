// The update road: from the sandbox the install road left, with marker rows, user files, edited
// ini values and a script of the installation's own put in first, the wizard's update chooses
// the installation, backs its databases up, extracts, and updates the databases. Its faults: a
// run ended at the backup's first output or in the extraction, a failing script (the restore
// page brings the databases back) and a server stopped before the database update. Each wizard
// run is a child process (ZrUpdateChild tests).
#include "ZrHookPoints.h"
#include "ZrRoadHarness.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <unistd.h>

namespace {

using namespace ZrRoad;

const QString s_screenshots = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/roads");
const QString s_entry = QStringLiteral("Corvella Roradi");
const QStringList s_sets = {QStringLiteral("Data"), QStringLiteral("DataTest")};

// A script of the installation's own beside the package's: it records version 7.4.3.
const QByteArray s_ownScript = "/* An addition of our own. */\n"
                               "CREATE TABLE zr_road_own (id INTEGER);\n"
                               "COMMIT;\n"
                               "INSERT INTO db_version (vermajor, verminor, verbuild) VALUES (7, 4, 3);\n"
                               "COMMIT;\n";
// It changes the marker row, then fails.
const QByteArray s_failingScript = "UPDATE zr_road_marker SET note = 'changed by the update';\n"
                                   "COMMIT;\n"
                                   "INSERT INTO zr_road_no_such_table VALUES (1);\n"
                                   "INSERT INTO db_version (vermajor, verminor, verbuild) VALUES (7, 4, 4);\n"
                                   "COMMIT;\n";
// What a database holds for the comparisons: its versions and marker rows.
const QByteArray s_contentQuery = "SELECT 'version ' || vermajor || '.' || verminor || '.' || verbuild FROM db_version "
                                  "ORDER BY vermajor, verminor, verbuild;\n"
                                  "SELECT 'marker ' || id || ' ' || note FROM zr_road_marker ORDER BY id;\n";

QString programPath(const Sandbox &sandbox) { return sandbox.root(QStringLiteral("opt/Corvella Roradi/Program")); }
QString databasePath(const Sandbox &sandbox) { return sandbox.root(QStringLiteral("Documents/Corvella Roradi/Database")); }
QString firebirdPath(const Sandbox &sandbox) { return programPath(sandbox) + QStringLiteral("/Firebird_3_0"); }
QString appDataPath(const Sandbox &sandbox) { return sandbox.root(QStringLiteral("Documents/Corvella Roradi/AppData")); }

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes the file with mode 0644 (scripts open to others' writes are refused).
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// The lines of a faulted child's report: "pages: ...", then the boxes, the windows and the
// services when the database update ended.
struct FaultReport
{
    explicit FaultReport(const QString &output)
    {
        QString part;
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("pages: "))) {
                for (const QString &id : line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    pages << id.toInt();
                part.clear();
            } else if (line == QLatin1String("boxes:") || line == QLatin1String("windows:")
                       || line == QLatin1String("services:")) {
                part = line;
            } else if (line.startsWith(QLatin1String("[ "))) {
                part.clear();
            } else if (part == QLatin1String("boxes:") && !line.isEmpty()) {
                if (line.startsWith(QLatin1String("critical: ")) || line.startsWith(QLatin1String("other: ")))
                    boxes << line;
                else if (!boxes.isEmpty())
                    boxes.last() += QLatin1Char('\n') + line;
            } else if (part == QLatin1String("services:") && !line.isEmpty()) {
                services << line;
            }
        }
    }
    QString criticals() const { return boxes.filter(QRegularExpression(QStringLiteral("^critical: "))).join(QLatin1Char('\n')); }

    QList<int> pages;
    QStringList boxes;   // a box's text may have several lines
    QStringList services; // "<name> running" or "<name> stopped"
};

int serverPort(const Sandbox &sandbox) { return firebirdPortOf(firebirdPath(sandbox)); }

QString connection(const Sandbox &sandbox, const QString &relative)
{
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(serverPort(sandbox)).arg(databasePath(sandbox), relative);
}

class ZrUpdateRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString skip = parentCannotRun(true);
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
        ASSERT_TRUE(m_sandbox.restoreLeft());
        m_port = serverPort(m_sandbox);
        ASSERT_GT(m_port, 0);
        // As after a restart: every service runs again; the databases get marker rows.
        {
            const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(m_sandbox.root())};
            for (const QString &service : ZrServiceUtilities::getServiceNames())
                EXPECT_TRUE(ZrServiceUtilities::startService(service)) << service.toStdString();
        }
        for (const QString &set : s_sets) {
            const ToolResult made = query(m_sandbox, firebirdPath(m_sandbox), connection(m_sandbox, set + QStringLiteral("/Data1.fdb")),
                                          "CREATE TABLE zr_road_marker (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(40));\n"
                                          "COMMIT;\n"
                                          "INSERT INTO zr_road_marker VALUES (1, 'before the update');\n"
                                          "COMMIT;\n");
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        }
        // What the user changed: own files, edited ini values (a key of the package's removed),
        // a script of the installation's own.
        writeFile(appDataPath(m_sandbox) + QStringLiteral("/UserData/default/notes.txt"), "the user's notes\n");
        writeFile(programPath(m_sandbox) + QStringLiteral("/Custom/own-report.txt"), "a report of our own\n");
        writeFile(appDataPath(m_sandbox) + QStringLiteral("/Forms/Letter.ini"), "[Letter]\nTemplate=Our letter.dot\n");
        writeFile(appDataPath(m_sandbox) + QStringLiteral("/UserData/default/User.ini"), "[User]\nName=alice\n");
        writeFile(programPath(m_sandbox) + QStringLiteral("/Updates/upd_e07040003.sql"), s_ownScript);
        const State state = readState(m_sandbox.root());
        ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
        m_links = links(state);
        ASSERT_FALSE(m_links.isEmpty());
        for (const QString &set : s_sets)
            m_contentBefore << content(set);
    }

    // The versions and marker rows of the set's Data1 database, as isql-fb prints them.
    QString content(const QString &set)
    {
        // On the installation's port, which a run ended in the extraction may leave out of firebird.conf.
        const QString database = QStringLiteral("127.0.0.1/%1:%2/%3/Data1.fdb").arg(m_port).arg(databasePath(m_sandbox), set);
        const ToolResult rows = query(m_sandbox, firebirdPath(m_sandbox), database, s_contentQuery);
        return rows.exitCode == 0 ? rows.out.simplified() : QStringLiteral("query failed: ") + rows.err;
    }

    // The start menu's links and the server folder's links with their targets.
    QStringList links(const State &state)
    {
        QStringList found = state.files.filter(QRegularExpression(QStringLiteral("^Start Menu/.*\\.desktop$")));
        for (QDirIterator it(firebirdPath(m_sandbox), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); it.hasNext();) {
            const QFileInfo link(it.next());
            if (link.isSymLink())
                found << link.fileName() + QStringLiteral(" -> ") + link.symLinkTarget();
        }
        found.sort();
        return found;
    }

    // After an update that went through: the databases updated by the scripts with their rows,
    // the user's files and values kept beside the package's merged ones, links and services there.
    // An update run again goes through without errors and leaves the installation updated.
    void expectARerunCompletes(const QString &log)
    {
        const ChildResult rerun = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), log);
        ASSERT_EQ(rerun.exitCode, 0) << tail(rerun.output);
        ASSERT_TRUE(rerun.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(rerun.output);
        expectUpdated();
    }

    void expectUpdated()
    {
        for (const QString &set : s_sets) {
            const QString rows = content(set);
            EXPECT_TRUE(rows.contains(QLatin1String("version 7.4.3"))) << set.toStdString() << ": " << rows.toStdString();
            EXPECT_TRUE(rows.contains(QLatin1String("marker 1 before the update"))) << set.toStdString() << ": " << rows.toStdString();
        }
        EXPECT_EQ(readAll(appDataPath(m_sandbox) + QStringLiteral("/UserData/default/notes.txt")), QByteArray("the user's notes\n"));
        EXPECT_EQ(readAll(programPath(m_sandbox) + QStringLiteral("/Custom/own-report.txt")), QByteArray("a report of our own\n"));
        EXPECT_EQ(readAll(appDataPath(m_sandbox) + QStringLiteral("/Forms/Letter.ini")), QByteArray("[Letter]\nTemplate=Our letter.dot\n"));
        // The package's file came as ".new" and was merged: the edited value stays, the
        // removed key is back.
        const QByteArray user = readAll(appDataPath(m_sandbox) + QStringLiteral("/UserData/default/User.ini"));
        EXPECT_TRUE(user.contains("Name=alice\n")) << user.toStdString();
        EXPECT_TRUE(user.contains("Language=de")) << user.toStdString();
        EXPECT_FALSE(user.contains("Name=default")) << user.toStdString();
        const State state = readState(m_sandbox.root());
        ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
        EXPECT_EQ(state.files.filter(QRegularExpression(QStringLiteral("\\.new$"))), QStringList());
        EXPECT_EQ(links(state), m_links);
        expectServicesRunning(state);
        expectEntryOfTheInstallation();
    }

    void expectServicesRunning(const State &state)
    {
        for (auto it = state.services.cbegin(); it != state.services.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("Corvella")) || it.key().startsWith(QLatin1String("Firebird")))
                EXPECT_TRUE(state.running(it.key())) << it.key().toStdString();
        }
    }

    // The marker row of a database restored from the backup.
    QString restoredMarker(const QString &fbk)
    {
        const QString rows = restoredRows(m_sandbox, firebirdPath(m_sandbox), serverPort(m_sandbox), fbk,
                                          "SELECT 'marker-' || note FROM zr_road_marker;\n");
        return rows.contains(QLatin1String("marker-")) ? rows.mid(rows.indexOf(QLatin1String("marker-"))).trimmed() : rows;
    }

    QStringList partFiles()
    {
        QStringList parts;
        for (QDirIterator it(databasePath(m_sandbox), {QStringLiteral("*.part-*")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            parts << it.next();
        return parts;
    }

    void expectEntryOfTheInstallation()
    {
        const State state = readState(m_sandbox.root());
        ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
        EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("DisplayVersion")), QStringLiteral("7.4"));
        EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("InstallLocation")), programPath(m_sandbox));
        Sentinels::expectUntouched(m_sandbox, state);
    }

    void TearDown() override
    {
        if (!ChildRun::active())
            m_sandbox.stopRoot();
        m_ports.reset();
    }

    Sandbox m_sandbox{QStringLiteral("install")};
    // Held from where a case runs the server on its default ports until it is stopped.
    std::unique_ptr<DefaultPortsLock> m_ports;
    int m_port = 0;
    QStringList m_links;
    QStringList m_contentBefore; // per set
};

TEST_F(ZrUpdateRoadTest, BacksUpAndGoesOn)
{
    const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update"));
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);
    for (const QString &set : s_sets) {
        EXPECT_EQ(restoredMarker(databasePath(m_sandbox) + QLatin1Char('/') + set + QStringLiteral("/Data1.fbk")),
                  QStringLiteral("marker-before the update"))
            << set.toStdString();
        EXPECT_TRUE(QFileInfo(databasePath(m_sandbox) + QLatin1Char('/') + set + QStringLiteral("/Files.fbk")).size() > 0);
    }
    EXPECT_EQ(partFiles(), QStringList());
    expectUpdated();
    ASSERT_TRUE(keepCopy(m_sandbox, updatedCopy()));
}

TEST_F(ZrUpdateRoadTest, EndedAtTheFirstBackupOutputKeepsTheOldBackupAndARerunBacksUp)
{
    // Backups of an earlier run are in place.
    const QString data1 = databasePath(m_sandbox) + QStringLiteral("/Data/Data1.fbk");
    {
        QFile old(data1);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
    }
    const ChildResult ended = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-ended"),
                                       {{QStringLiteral("ZR_ROAD_END_AT"), QLatin1String(ZrHookPoints::BackupFirstProgress)}});
    ASSERT_EQ(ended.exitCode, 42) << tail(ended.output);
    QFile old(data1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older backup"));
    old.close();
    expectEntryOfTheInstallation();

    const ChildResult rerun = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-rerun"));
    ASSERT_EQ(rerun.exitCode, 0) << tail(rerun.output);
    EXPECT_EQ(restoredMarker(data1), QStringLiteral("marker-before the update"));
    expectUpdated();
}

TEST_F(ZrUpdateRoadTest, AFailingScriptOffersTheRestoreWhichBringsBackTheDatabases)
{
    // Runs after the installation's own script; the test set's update changes a row and fails.
    writeFile(programPath(m_sandbox) + QStringLiteral("/Updates/upd_e07040004.sql"), s_failingScript);
    const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-failing-script"),
                                       {{QStringLiteral("ZR_ROAD_FAULT"), QStringLiteral("restore")}});
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    const FaultReport report(child.output);
    EXPECT_EQ(report.pages, QList<int>({1, 2, 40, 41, 42, 44, 43, 12})) << tail(child.output);
    EXPECT_TRUE(report.criticals().contains(QLatin1String("zr_road_no_such_table"), Qt::CaseInsensitive)) << report.boxes.join('\n').toStdString();
    EXPECT_TRUE(report.boxes.contains(QStringLiteral("other: The database restore finished"))) << report.boxes.join('\n').toStdString();
    for (int i = 0; i < s_sets.size(); ++i)
        EXPECT_EQ(content(s_sets.at(i)), m_contentBefore.at(i)) << s_sets.at(i).toStdString();
    expectEntryOfTheInstallation();
}

TEST_F(ZrUpdateRoadTest, EndedInTheExtractionKeepsTheEntryAndARerunCompletes)
{
    // The package's update extracts 33 entries; the run ends after the 16th, a program library.
    const ChildResult ended = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-ended-extraction"),
                                       {{QStringLiteral("ZR_ROAD_END_AT"), QLatin1String(ZrHookPoints::ExtractedEntry) + QStringLiteral(":16")}});
    ASSERT_EQ(ended.exitCode, 42) << tail(ended.output);
    expectEntryOfTheInstallation();
    // As after a restart: the services the update stopped run again, the server on the package's
    // firebird.conf, extracted before the end, which sets no port.
    m_ports = std::make_unique<DefaultPortsLock>();
    ASSERT_TRUE(m_ports->failure().isEmpty()) << m_ports->failure().toStdString();
    startServices(m_sandbox);
    ASSERT_NO_FATAL_FAILURE(expectARerunCompletes(QStringLiteral("update-ended-extraction-rerun")));
}

TEST_F(ZrUpdateRoadTest, ServerStoppedBeforeTheDatabaseUpdateFailsItAndARerunCompletes)
{
    const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-server-stopped"),
                                       {{QStringLiteral("ZR_ROAD_FAULT"), QStringLiteral("stop-server")}});
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    const FaultReport report(child.output);
    // The restore page is offered; the user does not restore.
    EXPECT_EQ(report.pages, QList<int>({1, 2, 40, 41, 42, 44, 43})) << tail(child.output);
    EXPECT_FALSE(report.criticals().isEmpty()) << report.boxes.join('\n').toStdString();
    // When the database update had failed, the product's services ran again.
    int product = 0;
    for (const QString &service : report.services) {
        if (service.startsWith(QLatin1String("Corvella"))) {
            ++product;
            EXPECT_TRUE(service.endsWith(QLatin1String(" running"))) << service.toStdString();
        }
    }
    EXPECT_GE(product, 3) << report.services.join('\n').toStdString();
    for (int i = 0; i < s_sets.size(); ++i)
        EXPECT_EQ(content(s_sets.at(i)), m_contentBefore.at(i)) << s_sets.at(i).toStdString();
    expectEntryOfTheInstallation();

    // The server back, the update is run again.
    startServices(m_sandbox);
    ASSERT_NO_FATAL_FAILURE(expectARerunCompletes(QStringLiteral("update-server-stopped-rerun")));
}

// The child: one update run; ZR_ROAD_END_AT names a hook point where the process ends (42).
// ZR_ROAD_FAULT "restore" walks the restore page after a failed database update; "stop-server"
// stops the installation's server when the database update starts and leaves the restore page
// as it is offered.
class ZrUpdateChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildRun::active())
            GTEST_SKIP() << "run by ZrUpdateRoadTest";
        // Asked by a parent that runs it in a mount namespace of its own: the services start here.
        if (!qEnvironmentVariableIsEmpty("ZR_ROAD_START_SERVICES"))
            for (const QString &service : ZrServiceUtilities::getServiceNames())
                ZrServiceUtilities::startService(service);
        m_run = std::make_unique<ChildRun>();
        // "<point>" or "<point>:<k>": the process ends at the point's first or k-th call.
        const QStringList endAt = qEnvironmentVariable("ZR_ROAD_END_AT").split(QLatin1Char(':'));
        const qint64 at = endAt.size() > 1 ? endAt.at(1).toLongLong() : 1;
        if (!endAt.first().isEmpty())
            ZrHookPoints::set(endAt.first(), [at](const QString &, qint64 count) {
                if (count != at)
                    return;
                fflush(nullptr);
                _exit(42);
            });
        if (qEnvironmentVariable("ZR_ROAD_FAULT") == QLatin1String("stop-server"))
            ZrHookPoints::set(QLatin1String(ZrHookPoints::DatabaseUpdateStarts), [](const QString &, qint64) {
                ZrServiceUtilities::stopServicesAndDependencies(
                    {QStringLiteral("FirebirdGuardianCorvellaRoradi"), QStringLiteral("FirebirdServerCorvellaRoradi")}, 30000);
            });
    }
    void TearDown() override
    {
        ZrHookPoints::clearAll();
        m_run.reset();
    }

    std::unique_ptr<ChildRun> m_run;
};

TEST_F(ZrUpdateChild, Update)
{
    // The backup warning, the questions to overwrite older backups and, restoring, the databases.
    const RunAnswers boxes({}, {QStringLiteral("Continue installation"), QStringLiteral("Yes, override backup files"),
                                QStringLiteral("Yes, override Databases")});
    ZrInstaller installer(stUpdate);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    // A run with a fault (ZR_ROAD_FAULT set) prints what it went through for its parent to check.
    const bool fault = !qEnvironmentVariableIsEmpty("ZR_ROAD_FAULT");
    // The services as the database update left them.
    QStringList services;
    const QList<int> pages = walkMaintenanceWithRestore(
        installer, s_screenshots + (fault ? QStringLiteral("/update-fault") : QStringLiteral("/update")),
        qEnvironmentVariable("ZR_ROAD_FAULT") == QLatin1String("restore"), [&services] {
            const State state = readState(qEnvironmentVariable("ZR_PLATFORM_ROOT"));
            for (auto it = state.services.cbegin(); it != state.services.cend(); ++it)
                services << it.key() + (state.running(it.key()) ? QStringLiteral(" running") : QStringLiteral(" stopped"));
        });
    QStringList ids;
    for (int id : pages)
        ids << QString::number(id);
    std::cout << "pages: " << ids.join(QLatin1Char(' ')).toStdString() << "\nboxes:\n"
              << boxes.boxes().join(QLatin1Char('\n')).toStdString() << "\nwindows:\n"
              << boxes.windows().join(QLatin1Char('\n')).toStdString() << "\nservices:\n"
              << services.join(QLatin1Char('\n')).toStdString() << std::endl;
    if (fault)
        return;
    EXPECT_EQ(pages, QList<int>({1, 2, 40, 41, 42, 44, 12}));
    EXPECT_EQ(boxes.errors(), QStringList());
    EXPECT_TRUE(boxes.boxes().contains(QStringLiteral("other: The database backup finished."))) << boxes.boxes().join('\n').toStdString();
    EXPECT_FALSE(installer.settings().hasErrors());
    installer.close();
}

} // namespace
