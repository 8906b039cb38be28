// The upgrade road: the older 7.2 installation the older-installation test left (server stopped,
// its services still wrongly named) upgraded by the wizard through the chooser with its repair,
// the backup, the upgrade and the database update, checked from outside; from the same start a
// corrupt backup and a kill during the extraction; and the uninstall of the upgraded
// installation. Each wizard run is a child process (ZrUpgradeChild tests).
#include "ZrHookPoints.h"
#include "ZrOlderInstallation.h"
#include "ZrRoadHarness.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTcpSocket>

#include <unistd.h>

namespace {

using namespace ZrRoad;

const QString s_screenshots = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/roads");
// The copy of the root the upgrade leaves for its uninstall.
const QString s_upgraded = QStringLiteral("upgraded");
const QStringList s_sets = {QStringLiteral("Data"), QStringLiteral("DataTest")};

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

class ZrUpgradeRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString skip = parentCannotRun(true);
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
    }
    void TearDown() override
    {
        if (!ChildRun::active())
            m_sandbox.stopRoot();
    }

    // The older installation as its test left it, every service running again as after a restart.
    void startFromTheOlderInstallation()
    {
        ASSERT_TRUE(m_sandbox.hasLeft()) << "the older installation's test did not leave its sandbox";
        ASSERT_TRUE(m_sandbox.restoreLeft());
        ASSERT_NO_FATAL_FAILURE(startServices(m_sandbox));
        QFile::remove(entryDuringExtraction(m_sandbox.base()));
        QFile::remove(hashesDuringExtraction(m_sandbox.base()));
    }

    ChildResult runUpgrade(const QString &log, const QString &fault = QString())
    {
        return runChild(m_sandbox, QStringLiteral("ZrUpgradeChild.Upgrade"), log,
                        {{QStringLiteral("ZR_ROAD_FAULT"), fault},
                         {QStringLiteral("ZR_ROAD_DATABASE"), m_older.database()},
                         {QStringLiteral("ZR_ROAD_BASE"), m_sandbox.base()}});
    }

    Sandbox m_sandbox{QStringLiteral("older")};
    OlderInstallation m_older{m_sandbox};
};

