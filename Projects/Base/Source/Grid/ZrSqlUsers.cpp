/*
 * Looks up one user by id in a read transaction of its own and returns it as a new object.
 */
#include "ZrSqlUsers.h"

#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrUserWithAliasAndName.h"

ZrSqlUsers::ZrSqlUsers(ZrSqlDatabase *aDatabase)
    : m_database(aDatabase)
{
}

std::shared_ptr<ZrUserWithAliasAndName> ZrSqlUsers::oneWithAliasAndName(int aId) const
{
    // Declared before the statement that uses it, so it is destroyed after it.
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(QStringLiteral("SELECT id, u_us, name FROM sys_users WHERE id = ?"));
    statement.setParam(0, ZrSqlVariant(aId));
    statement.executeWaiting();
    ZrSqlVariantList row;
    // An id without a row is no error: the caller gets a null pointer and must test for it.
    if (!statement.fetchRow(row))
        return nullptr;
    return std::make_shared<ZrUserWithAliasAndName>(row.at(0).asInt32(0), row.at(1).asString(), row.at(2).asString());
}
