// The entity mapper against the SQL layer by hand, in the same run and on the same database:
// selectMany of 10,000 colour rows with their two user joins, every field read by id, against
// the same SELECT text through ZrSqlStatement with fetchRow and reads by index; and 2,000
// inserts with ids from a sequence against GEN_ID plus INSERT by hand. Over loopback when
// ZR_BENCH_FIREBIRD_SERVER names a server (as `make bench` does), embedded always.
#include "ZrFirebirdBench.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStructureBuilder.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrStandardSqlEntities.h"
#include "ZrStandardSqlEntityStatementBuilder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace ZrFirebirdBench;

namespace {

// Compares mapper and hand-written access in pairs of functions that share tables, data and, for
// the reads, SQL text. Each function asks connectionWithTables for a connection, creating and
// filling the tables on the first use of a Kind, and then times only its loop over state. The read
// pair uses bench_colors, which keeps its 10,000 rows because the insert pair writes to
// bench_inserts instead. Both insert functions draw ids from bench_colors_gen, so their keys do
// not collide however often they run. A null connection ends a function before its loop.
constexpr int kColorRows = 10000;
constexpr int kInserts = 2000;

// The numbers are the field ids by which values are read later. selectMany_ours loops over 0 to 2,
// so adding a field means changing that loop and the column count in selectMany_reference.
std::shared_ptr<const ZrSqlEntityStructure> users()
{
    return ZrSqlEntityStructureBuilder::ForTable("bench_users")
        .withId(0, "id", QString())
        .withData(1, "u_us")
        .withData(2, "name")
        .build();
}

// Fields 4 and 5 both join the same user structure, so one row stands for 12 values: six fields of
// the colour and three for each of its two users. selectMany_reference relies on that sum for its
// column loop.
std::shared_ptr<const ZrSqlEntityStructure> colors()
{
    const auto userStructure = users();
    return ZrSqlEntityStructureBuilder::ForTable("bench_colors")
        .withId(0, "systemId", "bench_colors_gen")
        .withData(1, "id_color")
        .withData(2, "creationdate")
        .withData(3, "lastchangedate")
        .withOneToOne(4, "usercreated", userStructure, 0)
        .withOneToOne(5, "userlastchanged", userStructure, 0)
        .build();
}

void execute(ZrSqlDatabase &database, const char *sql)
{
    // Every statement gets a transaction of its own, because Firebird makes a new table usable
    // only after its CREATE is committed, and the fills depend on that. The inner block destroys
    // the statement before the commit.
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    {
        ZrSqlStatement statement(database, transaction);
        statement.executeWaiting(QString::fromLatin1(sql));
    }
    transaction.commitWaiting();
}

// The tables of this program in the target's database, made once per target (setup, not timed).
std::unique_ptr<ZrSqlDatabase> connectionWithTables(Kind kind, benchmark::State &state)
{
    const Target *target = targetFor(kind, state);
    if (!target)
        return nullptr;
    std::unique_ptr<ZrSqlDatabase> database = threadedConnection(*target);
    // Google Benchmark may call a function several times to find its iteration count, and several
    // functions share a Kind, so without this record a second CREATE TABLE would fail. A missing
    // key reads as false.
    static std::map<Kind, bool> made;
    if (!made[kind]) {
        execute(*database, "CREATE TABLE bench_users (id INTEGER NOT NULL PRIMARY KEY, u_us VARCHAR(20), "
                           "name VARCHAR(60))");
        execute(*database, "CREATE TABLE bench_colors (systemId INTEGER NOT NULL PRIMARY KEY, id_color INTEGER, "
                           "creationdate TIMESTAMP, lastchangedate TIMESTAMP, usercreated INTEGER, "
                           "userlastchanged INTEGER)");
        execute(*database, "CREATE TABLE bench_inserts (systemId INTEGER NOT NULL PRIMARY KEY, id_color INTEGER, "
                           "creationdate TIMESTAMP, lastchangedate TIMESTAMP, usercreated INTEGER, "
                           "userlastchanged INTEGER)");
        execute(*database, "CREATE SEQUENCE bench_colors_gen");
        // User ids run from 0 to 49, the range that MOD by 50 yields for the colours below, so no
        // join misses its user.
        execute(*database, "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 50) DO BEGIN "
                           "INSERT INTO bench_users VALUES (:i, 'u' || :i, 'user number ' || :i); i = i + 1; END END");
        // The limit must equal kColorRows, which both read benchmarks check. Row 49, for example,
        // gets id_color 343, a creation time of 00:00:49, usercreated 49 and userlastchanged
        // MOD(50, 50) = 0; lastchangedate is NULL throughout.
        execute(*database, "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 10000) DO BEGIN "
                           "INSERT INTO bench_colors VALUES (:i, :i * 7, DATEADD(:i SECOND TO TIMESTAMP "
                           "'2024-01-01 00:00:00'), NULL, MOD(:i, 50), MOD(:i + 1, 50)); i = i + 1; END END");
        made[kind] = true;
    }
    return database;
}

void selectMany_ours(benchmark::State &state, Kind kind)
{
    const std::unique_ptr<ZrSqlDatabase> database = connectionWithTables(kind, state);
    if (!database)
        return;
    const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    const ZrStandardSqlEntities entities(colors(), ZrSqlDatabaseForEntities::Create(database.get(), transaction, true));
    for (auto _ : state) {
        const auto rows = entities.selectMany({}, std::nullopt);
        for (const auto &row : rows) {
            for (int field = 0; field < 6; ++field)
                benchmark::DoNotOptimize(row->value(field));
            // The joined users are read as entities of their own, in addition to the plain values
            // of fields 4 and 5 above. Dereferencing user relies on the setup, which gives each
            // colour two existing users.
            for (int field : {4, 5}) {
                const auto user = row->oneToOne(field);
                for (int userField = 0; userField < 3; ++userField)
                    benchmark::DoNotOptimize((*user)->value(userField));
            }
        }
        if (rows.size() != kColorRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kColorRows);
}

void selectMany_reference(benchmark::State &state, Kind kind)
{
    const std::unique_ptr<ZrSqlDatabase> database = connectionWithTables(kind, state);
    if (!database)
        return;
    // Built once outside the loop, with the arguments that selectMany_ours passes, so the
    // reference's time holds no text generation.
    const QString sql = ZrStandardSqlEntityStatementBuilder(colors()).selectForMany({}, std::nullopt);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    for (auto _ : state) {
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(sql);
        ZrSqlVariantList row;
        int rows = 0;
        while (statement.fetchRow(row)) {
            for (unsigned int column = 0; column < 12; ++column)
                benchmark::DoNotOptimize(row[column].asVariant());
            ++rows;
        }
        transaction.commitWaiting();
        if (rows != kColorRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kColorRows);
}

void insert_ours(benchmark::State &state, Kind kind)
{
    const std::unique_ptr<ZrSqlDatabase> database = connectionWithTables(kind, state);
    if (!database)
        return;
    const auto structure = ZrSqlEntityStructureBuilder::ForTable("bench_inserts")
                               .withId(0, "systemId", "bench_colors_gen")
                               .withData(1, "id_color")
                               .withData(2, "creationdate")
                               .build();
    const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    const ZrStandardSqlEntities entities(structure, ZrSqlDatabaseForEntities::Create(database.get(), transaction, false));
    const QDateTime created(QDate(2024, 1, 1), QTime(0, 0));
    for (auto _ : state) {
        // The keys are field ids: 1 is id_color and 2 is creationdate. Field 0 is left out because
        // its value comes from the sequence. One commit closes each batch of 2,000, at the same
        // point as in insert_reference.
        for (int i = 0; i < kInserts; ++i)
            entities.insert({{1, i}, {2, created}});
        transaction->commitWaiting();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// The same rows through plain statements. asThePort: as the entity layer's database port must
// make them (each statement prepared on its own, parameters set one by one, the result's column
// aliases read); otherwise one combined execute per statement.
void insert_reference(benchmark::State &state, Kind kind, bool asThePort)
{
    const std::unique_ptr<ZrSqlDatabase> database = connectionWithTables(kind, state);
    if (!database)
        return;
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    // GEN_ID advances the sequence by 1 and returns the new value; rdb$database holds exactly one
    // row, so the query yields a single id.
    const QString genId = QStringLiteral("SELECT GEN_ID(bench_colors_gen, 1) FROM rdb$database");
    const QString insert = QStringLiteral("INSERT INTO bench_inserts (systemId, id_color, creationdate) VALUES (?,?,?)");
    const QDateTime created(QDate(2024, 1, 1), QTime(0, 0));
    for (auto _ : state) {
        for (int i = 0; i < kInserts; ++i) {
            // Declared outside the block because it carries the new id from the first statement,
            // which is destroyed at the block's end, to the INSERT.
            ZrSqlVariantList row;
            {
                ZrSqlStatement statement(*database, transaction);
                if (asThePort) {
                    statement.prepareWaiting(genId);
                    statement.executeWaiting();
                    // The aliases are not used; DoNotOptimize keeps the calls so that their cost
                    // is counted.
                    for (int column = 0; column < statement.columnCount(); ++column)
                        benchmark::DoNotOptimize(statement.columnAlias(column));
                } else {
                    statement.executeWaiting(genId);
                }
                statement.fetchRow(row);
            }
            ZrSqlStatement statement(*database, transaction);
            if (asThePort) {
                statement.prepareWaiting(insert);
                // Parameter indexes start at 0 and follow the question marks: systemId, id_color,
                // creationdate. The value list in the other branch must keep the same order.
                statement.setParam(0, row[0]);
                statement.setParam(1, ZrSqlVariant(i));
                statement.setParam(2, ZrSqlVariant(created));
                statement.executeWaiting();
            } else {
                statement.executeWaiting(insert, ZrSqlVariantList {row[0], ZrSqlVariant(i), ZrSqlVariant(created)});
            }
        }
        transaction.commitWaiting();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

} // namespace

// The part of a name before the slash pairs a mapper run with its reference. Wall-clock time is
// used because work done on another thread or in the server would be missing from this thread's
// CPU time.
BENCHMARK_CAPTURE(selectMany_ours, embedded, Kind::Embedded)->Name("EntitiesSelectMany/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(selectMany_reference, embedded, Kind::Embedded)->Name("EntitiesSelectMany/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(selectMany_ours, loopback, Kind::Loopback)->Name("EntitiesSelectManyLoopback/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(selectMany_reference, loopback, Kind::Loopback)->Name("EntitiesSelectManyLoopback/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_ours, embedded, Kind::Embedded)->Name("EntitiesInsert/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_reference, embedded, Kind::Embedded, false)->Name("EntitiesInsert/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_reference, embeddedPrepared, Kind::Embedded, true)->Name("EntitiesInsert/reference-prepared")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_ours, loopback, Kind::Loopback)->Name("EntitiesInsertLoopback/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_reference, loopback, Kind::Loopback, false)->Name("EntitiesInsertLoopback/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(insert_reference, loopbackPrepared, Kind::Loopback, true)->Name("EntitiesInsertLoopback/reference-prepared")->Unit(benchmark::kMillisecond)->UseRealTime();
