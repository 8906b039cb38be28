// The executor with stand-in tools (small shell scripts) that record how they were started.

#include "ZrScriptTestSupport.h"
#include "ZrSqlScriptExecutor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using ZrScriptTest::readFile;
using ZrScriptTest::writeFile;
using ZrScriptTest::writeTool;

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit to be entered; without it the files inside could not be reached.
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

// Keeps the tool and the script in separate folders, so that a test can tell which one the tool
// was started in and can change the mode of the script's folder alone.
class ScriptExecutor : public ZrScriptTest::ApplicationTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_toolFolder = m_folder.filePath(QStringLiteral("tool"));
        // The spaces in this name and in the script's check that the path reaches the tool as a
        // single argument.
        m_scriptFolder = m_folder.filePath(QStringLiteral("my scripts"));
        ASSERT_TRUE(QDir().mkdir(m_toolFolder));
        ASSERT_TRUE(QDir().mkdir(m_scriptFolder));
        // Set explicitly, because the mode that mkdir() leaves depends on the umask, and a folder
        // writable by the group would make the executor refuse the script.
        ASSERT_TRUE(QFile::setPermissions(m_toolFolder, kOwnerFolder));
        ASSERT_TRUE(QFile::setPermissions(m_scriptFolder, kOwnerFolder));
        m_tool = m_toolFolder + QStringLiteral("/isql-stand-in");
        m_script = m_scriptFolder + QStringLiteral("/upd_e07040001 first.sql");
        ASSERT_TRUE(writeFile(m_script, "COMMIT;\n"));
    }

    // Runs the executor until it reports, then a little longer to catch a second report.
    void run(ZrSqlScriptExecutor &executor)
    {
        QEventLoop loop;
        // The executor may report while start() is still running. quit() has no effect on a loop
        // that has not begun, so without this flag exec() would then wait for the full 30 seconds.
        bool reported = false;
        const auto stop = [&loop, &reported] {
            reported = true;
            loop.quit();
        };
        // The loop is the context object of both connections, so they end when it is destroyed and
        // the lambda cannot be called after its captured variables are gone.
        QObject::connect(&executor, qOverload<>(&ZrSqlScriptExecutor::finished), &loop, stop);
        QObject::connect(&executor, qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error), &loop, stop);
        // Ends the wait for a run that never reports. This is no failure in itself; the callers
        // notice it by the signal counts.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        executor.start();
        if (!reported)
            loop.exec();
        // Another 300 ms of event processing, so that a surplus signal would reach the callers'
        // spies before they count.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
    }

    QString recorded(const char *name) const { return m_toolFolder + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir m_folder;
    QString m_toolFolder;
    QString m_scriptFolder;
    QString m_tool;
    QString m_script;
};

TEST_F(ScriptExecutor, StartsTheToolWithScriptCharsetFlagsAndDatabaseAndTheCredentialsInItsEnvironment)
{
    // Writes one argument per line, so a path with spaces stays on one line and would take several
    // if it had been split.
    ASSERT_TRUE(writeTool(m_tool, "d=$(dirname \"$0\")\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args\"\n"
                                  "env > \"$d/env\"\n"
                                  "pwd > \"$d/pwd\"\n"));
    struct Case
    {
        // An empty character set must leave out both -ch and its value.
        QString characterSet;
        // Compared in order: the database comes last, as the server, a colon and the path in one
        // argument.
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("UTF8"),
         {"-i", m_script, "-ch", "UTF8", "-n", "-b", "-e", "127.0.0.1/3050:/data/main db.fdb"}},
        {QString(), {"-i", m_script, "-n", "-b", "-e", "127.0.0.1/3050:/data/main db.fdb"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characterSet.toStdString());
        const ZrDatabaseConnectionSettings settings(QStringLiteral("127.0.0.1/3050"),
                                                    QStringLiteral("/data/main db.fdb"), QStringLiteral("SYSDBA"),
                                                    QStringLiteral("pass word"), c.characterSet, QString(),
                                                    QString(), QString());
        ZrSqlScriptExecutor executor(m_script, m_tool, settings);
        // The spies have to exist before the run, since a QSignalSpy records only what is emitted
        // after its construction.
        QSignalSpy finished(&executor, qOverload<>(&ZrSqlScriptExecutor::finished));
        QSignalSpy error(&executor, qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error));
        EXPECT_FALSE(executor.isFinished());
        run(executor);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(error.count(), 0);
        EXPECT_TRUE(executor.isFinished());

        // Skipping empty parts drops the piece after the final line break, which is no argument.
        const QStringList arguments = QString::fromLocal8Bit(readFile(recorded("args"))).split(QLatin1Char('\n'),
                                                                                               Qt::SkipEmptyParts);
        EXPECT_EQ(arguments, c.arguments);
        // A command line can be seen in the system's process list, so the password may travel only
        // in the environment. Joining with spaces would also find it split into two neighbouring
        // arguments.
        EXPECT_FALSE(arguments.join(QLatin1Char(' ')).contains(QStringLiteral("pass word")));
        const QStringList environment = QString::fromLocal8Bit(readFile(recorded("env"))).split(QLatin1Char('\n'));
        EXPECT_TRUE(environment.contains(QStringLiteral("ISC_USER=SYSDBA")));
        EXPECT_TRUE(environment.contains(QStringLiteral("ISC_PASSWORD=pass word")));
        // The credentials must be added to the inherited environment, not replace it.
        EXPECT_TRUE(environment.contains(QStringLiteral("PATH=") + QString::fromLocal8Bit(qgetenv("PATH"))));
        // The tool's own folder, not the script's.
        EXPECT_EQ(QString::fromLocal8Bit(readFile(recorded("pwd"))).trimmed(), QDir(m_toolFolder).canonicalPath());
    }
}

