/*
 * Answers lookups by key from memory and runs the statement only on a miss. With a table name, get
 * then registers database events for the row it found. When such an event arrives,
 * invalidateItemFromEvent drops the entry and emits dataChanged, so the next get reads the row
 * anew. m_keyIndex holds positions into m_entries, so the two must change together.
 */
#include "ZrDataCache.h"

#include "ZrApplicationImpl.h"
#include "ZrLogger.h"
#include "ZrSqlEvents.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

static ZrSqlDatabase *applicationDatabase()
{
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    return application ? application->database() : nullptr;
}

ZrDataCache::ZrDataCache(ZrSqlDatabase &database, const QString &sql, const QString &tableName, bool keyInEvents)
    : ZrDataCache(&database, sql, tableName, keyInEvents)
{
}

ZrDataCache::ZrDataCache(const QString &sql, const QString &tableName, bool keyInEvents)
    : ZrDataCache(applicationDatabase(), sql, tableName, keyInEvents)
{
}

ZrDataCache::ZrDataCache(ZrSqlDatabase *database, const QString &sql, const QString &tableName, bool keyInEvents)
    : QObject(nullptr)
    , m_database(database)
    , m_tableName(tableName)
    , m_keyInEvents(keyInEvents)
{
    // m_statement stays null after this return, and get tests it to see that there is no database.
    if (!m_database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDataCache::ZrDataCache", QStringLiteral("No data database, Sql: %1"), sql);
        return;
    }
    m_transaction = std::make_unique<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    m_statement = std::make_unique<ZrSqlStatement>(*m_database, *m_transaction, sql);
    m_events = std::make_unique<ZrSqlEvents>(*m_database, nullptr);
    connect(m_events.get(), &ZrSqlEvents::eventRaised, this, &ZrDataCache::invalidateItemFromEvent);
}

ZrDataCache::~ZrDataCache()
{
    // The statement before its transaction.
    m_statement.reset();
    m_transaction.reset();
}

// A key lookup goes through the hash; a value lookup walks the entries and compares texts, since
// values have no index. Both give end() when nothing matches.
QVector<ZrDataCache::Entry>::iterator ZrDataCache::find(const ZrSqlVariant &value, bool byValue)
{
    if (!byValue) {
        const auto it = m_keyIndex.constFind(value.asString());
        return it == m_keyIndex.cend() ? m_entries.end() : m_entries.begin() + *it;
    }
    const QString text = value.asString();
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry &entry) { return entry.second.asString() == text; });
}

ZrSqlVariant ZrDataCache::get(const ZrSqlVariant &key)
{
    const auto it = find(key, false);
    if (it != m_entries.end())
        return it->second;

    if (!m_statement) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrDataCache::get", QStringLiteral("No data database, Key: %1"),
               key.asString());
        return ZrSqlVariant();
    }
    m_statement->setParam(0, key);
    m_statement->executeWaiting();
    ZrSqlVariantList row;
    const bool found = m_statement->fetchRow(row) && row.count() > 0;
    // A missing row is kept as null too, so asking again for that key costs no second query.
    Entry entry(key, found ? row.at(0) : ZrSqlVariant());
    // A key without a row registers no events, so it stays null.
    if (found && !m_tableName.isEmpty()) {
        addEvent(entry, QStringLiteral("inserted"));
        addEvent(entry, QStringLiteral("updated"));
        addEvent(entry, QStringLiteral("deleted"));
    }
    // A failing commit throws before the entry is kept, so the key is read again next time.
    m_transaction->commitWaiting();
    // The size before the append is the position the new entry will take: with 3 entries kept, it
    // is 3.
    m_keyIndex.insert(key.asString(), m_entries.size());
    m_entries.append(entry);
    return entry.second;
}

void ZrDataCache::addEvent(Entry &entry, const QString &kind)
{
    const ZrSqlVariant &part = m_keyInEvents ? entry.first : entry.second;
    // The three-argument arg fills the places in one pass, so a "%1" inside a key text is left as
    // it is.
    m_events->add(QStringLiteral("%1_%2_%3").arg(m_tableName, kind, part.asString()));
}

// Removing an entry moves the later ones down by one, which makes their stored positions wrong,
// hence the full rebuild.
void ZrDataCache::reindex()
{
    m_keyIndex.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_keyIndex.insert(m_entries.at(i).first.asString(), i);
}

void ZrDataCache::invalidateItemFromEvent(const QString &aEventName, int)
{
    // The table name and the key text may both hold "_"; the kind between them is one of three.
    if (m_tableName.isEmpty() || !aEventName.startsWith(m_tableName + QLatin1Char('_')))
        return;
    // For a table ADDR, the event "ADDR_updated_12" leaves "updated_12" here and then "12" as the
    // text to look for.
    const QString rest = aEventName.mid(m_tableName.size() + 1);
    QString text;
    bool matched = false;
    for (const char *kind : {"inserted_", "updated_", "deleted_"}) {
        if (rest.startsWith(QLatin1String(kind))) {
            text = rest.mid(int(qstrlen(kind)));
            matched = true;
            break;
        }
    }
    if (!matched) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrDataCache::invalidateItemFromEvent",
               QStringLiteral("Event of another kind ignored, Event: %1"), aEventName);
        return;
    }
    const ZrSqlVariant part(text);
    const auto it = find(part, !m_keyInEvents);
    if (it == m_entries.end()) {
        // Without a cached entry listeners still learn of the event, with a null key and the
        // event's text as the value.
        emit dataChanged(ZrSqlVariant(), part);
        return;
    }
    // Copied because erase invalidates the iterator. The entry is gone before the signal, so a
    // slot that calls get reads from the database again.
    const Entry entry = *it;
    m_entries.erase(it);
    reindex();
    emit dataChanged(entry.first, entry.second);
}
