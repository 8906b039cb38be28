/*
 * Stands between running a statement and reading its rows, and decides who ends the transaction.
 * If no result is asked for, the destructor commits; otherwise that duty passes to the result
 * object.
 */
#include "ZrSqlDatabaseExecutedQueryForEntities.h"

#include "ZrSqlDatabaseQueryResultForEntites.h"

ZrSqlDatabaseExecutedQueryForEntities::ZrSqlDatabaseExecutedQueryForEntities(
    const std::shared_ptr<ZrSqlStatement> &aStatement, bool aCommitWhenDone)
    : statement(aStatement), commitWhenDone(aCommitWhenDone)
{
}

ZrSqlDatabaseExecutedQueryForEntities::~ZrSqlDatabaseExecutedQueryForEntities()
{
    if (commitWhenDone && !resultTaken)
        ZrSqlDatabaseQueryResultForEntites::commitAtRelease(*statement);
}

std::shared_ptr<ZrSqlEntityDatabaseQueryResult> ZrSqlDatabaseExecutedQueryForEntities::result() const
{
    // Without this mark the destructor here would commit too, possibly while the result is still
    // being read.
    resultTaken = true;
    return std::make_shared<ZrSqlDatabaseQueryResultForEntites>(statement, commitWhenDone);
}
