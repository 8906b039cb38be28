// The updater with the real isql-fb against databases of the fixture's Firebird server.

#include "ZrLogger.h"
#include "ZrScriptTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using ZrScriptTest::runUpdater;
using ZrScriptTest::ServerDatabase;
using ZrScriptTest::SignalLog;
using ZrScriptTest::writeFile;

// Mode 0700. On a folder the execute bit is the right to enter it, without which the scripts
// inside could not be opened.
const QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Each test gets a fresh script folder and a database of its own, so rows recorded by one test
// cannot reach another.
class ScriptUpdaterDatabase : public ZrScriptTest::ApplicationTest
{
protected:
    // A fatal failure here keeps the test body from running, so the tests may rely on a usable
    // folder and database.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_database.isValid()) << m_database.error().toStdString();
    }

    // Writes the SQL bytes unchanged to a file and returns the script object for its path. The
    // checks are EXPECT and not ASSERT because ASSERT needs a function returning void. With a
    // subfolder, the permissions are set after mkpath so that the umask has no say in the result.
    ZrSqlScriptFile script(const QString &name, const QByteArray &sql, const QString &subFolder = QString())
    {
        QString folder = m_folder.path();
        if (!subFolder.isEmpty()) {
            folder = m_folder.filePath(subFolder);
            EXPECT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(QFile::setPermissions(folder, kOwnerOnlyFolder));
        }
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFile(path, sql));
        return ZrSqlScriptFile(path);
    }

    QTemporaryDir m_folder;
    ServerDatabase m_database;
};

TEST_F(ScriptUpdaterDatabase, ChainOfScriptsRecordsEveryVersion)
{
    ZrConcurrentSqlScriptUpdater updater(m_database.settings(), ZrTest::isqlProgram());
    // The log has to exist before the run starts, or the first signals would be missed.
    SignalLog log(updater);
    // Each script commits its own row; the updater is not relied on to do it.
    runUpdater(updater, {script(QStringLiteral("upd_e07040001.sql"), "INSERT INTO db_version VALUES (7, 4, 1);\nCOMMIT;\n"),
                         script(QStringLiteral("upd_e07040002.sql"), "INSERT INTO db_version VALUES (7, 4, 2);\nCOMMIT;\n"),
                         script(QStringLiteral("upd_e07040003.sql"), "INSERT INTO db_version VALUES (7, 4, 3);\nCOMMIT;\n")});
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(QLatin1Char('\n')).toStdString();
    // Every start is followed by its own finish before the next start, so the scripts run one
    // after another in list order.
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 3", "started 7.4.1", "finished 7.4.1",
                                        "started 7.4.2", "finished 7.4.2", "started 7.4.3", "finished 7.4.3",
                                        "finishedUpdating", "successfully"}));
    // Read back from the table, which proves the work independently of the signals.
    EXPECT_EQ(m_database.versions(), (QStringList{"7.4.1", "7.4.2", "7.4.3"}));
}

TEST_F(ScriptUpdaterDatabase, FailingMiddleScriptStopsTheChainAndRollsBackItsWork)
{
    ZrConcurrentSqlScriptUpdater updater(m_database.settings(), ZrTest::isqlProgram());
    SignalLog log(updater);
    // The first INSERT is valid and the second names a missing table, so the failure hits with
    // uncommitted work pending and the COMMIT below it must not take effect.
    const ZrSqlScriptFile failing = script(QStringLiteral("upd_e07040002.sql"),
                                           "INSERT INTO db_version VALUES (7, 4, 2);\n"
                                           "INSERT INTO no_such_table VALUES (1);\n"
                                           "COMMIT;\n");
    runUpdater(updater, {script(QStringLiteral("upd_e07040001.sql"), "INSERT INTO db_version VALUES (7, 4, 1);\nCOMMIT;\n"),
                         failing,
                         script(QStringLiteral("upd_e07040003.sql"), "INSERT INTO db_version VALUES (7, 4, 3);\nCOMMIT;\n")});
    // The log ends with errored: there is no finish for 7.4.2, no start for 7.4.3, and neither
    // finishedUpdating nor successfully.
    EXPECT_EQ(log.entries, (QStringList{"startedUpdating", "found 3", "started 7.4.1", "finished 7.4.1",
                                        "started 7.4.2", "errored"}));
    // Has to be fatal, since first() on an empty list is not allowed.
    ASSERT_EQ(log.messages.size(), 1);
    const QString message = log.messages.first();
    for (const QString &part : {QStringLiteral("Table unknown"), QStringLiteral("NO_SUCH_TABLE"),
                                QStringLiteral("-At line 1, column 13"),
                                QStringLiteral("At line 2 in file ") + failing.fileInfo().absoluteFilePath()})
        EXPECT_TRUE(message.contains(part)) << part.toStdString() << " not in " << message.toStdString();
    // 7.4.2 was inserted before the failure but never committed; 7.4.3 never ran.
    EXPECT_EQ(m_database.versions(), QStringList{"7.4.1"});
    // A failed run counts as finished too.
    EXPECT_TRUE(updater.isFinished());
}

