/*
 * Keeps setting definitions and values in memory in front of the sys_setting tables and
 * procedures. A read finds the definition first, then the cached value, and asks the database only
 * if the context of the setting has an id; a write goes to the database first and reaches the
 * cache only on success. Database events, one name per context and id, collect in m_pendingEvents
 * until unlockUpdates reads the changed names again and emits settingChanged. Each database step
 * opens its own connection and transaction from m_settings.
 */
#include "ZrSettingsCache.h"

#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlConnections.h"
#include "ZrSqlEvents.h"
#include "ZrSqlException.h"
#include "ZrSqlVariantList.h"

#include <QTimer>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Context letter, then id: Project 12 gives setting_changed_P_12. unlockUpdates splits the name at
// the underscores and takes parts 2 and 3, so the number of underscores here must not change.
const QString s_settingChangedEvent = QStringLiteral("setting_changed_%1_%2");

// getSetting picks these columns by index, from 0 for location to 5 for default_bool, so the order
// has to stay in step with it. There is no column for a binary default.
const QString s_getSettingSql = QStringLiteral(
    "select n.location,n.type,n.default_double,n.default_int,n.default_string,n.default_bool "
    "from sys_setting_names n where n.name=?");
// Takes the name and the ids of user, workstation, project and video resolution. In the result,
// column 0 is null when nothing is stored, and columns 1 to 5 hold the int, string, double, bool
// and binary value.
const QString s_readSql = QStringLiteral("execute procedure sys_setting_read(?,?,?,?,?)");
// The same five parameters as for reading, then one place per kind of value: int, string, double,
// bool, binary.
const QString s_writeSql = QStringLiteral("execute procedure sys_setting_write_all(?,?,?,?,?,?,?,?,?,?)");
const QString s_clearSql = QStringLiteral("EXECUTE PROCEDURE sys_setting_clear(?,?,?,?,?)");
const QString s_addSql = QStringLiteral("execute procedure sys_setting_add_if_not_exists(?,?,?,?,?,?,?,?)");
const QString s_updateTypeSql = QStringLiteral("update sys_setting_names set type=? where name=?");
// The strict comparison leaves out the change handled last, and the ascending order makes the last
// row the newest, which unlockUpdates relies on to move its time forward.
const QString s_changesSql = QStringLiteral(
    "select name, creationdate from sys_setting_changes where id_location = ? and location = ? and "
    "creationdate > ? order by creationdate");

// In milliseconds, as QTimer expects: one dispatch a minute.
constexpr int DispatchInterval = 60000;

ZrSqlVariant letter(char code)
{
    return ZrSqlVariant(QString(QLatin1Char(code)));
}

// Gives 0 for empty text; callers take 0 as "no type" or "no location".
char firstLetter(const ZrSqlVariant &value)
{
    const QString text = value.asString();
    return text.isEmpty() ? 0 : text.at(0).toLatin1();
}

// The value of a setting of the type from the columns of its kind.
ZrSqlVariant typedValue(char type, const ZrSqlVariant &boolValue, const ZrSqlVariant &doubleValue,
                        const ZrSqlVariant &intValue, const ZrSqlVariant &stringValue,
                        const ZrSqlVariant &binaryValue)
{
    // Bool values stay text, while the other kinds are converted to their own type. Type 0 or an
    // unknown letter ends in the default branch and gives null.
    switch (type) {
    case ZrSettings::Bool:
        return ZrSqlVariant(boolValue.asString());
    case ZrSettings::Double:
        return ZrSqlVariant(doubleValue.asDouble(0.0));
    case ZrSettings::Int:
        return ZrSqlVariant(intValue.asInt32(0));
    case ZrSettings::Binary:
        return ZrSqlVariant(binaryValue.asData());
    case ZrSettings::String:
        return ZrSqlVariant(stringValue.asString());
    default:
        return ZrSqlVariant();
    }
}

} // namespace

