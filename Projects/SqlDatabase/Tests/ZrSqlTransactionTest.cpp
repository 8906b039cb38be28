// Transactions of the threaded API against the fixture's loopback server, looked at from a
// second attachment.

#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlThreadedFixture.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>

#include <thread>

namespace {

// Checks what the server makes of the transactions of the threaded API: isolation, access,
// locking, and what is left after commit, rollback or destruction. Each test gets its own
// connection, creates transactions on it through a small helper, and uses run, scalar or attach to
// change or inspect the same database from a separate attachment. A transaction starts out not
// started; executing a statement on it starts it when needed. Signals are checked only after
// events have been processed.
class ZrSqlTransactionTest : public ZrSqlThreadedFixture
{
protected:
    void SetUp() override
    {
        ZrSqlThreadedFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // before connecting.
        if (!HasFatalFailure())
            m_database = connection();
    }

    std::unique_ptr<ZrSqlTransaction> transaction(ZrSqlTransactionMode mode)
    {
        return std::make_unique<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, mode);
    }

    // Starts the transaction if it is not running, so a call after a commit reads through a new
    // snapshot. COUNT(*) yields a row even for an empty table, so -1 means that the read itself
    // failed. EXPECT is used because ASSERT needs a function returning void.
    int count(ZrSqlTransaction &transaction, const QString &table)
    {
        ZrSqlStatement statement(*m_database, transaction);
        statement.executeWaiting(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        ZrSqlRow row;
        EXPECT_TRUE(statement.fetchRow(row));
        return row.isEmpty() ? -1 : row[0].asInt32(-1);
    }

    std::unique_ptr<ZrSqlDatabase> m_database;
};

TEST_F(ZrSqlTransactionTest, ReadTransactionRefusesWrites)
{
    auto read = transaction(ZrSqlReadTransaction);
    // The execution starts the transaction, and the server then refuses the insert with the text
    // checked below.
    ZrSqlStatement statement(*m_database, *read);
    try {
        statement.executeWaiting(QStringLiteral("INSERT INTO db_version VALUES (1, 2, 3)"));
        ADD_FAILURE() << "a read transaction wrote";
    } catch (const ZrSqlException &e) {
        EXPECT_TRUE(e.detailedMessage().contains(QStringLiteral("read-only"), Qt::CaseInsensitive))
            << qPrintable(e.detailedMessage());
    }
}

TEST_F(ZrSqlTransactionTest, IsolationAndAccessAsTheServerSeesThem)
{
    // MON$ISOLATION_MODE: 1 concurrency, 2 read committed with record versions.
    struct Case
    {
        ZrSqlTransactionMode mode;
        int isolation;
        int readOnly;
    } cases[] = {{ZrSqlReadTransaction, 2, 1}, {ZrSqlWriteTransaction, 1, 0}, {ZrSqlTransactionMode(7), 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto tx = transaction(c.mode);
        EXPECT_EQ(tx->mode(), c.mode);
        ZrSqlStatement statement(*m_database, *tx);
        // CURRENT_TRANSACTION picks the row of the very transaction that runs this query.
        statement.executeWaiting(QStringLiteral("SELECT mon$isolation_mode, mon$read_only FROM mon$transactions "
                                                "WHERE mon$transaction_id = CURRENT_TRANSACTION"));
        ZrSqlRow row;
        ASSERT_TRUE(statement.fetchRow(row));
        EXPECT_EQ(row[0].asInt32(-1), c.isolation);
        EXPECT_EQ(row[1].asInt32(-1), c.readOnly);
    }
}

TEST_F(ZrSqlTransactionTest, SnapshotDoesNotSeeALaterCommit)
{
    auto write = transaction(ZrSqlWriteTransaction);
    // The snapshot is fixed at the start, so it must exist before the other attachment inserts its
    // row.
    write->startWaiting();
    EXPECT_EQ(count(*write, QStringLiteral("db_version")), 0);
    run(QStringLiteral("INSERT INTO db_version VALUES (1, 0, 7)"));
    EXPECT_EQ(count(*write, QStringLiteral("db_version")), 0);
    write->commitWaiting();
    // The commit ended the old snapshot; counting starts a new transaction, which sees the row.
    EXPECT_EQ(count(*write, QStringLiteral("db_version")), 1);
}

TEST_F(ZrSqlTransactionTest, LockConflictWaitsForTheOtherTransaction)
{
    run(QStringLiteral("INSERT INTO all_types (id, c_integer) VALUES (1, 0)"));
    IBPP::Database other = attach();
    IBPP::Transaction holder = IBPP::TransactionFactory(other);
    holder->Start();
    IBPP::Statement update = IBPP::StatementFactory(other, holder);
    // Left uncommitted, this update keeps the row locked until the holder ends.
    update->Execute("UPDATE all_types SET c_integer = 1 WHERE id = 1");

    auto write = transaction(ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, *write);
    // Started before the release is scheduled, so a slow start of the update cannot shorten the wait seen.
    QElapsedTimer timer;
    timer.start();
    // The release needs its own thread because the test's thread is blocked in executeWaiting
    // meanwhile. It rolls back: had the holder committed its change, the waiting snapshot
    // transaction would get an update conflict instead of the row.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        holder->Rollback();
    });
    EXPECT_NO_THROW(statement.executeWaiting(QStringLiteral("UPDATE all_types SET c_integer = 2 WHERE id = 1")));
    // Taken before the join, so only the statement's own time counts. The lock is held for about
    // 800 ms, and the limit of 600 leaves room for timer differences.
    const qint64 waited = timer.elapsed();
    release.join();
    EXPECT_GE(waited, 600);
    write->commitWaiting();
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_integer FROM all_types WHERE id = 1")), 2);
}

