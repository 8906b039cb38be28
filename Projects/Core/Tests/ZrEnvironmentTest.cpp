/*
 * Checks how an environment object loads its settings from ini files and hands them out by numeric
 * key. The tests that load files need a program folder they can fill with their own ini files, so
 * one plain test starts this binary again from a temporary folder and runs the fixture tests
 * there; in an ordinary run those skip themselves. The remaining tests run directly in the first
 * process. Loading also writes the resolve-host switch, which is shared by the whole process, so
 * tests that change it set it back to false.
 */
#include "ZrEnvironment.h"

#include "ZrResolveHost.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// The loading tests read ini files from the program's own folder, so they run in a child:
// this binary, hard-linked into a private folder.
constexpr char kChildSwitch[] = "ZR_ENVIRONMENT_TEST_CHILD";

// QCoreApplication takes argc by reference and keeps using argc and argv, so both must outlive it.
// Members are built in declaration order and destroyed in reverse, which is why m_application has
// to stay last.
class Application
{
public:
    Application() : m_application(m_argc, m_argv) {}

private:
    int m_argc = 1;
    // A writable array, because argv is a char ** and cannot point at a string literal. The name
    // takes 11 characters plus the terminator.
    char m_name[16] = "ZrCoreTests";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application;
};

// An ASSERT here only leaves this helper: the test is marked as failed, but its caller runs on.
// The file is flushed and closed when the QFile goes out of scope, so a load right after the call
// sees the full content.
void writeConfigFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

class ZrEnvironmentInProgramFolder : public ::testing::Test
{
protected:
    // Tests in the child share one folder and one process, so each starts without a product ini
    // and with the switch off.
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, so
        // TearDown must not rely on m_application or m_programDirectory.
        if (qgetenv(kChildSwitch).isEmpty())
            GTEST_SKIP() << "runs in the child of ZrEnvironment.LoadingRunsFromAPrivateProgramFolder";
        // Must come before applicationDirPath, which needs an application object. Only one may
        // exist at a time; the fixture object is destroyed after its test, which frees the place
        // for the next.
        m_application = std::make_unique<Application>();
        m_programDirectory = QCoreApplication::applicationDirPath();
        QFile::remove(productIni());
        SetResolveHostDisabled(false);
    }
    void TearDown() override { SetResolveHostDisabled(false); }

    QString productIni() const { return m_programDirectory + QStringLiteral("/CorvellaRoradi.ini"); }

    std::unique_ptr<Application> m_application;
    QString m_programDirectory;
};

// Bytes are Latin-1, not UTF-8: \xfc is ü, \xab and \xbb are the angle quotes. The text mixes in
// CRLF ends, a trailing comment, backslashes and keys in lower case to show that loading copes
// with them. ServerPort and ServerIP occur in two groups with different values, so reading from
// the wrong group would show up.
const QByteArray kFullConfiguration = "[Directories]\r\n"
                                      "Documents=server/3050:C:/Data/M\xfcller.fdb ; main database\r\n"
                                      "Files=files-host/3051:/srv/files.fdb\r\n"
                                      "AppData=\\\\server\\share\\data\r\n"
                                      "PluginPath=//server/plugins\r\n"
                                      "ImportPath=relative\\import\r\n"
                                      "helpfiles=/opt/help\r\n"
                                      "Forms=/opt/forms\r\n"
                                      "SearchIndex=/opt/index\r\n"
                                      "Templates=/opt/\xabtemplates\xbb\r\n"
                                      "[ThirdParty]\r\n"
                                      "GhostscriptBinPath=/usr/bin\r\n"
                                      "[FindEngine]\r\n"
                                      "ServerPort=8080\r\n"
                                      "ServerIP=10.0.0.1\r\n"
                                      "[Debug]\r\n"
                                      "sqlloggingenabled=on\r\n"
                                      "ResolveHostDisabled=yes\r\n"
                                      "[Backend]\r\n"
                                      "ServerPort=9090\r\n"
                                      "ServerIP=10.0.0.2\r\n"
                                      "[TextControlServer]\r\n"
                                      "ClientServerIP=10.0.0.3\r\n"
                                      "ClientServerPort=4001\r\n"
                                      "WorkerServerPort=4002\r\n"
                                      "[MailAgent]\r\n"
                                      "MaximumThreadsCount=4\r\n"
                                      "ExecutePop3Interval=60\r\n"
                                      "ExecuteSmtpInterval=30\r\n"
                                      "[HelpSystem]\r\n"
                                      "HelpSystemMiddlewareUrl=http://help/mw\r\n"
                                      "HelpSystemOnlineBaseUrl=http://help/online\r\n"
                                      "HelpSystemHelpFilesDir=/opt/helpfiles\r\n"
                                      "HelpSystemEnabled=1\r\n";

} // namespace

