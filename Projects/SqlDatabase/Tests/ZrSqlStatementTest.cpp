// Blocking and asynchronous statements of the threaded API against the fixture's loopback server.

#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlThreadedFixture.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace {

// Runs blocking and asynchronous statements against one connection and one write transaction, both
// made anew for each test. Blocking calls return their result or throw; asynchronous ones report
// through signals, which StatementRecorder writes down and waitFor lets arrive by processing
// events. Tests that need rows call fill first, whose predictable ids let them check both order
// and completeness. Statements are built from references to the connection and the transaction, so
// they live as locals of a test and are gone before TearDown releases those two.
class ZrSqlStatementTest : public ZrSqlThreadedFixture
{
protected:
    void SetUp() override
    {
        ZrSqlThreadedFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // a connection would be opened to a database that may not exist.
        if (HasFatalFailure())
            return;
        m_database = connection();
        // Making the object does not start the transaction; the first execution does.
        m_transaction = std::make_unique<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    }

    void TearDown() override
    {
        // The transaction was built on a reference to the database and has to go first. TearDown
        // also runs after a SetUp that stopped early, when both pointers are still null and reset
        // does nothing.
        m_transaction.reset();
        m_database.reset();
    }

    // Fills all_types with ids 0 .. rows - 1 in one execution of the worker.
    void fill(int rows)
    {
        ZrSqlStatement statement(*m_database, *m_transaction);
        // The :i are variables of the block, not statement parameters, so no values are passed.
        // fill(3) leaves the pairs (0, 0), (1, 2) and (2, 4).
        statement.executeWaiting(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
                                                "WHILE (i < %1) DO BEGIN "
                                                "INSERT INTO all_types (id, c_integer) VALUES (:i, :i * 2); "
                                                "i = i + 1; END END")
                                     .arg(rows));
        // Ends the transaction with the rows kept; the next execution on it starts a new one.
        m_transaction->commitWaiting();
    }

    std::unique_ptr<ZrSqlDatabase> m_database;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
};

// Records the signals of an asynchronous statement in order.
class StatementRecorder
{
public:
    // The connections name no receiver object, so each slot runs directly in the thread that emits
    // the signal. The slots hold this recorder's address, so it must not move while signals
    // arrive.
    explicit StatementRecorder(ZrSqlStatementAsync &statement)
    {
        // Makes one slot per signal name. Only the pointer is captured, which holds because the
        // names are string literals.
        auto note = [this](const char *name) { return [this, name] { events << QString::fromLatin1(name); }; };
        QObject::connect(&statement, &ZrSqlStatementAsync::prepared, note("prepared"));
        QObject::connect(&statement, &ZrSqlStatementAsync::executed, note("executed"));
        QObject::connect(&statement, &ZrSqlStatementAsync::aboutToFetch, note("aboutToFetch"));
        QObject::connect(&statement, &ZrSqlStatementAsync::fetchStarted, note("fetchStarted"));
        QObject::connect(&statement, &ZrSqlStatementAsync::fetchFinished, note("fetchFinished"));
        // Keeps the first column of every row but notes a run of rows as a single event, so 10000
        // rows in sequence give one "fetched" and event lists stay comparable. The ids used here
        // start at 0, so a -1 marks a value that could not be read.
        QObject::connect(&statement, &ZrSqlStatementAsync::fetched, [this](const ZrSqlRow &row) {
            rows << row[0].asInt32(-1);
            if (events.isEmpty() || events.last() != QLatin1String("fetched"))
                events << QStringLiteral("fetched");
        });
        QObject::connect(&statement, &ZrSqlStatementAsync::error, [this](const QString &text) {
            errors << text;
            events << QStringLiteral("error");
        });
    }
    // Counts over the recorder's whole life unless a test clears events, so the second fetch is
    // awaited with 2, not 1.
    int finishes() const { return int(events.count(QStringLiteral("fetchFinished"))); }

    QStringList events;
    QList<int> rows;
    QStringList errors;
};

