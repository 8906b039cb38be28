// The updater's chain and its signals, with a stand-in tool that acts on the script's name:
// "fail" in it exits 1, "slow" sleeps first, "crash" kills itself.

#include "ZrConcurrentSqlScriptUpdaterDebugLog.h"
#include "ZrTestSupport.h"
#include "ZrScriptTestSupport.h"

#include <QElapsedTimer>

#include <memory>

#include <gtest/gtest.h>

namespace {

using ZrScriptTest::readFile;
using ZrScriptTest::runUpdater;
using ZrScriptTest::SignalLog;

// Runs the updater against a shell script in place of the real tool and compares the exact order
// of its signals, recorded by a SignalLog, with the expected one. The log is attached before the
// start, so that startedUpdating is caught too. The script files handed over choose by their names
// both the version reported and what the tool does. The tool appends each name to a file called
// ran, which tells independently of the signals what was launched and in which order. The last
// test starts no tool: it emits the updater's signals by hand and checks the text that the debug
// log writes.
class ScriptUpdater : public ZrScriptTest::ApplicationTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_tool = m_folder.filePath(QStringLiteral("isql-stand-in"));
        // The script path is taken from the second argument. Its name goes into ran before the
        // case statement acts, so a script that fails or crashes is still recorded. A name without
        // a keyword falls through to exit 0, as a slow one does after its sleep.
        ASSERT_TRUE(ZrScriptTest::writeTool(m_tool, "d=$(dirname \"$0\")\n"
                                                    "printf '%s\\n' \"$(basename \"$2\")\" >> \"$d/ran\"\n"
                                                    "case \"$2\" in\n"
                                                    "*fail*) printf 'Statement failed\\n' >&2; exit 1;;\n"
                                                    "*slow*) sleep 0.7;;\n"
                                                    "*crash*) kill -KILL $$;;\n"
                                                    "esac\n"
                                                    "exit 0\n"));
    }

    // Script files named upd_e0704<nn><suffix>.sql for the build numbers (7.4.0.nn).
    QList<ZrSqlScriptFile> scripts(const QList<QPair<int, const char *>> &builds)
    {
        QList<ZrSqlScriptFile> result;
        for (const auto &build : builds) {
            // The build number is padded to two digits: {2, "_fail"} gives upd_e07040002_fail.sql,
            // which the signals report as 7.4.2. The suffix steers the tool and does not show up
            // in the version.
            const QString path = m_folder.filePath(
                QStringLiteral("upd_e070400%1%2.sql").arg(build.first, 2, 10, QLatin1Char('0')).arg(build.second));
            EXPECT_TRUE(ZrScriptTest::writeFile(path, "COMMIT;\n"));
            result << ZrSqlScriptFile(path);
        }
        return result;
    }

    // The names come in launch order, one per line. SkipEmptyParts drops the empty piece behind
    // the last line end, which would otherwise make two launched scripts count as three.
    QStringList ran() const
    {
        return QString::fromLocal8Bit(readFile(m_folder.filePath(QStringLiteral("ran"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_folder;
    QString m_tool;
};

TEST_F(ScriptUpdater, RunsTheScriptsInListOrderAndReportsEachStep)
{
    ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
    SignalLog log(updater);
    EXPECT_FALSE(updater.isFinished());
    // The list is deliberately out of order: an updater that sorted by version would start 7.4.1
    // first and fail here.
    runUpdater(updater, scripts({{3, ""}, {1, ""}, {2, ""}}));
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 3", "started 7.4.3", "finished 7.4.3",
                                        "started 7.4.1", "finished 7.4.1", "started 7.4.2", "finished 7.4.2",
                                        "finishedUpdating", "successfully"}));
    EXPECT_EQ(ran(), (QStringList{"upd_e07040003.sql", "upd_e07040001.sql", "upd_e07040002.sql"}));
    EXPECT_TRUE(updater.isFinished());
}

// The second of three scripts fails, so both sides of the failure show: the first finishes
// normally, the second gives errored in place of finished, and the third is not launched. No
// finishedUpdating follows either.
TEST_F(ScriptUpdater, FailingScriptStallsTheRunWithTheToolsErrorText)
{
    struct Case
    {
        const char *what;
        const char *suffix;
        QString message;
        // True in both cases because a tool process did run and end; how it ended makes no
        // difference.
        bool finished;
    } cases[] = {
        {"exit code", "_fail", QStringLiteral("Statement failed\n"), true},
        // A crash is reported once, not once by the error and again by the end of the process.
        {"crash", "_crash", QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The tool only appends, and both cases share the folder. Without the removal the second
        // case would find four names instead of two.
        QFile::remove(m_folder.filePath(QStringLiteral("ran")));
        ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
        SignalLog log(updater);
        runUpdater(updater, scripts({{1, ""}, {2, c.suffix}, {3, ""}}));
        EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 3", "started 7.4.1", "finished 7.4.1",
                                            "started 7.4.2", "errored"}));
        EXPECT_EQ(log.messages, QStringList{c.message});
        EXPECT_EQ(ran().size(), 2);
        EXPECT_EQ(updater.isFinished(), c.finished);
    }
}

