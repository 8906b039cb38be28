/*
 * Lets a guard start, restart and stop real child processes. The children play a role given on
 * their command line and append their process id to a report file, so the number of lines counts
 * the starts and their order gives the ids. The guard owns its process as a QObject child, which
 * lets the tests see through findChildren() when it has been released. After a child ends the
 * guard waits for the respawn delay and starts the program again, unless stopWaiting() comes
 * first.
 */
#include "ZrProcessGuard.h"

#include "ZrChildRole.h"
#include "ZrProcess.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ZrProcessGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Shared by all children of one test. The file does not exist until the first child has
    // written its line.
    QString report() const { return m_dir.filePath(QStringLiteral("report")); }

    ZrChildRole::Application m_application;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrProcessGuardTest, RespawnDelayNeverFallsBelowTenSeconds)
{
    struct Case
    {
        // The value passed to the setter, in milliseconds. Anything below 10000, negative values
        // included, is answered as 10000, and toString() shows that raised value as well.
        int stored;
        int effective;
    } cases[] = {{0, 10000}, {500, 10000}, {10000, 10000}, {15000, 15000}, {-1, 10000}};
    for (const Case &c : cases) {
        ZrProcessGuard guard;
        guard.setProgram(QStringLiteral("/bin/program"));
        guard.setArguments({QStringLiteral("a"), QStringLiteral("b c")});
        guard.setRespawnDelay(c.stored);
        EXPECT_EQ(guard.getRespawnDelay(), c.effective) << c.stored;
        EXPECT_EQ(
            guard.toString(),
            QStringLiteral(
                "ZrProcessGuard {RespawnDelay: %1, Program: /bin/program, Arguments: [a, b c]}")
                .arg(c.effective))
            << c.stored;
    }
}

TEST_F(ZrProcessGuardTest, StartRefusesAMissingProgramAndStopWithoutProcessSucceeds)
{
    ZrProcessGuard guard;
    EXPECT_TRUE(guard.stopWaiting());
    EXPECT_FALSE(guard.start()) << "empty program";
    guard.setProgram(m_dir.filePath(QStringLiteral("no-such-program")));
    EXPECT_FALSE(guard.start());
    // A refused start must not leave a process object behind.
    EXPECT_TRUE(guard.findChildren<ZrProcess *>().isEmpty());
    EXPECT_TRUE(guard.stopWaiting());
}

TEST_F(ZrProcessGuardTest, FinishedChildRestartsAfterTheDelayAndStopWaitingCancelsAPendingRestart)
{
    ZrProcessGuard guard;
    guard.setProgram(ZrChildRole::program());
    guard.setArguments(ZrChildRole::arguments(QStringLiteral("exit"), report()));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(guard.start());
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 1));
    // The limit of 60 seconds leaves ample room beyond the delay, which is at least 10 seconds.
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 2, 60000))
        << "restarted after the respawn delay";
    // The coarse timer may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 9500);

    // The second child has exited too once the guard has released it; a restart is now pending.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ZrProcess *> processes = guard.findChildren<ZrProcess *>();
            return processes.isEmpty();
        },
        30000));
    EXPECT_TRUE(guard.stopWaiting());
    // Watches for the full delay plus five seconds, long enough for a restart that was not
    // cancelled to show up as a third report.
    EXPECT_FALSE(ZrChildRole::waitForReports(report(), 3, guard.getRespawnDelay() + 5000))
        << "a stopped guard started its program again";
    EXPECT_TRUE(guard.findChildren<ZrProcess *>().isEmpty());
}

TEST_F(ZrProcessGuardTest, StartWhileAChildRunsStopsItFirst)
{
    // Declared outside the block because the id is checked again after the guard has been
    // destroyed.
    qint64 second = 0;
    {
        ZrProcessGuard guard;
        guard.setProgram(ZrChildRole::program());
        guard.setArguments(ZrChildRole::arguments(QStringLiteral("run"), report()));
        ASSERT_TRUE(guard.start());
        ASSERT_TRUE(ZrChildRole::waitForReports(report(), 1));
        const qint64 first = ZrChildRole::reportedPids(report()).at(0);

        ASSERT_TRUE(guard.start());
        // Checked right after start() returns, without waiting, so the first child has to be gone
        // by then.
        EXPECT_FALSE(ZrChildRole::processExists(first))
            << "stopped and reaped before the new start";
        ASSERT_TRUE(ZrChildRole::waitForReports(report(), 2));
        second = ZrChildRole::reportedPids(report()).at(1);
        EXPECT_NE(second, first);
        EXPECT_TRUE(ZrChildRole::processExists(second));
        // The guard starts its children in read mode; their output still goes nowhere.
        EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/1").arg(second)),
                  QStringLiteral("/dev/null"));
        EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/2").arg(second)),
                  QStringLiteral("/dev/null"));
    }
    EXPECT_FALSE(ZrChildRole::processExists(second)) << "the guard's destructor stops its child";
}

TEST_F(ZrProcessGuardTest, ChildKilledFromOutsideIsReleasedWithoutStoppingItAgain)
{
    // Static because the handler below must be a plain function pointer, and a lambda converts to
    // one only without captures. It is cleared since it outlives a single run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg)
                warnings << message;
        });
    ZrProcessGuard guard;
    guard.setProgram(ZrChildRole::program());
    guard.setArguments(ZrChildRole::arguments(QStringLiteral("run"), report()));
    ASSERT_TRUE(guard.start());
    ASSERT_TRUE(ZrChildRole::waitForReports(report(), 1));
    // Kills the child behind the guard's back, so the guard learns of the end only through its
    // process object.
    ASSERT_EQ(::kill(pid_t(ZrChildRole::reportedPids(report()).at(0)), SIGKILL), 0);

    // QProcess reports the crash while its state is still Running; the child is reaped by then,
    // so there is nothing to terminate, kill or wait for.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return guard.findChildren<ZrProcess *>().isEmpty(); }, 30000));
    // The earlier handler is restored before the checks. The wait above uses EXPECT and not
    // ASSERT, so this line is reached even when it times out.
    qInstallMessageHandler(previous);
    for (const QString &warning : qAsConst(warnings)) {
        EXPECT_FALSE(warning.contains(QLatin1String("Stopping process"))
                     || warning.contains(QLatin1String("Failed to stop")))
            << warning.toStdString();
    }
}
