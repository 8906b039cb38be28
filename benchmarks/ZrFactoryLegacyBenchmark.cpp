// The POCO layer's pooled repository against the synchronous SQL API by hand, over the loopback
// server in the same run: filter of 10,000 rows of a ten-column table (every value through the
// row's validating write) against the same SELECT fetched into lists with fetchRow, and create
// of 10,000 POCOs in one transaction against the same INSERT text prepared and executed per row.
// A third pair inserts 10,000 POCO::ZrSysUsers, made with create and filled through their twelve
// setters, with create of the repository in one transaction, against the same INSERT text
// prepared, bound and executed per row by hand.
// Needs ZR_BENCH_FIREBIRD_SERVER (as `make bench` sets it); without it all are skipped.
#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrFirebirdBench.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseRepository.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrPoco.h"
#include "ZrSysUsers.h"

#include <QList>

#include <benchmark/benchmark.h>

using namespace ZrFirebirdBench;

namespace {

// Must equal the literal 10000 in the EXECUTE BLOCK that fills bench_poco; both filter benchmarks
// compare their row count with it.
constexpr int kPocoRows = 10000;

// Its one static instance lives in connectionWithTable(), so the pooled connections are closed
// when the process ends, after the last benchmark.
struct PoolShutdown
{
    ~PoolShutdown() { ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true); }
};

ZrNeoSqlDatabaseConnectionSettings connectionSettings(const Target &target)
{
    return ZrNeoSqlDatabaseConnectionSettings(QString::fromStdString(target.server), QString::fromStdString(target.path),
                                              QString::fromStdString(target.user),
                                              QString::fromStdString(target.password));
}

// Runs one statement in a write transaction of its own. Each CREATE TABLE is thus committed before
// the next call, which the filling of bench_poco depends on.
void run(const ZrNeoSqlDatabaseConnection &connection, const QString &sql)
{
    // Outlives the statement: the inner block destroys the statement first, and only then is the
    // transaction committed.
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    {
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
        statement.executeWaiting(sql);
    }
    transaction.commitWaiting();
}

// The connection to the loopback database with the ten-column table filled once (not timed).
std::unique_ptr<ZrNeoSqlDatabaseConnection> connectionWithTable(benchmark::State &state)
{
    // Without a server this has already marked the benchmark as skipped, so callers only need to
    // return on null.
    const Target *target = targetFor(Kind::Loopback, state);
    if (!target)
        return nullptr;
    // Created after targetFor() has set up the static object that owns the database folder.
    // Statics are destroyed in reverse order, so the pool is shut down before that folder is
    // deleted.
    static PoolShutdown shutdown;
    auto connection = std::make_unique<ZrNeoSqlDatabaseConnection>(connectionSettings(*target));
    // The tables are made once per process, whereas each benchmark gets a connection object of its
    // own.
    static bool made = false;
    if (!made) {
        // Two tables with the same ten columns: bench_poco is filled and only read, while
        // bench_poco_insert receives the inserts. Both use the ids 0 to 9999, which would break
        // the primary key in a single table.
        run(*connection, QStringLiteral("CREATE TABLE bench_poco (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(60), "
                                        "code VARCHAR(20), amount DOUBLE PRECISION, quantity INTEGER, "
                                        "flags SMALLINT, created TIMESTAMP, note VARCHAR(200), price DOUBLE PRECISION, "
                                        "owner INTEGER)"));
        run(*connection, QStringLiteral("CREATE TABLE bench_poco_insert (id INTEGER NOT NULL PRIMARY KEY, "
                                        "name VARCHAR(60), code VARCHAR(20), amount DOUBLE PRECISION, "
                                        "quantity INTEGER, flags SMALLINT, created TIMESTAMP, note VARCHAR(200), "
                                        "price DOUBLE PRECISION, owner INTEGER)"));
        // Filled by one block on the server instead of 10,000 round trips. Row 100 gets the name
        // 'name 100', code C3, amount 150, flags 2, owner 0 and a timestamp 100 seconds after the
        // start of 2024.
        run(*connection, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 10000) DO BEGIN "
                                        "INSERT INTO bench_poco VALUES (:i, 'name ' || :i, 'C' || MOD(:i, 97), :i * 1.5, "
                                        ":i, MOD(:i, 7), DATEADD(:i SECOND TO TIMESTAMP '2024-01-01 00:00:00'), "
                                        "'a note of row ' || :i, :i / 4.0, MOD(:i, 50)); i = i + 1; END END"));
        // Stays empty here. users_ours() and users_reference() insert into it, and their rollback
        // empties it again.
        run(*connection, QStringLiteral("CREATE TABLE SYS_USERS (ID INTEGER NOT NULL PRIMARY KEY, ISACTIVE VARCHAR(1), "
                                        "U_US VARCHAR(255), NAME VARCHAR(255), PASSWD VARCHAR(255), "
                                        "SETTINGS BLOB SUB_TYPE 1, CREATIONDATE TIMESTAMP, LASTCHANGEDATE TIMESTAMP, "
                                        "USERCREATED INTEGER, USERLASTCHANGED INTEGER, ID_EMPLOYEE INTEGER, "
                                        "CARD_ID VARCHAR(255))"));
        made = true;
    }
    return connection;
}

