/*
 * Tests the application object and the login from outside, by running a probe program and reading
 * the key=value lines it prints. Each test gets a program folder with a copy of the probe and its
 * configuration files, and environment variables tell the probe what to do. A probe that ends by
 * itself goes through run; one that has to stay alive is started, awaited by its ready line, ended
 * by a signal and then read to the end. The output read while waiting has to be handed on to
 * finish, because the process does not give it twice. The database is created when a test asks for
 * it, and its tables are checked beside the probe's own report.
 */
#include "ZrBaseTestSupport.h"

#include "ZrBaseUtils.h"
#include "ZrCrypt.h"
#include "ZrProbeProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <sys/ipc.h>
#include <sys/shm.h>

using ZrBaseTest::Databases;

namespace {

// A failed ASSERT returns from this function alone; the test is marked as failed, but the caller
// goes on.
void writeProgramFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
}

// What a probe said: its "key=value" lines, every value of a key in order.
struct Said
{
    QMultiMap<QString, QString> values;
    QString errors;

    // Gives the value said last when a key occurs more than once, and empty text when it was never
    // said.
    QString value(const char *key) const { return values.value(QString::fromLatin1(key)); }
    QStringList all(const char *key) const
    {
        QStringList list = values.values(QString::fromLatin1(key));
        // QMultiMap returns the values of one key with the latest first, so they are turned round
        // into the order of the output.
        std::reverse(list.begin(), list.end());
        return list;
    }
};

Said parse(const QByteArray &output, const QByteArray &errors)
{
    Said said;
    for (const QByteArray &line : output.split('\n')) {
        // Splits at the first equals sign, so a value may contain more of them. Lines without one,
        // or with nothing before it, are skipped.
        const int at = line.indexOf('=');
        if (at > 0)
            said.values.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
    }
    said.errors = QString::fromUtf8(errors);
    return said;
}

// The probe program in a program folder of its own, with a workstation configuration that
// names the data database.
class ZrApplicationProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ZrBaseTest::application();
        m_programFolder = m_folder.filePath(QStringLiteral("Program"));
        m_program = m_programFolder + QStringLiteral("/CorvellaProbe");
        ASSERT_TRUE(QDir().mkpath(m_programFolder));
        // The probe runs as a copy, so that its program folder is this test's own and the files
        // written there do not meet those of another test.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_APPLICATION_PROBE), m_program));
        m_environment = ZrBaseTest::probeEnvironment(m_folder.path());
        // Points to a server address that is not expected to answer. A test that needs data
        // replaces it through useDatabase.
        configure(QStringLiteral("127.0.0.1/1:/nowhere/none.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    }

    void configure(const QString &database, const QString &user, const QString &password)
    {
        // The connection string goes under the Documents key, and AppData is kept inside the
        // temporary folder.
        writeProgramFile(m_programFolder + QStringLiteral("/Workstation.ini"),
                  "[Directories]\r\nDocuments=" + database.toUtf8() + "\r\nAppData="
                      + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData"))) + "\r\n");
        // The password is encrypted together with the user name, so the two have to be written in
        // one go.
        writeProgramFile(m_programFolder + QStringLiteral("/CorvellaRoradi.ini"),
                  "[Firebird]\r\nUserName=" + user.toUtf8() + "\r\nPassword="
                      + ZrCrypt::Encrypt(password, user).toLatin1() + "\r\n");
    }

    // Creates the database and writes the configuration anew, so it has to run before the probe is
    // started.
    void useDatabase()
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        configure(m_databases.server().connectionString(m_databases.dataPath()), m_databases.server().user,
                  m_databases.server().password);
    }

    // The database with the user anna (id 3), whom the probe logs in with the sign "AN".
    void useDatabaseWithAnna()
    {
        // Without this macro a failure inside useDatabase would end just that function, and the
        // insert below would run without a database.
        ASSERT_NO_FATAL_FAILURE(useDatabase());
        bool ok = false;
        m_databases.isql(QStringLiteral("insert into sys_users (id, isactive, name, u_us) values (3, 'T', 'anna', 'anna');\n"
                                        "commit;\n"),
                         &ok);
        ASSERT_TRUE(ok);
        m_environment.insert(QStringLiteral("ZR_PROBE_SIGN"), QStringLiteral("AN"));
        m_environment.insert(QStringLiteral("ZR_PROBE_CONFIG"), QStringLiteral("/opt/app/Roradi.ini"));
    }

    void start(QProcess &process, const char *mode, int type, const QStringList &arguments = {})
    {
        // A copy, so that mode, type and user hold for this one start. Variables a test puts into
        // m_environment stay for later starts.
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QString::fromLatin1(mode));
        environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QString::number(type));
        // The id of anna as useDatabaseWithAnna inserts her.
        environment.insert(QStringLiteral("ZR_PROBE_USER"), QStringLiteral("3"));
        process.setProcessEnvironment(environment);
        // Log text and sanitizer reports go to standard error and must not get between the
        // key=value lines.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setWorkingDirectory(QDir::tempPath());
        process.start(m_program, arguments);
    }

    // Reads standard output until the probe says "ready=1"; false after a minute.
    static bool waitUntilReady(QProcess &process, QByteArray &output)
    {
        return readUntil(process, output, "ready=1\n");
    }

    // Reads standard output until it holds the text; false after a minute.
    static bool readUntil(QProcess &process, QByteArray &output, const QByteArray &text)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!output.contains(text)) {
            // The minute covers the whole wait. Each turn waits just for the time that is left, so
            // a probe that keeps printing other text cannot extend it.
            const qint64 left = 60000 - elapsed.elapsed();
            if (left <= 0 || !process.waitForReadyRead(int(left)))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // Takes what was read while waiting and puts the rest behind it, so that the result covers the
    // whole output. Errors are read here for the first time and are complete.
    static Said finish(QProcess &process, QByteArray output = QByteArray())
    {
        EXPECT_TRUE(process.waitForFinished(60000));
        output += process.readAllStandardOutput();
        return parse(output, process.readAllStandardError());
    }

    // For modes that end by themselves with exit code 0. A test that expects another code uses
    // start and finish directly.
    Said run(const char *mode, int type, const QStringList &arguments = {})
    {
        QProcess process;
        start(process, mode, type, arguments);
        const Said said = finish(process);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(said.errors);
        return said;
    }

    // Gives 1 while the session has its login row and 0 once it is gone, as text from the database
    // tool.
    QString logins(int sessionId) const
    {
        return m_databases.value(QStringLiteral("select count(*) from sys_logins where id = %1;").arg(sessionId));
    }

    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zrapp-XXXXXX")};
    QString m_programFolder;
    QString m_program;
    QProcessEnvironment m_environment;
    Databases m_databases;
};

} // namespace

