#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDatabase.h"

// An in-memory entity database that hands out one query for every SQL text; databases made by
// withNewTransaction share it, and so one stream of records.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseFake : public ZrSqlEntityDatabase
{
public:
    ZrSqlEntityDatabaseFake();
    explicit ZrSqlEntityDatabaseFake(const std::shared_ptr<ZrSqlEntityDatabaseQuery> &aQuery);
    ZrSqlEntityDatabaseFake(const ZrSqlEntityDatabaseFake &) = default;
    ZrSqlEntityDatabaseFake(ZrSqlEntityDatabaseFake &&) = default;
    ~ZrSqlEntityDatabaseFake() override;

    std::shared_ptr<ZrSqlEntityDatabaseQuery> prepared(const QString &aSql) const override;
    std::shared_ptr<ZrSqlEntityDatabase> withNewTransaction() const override;

private:
    std::shared_ptr<ZrSqlEntityDatabaseQuery> query;
};