// Makes a POCO with column objects of its own, bound to the given table. Nothing is shared between
// two calls, so the objects of create_ours() are independent of each other.
std::shared_ptr<ZrPoco> tenColumns(const QString &table)
{
    const auto columns = ZrEntityColumns::create();
    // In the same order as the column lists of kSelectAll and kInsert and as the list from
    // values(). A column added here has to be added there and in both CREATE TABLE statements.
    const std::pair<const char *, ZrSqlType> definitions[] = {
        {"ID", ZrSqlType::Integer},     {"NAME", ZrSqlType::String},  {"CODE", ZrSqlType::String},
        {"AMOUNT", ZrSqlType::Double},  {"QUANTITY", ZrSqlType::Integer}, {"FLAGS", ZrSqlType::Smallint},
        {"CREATED", ZrSqlType::Timestamp}, {"NOTE", ZrSqlType::String}, {"PRICE", ZrSqlType::Double},
        {"OWNER", ZrSqlType::Integer},
    };
    // The last argument is true for ID alone, the column that is the primary key in both tables.
    for (const auto &[name, type] : definitions)
        columns->append(ZrColumn::create(QString::fromLatin1(name), type, QByteArray(name) == "ID"));
    auto poco = std::make_shared<ZrPoco>(columns);
    poco->entity()->setTableName(table);
    return poco;
}

const char *const kSelectAll =
    "select ID, NAME, CODE, AMOUNT, QUANTITY, FLAGS, CREATED, NOTE, PRICE, OWNER from bench_poco ";
// The ten placeholders are filled by position from values(), so the column list must keep that
// function's order.
const char *const kInsert =
    "insert into bench_poco_insert(ID, NAME, CODE, AMOUNT, QUANTITY, FLAGS, CREATED, NOTE, PRICE, OWNER) "
    "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