TEST_F(ZrSqlStatementTest, SyntaxErrorThrowsFirebirdsTextAndSignalsItWithTheSql)
{
    // The misspelled keyword makes the server reject the text. The blocking call supplies the
    // message that the asynchronous error is compared with below.
    const QString sql = QStringLiteral("SELEC 1 FROM rdb$database");
    ZrSqlStatement blocking(*m_database, *m_transaction);
    QString thrown;
    try {
        blocking.executeWaiting(sql);
        ADD_FAILURE() << "bad SQL executed";
    } catch (const ZrSqlException &e) {
        thrown = e.detailedMessage();
    }
    EXPECT_TRUE(thrown.contains(QStringLiteral("Token unknown"))) << qPrintable(thrown);
    // The exception carries the server's text alone; the SQL is added only in the error signal.
    EXPECT_FALSE(thrown.contains(QStringLiteral("with sql")));

    ZrSqlStatementAsync async(*m_database, *m_transaction);
    StatementRecorder recorder(async);
    async.execute(sql, false);
    ASSERT_TRUE(waitFor([&] { return !recorder.errors.isEmpty(); }));
    EXPECT_EQ(recorder.errors.first(), QStringLiteral("%1 with sql: \"%2\"").arg(thrown, sql));
    // Gives a late "executed" the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(recorder.events.contains(QStringLiteral("executed")));
}

TEST_F(ZrSqlStatementTest, PasswordLiteralsAreMaskedInErrorSignals)
{
    ZrSqlStatementAsync async(*m_database, *m_transaction);
    StatementRecorder recorder(async);
    // The trailing word makes the statement invalid, so no user is created and the error has to
    // quote the SQL.
    async.execute(QStringLiteral("CREATE USER nobody PASSWORD 'Secret1' GARBAGE"), false);
    ASSERT_TRUE(waitFor([&] { return !recorder.errors.isEmpty(); }));
    EXPECT_FALSE(recorder.errors.first().contains(QStringLiteral("Secret1"))) << qPrintable(recorder.errors.first());
    // Only the literal is hidden: the text before it must still be there for whoever reads the
    // error.
    EXPECT_TRUE(recorder.errors.first().contains(QStringLiteral("with sql: \"CREATE USER nobody PASSWORD")));
}

TEST_F(ZrSqlStatementTest, ProcedureOutputsAreReadWithoutFetch)
{
    ZrSqlStatement statement(*m_database, *m_transaction);
    statement.executeWaiting(QStringLiteral("EXECUTE PROCEDURE test_sum(?, ?)"), ZrSqlRow{ZrSqlVariant(2), ZrSqlVariant(3)});
    ZrSqlRow row;
    // A procedure's outputs are there once it has executed; no fetchRow comes before this.
    statement.getValues(row);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].asInt32(0), 5);
    EXPECT_EQ(row[1].asString(), QStringLiteral("sum"));
    EXPECT_EQ(statement.params(), ZrSqlRow({ZrSqlVariant(2), ZrSqlVariant(3)}));
    EXPECT_EQ(statement.param(1), ZrSqlVariant(3));
    // Asking for a parameter past the end gives a null value, whereas a column index out of range
    // throws.
    EXPECT_TRUE(statement.param(5).isNull());
}

