/*
 * Hands out the result it was given; nothing is executed.
 */
#include "ZrSqlEntityDatabaseExecutedQueryFake.h"

ZrSqlEntityDatabaseExecutedQueryFake::ZrSqlEntityDatabaseExecutedQueryFake(
    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> aResult)
    : kept(std::move(aResult))
{
}

ZrSqlEntityDatabaseExecutedQueryFake::~ZrSqlEntityDatabaseExecutedQueryFake() = default;

std::shared_ptr<ZrSqlEntityDatabaseQueryResult> ZrSqlEntityDatabaseExecutedQueryFake::result() const
{
    // Repeated calls return the same object, so callers share its state.
    return kept;
}