TEST_F(ZrSqlTransactionTest, CommitRetainingKeepsTheTransactionStarted)
{
    auto write = transaction(ZrSqlWriteTransaction);
    QStringList outcomes;
    QObject::connect(write.get(), &ZrSqlTransaction::started, [&] { outcomes << QStringLiteral("started"); });
    QObject::connect(write.get(), &ZrSqlTransaction::commited, [&] { outcomes << QStringLiteral("commited"); });
    QObject::connect(write.get(), &ZrSqlTransaction::rolledBack, [&] { outcomes << QStringLiteral("rolledBack"); });
    EXPECT_FALSE(write->isStarted());
    write->startWaiting();
    ZrSqlStatement statement(*m_database, *write);
    statement.executeWaiting(QStringLiteral("INSERT INTO db_version VALUES (2, 0, 1)"));
    // Commits the insert but keeps the transaction going, which is signalled as "commited"
    // followed by another "started".
    write->commitRetainingWaiting();
    EXPECT_TRUE(write->isStarted());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM db_version")), 1);
    // Ends only the work since the retaining commit; the row seen from the second attachment above
    // was already permanent.
    write->rollBackWaiting();
    EXPECT_FALSE(write->isStarted());
    ASSERT_TRUE(waitFor([&] { return outcomes.size() == 4; }));
    EXPECT_EQ(outcomes, QStringList({"started", "commited", "started", "rolledBack"}));
}

TEST_F(ZrSqlTransactionTest, CommitOfATransactionNotStartedDoesNothing)
{
    auto write = transaction(ZrSqlWriteTransaction);
    QSignalSpy commited(write.get(), &ZrSqlTransaction::commited);
    QSignalSpy errors(write.get(), &ZrSqlTransaction::error);
    // Both the waiting and the queued form must stay silent here, unlike commitRetaining, which
    // fails without a started transaction.
    EXPECT_NO_THROW(write->commitWaiting());
    write->commit();
    // Lets queued signals arrive; the zero counts would prove little without it.
    QCoreApplication::processEvents();
    EXPECT_EQ(commited.count(), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(ZrSqlTransactionTest, FailuresThrowTheTextOfTheErrorSignal)
{
    auto write = transaction(ZrSqlWriteTransaction);
    QSignalSpy errors(write.get(), &ZrSqlTransaction::error);
    QString message;
    try {
        write->commitRetainingWaiting();
        ADD_FAILURE() << "committed a transaction that was not started";
    } catch (const ZrSqlException &e) {
        message = e.detailedMessage();
    }
    ASSERT_TRUE(waitFor([&] { return errors.count() == 1; }));
    // The signal's first argument is the same text that the exception carried.
    EXPECT_EQ(errors.at(0).at(0).toString(), message);

    // A queued request never throws; its failure is the signal alone.
    EXPECT_NO_THROW(write->commitRetaining());
    ASSERT_TRUE(waitFor([&] { return errors.count() == 2; }));
}

TEST_F(ZrSqlTransactionTest, DestroyingRollsBackUnlessAutoCommitIsSet)
{
    struct Case
    {
        bool autoCommit;
        int rows;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.autoCommit);
        // Empties the table so that each case counts only its own insert.
        run(QStringLiteral("DELETE FROM db_version"));
        {
            // The inner scope ends the statement first and then the transaction, before the rows
            // are counted from outside. No commit is called: without auto-commit the insert is
            // lost and 0 rows remain, with it 1.
            auto write = transaction(ZrSqlWriteTransaction);
            write->setAutoCommit(c.autoCommit);
            ZrSqlStatement statement(*m_database, *write);
            statement.executeWaiting(QStringLiteral("INSERT INTO db_version VALUES (3, 0, 1)"));
            EXPECT_EQ(statement.affectedRows(), 1);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM db_version")), c.rows);
    }
}

} // namespace
