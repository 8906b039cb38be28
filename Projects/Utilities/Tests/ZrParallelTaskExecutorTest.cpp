/*
 * Runs jobs on the process-wide executor and checks which indices were called, how often and by
 * which worker. start() sets the number of workers, execute() lets them take chunks of consecutive
 * indices until none are left, and stop() ends them; start() and stop() have to alternate. The
 * tests read their results as soon as execute() returns, so they rely on it waiting for the last
 * call. Its return value says whether the job ran, not what the task answered.
 */
#include "ZrParallelTaskExecutor.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The executor is process-wide: every test leaves it stopped.
class ZrParallelTaskExecutorTest : public ::testing::Test
{
protected:
    // Also runs when a failed assertion has left a test early. The result is ignored, since stop()
    // answers false on an executor that is already stopped.
    void TearDown() override { executor->stop(); }

    ZrParallelTaskExecutor *executor = ZrParallelTaskExecutor::instance();
};

// Works out the worker count for a request: 0 stands for the ideal count of the machine, and the
// result is kept within 1 to 32, so 100 gives 32.
unsigned int expectedWorkers(unsigned int requested)
{
    if (requested == 0)
        requested = static_cast<unsigned int>(QThread::idealThreadCount());
    return std::clamp(requested, 1u, 32u);
}

} // namespace

TEST_F(ZrParallelTaskExecutorTest, EveryIndexRunsExactlyOnceOnTheRequestedWorkers)
{
    for (unsigned int threads : {1u, 4u, 32u}) {
        ASSERT_TRUE(executor->start(threads));
        EXPECT_EQ(executor->getThreadCount(), threads);
        for (unsigned int count : {1u, 10u, 1000000u}) {
            // The sizes cover single indices, a short last chunk (10 in threes leaves 1), chunks
            // larger than the whole job and one chunk for everything.
            for (unsigned int chunk : {1u, 3u, 1024u, count}) {
                // The trailing parentheses set all counters to zero.
                std::unique_ptr<std::atomic<uint8_t>[]> calls(new std::atomic<uint8_t>[count]());
                std::atomic<unsigned int> highestWorker{0};
                const bool ran
                    = executor->execute(count, chunk, [&](unsigned int index, unsigned int worker) {
                          calls[index].fetch_add(1, std::memory_order_relaxed);
                          unsigned int seen = highestWorker.load();
                          // Keeps the maximum without a lock. A failed exchange loads the current
                          // value into seen, and the loop ends once that is no longer below this
                          // worker's number.
                          while (worker > seen
                                 && !highestWorker.compare_exchange_weak(seen, worker)) { }
                          return true;
                      });
                const auto wrong
                    = std::find_if(calls.get(), calls.get() + count,
                                   [](const std::atomic<uint8_t> &c) { return c.load() != 1; });
                EXPECT_TRUE(ran);
                // The message is built only when the check fails, so wrong is not dereferenced
                // when it points past the end.
                EXPECT_EQ(wrong, calls.get() + count)
                    << "threads " << threads << ", count " << count << ", chunk " << chunk
                    << ": index " << (wrong - calls.get()) << " ran " << int(wrong->load())
                    << " times";
                // Worker numbers start at 0 and stay below the thread count, so a task may use
                // them to index an array of that size.
                EXPECT_LT(highestWorker.load(), threads);
            }
        }
        ASSERT_TRUE(executor->stop());
        EXPECT_EQ(executor->getThreadCount(), 0u);
    }
}

TEST_F(ZrParallelTaskExecutorTest, WorkersTakeWholeChunksInOrder)
{
    ASSERT_TRUE(executor->start(4));
    // Each worker writes only its own list, so the lists show which chunks it took.
    std::vector<std::vector<unsigned int>> taken(4);
    ASSERT_TRUE(executor->execute(10, 3, [&](unsigned int index, unsigned int worker) {
        taken[worker].push_back(index);
        return true;
    }));
    // A multiset, so that a chunk handed out twice shows up as a duplicate.
    std::multiset<std::pair<unsigned int, unsigned int>> chunks;
    for (const std::vector<unsigned int> &indices : taken) {
        for (size_t at = 0; at < indices.size();) {
            const unsigned int first = indices[at];
            ASSERT_EQ(first % 3, 0u) << "a chunk starts at " << first;
            unsigned int last = first;
            // Splits a list back into chunks. A worker may take neighbouring chunks, so a multiple
            // of 3 starts a new one even if the numbers run on. The list 3, 4, 5, 9 gives {3, 6}
            // and {9, 10}, with the end not included.
            while (++at < indices.size() && indices[at] == last + 1 && indices[at] % 3 != 0)
                ++last;
            chunks.insert({first, last + 1});
        }
    }
    const std::multiset<std::pair<unsigned int, unsigned int>> expected{
        {0, 3}, {3, 6}, {6, 9}, {9, 10}};
    EXPECT_EQ(chunks, expected);
}