// Types 1 and 2 get the program folder, with a slash at its end, as the Firebird folder and have a
// window manager; 4 and 0 have neither. The switcher exists for type 2 alone. The values checked
// below the first three are the same for all four types.
TEST_F(ZrApplicationProgram, TypeDecidesFirebirdDebugKeyAndThrowingSlots)
{
    struct Case
    {
        int type;
        QString firebird;
        const char *windowManager;
        const char *switcher;
    } cases[] = {
        {4, QStringLiteral("<unset>"), "0", "0"},
        {0, QStringLiteral("<unset>"), "0", "0"},
        {1, m_programFolder + QLatin1Char('/'), "1", "0"},
        {2, m_programFolder + QLatin1Char('/'), "1", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const Said said = run("report", c.type);
        EXPECT_EQ(said.value("firebird"), c.firebird);
        EXPECT_EQ(said.value("windowManager"), c.windowManager);
        EXPECT_EQ(said.value("switcher"), c.switcher);
        EXPECT_EQ(said.value("createObject"), "0");
        EXPECT_EQ(said.value("sameObject"), "1");
        EXPECT_EQ(said.value("allConsumed"), "1");
        EXPECT_EQ(said.value("allRequests"), "1");
        EXPECT_EQ(said.value("twoConsumed"), "0");
        EXPECT_EQ(said.value("twoRequests"), "1");
        EXPECT_EQ(said.value("survived"), "1");
        EXPECT_EQ(said.value("exec"), "0");
        EXPECT_EQ(said.value("ipcWithoutSession"), "0");
        EXPECT_EQ(said.value("splashReplaced"), "1");
        EXPECT_EQ(said.value("splashHidden"), "1");
        EXPECT_EQ(said.value("debugWindowShown"), "1");
        EXPECT_EQ(said.value("debugWindowHidden"), "1");
        // The exception thrown in a slot is written to the error output, and the probe still
        // reports survived=1.
        EXPECT_TRUE(said.errors.contains(QStringLiteral("Exception thrown: boom in a slot"))) << qPrintable(said.errors);
    }
}

TEST_F(ZrApplicationProgram, ControlTabInTheCadProgramSelectsAndActivatesTheSecondWindow)
{
    const Said said = run("switcher", 2);
    EXPECT_EQ(said.value("popupShown"), "1");
    EXPECT_EQ(said.value("selected"), "Two");
    EXPECT_EQ(said.all("activated").join(QLatin1Char(',')), QStringLiteral("Two"));
    EXPECT_EQ(said.value("popupHidden"), "1");
}

TEST_F(ZrApplicationProgram, ASecondCreateKeepsTheArgumentsOfTheFirst)
{
    // The first argument has the form of a switch and the second is plain text; both have to
    // survive the second create, with the program path in front.
    const Said said = run("recreate", 1, {QStringLiteral("/X=1"), QStringLiteral("zwei")});
    EXPECT_EQ(said.value("firstArguments"), m_program + QStringLiteral("|/X=1|zwei"));
    EXPECT_EQ(said.value("secondArguments"), said.value("firstArguments"));
    EXPECT_EQ(said.value("plugins"), "1");
}

TEST_F(ZrApplicationProgram, MissingDatabaseShowsSqlErrorAndGivesZero)
{
    // Needs no useDatabase, because the configuration from SetUp leads to no database.
    const Said said = run("connect", 1);
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("SQL Error")});
    EXPECT_EQ(said.value("connected"), "0");
}

