// The road install -> uninstall: the sample package installed by the wizard into the road's
// sandbox beside another product's marks, checked from outside, left with its server stopped;
// then, from that copy, removed completely by the wizard's uninstall. Each wizard run is a child
// process of its own (this binary run again with one of the ZrRoadChild tests).
#include "ZrRoadHarness.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTcpSocket>

#include <sys/stat.h>

namespace {

using namespace ZrRoad;

const QString s_screenshots = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/roads");
const QString s_entry = QStringLiteral("Corvella Roradi");

// Where the installation goes in the road's sandbox.
struct Installed
{
    explicit Installed(const Sandbox &sandbox)
        : program(sandbox.root(QStringLiteral("opt/Corvella Roradi/Program")))
        , appData(sandbox.root(QStringLiteral("Documents/Corvella Roradi/AppData")))
        , database(sandbox.root(QStringLiteral("Documents/Corvella Roradi/Database")))
        , firebird(program + QStringLiteral("/Firebird_3_0"))
    {
    }
    QString program, appData, database, firebird;

    // The port the installation's server listens on, from its own firebird.conf.
    int port() const { return firebirdPortOf(firebird); }
    QString connection(const QString &relative) const
    {
        return QStringLiteral("127.0.0.1/%1:%2/%3").arg(port()).arg(database, relative);
    }
};

const QStringList s_serverServices = {QStringLiteral("FirebirdServerCorvellaRoradi"), QStringLiteral("FirebirdGuardianCorvellaRoradi")};

class ZrInstallRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString skip = parentCannotRun();
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
    }

    void TearDown() override
    {
        if (!ChildRun::active())
            m_sandbox.stopRoot();
    }

    // The installation in the root, started as after a restart and answering, removed by the
    // wizard: only the other product's marks are left and nothing listens on the server's port.
    void uninstall(const QString &log)
    {
        const Installed installed(m_sandbox);
        const int port = installed.port();
        ASSERT_GT(port, 0);
        startServices(m_sandbox);
        const ToolResult answer = query(m_sandbox, installed.firebird, installed.connection(QStringLiteral("Data/Data1.fdb")),
                                        "SELECT 'versions-' || COUNT(*) FROM db_version;\n");
        ASSERT_TRUE(answer.out.contains(QLatin1String("versions-"))) << answer.err.toStdString();

        const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrRoadChild.Uninstall"), log,
                                           {{QStringLiteral("ZR_ROAD_ARGUMENT"), QStringLiteral("/GUID=") + s_entry}});
        ASSERT_EQ(child.exitCode, 0) << tail(child.output);
        ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);

        const State state = readState(m_sandbox.root());
        ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
        expectOnlySentinelsLeft(m_sandbox, state);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
        EXPECT_FALSE(socket.waitForConnected(2000));
    }

    Sandbox m_sandbox{QStringLiteral("install")};
};

