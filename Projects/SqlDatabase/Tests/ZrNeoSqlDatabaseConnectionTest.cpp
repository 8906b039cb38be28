// The synchronous connection and its pool against the fixture's server: attachments as the
// server's monitoring tables count them, reuse order, idle purge, and generator values.

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrTestSupport.h"

#include "ZrNeoSqlDatabaseConnectionPool.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTestDatabase.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlException.h"
#include "ZrSqlVariantList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <list>

namespace {

// Time in milliseconds as the pool sees it. It stands still until a test moves it, so idle times
// are exact and need no waiting.
qint64 g_now = 0;

qint64 fakeClock()
{
    return g_now;
}

class ZrNeoSqlPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_database.create(QStringLiteral("pool.fdb"), &error)) << qPrintable(error);
        // Set anew for each test, and before a connection is made, so every return to the pool is
        // stamped with the fake time.
        g_now = 1000000;
        ZrNeoSqlDatabaseConnectionPool::SetClock(&fakeClock);
    }

    void TearDown() override
    {
        // Closes what the pool still holds. The pool is shared by all tests, and its attachments
        // must be gone before m_database is destroyed after this method.
        ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
        // No event loop runs here, so objects waiting for a deferred delete would stay without
        // this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The clock is given back last, when the pool is empty, so no entry with a fake time is
        // left to be measured against the real one.
        ZrNeoSqlDatabaseConnectionPool::SetClock(nullptr);
    }

    int idle() { return ZrNeoSqlDatabaseConnectionPool::IdleConnectionCount(m_database.settings()); }

    // The server's id of the attachment the connection holds.
    static qint64 attachmentId(const ZrNeoSqlDatabaseConnection &connection)
    {
        // The connection need not be open: some tests pass a new handle, and starting work on it
        // connects it. Transaction and statement end with this method, so the caller can
        // disconnect right afterwards.
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
        statement.executeWaiting(QStringLiteral("select current_connection from rdb$database"));
        ZrSqlVariantList row;
        EXPECT_TRUE(statement.fetchRow(row));
        return row[0].asInt64(-1);
    }

    ZrNeoSqlServerDatabase m_database;
};

} // namespace

TEST_F(ZrNeoSqlPool, NewHandleIsNotConnectedAndHandlesCompareByIdentity)
{
    const ZrNeoSqlDatabaseConnection first(m_database.settings());
    const ZrNeoSqlDatabaseConnection second(m_database.settings());
    EXPECT_FALSE(first.getIsConnected());
    // Disconnecting or closing a handle that was never opened succeeds and does nothing.
    EXPECT_TRUE(first.disconnectWaiting());
    EXPECT_TRUE(first.closeWaiting());
    // Both have the same settings and are still different. Equality asks whether two handles share
    // one connection, and a copy does, so opening the first also opens the copy below.
    EXPECT_NE(first, second);
    ZrNeoSqlDatabaseConnection copy = first;
    EXPECT_EQ(copy, first);
    // Creating handles makes no attachment; that happens when one is opened.
    EXPECT_EQ(m_database.attachments(), 0);

    ASSERT_TRUE(first.openWaiting());
    EXPECT_TRUE(copy.getIsConnected());
    EXPECT_TRUE(copy.getConnectedUsers().contains(m_database.server().user, Qt::CaseInsensitive));
    EXPECT_EQ(m_database.attachments(), 1);

    // A moved-from handle fails in order.
    ZrNeoSqlDatabaseConnection moved(std::move(copy));
    EXPECT_EQ(moved, first);
    EXPECT_THROW(copy.getIsConnected(), ZrSqlException);
}

