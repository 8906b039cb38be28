// SQL scripts: the parser's statement list, and scripts run by both run modes on the fixture's
// server, compared with what isql-fb makes of the same file.

#include "ZrSqlScript.h"
#include "ZrSqlThreadedFixture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QFile>
#include <QSignalSpy>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <algorithm>

using S = ZrSqlScriptStatement;

// Global, so that QList's comparison and the test printer find them.
static bool operator==(const S &a, const S &b)
{
    // Compares the recorded line as well, so a statement with the right text but a wrong position
    // counts as different.
    return a.type == b.type && a.line == b.line && a.sql == b.sql;
}

static std::ostream &operator<<(std::ostream &out, const S &s)
{
    return out << "{" << s.type << ", " << s.line << ", \"" << qPrintable(s.sql) << "\"}";
}

TEST(ZrSqlScriptParse, StatementLists)
{
    struct Case
    {
        const char *name;
        QString text;
        QList<S> expected;
        // Counts the entries of type Sql only. In "set term" the list has four entries, but two
        // are SetTerm and one is Commit, which leaves 1. COMMIT RETAIN is of type Sql and
        // therefore counts.
        int count;
    } cases[] = {
        {"lines", QStringLiteral("a;\n\nb\nc;\nd;"),
         {{S::Sql, 1, QStringLiteral("a")}, {S::Sql, 0, QStringLiteral("\n\nb\nc")}, {S::Sql, 3, QStringLiteral("\nd")}}, 3},
        {"set term",
         QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE p AS BEGIN EXIT; END^\nset term ; ^\nCOMMIT;\n"),
         {{S::SetTerm, 1, QStringLiteral("SET TERM ^ ")},
          {S::Sql, 0, QStringLiteral("\nCREATE PROCEDURE p AS BEGIN EXIT; END")},
          {S::SetTerm, 1, QStringLiteral("\nset term ; ")},
          {S::Commit, 2, QStringLiteral("\nCOMMIT")}},
         1},
        {"commits", QStringLiteral("commit;\nCommit Work;\nCOMMIT RETAIN;\n/* c */ COMMIT ;\n"),
         {{S::Commit, 1, QStringLiteral("commit")},
          {S::Commit, 0, QStringLiteral("\nCommit Work")},
          {S::Sql, 1, QStringLiteral("\nCOMMIT RETAIN")},
          {S::Commit, 2, QStringLiteral("\n/* c */ COMMIT ")}},
         1},
        {"terminators in quotes and comments",
         QStringLiteral("select '--;' from x -- c;\n/* ; */ where \"a;b\"='' // gone;\n;"),
         {{S::Sql, 1, QStringLiteral("select '--;' from x -- c;\n/* ; */ where \"a;b\"='' ")}}, 1},
        {"terminator after a slash or a dash", QStringLiteral("select 1-;2, 4/;2 from x;"),
         {{S::Sql, 1, QStringLiteral("select 1-;2, 4/;2 from x")}}, 1},
        {"block comment with stars", QStringLiteral("a /** ; **/;"), {{S::Sql, 1, QStringLiteral("a /** ; **/")}}, 1},
        {"command", QStringLiteral("--!PAUSE\nselect 1 from rdb$database;"),
         {{S::Command, 1, QStringLiteral("PAUSE")}, {S::Sql, 1, QStringLiteral("--!PAUSE\nselect 1 from rdb$database")}}, 1},
        {"two-character terminator",
         QStringLiteral("SET TERM !! ;\nselect 1 ! 2 from x!!\nselect 3 from y!!"),
         {{S::SetTerm, 1, QStringLiteral("SET TERM !! ")},
          {S::Sql, 0, QStringLiteral("\nselect 1 ! 2 from x")},
          {S::Sql, 1, QStringLiteral("\nselect 3 from y")}},  // mended: the final one was dropped
         2},
        {"final statement without terminator", QStringLiteral("a;\nb"), {{S::Sql, 1, QStringLiteral("a")}}, 1},
        {"terminator after terminator", QStringLiteral("a;;b;"),
         {{S::Sql, 1, QStringLiteral("a")}, {S::Sql, 0, QStringLiteral(";b")}}, 2},
        {"blank statements", QStringLiteral("a; ;\n/* only */;"),
         {{S::Sql, 1, QStringLiteral("a")}, {S::Sql, 0, QStringLiteral(" ")}, {S::Sql, 0, QStringLiteral("\n/* only */")}}, 3},
    };
    for (const Case &c : cases) {
        // A database without connection settings is enough, since parsing needs no server.
        ZrSqlDatabase database;
        ZrSqlScript script(database);
        // The spies must exist before parse() is called, as they record only what is emitted after
        // their construction.
        QSignalSpy parsing(&script, &ZrSqlScript::parsing);
        QSignalSpy parsed(&script, &ZrSqlScript::parsed);
        script.parse(c.text);
        EXPECT_EQ(script.statements(), c.expected) << c.name;
        EXPECT_EQ(script.statementCount(), c.count) << c.name;
        EXPECT_EQ(parsed.count(), 1) << c.name;
        // A command is listed but not announced by the parsing signal. The case "command" has two
        // entries, one of them a command, so one signal is expected.
        int commands = 0;
        for (const S &s : c.expected)
            commands += s.type == S::Command;
        EXPECT_EQ(parsing.count(), c.expected.size() - commands) << c.name;
    }
}

