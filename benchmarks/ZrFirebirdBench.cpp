/*
 * Supplies the Firebird benchmarks with databases, connections and reference measurements. One
 * static object sets the environment of the client library, creates a folder for the run and fills
 * an embedded or a loopback database when it is first asked for. That has to happen before the
 * first Firebird call of the process, so benchmarks get their target through targetFor(), which
 * skips the benchmark if there is none. The fetch functions then read the same rows through the
 * plain C interface or through ZrSqlStatement. The rest builds SQL text for the loopback server
 * and runs scripts through isql.
 */
#include "ZrFirebirdBench.h"

#include "Ibpp.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace ZrFirebirdBench {

namespace fs = std::filesystem;

// fetchRowsRaw() reads these four columns by position into buffers 0 to 3, so their order and
// types must not change without it.
const char *const kSelect = "SELECT id, name, amount, created FROM rows_table";

namespace {

// The databases of this run. The environment is set before the first Firebird call of the
// process; each database is filled when a benchmark first asks for it (setup, not timed).
class Databases
{
public:
    static Databases &instance()
    {
        // The first call runs the constructor and so sets the environment; the destructor runs at
        // the end of the process.
        static Databases databases;
        return databases;
    }

    const Target &target(Kind kind)
    {
        Target &target = kind == Kind::Embedded ? m_embedded : m_loopback;
        bool &filled = kind == Kind::Embedded ? m_embeddedFilled : m_loopbackFilled;
        // Benchmarks with several threads ask at once.
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A target that is not valid is returned unfilled, and the caller has to test it. The lock
        // is held during the filling, so a second thread waits until the rows are there.
        if (target.valid() && !filled) {
            fill(target);
            filled = true;
        }
        return target;
    }

    // Deletes both database files. The symbolic links in conf are removed without being followed,
    // so the Firebird installation stays untouched.
    ~Databases() { fs::remove_all(m_folder); }

private:
    Databases()
    {
        // The process id keeps runs at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("zr-firebird-bench-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        const std::map<std::string, std::string> server = serverSettings();
        // Also sets the environment when it succeeds. When it fails, m_loopback stays without
        // values and the branch below sets up a private configuration for the embedded database.
        if (useServerConfiguration(server)) {
            m_loopback.server = server.at("host") + "/" + server.at("port");
            m_loopback.path = (m_folder / "loopback.fdb").string();
            m_loopback.user = server.at("user");
            m_loopback.password = server.at("password");
        } else {
            const fs::path conf = m_folder / "conf";
            fs::create_directories(conf);
            fs::create_directories(m_folder / "lock");
            // Links the installed parts into the private folder, so that a firebird.conf of its
            // own can stand beside them.
            for (const char *name : {"plugins", "firebird.msg", "plugins.conf"})
                fs::create_symlink(fs::path(ZR_FIREBIRD_HOME) / name, conf / name);
            std::ofstream(conf / "firebird.conf") << "ServerMode = Super\n";
            setenv("FIREBIRD", conf.c_str(), 1);
            setenv("FIREBIRD_LOCK", (m_folder / "lock").c_str(), 1);
            // The client library takes user and password from these variables when a connection
            // names none, which would change who the embedded connection logs in as.
            unsetenv("ISC_USER");
            unsetenv("ISC_PASSWORD");
        }
        m_embedded.path = (m_folder / "embedded.fdb").string();
    }

    static void fill(const Target &target)
    {
        IBPP::Database database = IBPP::DatabaseFactory(target.server, target.path, target.user, target.password,
                                                        "", "UTF8", "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");
        // Creates the database file with SQL dialect 3, the dialect fetchRowsRaw() prepares its
        // query with.
        database->Create(3);
        IBPP::Transaction transaction = IBPP::TransactionFactory(database);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        statement->Execute("CREATE TABLE rows_table (id INTEGER, name VARCHAR(40), amount NUMERIC(15,2), "
                           "created TIMESTAMP)");
        // The table has to be committed before rows can be inserted into it. CommitRetain() keeps
        // the transaction open, so the same statement object can go on.
        transaction->CommitRetain();
        // One block on the server instead of a round trip per row. Row 4 becomes 'name number 4',
        // 5.00 and four seconds past the start of 2024.
        statement->Execute("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < " + std::to_string(kRows)
                           + ") DO BEGIN INSERT INTO rows_table VALUES (:i, 'name number ' || :i, :i * 1.25, "
                             "DATEADD(:i SECOND TO TIMESTAMP '2024-01-01 00:00:00')); i = i + 1; END END");
        transaction->Commit();
        database->Disconnect();
    }