TEST_F(ScriptExecutor, JudgesTheRunByExitCodeAndStatusAndJoinsTheOutputChunks)
{
    struct Case
    {
        const char *what;
        // The pauses separate the writes, so that the output can arrive in pieces: out1 and out2
        // must be reported as out1out2. Killing itself gives the tool no ordinary exit code, so
        // that case depends on the exit status.
        QByteArray body;
        bool succeeds;
        // Checked only for failing runs, because finished() carries no output; the successful case
        // leaves both empty.
        QByteArray standardOutput;
        QByteArray standardError;
    } cases[] = {
        {"exit 0", "printf out1; sleep 0.2; printf out2; printf err1 >&2; sleep 0.2; printf err2 >&2; exit 0\n", true,
         {}, {}},
        {"exit 3", "printf out1; sleep 0.2; printf out2; printf err1 >&2; sleep 0.2; printf err2 >&2; exit 3\n",
         false, "out1out2", "err1err2"},
        // A crash is reported once, with what was written before it.
        {"crash", "printf partial; printf broken >&2; sleep 0.2; kill -KILL $$\n", false, "partial", "broken"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the tool of the previous case under the same path.
        ASSERT_TRUE(writeTool(m_tool, c.body));
        ZrSqlScriptExecutor executor(m_script, m_tool, ZrDatabaseConnectionSettings());
        QSignalSpy finished(&executor, qOverload<>(&ZrSqlScriptExecutor::finished));
        QSignalSpy error(&executor, qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error));
        run(executor);
        // Holds for failed and crashed runs too: the process did start and end, unlike that of a
        // missing tool.
        EXPECT_TRUE(executor.isFinished());
        EXPECT_EQ(finished.count(), c.succeeds ? 1 : 0);
        // An ASSERT, because at(0) below needs an entry.
        ASSERT_EQ(error.count(), c.succeeds ? 0 : 1);
        if (!c.succeeds) {
            EXPECT_EQ(error.at(0).at(0).toByteArray(), c.standardOutput);
            EXPECT_EQ(error.at(0).at(1).toByteArray(), c.standardError);
        }
    }
}

TEST_F(ScriptExecutor, MissingToolIsOneErrorWithoutOutputAndTheRunNeverEnds)
{
    // The folder exists and only the program is missing, so the failure comes from starting it.
    ZrSqlScriptExecutor executor(m_script, m_toolFolder + QStringLiteral("/no-such-isql"),
                                 ZrDatabaseConnectionSettings());
    QSignalSpy finished(&executor, qOverload<>(&ZrSqlScriptExecutor::finished));
    QSignalSpy error(&executor, qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error));
    run(executor);
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(error.count(), 1);
    EXPECT_TRUE(error.at(0).at(0).toByteArray().isEmpty());
    EXPECT_TRUE(error.at(0).at(1).toByteArray().isEmpty());
    // No process ever ended, so the executor must not count as finished although it has reported
    // its error.
    EXPECT_FALSE(executor.isFinished());
}

