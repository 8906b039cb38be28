/*
 * Serves icon records from two hashes, one keyed by id and one by system id, and queries the
 * database only on a miss. Both prepared statements share one read transaction, and a row found by
 * either key is entered in the hashes so that a later request by the other key can be answered
 * without SQL.
 */
#include "ZrDatabaseIcons.h"

#include "ZrSqlConnections.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

template class ZrSingleton<ZrDatabaseIcons>;

ZrDatabaseIcons::ZrDatabaseIcons()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (database) {
        m_transaction = new ZrSqlTransaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        m_byId = new ZrSqlStatementAsync(*database, *m_transaction);
        m_bySystemId = new ZrSqlStatementAsync(*database, *m_transaction);
    }
    initConnect();
    if (database) {
        m_byId->prepare(QStringLiteral("select id, systemid, icon, text, bigicon from sys_icons where id = ?"));
        m_bySystemId->prepare(
            QStringLiteral("select id, systemid, icon, text, bigicon from sys_icons where systemid = ?"));
    }
}

ZrDatabaseIcons::~ZrDatabaseIcons()
{
    // The statements are queued for deletion before the transaction they were built on; deferred
    // deletions run in the order they were posted.
    if (m_bySystemId)
        m_bySystemId->deleteLater();
    if (m_byId)
        m_byId->deleteLater();
    if (m_transaction)
        m_transaction->deleteLater();
}

void ZrDatabaseIcons::destroy()
{
    ZrDatabaseSingleton<ZrDatabaseIcons>::destroy();
}

ZrDatabaseIcon &ZrDatabaseIcons::icon(int id)
{
    // Ids of 0 or less never reach the database, and neither does a request when no statement was
    // made.
    if (id > 0 && m_byId) {
        if (!m_icons.contains(id))
            fetchId(id);
        // A miss is not remembered: an id without a row is queried again on the next request.
        const auto found = m_icons.find(id);
        if (found != m_icons.end())
            return *found;
    }
    return m_empty;
}

ZrDatabaseIcon &ZrDatabaseIcons::systemIcon(int systemId)
{
    if (systemId > 0 && m_bySystemId) {
        if (!m_systemIcons.contains(systemId))
            fetchSystemId(systemId);
        const auto found = m_systemIcons.find(systemId);
        if (found != m_systemIcons.end())
            return *found;
    }
    return m_empty;
}

void ZrDatabaseIcons::fetchId(int id)
{
    m_byId->setParam(0, ZrSqlVariant(id));
    m_byId->executeWaiting();
    ZrSqlVariantList row;
    if (m_byId->fetchRow(row)) {
        const ZrDatabaseIcon record(*m_byId, row);
        m_icons.insert(row.at(0).asInt32(0), record);
        // A null system id is left out; otherwise icons without one would overwrite each other
        // under key 0.
        if (!row.at(1).isNull())
            m_systemIcons.insert(row.at(1).asInt32(0), record);
    }
    // Committing with retention keeps the transaction usable, so the prepared statement can be
    // executed again for the next miss.
    m_transaction->commitRetainingWaiting();
}

void ZrDatabaseIcons::fetchSystemId(int systemId)
{
    m_bySystemId->setParam(0, ZrSqlVariant(systemId));
    m_bySystemId->executeWaiting();
    ZrSqlVariantList row;
    if (m_bySystemId->fetchRow(row)) {
        const ZrDatabaseIcon record(*m_bySystemId, row);
        // Entered under its id as well, so icon() needs no query of its own for this record.
        m_icons.insert(row.at(0).asInt32(0), record);
        m_systemIcons.insert(row.at(1).asInt32(0), record);
    }
    m_transaction->commitRetainingWaiting();
}

void ZrDatabaseIcons::invalidate(int id)
{
    m_icons.remove(id);
}