TEST(ZrSqlScriptParse, ASecondParseAppendsWithTheTerminatorLeftBehind)
{
    ZrSqlDatabase database;
    ZrSqlScript script(database);
    script.parse(QStringLiteral("SET TERM ^ ;\na^"));
    // The terminator is still ^ from the first text, so the semicolon is ordinary text and "b;c"
    // stays one statement.
    script.parse(QStringLiteral("b;c^"));
    // The parentheses around the list keep the preprocessor from taking its commas for separators
    // of macro arguments.
    EXPECT_EQ(script.statements(), (QList<S> {{S::SetTerm, 1, QStringLiteral("SET TERM ^ ")},
                                              {S::Sql, 0, QStringLiteral("\na")},
                                              {S::Sql, 1, QStringLiteral("b;c")}}));
    // Three entries, but the SetTerm one is not counted.
    EXPECT_EQ(script.statementCount(), 2);
    script.addCustomKeywords({QStringLiteral("pause"), QStringLiteral("Input")});
    script.addCustomKeyword(QStringLiteral("x"));
    // Keywords are kept in upper case, whichever of the two functions added them.
    EXPECT_EQ(script.customKeywords(), (QSet<QString> {QStringLiteral("PAUSE"), QStringLiteral("INPUT"), QStringLiteral("X")}));
    script.clearCustomKeywords();
    EXPECT_TRUE(script.customKeywords().isEmpty());
}

namespace {

class ZrSqlScriptTest : public ZrSqlThreadedFixture
{
protected:
    // Execute returns at once and reports its end by signal, ExecuteWaiting blocks until the
    // script is done. The values 0 and 1 also go into the database file names, so that the two
    // modes do not share a file.
    enum Mode { Execute, ExecuteWaiting };

    // What the script's signals reported during one run. A script that ends well raises executed
    // once, a failing one raises rolledBack.
    struct Run
    {
        QStringList errors;
        int executed = 0;
        int rolledBack = 0;
        QStringList executing;
        QStringList keywords;
        QStringList commands;
    };

    // Runs the script on the database at path and waits for its end.
    Run runScript(const QString &path, const QString &text, Mode mode, const QSet<QString> &keywords = {})
    {
        // The lambdas below hold references to this object, so the script that calls them has to
        // be destroyed before the function returns.
        Run result;
        // Database and script are held by pointers so that they can be destroyed in a fixed order
        // below: the script first, the database last.
        auto database = std::make_unique<ZrSqlDatabase>(m_server.hostAndPort(), path, m_server.user,
                                                        m_server.password, QStringLiteral("UTF8"), QString(),
                                                        QString(), QString(), true);
        auto script = std::make_unique<ZrSqlScript>(*database);
        QObject::connect(script.get(), &ZrSqlScript::error, [&](QString message) { result.errors << message; });
        QObject::connect(script.get(), &ZrSqlScript::executed, [&] { ++result.executed; });
        QObject::connect(script.get(), &ZrSqlScript::rolledBack, [&] { ++result.rolledBack; });
        QObject::connect(script.get(), &ZrSqlScript::executing,
                         [&](ZrSqlScriptStatement s) { result.executing << s.sql.trimmed(); });
        // Stored as keyword, bar, statement, for example "MYKEY|MyKey do something".
        QObject::connect(script.get(), &ZrSqlScript::customKeywordFound,
                         [&](QString keyword, QString statement) { result.keywords << keyword + QLatin1Char('|') + statement; });
        QObject::connect(script.get(), &ZrSqlScript::executeCommandFound,
                         [&](QString command) { result.commands << command; });
        script->addCustomKeywords(keywords);
        script->parse(text);
        if (mode == Execute) {
            script->execute();
            // Waits for either outcome, because a failing script emits rolledBack and not
            // executed.
            EXPECT_TRUE(waitFor([&] { return result.executed > 0 || result.rolledBack > 0; }));
        } else {
            script->executeWaiting();
        }
        // Delivers signals that are still queued, so that the counts are complete in both modes.
        QCoreApplication::processEvents();
        script.reset();
        // processEvents() leaves deleteLater() requests alone when no event loop is running. They
        // are carried out here, while the database still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        database.reset();
        return result;
    }

