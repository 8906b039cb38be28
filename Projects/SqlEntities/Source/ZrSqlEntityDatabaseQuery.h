/*
 * Turns a statement with placeholders into an outcome: values go in through the inherited
 * bindValueToNextParameter, one per placeholder, and executed() then hands back a shared,
 * read-only object for the run.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityBindableQuery.h"

#include <memory>

class ZrSqlEntityDatabaseExecutedQuery;

// A prepared statement: bind its values in order, then execute it.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseQuery : public ZrSqlEntityBindableQuery
{
public:
    ZrSqlEntityDatabaseQuery() = default;
    ZrSqlEntityDatabaseQuery(const ZrSqlEntityDatabaseQuery &) = default;
    ZrSqlEntityDatabaseQuery &operator=(const ZrSqlEntityDatabaseQuery &) = default;
    ~ZrSqlEntityDatabaseQuery() override {}

    virtual std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> executed() const = 0;
};