TEST_F(ZrParallelTaskExecutorTest, RefusalsReturnFalseAndCallNothing)
{
    std::atomic<int> calls{0};
    // A task that would succeed if it were called, so a count of zero at the end proves the
    // refusals.
    const ZrParallelTaskExecutor::Task count
        = [&](unsigned int, unsigned int) { return ++calls, true; };

    EXPECT_FALSE(executor->stop());
    EXPECT_FALSE(executor->execute(5, 1, count)) << "not started";
    EXPECT_TRUE(executor->stopped());
    EXPECT_FALSE(executor->started());

    ASSERT_TRUE(executor->start(3));
    // The refused second start leaves the three running workers as they are.
    EXPECT_FALSE(executor->start(5));
    EXPECT_EQ(executor->getThreadCount(), 3u);
    EXPECT_TRUE(executor->started());
    EXPECT_FALSE(executor->stopped());
    EXPECT_FALSE(executor->execute(0, 1, count));
    EXPECT_FALSE(executor->execute(5, 0, count));
    EXPECT_FALSE(executor->execute(5, 1, ZrParallelTaskExecutor::Task()));
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(ZrParallelTaskExecutorTest, FalseEndsTheHandingOutOfChunks)
{
    ASSERT_TRUE(executor->start(1));
    std::vector<unsigned int> called;
    // With one worker the order of calls is fixed. The task returns false at index 0, so nothing
    // else is called, and execute() still returns true because the job did run.
    EXPECT_TRUE(executor->execute(100, 1, [&](unsigned int index, unsigned int) {
        called.push_back(index);
        return index != 0;
    }));
    EXPECT_EQ(called, std::vector<unsigned int>{0});

    // The rest of a chunk is abandoned as well.
    called.clear();
    // All three calls fall into the first chunk of 0 to 49, so indices 3 to 49 are skipped within
    // a chunk already taken.
    EXPECT_TRUE(executor->execute(100, 50, [&](unsigned int index, unsigned int) {
        called.push_back(index);
        return index != 2;
    }));
    EXPECT_EQ(called, (std::vector<unsigned int>{0, 1, 2}));
}

TEST_F(ZrParallelTaskExecutorTest, CountsNearTheTopOfTheIndexRangeNeverWrap)
{
    ASSERT_TRUE(executor->start(8));
    // Every call stops the job; the counter then grows past the count by a chunk per worker,
    // which a 32-bit counter would wrap back into the range.
    const unsigned int chunk = 0x10000000u;
    std::mutex mutex;
    std::vector<unsigned int> called;
    EXPECT_TRUE(executor->execute(UINT_MAX, chunk, [&](unsigned int index, unsigned int) {
        std::lock_guard<std::mutex> lock(mutex);
        called.push_back(index);
        return false;
    }));
    ASSERT_FALSE(called.empty());
    // Every call returns false, so a worker makes one call at most, and there are eight workers.
    EXPECT_LE(called.size(), 8u);
    std::set<unsigned int> distinct;
    for (unsigned int index : called) {
        // Each call is the first of its chunk, so its index is a multiple of the chunk size. A
        // counter that wrapped would hand out such a start twice or leave the multiples.
        EXPECT_EQ(index % chunk, 0u) << index;
        EXPECT_TRUE(distinct.insert(index).second) << index;
    }
}

TEST_F(ZrParallelTaskExecutorTest, AThrowingTaskIsRethrownAndThePoolKeepsWorking)
{
    ASSERT_TRUE(executor->start(4));
    std::atomic<int> calls{0};
    try {
        executor->execute(10000, 1, [&](unsigned int index, unsigned int) {
            ++calls;
            // Indices 0 to 99 succeed and each later one throws, so several workers may throw in
            // the same job.
            if (index >= 100)
                throw std::runtime_error("index " + std::to_string(index));
            return true;
        });
        ADD_FAILURE() << "execute did not rethrow";
    } catch (const std::runtime_error &error) {
        // Which of the exceptions reaches the caller is not fixed, so only the start of the
        // message is compared.
        EXPECT_EQ(std::string(error.what()).rfind("index ", 0), 0u) << error.what();
    }
    // Each worker stops at its first throw: at most one per worker past the first hundred.
    EXPECT_LE(calls.load(), 100 + 4 * 1);

    EXPECT_TRUE(executor->started());
    std::atomic<int> after{0};
    EXPECT_TRUE(
        executor->execute(1000, 7, [&](unsigned int, unsigned int) { return ++after, true; }));
    // The failed job must leave no stop mark behind: all 1000 indices of the next one are called.
    EXPECT_EQ(after.load(), 1000);
}

TEST_F(ZrParallelTaskExecutorTest, CallsFromSeveralThreadsRunOneAfterTheOther)
{
    ASSERT_TRUE(executor->start(4));
    std::atomic<int> total{0};
    auto caller = [&] {
        for (int job = 0; job < 50; ++job) {
            // Lives on the caller's stack and is used by the workers, so execute() must not return
            // before their last call. Exactly 64 shows that each caller gets its own job complete.
            std::atomic<int> inJob{0};
            executor->execute(64, 1, [&](unsigned int, unsigned int) {
                ++inJob;
                ++total;
                return true;
            });
            EXPECT_EQ(inJob.load(), 64);
        }
    };
    std::thread a(caller);
    std::thread b(caller);
    a.join();
    b.join();
    EXPECT_EQ(total.load(), 2 * 50 * 64);
}

TEST_F(ZrParallelTaskExecutorTest, StartsAndStopsRepeatedlyWithChangingCounts)
{
    // Includes 0 for the ideal count and 100 for a request above the limit.
    const unsigned int requests[] = {1, 2, 5, 0, 3, 8, 1, 4, 100, 2};
    for (int cycle = 0; cycle < 100; ++cycle) {
        const unsigned int requested = requests[cycle % std::size(requests)];
        ASSERT_TRUE(executor->start(requested)) << "cycle " << cycle;
        ASSERT_EQ(executor->getThreadCount(), expectedWorkers(requested))
            << "requested " << requested;
        std::atomic<unsigned int> sum{0};
        ASSERT_TRUE(executor->execute(100, 3, [&](unsigned int index, unsigned int) {
            sum += index;
            return true;
        }));
        // The sum of 0 to 99 is 99 * 100 / 2 = 4950.
        EXPECT_EQ(sum.load(), 4950u);
        ASSERT_TRUE(executor->stop());
        ASSERT_EQ(executor->getThreadCount(), 0u);
        ASSERT_TRUE(executor->stopped());
    }
}
