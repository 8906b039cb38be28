// Rows per second through the client layer, and read into SQL values through the client helpers,
// against a loop of raw isc_dsql_fetch over the same database in the same run: 100k rows of an
// integer, a string, a scaled numeric and a timestamp. Embedded always; over loopback too when
// ZR_BENCH_FIREBIRD_SERVER names the folder of a server started by test-firebird-server.sh (as
// `make bench` does).
#include "Ibpp.h"
#include "ZrIBPPUtils.h"

#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;
const char *const kSelect = "SELECT id, name, amount, created FROM rows_table";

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

// Both databases with the rows, made once per run. With a server, every Firebird process of this
// program uses that server's client configuration (as the tests do); otherwise a folder of its own.
class BenchDatabases
{
public:
    static BenchDatabases &instance()
    {
        static BenchDatabases databases;
        return databases;
    }
    const Target &target(Kind kind) const { return kind == Kind::Embedded ? m_embedded : m_loopback; }
    ~BenchDatabases() { fs::remove_all(m_folder); }

private:
    BenchDatabases()
    {
        m_folder = fs::temp_directory_path() / ("zr-ibpp-bench-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        const std::map<std::string, std::string> server = serverSettings();
        if (server.count("port") && server.count("firebird")) {
            const fs::path lock = fs::path(server.at("firebird")).parent_path() / "client-lock";
            fs::create_directories(lock);
            setenv("FIREBIRD", server.at("firebird").c_str(), 1);
            setenv("FIREBIRD_LOCK", lock.c_str(), 1);
            m_loopback.server = server.at("host") + "/" + server.at("port");
            m_loopback.path = (m_folder / "loopback.fdb").string();
            m_loopback.user = server.at("user");
            m_loopback.password = server.at("password");
        } else {
            const fs::path conf = m_folder / "conf";
            fs::create_directories(conf);
            fs::create_directories(m_folder / "lock");
            for (const char *name : {"plugins", "firebird.msg", "plugins.conf"})
                fs::create_symlink(fs::path(ZR_FIREBIRD_HOME) / name, conf / name);
            std::ofstream(conf / "firebird.conf") << "ServerMode = Super\n";
            setenv("FIREBIRD", conf.c_str(), 1);
            setenv("FIREBIRD_LOCK", (m_folder / "lock").c_str(), 1);
        }
        unsetenv("ISC_USER");
        unsetenv("ISC_PASSWORD");
        m_embedded.path = (m_folder / "embedded.fdb").string();
        fill(m_embedded);
        if (m_loopback.valid())
            fill(m_loopback);
    }

    static std::map<std::string, std::string> serverSettings()
    {
        std::map<std::string, std::string> settings;
        const char *folder = std::getenv("ZR_BENCH_FIREBIRD_SERVER");
        if (!folder || !*folder)
            return settings;
        std::ifstream file(fs::path(folder) / "server.conf");
        std::string line;
        while (std::getline(file, line)) {
            const size_t at = line.find('=');
            if (at != std::string::npos)
                settings[line.substr(0, at)] = line.substr(at + 1);
        }
        return settings;
    }

    static void fill(const Target &target)
    {
        IBPP::Database database = IBPP::DatabaseFactory(target.server, target.path, target.user, target.password,
                                                        "", "UTF8", "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
        database->Create(3);
        IBPP::Transaction transaction = IBPP::TransactionFactory(database);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        statement->Execute("CREATE TABLE rows_table (id INTEGER, name VARCHAR(40), amount NUMERIC(15,2), "
                           "created TIMESTAMP)");
        transaction->CommitRetain();
        statement->Execute("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " + std::to_string(kRows)
                           + ") DO BEGIN INSERT INTO rows_table VALUES (:i, 'name number ' || :i, :i * 1.25, "
                             "DATEADD(:i SECOND TO TIMESTAMP '2024-01-01 00:00:00')); i = i + 1; END END");
        transaction->Commit();
        database->Disconnect();
    }

    fs::path m_folder;
    Target m_embedded;
    Target m_loopback;
};

// The target of a benchmark, or nothing (and the benchmark skipped) when there is no server.
const Target *targetFor(Kind kind, benchmark::State &state)
{
    const Target &target = BenchDatabases::instance().target(kind);
    if (target.valid())
        return &target;
    state.SkipWithError("no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one");
    return nullptr;
}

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

void check(const ISC_STATUS *status, benchmark::State &state)
{
    if (status[0] == 1 && status[1] > 0)
        state.SkipWithError("client library call failed");
}

void addDpbItem(std::string &dpb, char item, const std::string &value)
{
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

void fetchRows_reference(benchmark::State &state, Kind kind)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return;
    ISC_STATUS status[20];
    isc_db_handle db = 0;
    std::string dpb(1, isc_dpb_version1);
    addDpbItem(dpb, isc_dpb_user_name, target->user);
    if (!target->password.empty())
        addDpbItem(dpb, isc_dpb_password, target->password);
    addDpbItem(dpb, isc_dpb_lc_ctype, "UTF8");
    const std::string connect = target->connectString();
    isc_attach_database(status, 0, connect.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    check(status, state);
    isc_tr_handle tr = 0;
    const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    isc_start_transaction(status, &tr, 1, &db, sizeof tpb, tpb);
    check(status, state);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, &db, &stmt);
    std::vector<char> daStorage(XSQLDA_LENGTH(4));
    XSQLDA *da = reinterpret_cast<XSQLDA *>(daStorage.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 4;
    isc_dsql_prepare(status, &tr, &stmt, 0, kSelect, 3, da);
    check(status, state);
    alignas(8) char buffers[4][64];
    short indicators[4];
    for (int i = 0; i < 4; ++i) {
        da->sqlvar[i].sqldata = buffers[i];
        da->sqlvar[i].sqlind = &indicators[i];
    }
    int32_t id = 0;
    std::string name;
    double amount = 0;
    ISC_TIMESTAMP created{};
    for (auto _ : state) {
        isc_dsql_execute(status, &tr, &stmt, 1, nullptr);
        check(status, state);
        int64_t rows = 0;
        while (isc_dsql_fetch(status, &stmt, 1, da) == 0) {
            std::memcpy(&id, buffers[0], sizeof id);
            uint16_t length;
            std::memcpy(&length, buffers[1], sizeof length);
            name.assign(buffers[1] + 2, length);
            int64_t raw;
            std::memcpy(&raw, buffers[2], sizeof raw);
            amount = static_cast<double>(raw) / 100.0;
            std::memcpy(&created, buffers[3], sizeof created);
            ++rows;
        }
        isc_dsql_free_statement(status, &stmt, DSQL_close);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(amount);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_commit_transaction(status, &tr);
    isc_detach_database(status, &db);
}

} // namespace

BENCHMARK_CAPTURE(fetchRows_ours, embedded, Kind::Embedded)->Name("FetchRows/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchRows_reference, embedded, Kind::Embedded)
    ->Name("FetchRows/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchSqlRows_ours, embedded, Kind::Embedded)
    ->Name("FetchSqlRows/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchRows_reference, embedded, Kind::Embedded)
    ->Name("FetchSqlRows/reference")
    ->Unit(benchmark::kMillisecond);
// Over loopback the server does much of the work: compare wall-clock times.
BENCHMARK_CAPTURE(fetchRows_ours, loopback, Kind::Loopback)
    ->Name("FetchRowsLoopback/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRows_reference, loopback, Kind::Loopback)
    ->Name("FetchRowsLoopback/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchSqlRows_ours, loopback, Kind::Loopback)
    ->Name("FetchSqlRowsLoopback/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fetchRows_reference, loopback, Kind::Loopback)
    ->Name("FetchSqlRowsLoopback/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
