#include "ZrBaseTestSupport.h"

#include "ZrCrypt.h"
#include "ZrProbeProgram.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

using ZrBaseTest::Databases;

namespace {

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

    QString value(const char *key) const { return values.value(QString::fromLatin1(key)); }
    QStringList all(const char *key) const
    {
        QStringList list = values.values(QString::fromLatin1(key));
        std::reverse(list.begin(), list.end());
        return list;
    }
};

Said parse(const QByteArray &output, const QByteArray &errors)
{
    Said said;
    for (const QByteArray &line : output.split('\n')) {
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
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZR_APPLICATION_PROBE), m_program));
        m_environment = ZrBaseTest::probeEnvironment(m_folder.path());
        configure(QStringLiteral("127.0.0.1/1:/nowhere/none.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    }

    void configure(const QString &database, const QString &user, const QString &password)
    {
        writeProgramFile(m_programFolder + QStringLiteral("/Workstation.ini"),
                  "[Directories]\r\nDocuments=" + database.toUtf8() + "\r\nAppData="
                      + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData"))) + "\r\n");
        writeProgramFile(m_programFolder + QStringLiteral("/CorvellaRoradi.ini"),
                  "[Firebird]\r\nUserName=" + user.toUtf8() + "\r\nPassword="
                      + ZrCrypt::Encrypt(password, user).toLatin1() + "\r\n");
    }

    void useDatabase()
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        configure(m_databases.server().connectionString(m_databases.dataPath()), m_databases.server().user,
                  m_databases.server().password);
    }

    void start(QProcess &process, const char *mode, int type, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QString::fromLatin1(mode));
        environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QString::number(type));
        environment.insert(QStringLiteral("ZR_PROBE_USER"), QStringLiteral("3"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setWorkingDirectory(QDir::tempPath());
        process.start(m_program, arguments);
    }

    // Reads standard output until the probe says "ready=1".
    static bool waitUntilReady(QProcess &process, QByteArray &output)
    {
        while (!output.contains("ready=1\n")) {
            if (!process.waitForReadyRead(60000))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }

    static Said finish(QProcess &process, QByteArray output = QByteArray())
    {
        EXPECT_TRUE(process.waitForFinished(60000));
        output += process.readAllStandardOutput();
        return parse(output, process.readAllStandardError());
    }

    Said run(const char *mode, int type, const QStringList &arguments = {})
    {
        QProcess process;
        start(process, mode, type, arguments);
        const Said said = finish(process);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(said.errors);
        return said;
    }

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
    const Said said = run("recreate", 1, {QStringLiteral("/X=1"), QStringLiteral("zwei")});
    EXPECT_EQ(said.value("firstArguments"), m_program + QStringLiteral("|/X=1|zwei"));
    EXPECT_EQ(said.value("secondArguments"), said.value("firstArguments"));
    EXPECT_EQ(said.value("plugins"), "1");
}

TEST_F(ZrApplicationProgram, MissingDatabaseShowsSqlErrorAndGivesZero)
{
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
    ASSERT_GT(sessionId, 0);
    EXPECT_EQ(logins(sessionId), "1");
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
    ASSERT_TRUE(waitUntilReady(roradi, served)) << roradi.readAllStandardError().constData();

    const Said client = run("client", 2);
    EXPECT_EQ(client.value("done"), "1");
    EXPECT_EQ(client.value("consumedWithoutServer"), "0");
    EXPECT_EQ(client.value("consumedCtrlAltShiftA"), "0");
    EXPECT_EQ(client.value("consumedCtrlShiftF"), "0");
    EXPECT_EQ(client.value("consumedCtrlShiftF3"), "1");
    EXPECT_EQ(client.value("consumedCtrlShiftA"), "1");

    roradi.terminate();
    const Said said = finish(roradi, served);
    EXPECT_EQ(roradi.exitCode(), 0) << qPrintable(said.errors);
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
    m_environment.insert(QStringLiteral("ZR_PROBE_CHECK"), QStringLiteral("1"));
    bool ok = false;
    m_databases.isql(QStringLiteral("insert into db_version values (7, 5, 1);\ncommit;\n"), &ok);
    ASSERT_TRUE(ok);
    Said said = run("connect", 1);
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("Invalid database version")});
    EXPECT_EQ(said.value("connected"), "0");
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), "0");

    m_databases.isql(QStringLiteral("delete from db_version;\ninsert into db_version values (7, 4, 9);\ncommit;\n"), &ok);
    ASSERT_TRUE(ok);
    QProcess process;
    start(process, "connect", 1);
    QByteArray connected;
    ASSERT_TRUE(waitUntilReady(process, connected)) << process.readAllStandardError().constData();
    EXPECT_GT(parse(connected, {}).value("session").toInt(), 0);
    process.terminate();
    finish(process, connected);

    const QString output = m_databases.isql(QStringLiteral("drop table db_version;\ncommit;\n"), &ok);
    ASSERT_TRUE(ok) << qPrintable(output);
    said = run("connect", 1);
    EXPECT_EQ(said.all("box"), QStringList {QStringLiteral("SQL Error")});
    EXPECT_EQ(said.value("connected"), "0");
}

// The screen-layout context is left alone without a session and is the layout's row id with one.
TEST_F(ZrApplicationProgram, ScreenLayoutContextFollowsOnlyWithASession)
{
    useDatabase();
    bool ok = false;
    m_databases.isql(QStringLiteral("insert into sys_users (id, isactive, name, u_us) values (3, 'T', 'anna', 'anna');\n"
                                    "commit;\n"),
                     &ok);
    ASSERT_TRUE(ok);
    m_environment.insert(QStringLiteral("ZR_PROBE_SIGN"), QStringLiteral("AN"));
    m_environment.insert(QStringLiteral("ZR_PROBE_CONFIG"), QStringLiteral("/opt/app/Roradi.ini"));
    m_environment.insert(QStringLiteral("ZR_PROBE_KEY"), QStringLiteral("video"));
    const Said said = run("video", 1);
    EXPECT_EQ(said.value("withoutSession"), "-1");
    EXPECT_EQ(said.value("created"), "1");
    const QString id = m_databases.value(QStringLiteral("select id from sys_videoresolutions where id_user = 3;"));
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(said.value("withSession"), id);
}
