// Full volumes on the update and upgrade roads: the wizard's child runs in a private mount
// namespace where a small tmpfs, filled with the folder's content, covers the AppData folder or a
// backup destination of the installation the install road left, or the program folder of the
// older installation. The run fails, goes no further, and leaves the installation as it was.
#include "ZrOlderInstallation.h"
#include "ZrRoadHarness.h"

#include <QCryptographicHash>

namespace {

using namespace ZrRoad;

const QString s_entry = QStringLiteral("Corvella Roradi");
const QStringList s_sets = {QStringLiteral("Data"), QStringLiteral("DataTest")};

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The page ids a faulted child printed.
QString pagesOf(const ChildResult &child)
{
    const int at = child.output.indexOf(QLatin1String("pages: "));
    return at < 0 ? QString() : child.output.mid(at + 7, child.output.indexOf(QLatin1Char('\n'), at) - at - 7);
}

// The critical boxes a faulted child printed.
QStringList criticalBoxes(const ChildResult &child)
{
    QStringList critical;
    for (const QString &line : child.output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("critical: ")))
            critical << line;
    return critical;
}

// Why a full-volume case cannot run here; empty when it can.
QString fullVolumeCannotRun(const Sandbox &sandbox)
{
    const QString missing = parentCannotRun(true);
    return missing.isEmpty() ? mountNamespaceUnavailable(sandbox) : missing;
}

// The update from the sandbox the install road left, its services stopped so that the child
// starts them inside its namespace; the databases got marker rows first.
class ZrFullVolumeUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = fullVolumeCannotRun(m_sandbox);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
        ASSERT_TRUE(m_sandbox.restoreLeft());
        ASSERT_NO_FATAL_FAILURE(startServices(m_sandbox));
        for (const QString &set : s_sets) {
            const ToolResult made = query(m_sandbox, firebird(), connection(set),
                                          "CREATE TABLE zr_road_marker (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(40));\n"
                                          "COMMIT;\n"
                                          "INSERT INTO zr_road_marker VALUES (1, 'before the update');\n"
                                          "COMMIT;\n");
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        }
        m_port = firebirdPortOf(firebird());
        m_sandbox.stopRoot();
        for (const QString &set : s_sets) {
            m_before.insert(set, contentOf(set));
            ASSERT_TRUE(m_before.value(set).contains(QLatin1String("marker-before the update"))) << m_before.value(set).toStdString();
        }
    }
    void TearDown() override
    {
        if (!ChildRun::active())
            m_sandbox.stopRoot();
    }

    QString program() const { return m_sandbox.root(QStringLiteral("opt/Corvella Roradi/Program")); }
    QString database() const { return m_sandbox.root(QStringLiteral("Documents/Corvella Roradi/Database")); }
    QString appData() const { return m_sandbox.root(QStringLiteral("Documents/Corvella Roradi/AppData")); }
    QString firebird() const { return program() + QStringLiteral("/Firebird_3_0"); }
    QString connection(const QString &set) const
    {
        return QStringLiteral("127.0.0.1/%1:%2/%3/Data1.fdb").arg(firebirdPortOf(firebird())).arg(database(), set);
    }

    // The marker rows and the script versions of a set's main database, as isql prints them;
    // embedded, with the services stopped.
    QString contentOf(const QString &set)
    {
        const ToolResult answer = query(m_sandbox, firebird(), database() + QLatin1Char('/') + set + QStringLiteral("/Data1.fdb"),
                                        "SELECT 'marker-' || note FROM zr_road_marker ORDER BY id;\n"
                                        "SELECT 'version-' || vermajor || '.' || verminor || '.' || verbuild FROM db_version ORDER BY 1;\n",
                                        5000);
        return answer.out + answer.err;
    }

    ChildResult runUpdate(FullVolume &volume, const QString &log)
    {
        return runChildOnFullVolume(m_sandbox, volume, QStringLiteral("ZrUpdateChild.Update"), log,
                                    {{QStringLiteral("ZR_ROAD_FAULT"), QStringLiteral("full volume")},
                                     {QStringLiteral("ZR_ROAD_START_SERVICES"), QStringLiteral("1")}});
    }

    // The entry as before, another product untouched, the databases with their rows and script
    // versions of before. A failed update leaves the server with the package's firebird.conf
    // until a rerun: the databases are read embedded.
    void expectTheInstallationKept()
    {
        const State state = readState(m_sandbox.root());
        ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
        EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("DisplayVersion")), QStringLiteral("7.4"));
        EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("InstallLocation")), program());
        EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("DatabasePath")), database());
        Sentinels::expectUntouched(m_sandbox, state);
        m_sandbox.stopRoot();
        for (const QString &set : s_sets)
            EXPECT_EQ(contentOf(set), m_before.value(set)) << set.toStdString();
    }

    Sandbox m_sandbox{QStringLiteral("install")};
    QMap<QString, QString> m_before;
    int m_port = 0;
};