TEST_F(ScriptUpdaterDatabase, ScriptsReachTheDatabaseAsWritten)
{
    struct Case
    {
        const char *what;
        QString subFolder;
        QString name;
        QByteArray sql;
        // Runs after the script, whether it succeeded or not. For the UTF8 case the literal has 7
        // characters and 11 bytes: four ASCII characters with one byte each, ü and ß with two
        // each, and ✓ with three.
        QString select;
        QStringList rows;
        // Empty when the script must succeed, otherwise a text that the single error message must
        // contain. In the last case the count of 0 shows that the uncommitted CREATE TABLE is gone
        // as well.
        QString error;
    } cases[] = {
        {"path with blanks", QStringLiteral("update scripts"), QStringLiteral("upd_e07040001 first try.sql"),
         "INSERT INTO db_version VALUES (7, 4, 1);\nCOMMIT;\n",
         QStringLiteral("SELECT vermajor || '.' || verminor || '.' || verbuild FROM db_version"), {"7.4.1"}, {}},
        // Characters and bytes: a second encoding on the way would change the byte count.
        {"UTF8 literals", {}, QStringLiteral("upd_e07040002.sql"),
         QStringLiteral("INSERT INTO all_types (id, c_varchar_utf8) VALUES (1, 'Grüße ✓');\nCOMMIT;\n").toUtf8(),
         QStringLiteral("SELECT CHAR_LENGTH(c_varchar_utf8) || ' ' || OCTET_LENGTH(c_varchar_utf8) || ' ' || "
                        "c_varchar_utf8 FROM all_types"),
         {QStringLiteral("7 11 Grüße ✓")}, {}},
        {"DDL, COMMIT, then use", {}, QStringLiteral("upd_e07040003.sql"),
         "CREATE TABLE t_new (a INTEGER);\nCOMMIT;\nINSERT INTO t_new VALUES (5);\nCOMMIT;\n",
         QStringLiteral("SELECT a FROM t_new"), {"5"}, {}},
        // Without automatic commit of DDL the tool itself refuses the uncommitted table.
        {"DDL without COMMIT", {}, QStringLiteral("upd_e07040004.sql"),
         "CREATE TABLE t_other (a INTEGER);\nINSERT INTO t_other VALUES (5);\nCOMMIT;\n",
         QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'T_OTHER'"), {"0"},
         QStringLiteral("T_OTHER")},
    };
    // The cases share one database and what they commit stays there. They do not disturb each
    // other because each writes to a table of its own; a new case must keep to that or allow for
    // earlier rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZrConcurrentSqlScriptUpdater updater(m_database.settings(), ZrTest::isqlProgram());
        SignalLog log(updater);
        runUpdater(updater, {script(c.name, c.sql, c.subFolder)});
        if (c.error.isEmpty()) {
            EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(QLatin1Char('\n')).toStdString();
            // Only the last two entries are compared, as the signals before them are covered by
            // the chain test.
            EXPECT_EQ(log.entries.mid(log.entries.size() - 2), (QStringList{"finishedUpdating", "successfully"}));
        } else {
            // Fatal for the whole test: the remaining cases are not run if this fails.
            ASSERT_EQ(log.messages.size(), 1);
            EXPECT_TRUE(log.messages.first().contains(c.error)) << log.messages.first().toStdString();
        }
        EXPECT_EQ(m_database.query(c.select), c.rows);
    }
}

// Everything the logger writes, through its mirror into Qt's message handler.
QStringList *s_messages = nullptr;

