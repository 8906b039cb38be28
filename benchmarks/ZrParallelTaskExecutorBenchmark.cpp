// The parallel task executor against QtConcurrent::blockingMap over the same indices on as many
// threads: blockingMap's caller maps items beside the pool's threads, so the pool gets one thread
// less than the executor has workers.
// Large: 10^7 indices in chunks of 4096 with a few multiply-xorshift rounds per index.
// Hand-over: 10^4 jobs of 32 indices in chunks of 1, where waking and parking the workers is
// most of the cost. Times are wall-clock.
#include "ZrParallelTaskExecutor.h"

#include <benchmark/benchmark.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Runs one integer mixing function over a range of indices, once through the executor and once
// through Qt's map, so the two sides of a pair differ in how the indices reach the threads. Index
// i writes only element i of a preallocated vector, so the threads share no element and need no
// lock. Thread counts are set and vectors filled before the timed loop.
constexpr unsigned int Threads = 4;
constexpr unsigned int LargeCount = 10000000;
// 10,000,000 indices come to 2441 full chunks (9,998,336 indices) and a rest of 1664.
constexpr unsigned int LargeChunk = 4096;
constexpr unsigned int SmallJobs = 10000;
constexpr unsigned int SmallCount = 32;

uint32_t work(uint32_t x)
{
    // Each round needs the result of the one before, and unsigned overflow wraps modulo 2^32. For
    // x = 1 the first round gives 0x21F0AAAD after the multiplication and 0x21F0E94C after the
    // last shift; 0 stays 0.
    for (int round = 0; round < 4; ++round) {
        x ^= x >> 16;
        x *= 0x21F0AAADu;
        x ^= x >> 15;
    }
    return x;
}

void large_ours(benchmark::State &state)
{
    ZrParallelTaskExecutor *executor = ZrParallelTaskExecutor::instance();
    executor->start(Threads);
    std::vector<uint32_t> out(LargeCount);
    // The task holds out by reference, so the vector must outlive every execute() call.
    const ZrParallelTaskExecutor::Task task = [&out](unsigned int index, unsigned int) {
        out[index] = work(index);
        return true;
    };
    for (auto _ : state) {
        executor->execute(LargeCount, LargeChunk, task);
        benchmark::DoNotOptimize(out.data());
    }
    executor->stop();
    state.SetItemsProcessed(int64_t(state.iterations()) * LargeCount);
}

void large_reference(benchmark::State &state)
{
    // This changes the process-wide pool and is not undone, so later users of the global pool keep
    // the limit.
    QThreadPool::globalInstance()->setMaxThreadCount(Threads - 1);
    // blockingMap walks a sequence rather than a range of numbers, so each element holds its own
    // index.
    std::vector<uint32_t> indices(LargeCount);
    std::iota(indices.begin(), indices.end(), 0u);
    std::vector<uint32_t> out(LargeCount);
    for (auto _ : state) {
        QtConcurrent::blockingMap(indices,
                                  [&out](const uint32_t &index) { out[index] = work(index); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * LargeCount);
}

void handOver_ours(benchmark::State &state)
{
    ZrParallelTaskExecutor *executor = ZrParallelTaskExecutor::instance();
    executor->start(Threads);
    std::vector<uint32_t> out(SmallCount);
    const ZrParallelTaskExecutor::Task task = [&out](unsigned int index, unsigned int) {
        out[index] = work(index);
        return true;
    };
    for (auto _ : state) {
        for (unsigned int job = 0; job < SmallJobs; ++job)
            executor->execute(SmallCount, 1, task);
        benchmark::DoNotOptimize(out.data());
    }
    executor->stop();
    // Items are jobs here, not indices as in the large pair, so the two rates cannot be compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * SmallJobs);
}

void handOver_reference(benchmark::State &state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(Threads - 1);
    std::vector<uint32_t> indices(SmallCount);
    std::iota(indices.begin(), indices.end(), 0u);
    std::vector<uint32_t> out(SmallCount);
    for (auto _ : state) {
        for (unsigned int job = 0; job < SmallJobs; ++job)
            QtConcurrent::blockingMap(indices,
                                      [&out](const uint32_t &index) { out[index] = work(index); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * SmallJobs);
}

} // namespace

// Real time also decides when the two seconds of MinTime are reached; the main thread's CPU time
// would leave out the work done on other threads.
BENCHMARK(large_ours)
    ->Name("ParallelLarge/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(large_reference)
    ->Name("ParallelLarge/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(handOver_ours)
    ->Name("ParallelHandOver/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(handOver_reference)
    ->Name("ParallelHandOver/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