TEST_F(ScriptUpdater, MissingToolGivesOneEmptyErrorAndNothingElse)
{
    ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_folder.filePath(QStringLiteral("none")));
    SignalLog log(updater);
    runUpdater(updater, scripts({{1, ""}, {2, ""}}));
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 2", "started 7.4.1", "errored"}));
    // There is exactly one message, and it is empty, since no process came to life that could have
    // written an error text.
    EXPECT_EQ(log.messages, QStringList{QString()});
    // Unlike after a failing or crashing tool, no process has ended here, so the updater does not
    // count as finished.
    EXPECT_FALSE(updater.isFinished());
}

TEST_F(ScriptUpdater, ScriptsStartedDuringARunQueueBehindIt)
{
    ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
    SignalLog log(updater);
    const QList<ZrSqlScriptFile> later = scripts({{2, ""}, {3, ""}});
    QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, &updater,
                     [&](const ZrVersion &version) {
                         // Without this check the scripts of the second list would queue that list
                         // again each time they start, and the run would not end.
                         if (version.getBuildMinor() == 1)
                             updater.start(later);
                     });
    runUpdater(updater, scripts({{1, "_slow"}}));
    // The second list announces itself at once, in the middle of 7.4.1, but its scripts wait for
    // that one to finish. A single pair of closing signals ends both lists.
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 1", "started 7.4.1", "startedUpdating", "found 2",
                                        "finished 7.4.1", "started 7.4.2", "finished 7.4.2", "started 7.4.3",
                                        "finished 7.4.3", "finishedUpdating", "successfully"}));
}

TEST_F(ScriptUpdater, StopDuringTheLastScriptIsReportedBeforeTheEnd)
{
    ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
    SignalLog log(updater);
    QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, &updater,
                     [&](const ZrVersion &version) {
                         // The stop comes while the last script is running. That script is still
                         // allowed to finish, and the run counts as successful.
                         if (version.getBuildMinor() == 2)
                             updater.stop();
                     });
    runUpdater(updater, scripts({{1, ""}, {2, "_slow"}}));
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 2", "started 7.4.1", "finished 7.4.1",
                                        "started 7.4.2", "finished 7.4.2", "stoppedUpdating", "finishedUpdating",
                                        "successfully"}));
}

TEST_F(ScriptUpdater, EmptyListEndsAnIdleRunAtOnceAndOnlyAnnouncesItselfDuringARun)
{
    {
        ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
        SignalLog log(updater);
        updater.start({});
        // There is no waiting between start and this comparison, so the whole sequence has to be
        // emitted before start returns.
        EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 0", "finishedUpdating", "successfully"}));
        EXPECT_TRUE(ran().isEmpty());
        EXPECT_FALSE(updater.isFinished());
    }
    {
        ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
        SignalLog log(updater);
        // No check of the version is needed here: an empty list adds no script, so this cannot set
        // itself off again.
        QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::startedExecutingScript, &updater,
                         [&] { updater.start({}); });
        runUpdater(updater, scripts({{1, "_slow"}}));
        EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 1", "started 7.4.1", "startedUpdating",
                                            "found 0", "finished 7.4.1", "finishedUpdating", "successfully"}));
    }
    {
        // A stalled run stays stalled.
        ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
        SignalLog log(updater);
        runUpdater(updater, scripts({{4, "_fail"}}));
        // Drops the entries of the failed run, so that only what the empty start adds is compared.
        log.entries.clear();
        updater.start({});
        EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 0"}));
    }
}

