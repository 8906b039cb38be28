/*
 * Binds values to a prepared statement and runs it. Bind first, in the order of the placeholders,
 * then call executed; the object it returns shares the statement, so this query may be released
 * before the rows are read.
 */
#include "ZrSqlDatabaseQueryForEntities.h"

#include "ZrSqlDatabaseExecutedQueryForEntities.h"
#include "ZrSqlStatement.h"

ZrSqlDatabaseQueryForEntities::ZrSqlDatabaseQueryForEntities(const std::shared_ptr<ZrSqlStatement> &aStatement,
                                                             bool aCommitWhenDone)
    : statement(aStatement), commitWhenDone(aCommitWhenDone)
{
}

ZrSqlDatabaseQueryForEntities::~ZrSqlDatabaseQueryForEntities() = default;

void ZrSqlDatabaseQueryForEntities::bindValueToNextParameter(const QVariant &aValue)
{
    const ZrSqlVariant value(aValue);
    // The counter is never set back, so one query object takes one set of values.
    statement->setParam(nextParameterIndex++, value);
}

std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> ZrSqlDatabaseQueryForEntities::executed() const
{
    statement->executeWaiting();
    return std::make_shared<const ZrSqlDatabaseExecutedQueryForEntities>(statement, commitWhenDone);
}
