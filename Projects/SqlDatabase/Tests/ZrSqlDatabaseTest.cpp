// The threaded connection against the fixture's loopback server.

#include "ZrSqlDatabase.h"
#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlException.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlThreadedFixture.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>
#include <QThread>

#include <stdexcept>

namespace {

using ZrSqlDatabaseConnection = ZrSqlThreadedFixture;

TEST_F(ZrSqlDatabaseConnection, OpensClosesAndAnswersFromTheWorker)
{
    // Passing false hands out an object that is not open yet, so both spies are in place before
    // the first opened signal can be sent.
    std::unique_ptr<ZrSqlDatabase> database = connection(false);
    QSignalSpy opened(database.get(), &ZrSqlDatabase::opened);
    QSignalSpy closed(database.get(), &ZrSqlDatabase::closed);
    EXPECT_FALSE(database->isOpen());

    database->openWaiting();
    // The count is read without running the event loop, so openWaiting must have delivered the
    // signal by the time it returns.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(database->isOpen());
    EXPECT_EQ(database->user(), m_server.user);
    EXPECT_EQ(database->database(), m_path);
    EXPECT_EQ(database->characterSet(), QStringLiteral("UTF8"));
    EXPECT_GE(database->ods(), 12);
    EXPECT_GT(database->pageSize(), 0);
    // The flag is compared with the monitoring table instead of a constant, so the check holds
    // whichever way the test database was created.
    EXPECT_EQ(database->forceWrites(), scalar(QStringLiteral("SELECT mon$forced_writes FROM mon$database")) == 1);
    EXPECT_EQ(database->spaceReserve(), scalar(QStringLiteral("SELECT mon$reserve_space FROM mon$database")) == 1);

    // One entry per attachment, this connection's own included.
    IBPP::Database second = attach();
    // The same name is expected twice and in upper case, so the list must not be reduced to
    // distinct users.
    EXPECT_EQ(database->connectedUsers(), QStringList({m_server.user.toUpper(), m_server.user.toUpper()}));
    second->Disconnect();

    const ZrDatabaseConnectionSettings settings = database->getConnectionSettings();
    EXPECT_EQ(ZrDatabaseConnectionSettings(settings).database(), m_path);
    EXPECT_TRUE(ZrDatabaseConnectionSettings(settings).libPath().isEmpty());

    database->closeWaiting();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(database->isOpen());

    // Queued open: the outcome arrives as a signal.
    database->open();
    // The spy still holds the signal from openWaiting, so the queued open raises its count from 1
    // to 2.
    ASSERT_TRUE(waitFor([&] { return opened.count() == 2; }));
    EXPECT_TRUE(database->isOpen());
}

// The two accessors split the items between them: info gives text and infoEx gives numbers, and
// each refuses an item that belongs to the other.
TEST_F(ZrSqlDatabaseConnection, InformationItemsAskedOfTheWrongKindFail)
{
    std::unique_ptr<ZrSqlDatabase> database = connection();
    ZrSqlDatabaseImpl &impl = *database->impl();
    struct Case
    {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { impl.info(DatabaseInfo::Ods); }, "Implementation error. To get this information call DatabaseInfoEx!"},
        {[&] { impl.infoEx(DatabaseInfo::Password); }, "Implementation error. To get this information call DatabaseInfo!"},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const ZrSqlException &e) {
            EXPECT_EQ(e.detailedMessage(), QString::fromLatin1(c.message));
        }
    }
    // An item number that neither accessor handles is no error: the text form answers with an
    // empty string and the numeric form with 0.
    EXPECT_EQ(impl.info(DatabaseInfo(15)), QString());
    EXPECT_EQ(impl.infoEx(DatabaseInfo(15)), 0);
}

