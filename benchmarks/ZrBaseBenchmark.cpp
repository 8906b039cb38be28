// Settings reads of the application base over the loopback server: a cached readString against
// the same read with the cache off (each read then queries the definition and calls
// sys_setting_read); a kept database icon against the same single-row select run each time; the
// older generation's settings reader over 2,000 users and 500 workstations against its six selects
// with the texts split by hand. Needs ZR_BENCH_FIREBIRD_SERVER, the folder of a server started by
// test-firebird-server.sh (as `make bench` does); without it the benchmarks are skipped.
#include "ZrDataCache.h"
#include "ZrDatabaseIcons.h"
#include "ZrDelphiSettingsReader.h"
#include "ZrFirebirdBench.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrProductDatabaseBench.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using namespace ZrFirebirdBench;

namespace {

// The data database of the run with the product schema and one setting, connected once.
class Connection
{
public:
    static Connection &instance()
    {
        static Connection connection;
        return connection;
    }

    bool ready() const { return m_ready; }

    ~Connection()
    {
        if (m_ready)
            disconnectData();
    }

private:
    Connection()
    {
        const std::optional<ProductDatabase> database
            = createProductDatabase(m_folder, QStringLiteral("settings.fdb"));
        if (!database || !connectAsData(*database))
            return;
        ZrSettings *settingsObject = ZrSettings::instance();
        settingsObject->useSetting(QStringLiteral("bench.text"), ZrSettings::User, QString(), QString());
        settingsObject->writeString(QStringLiteral("bench.text"), QStringLiteral("a value of a setting"));
        ZrSqlTransaction transaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrSqlStatement statement(*GetDatabaseData(), transaction);
        statement.executeWaiting(
            QStringLiteral("insert into sys_icons(id, systemid, icon, text) values (1, 287, x'00', 'bench')"));
        transaction.commitWaiting();
        m_ready = true;
    }

    QTemporaryDir m_folder {QStringLiteral("/tmp/zr-bench-settings-XXXXXX")};
    bool m_ready = false;
};

// False, and the benchmark skipped, without the connection.
bool connected(benchmark::State &state)
{
    return readyOrSkipped(Connection::instance().ready(), state);
}

void readSetting(benchmark::State &state, bool cached)
{
    if (!connected(state))
        return;
    ZrSettings *settings = ZrSettings::instance();
    settings->setCache(cached);
    const QString name = QStringLiteral("bench.text");
    for (auto _ : state) {
        QString value = settings->readString(name);
        benchmark::DoNotOptimize(value);
    }
    settings->setCache(true);
}

void BM_ReadCached(benchmark::State &state)
{
    readSetting(state, true);
}

void BM_ReadUncached(benchmark::State &state)
{
    readSetting(state, false);
}

void BM_IconKept(benchmark::State &state)
{
    if (!connected(state))
        return;
    ZrDatabaseIcons *icons = ZrDatabaseIcons::instance();
    for (auto _ : state) {
        const ZrDatabaseIcon &icon = icons->icon(1);
        benchmark::DoNotOptimize(&icon);
    }
}

void BM_IconSelected(benchmark::State &state)
{
    if (!connected(state))
        return;
    ZrSqlDatabase &database = *GetDatabaseData();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("select id, systemid, icon, text, bigicon from sys_icons where id = ?"));
    ZrSqlVariantList row;
    for (auto _ : state) {
        statement.setParam(0, ZrSqlVariant(1));
        statement.executeWaiting();
        statement.fetchRow(row);
        const ZrDatabaseIcon icon(statement, row);
        benchmark::DoNotOptimize(&icon);
        transaction.commitRetainingWaiting();
    }
}

constexpr int s_cacheKeys = 10000;

// A cache holding 10,000 keys, each read once from the server.
ZrDataCache &filledCache()
{
    static ZrDataCache *cache = [] {
        auto *made = new ZrDataCache(*GetDatabaseData(),
                                     QStringLiteral("select 'value ' || cast(? as integer) from rdb$database"),
                                     QString(), true);
        for (int key = 0; key < s_cacheKeys; ++key)
            made->get(ZrSqlVariant(key));
        return made;
    }();
    return *cache;
}

// Every call a hit, as when a grid paints a looked-up column.
void BM_DataCacheGet(benchmark::State &state)
{
    if (!connected(state))
        return;
    ZrDataCache &cache = filledCache();
    QVector<ZrSqlVariant> keys;
    for (int key = 0; key < s_cacheKeys; ++key)
        keys << ZrSqlVariant(key);
    int next = 0;
    for (auto _ : state) {
        ZrSqlVariant value = cache.get(keys.at(next));
        benchmark::DoNotOptimize(value);
        next = (next + 7919) % s_cacheKeys;
    }
}

