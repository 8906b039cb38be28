/*
 * Tests the instsvc tool as a separate process, and checks what it did through the service
 * manager's own calls. The fixture gives each test a temporary platform root and an installation
 * folder, and stops leftover services afterwards. One test lays out a real Firebird folder and
 * takes a server through install, start, query, stop and removal. The other runs a table of
 * command lines and then two installs that must be turned down. The tests need Firebird on the
 * machine and a /proc file system.
 */
#include "ZrServiceManager.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace ZrServiceManager;

namespace {

// An exitCode of -1 stands for a program that did not start, ran too long or crashed, so a
// comparison with an expected code fails in those cases too.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The default environment is evaluated at each call, so a child gets the variables set at that
// moment, the fixture's included.
Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // Programs that read standard input, such as isql, wait for its end; closing the channel gives
    // it to them even when the input is empty.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        // After 60 seconds the program is killed and then waited for, so that no child outlives
        // the call. Its output is dropped.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Runs a command line the way the installer does: one text, split by Qt.
Result runCommandLine(const QString &commandLine)
{
    // Quotes keep a path with blanks together: "/x y/instsvc" remove -name "TEST", with the quotes
    // as shown, gives the program /x y/instsvc and three arguments. The text must hold at least
    // one word, since takeFirst needs an element.
    QStringList arguments = QProcess::splitCommand(commandLine);
    const QString program = arguments.takeFirst();
    return run(program, arguments);
}

// Port 0 lets the system choose one. The listener closes on return, which leaves the port for the
// Firebird server to bind; 0 reports that listening failed.
quint16 freePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool processRuns(uint32_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    // The state letter follows the program name, which stands in brackets and may itself hold
    // blanks or brackets, so the search is for the last one. In "12 (a) b) S 1" this finds 'S'. A
    // zombie (Z) or dead (X) process still has its entry but counts as ended.
    const char state = stat.at(stat.lastIndexOf(')') + 2);
    return state != 'Z' && state != 'X';
}

// Shared ground of the tests: a manager handle, a temporary folder and helpers that place the
// tool, write configurations and read services back. GoogleTest builds a new object for each test,
// so services and files do not carry over.
class InstsvcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_temp.setAutoRemove(true);
        m_environment = std::make_unique<ZrTest::ScopedEnvironment>(
            "ZR_PLATFORM_ROOT", QFile::encodeName(m_temp.filePath(QStringLiteral("platform"))));
        // A blank in the path, as in an installation under "Program Files".
        m_firebird = m_temp.filePath(QStringLiteral("Corvella Roradi/Firebird_3_0"));
        ASSERT_TRUE(QDir().mkpath(m_firebird));
        ASSERT_EQ(openManager(ManagerAllAccess, &m_manager), 0u);
    }

    // Every service the test registered is stopped, also when the test failed half way.
    void TearDown() override
    {
        // Rounds, because a service whose dependents still run refuses to stop.
        for (int round = 0; round < 3; ++round) {
            // Listed anew in each round, so services that stopped in an earlier round drop out and
            // those that refused get another try.
            QVector<ZrServiceEntry> services;
            enumerateServices(m_manager, Win32, Active, &services);
            for (const ZrServiceEntry &entry : services) {
                Handle service = 0;
                if (openService(m_manager, entry.serviceName, ServiceAllAccess, &service) != 0)
                    continue;
                ZrServiceStatus status;
                // Waits only when the stop was accepted. The limit lies 5 seconds above
                // stopKillDelayMs, and a failing status query ends the wait as well.
                if (controlService(service, ControlStop, &status) == 0) {
                    QElapsedTimer elapsed;
                    elapsed.start();
                    while (queryStatus(service, &status) == 0 && status.currentState != Stopped
                           && elapsed.elapsed() < stopKillDelayMs + 5000)
                        QThread::msleep(100);
                }
                closeHandle(service);
            }
        }
        closeHandle(m_manager);
    }

    QString tool(const QString &folder) const { return folder + QStringLiteral("/instsvc"); }

    // Uses a link rather than a copy, so the tool is called under a path inside folder; the tests
    // then expect it to serve that folder. ASSERT macros need a void function and end only this
    // helper, not the calling test.
    void placeTool(const QString &folder)
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::link(QString::fromUtf8(ZR_INSTSVC), tool(folder)));
    }

    // Binds to the loopback address and names the security database inside the temporary
    // installation, so the machine's own Firebird setup is not used.
    void writeConf(quint16 port)
    {
        QFile conf(m_firebird + QStringLiteral("/firebird.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                                  "ServerMode = Super\nDatabaseAccess = Full\nUdfAccess = None\n")
                       .arg(port)
                       .arg(m_firebird + QStringLiteral("/security3.fdb"))
                       .toLocal8Bit());
    }

    // The installation's Firebird folder as the server needs it: links to the client's files,
    // the character sets, a configuration and a security database with a SYSDBA password.
    void layOutFirebird(quint16 port)
    {
        // The steps build on each other: files and configuration first, then the empty security
        // database, then its tables, then the user.
        const QString home = QStringLiteral(ZR_FIREBIRD_HOME);
        ASSERT_TRUE(QFileInfo::exists(home + QStringLiteral("/firebird.msg"))) << home.toStdString();
        for (const char *name : {"plugins", "UDF", "firebird.msg", "plugins.conf"})
            ASSERT_TRUE(QFile::link(home + QLatin1Char('/') + QLatin1String(name), m_firebird + QLatin1Char('/') + QLatin1String(name)));
        // The character-set module is not found through a link: it is copied.
        ASSERT_TRUE(QDir().mkpath(m_firebird + QStringLiteral("/intl")));
        ASSERT_TRUE(QFile::copy(home + QStringLiteral("/intl/libfbintl.so"), m_firebird + QStringLiteral("/intl/libfbintl.so")));
        ASSERT_TRUE(QFile::link(home + QStringLiteral("/intl/fbintl.conf"), m_firebird + QStringLiteral("/intl/fbintl.conf")));
        QFile databases(m_firebird + QStringLiteral("/databases.conf"));
        ASSERT_TRUE(databases.open(QIODevice::WriteOnly));
        databases.close();
        writeConf(port);

        QString securitySql;
        // Searched for by name, because the folder below /usr/share/firebird can differ between
        // installations; the first match is used.
        QDirIterator it(QStringLiteral("/usr/share/firebird"), {QStringLiteral("security.sql")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (it.hasNext())
            securitySql = it.next();
        ASSERT_FALSE(securitySql.isEmpty());

        // No server runs yet, so isql gets a plain file path without a host and opens the database
        // itself. FIREBIRD points it to the new folder and the configuration written there.
        QProcessEnvironment embedded = QProcessEnvironment::systemEnvironment();
        embedded.insert(QStringLiteral("FIREBIRD"), m_firebird);
        embedded.insert(QStringLiteral("FIREBIRD_LOCK"), m_firebird + QStringLiteral("/lock"));
        embedded.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        embedded.insert(QStringLiteral("ISC_PASSWORD"), QString());
        const QString isql = QStringLiteral(ZR_FIREBIRD_ISQL);
        const QString security = m_firebird + QStringLiteral("/security3.fdb");
        // The -b option makes isql stop at the first error with a failing exit code; without it,
        // the checks on exitCode could pass over a failed statement.
        Result step = run(isql, {QStringLiteral("-q"), QStringLiteral("-b")}, embedded,
                          QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n").arg(security).toUtf8());
        ASSERT_EQ(step.exitCode, 0) << step.err.toStdString();
        step = run(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                          QStringLiteral("-i"), securitySql, security},
                   embedded);
        ASSERT_EQ(step.exitCode, 0) << step.err.toStdString();
        // Firebird stores users in the security database that firebird.conf names, so writeConf
        // and the script above must both have run. query later logs in with this same m_password.
        step = run(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security},
                   embedded, QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n").arg(m_password).toUtf8());
        ASSERT_EQ(step.exitCode, 0) << step.err.toStdString();
    }

    // Asks through TCP, so an answer proves that the server is listening and accepts the login.
    // m_firebird begins with a slash, which gives the address two slashes after the port and makes
    // the database path absolute.
    Result query(quint16 port)
    {
        QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
        client.insert(QStringLiteral("FIREBIRD"), m_firebird);
        // A lock folder apart from the one inside the server's installation.
        client.insert(QStringLiteral("FIREBIRD_LOCK"), m_temp.filePath(QStringLiteral("client-lock")));
        // Removed so that user and password come from the command line alone, whatever the test's
        // own environment holds.
        client.remove(QStringLiteral("ISC_USER"));
        client.remove(QStringLiteral("ISC_PASSWORD"));
        return run(QStringLiteral(ZR_FIREBIRD_ISQL),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    QStringLiteral("-password"), m_password,
                    QStringLiteral("inet://127.0.0.1:%1/%2/security3.fdb").arg(port).arg(m_firebird)},
                   client, "SELECT 'zr-' || 'answer' FROM rdb$database;\n");
    }

    // When the service cannot be opened, a default-built status comes back and code, if given,
    // receives the reason. Callers that care about the difference must pass code.
    ZrServiceStatus status(const QString &name, uint32_t *code = nullptr)
    {
        ZrServiceStatus result;
        Handle service = 0;
        const uint32_t opened = openService(m_manager, name, QueryStatus | QueryConfig, &service);
        if (code)
            *code = opened;
        if (opened == 0) {
            queryStatus(service, &result);
            closeHandle(service);
        }
        return result;
    }

    QString commandLine(const QString &name)
    {
        ZrServiceConfig config;
        Handle service = 0;
        if (openService(m_manager, name, QueryConfig, &service) == 0) {
            queryConfig(service, &config);
            closeHandle(service);
        }
        return config.binaryPathName;
    }

    // Members are destroyed in reverse order, so m_environment goes before m_temp removes the
    // folder its variable points to.
    QTemporaryDir m_temp;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_environment;
    QString m_firebird;
    QString m_password = QStringLiteral("zrTest4711");
    Handle m_manager = 0;
};

} // namespace

