#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDatabase.h"

#include <memory>

class ZrSqlDatabase;
class ZrSqlTransaction;

// The entity database over one connection of the SQL layer: every statement runs in the shared
// transaction, which the entity layer commits when a statement's use ends if commitWhenDone is
// set. The database and the transaction's holder must outlive every query made here.
class ZRSQLENTITIES_EXPORT ZrSqlDatabaseForEntities : public ZrSqlEntityDatabase
{
    struct Private
    {
        explicit Private() = default;
    };

public:
    // Read-only: a read transaction of its own that the entity layer never commits.
    static std::shared_ptr<ZrSqlDatabaseForEntities> Create(ZrSqlDatabase *aDatabase);
    static std::shared_ptr<ZrSqlDatabaseForEntities> Create(ZrSqlDatabase *aDatabase,
                                                            const std::shared_ptr<ZrSqlTransaction> &aTransaction,
                                                            bool aCommitWhenDone);

    ZrSqlDatabaseForEntities(ZrSqlDatabase *aDatabase, const std::shared_ptr<ZrSqlTransaction> &aTransaction,
                             bool aCommitWhenDone, Private);
    ZrSqlDatabaseForEntities(const ZrSqlDatabaseForEntities &) = default;
    ZrSqlDatabaseForEntities(ZrSqlDatabaseForEntities &&other);
    ~ZrSqlDatabaseForEntities() override;

    std::shared_ptr<ZrSqlEntityDatabaseQuery> prepared(const QString &aSql) const override;
    std::shared_ptr<ZrSqlEntityDatabase> withNewTransaction() const override;

private:
    ZrSqlDatabase *database;
    std::shared_ptr<ZrSqlTransaction> transaction;
    bool commitWhenDone;
};