TEST_F(ZrApplicationProgram, EndOfTheSessionRemovesTheLoginRowAndExitsWithZero)
{
    useDatabase();
    QProcess process;
    start(process, "connect", 1);
    QByteArray output;
    ASSERT_TRUE(waitUntilReady(process, output)) << process.readAllStandardError().constData();
    const int sessionId = parse(output, {}).value("session").toInt();
    // Without this check a probe that got no session would report 0, and the count after the end
    // would be 0 for the wrong reason.
    ASSERT_GT(sessionId, 0);
    EXPECT_EQ(logins(sessionId), "1");
    // Sends SIGTERM, which the probe has to turn into an orderly end: a normal exit with code 0
    // that takes the login row with it.
    process.terminate();
    const Said said = finish(process, output);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(said.errors);
    EXPECT_EQ(logins(sessionId), "0");
}

TEST_F(ZrApplicationProgram, ShortcutsAndDispatcherReachTheRoradiProgram)
{
    QProcess roradi;
    start(roradi, "serve", 1);
    QByteArray served;
    // The server has to be ready before the client starts, or the client's calls would find
    // nobody.
    ASSERT_TRUE(waitUntilReady(roradi, served)) << roradi.readAllStandardError().constData();

    // Runs to its end while the server is still up. Ctrl+Shift+A is consumed, but not with Alt
    // added, and Ctrl+Shift+F3 is consumed while Ctrl+Shift+F is not.
    const Said client = run("client", 2);
    EXPECT_EQ(client.value("done"), "1");
    EXPECT_EQ(client.value("consumedWithoutServer"), "0");
    EXPECT_EQ(client.value("consumedCtrlAltShiftA"), "0");
    EXPECT_EQ(client.value("consumedCtrlShiftF"), "0");
    EXPECT_EQ(client.value("consumedCtrlShiftF3"), "1");
    EXPECT_EQ(client.value("consumedCtrlShiftA"), "1");

    roradi.terminate();
    // The calls are collected from the server's output after its end; served holds what was read
    // up to the ready line.
    const Said said = finish(roradi, served);
    EXPECT_EQ(roradi.exitCode(), 0) << qPrintable(said.errors);
    // Each line is the method, a single id and a list of ids. A call with one id leaves the list
    // empty, and a call with a list has 0 as its id.
    EXPECT_EQ(said.all("call"), (QStringList {
                                    QStringLiteral("EditAddress|0|4,7"),
                                    QStringLiteral("EditAddress|4|"),
                                    QStringLiteral("CompleteEntryByKey|0|3,8"),
                                    QStringLiteral("EditEventByKey|11|"),
                                    QStringLiteral("EditHistoryByKey|12|"),
                                    QStringLiteral("EditTodoByKey|13|"),
                                    QStringLiteral("ShowProject|21|"),
                                    QStringLiteral("ShowProject|0|21,22,23"),
                                }));
    EXPECT_EQ(said.all("url"),
              (QStringList {QStringLiteral("erp://acc/Global/16777266"), QStringLiteral("erp://acc/Global/65")}));
}

// The first window has no stored place and differs from the one it is then moved to, 110,120. The
// second opens there. After a reset the stored place is ignored, and the new place 130,140 is
// stored. In service mode a window still opens at the stored place, but where it is left does not
// replace the setting.
TEST_F(ZrApplicationProgram, WindowsKeepTheirGeometryInASettingUnlessResetOrServiceMode)
{
    useDatabase();
    const Said said = run("windows", 1);
    const QString placed = QStringLiteral("110,120,500x400");
    EXPECT_NE(said.value("first"), placed);
    EXPECT_EQ(said.value("storedAfterFirst"), "1");
    EXPECT_EQ(said.value("second"), placed);
    EXPECT_NE(said.value("reset"), placed);
    EXPECT_EQ(said.value("afterReset"), "130,140,520x420");
    EXPECT_EQ(said.value("serviceMode"), "1");
    EXPECT_EQ(said.value("service"), "130,140,520x420");
    EXPECT_EQ(said.value("afterService"), "130,140,520x420");
    EXPECT_EQ(said.value("openBefore"), "0");
    EXPECT_EQ(said.value("closedBefore"), "1");
    EXPECT_EQ(said.value("unnamed"), "0");
    EXPECT_EQ(said.value("openAfter"), "1");
    EXPECT_EQ(said.value("closedAfter"), "0");
}