TEST_F(ZrSqlDatabaseConnection, FailedOpenThrowsAndReportsTheSameTextOnce)
{
    // Port 1 on the loopback refuses connections.
    ZrSqlDatabase database(QStringLiteral("127.0.0.1/1"), m_path, m_server.user, m_server.password,
                           QStringLiteral("UTF8"), QString(), QString(), QString(), false);
    QSignalSpy errors(&database, &ZrSqlDatabase::error);
    QString message;
    try {
        database.openWaiting();
        ADD_FAILURE() << "opened an unreachable server";
    } catch (const ZrSqlException &e) {
        message = e.detailedMessage();
    }
    EXPECT_FALSE(message.isEmpty());
    // The error signal may arrive through the event loop. Waiting for at least one and then
    // processing pending events gives a duplicate the chance to show up before the exact count is
    // checked.
    ASSERT_TRUE(waitFor([&] { return errors.count() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(database.lastError(), message);

    // The same failure inside the constructor stops the worker it started.
    EXPECT_THROW(ZrSqlDatabase(QStringLiteral("127.0.0.1/1"), m_path, m_server.user, m_server.password,
                               QStringLiteral("UTF8"), QString(), QString(), QString(), true),
                 ZrSqlException);
}

TEST_F(ZrSqlDatabaseConnection, GenIdDrawsConsecutiveValues)
{
    std::unique_ptr<ZrSqlDatabase> database = connection();
    // Every later expectation is relative to this draw. If it gives n, the next step of 1 gives
    // n+1, the step of 0 reads n+1 again and the step of 10 gives n+11.
    const int first = database->genId(QStringLiteral("gen_all_types_id"), 1);
    EXPECT_EQ(database->genId(QStringLiteral("GEN_ALL_TYPES_ID"), 1), first + 1);
    // A quoted SQL identifier is case-sensitive, so it has to be written in upper case as stored.
    // Step 0 reads the value without advancing it.
    EXPECT_EQ(database->genId(QStringLiteral("\"GEN_ALL_TYPES_ID\""), 0), first + 1);
    EXPECT_EQ(database->genId(QStringLiteral("gen_all_types_id"), 10), first + 11);
}

TEST_F(ZrSqlDatabaseConnection, GenIdRefusesNamesThatAreNoIdentifiersAndValuesBeyond32Bits)
{
    std::unique_ptr<ZrSqlDatabase> database = connection();
    const char *names[] = {"", "1gen", "gen_all_types_id, 1) from rdb$database; --", "gen all", "\"unterminated",
                           "\"in\"side\""};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(database->genId(QString::fromLatin1(name), 1), ZrSqlException);
    }
    // This name is a well-formed identifier and so passes the name check; the failure comes from
    // the generator not existing.
    EXPECT_THROW(database->genId(QStringLiteral("no_such_generator"), 1), std::runtime_error);

    // 4294967296 is 2^32, so the next draw of 4294967297 has 1 in its low 32 bits. Cut to an int
    // it would look like a plausible id, which is why the call has to throw.
    run(QStringLiteral("ALTER SEQUENCE gen_all_types_id RESTART WITH 4294967296"));
    try {
        database->genId(QStringLiteral("gen_all_types_id"), 1);
        ADD_FAILURE() << "a 64-bit value was cut to 32 bits";
    } catch (const ZrSqlException &e) {
        EXPECT_TRUE(e.detailedMessage().contains(QStringLiteral("4294967297"))) << qPrintable(e.detailedMessage());
    }
}

TEST_F(ZrSqlDatabaseConnection, ShutdownCancelsALongQueryAndReturnsInTime)
{
    std::unique_ptr<ZrSqlDatabase> database = connection();
    // Transaction and statement are held by pointer so that they can be destroyed by hand after
    // the database they were created on.
    auto transaction = std::make_unique<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    auto statement = std::make_unique<ZrSqlStatementAsync>(*database, *transaction);
    QSignalSpy executed(statement.get(), &ZrSqlStatementAsync::executed);
    statement->execute(QStringLiteral("EXECUTE BLOCK AS DECLARE i BIGINT = 0; BEGIN "
                                      "WHILE (i < 4000000000) DO i = i + 1; END"),
                       false);
    // Wait until the worker is inside the query.
    ASSERT_TRUE(waitFor([&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM mon$statements WHERE mon$state = 1 "
                                                           "AND mon$attachment_id <> CURRENT_CONNECTION")) == 1; },
                        20000));

    QElapsedTimer timer;
    timer.start();
    // The loop would run far longer than the limit below, so a return within five seconds means
    // that it was interrupted.
    database.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    // Requesters that outlive their connection send nothing and get nothing.
    statement.reset();
    transaction.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(executed.count(), 0);
    // The one attachment left is that of the connection asking; system attachments are filtered
    // out by the flag.
    EXPECT_TRUE(waitFor([&] { return scalar(QStringLiteral("SELECT COUNT(*) FROM mon$attachments "
                                                           "WHERE mon$system_flag = 0")) == 1; },
                        10000));
}

} // namespace
