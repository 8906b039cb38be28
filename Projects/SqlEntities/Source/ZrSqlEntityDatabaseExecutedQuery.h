/*
 * Declares the step between running a query and reading its rows.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlEntityDatabaseQueryResult;

class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseExecutedQuery
{
public:
    ZrSqlEntityDatabaseExecutedQuery() = default;
    ZrSqlEntityDatabaseExecutedQuery(const ZrSqlEntityDatabaseExecutedQuery &) = default;
    ZrSqlEntityDatabaseExecutedQuery &operator=(const ZrSqlEntityDatabaseExecutedQuery &) = default;
    virtual ~ZrSqlEntityDatabaseExecutedQuery() {}

    /* Const, so an implementation that records the call needs mutable state, as
       ZrSqlDatabaseExecutedQueryForEntities does. */
    virtual std::shared_ptr<ZrSqlEntityDatabaseQueryResult> result() const = 0;
};