ZrSettingsCache::ZrSettingsCache(const ZrNeoSqlDatabaseConnectionSettings &settings, bool detached, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_detached(detached)
{
    m_dispatchTimer = new QTimer(this);
    // Without a data connection m_events stays unset, so later uses test it first. The timer then
    // still runs, but nothing is connected to it.
    if (ZrSqlDatabase *database = GetDatabaseData()) {
        m_events = new ZrSqlEvents(*database, this);
        connect(m_events, &ZrSqlEvents::eventRaised, this, &ZrSettingsCache::updateContextData);
        connect(m_dispatchTimer, &QTimer::timeout, m_events, &ZrSqlEvents::dispatch);
    }
    // Has to follow the creation of m_events, or the event setting_changed_G_0 would not be
    // registered. Global has the single id 0.
    setContext(ZrSettings::Global, 0);
    m_dispatchTimer->start(DispatchInterval);
}

ZrSettingsCache::~ZrSettingsCache() = default;

QString ZrSettingsCache::eventName(char context, int id)
{
    return s_settingChangedEvent.arg(QLatin1Char(context)).arg(id);
}

// A context without an id becomes a null parameter. Global is not passed to the procedures at all,
// since its id does not vary.
ZrSqlVariant ZrSettingsCache::contextParameter(char context) const
{
    const auto found = m_contexts.constFind(context);
    return found == m_contexts.constEnd() ? ZrSqlVariant() : ZrSqlVariant(found.value());
}

// The result is compared with creationdate in s_changesSql, so it is taken from the database; the
// local clock only stands in when the query gives no row.
QDateTime ZrSettingsCache::serverTime()
{
    ZrNeoSqlDatabaseConnection connection(m_settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                QStringLiteral("select current_timestamp from rdb$database"));
    statement.executeWaiting();
    ZrSqlVariantList row;
    return statement.fetchRow(row) ? row[0].asDateTime() : QDateTime::currentDateTime();
}

// An id of 0 or more sets the context, a negative one ends it.
void ZrSettingsCache::setContext(ZrSettings::Context context, int id)
{
    const char code = static_cast<char>(context);
    if (id >= 0) {
        m_contexts.insert(code, id);
        const QString name = eventName(code, id);
        // The start time is noted before the event is registered, so that a change arriving right
        // afterwards is newer than it. A context id used before keeps its earlier time.
        if (m_events) {
            if (!m_lastChange.contains(name))
                m_lastChange.insert(name, serverTime());
            m_events->add(name);
        }
        // Cached values of this context belong to the previous id: after a switch from project 5
        // to project 7, the values of 5 must not be returned. Definitions do not depend on the id
        // and stay.
        for (auto it = m_definitions.constBegin(); it != m_definitions.constEnd(); ++it) {
            if (it.value().location == code)
                m_values.remove(it.key());
        }
        return;
    }
    const auto found = m_contexts.find(code);
    if (found == m_contexts.end())
        return;
    // The name contains the old id, so it has to be built before the entry is erased.
    const QString name = eventName(code, found.value());
    if (m_events)
        m_events->drop(name);
    // An event still waiting would otherwise make unlockUpdates process a context that has ended.
    m_pendingEvents.remove(name);
    m_contexts.erase(found);
}

int ZrSettingsCache::contextId(ZrSettings::Context context) const
{
    // -1 means no id is set, in line with setContext, where negative ids end a context.
    return m_contexts.value(static_cast<char>(context), -1);
}

bool ZrSettingsCache::hasContext(ZrSettings::Context context) const
{
    return m_contexts.contains(static_cast<char>(context));
}

// Looks in m_definitions, then in sys_setting_names. For an unknown name or a detached cache it
// returns a default CacheSetting, which callers recognise by its location or type of 0.
CacheSetting ZrSettingsCache::getSetting(const QString &name)
{
    const auto cached = m_definitions.constFind(name);
    if (cached != m_definitions.constEnd())
        return cached.value();
    if (m_detached)
        return CacheSetting();

    ZrNeoSqlDatabaseConnection connection(m_settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_getSettingSql);
    statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(name)});
    ZrSqlVariantList row;
    // The miss is not remembered, so a definition added later is found by the next call; the price
    // is a query per call until then.
    if (!statement.fetchRow(row))
        return CacheSetting();
    CacheSetting setting;
    setting.name = name;
    setting.location = firstLetter(row[0]);
    setting.type = firstLetter(row[1]);
    // The query has no binary default, hence the null in the last place.
    setting.defaultValue = typedValue(setting.type, row[5], row[2], row[3], row[4], ZrSqlVariant());
    if (m_cacheEnabled)
        m_definitions.insert(name, setting);
    // A value cached while the setting had no definition is a null that would hide the stored one.
    m_values.remove(name);
    return setting;
}