// The version check before connecting: another version is a mismatch, an unreadable one an SQL
// error; both leave the program without data connection. The required version connects.
TEST_F(ZrApplicationProgram, ConnectingWithTheVersionCheck)
{
    useDatabase();
    // Switches on the version check for the runs of this test; the other connect tests run without
    // it.
    m_environment.insert(QStringLiteral("ZR_PROBE_CHECK"), QStringLiteral("1"));
    bool ok = false;
    // The version accepted further down is 7, 4, 9, so this row is a mismatch.
    m_databases.isql(QStringLiteral("insert into db_version values (7, 5, 1);\ncommit;\n"), &ok);
    ASSERT_TRUE(ok);
    Said said = run("connect", 1);
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("Invalid database version")});
    EXPECT_EQ(said.value("connected"), "0");
    // The check comes before the login, so a refused program has left no row.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), "0");

    m_databases.isql(QStringLiteral("delete from db_version;\ninsert into db_version values (7, 4, 9);\ncommit;\n"), &ok);
    ASSERT_TRUE(ok);
    QProcess process;
    start(process, "connect", 1);
    QByteArray connected;
    ASSERT_TRUE(waitUntilReady(process, connected)) << process.readAllStandardError().constData();
    EXPECT_GT(parse(connected, {}).value("session").toInt(), 0);
    // The probe has to be gone before db_version is dropped below, because Firebird can refuse to
    // drop a table that another connection is using.
    process.terminate();
    finish(process, connected);

    // Without the table the version cannot be read, which is reported as an SQL error and not as a
    // wrong version.
    const QString output = m_databases.isql(QStringLiteral("drop table db_version;\ncommit;\n"), &ok);
    ASSERT_TRUE(ok) << qPrintable(output);
    said = run("connect", 1);
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("SQL Error")});
    EXPECT_EQ(said.value("connected"), "0");
}

// A program that has done nothing since the library loaded holds no connection, and its user
// cache, phone-code cache and import filter registry are empty: what it reads is what the database
// holds, and md_material.name, which no standard filter serves, has no filter.
TEST_F(ZrApplicationProgram, RegistriesAndCachesAreEmptyAtLoad)
{
    useDatabase();
    bool ok = false;
    // The name and the two phone codes exist in this database alone, so finding them shows that
    // they were read and not left over from a cache.
    m_databases.isql(QStringLiteral("insert into sys_users (id, isactive, name, u_us) values (3, 'T', 'Fresh Anna', 'anna');\n"
                                    "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('0221', 9101);\n"
                                    "insert into SYS_NATIONAL_PHONECODE (phonecode, country_id) values ('030', 9101);\n"
                                    "commit;\n"),
                     &ok);
    ASSERT_TRUE(ok);
    // The probe reports the held connections as 0 and is connected later in the same run.
    const Said said = run("fresh", 1);
    EXPECT_EQ(said.value("dataHeld"), "0");
    EXPECT_EQ(said.value("filesHeld"), "0");
    EXPECT_EQ(said.value("connected"), "1");
    EXPECT_EQ(said.value("userName"), "Fresh Anna");
    EXPECT_EQ(said.value("cityCodes"), "0221,030");
    EXPECT_EQ(said.value("nameFilters"), "0");
}

// The screen-layout context is left alone without a session and is the layout's row id with one.
TEST_F(ZrApplicationProgram, ScreenLayoutContextFollowsOnlyWithASession)
{
    ASSERT_NO_FATAL_FAILURE(useDatabaseWithAnna());
    m_environment.insert(QStringLiteral("ZR_PROBE_KEY"), QStringLiteral("video"));
    const Said said = run("video", 1);
    EXPECT_EQ(said.value("withoutSession"), "-1");
    EXPECT_EQ(said.value("created"), "1");
    const QString id = m_databases.value(QStringLiteral("select id from sys_videoresolutions where id_user = 3;"));
    // Makes sure that the comparison below does not succeed with two empty texts.
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(said.value("withSession"), id);
}

