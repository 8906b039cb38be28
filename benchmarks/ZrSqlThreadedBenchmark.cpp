// Rows per second through fetchRow of the threaded SQL API (one blocking round trip to the
// connection's worker thread per row) against a loop of raw isc_dsql_fetch over the same
// database in the same run: 100k rows of an integer, a string, a scaled numeric and a timestamp.
// Over loopback when ZR_BENCH_FIREBIRD_SERVER names the folder of a server started by
// test-firebird-server.sh (as `make bench` does), embedded always. Also the latency of an empty
// blocking round trip to the worker against a bare blocking queued call to another thread.
#include "ZrFirebirdBench.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlTransaction.h"

#include <QObject>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ZrFirebirdBench;

namespace {

// An empty blocking request: the worker only asks the client layer's transaction object.
void roundTrip_ours(benchmark::State &state)
{
    const std::unique_ptr<ZrSqlDatabase> database = threadedConnection(target(Kind::Embedded));
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    for (auto _ : state)
        benchmark::DoNotOptimize(transaction.isStarted());
}

// The floor: a blocking queued call of an empty function on another thread.
void roundTrip_reference(benchmark::State &state)
{
    ensureApplication();
    QThread thread;
    QObject receiver;
    receiver.moveToThread(&thread);
    thread.start();
    bool result = true;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&receiver, [&result] { result = false; }, Qt::BlockingQueuedConnection);
        benchmark::DoNotOptimize(result);
    }
    thread.quit();
    thread.wait();
}

} // namespace

BENCHMARK_CAPTURE(fetchRowsThreaded, embedded, Kind::Embedded)
    ->Name("FetchRowThreaded/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsRaw, embedded, Kind::Embedded)
    ->Name("FetchRowThreaded/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsThreaded, loopback, Kind::Loopback)
    ->Name("FetchRowThreadedLoopback/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsRaw, loopback, Kind::Loopback)
    ->Name("FetchRowThreadedLoopback/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(roundTrip_ours)->Name("BlockingRoundTrip/ours")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(roundTrip_reference)->Name("BlockingRoundTrip/reference")->Unit(benchmark::kMicrosecond)->UseRealTime();
