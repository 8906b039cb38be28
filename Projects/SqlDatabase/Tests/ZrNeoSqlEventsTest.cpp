// Synchronous events: postings made by isql-fb arrive through the 200 ms dispatch.

#include "ZrNeoSqlEvents.h"
#include "ZrTestSupport.h"

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlTestDatabase.h"
#include "ZrSqlException.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Checks how event names are registered, raised and removed, with a new database for each test. A
// test builds its events object from the database's settings or from a connection, then spins the
// event loop so that dispatches can run. TearDown empties the connection pool while the database
// and the application object still exist, because the fixture's members are destroyed after it.
class ZrNeoSqlEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_database.create(QStringLiteral("events.fdb"), &error)) << qPrintable(error);
    }

    void TearDown() override
    {
        ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void spin(int milliseconds)
    {
        ZrTest::processEventsFor(milliseconds);
    }

    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
    // members must be declared before it and outlive it.
    int m_argc = 1;
    char m_name[16] = "eventstest";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
    ZrNeoSqlServerDatabase m_database;
};

} // namespace

TEST_F(ZrNeoSqlEventsTest, EventsPostedByAnotherProgramArrive)
{
    ZrNeoSqlEvents events(m_database.settings());
    ASSERT_TRUE(events.isActive());
    QSignalSpy raised(&events, &ZrNeoSqlEvents::eventRaised);
    events.add(QStringLiteral("order_changed"));
    events.add(QString::fromLatin1("caf\xe9"));
    events.add(QStringLiteral("never_posted"));
    // The list starts non-empty to show that list() appends: the existing entry stays first and
    // the names follow in the order they were added.
    QStringList names{QStringLiteral("already")};
    events.list(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("already"), QStringLiteral("order_changed"),
                                  QString::fromLatin1("caf\xe9"), QStringLiteral("never_posted")}));
    // The first dispatches take the server's current counts.
    spin(600);
    ASSERT_EQ(raised.count(), 0);

    // Two postings of one name in one transaction arrive as one count of 2.
    QString output;
    // SET TERM lets the semicolons inside the block pass without ending it. The server delivers
    // events on commit, so the script has to commit.
    ASSERT_EQ(m_database.runIsql(QString::fromUtf8("SET TERM ^ ;\n"
                                                  "EXECUTE BLOCK AS BEGIN POST_EVENT 'order_changed'; "
                                                  "POST_EVENT 'order_changed'; END^\n"
                                                  "SET TERM ; ^\nCOMMIT;\n"),
                                 &output),
              0)
        << qPrintable(output);
    // Waits in 50 ms steps and stops at the first arrival, giving up after 20 seconds.
    QElapsedTimer waited;
    waited.start();
    while (raised.count() < 1 && waited.elapsed() < 20000)
        spin(50);
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised[0][0].toString(), QStringLiteral("order_changed"));
    EXPECT_EQ(raised[0][1].toInt(), 2);

    events.drop(QStringLiteral("order_changed"));
    events.clear();
    names.clear();
    events.list(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(ZrNeoSqlEventsTest, ObjectWithoutAnAttachmentIsInactiveAndRefusesNames)
{
    // A refused login must not throw from the constructor; it shows in isActive().
    ZrNeoSqlDatabaseConnectionSettings wrong(m_database.server().hostAndPort(), m_database.path(),
                                             m_database.server().user, QStringLiteral("not the password"));
    ZrNeoSqlEvents events(wrong);
    EXPECT_FALSE(events.isActive());
    EXPECT_THROW(events.add(QStringLiteral("x")), ZrSqlException);
    QStringList names;
    EXPECT_THROW(events.list(names), ZrSqlException);
    // Without an attachment a dispatch must do nothing, whether called directly or while the loop
    // spins.
    events.dispatch();
    spin(300);
}

TEST_F(ZrNeoSqlEventsTest, AttachmentInUseByEventsIsNotHandedToThePool)
{
    const ZrNeoSqlDatabaseConnection connection(m_database.settings());
    {
        ZrNeoSqlEvents events(connection);
        ASSERT_TRUE(events.isActive());
        // The disconnect is refused while the events object lives and succeeds after its block
        // ends.
        EXPECT_FALSE(connection.disconnectWaiting());
    }
    EXPECT_TRUE(connection.disconnectWaiting());
}