// A program that ends while connected with its application object left standing, by returning
// from main, by exit() in the event loop or when the loop ends with its last window, a message
// box, exits with its own code and no sanitizer report; its connection went first (the login row
// is gone).
TEST_F(ZrApplicationProgram, EndingConnectedWithTheApplicationObjectLeftKeepsTheExitCode)
{
    ASSERT_NO_FATAL_FAILURE(useDatabaseWithAnna());
    // The three exit codes differ, so a code that comes from somewhere else than the chosen way
    // out is noticed.
    const struct Case
    {
        const char *end;
        int code;
        QStringList boxes;
    } cases[] = {
        {"return", 7, {}},
        {"exit", 9, {}},
        {"box", 5, {QStringLiteral("Done")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        // A new key for each case keeps it apart from the shared memory of other cases and test
        // runs.
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        m_environment.insert(QStringLiteral("ZR_PROBE_KEY"), key);
        m_environment.insert(QStringLiteral("ZR_PROBE_END"), QString::fromLatin1(c.end));
        m_environment.insert(QStringLiteral("ZR_PROBE_CODE"), QString::number(c.code));
        QProcess process;
        start(process, "leave", 1);
        const Said said = finish(process);
        // The session object was left too: its table stays unless removed.
        const QString keyFile = m_folder.filePath(QStringLiteral("runtime/zr-session/ZRSESSION") + key);
        // ftok needs an existing file and gives -1 without one. Path and letter have to be the
        // same as those the probe used, or another segment would be addressed.
        const key_t ipcKey = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
        // Size 0 without the create flag finds an existing segment and never makes one. System V
        // memory outlives its process, so it is removed here, before an ASSERT below could leave
        // the loop.
        if (const int segment = ipcKey == -1 ? -1 : ::shmget(ipcKey, 0, 0); segment != -1)
            ::shmctl(segment, IPC_RMID, nullptr);

        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.code) << qPrintable(said.errors);
        // A crash while the left objects are torn down could hide behind a correct exit code, so
        // the error output is searched for sanitizer reports too.
        EXPECT_FALSE(said.errors.contains(QLatin1String("Sanitizer"))) << qPrintable(said.errors);
        EXPECT_FALSE(said.errors.contains(QLatin1String("runtime error"))) << qPrintable(said.errors);
        EXPECT_EQ(said.value("created"), "1");
        EXPECT_EQ(said.all("box"), c.boxes);
        const int sessionId = said.value("session").toInt();
        ASSERT_GT(sessionId, 0);
        EXPECT_EQ(logins(sessionId), "0");
    }
}

namespace {

// The user id goes into the hash, so a hash is good for one user. A user without a password has
// the hash of the empty text, not an empty column.
QString passwordHash(int userId, const QString &password)
{
    return ZrHashPassword(password, userId, ZrCryptographicHash::Sha1);
}

// The login probe with an environment of its own for one run.
class ZrLoginFlow : public ZrApplicationProgram
{
protected:
    Said runLogin(const QStringList &arguments, const QMap<QString, QString> &variables = {})
    {
        // The variables hold for this run alone. Otherwise an answer for the login window would
        // still be there in the next case.
        const QProcessEnvironment saved = m_environment;
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            m_environment.insert(it.key(), it.value());
        const Said said = run("login", 1, arguments);
        m_environment = saved;
        return said;
    }

    // Adds the commit itself, so the probe sees the change at its next start.
    void sql(const QString &statements)
    {
        bool ok = false;
        const QString output = m_databases.isql(statements + QStringLiteral("\ncommit;\n"), &ok);
        ASSERT_TRUE(ok) << qPrintable(output);
    }

    // Empty text when the user has no screen layout row.
    QString videoIdOf(const QString &user) const
    {
        return m_databases.value(QStringLiteral("select id from sys_videoresolutions where id_user = %1;").arg(user));
    }
};

} // namespace

// The ways to a user, in their order of preference, each a fresh program; the workstation row
// matches the host id ignoring case. Neither password nor command line reaches the log.
TEST_F(ZrLoginFlow, FindsTheUserAndSetsTheContexts)
{
    // Runs before there is a database. The login fails with its box, but the probe still reports
    // the host id, which the workstation row below needs.
    const Said offline = runLogin({});
    EXPECT_EQ(offline.all("box"), QStringList {QStringLiteral("Database error")});
    EXPECT_EQ(offline.value("result"), "0");
    const QString hostId = offline.value("hostId");
    ASSERT_FALSE(hostId.isEmpty());

    useDatabase();
    // The host id is stored in lower case, so the login finds workstation 5 only if it ignores
    // case.
    sql(QStringLiteral("insert into db_version values (7, 4, 9);\n"
                       "insert into sys_workstations (id, name, hostid) values (5, 'here', '%1');")
            .arg(hostId.toLower()));
    // Each case writes its users afresh; the schema gives every new user an own group, so the
    // previous users' groups go with them.
    const QString fresh =
        QStringLiteral("delete from sys_usergroups where id_user is not null;\ndelete from sys_users;\n");
    const QString withPasswords = fresh
        + QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', 'Anna', 'anna', '%1');\n"
                         "insert into sys_users (id, isactive, name, u_us, passwd) values (8, 'T', 'Bert', 'bert', '%2');")
            .arg(passwordHash(7, QStringLiteral("geheim")), passwordHash(8, QStringLiteral("b3rt")));
    // Bert is inactive here, so Anna is the one password-less user left and is logged in without
    // being asked. With both active, as in the next set, the choice is open and the window comes
    // up.
    const QString onePasswordless = fresh
        + QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', 'Anna', 'anna', '%1');\n"
                         "insert into sys_users (id, isactive, name, u_us, passwd) values (8, 'F', 'Bert', 'bert', '%2');")
            .arg(passwordHash(7, QString()), passwordHash(8, QString()));
    const QString twoPasswordless = fresh
        + QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', 'Anna', 'anna', '%1');\n"
                         "insert into sys_users (id, isactive, name, u_us, passwd) values (8, 'T', 'Bert', 'bert', '%2');")
            .arg(passwordHash(7, QString()), passwordHash(8, QString()));

    // Each case gives the users, the arguments, the answer for the login window and what is
    // expected. With /U=99 no user is found, so the window opens; left unanswered it ends the
    // login with 0, answered as bert it gives user 8 and the sign BERT. The sign in /S is trimmed
    // and put in capitals. With another program of the same configuration logged in, its user is
    // taken over without arguments or window.
    struct Case
    {
        const char *name;
        QString users;
        QStringList arguments;
        QString answerSign;
        QString answerPassword;
        bool running; // another program logged in as anna with the same configuration
        bool failingConnection;
        const char *result;
        const char *window;
        const char *sign;
        const char *user;
        QStringList boxes;
    } cases[] = {
        {"unknown U, two users", withPasswords, {QStringLiteral("/U=99")}, {}, {}, false, false, "0", "1", "", "0", {}},
        {"unknown U, window answered", withPasswords, {QStringLiteral("/U=99")}, QStringLiteral("bert"),
         QStringLiteral("b3rt"), false, false, "1", "1", "BERT", "8", {}},
        {"S and PW right", withPasswords, {QStringLiteral("/S= anna "), QStringLiteral("/PW=geheim")}, {}, {}, false,
         false, "1", "0", "ANNA", "7", {}},
        {"S and PW wrong", withPasswords, {QStringLiteral("/S=anna"), QStringLiteral("/PW=falsch")}, {}, {}, false,
         false, "0", "1", "", "0", {}},
        {"U and PW right", withPasswords, {QStringLiteral("/U=8"), QStringLiteral("/PW=b3rt")}, {}, {}, false, false,
         "1", "0", "BERT", "8", {}},
        {"one password-less user", onePasswordless, {}, {}, {}, false, false, "1", "0", "", "7", {}},
        {"two password-less users", twoPasswordless, {}, {}, {}, false, false, "0", "1", "", "0", {}},
        {"a running login", withPasswords, {}, {}, {}, true, false, "1", "0", "ANNA", "7", {}},
        {"a running login, connection fails", withPasswords, {}, {}, {}, true, true, "0", "0", "ANNA", "7",
         {QStringLiteral("SQL Error")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sql(c.users);
        QProcess running;
        QByteArray runningOutput;
        if (c.running) {
            // The variable is there for the start alone, which copies the environment, and is
            // removed again so that the login under test does not hold as well.
            m_environment.insert(QStringLiteral("ZR_PROBE_HOLD"), QStringLiteral("1"));
            start(running, "login", 1, {QStringLiteral("/S=anna"), QStringLiteral("/PW=geheim")});
            m_environment.remove(QStringLiteral("ZR_PROBE_HOLD"));
            ASSERT_TRUE(waitUntilReady(running, runningOutput)) << running.readAllStandardError().constData();
            ASSERT_EQ(parse(runningOutput, {}).value("result"), "1");
        }
        // Created after the other program has logged in. The trigger refuses login rows of user 7
        // and would have stopped that program too.
        if (c.failingConnection)
            sql(QStringLiteral("create exception no_login 'no login';\n"
                               "set term ^ ;\n"
                               "create trigger sys_logins_refuse for sys_logins before insert as begin "
                               "if (new.id_user = 7) then exception no_login; end^\n"
                               "set term ; ^"));
        QMap<QString, QString> variables;
        if (!c.answerSign.isEmpty())
            variables = {{QStringLiteral("ZR_PROBE_ANSWER_SIGN"), c.answerSign},
                         {QStringLiteral("ZR_PROBE_ANSWER_PASSWORD"), c.answerPassword}};
        const Said said = runLogin(c.arguments, variables);
        EXPECT_EQ(said.value("result"), c.result);
        EXPECT_EQ(said.value("window"), c.window);
        EXPECT_EQ(said.all("box"), c.boxes);
        // All three passwords are looked for in each case, whether they came by command line, by
        // window or not at all.
        for (const char *password : {"geheim", "falsch", "b3rt"})
            EXPECT_FALSE(said.errors.contains(QLatin1String(password))) << qPrintable(said.errors);
        if (QLatin1String(c.result) == QLatin1String("1")) {
            EXPECT_EQ(said.value("sign"), c.sign);
            EXPECT_EQ(said.value("user"), c.user);
            EXPECT_EQ(said.value("userContext"), c.user);
            // The id of the workstation row inserted above.
            EXPECT_EQ(said.value("workstationContext"), "5");
            EXPECT_EQ(said.value("videoContext"), videoIdOf(QString::fromLatin1(c.user)));
            EXPECT_GT(said.value("dataSession").toInt(), 0);
        } else {
            EXPECT_EQ(said.value("dataSession"), "0");
        }
        // Has to go before the next case, whose users include id 7 again.
        if (c.failingConnection)
            sql(QStringLiteral("drop trigger sys_logins_refuse;\ndrop exception no_login;"));
        // The other program stays up until the login has been checked, since that login takes the
        // user from it.
        if (c.running) {
            running.terminate();
            finish(running, runningOutput);
        }
    }

    // A second own group of anna's makes reading the session's user fail: the error ends the
    // login with its box and 0, and nothing is thrown out of it.
    sql(withPasswords
        + QStringLiteral("\ninsert into sys_usergroups (id, name, issystem, isactive, id_user) "
                         "values (next value for sys_usergroups_gen, 'Anna', 't', 'T', 7);"));
    const Said broken = runLogin({QStringLiteral("/S=anna"), QStringLiteral("/PW=geheim")});
    EXPECT_EQ(broken.value("result"), "0");
    EXPECT_EQ(broken.value("window"), "0");
    EXPECT_EQ(broken.all("box"), QStringList {QStringLiteral("Database error")});
}

// A newer schema ends the login after its box without a login row; logout and login again make
// a new data connection; the news page opens once; the update check asks the server unless it is
// switched off.
TEST_F(ZrLoginFlow, VersionNewsUpdateAndLoggingInAgain)
{
    useDatabase();
    // Anna has no password and is the one active user, so each login below works without
    // arguments.
    sql(QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', 'Anna', 'anna', '%1');")
            .arg(passwordHash(7, QString())));

    sql(QStringLiteral("insert into db_version values (7, 5, 1);"));
    Said said = runLogin({});
    EXPECT_EQ(said.value("result"), "0");
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("Invalid database version")});
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), "0");
    sql(QStringLiteral("delete from db_version;\ninsert into db_version values (7, 4, 9);"));

    // Logs in, out and in again within one process. The second session has to have another id,
    // which shows that the data connection was made anew.
    said = runLogin({}, {{QStringLiteral("ZR_PROBE_RELOGIN"), QStringLiteral("1")}});
    EXPECT_EQ(said.value("result"), "1");
    EXPECT_EQ(said.value("logout"), "1");
    EXPECT_EQ(said.value("loggedOut"), "1");
    EXPECT_EQ(said.value("againresult"), "1");
    EXPECT_EQ(said.value("againuser"), "7");
    EXPECT_GT(said.value("againdataSession").toInt(), 0);
    EXPECT_NE(said.value("againdataSession"), said.value("dataSession"));

    // A stand-in help browser in the program folder notes its arguments.
    const QString notes = m_folder.filePath(QStringLiteral("help.txt"));
    // Appends its arguments as one line for each call, so the number of lines is the number of
    // calls.
    writeProgramFile(m_programFolder + QStringLiteral("/CorvellaHelpBrowser"),
                     "#!/bin/sh\necho \"$@\" >> '" + QFile::encodeName(notes) + "'\n");
    // A file written by QFile is not executable by itself; without this the browser could not be
    // started.
    QFile::setPermissions(m_programFolder + QStringLiteral("/CorvellaHelpBrowser"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Switches the news on for location 7, the id of the user.
    sql(QStringLiteral("insert into sys_setting_values (id, id_setting_name, id_location, value_bool) "
                       "select next value for sys_setting_values_gen, id, 7, 'T' from sys_setting_names "
                       "where name = 'base.login.showNews63';"));
    // The first login shows the news and sets the value to F, so the second has no reason to open
    // the page again.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(runLogin({}).value("result"), "1");
    EXPECT_EQ(m_databases.value(QStringLiteral(
                  "select v.value_bool from sys_setting_values v join sys_setting_names n on n.id = v.id_setting_name "
                  "where n.name = 'base.login.showNews63' and v.id_location = 7;")),
              "F");
    QFile noted(notes);
    // The browser is a process of its own and may write its line after the probe has ended, so the
    // file is awaited.
    ASSERT_TRUE(ZrBaseTest::waitFor([&notes] { return QFileInfo(notes).size() > 0; }, 30000));
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const QByteArray calls = noted.readAll();
    EXPECT_EQ(calls.count('\n'), 1) << calls.constData();
    EXPECT_TRUE(calls.contains("news63")) << calls.constData();

    // A server that answers 404 reports an outdated version: the tray notice comes up.
    QTcpServer server;
    // No port is given, so the system picks a free one, which goes into the address below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QStringList paths;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &paths] {
                const QByteArray request = socket->readAll();
                // The second word of the request line is the path; from GET /check HTTP/1.1 it is
                // /check.
                paths << QString::fromLatin1(request.split(' ').value(1));
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/check").arg(server.serverPort());
    QProcess process;
    m_environment.insert(QStringLiteral("ZR_PROBE_UPDATE_SERVER"), address);
    m_environment.insert(QStringLiteral("ZR_PROBE_UPDATE_WAIT"), QStringLiteral("30000"));
    // Not started through run: finish would block this thread, and the server, which lives in this
    // process, could not answer the probe.
    start(process, "login", 1);
    // The events the wait processes serve the update check; the probe has ended when it returns.
    ASSERT_TRUE(ZrBaseTest::waitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000));
    said = parse(process.readAllStandardOutput(), process.readAllStandardError());
    EXPECT_EQ(said.value("result"), "1");
    EXPECT_EQ(said.value("trayShown"), "1");
    // The check asks once for a login.
    EXPECT_EQ(paths.size(), 1);

    paths.clear();
    // Location 0 holds the switch here, not the user's 7 as for the news, and it still applies to
    // her login.
    sql(QStringLiteral("insert into sys_setting_values (id, id_setting_name, id_location, value_bool) "
                       "select next value for sys_setting_values_gen, id, 0, 'T' from sys_setting_names "
                       "where name = 'system.update.disablenotification';"));
    // No request is expected now, so the probe waits 3 seconds and not 30.
    m_environment.insert(QStringLiteral("ZR_PROBE_UPDATE_WAIT"), QStringLiteral("3000"));
    start(process, "login", 1);
    ASSERT_TRUE(ZrBaseTest::waitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000));
    said = parse(process.readAllStandardOutput(), process.readAllStandardError());
    EXPECT_EQ(said.value("result"), "1");
    EXPECT_EQ(said.value("trayShown"), "0");
    // The empty list shows that the server was not asked at all, not just that the notice was held
    // back.
    EXPECT_TRUE(paths.isEmpty()) << qPrintable(paths.join(QLatin1Char(',')));
}

