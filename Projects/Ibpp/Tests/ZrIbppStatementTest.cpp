/*
 * Checks prepared statements: what they tell about their columns, how rows are fetched and
 * counted, and how text is cut to a buffer. Each test gets a fresh embedded database with three
 * rows, inserted in SetUp() by a transaction that stays open. The tests read through that same
 * transaction, which is why they see rows that were never committed.
 */
#include "ZrIbppTestSupport.h"

using namespace ZrIbppTest;

namespace {

// Global because the callback is a plain function that gets nothing but the truncation. It
// outlives a test, so a test has to clear it before counting.
std::vector<IBPP::TextTruncation> g_truncations;

void recordTruncation(const IBPP::TextTruncation &truncation)
{
    g_truncations.push_back(truncation);
}

// 10, 20 and 100 characters; the last has 300 bytes.
std::string text(int id)
{
    // Ids 1 and 2 give 10 and 20 plain letters, where characters and bytes are the same number.
    if (id < 3)
        return std::string(static_cast<size_t>(id * 10), 'a');
    std::string euros;
    for (int i = 0; i < 100; ++i)
        euros += "\u20ac";
    return euros;
}

class ZrIbppStatement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on an
        // open database.
        ASSERT_TRUE(m_db.ok()) << qPrintable(m_db.error());
        m_transaction = IBPP::TransactionFactory(m_db.database());
        m_transaction->Start();
        // Prepared once and executed three times; each round merely sets new parameters.
        IBPP::Statement insert = statement("INSERT INTO all_types (id, c_varchar_utf8) VALUES (?, ?)");
        for (int32_t id = 1; id <= 3; ++id) {
            insert->Set(1, id);
            insert->Set(2, text(id));
            insert->Execute();
        }
    }

    // Passing the SQL prepares the statement right away, so m_transaction must already be started.
    IBPP::Statement statement(const std::string &sql)
    {
        return IBPP::StatementFactory(m_db.database(), m_transaction, sql);
    }

    // Declared before the transaction and therefore destroyed after it, so the database and its
    // folder are still there when the open transaction is let go.
    TestDatabase m_db{Access::Embedded};
    IBPP::Transaction m_transaction;
};

} // namespace

TEST_F(ZrIbppStatement, DescribesItsResultColumns)
{
    IBPP::Statement select = statement("SELECT t.id AS ident, t.c_varchar_utf8, 1 + 1 FROM all_types t ORDER BY t.id");
    EXPECT_TRUE(select->Prepared());
    EXPECT_EQ(select->Sql(), "SELECT t.id AS ident, t.c_varchar_utf8, 1 + 1 FROM all_types t ORDER BY t.id");
    EXPECT_EQ(select->Type(), IBPP::stSelect);
    EXPECT_EQ(select->Columns(), 3);
    // The server turns unquoted names into capitals, so the lower-case names of the query come
    // back as ID, IDENT and T.
    EXPECT_STREQ(select->ColumnName(1), "ID");
    EXPECT_STREQ(select->ColumnAlias(1), "IDENT");
    EXPECT_STREQ(select->ColumnTable(1), "ALL_TYPES");
    EXPECT_STREQ(select->TableAlias(1), "T");
    // The third column is an expression and belongs to no table, which gives an empty string and
    // not an error.
    EXPECT_STREQ(select->TableAlias(3), "");
    EXPECT_EQ(select->ColumnNum("IDENT"), 1);
    // A column without an alias is found by its name, and the lower-case spelling is accepted.
    EXPECT_EQ(select->ColumnNum("c_varchar_utf8"), 2);
    EXPECT_THROW(select->ColumnNum("NO_SUCH_COLUMN"), IBPP::LogicException);
    EXPECT_THROW(select->ColumnType(4), IBPP::LogicException);
    std::string plan;
    select->Plan(plan);
    // The order comes from the index of the primary key; a sort step would change this text.
    EXPECT_EQ(plan, "PLAN (T ORDER RDB$PRIMARY1)");

    IBPP::Statement unprepared = IBPP::StatementFactory(m_db.database(), m_transaction);
    EXPECT_FALSE(unprepared->Prepared());
    EXPECT_THROW(unprepared->Execute(), IBPP::LogicException);
    EXPECT_THROW(unprepared->Prepare("SELEKT nothing"), IBPP::SQLException);
    // A failed Prepare() leaves the statement unprepared, just as it was before.
    EXPECT_FALSE(unprepared->Prepared());
}