TEST_F(ScriptExecutor, RefusesScriptsOthersMayChangeBeforeStartingTheTool)
{
    // Leaves a file as proof that it was started, which shows a refusal that came too late.
    ASSERT_TRUE(writeTool(m_tool, "touch \"$(dirname \"$0\")/ran\"\n"));
    const QString openFolder = m_folder.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(openFolder));
    const QString openTarget = openFolder + QStringLiteral("/target.sql");
    ASSERT_TRUE(writeFile(openTarget, "COMMIT;\n"));
    const QString link = m_scriptFolder + QStringLiteral("/upd_e07040002.sql");
    // The link lies in the script folder, which its case keeps to the owner, while its target lies
    // in a folder that others may write to. The case is refused only if the executor follows the
    // link and checks the real place.
    ASSERT_TRUE(QFile::link(openTarget, link));

    struct Case
    {
        const char *what;
        QString script;
        // Set through the script's path; for the link this changes the target, since setting
        // permissions follows links.
        QFileDevice::Permissions scriptMode;
        // Applies to the script folder in every case, also to the one with the link.
        QFileDevice::Permissions folderMode;
        bool refused;
        // The path that the message must name: the script or the folder, whichever has the open
        // mode. For the link it is the target's folder.
        QString named;
    } cases[] = {
        {"owner only", m_script, kOwnerOnly, kOwnerFolder, false, {}},
        {"readable by all", m_script, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         kOwnerFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
             | QFileDevice::ExeOther,
         false, {}},
        {"script writable by group", m_script, kOwnerOnly | QFileDevice::WriteGroup, kOwnerFolder, true, m_script},
        {"script writable by others", m_script, kOwnerOnly | QFileDevice::WriteOther, kOwnerFolder, true, m_script},
        {"folder writable by group", m_script, kOwnerOnly, kOwnerFolder | QFileDevice::WriteGroup, true,
         m_scriptFolder},
        {"folder writable by others", m_script, kOwnerOnly, kOwnerFolder | QFileDevice::WriteOther, true,
         m_scriptFolder},
        {"link into a folder writable by others", link, kOwnerOnly, kOwnerFolder, true, openFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the proof of an earlier case, which would otherwise make a refused script look
        // as if it had run. In the first case there is nothing to remove, so the result is not
        // checked.
        QFile::remove(recorded("ran"));
        ASSERT_TRUE(QFile::setPermissions(c.script, c.scriptMode));
        ASSERT_TRUE(QFile::setPermissions(m_scriptFolder, c.folderMode));
        ASSERT_TRUE(QFile::setPermissions(openFolder, kOwnerFolder | QFileDevice::WriteOther));
        ZrSqlScriptExecutor executor(c.script, m_tool, ZrDatabaseConnectionSettings());
        QSignalSpy finished(&executor, qOverload<>(&ZrSqlScriptExecutor::finished));
        QSignalSpy error(&executor, qOverload<QByteArray, QByteArray>(&ZrSqlScriptExecutor::error));
        run(executor);
        // Restored before the checks, so that a failing ASSERT does not leave the folder open to
        // others.
        ASSERT_TRUE(QFile::setPermissions(m_scriptFolder, kOwnerFolder));
        EXPECT_EQ(QFile::exists(recorded("ran")), !c.refused);
        EXPECT_EQ(finished.count(), c.refused ? 0 : 1);
        ASSERT_EQ(error.count(), c.refused ? 1 : 0);
        if (c.refused) {
            // A refusal has no tool output, so its message comes in the place of the standard
            // error, the second argument.
            const QString message = QString::fromLocal8Bit(error.at(0).at(1).toByteArray());
            EXPECT_TRUE(message.contains(QStringLiteral("was not run"))) << message.toStdString();
            // The closing quote matters: the folder's path is also the beginning of the script's
            // path, and without the quote a message naming the script would pass for one naming
            // the folder.
            EXPECT_TRUE(message.contains(QLatin1Char('"') + c.named + QLatin1Char('"'))) << message.toStdString();
            EXPECT_FALSE(executor.isFinished());
        }
    }
}

} // namespace
