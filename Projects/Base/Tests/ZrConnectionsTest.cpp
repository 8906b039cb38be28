/*
 * Tests how the process-wide data and files connections open and close, and what a session leaves
 * in sys_logins. A session id of 0 asks for a new session, which inserts its own row and deletes
 * it on disconnect; a non-zero id takes over an existing row and leaves it in place. The tables
 * are read through isql, so the tests see what other programs would see. Two tests without a
 * database cover login tokens and trace file names.
 */
#include "ZrBaseTestSupport.h"

#include "ZrLoginToken.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlEvents.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>

using ZrBaseTest::Databases;

namespace {

class ZrConnections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
    }

    void TearDown() override
    {
        // Runs after failed assertions too, so no connection leaks into the next test through the
        // process-wide pointers. It comes before m_databases is destroyed, and must cope with
        // connections that the test has already closed.
        DisconnectDatabaseData();
        DisconnectDatabaseFiles();
    }

    QString logins(const QString &columns = QStringLiteral("count(*)"))
    {
        // The columns go into the statement as they are and must produce a single value, so
        // callers with several rows fold them, for example with list(id).
        return m_databases.value(QStringLiteral("select %1 from sys_logins;").arg(columns));
    }

    Databases m_databases;
};

} // namespace

TEST(ZrLoginTokens, OneTokenPerObjectInBracesValidForAMonth)
{
    ZrLoginToken first;
    ZrLoginToken second;
    const QString token = first.token();
    EXPECT_EQ(first.token(), token);
    EXPECT_NE(second.token(), token);
    EXPECT_EQ(token.size(), 38);
    EXPECT_TRUE(token.startsWith(QLatin1Char('{')) && token.endsWith(QLatin1Char('}')));
    // The expected time is computed after the token was made, hence the tolerance of five seconds.
    // addMonths() counts a calendar month, not a fixed number of days.
    EXPECT_LE(qAbs(first.expireTime().secsTo(QDateTime::currentDateTime().addMonths(1))), 5);
}

TEST(ZrSqlTraceFiles, NameHoldsProcessUserWorkstationAndSession)
{
    // The workstation is 0 here and still appears as W_0; no part of the name is dropped for a
    // zero.
    EXPECT_EQ(SqlTraceFileName(QStringLiteral("/data"), 12, 5, 0, 3),
              QStringLiteral("/data/SqlTrace/PID_12-U_5-W_0-S_3.csv"));
}

TEST_F(ZrConnections, NewSessionPurgesStaleRowsInsertsOneRowSetsContextsAndDeletesItsRowAtTheEnd)
{
    EXPECT_EQ(GetDatabaseData(), nullptr);
    bool ok = false;
    // Row 900 belongs to no attached program and has to be purged. Row 7 carries this machine's
    // host id in lower case, by which the connect finds it; the 7 returns below in the login row
    // and as workstation context.
    m_databases.isql(QStringLiteral("insert into sys_logins(id, program) values (900, 'stale');\n"
                                    "insert into sys_workstations(id, name, hostid) values (7, 'here', %1);")
                         .arg(ZrTest::sqlLiteral(GetHostId(true).toLower())),
                     &ok);
    ASSERT_TRUE(ok);

    int sessionId = 0;
    QString error = QStringLiteral("untouched");
    ASSERT_TRUE(ConnectDatabaseData(sessionId, 5, m_databases.dataSettings(), error)) << qPrintable(error);
    // A successful connect leaves the error text alone, so callers must go by the return value and
    // not by the text.
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_GT(sessionId, 0);
    ASSERT_NE(GetDatabaseData(), nullptr);
    EXPECT_EQ(logins(), QStringLiteral("1"));
    // In SQL a null operand makes the whole concatenation null, so this also proves that none of
    // these columns is null. The empty field after the 5 is inet_add.
    EXPECT_EQ(logins(QStringLiteral("id || '|' || id_user || '|' || inet_add || '|' || port || '|' || id_workstation "
                                    "|| '|' || program || '|' || char_length(token)")),
              QStringLiteral("%1|5||0|7|ZrBaseTests|38").arg(sessionId));
    // The insert above left lastlogin unset, so a value here was written by the connect.
    EXPECT_NE(m_databases.value(QStringLiteral("select lastlogin from sys_workstations;")), QStringLiteral("<null>"));
    EXPECT_EQ(ZrSettings::instance()->getWorkstationContext(), 7);
    EXPECT_EQ(ZrSettings::instance()->getUserContext(), 5);

    // Creating the data connection anew discards the settings with their contexts.
    QPointer<ZrSettings> settings(ZrSettings::instance());
    DisconnectDatabaseData();
    EXPECT_TRUE(settings.isNull());
    EXPECT_EQ(GetDatabaseData(), nullptr);
    EXPECT_EQ(logins(), QStringLiteral("0"));
    // instance() makes a new object after the old one was discarded, and its user context is -1
    // until a session sets one.
    EXPECT_EQ(ZrSettings::instance()->getUserContext(), -1);
}

