/*
 * Runs one query in a short read transaction of its own to tell whether the database is the sample
 * one; the database pointer must not be null when execute() is called.
 */
#include "ZrIsDemoDatabaseQuery.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

ZrIsDemoDatabaseQuery::ZrIsDemoDatabaseQuery(ZrSqlDatabase *database)
    : m_database(database)
{
}

ZrIsDemoDatabaseQuery::~ZrIsDemoDatabaseQuery() = default;

bool ZrIsDemoDatabaseQuery::execute()
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(*m_database, transaction);
    statement.executeWaiting(QStringLiteral("SELECT infovalue FROM db_info WHERE infotype = 1"));
    ZrSqlVariantList row;
    // Without a row the answer is false, and the comparison is case-sensitive, so "Demo" does not
    // count.
    const bool demo = statement.fetchRow(row) && row.at(0).asString() == QLatin1String("demo");
    transaction.commitWaiting();
    return demo;
}