TEST_F(ZrNeoSqlPool, KeepsAtMostFourIdleAttachmentsPerSettings)
{
    {
        std::list<ZrNeoSqlDatabaseConnection> handles;
        for (int i = 0; i < 5; ++i) {
            handles.emplace_back(m_database.settings());
            ASSERT_TRUE(handles.back().openWaiting());
        }
        // The limit counts idle attachments only, so five can be in use at the same time.
        EXPECT_EQ(m_database.attachments(), 5);
    }
    // The handles returned their attachments when the list was destroyed, without an explicit
    // disconnect. Four were kept and the fifth was closed.
    EXPECT_EQ(idle(), 4);
    // The server may take a moment to drop a closed attachment, so the count is given time to
    // settle.
    EXPECT_EQ(m_database.attachmentsSettlingAt(4), 4);

    // Taking one from the pool makes no new attachment.
    const ZrNeoSqlDatabaseConnection again(m_database.settings());
    ASSERT_TRUE(again.openWaiting());
    EXPECT_EQ(idle(), 3);
    EXPECT_EQ(m_database.attachments(), 4);
}

TEST_F(ZrNeoSqlPool, ReusesTheMostRecentlyReturnedAttachmentFirst)
{
    qint64 first;
    qint64 second;
    {
        const ZrNeoSqlDatabaseConnection a(m_database.settings());
        const ZrNeoSqlDatabaseConnection b(m_database.settings());
        first = attachmentId(a);
        second = attachmentId(b);
        ASSERT_NE(first, second);
        // The order of these two calls matters: the attachment of b is returned last and so must
        // be handed out first.
        EXPECT_TRUE(a.disconnectWaiting());
        EXPECT_TRUE(b.disconnectWaiting());
    }
    const ZrNeoSqlDatabaseConnection next(m_database.settings());
    const ZrNeoSqlDatabaseConnection afterNext(m_database.settings());
    // This handle keeps its attachment while the next one asks, so that one gets the older
    // attachment of a.
    EXPECT_EQ(attachmentId(next), second);
    EXPECT_EQ(attachmentId(afterNext), first);
}

TEST_F(ZrNeoSqlPool, SettingsDifferingOnlyInLetterCaseShareOneQueue)
{
    ZrNeoSqlDatabaseConnectionSettings upper(m_database.server().hostAndPort(), m_database.path().toUpper(),
                                             m_database.server().user, m_database.server().password);
    {
        const ZrNeoSqlDatabaseConnection lower(m_database.settings());
        ASSERT_TRUE(lower.openWaiting());
    }
    EXPECT_EQ(ZrNeoSqlDatabaseConnectionPool::IdleConnectionCount(upper), 1);
    // The upper-case path names no file here: only the shared attachment makes this work.
    const ZrNeoSqlDatabaseConnection other(upper);
    ASSERT_TRUE(other.openWaiting());
    // Counted with the settings in their original case, so the attachment was taken from the same
    // queue.
    EXPECT_EQ(idle(), 0);
    EXPECT_EQ(m_database.attachments(), 1);
}

TEST_F(ZrNeoSqlPool, PurgeClosesAttachmentsIdleOverTenSecondsButKeepsOne)
{
    {
        std::list<ZrNeoSqlDatabaseConnection> handles;
        for (int i = 0; i < 3; ++i) {
            handles.emplace_back(m_database.settings());
            ASSERT_TRUE(handles.back().openWaiting());
        }
        // Returned at 0, 1 and 2 ms.
        for (ZrNeoSqlDatabaseConnection &handle : handles) {
            // Returned one by one, so the clock can move between them. With a start time of T they
            // are stamped T, T+1 and T+2, and the clock ends at T+3.
            handle.disconnectWaiting();
            ++g_now;
        }
    }
    ASSERT_EQ(idle(), 3);
    // The newest has been idle exactly 10000 ms, the others longer.
    g_now += 10000 - 1;
    // The clock is now at T+10002, so the idle times are 10002, 10001 and 10000 ms. The first two
    // are over the limit and are closed; the newest is not over it.
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(false);
    EXPECT_EQ(idle(), 1);
    EXPECT_EQ(m_database.attachmentsSettlingAt(1), 1);

    // The last one stays whatever its age.
    g_now += 1000000;
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(false);
    EXPECT_EQ(idle(), 1);

    // With true the age and the rule of keeping one do not count, and the pool is emptied.
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
    EXPECT_EQ(idle(), 0);
    EXPECT_EQ(m_database.attachmentsSettlingAt(0), 0);
}