// The same lookups in a QHash from the key texts to the same values.
void BM_DataCacheHash(benchmark::State &state)
{
    QHash<QString, ZrSqlVariant> hash;
    QVector<ZrSqlVariant> keys;
    for (int key = 0; key < s_cacheKeys; ++key) {
        keys << ZrSqlVariant(key);
        hash.insert(keys.last().asString(), ZrSqlVariant(QStringLiteral("value %1").arg(key)));
    }
    int next = 0;
    for (auto _ : state) {
        ZrSqlVariant value = hash.value(keys.at(next).asString());
        benchmark::DoNotOptimize(value);
        next = (next + 7919) % s_cacheKeys;
    }
}

constexpr int s_readerUsers = 2000;
constexpr int s_readerWorkstations = 500;

// Gives every one of 2,000 users and 500 workstations a settings text of 20 lines: a section and
// 19 entries.
bool fillReaderOwners()
{
    static const bool filled = [] {
        QString text = QStringLiteral("[Bench]");
        for (int line = 1; line < 20; ++line)
            text += QStringLiteral("\r\nentry%1=value of entry %1").arg(line);
        ZrSqlDatabase &database = *GetDatabaseData();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        const auto fill = [&](const QString &sql, int count, int firstId) {
            ZrSqlStatement statement(database, transaction);
            statement.prepareWaiting(sql);
            for (int id = firstId; id < firstId + count; ++id) {
                statement.setParam(0, ZrSqlVariant(id));
                statement.setParam(1, ZrSqlVariant(text));
                statement.executeWaiting();
            }
        };
        // The schema's own users keep their rows; the bench's start far above them.
        fill(QStringLiteral("insert into sys_users(id, isactive, settings) values (?, 'T', ?)"),
             s_readerUsers, 100000);
        fill(QStringLiteral("insert into sys_workstations(id, settings) values (?, ?)"),
             s_readerWorkstations, 100000);
        transaction.commitWaiting();
        return true;
    }();
    return filled;
}

// One reader built per iteration, as each look-up of a legacy value does.
void BM_ReaderBuilt(benchmark::State &state)
{
    if (!Connection::instance().ready() || !fillReaderOwners()) {
        state.SkipWithError("no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one");
        return;
    }
    for (auto _ : state) {
        ZrDelphiSettingsReader reader(false);
        benchmark::DoNotOptimize(&reader);
    }
}

// The reader's six selects in one read transaction, each settings text split into lines and each
// line at "=".
void BM_ReaderSelects(benchmark::State &state)
{
    if (!Connection::instance().ready() || !fillReaderOwners()) {
        state.SkipWithError("no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one");
        return;
    }
    const struct
    {
        const char *sql;
        int textColumn;
    } selects[] = {
        {"select id, groupname from sys_vargroup", -1},
        {"select id, id_group, variablename, location, defaultvalue, globalvalue from sys_vardef", -1},
        {"select settings, id from sys_users", 0},
        {"select settings from sys_settings", 0},
        {"select settings, id from sys_workstations", 0},
        {"select settings, id from sys_usergroups", 0},
    };
    ZrSqlDatabase &database = *GetDatabaseData();
    for (auto _ : state) {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        QList<QStringList> entries;
        for (const auto &select : selects) {
            ZrSqlStatement statement(database, transaction);
            statement.executeWaiting(QLatin1String(select.sql));
            ZrSqlVariantList row;
            while (statement.fetchRow(row)) {
                if (select.textColumn < 0)
                    continue;
                const QString text = row.at(select.textColumn).asString();
                const QStringList lines = text.split(QStringLiteral("\r\n"));
                for (const QString &line : lines)
                    entries.append(line.split(QLatin1Char('=')));
            }
        }
        transaction.commitWaiting();
        benchmark::DoNotOptimize(entries);
    }
}

} // namespace

BENCHMARK(BM_DataCacheGet)->Name("DataCacheGet/ours");
BENCHMARK(BM_DataCacheHash)->Name("DataCacheGet/reference");
BENCHMARK(BM_IconKept)->Name("DatabaseIcon/ours");
BENCHMARK(BM_IconSelected)->Name("DatabaseIcon/reference");
BENCHMARK(BM_ReadCached)->Name("SettingsReadString/ours");
BENCHMARK(BM_ReadUncached)->Name("SettingsReadString/reference");
BENCHMARK(BM_ReaderBuilt)->Name("LegacySettingsReader/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderSelects)->Name("LegacySettingsReader/reference")->Unit(benchmark::kMillisecond);