TEST_F(ZrUpgradeRoadTest, UpgradesTheOlderInstallation)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheOlderInstallation());
    const int oldPort = firebirdPortOf(m_older.firebird());
    ASSERT_GT(oldPort, 0);
    const ChildResult child = runUpgrade(QStringLiteral("upgrade"));
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);
    // While the new version was extracted the old entry was still listed, with its values.
    EXPECT_EQ(readText(entryDuringExtraction(m_sandbox.base())), QStringLiteral("7.2"));

    const QString program = m_older.program();
    const QString firebird = program + QStringLiteral("/Firebird_3_0");
    // The new server listens where the old one did.
    const int port = firebirdPortOf(firebird);
    ASSERT_EQ(port, oldPort);
    const auto connection = [&](const QString &relative) {
        return QStringLiteral("127.0.0.1/%1:%2/%3").arg(port).arg(m_older.database(), relative);
    };
    // The converted databases open through the new server with their rows; the main databases
    // got the package's scripts.
    for (const QString &set : s_sets) {
        for (const QString &file : {QStringLiteral("/Data1.fdb"), QStringLiteral("/Files.fdb")}) {
            const ToolResult answer = query(m_sandbox, firebird, connection(set + file), OlderInstallation::markerQuery());
            EXPECT_EQ(answer.exitCode, 0) << (set + file).toStdString() << ": " << answer.err.toStdString();
            EXPECT_TRUE(answer.out.contains(OlderInstallation::markerAnswer())) << (set + file).toStdString() << ": " << answer.out.toStdString();
        }
        const ToolResult versions = query(m_sandbox, firebird, connection(set + QStringLiteral("/Data1.fdb")),
                                          "SELECT 'builds-' || LIST(verbuild, '.') FROM "
                                          "(SELECT verbuild FROM db_version WHERE vermajor = 7 AND verminor = 4 ORDER BY verbuild);\n");
        EXPECT_TRUE(versions.out.contains(QLatin1String("builds-0.1.2"))) << set.toStdString() << ": " << versions.out.toStdString() << versions.err.toStdString();
    }

    const State state = readState(m_sandbox.root());
    ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
    // One entry of the installation, rewritten with the new values.
    QStringList entries = state.uninstall.keys();
    entries.removeOne(QStringLiteral("Other Product"));
    ASSERT_EQ(entries, QStringList({OlderInstallation::displayName()}));
    const QString entry = entries.first();
    EXPECT_EQ(state.entryValue(entry, QStringLiteral("DisplayVersion")), QStringLiteral("7.4"));
    EXPECT_EQ(state.entryValue(entry, QStringLiteral("InstallLocation")), program);
    EXPECT_EQ(state.entryValue(entry, QStringLiteral("DatabasePath")), m_older.database());
    EXPECT_EQ(state.entryValue(entry, QStringLiteral("FirebirdPath")), firebird);
    EXPECT_EQ(state.entryValue(entry, QStringLiteral("FirebirdInstanceName")), OlderInstallation::instanceName());
    const QStringList regKeys = state.uninstall.value(entry).toObject().value(QStringLiteral("RegKeys")).toVariant().toStringList();
    EXPECT_TRUE(regKeys.contains(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + entry))
        << regKeys.join(QLatin1Char('|')).toStdString();
    for (const char *fileType : {"SOFTWARE\\Classes\\.Ruv", "SOFTWARE\\Classes\\CV.Document\\shell\\open\\command"})
        EXPECT_TRUE(state.keys.contains(QLatin1String(fileType))) << fileType;
    EXPECT_EQ(state.shares.value(QStringLiteral("CorvellaProgram_1")), program);
    EXPECT_EQ(state.shares.value(QStringLiteral("CorvellaAppData_1")), m_older.appData());
    // The new server runs under the right names from its own folder; the wrong names are gone;
    // the product's services run.
    for (const QString &service : OlderInstallation::wrongServices())
        EXPECT_FALSE(state.services.contains(service)) << service.toStdString();
    for (const QString &service : OlderInstallation::rightServices())
        EXPECT_TRUE(state.running(service)) << service.toStdString();
    EXPECT_EQ(state.services.value(OlderInstallation::rightServices().at(1)).value(QStringLiteral("binaryPathName")).toString(),
              QStringLiteral("\"%1/firebird\"").arg(firebird));
    // The demo set's find server went with the demo set.
    EXPECT_FALSE(state.services.contains(OlderInstallation::productServices().at(2)));
    expectProductServicesRunning(state);
    // The users' files keep their values and get the package's new keys; old search fragments of
    // the main set are gone; the links are there.
    const QString user = readText(m_older.appData() + QStringLiteral("/UserData/default/User.ini"));
    EXPECT_TRUE(user.contains(QLatin1String("Marker=kept by the upgrade")) && user.contains(QLatin1String("Theme=")))
        << user.toStdString();
    EXPECT_TRUE(readText(m_older.appData() + QStringLiteral("/System.ini")).contains(QLatin1String("Version=7.2")));
    EXPECT_FALSE(state.files.contains(QStringLiteral("Documents/Corvella Roradi_1/AppData/Textfragments/Data/fragments.dat")));
    EXPECT_TRUE(state.files.contains(QStringLiteral("Start Menu/Programs/Corvella Roradi-1/Corvella Roradi-1.desktop")))
        << state.files.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(state.files.contains(QStringLiteral("opt/Corvella Roradi_1/Program/WorkstationTest.ini")));
    EXPECT_FALSE(state.files.contains(QStringLiteral("opt/Corvella Roradi_1/Program/WorkstationDemo.ini")));
    Sentinels::expectUntouched(m_sandbox, state);

    ASSERT_TRUE(keepCopy(m_sandbox, s_upgraded));
}

TEST_F(ZrUpgradeRoadTest, CorruptBackupFailsTheConversionAndKeepsTheDatabases)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheOlderInstallation());
    const ChildResult child = runUpgrade(QStringLiteral("upgrade-corrupt-backup"), QStringLiteral("corrupt"));
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    // The run ended on the finish page with the conversion's error and gbak's own words.
    EXPECT_TRUE(child.output.contains(QLatin1String("pages: 1 2 4 40 41 12\n"))) << tail(child.output);
    EXPECT_TRUE(child.output.contains(QLatin1String("could not be converted to the format of the new Firebird server")))
        << tail(child.output);
    EXPECT_TRUE(child.output.contains(QLatin1String("gbak: ERROR:"))) << tail(child.output);
    ASSERT_NO_FATAL_FAILURE(expectOlderInstallationKept(m_sandbox, m_older, {QStringLiteral("*.fdb")}));
}

TEST_F(ZrUpgradeRoadTest, KilledDuringTheExtractionKeepsEntryDatabasesAndBackups)
{
    ASSERT_NO_FATAL_FAILURE(startFromTheOlderInstallation());
    const ChildResult child = runUpgrade(QStringLiteral("upgrade-killed"), QStringLiteral("kill:6"));
    ASSERT_EQ(child.exitCode, 42) << tail(child.output);
    ASSERT_NO_FATAL_FAILURE(expectOlderInstallationKept(m_sandbox, m_older, {QStringLiteral("*.fdb"), QStringLiteral("*.fbk")}));
    // The backups restore to the rows of before.
    for (const QString &set : {QStringLiteral("Data"), QStringLiteral("Demo")}) {
        const QString fbk = m_older.database() + QLatin1Char('/') + set + QStringLiteral("/Data1.fbk");
        if (!QFileInfo::exists(fbk))
            continue;
        const QString restored = m_sandbox.base() + QStringLiteral("/restored.fdb");
        QFile::remove(restored);
        const ToolResult restore = restoreEmbedded(m_sandbox, m_older.firebird(), fbk, restored);
        ASSERT_EQ(restore.exitCode, 0) << restore.out.toStdString() << restore.err.toStdString();
        const ToolResult rows = query(m_sandbox, m_older.firebird(), restored, OlderInstallation::markerQuery(), 5000);
        EXPECT_TRUE(rows.out.contains(OlderInstallation::markerAnswer())) << set.toStdString() << ": " << rows.err.toStdString();
        QFile::remove(restored);
    }
}

