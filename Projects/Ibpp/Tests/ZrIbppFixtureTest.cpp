// The throw-away server of the tests: the script starts and stops it, and CTest's fixture stops
// it also after a failing test.
#include "ZrIbppTestSupport.h"
#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

using namespace ZrIbppTest;

namespace {

// ZR_SOURCE_DIR comes from the build as a macro, so the script is found from whatever folder the
// test is started in.
const QString kScript = QString::fromUtf8(ZR_SOURCE_DIR) + QStringLiteral("/scripts/test-firebird-server.sh");

// Runs a program to its end and hands back its exit code, with -1 standing for a crash, so a
// caller that expects 0 fails on both.
int run(const QString &program, const QStringList &arguments, QString *output, const QString &folder = QString())
{
    QProcess process;
    // Messages on standard error land in the same text as the normal output, and the assertions
    // print that text when a step fails.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Three minutes instead of Qt's default of 30 seconds, as starting a server or a whole ctest
    // run can take longer than that.
    process.waitForFinished(180000);
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool processRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. The check for
    // a positive pid matters: kill() takes 0 and negative numbers as process groups, so the 0 of a
    // missing pid file would count as a running process.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

qint64 readPid(const QString &file)
{
    QFile pidFile(file);
    // A missing file or text that is no number gives 0, which processRuns() reports as not
    // running.
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

} // namespace

TEST(ZrIbppFixture, ScriptStartsAnsweringServerAndStopsIt)
{
    QTemporaryDir folder;
    const QString dir = folder.filePath(QStringLiteral("server"));
    QString output;
    ASSERT_EQ(run(kScript, {QStringLiteral("start"), dir}, &output), 0) << qPrintable(output);
    const qint64 pid = readPid(dir + QStringLiteral("/server.pid"));
    ASSERT_TRUE(processRuns(pid));

    // Names the server.conf in the script's folder and has to be set before firebirdServer() looks
    // for a server, so that the test talks to the one it has just started.
    ZrTest::ScopedEnvironment file("ZR_TEST_FIREBIRD_SERVER", (dir + QStringLiteral("/server.conf")).toUtf8());
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    EXPECT_EQ(server.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.user, QStringLiteral("SYSDBA"));
    EXPECT_GE(server.password.size(), 16);
    // Its own security database knows the generated password.
    const std::string security = (dir + QStringLiteral("/security3.fdb")).toStdString();
    {
        // The handle lives in a block of its own, so it is gone before the script is asked to stop
        // the server.
        IBPP::Database database =
            IBPP::DatabaseFactory(server.hostAndPort().toStdString(), security, "SYSDBA", server.password.toStdString());
        database->Connect();
        EXPECT_TRUE(database->Connected());
    }

    ASSERT_EQ(run(kScript, {QStringLiteral("stop"), dir}, &output), 0) << qPrintable(output);
    // Checked at once and without a retry: the stop command must not return before the process has
    // ended.
    EXPECT_FALSE(processRuns(pid));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/server.conf")));
    // Same host, file and password as in the connection that worked above, so what has changed
    // since is the stopped server.
    IBPP::Database database =
        IBPP::DatabaseFactory(server.hostAndPort().toStdString(), security, "SYSDBA", server.password.toStdString());
    EXPECT_THROW(database->Connect(), IBPP::SQLException);
}

// Writes a small CMake project with three tests, start, failing and stop, tied together by a
// fixture, and runs ctest on it as a separate process.
TEST(ZrIbppFixture, CtestStopsTheServerAfterAFailingTest)
{
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("project"));
    const QString serverDir = folder.filePath(QStringLiteral("server"));
    // The pid is copied out of the server's folder while the server runs, so it can still be read
    // after the stop.
    const QString seenPid = folder.filePath(QStringLiteral("seen.pid"));
    QDir().mkpath(project);
    QFile lists(project + QStringLiteral("/CMakeLists.txt"));
    ASSERT_TRUE(lists.open(QIODevice::WriteOnly));
    // %1 is the script, %2 the server's folder and %3 the copy of the pid. The failing test copies
    // the pid first and then exits with 1, which proves that it ran between start and stop.
    lists.write(QStringLiteral(
                    "cmake_minimum_required(VERSION 3.25)\n"
                    "project(FixtureCheck NONE)\n"
                    "enable_testing()\n"
                    "add_test(NAME start COMMAND %1 start %2)\n"
                    "set_tests_properties(start PROPERTIES FIXTURES_SETUP Server)\n"
                    "add_test(NAME failing COMMAND sh -c \"cp %2/server.pid %3; exit 1\")\n"
                    "set_tests_properties(failing PROPERTIES FIXTURES_REQUIRED Server)\n"
                    "add_test(NAME stop COMMAND %1 stop %2)\n"
                    "set_tests_properties(stop PROPERTIES FIXTURES_CLEANUP Server)\n")
                    .arg(kScript, serverDir, seenPid)
                    .toUtf8());
    // Closing writes out what is still buffered; cmake reads the file from another process.
    lists.close();
    QString output;
    ASSERT_EQ(run(QStringLiteral("cmake"), {QStringLiteral("-S"), project, QStringLiteral("-B"), project + "/build"},
                  &output),
              0)
        << qPrintable(output);
    // Only the failing test is asked for; the fixture brings start and stop.
    EXPECT_NE(run(QStringLiteral("ctest"), {QStringLiteral("-R"), QStringLiteral("failing")}, &output,
                  project + "/build"),
              0);
    // A non-zero exit code alone could also come from ctest itself, so the output must name the
    // test as well.
    EXPECT_TRUE(output.contains(QStringLiteral("failing"))) << qPrintable(output);
    const qint64 pid = readPid(seenPid);
    // Needed before the last check: with no pid, readPid() gives 0 and processRuns(0) is false, so
    // the test would pass without a server ever having been started.
    ASSERT_GT(pid, 0) << "the failing test did not see a running server\n" << qPrintable(output);
    EXPECT_FALSE(processRuns(pid)) << qPrintable(output);
}