TEST_F(ZrSqlStatementTest, BlockingQueriesParametersAndColumns)
{
    fill(3);
    ZrSqlStatement statement(*m_database, *m_transaction,
                             QStringLiteral("SELECT id, c_integer AS doubled FROM all_types a WHERE id >= ? ORDER BY id"));
    // The constructor has already prepared the text, so the spy counts only what later calls
    // signal.
    QSignalSpy preparedWaiting(&statement, &ZrSqlStatement::preparedWaiting);
    EXPECT_TRUE(statement.isPrepared());
    EXPECT_EQ(statement.paramCount(), 1);
    // Parameters count from 0. Of the ids 0, 1 and 2 this leaves 1 and 2.
    statement.setParam(0, ZrSqlVariant(1));
    statement.executeWaiting();
    EXPECT_EQ(statement.columnCount(), 2);
    // Names written without quotes come back in upper case, and the lookups by name below use that
    // form.
    EXPECT_EQ(statement.columnName(0), QStringLiteral("ID"));
    EXPECT_EQ(statement.columnAlias(1), QStringLiteral("DOUBLED"));
    EXPECT_EQ(statement.columnTable(1), QStringLiteral("ALL_TYPES"));
    EXPECT_EQ(statement.columnTableAlias(1), QStringLiteral("A"));
    EXPECT_EQ(statement.columnType(0), ZrSqlType(7));
    EXPECT_EQ(statement.columnIndex(QStringLiteral("DOUBLED")), 1);
    EXPECT_TRUE(statement.plan().isEmpty());
    EXPECT_THROW(statement.columnName(9), ZrSqlException);

    // Starts with three old values to show that fetchRow replaces the row instead of appending to
    // it: two columns must remain.
    ZrSqlRow row{ZrSqlVariant(QStringLiteral("stale")), ZrSqlVariant(1), ZrSqlVariant(2)};
    QList<int> ids;
    while (statement.fetchRow(row)) {
        EXPECT_EQ(row.size(), 2u);
        EXPECT_EQ(statement.fieldByName(row, QStringLiteral("DOUBLED")).asInt32(-1), row[0].asInt32(0) * 2);
        ids << row[0].asInt32(-1);
    }
    EXPECT_EQ(ids, QList<int>({1, 2}));
    // The fetch that finds no more rows also empties the row, so the last values cannot be read by
    // mistake after the loop.
    EXPECT_TRUE(row.isEmpty());
    EXPECT_THROW(statement.fieldByName(row, QStringLiteral("NOPE")), ZrSqlException);

    // The same text is not prepared again; after reset it is.
    statement.prepareWaiting(QStringLiteral("SELECT id, c_integer AS doubled FROM all_types a WHERE id >= ? ORDER BY id"));
    EXPECT_EQ(preparedWaiting.count(), 0);
    statement.reset();
    EXPECT_FALSE(statement.isPrepared());
    EXPECT_EQ(statement.paramCount(), 0);
    EXPECT_THROW(statement.prepareWaiting(QStringLiteral("SELECT nothing FROM nowhere")), ZrSqlException);
    // The failed prepare is signalled too; the count was still 0 after the repeated text above.
    EXPECT_EQ(preparedWaiting.count(), 1);
    EXPECT_EQ(statement.paramCount(), 0);

    // A quiet prepare neither throws nor signals.
    ZrSqlStatementAsync quiet(*m_database, *m_transaction);
    StatementRecorder recorder(quiet);
    // The table does not exist, so the prepare fails and returns false. Both question marks of the
    // text are counted afterwards, including the one inside the quoted literal.
    EXPECT_FALSE(quiet.savePrepareWaiting(QStringLiteral("SELECT '?' FROM nowhere WHERE 1 = ?")));
    EXPECT_EQ(quiet.paramCount(), 2);
    EXPECT_TRUE(quiet.savePrepareWaiting(QStringLiteral("SELECT 1 FROM rdb$database")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.errors.isEmpty());
    ZrSqlStatement unprepared(*m_database, *m_transaction);
    EXPECT_THROW(unprepared.affectedRows(), ZrSqlException);
}

TEST_F(ZrSqlStatementTest, AsyncFetchDeliversEveryRowInOrder)
{
    fill(10000);
    ZrSqlStatementAsync statement(*m_database, *m_transaction);
    StatementRecorder recorder(statement);
    // Starts true and is combined with each row's state, so a single row delivered outside a fetch
    // turns it false for good.
    bool fetchingWhileRowsCame = true;
    QObject::connect(&statement, &ZrSqlStatementAsync::fetched,
                     [&] { fetchingWhileRowsCame = fetchingWhileRowsCame && statement.isFetching(); });
    statement.execute(QStringLiteral("SELECT id FROM all_types ORDER BY id"), true);
    ASSERT_TRUE(waitFor([&] { return recorder.finishes() == 1; }, 120000));
    EXPECT_FALSE(statement.isFetching());
    EXPECT_TRUE(fetchingWhileRowsCame);
    EXPECT_EQ(recorder.events, QStringList({"prepared", "executed", "aboutToFetch", "fetchStarted", "fetched",
                                            "fetchFinished"}));
    ASSERT_EQ(recorder.rows.size(), 10000);
    // Stops at the first wrong row; a shifted sequence would otherwise report thousands of
    // failures.
    for (int i = 0; i < recorder.rows.size(); ++i)
        ASSERT_EQ(recorder.rows[i], i);
}

TEST_F(ZrSqlStatementTest, StoppedFetchEndsAndTheNextExecutionRunsToItsEnd)
{
    fill(500);
    ZrSqlStatementAsync statement(*m_database, *m_transaction, QStringLiteral("SELECT id FROM all_types ORDER BY id"));
    StatementRecorder recorder(statement);
    // Connected after the recorder, and Qt calls slots in connection order, so the current row is
    // already counted here. The stop falls exactly on the 100th row, and none of the remaining 400
    // may follow.
    QObject::connect(&statement, &ZrSqlStatementAsync::fetched, [&] {
        if (recorder.rows.size() == 100)
            statement.stopFetching(true);
    });
    statement.executeAndFetch();
    ASSERT_TRUE(waitFor([&] { return recorder.finishes() == 1; }));
    EXPECT_EQ(recorder.rows.size(), 100);
    EXPECT_FALSE(statement.isStopFetching());

    // A stop that came after the fetch had run out of rows is not taken by the next fetch.
    recorder.rows.clear();
    statement.execute(QStringLiteral("SELECT id FROM all_types WHERE id < 3 ORDER BY id"), true);
    ASSERT_TRUE(waitFor([&] { return recorder.finishes() == 2; }));
    // The fetch has already finished, so this stop has nothing to end. The next run must still
    // deliver 0, 1, 2, which makes six rows with the run before it.
    statement.stopFetching(true);
    statement.executeAndFetch();
    ASSERT_TRUE(waitFor([&] { return recorder.finishes() == 3; }));
    EXPECT_EQ(recorder.rows, QList<int>({0, 1, 2, 0, 1, 2}));

    // An execution sent while a fetch runs ends that fetch first, then runs whole.
    recorder.rows.clear();
    recorder.events.clear();
    // Removes the first recorder's row slot and the slot that stops at 100 rows; either would
    // disturb the next part. The new recorder counts its finishes from 0.
    QObject::disconnect(&statement, &ZrSqlStatementAsync::fetched, nullptr, nullptr);
    StatementRecorder again(statement);
    bool sent = false;
    QObject::connect(&statement, &ZrSqlStatementAsync::fetched, [&] {
        if (!sent && again.rows.size() == 10) {
            sent = true;
            statement.execute(QStringLiteral("SELECT id FROM all_types WHERE id < 3 ORDER BY id"), true);
        }
    });
    statement.execute(QStringLiteral("SELECT id FROM all_types ORDER BY id"), true);
    ASSERT_TRUE(waitFor([&] { return again.finishes() == 2; }));
    // Ten rows come before the new execution is sent and three after it, which makes 13. One more
    // row of the first fetch may still slip through, hence 14.
    ASSERT_GE(again.rows.size(), 13);
    EXPECT_LE(again.rows.size(), 14);
    for (int i = 0; i < again.rows.size() - 3; ++i)
        EXPECT_EQ(again.rows[i], i);
    EXPECT_EQ(again.rows.mid(again.rows.size() - 3), QList<int>({0, 1, 2}));
    EXPECT_EQ(again.events.last(), QStringLiteral("fetchFinished"));
}

TEST_F(ZrSqlStatementTest, FetchWithoutAStartedTransactionFinishesEmpty)
{
    ZrSqlStatementAsync statement(*m_database, *m_transaction);
    StatementRecorder recorder(statement);
    // Nothing has been executed, so the transaction is not started. The fetch still has to report
    // its end, without an error, or a caller waiting for fetchFinished would hang.
    statement.fetch();
    ASSERT_TRUE(waitFor([&] { return recorder.finishes() == 1; }));
    EXPECT_EQ(recorder.events, QStringList({"aboutToFetch", "fetchStarted", "fetchFinished"}));
}

// A worker that runs no event loop gets what its waiting calls signal as each call returns,
// instead of collecting it unread for as long as it runs.
TEST_F(ZrSqlStatementTest, AWorkerWithoutEventLoopIsSignalledAsEachWaitingCallReturns)
{
    QList<int> executions;
    QStringList errors;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // Transaction, statement and recorder are created inside the worker, so they belong to its
        // thread; only the connection is shared with the test's thread.
        ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatementAsync statement(*m_database, transaction);
        StatementRecorder recorder(statement);
        for (int id = 0; id < 3; ++id) {
            statement.executeWaiting(QStringLiteral("INSERT INTO all_types (id) VALUES (%1)").arg(id));
            // Read without processing events in between. The counts 1, 2, 3 therefore prove that
            // each signal came before its call returned.
            executions << int(recorder.events.count(QStringLiteral("executed")));
        }
        EXPECT_THROW(statement.executeWaiting(QStringLiteral("SELECT nothing FROM nowhere")), ZrSqlException);
        // Copied out because the recorder ends with the worker's function. The test reads both
        // lists only after wait has returned.
        errors = recorder.errors;
        transaction.commitWaiting();
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(120000));
    EXPECT_EQ(executions, QList<int>({1, 2, 3}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("NOWHERE"), Qt::CaseInsensitive)) << qPrintable(errors.first());
}

} // namespace