// Covers a relative file name given to the constructor, and reads the keys back through
// attribute().
TEST_F(ZrEnvironmentInProgramFolder, RelativeFileIsReadFromTheProgramFolderWithEveryKey)
{
    writeConfigFile(m_programDirectory + QStringLiteral("/Workstation.ini"), kFullConfiguration);
    // User name and password come from the product ini, not from the file named by the caller. The
    // literal is split after \xdf because the following e would otherwise count as another hex
    // digit.
    writeConfigFile(productIni(), "[Firebird]\r\nUserName=Gr\xfc\xdf" "er\r\nPassword=c2VjcmV0\r\n");
    // Moves the working directory elsewhere, so the relative name can only be found by looking in
    // the program folder.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));

    ZrEnvironment environment(ZrString(QStringLiteral("Workstation.ini")));

    EXPECT_EQ(environment.configFile(), m_programDirectory + QStringLiteral("/Workstation.ini"));
    EXPECT_TRUE(environment.isSqlLoggingEnabled());
    EXPECT_TRUE(GetResolveHostDisabled());
    // Some values are derived rather than read: from server/3050:C:/Data/Müller.fdb come the
    // server "server" and the service "3050", and the Firebird path is the program folder plus
    // /Firebird. User path and branch are empty because loading does not set them. Directory
    // values come back with forward slashes.
    struct Case
    {
        ZrEnvironmentInfo key;
        QString expected;
    } cases[] = {
        {eiMainDatabase, QString::fromUtf8("server/3050:C:/Data/Müller.fdb")},
        {eiFilesDatabase, "files-host/3051:/srv/files.fdb"},
        {eiAppDataPath, "//server/share/data"},
        {eiProgramPath, m_programDirectory},
        {eiUserPath, ""},
        {eiPluginPath, "//server/plugins"},
        {eiHelpPath, "/opt/help"},
        {eiFormsPath, "/opt/forms"},
        {eiSearchIndexPath, "/opt/index"},
        {eiTemplatesPath, QString::fromUtf8("/opt/«templates»")},
        {eiImportPath, "relative/import"},
        {eiDatabaseServer, "server"},
        {eiRemoteService, "3050"},
        {eiFindServerPort, "8080"},
        {eiFindServerServer, "10.0.0.1"},
        {eiConfigFile, m_programDirectory + "/Workstation.ini"},
        {eiDatabaseUserName, QString::fromUtf8("Grüßer")},
        {eiDatabasePassword, "c2VjcmV0"},
        {eiRoradiIni, productIni()},
        {eiFirebirdPath, m_programDirectory + "/Firebird"},
        {eiGhostscriptBinPath, "/usr/bin"},
        {eiBranchID, ""},
        {eiSqlLoggingEnabled, "true"},
        {eiBackendServer, "10.0.0.2"},
        {eiBackendPort, "9090"},
        {eiTextControlServerClientAddress, "10.0.0.3"},
        {eiTextControlServerClientPort, "4001"},
        {eiTextControlServerWorkerPort, "4002"},
        {eiMailAgentMaximumThreadCount, "4"},
        {eiMailAgentExecutePop3Interval, "60"},
        {eiMailAgentExecuteSmtpInterval, "30"},
        {eiHelpSystemMiddlewareUrl, "http://help/mw"},
        {eiHelpSystemOnlineBaseUrl, "http://help/online"},
        {eiHelpSystemHelpFilesDir, "/opt/helpfiles"},
        {eiHelpSystemEnabled, "1"},
    };
    for (const Case &c : cases) {
        // Starts with a wrong text, so a key without a value must actively clear the output and
        // not just return 0.
        ZrString value(QStringLiteral("stale"));
        EXPECT_EQ(environment.attribute(c.key, value), c.expected.isEmpty() ? 0 : 1) << int(c.key);
        EXPECT_EQ(value, c.expected) << int(c.key);
    }
    // The mobile agent has no group of its own in the ini; it answers with the [Backend] address
    // and port.
    EXPECT_EQ(environment.mobileAgentServer(), "10.0.0.2");
    EXPECT_EQ(environment.mobileAgentPort(), "9090");
}

