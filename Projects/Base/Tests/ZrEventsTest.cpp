/*
 * Checks event subscriptions from two sides. In this process the registry is null and a
 * subscription must come back as a null scope; in a separate probe process that logs in to the
 * test database it must deliver events. The fixture prepares a user, a table and a trigger that
 * records inserted rows. The second test steers the probe through its standard input and reads the
 * name and value lines it prints, so it has to wait for the line that ends one step before
 * starting the next.
 */
#include "ZrBaseTestSupport.h"
#include "ZrGlobalSqlNotifications.h"
#include "ZrProbeProgram.h"


namespace {

class ZrEventsTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside the base set-up merely returns from that call, so it has to be
        // asked for here before statements are sent to a database that may not exist.
        if (HasFatalFailure())
            return;
        // User 7, anna, is the one the probe logs in as. SET TERM makes ^ the terminator, so that
        // the semicolon in the trigger body does not end CREATE TRIGGER early, and then restores
        // it.
        other(QStringLiteral(
            "insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');\n"
            "CREATE TABLE watched (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(50));\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER watched_ai FOR watched AFTER INSERT AS BEGIN "
            "EXECUTE PROCEDURE sys_events_record('watched', NEW.id, 'C'); END^\n"
            "SET TERM ; ^\n"));
        ASSERT_TRUE(m_probe.prepareFor(m_databases));
    }

    // Reads the session from the stored registration, so that the id the probe prints is checked
    // against the database.
    QString sessionOf(const QString &registration) const
    {
        return m_databases.value(QStringLiteral("select id_session from sys_event_reg where id = %1;").arg(registration));
    }

    ZrBaseTest::ProbeProgram m_probe;
};

} // namespace

TEST(ZrEvents, WithoutApplicationObjectNoRegistryAndANullScope)
{
    ZrBaseTest::application();
    EXPECT_EQ(ZrGlobalSqlNotifications::notifications(), nullptr);
    EXPECT_TRUE(ZrEvents::add(QStringLiteral("watched"), ZrSqlNotifications::Create,
                              [](const ZrSqlNotifications::Result &) {}, QString(), 0)
                    .isNull());
    EXPECT_TRUE(ZrEvents::addSingle(QStringLiteral("watched"), 1, ZrSqlNotifications::Update,
                                    [](const ZrSqlNotifications::Result &) {}, 0)
                    .isNull());
    EXPECT_TRUE(ZrEvents::addComplex(QStringLiteral("watched"), ZrSqlNotifications::Update,
                                     [](const ZrSqlNotifications::Result &) {}, QStringLiteral("select 1 from rdb$database"),
                                     QStringLiteral("$ID"), 0)
                    .isNull());
}

// A probe logs in and subscribes; a row made by isql-fb reaches its callback. After the data
// connection is made again the next subscription is made on the new connection (the registry of
// the old one is gone with it) and carries that connection's session id.
TEST_F(ZrEventsTest, AnotherProgramsRowReachesTheCallbackAndAReconnectionSubscribesWithTheNewSession)
{
    QProcess process;
    QByteArray output;
    m_probe.start(process, "events", 1, ZrBaseTest::loginVariables(7, QStringLiteral("anna")));
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(process, output, "registration"))
        << output.constData() << process.readAllStandardError().constData();
    auto values = ZrBaseTest::ProbeProgram::values(output);
    EXPECT_EQ(values.value(QStringLiteral("withoutConnection")), QStringLiteral("1"));
    const QString session = values.value(QStringLiteral("session"));
    EXPECT_GT(session.toInt(), 0);
    EXPECT_EQ(sessionOf(values.value(QStringLiteral("registration"))), session);

    // The commit is needed: until then the row and whatever the trigger recorded are invisible to
    // the probe's connection.
    other(QStringLiteral("insert into watched (id, name) values (41, 'a'); commit;"));
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(process, output, "event")) << output.constData();
    EXPECT_EQ(ZrBaseTest::ProbeProgram::values(output).value(QStringLiteral("event")), QStringLiteral("41"));

    process.write("reconnect\n");
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(process, output, "newRegistration")) << output.constData();
    values = ZrBaseTest::ProbeProgram::values(output);
    EXPECT_EQ(values.value(QStringLiteral("reconnected")), QStringLiteral("1"));
    const QString newSession = values.value(QStringLiteral("newSession"));
    // The program keeps its database session id over the new connection.
    EXPECT_EQ(newSession, session);
    EXPECT_EQ(sessionOf(values.value(QStringLiteral("newRegistration"))), newSession);

    // The text still holds the event line of row 41, which would satisfy the next wait before row
    // 42 has arrived.
    output.clear();
    other(QStringLiteral("insert into watched (id, name) values (42, 'b'); commit;"));
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(process, output, "event")) << output.constData();
    EXPECT_EQ(ZrBaseTest::ProbeProgram::values(output).value(QStringLiteral("event")), QStringLiteral("42"));

    process.write("quit\n");
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << output.constData();
}
