/*
 * Stands in for a prepared statement: bound values are dropped, and executed() wraps the one
 * result held since construction.
 */
#include "ZrSqlEntityDatabaseQueryFake.h"

#include "ZrSqlEntityDatabaseExecutedQueryFake.h"
#include "ZrSqlEntityDatabaseQueryResultFake.h"

// Without a preset result the query gets an empty cursor, whose hasNext is false from the start.
ZrSqlEntityDatabaseQueryFake::ZrSqlEntityDatabaseQueryFake()
    : result(std::make_shared<ZrSqlEntityDatabaseQueryResultFake>(QList<std::shared_ptr<ZrSqlRecord>>()))
{
}

ZrSqlEntityDatabaseQueryFake::ZrSqlEntityDatabaseQueryFake(const std::shared_ptr<ZrSqlEntityDatabaseQueryResult> &aResult)
    : result(aResult)
{
}

ZrSqlEntityDatabaseQueryFake::~ZrSqlEntityDatabaseQueryFake() = default;

void ZrSqlEntityDatabaseQueryFake::bindValueToNextParameter(const QVariant &)
{
}

std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> ZrSqlEntityDatabaseQueryFake::executed() const
{
    // The pointer is passed on, not the rows.
    return std::make_shared<const ZrSqlEntityDatabaseExecutedQueryFake>(result);
}