TEST_F(ZrIbppStatement, FetchesRowsAndCountsAffectedOnes)
{
    IBPP::Statement select = statement("SELECT id FROM all_types ORDER BY id");
    EXPECT_THROW(select->Fetch(), IBPP::LogicException); // not executed
    select->Execute();
    IBPP::Row first;
    // Both forms of Fetch() move the same cursor: this one takes id 1 into a row of its own, and
    // the plain one below goes on to id 2.
    ASSERT_TRUE(select->Fetch(first));
    int32_t id = 0;
    ASSERT_TRUE(select->Fetch());
    select->Get(1, id);
    EXPECT_EQ(id, 2);
    // A fetched row keeps its values.
    first->Get(1, id);
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(select->Fetch());
    EXPECT_FALSE(select->Fetch());
    // Fetching past the end stays false however often it is asked, while fetching before Execute()
    // throws.
    EXPECT_FALSE(select->Fetch());
    // For a SELECT the count is that of the rows fetched, here 3.
    EXPECT_EQ(select->AffectedRows(), 3);

    // Executing again starts over.
    select->Execute();
    ASSERT_TRUE(select->Fetch());
    select->Get(1, id);
    EXPECT_EQ(id, 1);
    select->Close();

    IBPP::Statement update = statement("UPDATE all_types SET c_integer = 5 WHERE id >= 2");
    update->Execute();
    EXPECT_EQ(update->Type(), IBPP::stUpdate);
    // Ids 2 and 3 match the condition.
    EXPECT_EQ(update->AffectedRows(), 2);
    EXPECT_THROW(update->Fetch(), IBPP::LogicException);
}

TEST_F(ZrIbppStatement, ExecuteProcedureReturnsItsRowWithoutAFetch)
{
    IBPP::Statement procedure = statement("EXECUTE PROCEDURE test_sum(?, ?)");
    EXPECT_EQ(procedure->Type(), IBPP::stExecProcedure);
    // Counts the output values, total and label; the two question marks are parameters and have no
    // part in it.
    EXPECT_EQ(procedure->Columns(), 2);
    procedure->Set(1, int32_t(40));
    procedure->Set(2, int32_t(2));
    procedure->Execute();
    int32_t total = 0;
    std::string label;
    // Execute() has already brought the row, so Get() works before a Fetch().
    procedure->Get(1, total);
    procedure->Get(2, label);
    EXPECT_EQ(total, 42);
    EXPECT_EQ(label, "sum");
    // A fetch loop sees the one row once.
    EXPECT_TRUE(procedure->Fetch());
    EXPECT_FALSE(procedure->Fetch());
}

TEST_F(ZrIbppStatement, GetTextCutsToTheBufferAndReports)
{
    m_db.database()->SetTextTruncationNotifier(&recordTruncation);
    g_truncations.clear();
    IBPP::Statement select = statement("SELECT c_varchar_utf8 AS txt FROM all_types WHERE id = 3");
    select->Execute();
    ASSERT_TRUE(select->Fetch());
    // Room for 100 bytes of text and the closing zero. The value has 300 bytes at 3 per character,
    // so the cut leaves 33 whole characters (99 bytes) and the first byte of the next one.
    char buffer[101];
    // The result is false here and also for the large buffer below, so it doesn't tell of a cut;
    // the notifier does.
    EXPECT_FALSE(select->GetText(1, buffer, sizeof buffer));
    // Cut at the byte, as the buffer demands.
    EXPECT_EQ(std::string(buffer), text(3).substr(0, 100));
    ASSERT_EQ(g_truncations.size(), 1u);
    EXPECT_EQ(g_truncations[0].column, 1);
    EXPECT_EQ(g_truncations[0].table, "ALL_TYPES");
    EXPECT_EQ(g_truncations[0].alias, "TXT");
    // The length is that of the whole value in bytes, the capacity that of the buffer with its
    // closing zero.
    EXPECT_EQ(g_truncations[0].length, 300);
    EXPECT_EQ(g_truncations[0].capacity, 101);

    char large[400];
    EXPECT_FALSE(select->GetText(1, large, sizeof large));
    EXPECT_EQ(std::string(large), text(3));
    // 300 bytes fit into 400, so no second report is added.
    EXPECT_EQ(g_truncations.size(), 1u);
    m_db.database()->SetTextTruncationNotifier(nullptr);
}

TEST_F(ZrIbppStatement, KeepsItsDatabaseAndTransaction)
{
    IBPP::Statement select = statement("SELECT 1 FROM rdb$database");
    EXPECT_TRUE(select->DatabasePtr() == m_db.database());
    EXPECT_TRUE(select->TransactionPtr() == m_transaction);
    // Preparing in a transaction of another database's is the server's error.
    TestDatabase other(Access::Embedded);
    ZR_ASSERT_DATABASE(other);
    // Created without SQL, so nothing is prepared yet and the error comes from the Prepare() call
    // under test.
    IBPP::Statement wrong = IBPP::StatementFactory(other.database(), m_transaction);
    EXPECT_THROW(wrong->Prepare("SELECT 1 FROM rdb$database"), IBPP::SQLException);
}
