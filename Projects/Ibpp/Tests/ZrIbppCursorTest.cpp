/*
 * Tests named cursors: one statement walks through a SELECT while another changes the row under it
 * with WHERE CURRENT OF. Each test starts from the same four rows and judges the outcome through a
 * separate connection, which sees committed data only. The second test covers the calls that must
 * be refused.
 */
#include "ZrIbppTestSupport.h"

#include <map>

using namespace ZrIbppTest;

namespace {

class ZrIbppCursor : public ::testing::TestWithParam<Access>
{
protected:
    // Runs before each test. An assertion that fails here keeps the test body from running.
    void SetUp() override
    {
        ZR_ASSERT_DATABASE(m_db);
        // Row 4 holds NULL, so the tests also meet a value that Get reports as missing.
        execute(m_db.database(), "INSERT INTO all_types (id, c_integer) SELECT 1, 10 FROM rdb$database UNION ALL "
                                 "SELECT 2, 20 FROM rdb$database UNION ALL SELECT 3, 30 FROM rdb$database UNION ALL "
                                 "SELECT 4, NULL FROM rdb$database");
    }

    // id -> c_integer (-1 for NULL) as a new connection sees them.
    std::map<int32_t, int32_t> committedValues()
    {
        // A connection of its own cannot see uncommitted changes of the test's transaction.
        IBPP::Database other = m_db.connect();
        IBPP::Transaction transaction = IBPP::TransactionFactory(other);
        transaction->Start();
        IBPP::Statement select = IBPP::StatementFactory(other, transaction, "SELECT id, c_integer FROM all_types");
        select->Execute();
        std::map<int32_t, int32_t> values;
        while (select->Fetch()) {
            int32_t id = 0;
            // Get leaves this untouched for NULL, which is how -1 gets into the map.
            int32_t value = -1;
            select->Get(1, id);
            select->Get(2, value);
            values[id] = value;
        }
        transaction->Commit();
        other->Disconnect();
        return values;
    }

    // A fresh database for each test, since the framework builds a new fixture object every time.
    TestDatabase m_db{GetParam()};
};

} // namespace

TEST_P(ZrIbppCursor, UpdatesTheCurrentRowOfTheNamedCursor)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_db.database());
    transaction->Start();
    IBPP::Statement select = IBPP::StatementFactory(m_db.database(), transaction);
    select->Prepare("SELECT id, c_integer FROM all_types ORDER BY id FOR UPDATE");
    IBPP::Statement update = IBPP::StatementFactory(m_db.database(), transaction);

    // Twice on the same statements: the name is free again once the cursor has ended.
    for (int round = 1; round <= 2; ++round) {
        // Naming the cursor again in round 2 works only because the fetch loop of round 1 ran to
        // the end.
        select->CursorExecute("CsrTest");
        // Prepared after the cursor has been opened, and again in each round, because the
        // statement refers to the cursor by its name.
        update->Prepare("UPDATE all_types SET c_integer = ? WHERE CURRENT OF CsrTest");
        while (select->Fetch()) {
            int32_t id = 0;
            int32_t value = 0;
            select->Get(1, id);
            // Only some rows change: the update must hit the row under the cursor, no other.
            if (select->Get(2, value) || id == 2)
                continue;
            // Only rows 1 and 3 get here: row 2 is skipped by its id, and for row 4 Get returns
            // true because of the NULL.
            update->Set(1, value + 1);
            update->Execute();
            EXPECT_EQ(update->AffectedRows(), 1);
        }
    }
    transaction->Commit();

    // Two rounds add 1 each time: row 1 goes from 10 to 11 to 12 and row 3 from 30 to 32. Rows 2
    // and 4 keep 20 and NULL.
    const std::map<int32_t, int32_t> expected{{1, 12}, {2, 20}, {3, 32}, {4, -1}};
    EXPECT_EQ(committedValues(), expected);
}

TEST_P(ZrIbppCursor, RefusesWhatOpensNoCursor)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_db.database());
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(m_db.database(), transaction);
    EXPECT_THROW(statement->CursorExecute("CsrTest"), IBPP::LogicException); // not prepared
    // An UPDATE prepares well but opens no cursor, so a name makes no sense for it.
    statement->Prepare("UPDATE all_types SET c_integer = 0 WHERE id = 1");
    EXPECT_THROW(statement->CursorExecute("CsrTest"), IBPP::LogicException);
    statement->Prepare("SELECT id FROM all_types FOR UPDATE");
    // This statement could open a cursor; the empty name alone is the reason for the refusal.
    EXPECT_THROW(statement->CursorExecute(""), IBPP::LogicException);

    // A cursor that was never named is the server's error.
    statement->Execute();
    // With a row fetched, a current row does exist, so the error below comes from the unknown
    // name.
    ASSERT_TRUE(statement->Fetch());
    IBPP::Statement update = IBPP::StatementFactory(m_db.database(), transaction);
    // Both calls stand in one block, so the test accepts the server's error from either of them.
    EXPECT_THROW(
        {
            update->Prepare("UPDATE all_types SET c_integer = 0 WHERE CURRENT OF CsrUnknown");
            update->Execute();
        },
        IBPP::SQLException);
    transaction->Rollback();
    // Row 1 still has its first value once everything is rolled back.
    EXPECT_EQ(committedValues().at(1), 10);
}

// Runs each test twice, embedded and through the server, with the kind of access in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Access, ZrIbppCursor, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access> &info) { return accessName(info.param); });
