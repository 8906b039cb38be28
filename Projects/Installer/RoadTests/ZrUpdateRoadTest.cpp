// The update road as far as the backup: from the sandbox the install road left, the wizard's
// update chooses the installation, backs its databases up and goes on; a run ended by a test
// hook at the backup's first output leaves the backup files of before, and a rerun backs up
// again. Each wizard run is a child process (ZrUpdateChild tests).
#include "ZrHookPoints.h"
#include "ZrRoadHarness.h"

#include <QDirIterator>

#include <unistd.h>

namespace {

using namespace ZrRoad;

const QString s_screenshots = QStringLiteral(ZR_TEST_SCREENSHOT_DIR "/roads");
const QString s_entry = QStringLiteral("Corvella Roradi");
const QStringList s_sets = {QStringLiteral("Data"), QStringLiteral("DataTest")};

QString programPath(const Sandbox &sandbox) { return sandbox.root(QStringLiteral("opt/Corvella Roradi/Program")); }
QString databasePath(const Sandbox &sandbox) { return sandbox.root(QStringLiteral("Documents/Corvella Roradi/Database")); }
QString firebirdPath(const Sandbox &sandbox) { return programPath(sandbox) + QStringLiteral("/Firebird_3_0"); }

int serverPort(const Sandbox &sandbox)
{
    QFile conf(firebirdPath(sandbox) + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : conf.readAll().split('\n'))
        if (line.startsWith("RemoteServicePort"))
            return line.mid(line.indexOf('=') + 1).trimmed().toInt();
    return 0;
}

QString connection(const Sandbox &sandbox, const QString &relative)
{
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(serverPort(sandbox)).arg(databasePath(sandbox), relative);
}

class ZrUpdateRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (ChildRun::active())
            GTEST_SKIP() << "a road's parent test";
        ZrToolsTest::application();
        const QString missing = missingPeers();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty())
            GTEST_SKIP() << "Debian's gbak is not installed";
        ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
        ASSERT_TRUE(m_sandbox.restoreLeft());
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
    }

    Sandbox m_sandbox{QStringLiteral("install")};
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
    expectEntryOfTheInstallation();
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
    expectEntryOfTheInstallation();
}

// The child: one update run; ZR_ROAD_END_AT names a hook point where the process ends (42).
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
    BoxRecorder boxes;
    // The backup warning and the question to overwrite older backups.
    const CommandWindows windows({QStringLiteral("Continue installation"), QStringLiteral("Yes, override backup files")});
    ZrInstaller installer(stUpdate);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    // A run with a fault (ZR_ROAD_FAULT set) prints what it went through for its parent to check.
    const bool fault = !qEnvironmentVariableIsEmpty("ZR_ROAD_FAULT");
    const QList<int> pages = walkMaintenance(installer, s_screenshots + (fault ? QStringLiteral("/update-fault") : QStringLiteral("/update")));
    QStringList ids;
    for (int id : pages)
        ids << QString::number(id);
    std::cout << "pages: " << ids.join(QLatin1Char(' ')).toStdString() << "\nboxes:\n"
              << boxes.boxes().join(QLatin1Char('\n')).toStdString() << "\nwindows:\n"
              << windows.seen().join(QLatin1Char('\n')).toStdString() << std::endl;
    if (fault)
        return;
    EXPECT_EQ(pages, QList<int>({1, 2, 40, 41, 42, 44, 12}));
    EXPECT_EQ(boxes.errors(), QStringList());
    EXPECT_TRUE(boxes.boxes().contains(QStringLiteral("other: The database backup finished."))) << boxes.boxes().join('\n').toStdString();
    EXPECT_FALSE(installer.settings().hasErrors());
    installer.close();
}

} // namespace
