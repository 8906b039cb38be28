/*
 * Checks what a transaction does to the data and to its own state: the parameters it starts with,
 * commit, rollback, release without either, and one transaction over two databases. Rows are
 * written with insertRow() in the transaction under test and counted with countRows() in a
 * separate one, so a count shows what has really been committed. Handles are counted references,
 * and several tests depend on when the last one goes away.
 */
#include "ZrIbppTestSupport.h"

using namespace ZrIbppTest;

namespace {

// Despite its name, ilReadDirty shows up on the server as isolation mode 2 in the table of cases
// below, which is read committed with record versions. So the count leaves out rows that other
// open transactions have inserted, and it doesn't wait for them. The default condition is true for
// each row and keeps the WHERE clause valid.
int32_t countRows(IBPP::Database database, const std::string &where = "1 = 1")
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    IBPP::Statement statement =
        IBPP::StatementFactory(database, transaction, "SELECT COUNT(*) FROM all_types WHERE " + where);
    statement->Execute();
    statement->Fetch();
    int32_t count = -1;
    statement->Get(1, count);
    return count;
}

// Leaves the row uncommitted; the caller decides what becomes of it.
void insertRow(IBPP::Database database, IBPP::Transaction transaction, int32_t id)
{
    IBPP::Statement statement =
        IBPP::StatementFactory(database, transaction, "INSERT INTO all_types (id) VALUES (?)");
    statement->Set(1, id);
    statement->Execute();
}

} // namespace

TEST(ZrIbppTransaction, ParametersReachTheServer)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    struct Case
    {
        IBPP::TAM access;
        IBPP::TIL isolation;
        IBPP::TLR lockResolution;
        int readOnly;      // MON$READ_ONLY
        int isolationMode; // MON$ISOLATION_MODE
        int lockTimeout;   // MON$LOCK_TIMEOUT
    };
    // The four rows take each isolation mode from 0 to 3 once and mix it with both kinds of access
    // and waiting. A lock timeout of -1 means waiting without limit, 0 not waiting at all.
    const Case cases[] = {
        {IBPP::amWrite, IBPP::ilConcurrency, IBPP::lrWait, 0, 1, -1},
        {IBPP::amRead, IBPP::ilReadDirty, IBPP::lrWait, 1, 2, -1},
        {IBPP::amWrite, IBPP::ilReadCommitted, IBPP::lrNoWait, 0, 3, 0},
        {IBPP::amRead, IBPP::ilConsistency, IBPP::lrNoWait, 1, 0, 0},
    };
    for (const Case &c : cases) {
        IBPP::Transaction transaction =
            IBPP::TransactionFactory(db.database(), c.access, c.isolation, c.lockResolution);
        transaction->Start();
        // The query runs inside the transaction it asks about, and CURRENT_TRANSACTION picks that
        // one's row among those of other transactions.
        IBPP::Statement statement = IBPP::StatementFactory(
            db.database(), transaction,
            "SELECT MON$READ_ONLY, MON$ISOLATION_MODE, MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
            "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
        statement->Execute();
        ASSERT_TRUE(statement->Fetch());
        // -1 and 0 are expected results, so -2 marks a value that was never filled in.
        int32_t readOnly = -2, isolation = -2, timeout = -2;
        statement->Get(1, readOnly);
        statement->Get(2, isolation);
        statement->Get(3, timeout);
        // The distance from the start of the array is the index of the case, so a failure names
        // its row.
        EXPECT_EQ(readOnly, c.readOnly) << "case " << (&c - cases);
        EXPECT_EQ(isolation, c.isolationMode) << "case " << (&c - cases);
        EXPECT_EQ(timeout, c.lockTimeout) << "case " << (&c - cases);
    }
    // The numbers the SQL layer passes.
    EXPECT_EQ(IBPP::amWrite, 0);
    EXPECT_EQ(IBPP::amRead, 1);
    EXPECT_EQ(IBPP::ilConcurrency, 0);
    EXPECT_EQ(IBPP::ilReadDirty, 1);
    EXPECT_EQ(IBPP::lrWait, 0);
}