TEST_F(ZrInstallRoadTest, InstallsBesideAnotherProduct)
{
    ASSERT_TRUE(m_sandbox.reset());
    {
        const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(m_sandbox.root())};
        ASSERT_NO_FATAL_FAILURE(Sentinels::place(m_sandbox));
    }
    const quint16 port = ZrProcessTest::freeLoopbackPort();
    quint16 eventPort = ZrProcessTest::freeLoopbackPort();
    while (eventPort == port)
        eventPort = ZrProcessTest::freeLoopbackPort();

    const ChildResult child = runChild(m_sandbox, QStringLiteral("ZrRoadChild.Install"), QStringLiteral("install"),
                                       {{QStringLiteral("ZR_ROAD_FIREBIRD_PORT"), QString::number(port)},
                                        {QStringLiteral("ZR_ROAD_EVENT_PORT"), QString::number(eventPort)}});
    ASSERT_EQ(child.exitCode, 0) << tail(child.output);
    ASSERT_TRUE(child.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << tail(child.output);

    const Installed installed(m_sandbox);
    EXPECT_EQ(installed.port(), port);

    // The server the service tool registered answers on the chosen port with the package's data;
    // the plug-ins went into the main database only.
    for (const auto &[folder, addresses] : {std::make_pair(QStringLiteral("Data"), 2), std::make_pair(QStringLiteral("DataTest"), 0)}) {
        const ToolResult answer = query(m_sandbox, installed.firebird, installed.connection(folder + QStringLiteral("/Data1.fdb")),
                                        "SELECT 'versions-' || COUNT(*) FROM db_version;\n"
                                        "SELECT 'addresses-' || COUNT(*) FROM add_main;\n");
        EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
        EXPECT_TRUE(answer.out.contains(QLatin1String("versions-1"))) << answer.out.toStdString();
        EXPECT_TRUE(answer.out.contains(QStringLiteral("addresses-%1").arg(addresses))) << answer.out.toStdString();
    }

    const State state = readState(m_sandbox.root());
    ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
    // The entry, its records and what it names.
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("DisplayVersion")), QStringLiteral("7.4"));
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("InstallLocation")), installed.program);
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("DatabasePath")), installed.database);
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("FirebirdPath")), installed.firebird);
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("FirebirdInstanceName")), QStringLiteral("CorvellaRoradi"));
    EXPECT_EQ(state.entryValue(s_entry, QStringLiteral("UninstallString")),
              QStringLiteral("\"%1/uninstall\" /GUID=\"%2\"").arg(installed.program, s_entry));
    const QStringList regKeys = state.uninstall.value(s_entry).toObject().value(QStringLiteral("RegKeys")).toVariant().toStringList();
    EXPECT_TRUE(regKeys.contains(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + s_entry))
        << regKeys.join(QLatin1Char('|')).toStdString();
    for (const char *fileType : {"SOFTWARE\\Classes\\.Ruv", "SOFTWARE\\Classes\\CV.Document\\shell\\open\\command"})
        EXPECT_TRUE(state.keys.contains(QLatin1String(fileType))) << fileType;
    EXPECT_EQ(state.shares.value(QStringLiteral("CorvellaProgram")), installed.program);
    EXPECT_EQ(state.shares.value(QStringLiteral("CorvellaAppData")), installed.appData);
    // The server's services and the product's run.
    for (const QString &service : s_serverServices)
        EXPECT_TRUE(state.running(service)) << service.toStdString();
    expectProductServicesRunning(state);
    // The files: links, the server's configuration on its port.
    EXPECT_TRUE(state.files.contains(QStringLiteral("Start Menu/Programs/Corvella Roradi/Corvella Roradi.desktop"))) << state.files.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(state.files.contains(QStringLiteral("opt/Corvella Roradi/Program/Workstation.ini")));
    Sentinels::expectUntouched(m_sandbox, state);

    ASSERT_TRUE(m_sandbox.keepLeft());
}

// The server of the installation takes SYSDBA only with the password the installation made and
// stored for the suite's programs: neither the built-in default nor the road's default (the one
// the wizard ran with). The plain password shows nowhere in the sandbox or the wizard's output.
TEST_F(ZrInstallRoadTest, TheServerTakesOnlyTheStoredPassword)
{
    ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
    ASSERT_TRUE(m_sandbox.restoreLeft());
    const Installed installed(m_sandbox);
    const QString ini = installed.program + QStringLiteral("/CorvellaRoradi.ini");
    const QString stored = storedPasswordText(installed.program);
    ASSERT_FALSE(stored.isEmpty()) << readText(ini).toStdString();
    const QString password = ZrCrypt::Decrypt(stored, QStringLiteral("SYSDBA"));
    EXPECT_GE(password.size(), 20);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(password).hasMatch());
    EXPECT_NE(password, m_sandbox.password());
    EXPECT_EQ(QFileInfo(ini).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());

    startServices(m_sandbox);
    const QString connection = installed.connection(QStringLiteral("Data/Data1.fdb"));
    const QByteArray sql = "SELECT 'versions-' || COUNT(*) FROM db_version;\n";
    const ToolResult answer = queryWithPassword(m_sandbox, installed.firebird, connection, password, sql);
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QLatin1String("versions-1"))) << answer.out.toStdString();
    for (const QString &refused : {QStringLiteral("plumbgate"), m_sandbox.password()}) {
        const ToolResult denied = queryWithPassword(m_sandbox, installed.firebird, connection, refused, sql, 0);
        EXPECT_NE(denied.exitCode, 0) << refused.toStdString();
        EXPECT_TRUE(denied.err.contains(QLatin1String("user name and password are not defined"))) << denied.err.toStdString();
    }

    QStringList seen;
    for (QDirIterator it(m_sandbox.base(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.size() < 64 * 1024 * 1024 && file.open(QIODevice::ReadOnly) && file.readAll().contains(password.toLatin1()))
            seen << file.fileName();
    }
    EXPECT_EQ(seen, QStringList());
}

