#pragma once

// What the Firebird benchmark programs share: the databases with the rows (embedded, with a
// configuration folder of this run's own, and over loopback to the server whose folder
// ZR_BENCH_FIREBIRD_SERVER names, started by test-firebird-server.sh as `make bench` does), and
// the loops every program compares against: raw isc_dsql_fetch and fetchRow of the threaded API.

#include "ZrSqlVariantList.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <ibase.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

class ZrSqlDatabase;

namespace ZrFirebirdBench {

// The rows of every benchmark database: an integer, a string, a scaled numeric and a timestamp.
constexpr int kRows = 100000;
extern const char *const kSelect;

// Where one benchmark's database lives: server empty for the embedded engine.
struct Target
{
    std::string server;
    std::string path;
    std::string user = "SYSDBA";
    std::string password;

    bool valid() const { return !path.empty(); }
    std::string connectString() const { return server.empty() ? path : server + ":" + path; }
};

enum class Kind { Embedded, Loopback };

// The keys of server.conf in the folder named by ZR_BENCH_FIREBIRD_SERVER (host, port, user,
// password, firebird); empty without one.
std::map<std::string, std::string> serverSettings();

// Points every Firebird client of this process (and its children) at the server's client
// configuration, as the tests do; false, and nothing changed, when settings name no server.
bool useServerConfiguration(const std::map<std::string, std::string> &settings);

// The database of kind with kRows rows, made on first use and removed at exit. The embedded one
// is always there; the loopback one only with a server.
const Target &target(Kind kind);

// The target of a benchmark, or nothing (and the benchmark skipped) when there is no server.
const Target *targetFor(Kind kind, benchmark::State &state);

// The attachment's parameter block: user, password and UTF8.
std::string parameterBlock(const Target &target);

// The text as an SQL string literal, quotes doubled.
QString sqlLiteral(const QString &text);

// The loopback server as the Qt-based programs address it.
struct Server
{
    QString hostAndPort;
    QString user;
    QString password;

    QString connectString(const QString &path) const;
    // "CREATE DATABASE '<host/port:path>' USER '<user>' PASSWORD '<password>'": further clauses
    // and the ";" follow.
    QString createDatabase(const QString &path) const;
};

// The server of this run, its client configuration applied (see useServerConfiguration), or
// nothing without one.
std::optional<Server> loopbackServer();

// Runs isql-fb (program) quietly with script on its input, stopping at the first error: empty
// when it ended with 0, else what it wrote.
QString runIsql(const QString &program, const QString &script);

// Skips the benchmark when the call that filled status failed.
void check(const ISC_STATUS *status, benchmark::State &state);

// Worker threads run Qt event loops, which need the application object.
void ensureApplication();

// A connection of the threaded SQL API to target (the application object made first).
std::unique_ptr<ZrSqlDatabase> threadedConnection(const Target &target);

// Each iteration executes statement (prepared with kSelect) and fetches every row: the same for
// the synchronous and the threaded statement.
template <class Statement>
void fetchAllRows(benchmark::State &state, Statement &statement)
{
    ZrSqlVariantList row;
    for (auto _ : state) {
        statement.executeWaiting();
        int64_t rows = 0;
        while (statement.fetchRow(row))
            ++rows;
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The reference: every row through a raw isc_dsql_fetch loop, read into plain values.
void fetchRowsRaw(benchmark::State &state, Kind kind);

// Every row through fetchRow of the threaded SQL API: one blocking round trip to the
// connection's worker thread per row.
void fetchRowsThreaded(benchmark::State &state, Kind kind);

} // namespace ZrFirebirdBench