TEST_F(ScriptUpdaterDatabase, PasswordReachesTheToolOnlyThroughItsEnvironment)
{
    // isql-fb blanks its own -p argument once it runs, so the stand-in records the command line
    // and the environment as they arrive, then becomes the real tool.
    const QString toolFolder = m_folder.filePath(QStringLiteral("tool"));
    // The tool gets its own folder because it writes its records, args and env, next to itself.
    ASSERT_TRUE(QDir().mkdir(toolFolder));
    const QString tool = toolFolder + QStringLiteral("/isql-stand-in");
    // Arguments are stored one per line. Both records are written before exec, which replaces the
    // shell with the real tool in the same process, so arguments, environment and open streams are
    // passed on as they came.
    ASSERT_TRUE(ZrScriptTest::writeTool(tool, "d=$(dirname \"$0\")\n"
                                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args\"\n"
                                              "env > \"$d/env\"\n"
                                              "exec '"
                                                  + ZrTest::isqlProgram().toLocal8Bit() + "' \"$@\"\n"));

    // Debug logging on for this test, captured from the mirror.
    QTemporaryDir logFolder;
    ASSERT_TRUE(writeFile(logFolder.filePath(QStringLiteral("log.properties")),
                          "log4cpp.rootCategory=DEBUG, file\n"
                          "log4cpp.appender.file=FileAppender\n"
                          "log4cpp.appender.file.fileName="
                              + logFolder.filePath(QStringLiteral("debug.log")).toLocal8Bit()
                              + "\nlog4cpp.appender.file.layout=BasicLayout\n"));
    // Takes the folder that holds log.properties, not the file, and comes before the updater is
    // built so that its whole run is logged at DEBUG.
    ZrLogger::initialize(logFolder.path());
    QStringList messages;
    // Qt takes a plain function pointer as handler and a lambda with captures does not convert to
    // one, so the list is reached through this global pointer.
    s_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { s_messages->append(message); });

    ZrConcurrentSqlScriptUpdater updater(m_database.settings(), tool);
    SignalLog log(updater);
    const ZrSqlScriptFile update =
        script(QStringLiteral("upd_e07040001.sql"), "INSERT INTO db_version VALUES (7, 4, 1);\nCOMMIT;\n");
    // No fatal assertion may stand between installing and restoring the handler: an early return
    // would leave it appending to a list that no longer exists.
    runUpdater(updater, {update});

    qInstallMessageHandler(previous);
    // logFolder and its debug.log are deleted when the test ends, so the logger is first moved to
    // /dev/null and back to WARN for the tests that follow.
    ASSERT_TRUE(writeFile(logFolder.filePath(QStringLiteral("log.properties")),
                          "log4cpp.rootCategory=WARN, file\n"
                          "log4cpp.appender.file=FileAppender\n"
                          "log4cpp.appender.file.fileName=/dev/null\n"
                          "log4cpp.appender.file.layout=BasicLayout\n"));
    ZrLogger::initialize(logFolder.path());

    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_database.versions(), QStringList{"7.4.1"});

    const QString password = m_database.server().password;
    // Skipping empty parts drops the piece after the final newline.
    const QStringList arguments = QString::fromLocal8Bit(ZrScriptTest::readFile(toolFolder + QStringLiteral("/args")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without arguments the loop below would pass having checked nothing.
    ASSERT_FALSE(arguments.isEmpty());
    for (const QString &argument : arguments) {
        // Searches inside each argument, so a password joined to an option or a connection string
        // is found too.
        EXPECT_FALSE(argument.contains(password));
        EXPECT_NE(argument, QStringLiteral("-p"));
        EXPECT_NE(argument, QStringLiteral("-u"));
    }
    const QStringList environment =
        QString::fromLocal8Bit(ZrScriptTest::readFile(toolFolder + QStringLiteral("/env"))).split(QLatin1Char('\n'));
    // Compares whole lines, so the variable must hold exactly the password and nothing more.
    EXPECT_TRUE(environment.contains(QStringLiteral("ISC_PASSWORD=") + password));
    EXPECT_TRUE(environment.contains(QStringLiteral("ISC_USER=") + m_database.server().user));
    // The unchanged PATH shows that the credentials are added to the inherited environment instead
    // of replacing it.
    EXPECT_TRUE(environment.contains(QStringLiteral("PATH=") + QString::fromLocal8Bit(qgetenv("PATH"))));

    // The start was logged, and no log line holds the password.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const QString &message) {
        // Also proves that the capture works; with an empty list the password check below would
        // pass for nothing.
        return message.contains(QStringLiteral("starting isql process"));
    })) << messages.join(QLatin1Char('\n')).toStdString();
    for (const QString &message : messages)
        EXPECT_FALSE(message.contains(password)) << message.toStdString();
}

} // namespace