    QString newDatabase(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        QString error;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The path
        // is returned even if the creation failed.
        EXPECT_TRUE(ZrTest::createTestDatabase(path, &m_server, &error)) << qPrintable(error);
        return path;
    }

    // What isql-fb prints for the query on the database at path.
    QString isqlOutput(const QString &path, const QString &query)
    {
        // The arguments are given in a single arg() call, which replaces all places in one pass. A
        // percent sign with a digit inside a password or the query is therefore left as it is.
        const QString input = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n%4\n")
                                  .arg(ZrTest::sqlLiteral(m_server.connectionString(path)),
                                       ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password), query);
        QString output;
        // With -b isql stops at the first error and returns a nonzero code, so a failing query
        // fails the test and does not just print less.
        EXPECT_EQ(ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                          input.toUtf8(), &output),
                  0)
            << qPrintable(output);
        // Only what the query printed, not where it connected.
        QStringList lines = output.split(QLatin1Char('\n'));
        // The database path differs from run to run, and a line that contains it would make equal
        // contents compare as different.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &line) { return line.contains(QStringLiteral(".fdb")); }),
                    lines.end());
        return lines.join(QLatin1Char('\n'));
    }

    // The ids in all_types, in ascending order. isql reads them over its own connection and so
    // sees committed rows only, which is what makes this a check for commit and rollback.
    QList<int> ids(const QString &path)
    {
        QList<int> result;
        const QString output = isqlOutput(path, QStringLiteral("set list on; select id from all_types order by id;"));
        // With "set list on" isql prints one column per line, name first, such as "ID" followed by
        // spaces and "7".
        static const QRegularExpression line(QStringLiteral("ID\\s+(\\d+)"));
        auto it = line.globalMatch(output);
        while (it.hasNext())
            result << it.next().captured(1).toInt();
        return result;
    }
};

// Puts semicolons where they must not end a statement, in a procedure body and in a string, and
// has a comment before SET TERM and a doubled quote. COMMIT WORK has to come before the first
// INSERT, because Firebird lets a new table be used only after its creation is committed.
const QString s_realScript = QStringLiteral(
    "/* objects first */\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE script_next (a INTEGER) RETURNS (b INTEGER) AS\n"
    "BEGIN\n"
    "  b = a + 1; -- the next one\n"
    "  SUSPEND;\n"
    "END^\n"
    "SET TERM ; ^\n"
    "CREATE TABLE script_rows (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20));\n"
    "COMMIT WORK;\n"
    "INSERT INTO script_rows VALUES (1, 'one; two');\n"
    "INSERT INTO script_rows SELECT b, 'next' FROM script_next(1);\n"
    "INSERT INTO all_types (id, c_varchar_utf8) VALUES (7, 'it''s');\n"
    "COMMIT;\n");

} // namespace

TEST_F(ZrSqlScriptTest, ARealScriptLeavesWhatIsqlLeaves)
{
    const QString byIsql = newDatabase(QStringLiteral("isql.fdb"));
    const QString file = m_folder.filePath(QStringLiteral("real.sql"));
    {
        // The block closes the file, and so writes out its buffer, before isql reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(s_realScript.toUtf8());
    }
    QString error;
    ASSERT_TRUE(ZrTest::runSqlScript(byIsql, m_server, file, &error)) << qPrintable(error);
    // The system_flag conditions leave out the server's own objects, and the sort orders make the
    // output comparable as text. The last query calls the procedure, which shows that its body
    // arrived whole: 41 has to give 42.
    const QString query = QStringLiteral(
        "set list on;\n"
        "select trim(rdb$procedure_name) from rdb$procedures where rdb$system_flag = 0 order by 1;\n"
        "select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 order by 1;\n"
        "select * from script_rows order by id;\n"
        "select id, c_varchar_utf8 from all_types order by id;\n"
        "select b from script_next(41);\n");
    const QString expected = isqlOutput(byIsql, query);
    // Makes sure the reference really has the rows. Without this, two outputs that are both empty
    // would count as equal.
    ASSERT_TRUE(expected.contains(QStringLiteral("one; two"))) << qPrintable(expected);

    for (const Mode mode : {Execute, ExecuteWaiting}) {
        const QString path = newDatabase(QStringLiteral("run%1.fdb").arg(mode));
        const Run run = runScript(path, s_realScript, mode);
        EXPECT_TRUE(run.errors.isEmpty()) << qPrintable(run.errors.join(QLatin1Char('\n')));
        EXPECT_EQ(run.executed, 1);
        // The procedure, the table and three inserts. SET TERM and the commits are carried out
        // without being announced.
        EXPECT_EQ(run.executing.size(), 5);
        EXPECT_EQ(isqlOutput(path, query), expected) << "mode " << mode;
    }
}