TEST(ZrIbppTransaction, StartCommitRollbackAndRetain)
{
    TestDatabase db(Access::Embedded);
    ZR_ASSERT_DATABASE(db);
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    EXPECT_FALSE(transaction->Started());
    transaction->Rollback(); // not started: nothing
    // Unlike Rollback(), committing without a start is treated as a mistake of the caller.
    EXPECT_THROW(transaction->Commit(), IBPP::LogicException);
    // Preparing needs a started transaction.
    IBPP::Statement statement = IBPP::StatementFactory(db.database(), transaction);
    EXPECT_THROW(statement->Prepare("SELECT 1 FROM rdb$database"), IBPP::LogicException);

    transaction->Start();
    EXPECT_TRUE(transaction->Started());
    insertRow(db.database(), transaction, 1);
    transaction->Rollback();
    EXPECT_FALSE(transaction->Started());
    EXPECT_EQ(countRows(db.database()), 0);

    transaction->Start();
    insertRow(db.database(), transaction, 2);
    // Commits row 2 but keeps the transaction started, so row 3 can follow without another
    // Start().
    transaction->CommitRetain();
    EXPECT_TRUE(transaction->Started());
    // The count comes from another transaction, so 1 proves that the row was committed and not
    // merely written.
    EXPECT_EQ(countRows(db.database()), 1);
    insertRow(db.database(), transaction, 3);
    transaction->Commit();
    EXPECT_FALSE(transaction->Started());
    // Rows 2 and 3; row 1 went with the rollback.
    EXPECT_EQ(countRows(db.database()), 2);
}

TEST(ZrIbppTransaction, LastReleaseOfAStartedTransactionRollsBack)
{
    TestDatabase db(Access::Embedded);
    ZR_ASSERT_DATABASE(db);
    IBPP::Statement statement;
    {
        // The block ends the local handle, and from then on the statement alone keeps the
        // transaction alive.
        IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
        transaction->Start();
        statement = IBPP::StatementFactory(db.database(), transaction, "INSERT INTO all_types (id) VALUES (?)");
    }
    // The statement still holds the transaction.
    ASSERT_TRUE(statement->TransactionPtr()->Started());
    statement->Set(1, int32_t(10));
    statement->Execute();
    // Releases the statement and with it the last hold on the transaction. Nobody committed, so
    // row 10 must be gone.
    statement.clear();
    EXPECT_EQ(countRows(db.database()), 0);

    // Disconnecting rolls back the transactions of the attachment as well.
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    transaction->Start();
    insertRow(db.database(), transaction, 11);
    db.database()->Disconnect();
    // The handle is still valid, but its state has to follow the lost attachment; otherwise a
    // later Commit() would act on a transaction that no longer exists.
    EXPECT_FALSE(transaction->Started());
    db.database()->Connect();
    EXPECT_EQ(countRows(db.database()), 0);
}

// One database is reached through the server and the other is embedded, so the commit has to cover
// two separate attachments.
TEST(ZrIbppTransaction, OneTransactionSpansTwoDatabases)
{
    TestDatabase first(Access::Server);
    ZR_ASSERT_DATABASE(first);
    TestDatabase second(Access::Embedded);
    ZR_ASSERT_DATABASE(second);
    IBPP::Transaction transaction = IBPP::TransactionFactory(first.database());
    transaction->AttachDatabase(second.database(), IBPP::amWrite, IBPP::ilConcurrency);
    // A database can be attached to a transaction once; a second attempt is refused.
    EXPECT_THROW(transaction->AttachDatabase(second.database()), IBPP::LogicException);
    transaction->Start();
    // The set of databases is fixed while the transaction runs, so detaching has to wait until
    // after the commit.
    EXPECT_THROW(transaction->DetachDatabase(second.database()), IBPP::LogicException);
    insertRow(first.database(), transaction, 21);
    insertRow(second.database(), transaction, 22);
    transaction->Commit();
    EXPECT_EQ(countRows(first.database(), "id = 21"), 1);
    EXPECT_EQ(countRows(second.database(), "id = 22"), 1);

    transaction->DetachDatabase(second.database());
    transaction->Start();
    // After the detach the new transaction no longer covers the second database, so a statement on
    // that one fails with the server's error.
    EXPECT_THROW(insertRow(second.database(), transaction, 23), IBPP::SQLException);
    transaction->Rollback();
}
