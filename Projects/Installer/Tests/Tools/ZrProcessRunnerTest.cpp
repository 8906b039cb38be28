/*
 * Runs short shell commands through startProcessAndWait and compares output, exit code, exit
 * status and error with how the child ended. The wait has to finish for a normal exit, a crash and
 * a program that cannot be started, and the calling thread's events are handled meanwhile.
 */
#include "ZrProcessRunner.h"

#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <csignal>

TEST(ZrProcessRunner, ChildrenEndAsTheyDid)
{
    ZrToolsTest::application();
    struct Case
    {
        const char *name;
        QString program;
        // Arguments go over as a list, not as one command line. In "blanks" the second sh becomes
        // $0, and the blank inside "one two" and the empty argument must survive, which prints
        // "one two||three|".
        QStringList arguments;
        QByteArray out;
        QByteArray err;
        int exitCode;
        QProcess::ExitStatus exitStatus;
        std::optional<QProcess::ProcessError> error;
    } cases[] = {
        {"silent", "sh", {"-c", "exit 0"}, "", "", 0, QProcess::NormalExit, std::nullopt},
        {"both channels", "sh", {"-c", "printf out1; printf err1 >&2; sleep 0.1; printf out2; printf err2 >&2"},
         "out1out2", "err1err2", 0, QProcess::NormalExit, std::nullopt},
        {"exit 3", "sh", {"-c", "exit 3"}, "", "", 3, QProcess::NormalExit, std::nullopt},
        {"blanks", "sh", {"-c", "printf '%s|' \"$@\"", "sh", "one two", "", "three"}, "one two||three|", "", 0,
         QProcess::NormalExit, std::nullopt},
        {"missing", "/nonexistent/program", {}, "", "", 0, QProcess::NormalExit, QProcess::FailedToStart},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const executeProcessResult result = startProcessAndWait(c.program, c.arguments);
        // QProcess sends no finished signal when a start fails, so the "missing" case returns in
        // time if the error itself ends the wait.
        EXPECT_LT(timer.elapsed(), 10000) << c.name;
        // Output is compared joined, since the number of chunks depends on timing: "out1" and
        // "out2" are written 0.1 s apart.
        EXPECT_EQ(result.stdOut.join(), c.out) << c.name;
        EXPECT_EQ(result.stdErr.join(), c.err) << c.name;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
        // A failed start leaves both lists without a single chunk, unlike a silent child, which
        // leaves one empty chunk in each.
        if (c.error == QProcess::FailedToStart) {
            EXPECT_TRUE(result.stdOut.isEmpty()) << c.name;
            EXPECT_TRUE(result.stdErr.isEmpty()) << c.name;
        } else if (!c.error && c.out.isEmpty()) {
            // The rest read at the end is a chunk of its own, also when empty.
            EXPECT_EQ(result.stdOut, QByteArrayList{QByteArray()}) << c.name;
            EXPECT_EQ(result.stdErr, QByteArrayList{QByteArray()}) << c.name;
        }
    }
}

TEST(ZrProcessRunner, ACrashEndsTheWaitWithTheCrashError)
{
    ZrToolsTest::application();
    // $$ is the shell's own process id, so the started process itself dies from the signal instead
    // of returning an exit code for a dead child.
    const executeProcessResult result = startProcessAndWait("sh", {"-c", "kill -SEGV $$"});
    EXPECT_EQ(result.error, QProcess::Crashed);
    // The finished report is recorded only when the loop handled it too.
    if (result.exitStatus == QProcess::CrashExit)
        EXPECT_EQ(result.exitCode, SIGSEGV);
    else
        EXPECT_EQ(result.exitCode, 0);
}

TEST(ZrProcessRunner, TheThreadHandlesItsEventsWhileWaiting)
{
    ZrToolsTest::application();
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    // The child sleeps 500 ms and the timer is due after 20 ms, so it fires during the wait if the
    // thread's event loop runs.
    const executeProcessResult result = startProcessAndWait("sleep", {"0.5"});
    EXPECT_TRUE(fired);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ZrProcessRunner, AddedVariablesReachTheChild)
{
    ZrToolsTest::application();
    QProcessEnvironment added;
    added.insert("ISC_USER", "SYSDBA");
    added.insert("ISC_PASSWORD", "s3cret");
    // ${HOME:+home} prints "home" if HOME is set and not empty. It shows that the added variables
    // extend the inherited environment and do not replace it.
    const executeProcessResult result =
        startProcessAndWait("sh", {"-c", "printf '%s/%s/%s' \"$ISC_USER\" \"$ISC_PASSWORD\" \"${HOME:+home}\""}, added);
    EXPECT_EQ(result.stdOut.join(), "SYSDBA/s3cret/home");
}