TEST_F(ZrSqlScriptTest, WorkAfterTheLastCommitIsCommittedAtTheEnd)
{
    for (const Mode mode : {Execute, ExecuteWaiting}) {
        const QString path = newDatabase(QStringLiteral("tail%1.fdb").arg(mode));
        const Run run = runScript(path,
                                  QStringLiteral("INSERT INTO all_types (id) VALUES (1);\nCOMMIT;\n"
                                                 "INSERT INTO all_types (id) VALUES (2);\n"),
                                  mode);
        EXPECT_TRUE(run.errors.isEmpty()) << qPrintable(run.errors.join(QLatin1Char('\n')));
        // The signal stands for the end of the script: there is one although the work was
        // committed twice, by the COMMIT and at the end.
        EXPECT_EQ(run.executed, 1);
        EXPECT_EQ(ids(path), (QList<int> {1, 2})) << "mode " << mode;
    }
}

TEST_F(ZrSqlScriptTest, AFailingStatementStopsAndRollsBack)
{
    struct Case
    {
        const char *name;
        QString text;
        int line;
    } cases[] = {
        // The server reports line 4 of the statement's text, recorded at line 1 over several lines.
        {"multi-line", QStringLiteral("INSERT INTO all_types (id) VALUES (1);\nINSERT INTO all_types (id) VALUES (2);\n\n"
                                      "INSERT INTO all_types (id)\n VALUES (3) bogus;\nINSERT INTO all_types (id) VALUES (4);\n"),
         5},
        // Line 2 of "\nselec ...", recorded at line 0, single-line: 2 + 1 + 0.
        {"single line", QStringLiteral("INSERT INTO all_types (id) VALUES (1);\nselec 1 from rdb$database;\n"
                                       "INSERT INTO all_types (id) VALUES (4);\n"),
         3},
        // No line in the message: the bonus and the recorded line.
        {"no line", QStringLiteral("INSERT INTO all_types (id) VALUES (1);\nINSERT INTO all_types (id) VALUES (1);\n"
                                   "INSERT INTO all_types (id) VALUES (4);\n"),
         1},
    };
    // Runs on over cases and modes, giving fail0.fdb to fail5.fdb, so that no run finds the rows
    // of another.
    int n = 0;
    for (const Case &c : cases) {
        for (const Mode mode : {Execute, ExecuteWaiting}) {
            const QString path = newDatabase(QStringLiteral("fail%1.fdb").arg(n++));
            const Run run = runScript(path, c.text, mode);
            // Stops the test on a mismatch, since errors[0] is read next.
            ASSERT_EQ(run.errors.size(), 1) << c.name << " mode " << mode;
            // Only the end is compared; the server's own message comes before it.
            EXPECT_TRUE(run.errors[0].endsWith(
                QStringLiteral("~~~ ZrSqlScript-Message ~~~\nError in Statement on line %1\n").arg(c.line)))
                << c.name << " mode " << mode << ": " << qPrintable(run.errors[0]);
            EXPECT_EQ(run.executed, 0) << c.name;
            EXPECT_EQ(run.rolledBack, 1) << c.name;
            // No case contains a COMMIT, so the rows inserted before the failure have to disappear
            // as well.
            EXPECT_TRUE(ids(path).isEmpty()) << c.name << " mode " << mode;
            // The last statement announced must not be the insert of 4, which follows the failing
            // one in each case.
            EXPECT_FALSE(run.executing.last().contains(QStringLiteral("(4)"))) << c.name;
        }
    }
}

