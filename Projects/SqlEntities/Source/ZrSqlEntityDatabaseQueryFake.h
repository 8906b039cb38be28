/*
 * Lets code that binds and executes run without a database, since the outcome is fixed at
 * construction and depends on neither the SQL nor the bound values.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDatabaseQuery.h"

class ZrSqlEntityDatabaseQueryResult;

// A query that forgets bound values and yields a preset result.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseQueryFake : public ZrSqlEntityDatabaseQuery
{
public:
    ZrSqlEntityDatabaseQueryFake();
    explicit ZrSqlEntityDatabaseQueryFake(const std::shared_ptr<ZrSqlEntityDatabaseQueryResult> &aResult);
    ZrSqlEntityDatabaseQueryFake(const ZrSqlEntityDatabaseQueryFake &) = default;
    ZrSqlEntityDatabaseQueryFake(ZrSqlEntityDatabaseQueryFake &&) = default;
    ~ZrSqlEntityDatabaseQueryFake() override;

    void bindValueToNextParameter(const QVariant &aValue) override;
    std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> executed() const override;

private:
    // Shared with the creator and with copies of this query, so rows taken from the cursor through
    // one holder are gone for the others.
    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> result;
};