ZrSqlVariant ZrSettingsCache::read(const QString &name)
{
    // Has to run before the search in m_values: getSetting may remove the entry of this name,
    // which would leave the iterator invalid.
    const CacheSetting setting = getSetting(name);
    auto cached = m_values.find(name);
    if (cached == m_values.end() && setting.location != 0 && m_contexts.contains(setting.location)) {
        const ZrSqlVariant value = readDirect(name);
        if (m_cacheEnabled)
            m_values.insert(name, value);
        return value;
    }
    // The setting is unknown or its context has no id. The null kept here goes away once
    // getSetting loads a definition, findAndCreateSettings adds one, or setContext gives the
    // context an id.
    if (cached == m_values.end())
        cached = m_values.insert(name, ZrSqlVariant());
    return cached.value();
}

// Asks the database without looking at m_values. A setting with a type gets its value from the
// matching column; one without a type gets it from the first filled column, and that type is then
// recorded.
ZrSqlVariant ZrSettingsCache::readDirect(const QString &name)
{
    if (m_detached)
        return ZrSqlVariant();
    ZrSqlVariantList row;
    {
        // The inner scope closes this connection and transaction before getSetting and
        // updateSettingType open their own.
        ZrNeoSqlDatabaseConnection connection(m_settings);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_readSql);
        statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(name), contextParameter(ZrSettings::User),
                                                   contextParameter(ZrSettings::Workstation),
                                                   contextParameter(ZrSettings::Project),
                                                   contextParameter(ZrSettings::VideoResolution)});
        statement.getValues(row);
    }
    // When the procedure returns no row, padding with nulls keeps the indexes 0 to 5 valid, and
    // the null in column 0 then leads to the default.
    while (row.size() < 6)
        row.append(ZrSqlVariant());
    const CacheSetting setting = getSetting(name);
    const char type = setting.type;
    // No stored row: the value was never written, so the definition's default stands.
    if (type != 0 && row[0].isNull())
        return setting.defaultValue;
    if (type != 0)
        return typedValue(type, row[4], row[3], row[1], row[2], row[5]);

    // The order decides when several columns are filled: with text in column 2 and 7 in column 1,
    // the text is returned and the type becomes String.
    const std::pair<int, char> order[] = {{5, ZrSettings::Binary}, {4, ZrSettings::Bool}, {3, ZrSettings::Double},
                                          {2, ZrSettings::String}, {1, ZrSettings::Int}};
    for (const auto &[column, code] : order) {
        if (!row[column].isNull()) {
            updateSettingType(name, static_cast<ZrSettings::Type>(code));
            return row[column];
        }
    }
    return ZrSqlVariant();
}

// Returns false when nothing was stored, and passes on exceptions from writeDirect. In both cases
// m_values keeps its old entry.
bool ZrSettingsCache::write(const QString &name, const ZrSqlVariant &value)
{
    const CacheSetting setting = getSetting(name);
    // A double setting takes only a Double variant: the integer 3 throws, 3.0 is accepted.
    if (setting.type == ZrSettings::Double && value.getType() != ZrSqlType::Double)
        throw std::runtime_error("Wrong Format! The Settings type is double and the passed value not. "
                                 "Did you have choosen the wrong function?");
    if (!writeDirect(name, value))
        return false;
    if (m_cacheEnabled)
        m_values.insert(name, value);
    return true;
}