TEST_F(ZrNeoSqlPool, TimerPurgesInTheThreadThatStartedIt)
{
    // QCoreApplication keeps references to these arguments, so they are declared before it and
    // live longer.
    int argc = 1;
    char name[] = "pooltest";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    {
        const ZrNeoSqlDatabaseConnection a(m_database.settings());
        const ZrNeoSqlDatabaseConnection b(m_database.settings());
        ASSERT_TRUE(a.openWaiting());
        ASSERT_TRUE(b.openWaiting());
    }
    ASSERT_EQ(idle(), 2);
    // Both attachments are now past ten seconds, so a single purge leaves one.
    g_now += 20000;
    ZrNeoSqlDatabaseConnection::InitPooledConnections();
    // A second call must do no harm: one shutdown further down is enough to stop the timer.
    ZrNeoSqlDatabaseConnection::InitPooledConnections();
    EXPECT_TRUE(ZrNeoSqlDatabaseConnectionPool::TimerRunning());
    QElapsedTimer waited;
    waited.start();
    ZrTest::waitUntil([&] { return idle() <= 1; }, 20000);
    EXPECT_EQ(idle(), 1);
    // Measured in real time, which the fake clock does not influence. The delay shows that the
    // timer did the purge and not InitPooledConnections itself.
    EXPECT_GE(waited.elapsed(), 4000);

    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
    EXPECT_FALSE(ZrNeoSqlDatabaseConnectionPool::TimerRunning());
    EXPECT_EQ(idle(), 0);
    // Deferred deletes are delivered while the application object still exists; it is destroyed at
    // the end of this test, before TearDown runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ZrNeoSqlPool, DisconnectKeepsAnAttachmentThatATransactionStillUses)
{
    const ZrNeoSqlDatabaseConnection connection(m_database.settings());
    {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
        statement.executeWaiting(QStringLiteral("insert into db_version values (1, 2, 3)"));
        // Handing it to the pool now would give another thread an attachment in use.
        EXPECT_FALSE(connection.disconnectWaiting());
        EXPECT_TRUE(connection.getIsConnected());
        EXPECT_EQ(idle(), 0);
        // Another handle of the same settings gets an attachment of its own.
        const ZrNeoSqlDatabaseConnection other(m_database.settings());
        ASSERT_TRUE(other.openWaiting());
        EXPECT_EQ(m_database.attachments(), 2);
        transaction.commitWaiting();
    }
    EXPECT_TRUE(connection.disconnectWaiting());
    EXPECT_FALSE(connection.getIsConnected());
    // One attachment came from the other handle, returned at the end of the block, and one from
    // this connection, which could be returned once its transaction was gone.
    EXPECT_EQ(idle(), 2);
}

TEST_F(ZrNeoSqlPool, UnpooledAttachmentIsClosedOnDisconnect)
{
    const ZrNeoSqlDatabaseConnection connection(m_database.settings());
    ASSERT_TRUE(connection.connectWaiting(false));
    // Already connected: nothing changes whatever the flag says.
    EXPECT_TRUE(connection.connectWaiting(true));
    EXPECT_EQ(m_database.attachments(), 1);
    EXPECT_TRUE(connection.disconnectWaiting());
    EXPECT_EQ(idle(), 0);
    EXPECT_EQ(m_database.attachmentsSettlingAt(0), 0);
}

TEST_F(ZrNeoSqlPool, FailedConnectThrowsAndLeavesTheHandleUnconnected)
{
    ZrNeoSqlDatabaseConnectionSettings wrong(m_database.server().hostAndPort(), m_database.path(),
                                             m_database.server().user, QStringLiteral("not the password"));
    const ZrNeoSqlDatabaseConnection connection(wrong);
    try {
        connection.openWaiting();
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const ZrSqlException &e) {
        // Only the beginning is compared, because the rest of the message comes from the server.
        EXPECT_TRUE(e.detailedMessage().startsWith(QStringLiteral("Failed to connect database, Error: ")))
            << qPrintable(e.detailedMessage());
    }
    EXPECT_FALSE(connection.getIsConnected());
}

TEST_F(ZrNeoSqlPool, GenIdDrawsTheGeneratorsValues)
{
    const ZrNeoSqlDatabaseConnection connection(m_database.settings());
    // The later values are checked relative to this one: the steps 5, 2 and 1 lead to first + 5,
    // first + 7 and first + 8. The start value of the generator does not matter then.
    const int first = connection.genId(QStringLiteral("gen_all_types_id"), 1);
    EXPECT_EQ(ZrNeoSqlDatabaseConnection::GenId(connection, QStringLiteral("GEN_ALL_TYPES_ID"), 5), first + 5);

    // On settings: the attachment is idle in the pool afterwards.
    connection.disconnectWaiting();
    const int third = ZrNeoSqlDatabaseConnection::GenId(m_database.settings(), QStringLiteral("gen_all_types_id"), 2);
    EXPECT_EQ(third, first + 7);
    EXPECT_EQ(idle(), 1);

    // In the caller's transaction, compared with the server's own reading.
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    const int fourth = ZrNeoSqlDatabaseConnection::GenId(connection, transaction, QStringLiteral("gen_all_types_id"), 1);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
    // A step of 0 reads the generator without advancing it.
    statement.executeWaiting(QStringLiteral("select gen_id(gen_all_types_id, 0) from rdb$database"));
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    EXPECT_EQ(row[0].asInt64(0), fourth);
    EXPECT_EQ(fourth, first + 8);
}

TEST_F(ZrNeoSqlPool, GenIdRefusesBadNamesIncrementsAndValuesBeyondThirtyTwoBits)
{
    struct Case
    {
        // A generator name cannot be passed as an SQL parameter, so its form is checked instead.
        // Refused are an empty name, a leading digit, blanks or further SQL in the name, and a
        // quote that is not closed.
        const char *generator;
        int increment;
        const char *message;
    } cases[] = {
        {"", 1, "GenId failed, Generator invalid"},
        {"1gen", 1, "GenId failed, Generator invalid"},
        {"gen_all_types_id, 1) from rdb$database union select 1", 1, "GenId failed, Generator invalid"},
        {"gen all", 1, "GenId failed, Generator invalid"},
        {"\"open", 1, "GenId failed, Generator invalid"},
        {"gen_all_types_id", 0, "GenId failed, Increment invalid"},
        {"gen_all_types_id", -1, "GenId failed, Increment invalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.generator);
        try {
            // This overload would have to connect by itself. The checks after the loop show that
            // name and increment are tested before that happens.
            ZrNeoSqlDatabaseConnection::GenId(m_database.settings(), QString::fromLatin1(c.generator), c.increment);
            ADD_FAILURE() << "no error";
        } catch (const ZrSqlException &e) {
            EXPECT_EQ(e.detailedMessage(), QString::fromLatin1(c.message));
        }
    }
    // Nothing was attached for them.
    EXPECT_EQ(idle(), 0);
    EXPECT_EQ(m_database.attachments(), 0);

    // The sequence starts at the largest 32-bit int, so a step of 1 gives 2147483648. It was
    // created without quotes and is therefore stored as BIG_GEN, the name quoted below.
    ASSERT_EQ(m_database.runIsql(QStringLiteral("create sequence big_gen;\ncommit;\n"
                                                "alter sequence big_gen restart with 2147483647;\ncommit;\n")),
              0);
    // A quoted identifier passes; the value past 2^31 - 1 is an error, not a cut number.
    try {
        ZrNeoSqlDatabaseConnection::GenId(m_database.settings(), QStringLiteral("\"BIG_GEN\""), 1);
        ADD_FAILURE() << "no error";
    } catch (const ZrSqlException &e) {
        EXPECT_TRUE(e.detailedMessage().contains(QStringLiteral("2147483648"))) << qPrintable(e.detailedMessage());
    }
    const ZrNeoSqlDatabaseConnection connection(m_database.settings());
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
    statement.executeWaiting(QStringLiteral("select gen_id(big_gen, 0) from rdb$database"));
    ZrSqlVariantList row;
    ASSERT_TRUE(statement.fetchRow(row));
    // The generator has moved although GenId failed. Generators stand outside transaction control,
    // so a refused value is used up and not given back.
    EXPECT_EQ(row[0].asInt64(0), 2147483648LL);
}