TEST_F(ZrConnections, ReusedSessionInsertsNothingKeepsItsRowAndStillAnswersPings)
{
    bool ok = false;
    m_databases.isql(QStringLiteral("insert into sys_logins(id, program) values (77, 'earlier');"), &ok);
    ASSERT_TRUE(ok);
    int sessionId = 77;
    QString error;
    ASSERT_TRUE(ConnectDatabaseData(sessionId, 1, m_databases.dataSettings(), error)) << qPrintable(error);
    EXPECT_EQ(sessionId, 77);
    // list() returns a blob, for which isql would print an id; the cast makes it print the text.
    EXPECT_EQ(logins(QStringLiteral("cast(list(id) as varchar(200))")), QStringLiteral("77"));
    // No sys_workstations row: no workstation context.
    EXPECT_EQ(ZrSettings::instance()->getWorkstationContext(), -1);

    // Another program pings the session through isql-fb; the answer is "SessionPong_77".
    ZrSqlDatabase listener(m_databases.dataSettings(), true);
    ZrSqlEvents events(listener, nullptr);
    QStringList received;
    QObject::connect(&events, &ZrSqlEvents::eventRaised, [&received](QString name, int) { received.append(name); });
    events.add(QStringLiteral("SessionPong_77"));
    // Registered only to catch an answer that carries the wrong session id; it must not turn up in
    // the received names.
    events.add(QStringLiteral("SessionPong_78"));
    // Both listeners (the session's for the ping, this one for the answer) are on the server.
    ZrBaseTest::settle(*GetDatabaseData());
    ZrBaseTest::settle(listener);
    m_databases.isql(QStringLiteral("execute procedure post_db_event('SessionPing_77');"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ZrBaseTest::waitFor([&received] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList {QStringLiteral("SessionPong_77")});

    DisconnectDatabaseData();
    // The session did not insert row 77, so disconnecting must not delete it.
    EXPECT_EQ(logins(QStringLiteral("cast(list(id) as varchar(200))")), QStringLiteral("77"));
}

TEST_F(ZrConnections, SecondAttachmentOrUnprivilegedUserNeverPurgesOtherRows)
{
    bool ok = false;
    m_databases.isql(QStringLiteral("insert into sys_logins(id, program) values (900, 'other');"), &ok);
    ASSERT_TRUE(ok);
    {
        // Another program attached as SYSDBA: its row is not stale.
        ZrSqlDatabase other(m_databases.dataSettings(), true);
        int sessionId = 0;
        QString error;
        ASSERT_TRUE(ConnectDatabaseData(sessionId, 1, m_databases.dataSettings(), error)) << qPrintable(error);
        // Row 900 is kept and the session's own row is added. The attachment named other has to
        // stay open during the connect, since without it row 900 would be purged as in the test
        // for a new session.
        EXPECT_EQ(logins(), QStringLiteral("2"));
        DisconnectDatabaseData();
    }
    EXPECT_EQ(logins(QStringLiteral("cast(list(id) as varchar(200))")), QStringLiteral("900"));

    // A user that sees only its own attachment never purges.
    const QString user = QStringLiteral("ZRB%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("pw%1").arg(QRandomGenerator::global()->bounded(100000));
    m_databases.isql(QStringLiteral("create or alter user %1 password %2;\n"
                                    "grant all on sys_logins to %1;\n"
                                    "grant all on sys_workstations to %1;\n"
                                    "grant usage on sequence sys_logins_gen to %1;\n"
                                    "grant execute on procedure post_db_event to %1;")
                         .arg(user, ZrTest::sqlLiteral(password)),
                     &ok);
    ASSERT_TRUE(ok);
    int sessionId = 0;
    QString error;
    EXPECT_TRUE(ConnectDatabaseData(sessionId, 2, m_databases.dataSettings(user, password), error))
        << qPrintable(error);
    // The second attachment is closed by now, yet row 900 survives: this user cannot see foreign
    // attachments and so cannot tell whether a row is stale.
    EXPECT_EQ(logins(), QStringLiteral("2"));
    DisconnectDatabaseData();
    EXPECT_EQ(logins(QStringLiteral("cast(list(id) as varchar(200))")), QStringLiteral("900"));
    m_databases.isql(QStringLiteral("drop user %1;").arg(user));
}

TEST_F(ZrConnections, FailedOpenGivesFalseTheLayersTextAndNoConnection)
{
    ZrDatabaseConnectionSettings wrong = m_databases.dataSettings(m_databases.server().user, QStringLiteral("wrong"));
    int sessionId = 0;
    QString error;
    EXPECT_FALSE(ConnectDatabaseData(sessionId, 1, wrong, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetDatabaseData(), nullptr);
    EXPECT_EQ(sessionId, 0);
    // The overload without an error parameter reports the same failure by throwing.
    EXPECT_THROW(ConnectDatabaseData(1, wrong), ZrSqlException);
    EXPECT_EQ(logins(), QStringLiteral("0"));
}

// A scope that finds an open connection borrows it and reports connectedHere() as false. The
// pointer must be the same after both scopes have ended; only the explicit disconnect closes it.
TEST_F(ZrConnections, ScopesInsideAHeldFilesConnectionNeverCloseIt)
{
    EXPECT_EQ(GetDatabaseFiles(), nullptr);
    QString error;
    ASSERT_TRUE(ConnectDatabaseFiles(m_databases.filesSettings(), error)) << qPrintable(error);
    ZrSqlDatabase *files = GetDatabaseFiles();
    ASSERT_NE(files, nullptr);
    {
        ZrScopedFilesConnection outer;
        {
            ZrScopedFilesConnection inner;
            EXPECT_TRUE(static_cast<bool>(inner));
            EXPECT_EQ(&inner.get(), files);
            EXPECT_EQ(static_cast<ZrSqlDatabase *>(inner), files);
            EXPECT_FALSE(inner.connectedHere());
        }
        EXPECT_FALSE(outer.connectedHere());
    }
    EXPECT_EQ(GetDatabaseFiles(), files);
    DisconnectDatabaseFiles();
    EXPECT_EQ(GetDatabaseFiles(), nullptr);
}
