// Synchronous transactions and statements against the fixture's server: transactions over two
// databases, the automatic end, statements with parameters, and their trace records.

#include "ZrNeoSqlTransaction.h"

#include "ZrCsvFormat.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionPool.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTestDatabase.h"
#include "ZrParsableCsv.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlVariantList.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Exercises transactions that span one or two connections, the statements run in them and the
// trace they leave, on two databases created anew for each test. A typical test writes through a
// transaction, ends it by commit, rollback or loss of its handles, and then calls rows(), whose
// separate transaction sees only what was committed. Constructing a statement starts its
// transaction, so further connections are attached before the first statement. TearDown empties
// the connection pool before the database members are destroyed.
class ZrNeoSqlTransactions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_first.create(QStringLiteral("first.fdb"), &error)) << qPrintable(error);
        ASSERT_TRUE(m_second.create(QStringLiteral("second.fdb"), &error)) << qPrintable(error);
    }

    void TearDown() override { ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true); }

    // Rows of db_version with the given major number, read in a transaction of its own.
    static int rows(const ZrNeoSqlDatabaseConnection &connection, int major)
    {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                    QStringLiteral("select count(*) from db_version where vermajor = ?"));
        statement.executeWaiting(ZrSqlVariantList{ZrSqlVariant(major)});
        ZrSqlVariantList row;
        // An ASSERT macro would not compile here, since it returns without a value. The count
        // query yields one row even when nothing matches.
        EXPECT_TRUE(statement.fetchRow(row));
        return row[0].asInt32(-1);
    }

    ZrNeoSqlServerDatabase m_first;
    ZrNeoSqlServerDatabase m_second;
};

} // namespace