TEST_F(ZrInstallRoadTest, UninstallLeavesOnlyTheOtherProduct)
{
    ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
    ASSERT_TRUE(m_sandbox.restoreLeft());
    uninstall(QStringLiteral("uninstall"));
}

TEST_F(ZrInstallRoadTest, UninstallOfTheUpdatedInstallationLeavesOnlyTheOtherProduct)
{
    ASSERT_TRUE(restoreCopy(m_sandbox, updatedCopy())) << "the update road did not leave its sandbox";
    uninstall(QStringLiteral("uninstall-updated"));
}

// The databases are the server's alone: every file and folder below the database folder is
// root's with mode 0600 or 0700, and another user, who reaches the folder above, copies none,
// not even through the access list's grant to Administrators.
TEST_F(ZrInstallRoadTest, DatabasesAreTheServersAlone)
{
    ASSERT_TRUE(m_sandbox.hasLeft()) << "the install road did not leave its sandbox";
    ASSERT_TRUE(m_sandbox.restoreLeft());
    const Installed installed(m_sandbox);

    QStringList entries{installed.database};
    QDirIterator it(installed.database, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    QStringList databases;
    for (const QString &entry : qAsConst(entries)) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(entry).constData(), &status), 0) << entry.toStdString();
        EXPECT_TRUE(S_ISDIR(status.st_mode) || S_ISREG(status.st_mode)) << entry.toStdString();
        EXPECT_EQ(status.st_mode & 07777, S_ISDIR(status.st_mode) ? 0700u : 0600u) << entry.toStdString();
        EXPECT_EQ(status.st_uid, 0u) << entry.toStdString();
        if (entry.endsWith(QLatin1String(".fdb")))
            databases << entry.mid(installed.database.size() + 1);
    }
    databases.sort();
    EXPECT_EQ(databases, QStringList({"Data/Data1.fdb", "Data/Files.fdb", "DataTest/Data1.fdb", "DataTest/Files.fdb"}));

    // nobody, also as a member of the group that the folder's access list names (Administrators).
    for (const char *groups : {"--clear-groups", "--groups=sudo"}) {
        const auto asNobody = [groups](const QStringList &command) {
            return run(QStringLiteral("setpriv"),
                       QStringList{"--reuid=nobody", "--regid=nogroup", QLatin1String(groups), "--"} + command);
        };
        const ToolResult above = asNobody({"ls", QFileInfo(installed.database).path()});
        ASSERT_EQ(above.exitCode, 0) << groups << ": " << above.err.toStdString();
        ASSERT_TRUE(above.out.contains(QLatin1String("Database"))) << above.out.toStdString();
        for (const QString &database : qAsConst(databases)) {
            const ToolResult copy = asNobody({"cp", installed.database + QLatin1Char('/') + database, "/dev/null"});
            EXPECT_NE(copy.exitCode, 0) << groups << ": " << database.toStdString();
            EXPECT_TRUE(copy.err.contains(QLatin1String("Permission denied"))) << copy.err.toStdString();
        }
    }
}

// The children: one wizard run each, in the sandbox the parent names.
class ZrRoadChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildRun::active())
            GTEST_SKIP() << "run by ZrInstallRoadTest";
        m_run = std::make_unique<ChildRun>();
    }
    void TearDown() override { m_run.reset(); }

    std::unique_ptr<ChildRun> m_run;
};

TEST_F(ZrRoadChild, Install)
{
    RunAnswers driver;
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    const QList<int> pages = walkInstallation(installer, s_screenshots + QStringLiteral("/install"),
                                              qEnvironmentVariableIntValue("ZR_ROAD_FIREBIRD_PORT"),
                                              qEnvironmentVariableIntValue("ZR_ROAD_EVENT_PORT"));
    EXPECT_EQ(pages, QList<int>({1, 2, 4, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(driver.errors(), QStringList());
    EXPECT_FALSE(installer.settings().hasErrors());
    installer.close();
}

TEST_F(ZrRoadChild, Uninstall)
{
    const QString confirmation = QStringLiteral("Are you sure you want to uninstall");
    RunAnswers driver({confirmation});
    ZrInstaller installer(stUninstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    const QList<int> pages = walkUninstall(installer, s_screenshots + QStringLiteral("/uninstall"));
    EXPECT_EQ(pages, QList<int>({1, 22, 23, 12}));
    EXPECT_EQ(driver.errors(), QStringList());
    EXPECT_EQ(driver.boxes().filter(confirmation).size(), 1);
    EXPECT_FALSE(installer.settings().hasErrors());
    installer.close();
}

} // namespace