TEST_F(ZrSqlScriptTest, KeywordsCommandsAndBlankStatementsNeverReachTheDatabase)
{
    // Gives one command and four statements: the keyword line, a blank one, a comment alone and
    // the insert. Only the insert may change the database.
    const QString text = QStringLiteral("--!PAUSE 3\nMyKey do something;\n;\n/* nothing */;\n"
                                        "INSERT INTO all_types (id) VALUES (1);\n");
    for (const Mode mode : {Execute, ExecuteWaiting}) {
        const QString path = newDatabase(QStringLiteral("keys%1.fdb").arg(mode));
        const Run run = runScript(path, text, mode, {QStringLiteral("mykey")});
        EXPECT_TRUE(run.errors.isEmpty()) << qPrintable(run.errors.join(QLatin1Char('\n')));
        EXPECT_EQ(run.commands, QStringList {QStringLiteral("PAUSE 3")});
        // The keyword was registered as "mykey" and is found in any case, but reported in upper
        // case. The statement comes without the command line that precedes it in its text.
        EXPECT_EQ(run.keywords, QStringList {QStringLiteral("MYKEY|MyKey do something")});
        // The four statements are announced although three of them are not sent to the server. The
        // command is not among them.
        EXPECT_EQ(run.executing.size(), 4);
        EXPECT_EQ(run.executed, 1);
        EXPECT_EQ(ids(path), QList<int> {1});
    }
}

TEST_F(ZrSqlScriptTest, AnErrorBeforeAnyStatementGivesTheServerLineAlone)
{
    // Port 1 of the local machine is meant to refuse the connection. The last argument leaves the
    // database closed, so that script and spy are connected before open() fails.
    ZrSqlDatabase database(QStringLiteral("127.0.0.1/1"), m_path, m_server.user, m_server.password,
                           QStringLiteral("UTF8"), QString(), QString(), QString(), false);
    ZrSqlScript script(database);
    QSignalSpy errors(&script, &ZrSqlScript::error);
    script.parse(QStringLiteral("\n\nselect 1 from rdb$database;"));
    database.open();
    ASSERT_TRUE(waitFor([&] { return errors.count() >= 1; }));
    // No statement is running, so neither a recorded line nor the bonus is added and the number
    // stays 0, although the parsed statement starts further down.
    EXPECT_TRUE(errors[0][0].toString().endsWith(QStringLiteral("Error in Statement on line 0\n")))
        << qPrintable(errors[0][0].toString());
}

TEST_F(ZrSqlScriptTest, Utf8AndWindows1252FilesStoreTheSameText)
{
    const QString statement = QStringLiteral("INSERT INTO all_types (id, c_varchar_utf8) VALUES (1, 'äöü€');\n");
    // The same text as plain UTF-8, as UTF-8 with a byte order mark and as Windows-1252. In the
    // last form the umlauts are single bytes, E4 F6 FC, which are not valid UTF-8, so the
    // encodings can be told apart by content.
    const QByteArray files[] = {
        statement.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + statement.toUtf8(),
        QTextCodec::codecForName("Windows-1252")->fromUnicode(statement),
    };
    int n = 0;
    for (const QByteArray &bytes : files) {
        const QString path = newDatabase(QStringLiteral("codec%1.fdb").arg(n++));
        auto database = std::make_unique<ZrSqlDatabase>(m_server.hostAndPort(), path, m_server.user,
                                                        m_server.password, QStringLiteral("UTF8"), QString(),
                                                        QString(), QString(), true);
        {
            // The script has to be gone before the database, and the deferred deletions after this
            // block also run while the database still exists.
            ZrSqlScript script(*database);
            QBuffer buffer;
            buffer.setData(bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            script.parse(buffer);
            ASSERT_EQ(script.statements().size(), 1);
            // The parser cuts off the terminator and makes no statement of the line break behind
            // it, so both are added again. A byte order mark left in the text would show up here.
            // As n was already increased, the message counts files from 1, while the database
            // names count from 0.
            EXPECT_EQ(script.statements()[0].sql + QStringLiteral(";\n"), statement) << "file " << n;
            script.executeWaiting();
            const QList<ZrSqlVariantList> rows =
                select(*database, QStringLiteral("select c_varchar_utf8 from all_types"));
            ASSERT_EQ(rows.size(), 1);
            // Reads the stored value back, which also covers the way from the parsed text to the
            // server.
            EXPECT_EQ(rows[0].at(0).asString(), QStringLiteral("äöü€")) << "file " << n;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