TEST_F(ZrNeoSqlTransactions, TwoDatabaseTransactionCommitsOnBothAndRollsBackOnBoth)
{
    const ZrNeoSqlDatabaseConnection first(m_first.settings());
    const ZrNeoSqlDatabaseConnection second(m_second.settings());
    // Each case has its own major number, so the row committed for 10 cannot affect the count for
    // 20.
    struct Case
    {
        int major;
        bool commit;
        int expectedRows;
    } cases[] = {{10, true, 1}, {20, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.major);
        {
            ZrNeoSqlTransaction transaction(first, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
            // The second connection joins before the first statement starts the transaction, so
            // the start covers both databases.
            transaction.attach(second);
            EXPECT_TRUE(transaction.getIsAttached(second));
            // The list holds pointers so that the loop uses the two connections themselves and
            // makes no copies.
            for (const ZrNeoSqlDatabaseConnection *connection : {&first, &second}) {
                ZrNeoSqlStatement statement(*connection, ZR_SQL_TRACE_LOCATION, transaction);
                statement.executeWaiting(QStringLiteral("insert into db_version values (?, ?, ?)"),
                                         ZrSqlVariantList{ZrSqlVariant(c.major), ZrSqlVariant(0), ZrSqlVariant(0)});
                EXPECT_EQ(statement.affectedRows(), 1);
            }
            if (c.commit)
                transaction.commitWaiting();
            else
                transaction.rollBackWaiting();
            EXPECT_FALSE(transaction.getIsStarted());
        }
        // Both databases must agree: one row each for 10 after the commit, none in either for 20
        // after the rollback.
        EXPECT_EQ(rows(first, c.major), c.expectedRows);
        EXPECT_EQ(rows(second, c.major), c.expectedRows);
    }
}

TEST_F(ZrNeoSqlTransactions, LastHandleRollsBackAWriteTransactionAfterItsStatement)
{
    const ZrNeoSqlDatabaseConnection connection(m_first.settings());
    {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        // Creating the transaction connects the database but starts nothing; the statement's
        // constructor does the start.
        EXPECT_FALSE(transaction.getIsStarted());
        EXPECT_TRUE(connection.getIsConnected());
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
        EXPECT_TRUE(transaction.getIsStarted());
        statement.executeWaiting(QStringLiteral("insert into db_version values (30, 0, 0)"));
        // The statement holds the last handle from here on.
    }
    // Nothing committed the insert, so leaving the block must have rolled it back.
    EXPECT_EQ(rows(connection, 30), 0);

    // Committed explicitly: the end of the last handle does not undo it.
    {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        // Starting a started transaction must be harmless.
        transaction.startWaiting();
        // The temporary statement is gone at the end of this expression, before the commit.
        ZrNeoSqlStatement(connection, ZR_SQL_TRACE_LOCATION, transaction)
            .executeWaiting(QStringLiteral("insert into db_version values (31, 0, 0)"));
        transaction.commitWaiting();
        // Once the transaction has ended, another commit or a rollback must neither throw nor undo
        // the row, which the count of 1 below confirms.
        transaction.commitWaiting();
        transaction.rollBackWaiting();
    }
    EXPECT_EQ(rows(connection, 31), 1);
}

TEST_F(ZrNeoSqlTransactions, AttachAndDetachKeepTheConnectionList)
{
    const ZrNeoSqlDatabaseConnection first(m_first.settings());
    const ZrNeoSqlDatabaseConnection second(m_second.settings());
    const ZrNeoSqlDatabaseConnection firstAgain(m_first.settings());
    ZrNeoSqlTransaction transaction(first, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    // A copy is another handle to the same transaction: what is attached through it shows up in
    // the original.
    const ZrNeoSqlTransaction copy = transaction;
    // Attaching a connection twice must not list it twice; otherwise the single detach of it below
    // would leave an entry in front of the second connection.
    transaction.attach(first);
    copy.attach(second);
    // Equal settings but another connection: attached as well.
    transaction.attach(firstAgain);
    EXPECT_TRUE(transaction.getIsAttached(second));
    EXPECT_TRUE(transaction.getIsAttached(firstAgain));
    // This new connection has the second's settings but is not the attached one, so nothing is
    // removed. The list goes from first, second, firstAgain to second, firstAgain after the next
    // call, and the second becomes the one returned.
    transaction.detach(ZrNeoSqlDatabaseConnection(m_second.settings()));
    transaction.detach(first);
    EXPECT_EQ(transaction.getConnection(), second);
    transaction.detach(second);
    transaction.detach(firstAgain);
    // With the list empty there is no connection to return, so the call throws.
    EXPECT_THROW(transaction.getConnection(), ZrSqlException);
}

// Detaching the list's own element releases that connection and no other.
TEST_F(ZrNeoSqlTransactions, DetachOfTheTransactionsOwnElementReleasesThatConnection)
{
    const ZrNeoSqlDatabaseConnection first(m_first.settings());
    const ZrNeoSqlDatabaseConnection second(m_second.settings());
    ZrNeoSqlTransaction transaction(first, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.attach(second);
    // The argument comes from the transaction itself. Should it refer into the list, removing the
    // entry would also change or destroy the argument, so detach must not depend on it afterwards.
    transaction.detach(transaction.getConnection());
    EXPECT_EQ(transaction.getConnection(), second);
    // The second is still in use by the transaction; the first is free to go.
    EXPECT_FALSE(second.disconnectWaiting());
    EXPECT_TRUE(first.disconnectWaiting());
}

TEST_F(ZrNeoSqlTransactions, StatementBindsFetchesAndDescribes)
{
    const ZrNeoSqlDatabaseConnection connection(m_first.settings());
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrNeoSqlStatement insert(connection, ZR_SQL_TRACE_LOCATION, transaction,
                             QStringLiteral("insert into all_types (id, c_varchar_utf8, c_bigint) values (?, ?, ?)"));
    // Passing the text to the constructor prepares the statement, so its parameters can be
    // described before any execute.
    EXPECT_TRUE(insert.isPrepared());
    EXPECT_EQ(insert.getParamCount(), 3);
    EXPECT_EQ(insert.parameterType(1), ZrSqlType(5));
    // One prepared statement runs three times with new values. The shifted numbers, from
    // 1099511627776 for id 1, do not fit in 32 bits, so a truncated value would show; the cast
    // must come before the shift, as an int cannot be shifted by 40.
    for (int id = 1; id <= 3; ++id)
        insert.executeWaiting(ZrSqlVariantList{ZrSqlVariant(id), ZrSqlVariant(QString::fromUtf8("Grüße %1").arg(id)),
                                               ZrSqlVariant(qint64(id) << 40)});
    // An empty list must be accepted although the statement has three parameters.
    insert.setParams(ZrSqlVariantList());

    // The select shares the insert's transaction, which is why it sees rows that were never
    // committed.
    ZrNeoSqlStatement select(connection, ZR_SQL_TRACE_LOCATION, transaction);
    select.executeWaiting(QStringLiteral("select id, c_varchar_utf8 as txt, c_bigint from all_types order by id"));
    EXPECT_EQ(select.columnCount(), 3);
    // Columns count from 0, so index 1 is the second one. The server turns the unquoted alias into
    // upper case.
    EXPECT_EQ(select.columnAlias(1), QStringLiteral("TXT"));
    EXPECT_EQ(select.columnType(2), ZrSqlType(8));
    ZrSqlVariantList row;
    int fetched = 0;
    // Ordering by id makes the running count equal to the id expected in each row.
    while (select.fetchRow(row)) {
        ++fetched;
        EXPECT_EQ(row[0].asInt32(0), fetched);
        EXPECT_EQ(row[1].asString(), QString::fromUtf8("Grüße %1").arg(fetched));
        EXPECT_EQ(row[2].asInt64(0), qint64(fetched) << 40);
    }
    EXPECT_EQ(fetched, 3);
    // At the end the list is left as it was.
    EXPECT_FALSE(select.fetchRow(row));
    EXPECT_EQ(row[0].asInt32(0), 3);
    EXPECT_EQ(select.getConnection(), connection);
}

TEST_F(ZrNeoSqlTransactions, TraceRecordsStatementsWithTheirTextAndConnections)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("trace.csv"));
    ASSERT_TRUE(ZrSqlPerfTrace::SetEnabled(path));

    const ZrNeoSqlDatabaseConnection first(m_first.settings());
    const ZrNeoSqlDatabaseConnection second(m_second.settings());
    // The quotes in the text have to survive the quoting of the CSV file and come back unchanged
    // from the parser.
    const QString select = QStringLiteral("select 1 as \"a\"\"b\" from rdb$database");
    {
        ZrNeoSqlTransaction transaction(first, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrNeoSqlStatement statement(first, ZR_SQL_TRACE_LOCATION, transaction);
        statement.prepareWaiting(select);
        // The failed prepare must still leave a record, with the text that was tried.
        EXPECT_ANY_THROW(statement.prepareWaiting(QStringLiteral("select nonsense from nowhere")));
        // Reported with the text of the last good prepare, whatever the client makes of it.
        try {
            statement.executeWaiting();
        } catch (const std::exception &) {
        }
        statement.executeWaiting(select);
        ZrSqlVariantList row;
        EXPECT_TRUE(statement.fetchRow(row));
    }
    {
        ZrNeoSqlTransaction transaction(first, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.attach(second);
        // The statement runs on the second connection while the transaction was created on the
        // first, which gives the record checked last its two connections.
        ZrNeoSqlStatement(second, ZR_SQL_TRACE_LOCATION, transaction).executeWaiting(select);
        transaction.commitWaiting();
    }
    // Tracing moves to another file before the first one is read, so later calls add nothing to
    // it.
    ZrSqlPerfTrace::SetEnabled(folder.filePath(QStringLiteral("other.csv")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QStringList> records =
        ZrParsableCsv(QString::fromUtf8(file.readAll()), ZrCsvFormat(QLatin1Char(';'), QLatin1Char('"'))).parsed();
    QStringList events;
    for (const QStringList &record : records) {
        // Stops the test at a short record, since the checks below index fields up to 12. Field 3
        // holds the event code.
        ASSERT_EQ(record.size(), 13);
        events << record[3];
    }
    // Create, start, prepare, failed prepare, execute twice, fetch, automatic commit, release;
    // then create, attach, start, execute, commit, release.
    ASSERT_EQ(events, QStringList({"0", "2", "6", "6", "7", "7", "8", "3", "1", "0", "9", "2", "7", "3", "1"}));
    // Record 3 is the failed prepare and carries its own text. Record 4, the execute after it, and
    // record 6, the fetch, carry the last good text; record 0, the create, has none.
    EXPECT_EQ(records[3][12], QStringLiteral("select nonsense from nowhere"));
    EXPECT_EQ(records[4][12], select);
    EXPECT_EQ(records[6][12], select);
    EXPECT_TRUE(records[0][12].isEmpty());
    EXPECT_EQ(records[0][8], QStringLiteral("0"));
    EXPECT_NE(records[4][8], QStringLiteral("0"));
    // The create and the execute belong to one transaction and must agree in field 7.
    EXPECT_EQ(records[4][7], records[0][7]);
    EXPECT_TRUE(records[4][10].contains(QStringLiteral("TraceRecordsStatements")));
    // One connection: a single id; two: the first one, then both.
    EXPECT_FALSE(records[4][6].contains(QLatin1Char(',')));
    // The second transaction's records begin at 9 with create, attach and start, so 12 is its
    // execute. Its field reads like A,A,B, where A is the id found alone in record 4.
    const QStringList ids = records[12][6].split(QLatin1Char(','));
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], records[4][6]);
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_NE(ids[2], ids[0]);
}