// Returns false if the cache is detached, the setting has no definition, or its context has no id.
// Database errors are logged and thrown again.
bool ZrSettingsCache::writeDirect(const QString &name, const ZrSqlVariant &value)
{
    if (m_detached)
        return false;
    const CacheSetting setting = getSetting(name);
    // The definition exists without a type, or not at all, so the type follows from the kind of
    // value passed: a Largeint gives Int, a Float gives Double.
    if (setting.type == 0) {
        char type = 0;
        switch (value.getType()) {
        case ZrSqlType::Blob:
            type = ZrSettings::Binary;
            break;
        case ZrSqlType::Smallint:
        case ZrSqlType::Integer:
        case ZrSqlType::Largeint:
            type = ZrSettings::Int;
            break;
        case ZrSqlType::Float:
        case ZrSqlType::Double:
            type = ZrSettings::Double;
            break;
        // Dates and times have no setting type of their own and go to the string column.
        case ZrSqlType::Date:
        case ZrSqlType::Time:
        case ZrSqlType::Timestamp:
        case ZrSqlType::String:
            type = ZrSettings::String;
            break;
        default:
            throw std::runtime_error("Invlid type for settings.");
        }
        // A setting without a definition row has no context: nothing to record or write.
        if (setting.location == 0)
            return false;
        updateSettingType(name, static_cast<ZrSettings::Type>(type));
    }
    // Without an id for the context there is no owner to store the value for.
    if (setting.location == 0 || !m_contexts.contains(setting.location))
        return false;

    // Read again because updateSettingType may have just set the type; the copy in setting still
    // holds 0.
    const char type = getSetting(name).type;
    ZrSqlVariantList params {ZrSqlVariant(name), contextParameter(ZrSettings::User),
                             contextParameter(ZrSettings::Workstation), contextParameter(ZrSettings::Project),
                             contextParameter(ZrSettings::VideoResolution)};
    // Only the place matching the type gets the value, in the order s_writeSql expects. For type
    // Double and 2.5 the five places are null, null, 2.5, null, null.
    params << (type == ZrSettings::Int ? value : ZrSqlVariant()) << (type == ZrSettings::String ? value : ZrSqlVariant())
           << (type == ZrSettings::Double ? value : ZrSqlVariant()) << (type == ZrSettings::Bool ? value : ZrSqlVariant())
           << (type == ZrSettings::Binary ? value : ZrSqlVariant());
    try {
        ZrNeoSqlDatabaseConnection connection(m_settings);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_writeSql);
        statement.executeWaiting(params);
        transaction.commitWaiting();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSettingsCache::writeDirect",
               QStringLiteral("Failed to save setting, Setting: %1, Error: %2"), name,
               QString::fromLocal8Bit(exception.what()));
        // Thrown on so that write does not put a value into the cache that was never stored.
        throw;
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrSettingsCache::writeDirect",
               QStringLiteral("Failed to save setting, Setting: %1, Error: Unknown"), name);
        throw;
    }
    return true;
}

// Unlike writeDirect, this turns a ZrSqlException into a warning and false; other exceptions still
// reach the caller.
bool ZrSettingsCache::clear(const QString &name)
{
    if (m_detached)
        return false;
    try {
        ZrNeoSqlDatabaseConnection connection(m_settings);
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_clearSql);
        statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(name), contextParameter(ZrSettings::User),
                                                   contextParameter(ZrSettings::Workstation),
                                                   contextParameter(ZrSettings::Project),
                                                   contextParameter(ZrSettings::VideoResolution)});
        transaction.commitWaiting();
    } catch (const ZrSqlException &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSettingsCache::clear",
               QStringLiteral("Failed clear setting, Setting: %1, Error: %2"), name,
               QString::fromLatin1(exception.what()));
        return false;
    }
    // The next read then fetches what applies after clearing, such as the default if no stored row
    // is left.
    m_values.remove(name);
    return true;
}

// Registers a setting in the database and then in m_definitions. The memory entry comes after the
// commit, so if the SQL throws, the name stays unknown and the next call tries again.
void ZrSettingsCache::findAndCreateSettings(const QString &name, ZrSettings::Context context,
                                            ZrSettings::Type type, const ZrSqlVariant &defaultValue,
                                            const QString &description)
{
    // A name already in m_definitions keeps its definition: a later call with another default,
    // type or context changes nothing and runs no SQL.
    if (m_detached || m_definitions.contains(name))
        return;
    ZrSqlVariantList params {ZrSqlVariant(name)};
    // The order must match s_addSql: int, string, double and bool default, type, location,
    // description. A Binary default has no place there and is kept only in m_definitions.
    params << (type == ZrSettings::Int ? defaultValue : ZrSqlVariant())
           << (type == ZrSettings::String ? defaultValue : ZrSqlVariant())
           << (type == ZrSettings::Double ? defaultValue : ZrSqlVariant())
           << (type == ZrSettings::Bool ? defaultValue : ZrSqlVariant()) << letter(static_cast<char>(type))
           << letter(static_cast<char>(context)) << ZrSqlVariant(description);
    ZrNeoSqlDatabaseConnection connection(m_settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_addSql);
    statement.executeWaiting(params);
    transaction.commitWaiting();
    // A null cached while the setting was unknown must not hide its stored value.
    m_values.remove(name);
    if (m_cacheEnabled)
        m_definitions.insert(name, CacheSetting {name, static_cast<char>(type), static_cast<char>(context),
                                                 defaultValue});
}

