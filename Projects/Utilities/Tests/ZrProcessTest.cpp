/*
 * Starts, stops and observes real child processes through ZrProcess, and also contains the code
 * those children run. The parent passes a role and a report path; the child finds them on its
 * command line, prepares its signals, appends its process id to the report and then exits or waits
 * to be killed. The report line is the sign that the child is ready, so tests wait for it before
 * they send signals. The last test follows the log output and has to put back the process-wide
 * logging state it changes.
 */
#include "ZrProcess.h"

#include "ZrChildRole.h"
#include "ZrLogger.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <log4cpp/Category.hh>
#include <log4cpp/Priority.hh>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Linux shows each open descriptor as a link under /proc. The result is empty if the process or
// the descriptor does not exist.
QString descriptorTarget(qint64 pid, int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

class ZrProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // QSignalSpy can record arguments of these types only once they are registered.
        qRegisterMetaType<QProcess::ExitStatus>();
        qRegisterMetaType<QProcess::ProcessError>();
    }

    QString report() const { return m_dir.filePath(QStringLiteral("report")); }

    ZrChildRole::Application m_application;
    QTemporaryDir m_dir;
};

} // namespace

// The child half of the process and watcher tests; skips unless started by one of them.
TEST(ZrChildRole, PlaysTheRoleOnItsCommandLine)
{
    // The kernel lists the arguments here separated by zero bytes, so the role can be read without
    // access to main().
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    QStringList arguments;
    for (const QByteArray &argument : commandLine.readAll().split('\0'))
        arguments << QFile::decodeName(argument);
    const int at = arguments.indexOf(ZrChildRole::kRoleSwitch);
    // In a normal test run the switch is absent and the test is skipped. Both the role and the
    // report path must follow it.
    if (at < 0 || at + 2 >= arguments.size())
        GTEST_SKIP() << "runs only as the child of a process or watcher test";
    const QString role = arguments.at(at + 1);
    // A child whose parent died before stopping it does not stay behind.
    ::alarm(300);
    // Has to come before the report is written, because the parent sends SIGTERM as soon as it
    // sees the line.
    if (role == QLatin1String("ignore-term"))
        ::signal(SIGTERM, SIG_IGN);
    // The descriptor is left open on purpose, so the file stays held for as long as the child
    // lives. value() gives an empty name if the argument is missing, and the open then fails.
    if (role == QLatin1String("hold")
        && ::open(QFile::encodeName(arguments.value(at + 3)).constData(), O_RDONLY) < 0)
        ::_exit(2);
    const QByteArray line = QByteArray::number(qint64(::getpid())) + '\n';
    // Opened for appending and written in one call, so several children can add lines to the same
    // report.
    const int report = ::open(QFile::encodeName(arguments.at(at + 2)).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
    // _exit() ends the child at once, without the cleanup of the test program. The codes 2 and 3
    // tell the two failures apart.
    if (report < 0 || ::write(report, line.constData(), size_t(line.size())) != line.size())
        ::_exit(3);
    ::close(report);
    if (role == QLatin1String("exit"))
        ::_exit(ZrChildRole::kExitCode);
    // pause() returns after a handled signal, so the loop keeps the child alive until a signal
    // ends it.
    for (;;)
        ::pause();
}

TEST_F(ZrProcessTest, StartedCarriesThePidAndTerminateStopsTheChild)
{
    ZrProcess process;
    QSignalSpy started(&process, &ZrProcess::started);
    const QStringList arguments = ZrChildRole::arguments(QStringLiteral("run"), report());
    process.start(ZrChildRole::program(), arguments, QIODevice::ReadOnly);
    ASSERT_TRUE(started.wait(30000));
    const qint64 pid = process.getProcessId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 1));
    EXPECT_EQ(ZrChildRole::reportedPids(report()).first(), pid);
    EXPECT_EQ(process.getState(), QProcess::Running);
    // State 2 is QProcess::Running. Program and arguments are filled in by one arg() call, so a
    // percent sign in a path is not taken for a marker.
    EXPECT_EQ(
        process.toString(),
        QStringLiteral("Process {State: 2, Pid: %1, WorkingDir: , Program: %2, Arguments: [%3]}")
            .arg(pid)
            .arg(ZrChildRole::program(), arguments.join(QStringLiteral(", "))));

    // Nothing reads the child's output, so it goes nowhere instead of into a buffer.
    EXPECT_EQ(descriptorTarget(pid, 1), QStringLiteral("/dev/null"));
    EXPECT_EQ(descriptorTarget(pid, 2), QStringLiteral("/dev/null"));

    // A second start throws and must leave the running child alone: same state, same process, and
    // still one report.
    try {
        process.start(ZrChildRole::program(), arguments, QIODevice::ReadOnly);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Cannot start a process that has already been started");
    }
    EXPECT_EQ(process.getState(), QProcess::Running);
    EXPECT_TRUE(ZrChildRole::processExists(pid));
    EXPECT_EQ(ZrChildRole::reportedPids(report()).size(), 1);

    EXPECT_TRUE(process.stopWaiting(30000, 30000));
    EXPECT_EQ(process.getState(), QProcess::NotRunning);
    // QProcess counts an end by signal as a crash, even when the stop was requested.
    EXPECT_EQ(process.getExitStatus(), QProcess::CrashExit) << "ended by SIGTERM";
    EXPECT_FALSE(ZrChildRole::processExists(pid));
    EXPECT_EQ(started.count(), 1);
}

