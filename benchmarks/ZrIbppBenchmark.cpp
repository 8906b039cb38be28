// Rows per second through the client layer, and read into SQL values through the client helpers,
// against a loop of raw isc_dsql_fetch over the same embedded database in the same run: 100k rows
// of an integer, a string, a scaled numeric and a timestamp.
#include "Ibpp.h"
#include "ZrIBPPUtils.h"

#include <QTextCodec>

#include <benchmark/benchmark.h>

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 100000;
const char *const kSelect = "SELECT id, name, amount, created FROM rows_table";

// An embedded database with its own Firebird configuration folder, made once per run.
class BenchDatabase
{
public:
    static BenchDatabase &instance()
    {
        static BenchDatabase database;
        return database;
    }
    const std::string &path() const { return m_path; }
    ~BenchDatabase() { fs::remove_all(m_folder); }

private:
    BenchDatabase()
    {
        m_folder = fs::temp_directory_path() / ("zr-ibpp-bench-" + std::to_string(getpid()));
        const fs::path conf = m_folder / "conf";
        fs::create_directories(conf);
        fs::create_directories(m_folder / "lock");
        for (const char *name : {"plugins", "firebird.msg", "plugins.conf"})
            fs::create_symlink(fs::path(ZR_FIREBIRD_HOME) / name, conf / name);
        std::FILE *file = std::fopen((conf / "firebird.conf").c_str(), "w");
        std::fputs("ServerMode = Super\n", file);
        std::fclose(file);
        setenv("FIREBIRD", conf.c_str(), 1);
        setenv("FIREBIRD_LOCK", (m_folder / "lock").c_str(), 1);
        m_path = (m_folder / "bench.fdb").string();

        IBPP::Database database = IBPP::DatabaseFactory("", m_path, "SYSDBA", "", "", "UTF8",
                                                        "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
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
    }

    fs::path m_folder;
    std::string m_path;
};

void fetchRows_ours(benchmark::State &state)
{
    BenchDatabase &bench = BenchDatabase::instance();
    IBPP::Database database = IBPP::DatabaseFactory("", bench.path(), "SYSDBA", "", "", "UTF8", "");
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

void fetchSqlRows_ours(benchmark::State &state)
{
    BenchDatabase &bench = BenchDatabase::instance();
    IBPP::Database database = ZrIBPPUtils::DatabaseFactory(QString(), QString::fromStdString(bench.path()), u"SYSDBA",
                                                           QString(), QString(), u"UTF8", QString());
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

void fetchRows_reference(benchmark::State &state)
{
    BenchDatabase &bench = BenchDatabase::instance();
    ISC_STATUS status[20];
    isc_db_handle db = 0;
    const char dpb[] = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
                        isc_dpb_lc_ctype, 4, 'U', 'T', 'F', '8'};
    isc_attach_database(status, 0, bench.path().c_str(), &db, sizeof dpb, dpb);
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

BENCHMARK(fetchRows_ours)->Name("FetchRows/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(fetchRows_reference)->Name("FetchRows/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(fetchSqlRows_ours)->Name("FetchSqlRows/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(fetchRows_reference)->Name("FetchSqlRows/reference")->Unit(benchmark::kMillisecond);