TEST_F(ScriptUpdater, NotedErrorIsNeverCleared)
{
    ZrConcurrentSqlScriptUpdater updater(ZrDatabaseConnectionSettings(), m_tool);
    SignalLog log(updater);
    // The state a read error of the process leaves behind once the tool still ends well.
    ASSERT_TRUE(QMetaObject::invokeMethod(&updater, "noteError"));
    updater.start({});
    // Nothing failed in this empty run, yet the error noted before it decides how it ends.
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 0", "finishedUpdating", "withErrors"}));
    log.entries.clear();
    // The run ends after the script that was running when the error was seen.
    runUpdater(updater, scripts({{1, ""}, {2, ""}}));
    // Two scripts are found but only 7.4.1 runs: the noted error ends the run once a script has
    // finished. It outlived the finishedUpdating of the empty run above.
    EXPECT_EQ(log.entries,
              (QStringList{"startedUpdating", "found 2", "started 7.4.1", "finished 7.4.1", "finishedUpdating",
                           "withErrors"}));
}

TEST_F(ScriptUpdater, DestroyingTheUpdaterEndsARunningTool)
{
    const QString pidFile = m_folder.filePath(QStringLiteral("pid"));
    const QString tool = m_folder.filePath(QStringLiteral("sleeper"));
    // The exec replaces the shell by sleep under the same process id, so the id in the file is
    // that of the process which has to disappear.
    ASSERT_TRUE(ZrScriptTest::writeTool(tool, "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 30\n"));
    auto updater = std::make_unique<ZrConcurrentSqlScriptUpdater>(ZrDatabaseConnectionSettings(), tool);
    updater->start(scripts({{1, ""}}));
    // Waits for content and not just for the file, because the shell creates the file before echo
    // fills it.
    ZrTest::waitUntil([&] { return !readFile(pidFile).isEmpty(); }, 10000);
    const QByteArray pid = readFile(pidFile).trimmed();
    // With an empty id the paths below would be /proc/ itself, which exists whatever became of the
    // tool.
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));
    updater.reset();
    // An ended process keeps its /proc entry until its parent has collected it. The updater must
    // therefore have ended the tool and waited for it by the time reset returns.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));
}

TEST(ZrConcurrentSqlScriptUpdaterDebugLog, WritesEveryStepButTheKindOfFinish)
{
    QStringList lines;
    // A message handler is a plain function pointer, so the lambda cannot capture lines. A static
    // pointer is reachable without a capture.
    static QStringList *s_lines = nullptr;
    s_lines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { s_lines->append(message); });
    ZrConcurrentSqlScriptUpdater updater{ZrDatabaseConnectionSettings(), QString()};
    ZrConcurrentSqlScriptUpdaterDebugLog debugLog;
    debugLog.connectTo(&updater);
    emit updater.startedUpdating();
    emit updater.foundRequiredScripts(2);
    emit updater.startedExecutingScript(ZrVersion(7, 4, 0, 9));
    emit updater.finishedExecutingScript(ZrVersion(7, 4, 0, 9));
    emit updater.errored(QStringLiteral("boom"));
    emit updater.stoppedUpdating();
    emit updater.finishedUpdating();
    emit updater.finishedUpdatingSuccessfully();
    emit updater.finishedUpdatingWithErrors();
    // Restored before the comparison, since s_lines points to a local list that later messages
    // must not reach.
    qInstallMessageHandler(previous);
    // Nine signals give seven lines, as the two kinds of finish write nothing. The double spaces
    // come from qDebug, which puts its own space behind a text that already ends in one.
    EXPECT_EQ(lines, (QStringList{"Started updating...", "Found scripts to execute:  2", "Started executing:  \"7.4.9\"",
                                  "Finished executing:  \"7.4.9\"", "Error:  \"boom\"", "Stopped updating.",
                                  "Finished updating."}));
}

} // namespace