// A second load does not merge with the first: keys absent from the new file become empty or
// false. Branch and user path are set by the program instead of the ini, so they survive.
TEST_F(ZrEnvironmentInProgramFolder, SecondLoadReplacesEveryKeyButKeepsBranchAndUserPath)
{
    const QString first = m_programDirectory + QStringLiteral("/first.ini");
    const QString second = m_programDirectory + QStringLiteral("/second.ini");
    writeConfigFile(first, kFullConfiguration);
    writeConfigFile(second, "[Directories]\nFiles=other/3050:/srv/other.fdb\nDocuments=C:\\Data\\main.fdb\n");
    writeConfigFile(productIni(), "[Firebird]\nUserName=admin\nPassword=stored\n");

    ZrEnvironment environment;
    ASSERT_TRUE(environment.setConfigFile(first));
    environment.setAttribute(eiBranchID, QStringLiteral("7"));
    environment.setAttribute(eiUserPath, QStringLiteral("/home/user"));
    // Removed between the two loads, so the admin and stored values of the first load would still
    // be visible if the second did not reset them.
    ASSERT_TRUE(QFile::remove(productIni()));
    ASSERT_TRUE(environment.setConfigFile(second));

    EXPECT_EQ(environment.filesDatabase(), "other/3050:/srv/other.fdb");
    // A bare path names no server.
    EXPECT_EQ(environment.mainDatabase(), "C:\\Data\\main.fdb");
    EXPECT_EQ(environment.databaseServer(), "");
    EXPECT_EQ(environment.remoteService(), "");
    EXPECT_EQ(environment.appDataPath(), "");
    EXPECT_EQ(environment.backendServer(), "");
    EXPECT_EQ(environment.helpSystemEnabled(), "");
    EXPECT_FALSE(environment.isSqlLoggingEnabled());
    EXPECT_FALSE(GetResolveHostDisabled());
    // A missing product ini is no failure: user and stored password become empty.
    EXPECT_EQ(environment.databaseUserName(), "");
    EXPECT_EQ(environment.databasePassword(), "");
    EXPECT_EQ(environment.branchID(), 7);
    EXPECT_EQ(environment.userPath(), "/home/user");
    EXPECT_EQ(environment.configFile(), second);
}

// The two switches read their text differently. SQL logging is on only for "on" in either case, so
// "1" leaves it off. Resolving is disabled by "yes" or "1", but not by "0", "false" in either
// case, or a missing key.
TEST_F(ZrEnvironmentInProgramFolder, DebugSwitchesFollowTheirTexts)
{
    struct Case
    {
        QByteArray content;
        bool sqlLogging;
        bool resolveDisabled;
    } cases[] = {
        {"[Debug]\nSqlLoggingEnabled=ON\nResolveHostDisabled=false\n", true, false},
        {"[Debug]\nsqlloggingenabled = on ; comment\nResolveHostDisabled=0\n", true, false},
        {"[Debug]\nSqlLoggingEnabled=1\nResolveHostDisabled=yes\n", false, true},
        {"[Debug]\nResolveHostDisabled=FALSE\n", false, false},
        {"[Debug]\nResolveHostDisabled=1\n", false, true},
        // The group header is found with exact case only.
        {"[debug]\nSqlLoggingEnabled=ON\nResolveHostDisabled=yes\n", false, false},
        {"", false, false},
    };
    const QString path = m_programDirectory + QStringLiteral("/debug.ini");
    for (const Case &c : cases) {
        writeConfigFile(path, c.content);
        // Presets the opposite of the expected result, so a load that leaves the shared switch
        // alone fails the case.
        SetResolveHostDisabled(!c.resolveDisabled);
        ZrEnvironment environment;
        ASSERT_TRUE(environment.setConfigFile(path)) << c.content.constData();
        EXPECT_EQ(environment.isSqlLoggingEnabled(), c.sqlLogging) << c.content.constData();
        EXPECT_EQ(GetResolveHostDisabled(), c.resolveDisabled) << c.content.constData();
    }
}

// Runs the fixture tests in a child process and reports its output if they fail. The filter names
// only the fixture, so the child does not reach this test and start another child.
TEST(ZrEnvironment, LoadingRunsFromAPrivateProgramFolder)
{
    Application application;
    const QString program = QCoreApplication::applicationFilePath();
    // Created beside the binary, so both are on the same file system, which a hard link requires.
    // The folder and the copy are deleted when this object goes out of scope.
    QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/environment-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("ZrCoreTests"));
    // A symbolic link would not do: Qt resolves it and would report the original folder as the
    // program folder. Where hard links are refused, a real copy gives the same result.
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(program, copy));
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildSwitch), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {QStringLiteral("--gtest_filter=ZrEnvironmentInProgramFolder.*")});
    // Waits up to two minutes; a child that never started also returns false here.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // Skipped tests also end with exit code 0, so the count proves that they really ran. It must
    // be raised or lowered with the number of tests in the fixture.
    EXPECT_TRUE(output.contains("[  PASSED  ] 3 tests")) << output.constData();
}