    std::mutex m_mutex;
    fs::path m_folder;
    Target m_embedded;
    Target m_loopback;
    bool m_embeddedFilled = false;
    bool m_loopbackFilled = false;
};

// Appends the item code, one length byte and the text: UTF8 becomes the code, 4 and four
// characters. With a single length byte the value must not exceed 255 bytes.
void addDpbItem(std::string &dpb, char item, const std::string &value)
{
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

} // namespace

// Returns an empty map if the variable is unset or empty or the file cannot be read. Lines without
// '=' are ignored, and nothing is trimmed.
std::map<std::string, std::string> serverSettings()
{
    std::map<std::string, std::string> settings;
    const char *folder = std::getenv("ZR_BENCH_FIREBIRD_SERVER");
    if (!folder || !*folder)
        return settings;
    std::ifstream file(fs::path(folder) / "server.conf");
    std::string line;
    while (std::getline(file, line)) {
        // Only the first '=' separates, so a value may contain further ones. If a key is repeated,
        // the last line wins.
        const size_t at = line.find('=');
        if (at != std::string::npos)
            settings[line.substr(0, at)] = line.substr(at + 1);
    }
    return settings;
}

bool useServerConfiguration(const std::map<std::string, std::string> &settings)
{
    // All five keys are checked before anything is changed, so a false result leaves the
    // environment as it was.
    for (const char *key : {"host", "port", "user", "password", "firebird"}) {
        if (!settings.count(key))
            return false;
    }
    const fs::path lock = fs::path(settings.at("firebird")).parent_path() / "client-lock";
    fs::create_directories(lock);
    setenv("FIREBIRD", settings.at("firebird").c_str(), 1);
    setenv("FIREBIRD_LOCK", lock.c_str(), 1);
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    return true;
}

const Target &target(Kind kind)
{
    return Databases::instance().target(kind);
}

// The pointer refers to an object that lives until the end of the process, so callers must not
// delete it.
const Target *targetFor(Kind kind, benchmark::State &state)
{
    const Target &found = target(kind);
    if (found.valid())
        return &found;
    state.SkipWithError("no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one");
    return nullptr;
}

std::string parameterBlock(const Target &target)
{
    std::string dpb(1, isc_dpb_version1);
    addDpbItem(dpb, isc_dpb_user_name, target.user);
    // Left out when empty, as for the embedded target, which sets no password.
    if (!target.password.empty())
        addDpbItem(dpb, isc_dpb_password, target.password);
    addDpbItem(dpb, isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

void check(const ISC_STATUS *status, benchmark::State &state)
{
    // Firebird reports an error as a 1 followed by a code other than zero; a 1 followed by 0 means
    // success.
    if (status[0] == 1 && status[1] > 0)
        state.SkipWithError("client library call failed");
}

void ensureApplication()
{
    // QCoreApplication keeps references to argc and argv, so these must live as long as it does.
    // Further calls do nothing.
    static int argc = 1;
    static char name[] = "ZrFirebirdBench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

std::unique_ptr<ZrSqlDatabase> threadedConnection(const Target &target)
{
    ensureApplication();
    return std::make_unique<ZrSqlDatabase>(QString::fromStdString(target.server), QString::fromStdString(target.path),
                                           QString::fromStdString(target.user),
                                           QString::fromStdString(target.password), QStringLiteral("UTF8"), QString(),
                                           QString(), QString(), true);
}

void fetchRowsRaw(benchmark::State &state, Kind kind)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return;
    ISC_STATUS status[20];
    isc_db_handle db = 0;
    const std::string dpb = parameterBlock(*target);
    const std::string connect = target->connectString();
    isc_attach_database(status, 0, connect.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    check(status, state);
    isc_tr_handle tr = 0;
    const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    isc_start_transaction(status, &tr, 1, &db, sizeof tpb, tpb);
    check(status, state);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, &db, &stmt);
    // XSQLDA ends in an array of column entries, so its storage is sized for four columns, and
    // sqln tells the library how many fit.
    std::vector<char> daStorage(XSQLDA_LENGTH(4));
    XSQLDA *da = reinterpret_cast<XSQLDA *>(daStorage.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 4;
    isc_dsql_prepare(status, &tr, &stmt, 0, kSelect, 3, da);
    check(status, state);
    alignas(8) char buffers[4][64];
    short indicators[4];
    for (int i = 0; i < 4; ++i) {
        // The library writes each fetched row to these addresses, so both arrays must outlive the
        // loop.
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
        // Ends at the last row and on an error alike; the row count below tells the two apart.
        while (isc_dsql_fetch(status, &stmt, 1, da) == 0) {
            std::memcpy(&id, buffers[0], sizeof id);
            // A VARCHAR arrives as a two-byte length and then the characters, without a
            // terminating zero: 'name number 7' has the length 13.
            uint16_t length;
            std::memcpy(&length, buffers[1], sizeof length);
            name.assign(buffers[1] + 2, length);
            // NUMERIC(15,2) arrives as a whole number of hundredths: 375 stands for 3.75.
            int64_t raw;
            std::memcpy(&raw, buffers[2], sizeof raw);
            amount = static_cast<double>(raw) / 100.0;
            std::memcpy(&created, buffers[3], sizeof created);
            ++rows;
        }
        // Closes the cursor but keeps the prepared statement, so the next iteration can execute it
        // again. DSQL_drop after the loop frees it.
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

void fetchRowsThreaded(benchmark::State &state, Kind kind)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return;
    // Destroyed in reverse order at the end: statement, transaction, then connection.
    const std::unique_ptr<ZrSqlDatabase> database = threadedConnection(*target);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*database, transaction, QString::fromLatin1(kSelect));
    fetchAllRows(state, statement);
}

// Quotes inside the text are doubled: O'Neil becomes 'O''Neil'.
QString sqlLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString Server::connectString(const QString &path) const
{
    return hostAndPort + QLatin1Char(':') + path;
}

QString Server::createDatabase(const QString &path) const
{
    // The three values go to one arg() call, so a %1 inside a user name or password is not
    // replaced in turn.
    return QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3")
        .arg(sqlLiteral(connectString(path)), sqlLiteral(user), sqlLiteral(password));
}

std::optional<Server> loopbackServer()
{
    const std::map<std::string, std::string> settings = serverSettings();
    // Also ensures that the keys used with at() below exist, as at() throws for a missing one.
    if (!useServerConfiguration(settings))
        return std::nullopt;
    return Server {QString::fromStdString(settings.at("host") + "/" + settings.at("port")),
                   QString::fromStdString(settings.at("user")), QString::fromStdString(settings.at("password"))};
}

// Returns an empty string on success and otherwise a text that is never empty, so callers can test
// the result alone.
QString runIsql(const QString &program, const QString &script)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -b makes isql stop at the first error and exit with a code other than zero, which the check
    // below relies on.
    isql.start(program, {QStringLiteral("-q"), QStringLiteral("-b")});
    if (!isql.waitForStarted(-1))
        return program + QStringLiteral(" did not start");
    isql.write(script.toUtf8());
    // Marks the end of the script. Without it isql would wait for more input, and the wait below
    // has no time limit.
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(isql.readAll());
    if (isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0)
        return QString();
    return output.isEmpty() ? program + QStringLiteral(" failed") : output;
}

} // namespace ZrFirebirdBench