TEST_F(ZrProcessTest, ChildIgnoringTerminateIsKilledAfterTheTerminateWait)
{
    ZrProcess process;
    process.start(ZrChildRole::program(),
                  ZrChildRole::arguments(QStringLiteral("ignore-term"), report()),
                  QIODevice::ReadOnly);
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 1))
        << "the child ignores SIGTERM from here on";
    const qint64 pid = ZrChildRole::reportedPids(report()).first();

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(process.stopWaiting(200, 30000));
    // The child ignores SIGTERM, so the full 200 ms must pass before it is killed. The second
    // limit applies to the wait after the kill.
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(process.getState(), QProcess::NotRunning);
    EXPECT_EQ(process.getExitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(ZrChildRole::processExists(pid));
}

TEST_F(ZrProcessTest, ChildThatExitsReportsItsCodeAndMissingProgramFailsToStart)
{
    ZrProcess process;
    QSignalSpy finished(&process, &ZrProcess::finished);
    process.start(ZrChildRole::program(), ZrChildRole::arguments(QStringLiteral("exit"), report()),
                  QIODevice::ReadOnly);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.first().at(0).toInt(), ZrChildRole::kExitCode);
    // A child that exits by itself ends normally, whatever its code is.
    EXPECT_EQ(finished.first().at(1).value<QProcess::ExitStatus>(), QProcess::NormalExit);
    EXPECT_EQ(process.getExitCode(), ZrChildRole::kExitCode);

    ZrProcess missing;
    QSignalSpy started(&missing, &ZrProcess::started);
    QSignalSpy errors(&missing, &ZrProcess::errorOccurred);
    missing.start(m_dir.filePath(QStringLiteral("no-such-program")), {}, QIODevice::ReadOnly);
    // The error may already be reported during start(), before wait() could notice it, so the
    // count is looked at first.
    ASSERT_TRUE(errors.count() > 0 || errors.wait(30000));
    EXPECT_EQ(errors.first().at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(missing.getProcessId(), 0);
    EXPECT_EQ(missing.getState(), QProcess::NotRunning);
}

TEST_F(ZrProcessTest, StopWaitingLogsOnlyWhenThereIsAChildToStop)
{
    // The category is shared by the whole process, so its priority and additivity are saved here
    // and restored at the end.
    log4cpp::Category &category = log4cpp::Category::getInstance("ZrUtilities.ZrProcess");
    const log4cpp::Priority::Value previousPriority = category.getPriority();
    const bool previousAdditivity = category.getAdditivity();
    const QString logFile = m_dir.filePath(QStringLiteral("debug.log"));
    QFile properties(m_dir.filePath(QStringLiteral("log.properties")));
    ASSERT_TRUE(properties.open(QIODevice::WriteOnly));
    // Sends Debug lines to a file in the temporary directory. With additivity off they do not
    // reach the parent category's appenders.
    properties.write("log4cpp.category.ZrUtilities.ZrProcess=DEBUG, file\n"
                     "log4cpp.additivity.ZrUtilities.ZrProcess=false\n"
                     "log4cpp.appender.file=FileAppender\n"
                     "log4cpp.appender.file.fileName="
                     + QFile::encodeName(logFile) + "\nlog4cpp.appender.file.layout=BasicLayout\n");
    // Closing writes out the buffered text, which has to be on disk before the logger is set up
    // from this directory.
    properties.close();
    ZrLogger::initialize(m_dir.path());
    const QtMessageHandler previousHandler
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Reads the file anew on each call and answers an empty string if it cannot be opened.
    const auto logged = [&] {
        QFile file(logFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    ZrProcess process;
    EXPECT_TRUE(process.stopWaiting(30000, 30000)) << "never started";
    EXPECT_EQ(logged(), QString());

    process.start(ZrChildRole::program(), ZrChildRole::arguments(QStringLiteral("exit"), report()),
                  QIODevice::ReadOnly);
    ASSERT_TRUE(process.waitForFinished(30000));
    // The run itself may have logged something, so the stop is measured against this state and not
    // against an empty log.
    const QString afterRun = logged();
    EXPECT_TRUE(process.stopWaiting(30000, 30000)) << "already finished";
    EXPECT_EQ(logged(), afterRun);

    // The configuration does log Debug lines: a running child's stop writes one.
    process.start(ZrChildRole::program(), ZrChildRole::arguments(QStringLiteral("run"), report()),
                  QIODevice::ReadOnly);
    // Waits for two lines because the child with the "exit" role has already written the first.
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 2));
    EXPECT_TRUE(process.stopWaiting(30000, 30000));
    // The text shows state 2, so the line describes the process while it was still running.
    EXPECT_TRUE(logged().contains(
        QStringLiteral("Stopping process using terminate, Guard: Process {State: 2")))
        << logged().toStdString();

    qInstallMessageHandler(previousHandler);
    // Detaches the file appender, so later tests do not log into this test's temporary directory.
    category.removeAllAppenders();
    category.setAdditivity(previousAdditivity);
    category.setPriority(previousPriority);
}
