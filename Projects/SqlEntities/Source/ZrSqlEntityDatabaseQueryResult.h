#pragma once

#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlRecord;

// The row cursor of an executed select: hasNext, then next, until hasNext is false.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseQueryResult
{
public:
    ZrSqlEntityDatabaseQueryResult() = default;
    ZrSqlEntityDatabaseQueryResult(const ZrSqlEntityDatabaseQueryResult &) = default;
    ZrSqlEntityDatabaseQueryResult &operator=(const ZrSqlEntityDatabaseQueryResult &) = default;
    virtual ~ZrSqlEntityDatabaseQueryResult() {}

    virtual bool hasNext() const = 0;
    // An empty pointer when no row is left.
    virtual std::shared_ptr<ZrSqlRecord> next() = 0;
};