TEST_F(ZrUpgradeRoadTest, UninstallOfTheUpgradedInstallationLeavesOnlyTheOtherProduct)
{
    ASSERT_TRUE(restoreCopy(m_sandbox, s_upgraded)) << "the upgrade road did not leave its sandbox";
    ASSERT_NO_FATAL_FAILURE(startServices(m_sandbox));
    const int port = firebirdPortOf(m_older.program() + QStringLiteral("/Firebird_3_0"));
    ASSERT_GT(port, 0);

    const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrRoadChild.Uninstall"), QStringLiteral("uninstall-upgraded"),
                                       {{QStringLiteral("ZR_ROAD_ARGUMENT"), QStringLiteral("/GUID=") + OlderInstallation::displayName()}});
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);

    const State state = readState(m_sandbox.root());
    ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
    expectOnlySentinelsLeft(m_sandbox, state);
    // Nothing of the server is left listening on its port once it has shut down.
    const auto listening = [port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        return socket.waitForConnected(1000);
    };
    waitWhile(listening, 15000);
    EXPECT_FALSE(listening()) << port;
}

// The child: one upgrade run from the type page. ZR_ROAD_FAULT "corrupt" overwrites the head of
// every backup at the first extracted entry; "kill:<k>" ends the process (42) at the k-th.
// At the first entry the child notes the older entry's version and the databases' hashes.
class ZrUpgradeChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildRun::active())
            GTEST_SKIP() << "run by ZrUpgradeRoadTest";
        m_run = std::make_unique<ChildRun>();
        const QString fault = qEnvironmentVariable("ZR_ROAD_FAULT");
        const QString database = qEnvironmentVariable("ZR_ROAD_DATABASE");
        const qint64 killAt = fault.startsWith(QLatin1String("kill:")) ? fault.mid(5).toLongLong() : 0;
        ZrHookPoints::set(QLatin1String(ZrHookPoints::ExtractedEntry), [=](const QString &, qint64 count) {
            const QString base = qEnvironmentVariable("ZR_ROAD_BASE");
            if (count == 1) {
                const State state = readState(qEnvironmentVariable("ZR_PLATFORM_ROOT"));
                writeText(entryDuringExtraction(base),
                          state.entryValue(OlderInstallation::displayName(), QStringLiteral("DisplayVersion")));
                writeText(hashesDuringExtraction(base),
                          hashFiles(database, fault == QLatin1String("corrupt") ? QStringList{QStringLiteral("*.fdb")}
                                                                               : QStringList{QStringLiteral("*.fdb"), QStringLiteral("*.fbk")}));
                if (fault == QLatin1String("corrupt"))
                    for (QDirIterator it(database, {QStringLiteral("*.fbk")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                        QFile backup(it.next());
                        if (backup.open(QIODevice::ReadWrite))
                            backup.write(QByteArray(512, '\xa5'));
                    }
            }
            if (count == killAt) {
                fflush(nullptr);
                _exit(42);
            }
        });
    }
    void TearDown() override
    {
        ZrHookPoints::clearAll();
        m_run.reset();
    }

    std::unique_ptr<ChildRun> m_run;
};

TEST_F(ZrUpgradeChild, Upgrade)
{
    // The backup page's demand for a full backup and its question to overwrite older backups.
    const RunAnswers boxes({}, {QStringLiteral("Yes, I have backed up AppData and the projects directories."),
                                QStringLiteral("Yes, override backup files")});
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    // The upgrade page works inside the click that shows it: the walk does not record it.
    QList<int> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int id = ZrWizardTest::currentPageId(installer);
        if (shown.isEmpty() || shown.last() != id)
            shown << id;
    });
    watch.start(50);
    const bool fault = !qEnvironmentVariableIsEmpty("ZR_ROAD_FAULT");
    const QList<int> pages = walkMaintenance(installer, s_screenshots + (fault ? QStringLiteral("/upgrade-fault") : QStringLiteral("/upgrade")));
    QStringList ids;
    for (int id : pages)
        ids << QString::number(id);
    std::cout << "pages: " << ids.join(QLatin1Char(' ')).toStdString() << "\nboxes:\n"
              << boxes.boxes().join(QLatin1Char('\n')).toStdString() << "\nwindows:\n"
              << boxes.windows().join(QLatin1Char('\n')).toStdString() << std::endl;
    if (fault)
        return;
    EXPECT_EQ(pages, QList<int>({1, 2, 4, 40, 41, 44, 12}));
    EXPECT_TRUE(shown.contains(50));
    EXPECT_EQ(boxes.errors(), QStringList());
    EXPECT_FALSE(installer.settings().hasErrors());
    installer.close();
}

} // namespace
