#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <memory>

class ZrSqlEntityDatabaseQuery;

// The entity mapper's way to the database: prepares SQL text with "?" placeholders.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabase
{
public:
    ZrSqlEntityDatabase() = default;
    ZrSqlEntityDatabase(const ZrSqlEntityDatabase &) = default;
    ZrSqlEntityDatabase &operator=(const ZrSqlEntityDatabase &) = default;
    virtual ~ZrSqlEntityDatabase() {}

    virtual std::shared_ptr<ZrSqlEntityDatabaseQuery> prepared(const QString &aSql) const = 0;
    // A database on the same connection whose statements run in a transaction of their own.
    virtual std::shared_ptr<ZrSqlEntityDatabase> withNewTransaction() const = 0;
};
