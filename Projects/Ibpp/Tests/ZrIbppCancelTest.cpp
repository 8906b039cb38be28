/*
 * Checks that CancelOperation, called from a second thread, ends a running query with Firebird's
 * cancel error and leaves the attachment usable.
 */
#include "ZrIbppTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace ZrIbppTest;

namespace {

class ZrIbppCancel : public ::testing::TestWithParam<Access>
{
};

} // namespace

TEST_P(ZrIbppCancel, LongQueryCancelledFromAnotherThreadEndsWithCancelError)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    IBPP::Database database = db.database();
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    // The fourfold cross join counts the fourth power of the table's rows, which keeps the server
    // busy long enough to be interrupted.
    IBPP::Statement statement = IBPP::StatementFactory(
        database, transaction,
        "SELECT COUNT(*) FROM rdb$types a, rdb$types b, rdb$types c, rdb$types d");

    // Written by the test thread and read by the canceller, hence atomic.
    std::atomic<bool> done{false};
    std::thread canceller([&] {
        // Until the query has ended, in case the first cancel came before it started.
        for (int i = 0; i < 100 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!done)
                database->CancelOperation();
        }
    });
    // Stays 0 when nothing is thrown, so a query that runs to its end fails the check below.
    int engineCode = 0;
    try {
        statement->Execute();
        statement->Fetch();
    } catch (const IBPP::SQLException &e) {
        engineCode = e.EngineCode();
    }
    // Set before join: otherwise the canceller would go on for up to 100 rounds of 200 ms, about
    // 20 seconds, and could cancel the next statement.
    done = true;
    canceller.join();
    EXPECT_EQ(engineCode, 335544794); // isc_cancelled

    // The attachment goes on.
    IBPP::Statement next = IBPP::StatementFactory(database, transaction, "SELECT 1 FROM rdb$database");
    // Uses the same transaction too, which must have outlived the cancelled query.
    next->Execute();
    EXPECT_TRUE(next->Fetch());
}

INSTANTIATE_TEST_SUITE_P(Access, ZrIbppCancel, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access> &info) { return accessName(info.param); });
