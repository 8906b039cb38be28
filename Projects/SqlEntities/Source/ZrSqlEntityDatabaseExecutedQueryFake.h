/*
 * Stands in for an executed query by returning a result prepared beforehand. It has no statement
 * and no transaction, so unlike ZrSqlDatabaseExecutedQueryForEntities it has nothing to commit at
 * release.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDatabaseExecutedQuery.h"

class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseExecutedQueryFake : public ZrSqlEntityDatabaseExecutedQuery
{
public:
    explicit ZrSqlEntityDatabaseExecutedQueryFake(std::shared_ptr<ZrSqlEntityDatabaseQueryResult> aResult);
    ZrSqlEntityDatabaseExecutedQueryFake(const ZrSqlEntityDatabaseExecutedQueryFake &) = default;
    ZrSqlEntityDatabaseExecutedQueryFake(ZrSqlEntityDatabaseExecutedQueryFake &&) = default;
    ~ZrSqlEntityDatabaseExecutedQueryFake() override;

    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> result() const override;

private:
    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> kept;
};