TEST_F(ZrFullVolumeUpdateTest, FullAppDataVolumeStopsTheExtractionAndKeepsTheInstallation)
{
    const QMap<QString, QString> before = hashesBelow(appData());
    ASSERT_FALSE(before.isEmpty());
    FullVolume volume;
    volume.folder = appData();
    const ChildResult child = runUpdate(volume, QStringLiteral("update-full-appdata"));
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);
    // The update stopped in its extraction with the write error and went to the finish page; no
    // database update followed.
    EXPECT_EQ(pagesOf(child), QStringLiteral("1 2 40 41 12")) << tail(child.output);
    const QStringList critical = criticalBoxes(child);
    ASSERT_EQ(critical.size(), 1) << tail(child.output);
    EXPECT_TRUE(critical.first().startsWith(QLatin1String("critical: Error writing to file."))) << critical.first().toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("file name: %1/").arg(appData()))) << tail(child.output);
    // The files of the installation's AppData kept their bytes on the full volume.
    ASSERT_FALSE(volume.left.isEmpty()) << "no report of the full volume";
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(volume.left.value(it.key()), it.value()) << it.key().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTheInstallationKept());

    // With room again a rerun completes and the server is back on its port.
    const ChildResult rerun = runChild(m_sandbox, QStringLiteral("ZrUpdateChild.Update"), QStringLiteral("update-full-appdata-rerun"),
                                       {{QStringLiteral("ZR_ROAD_START_SERVICES"), QStringLiteral("1")}});
    ASSERT_EQ(rerun.exitCode, 0) << tail(rerun.output);
    EXPECT_TRUE(rerun.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(rerun.output);
    EXPECT_EQ(firebirdPortOf(firebird()), m_port);
}

TEST_F(ZrFullVolumeUpdateTest, FullBackupDestinationFailsTheBackupAndKeepsTheOlderBackup)
{
    const QByteArray older("an older backup");
    {
        QFile file(database() + QStringLiteral("/Data/Data1.fbk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    // The databases stay on the disk; the backups go to a volume with room for a part of one.
    FullVolume volume;
    volume.folder = database() + QStringLiteral("/Data");
    volume.room = 16 * 1024;
    volume.bound = QStringList{QStringLiteral("Data1.fdb"), QStringLiteral("Files.fdb")};
    const ChildResult child = runUpdate(volume, QStringLiteral("update-full-backup"));
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);
    // The backup failed with an error and the update did not go on to its install page.
    // (The walk presses Next again on the backup page: every try fails the same way.)
    EXPECT_EQ(pagesOf(child), QStringLiteral("1 2 40 41")) << tail(child.output);
    const QStringList critical = criticalBoxes(child);
    ASSERT_FALSE(critical.isEmpty()) << tail(child.output);
    EXPECT_TRUE(critical.first().startsWith(QLatin1String("critical: <h3>Error while backing up a database.</h3>")))
        << critical.first().toStdString();
    EXPECT_TRUE(child.output.contains(QLatin1String("free disk space exhausted"))) << tail(child.output);
    // On the full volume the older backup kept its bytes and no part of a new one was left.
    ASSERT_FALSE(volume.left.isEmpty()) << "no report of the full volume";
    EXPECT_EQ(volume.left.value(QStringLiteral("Data1.fbk")), sha256(older));
    for (const QString &file : volume.left.keys())
        EXPECT_FALSE(file.contains(QLatin1String(".part-"))) << file.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTheInstallationKept());
}

// The upgrade of the older installation with its program folder on a full volume.
class ZrFullVolumeUpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = fullVolumeCannotRun(m_sandbox);
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_sandbox.hasLeft()) << "the older installation's test did not leave its sandbox";
        ASSERT_TRUE(m_sandbox.restoreLeft());
        ASSERT_NO_FATAL_FAILURE(startServices(m_sandbox));
        QFile::remove(entryDuringExtraction(m_sandbox.base()));
        QFile::remove(hashesDuringExtraction(m_sandbox.base()));
    }
    void TearDown() override
    {
        if (!ChildRun::active())
            m_sandbox.stopRoot();
    }

    Sandbox m_sandbox{QStringLiteral("older")};
    OlderInstallation m_older{m_sandbox};
};

TEST_F(ZrFullVolumeUpgradeTest, FullProgramVolumeFailsTheExtractionAndKeepsEntryDatabasesAndBackups)
{
    const QMap<QString, QString> before = hashesBelow(m_older.program());
    // Room for the first entries of the new version, not for all of them.
    FullVolume volume;
    volume.folder = m_older.program();
    volume.room = 4 * 1024 * 1024;
    const ChildResult child = runChildOnFullVolume(m_sandbox, volume, QStringLiteral("ZrUpgradeChild.Upgrade"),
                                                   QStringLiteral("upgrade-full-program"),
                                                   {{QStringLiteral("ZR_ROAD_FAULT"), QStringLiteral("full volume")},
                                                    {QStringLiteral("ZR_ROAD_DATABASE"), m_older.database()},
                                                    {QStringLiteral("ZR_ROAD_BASE"), m_sandbox.base()}});
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);
    // The upgrade stopped in its extraction with the write error and went to the finish page.
    EXPECT_EQ(pagesOf(child), QStringLiteral("1 2 4 40 41 12")) << tail(child.output);
    const QStringList critical = criticalBoxes(child);
    ASSERT_EQ(critical.size(), 1) << tail(child.output);
    EXPECT_TRUE(critical.first().startsWith(QLatin1String("critical: Error writing to file."))) << critical.first().toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("file name: %1/").arg(m_older.program()))) << tail(child.output);
    // The main configuration kept its bytes on the full volume (the demo set's became the test set's
    // before the extraction).
    ASSERT_FALSE(volume.left.isEmpty()) << "no report of the full volume";
    EXPECT_EQ(volume.left.value(QStringLiteral("Workstation.ini")), before.value(QStringLiteral("Workstation.ini")));
    EXPECT_TRUE(volume.left.contains(QStringLiteral("WorkstationTest.ini")));

    // While the extraction ran the older entry was listed; its databases and their backups are
    // still as they were then, after the backup page.
    ASSERT_NO_FATAL_FAILURE(expectOlderInstallationKept(m_sandbox, m_older, {QStringLiteral("*.fdb"), QStringLiteral("*.fbk")}));
}

} // namespace