// Setting through a key may change the text: the path keys here turn backslashes into slashes,
// while database and Ghostscript values stay as given. The logging key stores a bool, so "on"
// reads back as "true" and "1" as "false", both with result 1 because the text is not empty.
TEST(ZrEnvironment, AttributesAreKeyedByFixedNumbers)
{
    ZrEnvironment environment;
    struct Case
    {
        // A plain int, so that numbers without an attribute (5, 36, -1) can be tried too; setting
        // them is ignored and reading them gives 0 and an empty text.
        int key;
        QString value;
        QString stored;
        int result;
    } cases[] = {
        {eiAppDataPath, "\\\\server\\share\\data", "//server/share/data", 1},
        {eiProgramPath, "C:\\Program", "C:/Program", 1},
        {eiUserPath, "a\\b/c", "a/b/c", 1},
        {eiImportPath, "\\import", "/import", 1},
        // Database and other keys keep their text.
        {eiMainDatabase, "server/3050:C:\\Data\\main.fdb", "server/3050:C:\\Data\\main.fdb", 1},
        {eiGhostscriptBinPath, "C:\\gs\\bin", "C:\\gs\\bin", 1},
        {eiHelpSystemEnabled, "", "", 0},
        {eiSqlLoggingEnabled, "on", "true", 1},
        {eiSqlLoggingEnabled, "1", "false", 1},
        {5, "ignored", "", 0},
        {36, "ignored", "", 0},
        {-1, "ignored", "", 0},
    };
    for (const Case &c : cases) {
        environment.setAttribute(ZrEnvironmentInfo(c.key), c.value);
        ZrString value(QStringLiteral("stale"));
        EXPECT_EQ(environment.attribute(ZrEnvironmentInfo(c.key), value), c.result) << c.key;
        EXPECT_EQ(value, c.stored) << c.key;
    }
}

// A copy holds its own values: changes made to the original afterwards do not reach it, so
// assigning it back restores the old state. Note that setEnvironment takes the text first and the
// key second, the reverse of setAttribute.
TEST(ZrEnvironment, ValueCopiesUndoChangesAndBranchIdIsANumber)
{
    ZrEnvironment environment;
    environment.setEnvironment(QStringLiteral("server/3050:main.fdb"), eiMainDatabase);
    environment.setEnvironment(QStringLiteral("ON"), eiSqlLoggingEnabled);
    const ZrEnvironment saved = environment;
    environment.setEnvironment(QStringLiteral("other/3050:other.fdb"), eiMainDatabase);
    environment.setEnvironment(QStringLiteral("off"), eiSqlLoggingEnabled);
    environment = saved;
    EXPECT_EQ(environment.mainDatabase(), "server/3050:main.fdb");
    EXPECT_TRUE(environment.isSqlLoggingEnabled());

    for (const auto &[text, number] : {std::pair<QString, int>{"12", 12}, {"x1", 0}, {"", 0}, {"-3", -3}}) {
        environment.setAttribute(eiBranchID, text);
        EXPECT_EQ(environment.branchID(), number) << text.toStdString();
        // branchID is overloaded on const: the non-const call gives a number, 0 for text such as
        // "x1", while the const call gives the stored text unchanged. The cast picks the second.
        EXPECT_EQ(static_cast<const ZrEnvironment &>(environment).branchID(), text);
    }
    EXPECT_EQ(ZrEnvironment::createObject(), nullptr);
    EXPECT_EQ(ZrEnvironment::desc(), &ZrEnvironment::g_desc);
}

// A failed load must leave the object and the shared switch as they were, both for a missing file
// and for a path that names a folder.
TEST(ZrEnvironment, MissingFileChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Set to true because false is also what a load without the key would produce, and a wrong
    // reset would go unnoticed.
    SetResolveHostDisabled(true);
    ZrEnvironment environment;
    environment.setAttribute(eiMainDatabase, QStringLiteral("kept/1:db"));
    EXPECT_FALSE(environment.setConfigFile(folder.filePath(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(environment.setConfigFile(folder.path()));
    EXPECT_EQ(environment.mainDatabase(), "kept/1:db");
    EXPECT_EQ(environment.configFile(), "");
    EXPECT_TRUE(GetResolveHostDisabled());
    SetResolveHostDisabled(false);

    // The constructor has no return value to report a failed load; the caller can tell by the
    // empty config file attribute. The object is given up through the interface with deleteObject,
    // not with delete.
    ZrIEnvironment *object = new ZrEnvironment(ZrString(folder.filePath(QStringLiteral("missing.ini"))));
    ZrString value;
    EXPECT_EQ(object->attribute(eiConfigFile, value), 0);
    object->deleteObject();
}