void filter_ours(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    // Made once before the loop, so an iteration measures filter() and not the making of the
    // repository.
    const auto repository = ZrNeoSqlDatabaseRepository::factory(*connection, ZrSqlReadTransaction);
    const auto poco = tenColumns(QStringLiteral("bench_poco"));
    for (auto _ : state) {
        // An empty condition with no parameters selects the whole table.
        const auto rows = repository->filter(poco, QString(), {});
        // Guards against timing a partial result: any other count ends the benchmark with an
        // error.
        if (rows.size() != kPocoRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kPocoRows);
}

void filter_reference(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    for (auto _ : state) {
        // Transaction, statement and prepare are all inside the loop, so each iteration pays for
        // them again.
        ZrNeoSqlTransaction transaction(*connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrNeoSqlStatement statement(*connection, ZR_SQL_TRACE_LOCATION, transaction);
        statement.prepareWaiting(QString::fromLatin1(kSelectAll));
        statement.setParams({});
        statement.executeWaiting();
        QList<ZrSqlVariantList> rows;
        // One list is reused as the target of every fetch; rows receives a copy of it each time.
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            rows.append(row);
        // Committed only after fetchRow() has returned false, so no row is still to be read.
        transaction.commitWaiting();
        if (rows.size() != kPocoRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kPocoRows);
}

// One row in the column order of kInsert. For i = 100: name 100, C3, 150.0, quantity 100, flags 2,
// price 25.0, owner 0. The cast to short matches the SMALLINT column, and the timestamp is passed
// in because it is the same for all rows.
ZrSqlVariantList values(int i, const QDateTime &created)
{
    return {i, QStringLiteral("name %1").arg(i), QStringLiteral("C%1").arg(i % 97), i * 1.5, i, short(i % 7),
            created, QStringLiteral("a note of row %1").arg(i), i / 4.0, i % 50};
}

// Per iteration: prepare() outside the timing, then body(transaction, prepared) timed inside a
// write transaction that is rolled back again outside the timing.
template <class Prepare, class Body>
void inRolledBackTransactions(benchmark::State &state, const ZrNeoSqlDatabaseConnection &connection,
                              Prepare prepare, Body body)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Built anew for each iteration, so body always gets objects that have not been through an
        // insert before.
        const auto prepared = prepare();
        // Starting the transaction is left out of the timing, for both sides of a pair.
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        state.ResumeTiming();
        body(transaction, prepared);
        state.PauseTiming();
        // Takes back all inserted rows, so the next iteration can insert the ids 0 to 9999 again
        // without violating the primary key.
        transaction.rollBackWaiting();
        // The timer has to run again here, because the next pass begins with PauseTiming(), which
        // expects a running timer, as does the end of the loop.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPocoRows);
}

void create_ours(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    const QDateTime created(QDate(2024, 1, 1), QTime(0, 0));
    // Same order as values(), since the loop below pairs name and value by index.
    const QStringList names {"ID", "NAME", "CODE", "AMOUNT", "QUANTITY", "FLAGS", "CREATED", "NOTE", "PRICE", "OWNER"};
    // The objects are made outside the timing: only create and its statements are measured.
    const auto makePocos = [&] {
        std::vector<std::shared_ptr<ZrPoco>> pocos;
        for (int i = 0; i < kPocoRows; ++i) {
            auto poco = tenColumns(QStringLiteral("bench_poco_insert"));
            const ZrSqlVariantList row = values(i, created);
            // Sets the ten values one by one under their column names; this part of the work is
            // not timed.
            for (int column = 0; column < names.size(); ++column)
                poco->row()->setValueForKey(names[column], row[column]);
            pocos.push_back(poco);
        }
        return pocos;
    };
    inRolledBackTransactions(state, *connection, makePocos, [&](ZrNeoSqlTransaction &transaction, const auto &pocos) {
        // The repository works inside the transaction it is handed, so the inserts belong to the
        // transaction that inRolledBackTransactions() takes back. It is made once for all 10,000
        // objects.
        const auto repository = ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(*connection, transaction);
        for (const auto &poco : pocos)
            repository->create(poco);
    });
}

void create_reference(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    const QDateTime created(QDate(2024, 1, 1), QTime(0, 0));
    // The counterpart of makePocos: the value lists are made outside the timing too, so only the
    // statements are compared.
    const auto makeRows = [&] {
        std::vector<ZrSqlVariantList> rows;
        for (int i = 0; i < kPocoRows; ++i)
            rows.push_back(values(i, created));
        return rows;
    };
    inRolledBackTransactions(state, *connection, makeRows, [&](ZrNeoSqlTransaction &transaction, const auto &rows) {
        for (const ZrSqlVariantList &row : rows) {
            // A new statement for every row, so the same text is prepared 10,000 times in an
            // iteration. It is destroyed at the end of each pass, before the transaction is rolled
            // back.
            ZrNeoSqlStatement statement(*connection, ZR_SQL_TRACE_LOCATION, transaction);
            statement.prepareWaiting(QString::fromLatin1(kInsert));
            statement.setParams(row);
            statement.executeWaiting();
        }
    });
}

// Twelve placeholders, filled by position from the row built in users_reference().
const char *const kInsertUser =
    "insert into SYS_USERS(ID, ISACTIVE, U_US, NAME, PASSWD, SETTINGS, CREATIONDATE, LASTCHANGEDATE, USERCREATED, "
    "USERLASTCHANGED, ID_EMPLOYEE, CARD_ID) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

void users_ours(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    const QDateTime stamp(QDate(2024, 1, 1), QTime(0, 0));
    // Nothing is prepared, so the first lambda returns a dummy 0 that the body ignores. Unlike in
    // create_ours(), making and filling the objects is therefore part of the timing.
    inRolledBackTransactions(state, *connection, [] { return 0; }, [&](ZrNeoSqlTransaction &transaction, int) {
        const auto repository = ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(*connection, transaction);
        for (int i = 0; i < kPocoRows; ++i) {
            const auto user = POCO::ZrSysUsers::create(nullptr);
            // The loop index serves as the id, so it is unique within the transaction as the
            // primary key demands.
            user->setId(i);
            user->setIsactive(QStringLiteral("T"));
            user->setU_us(QStringLiteral("U%1").arg(i));
            user->setName(QStringLiteral("user %1").arg(i));
            user->setPasswd(QStringLiteral("hash %1").arg(i));
            user->setSettings(QStringLiteral("settings of %1").arg(i));
            user->setCreationdate(stamp);
            user->setLastchangedate(stamp);
            user->setUsercreated(1);
            user->setUserlastchanged(1);
            user->setId_employee(i);
            user->setCard_id(QStringLiteral("card %1").arg(i));
            repository->create(user);
        }
    });
}

void users_reference(benchmark::State &state)
{
    const auto connection = connectionWithTable(state);
    if (!connection)
        return;
    const QDateTime stamp(QDate(2024, 1, 1), QTime(0, 0));
    inRolledBackTransactions(state, *connection, [] { return 0; }, [&](ZrNeoSqlTransaction &transaction, int) {
        for (int i = 0; i < kPocoRows; ++i) {
            ZrSqlVariantList row;
            // Built inside the timing, as the setters are in users_ours(). The order is that of
            // kInsertUser. The settings text goes in as a byte array for the blob column; it is
            // plain ASCII, so toLatin1() loses nothing.
            row << ZrSqlVariant(i) << ZrSqlVariant(QStringLiteral("T")) << ZrSqlVariant(QStringLiteral("U%1").arg(i))
                << ZrSqlVariant(QStringLiteral("user %1").arg(i)) << ZrSqlVariant(QStringLiteral("hash %1").arg(i))
                << ZrSqlVariant(QStringLiteral("settings of %1").arg(i).toLatin1()) << ZrSqlVariant(stamp)
                << ZrSqlVariant(stamp) << ZrSqlVariant(1) << ZrSqlVariant(1) << ZrSqlVariant(i)
                << ZrSqlVariant(QStringLiteral("card %1").arg(i));
            // Prepared per row, as in create_reference().
            ZrNeoSqlStatement statement(*connection, ZR_SQL_TRACE_LOCATION, transaction);
            statement.prepareWaiting(QString::fromLatin1(kInsertUser));
            statement.setParams(row);
            statement.executeWaiting();
        }
    });
}

} // namespace

// Wall time for all six: much of the time is spent waiting for the server, and that does not count
// as CPU time of this process.
BENCHMARK(filter_ours)->Name("PocoFilterLoopback/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(filter_reference)->Name("PocoFilterLoopback/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(create_ours)->Name("PocoCreateLoopback/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(create_reference)->Name("PocoCreateLoopback/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(users_ours)->Name("PocoSysUsersCreateLoopback/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(users_reference)->Name("PocoSysUsersCreateLoopback/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