// A file where anna's user folder belongs fails her right command-line login after its warning;
// the login window follows and, cancelled, ends the login without a session or login row.
TEST_F(ZrLoginFlow, FailedUserFolderMakesNoSession)
{
    useDatabase();
    sql(QStringLiteral("insert into db_version values (7, 4, 9);\n"
                       "insert into sys_users (id, isactive, name, u_us, passwd) values (7, 'T', "
                       "'Anna', 'anna', '%1');")
            .arg(passwordHash(7, QStringLiteral("geheim"))));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("AppData/UserData/default"))));
    // A plain file with the user's name stands where the folder would be, so the folder cannot be
    // made.
    writeProgramFile(m_folder.filePath(QStringLiteral("AppData/UserData/anna")), "not a folder");

    const Said said = runLogin({QStringLiteral("/S=anna"), QStringLiteral("/PW=geheim")});
    EXPECT_EQ(said.value("result"), "0");
    EXPECT_EQ(said.value("window"), "1");
    // The warning about the folder is the one box; its text is shown if there are more.
    EXPECT_EQ(said.all("box").size(), 1) << qPrintable(said.all("box").join(QLatin1Char(',')));
    EXPECT_EQ(said.value("dataSession"), "0");
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), "0");
}

// The login removes the event registrations of this database user's ended connections: a killed
// program's go, a running program's and another database user's stay.
TEST_F(ZrLoginFlow, RemovesOnlyThisUsersRegistrationsOfEndedConnections)
{
    useDatabase();
    sql(QStringLiteral("insert into sys_users (id, isactive, name, u_us, passwd) values (3, 'T', 'Anna', 'anna', '%1');\n"
                       "insert into db_version values (7, 4, 9);\n"
                       "create table watched (id integer not null primary key);")
            .arg(passwordHash(3, QString())));
    // Both probes share sign, configuration and key, so the registrations of the live and the
    // killed program differ in their connection alone.
    m_environment.insert(QStringLiteral("ZR_PROBE_SIGN"), QStringLiteral("anna"));
    m_environment.insert(QStringLiteral("ZR_PROBE_CONFIG"), QStringLiteral("/opt/app/Events.ini"));
    m_environment.insert(QStringLiteral("ZR_PROBE_KEY"), QStringLiteral("cleanup"));
    QProcess live;
    QProcess killed;
    QByteArray liveOutput;
    QByteArray killedOutput;
    for (auto *process : {&live, &killed}) {
        QByteArray &output = process == &live ? liveOutput : killedOutput;
        start(*process, "events", 1);
        // Waits for the registration line, which the probe prints once it is connected and
        // registered.
        ASSERT_TRUE(readUntil(*process, output, "\nregistration="))
            << "no registration from the probe: " << process->readAllStandardError().constData();
    }
    const QString liveRegistration = parse(liveOutput, {}).value("registration");
    const QString killedRegistration = parse(killedOutput, {}).value("registration");
    ASSERT_GT(liveRegistration.toInt(), 0);
    ASSERT_GT(killedRegistration.toInt(), 0);
    // Read while the registration still exists, because the login below deletes the row that names
    // the connection.
    const QString killedConnection = m_databases.value(
        QStringLiteral("select ID_CONNECTION from SYS_EVENT_REG where id = %1;").arg(killedRegistration));
    // A kill leaves the probe no chance to remove its registration; that is the state the login
    // has to clear up.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(60000));
    // The server drops the killed program's attachment when it sees the socket close.
    ASSERT_TRUE(ZrBaseTest::waitFor(
        [this, &killedConnection] {
            return m_databases.value(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1;")
                                         .arg(killedConnection))
                   == QLatin1String("0");
        },
        30000));
    // The connection number is far above those of this database, so it stands for an ended
    // connection. The other user name is what has to save the row.
    sql(QStringLiteral("insert into SYS_EVENT_REG (id, ID_CONNECTION, USER_NAME, table_name) "
                       "values (900000, 2000000000, 'SOMEONE_ELSE', 'watched');"));

    // The login does the removal; the three counts below are taken after it.
    EXPECT_EQ(runLogin({}).value("result"), "1");
    const auto registered = [this](const QString &id) {
        return m_databases.value(QStringLiteral("select count(*) from SYS_EVENT_REG where id = %1;").arg(id));
    };
    EXPECT_EQ(registered(killedRegistration), "0");
    EXPECT_EQ(registered(liveRegistration), "1");
    EXPECT_EQ(registered(QStringLiteral("900000")), "1");
    // The live probe ends when it reads this line, not by a signal.
    live.write("quit\n");
    finish(live, liveOutput);
}
