// Rows per second through the client layer, and read into SQL values through the client helpers,
// against a loop of raw isc_dsql_fetch over the same database in the same run: 100k rows of an
// integer, a string, a scaled numeric and a timestamp. Embedded always; over loopback too when
// ZR_BENCH_FIREBIRD_SERVER names the folder of a server started by test-firebird-server.sh (as
// `make bench` does).
#include "Ibpp.h"
#include "ZrFirebirdBench.h"
#include "ZrIBPPUtils.h"

#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <string>

using namespace ZrFirebirdBench;

namespace {

void fetchRows_ours(benchmark::State &state, Kind kind)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return;
    IBPP::Database database = IBPP::DatabaseFactory(target->server, target->path, target->user, target->password,
                                                    "", "UTF8", "");
    database->Connect();
    IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction, kSelect);
    int32_t id = 0;
    std::string name;
    double amount = 0;
    IBPP::Timestamp created;
    for (auto _ : state) {
        statement->Execute();
        int64_t rows = 0;
        while (statement->Fetch()) {
            statement->Get(1, id);
            statement->Get(2, name);
            statement->Get(3, amount);
            statement->Get(4, created);
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void fetchSqlRows_ours(benchmark::State &state, Kind kind)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return;
    IBPP::Database database = ZrIBPPUtils::DatabaseFactory(
        QString::fromStdString(target->server), QString::fromStdString(target->path),
        QString::fromStdString(target->user), QString::fromStdString(target->password), QString(), u"UTF8", QString());
    database->Connect();
    IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    const QTextCodec *codec = ZrIBPPUtils::GetCodec(database);
    ZrIBPPUtils::StatementPrepare(statement, QString::fromLatin1(kSelect), codec);
    ZrSqlVariantList row;
    for (auto _ : state) {
        ZrIBPPUtils::StatementExecute(statement);
        int64_t rows = 0;
        while (ZrIBPPUtils::StatementFetch(statement)) {
            ZrIBPPUtils::GetStatementColumnValues(database, transaction, statement, row, codec);
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK_CAPTURE(fetchRows_ours, embedded, Kind::Embedded)->Name("FetchRows/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchRowsRaw, embedded, Kind::Embedded)
    ->Name("FetchRows/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchSqlRows_ours, embedded, Kind::Embedded)
    ->Name("FetchSqlRows/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchRowsRaw, embedded, Kind::Embedded)
    ->Name("FetchSqlRows/reference")
    ->Unit(benchmark::kMillisecond);
// Over loopback the server does much of the work: compare wall-clock times.
BENCHMARK_CAPTURE(fetchRows_ours, loopback, Kind::Loopback)
    ->Name("FetchRowsLoopback/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsRaw, loopback, Kind::Loopback)
    ->Name("FetchRowsLoopback/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchSqlRows_ours, loopback, Kind::Loopback)
    ->Name("FetchSqlRowsLoopback/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRowsRaw, loopback, Kind::Loopback)
    ->Name("FetchSqlRowsLoopback/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