// Changes the stored type first and the cached definition after the commit, so both agree even if
// the update throws. Copies returned earlier by getSetting keep the old type.
void ZrSettingsCache::updateSettingType(const QString &name, ZrSettings::Type type)
{
    if (m_detached)
        return;
    ZrNeoSqlDatabaseConnection connection(m_settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_updateTypeSql);
    statement.executeWaiting(ZrSqlVariantList {letter(static_cast<char>(type)), ZrSqlVariant(name)});
    transaction.commitWaiting();
    const auto found = m_definitions.find(name);
    if (found != m_definitions.end())
        found->type = static_cast<char>(type);
}

void ZrSettingsCache::setCache(bool enabled)
{
    if (enabled == m_cacheEnabled)
        return;
    // A real switch empties both maps, so nothing read before it is used after it. Contexts, event
    // registrations and change times are kept.
    m_cacheEnabled = enabled;
    m_definitions.clear();
    m_values.clear();
}

// A flag, not a counter: one unlockUpdates ends the lock however often lockUpdates was called.
void ZrSettingsCache::lockUpdates()
{
    m_updatesLocked = true;
}

// Receives the raised events. As the names go into a set, an event raised several times during a
// lock is processed once.
void ZrSettingsCache::updateContextData(const QString &aEvent, int)
{
    m_pendingEvents.insert(aEvent);
    if (!m_updatesLocked)
        unlockUpdates();
}

// Handles the waiting events and ends the lock, even if nothing was waiting. With the cache off or
// detached there are no values to refresh, and the events are dropped without a signal.
void ZrSettingsCache::unlockUpdates()
{
    if (!m_pendingEvents.isEmpty() && m_cacheEnabled && !m_detached) {
        // The loop runs over a copy because slots of settingChanged may come back here, for
        // instance through setContext, and alter m_pendingEvents.
        const QSet<QString> pending = m_pendingEvents;
        for (const QString &event : pending) {
            const QStringList parts = event.split(QLatin1Char('_'));
            // A valid name splits into four parts: setting_changed_P_12 gives "P" at index 2 and
            // "12" at index 3.
            if (parts.size() < 4)
                continue;
            const int id = parts.at(3).toInt();
            const QString location = parts.at(2);
            // Creates an invalid time if the event has none yet; the server time then replaces it,
            // so only changes from now on count.
            QDateTime &lastChange = m_lastChange[event];
            if (!lastChange.isValid())
                lastChange = serverTime();
            // The names are collected first, so that the transaction is closed before read opens
            // its own connection and before slots run.
            QList<QPair<QString, QDateTime>> changes;
            {
                ZrNeoSqlDatabaseConnection connection(m_settings);
                ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
                ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, s_changesSql);
                statement.executeWaiting(
                    ZrSqlVariantList {ZrSqlVariant(id), ZrSqlVariant(location), ZrSqlVariant(lastChange)});
                ZrSqlVariantList row;
                while (statement.fetchRow(row))
                    changes.append({row[0].asString(), row[1].asDateTime()});
            }
            for (const auto &[name, changed] : changes) {
                // Moves the time on with each change. Starting at 10:00 with changes at 10:05 and
                // 10:07, the next query asks for those after 10:07.
                m_lastChange[event] = changed;
                // The old value has to go first, or read would return it from the cache. read then
                // stores the fresh one, which the signal takes from m_values. A name changed twice
                // is signalled twice.
                m_values.remove(name);
                read(name);
                emit settingChanged(name, m_values.value(name));
            }
        }
    }
    m_pendingEvents.clear();
    m_updatesLocked = false;
}
