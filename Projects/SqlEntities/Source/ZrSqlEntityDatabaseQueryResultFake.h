/*
 * Implements the row cursor on a plain list, so that a select can be answered with chosen records;
 * a cursor cannot be rewound.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDatabaseQueryResult.h"

#include <QList>

// Hands out preset records in order.
class ZRSQLENTITIES_EXPORT ZrSqlEntityDatabaseQueryResultFake : public ZrSqlEntityDatabaseQueryResult
{
public:
    explicit ZrSqlEntityDatabaseQueryResultFake(const QList<std::shared_ptr<ZrSqlRecord>> &aRecords);
    ZrSqlEntityDatabaseQueryResultFake(const ZrSqlEntityDatabaseQueryResultFake &) = default;
    ZrSqlEntityDatabaseQueryResultFake(ZrSqlEntityDatabaseQueryResultFake &&) = default;
    ZrSqlEntityDatabaseQueryResultFake &operator=(const ZrSqlEntityDatabaseQueryResultFake &) = default;
    ZrSqlEntityDatabaseQueryResultFake &operator=(ZrSqlEntityDatabaseQueryResultFake &&) = default;
    ~ZrSqlEntityDatabaseQueryResultFake() override;

    bool hasNext() const override;
    std::shared_ptr<ZrSqlRecord> next() override;

private:
    // The rows not yet handed out. A copied cursor has a list of its own and advances separately,
    // but both lists point to the same record objects.
    QList<std::shared_ptr<ZrSqlRecord>> records;
};
