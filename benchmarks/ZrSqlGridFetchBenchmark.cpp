// Fetching a grid's ids over the loopback server: the 100,000 ids of the shared benchmark table
// streamed into an SQL grid buffer without a row limit (execute until fetchFinished), against the
// same statement's fetched rows appended by hand to a QVector<int>. Goal (Release): about 1.3
// times the reference. Needs ZR_BENCH_FIREBIRD_SERVER, the folder of a server started by
// test-firebird-server.sh (as `make bench` does); without it the benchmarks are skipped.
// ZR_BENCH_GRID_ROWS fetches fewer ids for slow (debug, sanitizer) builds.
#include "ZrFirebirdBench.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QVector>

#include <algorithm>
#include <memory>

using namespace ZrFirebirdBench;

namespace {

const int kIds = qEnvironmentVariableIntValue("ZR_BENCH_GRID_ROWS") > 0
                     ? std::min(qEnvironmentVariableIntValue("ZR_BENCH_GRID_ROWS"), kRows)
                     : kRows;

// Processes events until done holds: false when it did not within ten minutes.
bool waitFor(const bool &done)
{
    const QDeadlineTimer deadline(600000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return done;
}

void BM_FetchIds(benchmark::State &state, bool ours)
{
    const Target *target = targetFor(Kind::Loopback, state);
    if (!target)
        return;
    const QString sql = QStringLiteral("SELECT id FROM rows_table WHERE id < %1").arg(kIds);
    const std::unique_ptr<ZrSqlDatabase> database = threadedConnection(*target);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatementAsync data(*database, transaction);
    ZrSqlStatementAsync fetch(*database, transaction);
    // The buffer goes before its statements.
    std::shared_ptr<ZrSqlGridBuffer> buffer;
    QVector<int> ids;
    bool finished = false;
    QObject context;
    if (ours) {
        buffer = ZrSqlGridBuffer::Create();
        buffer->setMaxRows(-1);
        buffer->setStatements(data, fetch, nullptr, nullptr, nullptr);
        QObject::connect(buffer.get(), &ZrSqlGridBuffer::fetchFinished, &context, [&finished] { finished = true; });
    } else {
        QObject::connect(&fetch, &ZrSqlStatementAsync::fetched, &context,
                         [&ids](ZrSqlRow row) { ids.append(row.at(0).asInt32(0)); });
        QObject::connect(&fetch, &ZrSqlStatementAsync::fetchFinished, &context, [&finished] { finished = true; });
    }
    for (auto _ : state) {
        finished = false;
        ids.clear();
        fetch.execute(sql, true);
        if (!waitFor(finished)) {
            state.SkipWithError("the fetch did not finish");
            break;
        }
        if ((ours ? buffer->rowCount(nullptr) : ids.size()) != kIds) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kIds);
    buffer.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BENCHMARK_CAPTURE(BM_FetchIds, ours, true)->Name("GridFetchIds/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FetchIds, reference, false)
    ->Name("GridFetchIds/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