TEST_F(InstsvcTest, ServesTheInstallationsFirebirdFolderEndToEnd)
{
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    layOutFirebird(port);
    placeTool(m_firebird);
    const QString instsvc = tool(m_firebird);

    // With -g the guardian is registered as well. The instance name is appended to both service
    // names, and installing leaves the server stopped, as checked below.
    Result result = run(instsvc, {QStringLiteral("i"), QStringLiteral("-g"), QStringLiteral("-n"), QStringLiteral("TEST")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString server = QStringLiteral("FirebirdServerTEST");
    const QString guardian = QStringLiteral("FirebirdGuardianTEST");
    // The Parts check that the command line begins with the quoted server program of the folder.
    EXPECT_EQ(commandLine(server), QLatin1Char('"') + m_firebird + QStringLiteral("/firebird\""));
    EXPECT_EQ(commandLine(guardian), QLatin1Char('"') + m_firebird + QStringLiteral("/fbguard\""));
    EXPECT_EQ(status(server).currentState, Stopped);

    result = run(instsvc, {QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("TEST")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const ZrServiceStatus running = status(server);
    ASSERT_EQ(running.currentState, Running);
    EXPECT_EQ(status(guardian).currentState, Running);
    // The service runs a program from the installation folder, yet the process must turn out to be
    // the system's firebird. Both paths are resolved first, so links on either side do not matter.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(running.processId)).canonicalFilePath(),
              QFileInfo(QStringLiteral("/usr/sbin/firebird")).canonicalFilePath());

    QElapsedTimer elapsed;
    elapsed.start();
    Result answer;
    // A service in state Running need not accept connections yet, so the query is repeated every
    // 200 ms for up to 20 seconds. The last answer is kept for the checks and their messages.
    do {
        answer = query(port);
        if (answer.exitCode == 0)
            break;
        QThread::msleep(200);
    } while (elapsed.elapsed() < 20000);
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-answer"))) << answer.out.toStdString();

    result = run(instsvc, {QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("TEST")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(status(server).currentState, Stopped);
    EXPECT_EQ(status(guardian).currentState, Stopped);
    // The id was taken while the server ran. This shows that the process itself has ended, not
    // just that the manager reports Stopped.
    EXPECT_FALSE(processRuns(running.processId));
    EXPECT_NE(query(port).exitCode, 0);

    // Uses the long forms of command and option, and quotes the path because the folder name
    // contains a blank. One removal must take away both the server and the guardian.
    result = runCommandLine(QStringLiteral("\"%1\" remove -name \"TEST\"").arg(instsvc));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const QString &name : {server, guardian}) {
        uint32_t code = 0;
        status(name, &code);
        EXPECT_EQ(code, ZrWindowsError::ServiceDoesNotExist) << name.toStdString();
    }
    // Nothing is left to remove, so a second removal must fail with a message that begins with the
    // tool's name.
    result = run(instsvc, {QStringLiteral("r"), QStringLiteral("-n"), QStringLiteral("TEST")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("instsvc: "))) << result.err.toStdString();
}

TEST_F(InstsvcTest, CommandLinesAndFolderLayouts)
{
    // A fixed port will do, because no command in this test gets as far as starting a server.
    writeConf(3050);
    // The tool of an older server lies in its bin folder; the folder above is the server's.
    placeTool(m_firebird + QStringLiteral("/bin"));
    const QString instsvc = tool(m_firebird + QStringLiteral("/bin"));

    // The rows run in order against the same services, so their order matters: X is installed, "x"
    // must then collide with it because names ignore case, and X is stopped and removed last. Exit
    // code 2 marks a wrong command line, 1 a failed operation. Short command words such as "i",
    // "sto" and "r" are accepted too.
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString output; // on standard output for 0, on standard error otherwise
    } cases[] = {
        {{}, 2, QStringLiteral("usage")},
        {{QStringLiteral("frobnicate")}, 2, QStringLiteral("unknown command")},
        {{QStringLiteral("i"), QStringLiteral("-x")}, 2, QStringLiteral("unknown option")},
        {{QStringLiteral("i"), QStringLiteral("-n")}, 2, QStringLiteral("needs an instance name")},
        {{QStringLiteral("i"), QStringLiteral("-n"), QString()}, 2, QStringLiteral("empty")},
        {{QStringLiteral("i"), QStringLiteral("-n"), QStringLiteral("bad/name")}, 1, QStringLiteral("FirebirdServerbad/name")},
        {{QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("NONE")}, 1, QStringLiteral("not installed")},
        {{QStringLiteral("stop"), QStringLiteral("-n"), QStringLiteral("NONE")}, 1, QStringLiteral("no service of the instance NONE")},
        {{QStringLiteral("install"), QStringLiteral("-name"), QStringLiteral("X")}, 0, QStringLiteral("successfully created")},
        {{QStringLiteral("i"), QStringLiteral("-n"), QStringLiteral("x")}, 1, QStringLiteral("exists already")},
        {{QStringLiteral("sto"), QStringLiteral("-n"), QStringLiteral("X")}, 0, QString()},
        {{QStringLiteral("r"), QStringLiteral("-n"), QStringLiteral("X")}, 0, QStringLiteral("successfully deleted")},
    };
    for (const Case &c : cases) {
        const Result result = run(instsvc, c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? result.out : result.err).contains(c.output))
            << c.arguments.join(QLatin1Char(' ')).toStdString() << ": " << result.out.toStdString() << result.err.toStdString();
        // Checked here, while X is still installed, because a later row removes it. The size test
        // comes first, as the first row has no arguments and arguments[0] would be out of range.
        if (c.arguments.size() == 3 && c.arguments[0] == QStringLiteral("install")) {
            EXPECT_EQ(commandLine(QStringLiteral("FirebirdServerX")), QLatin1Char('"') + m_firebird + QStringLiteral("/firebird\""));
            EXPECT_EQ(status(QStringLiteral("FirebirdGuardianX")).currentState, 0u); // no guardian without -g
        }
    }

    // A file of another program in the launcher's place is never overwritten.
    QFile foreign(m_firebird + QStringLiteral("/firebird"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
    foreign.write("not ours\n");
    foreign.close();
    // Y has not been used before, so the refusal can only come from the foreign file and not from
    // an existing service.
    Result result = run(instsvc, {QStringLiteral("i"), QStringLiteral("-n"), QStringLiteral("Y")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("was not written by instsvc"))) << result.err.toStdString();

    // Without a firebird.conf beside it or above it, the tool has no installation to serve.
    const QString elsewhere = m_temp.filePath(QStringLiteral("elsewhere"));
    // The folder above this one is the temporary root. The only firebird.conf lies deeper, in
    // m_firebird, so neither place the tool looks in has one.
    placeTool(elsewhere);
    result = run(tool(elsewhere), {QStringLiteral("i"), QStringLiteral("-n"), QStringLiteral("Z")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("no firebird.conf"))) << result.err.toStdString();
}
