// The synchronous SQL API over the loopback server: rows per second through ZrNeoSqlStatement
// against a loop of raw isc_dsql_fetch, and against fetchRow of the threaded SQL API, over the
// same database in the same run (100k rows of an integer, a string, a scaled numeric and a
// timestamp), and the latency of taking a pooled connection and giving it back, with 1 and 8
// threads, against attaching and detaching anew. Needs ZR_BENCH_FIREBIRD_SERVER, the folder of a
// server started by test-firebird-server.sh (as `make bench` does); without it every benchmark
// is skipped.
#include "ZrFirebirdBench.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"

#include <benchmark/benchmark.h>

#include <ibase.h>

#include <string>

using namespace ZrFirebirdBench;

namespace {

// Gives the pooled attachments back before the databases of the run go.
struct PoolShutdown
{
    ~PoolShutdown() { ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true); }
};

const Target *loopbackFor(benchmark::State &state)
{
    const Target *target = targetFor(Kind::Loopback, state);
    // Made after the databases, so gone before them.
    static PoolShutdown shutdown;
    return target;
}

ZrNeoSqlDatabaseConnectionSettings connectionSettings(const Target &target)
{
    return ZrNeoSqlDatabaseConnectionSettings(QString::fromStdString(target.server), QString::fromStdString(target.path),
                                              QString::fromStdString(target.user),
                                              QString::fromStdString(target.password));
}

void syncFetchRows_ours(benchmark::State &state)
{
    const Target *target = loopbackFor(state);
    if (!target)
        return;
    const ZrNeoSqlDatabaseConnection connection(connectionSettings(*target));
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, QString::fromLatin1(kSelect));
    fetchAllRows(state, statement);
}

// A handle takes an attachment from the pool and gives it back when it goes.
void pooledCheckout_ours(benchmark::State &state)
{
    const Target *target = loopbackFor(state);
    if (!target)
        return;
    const ZrNeoSqlDatabaseConnectionSettings settings = connectionSettings(*target);
    for (auto _ : state) {
        const ZrNeoSqlDatabaseConnection connection(settings);
        if (!connection.openWaiting())
            state.SkipWithError("not connected");
    }
}

void pooledCheckout_reference(benchmark::State &state)
{
    const Target *target = loopbackFor(state);
    if (!target)
        return;
    const std::string dpb = parameterBlock(*target);
    const std::string connect = target->connectString();
    for (auto _ : state) {
        ISC_STATUS status[20];
        isc_db_handle db = 0;
        isc_attach_database(status, 0, connect.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
        check(status, state);
        isc_detach_database(status, &db);
    }
}

} // namespace

// Over loopback the server does much of the work: compare wall-clock times.
BENCHMARK(syncFetchRows_ours)->Name("SyncFetchRows/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsRaw, loopback, Kind::Loopback)
    ->Name("SyncFetchRows/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The synchronous statement against the threaded API's fetchRow (a round trip to the
// connection's worker thread per row).
BENCHMARK(syncFetchRows_ours)->Name("SyncVsThreadedFetchRows/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsThreaded, loopback, Kind::Loopback)
    ->Name("SyncVsThreadedFetchRows/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(pooledCheckout_ours)
    ->Name("PooledCheckout/ours")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(8);
BENCHMARK(pooledCheckout_reference)
    ->Name("PooledCheckout/reference")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(8);
