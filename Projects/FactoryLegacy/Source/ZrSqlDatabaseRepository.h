#pragma once

#include "ZrDatabaseRepository.h"
#include "ZrFactoryLegacyExport.h"

#include <QSharedPointer>

#include <memory>

class ZrSqlDatabase;
class ZrSqlNotifications;
class ZrSqlTransaction;
class ZrSqlDatabaseRepositoryPrivate;

// A repository over the threaded SQL API; every call blocks while the connection's worker thread
// runs it. Without a transaction each execute runs in a write transaction of its own that it
// commits; a handed-over transaction is owned, collects the statements until commit (or each
// execute when auto-commit is on) and is rolled back if still started when the repository goes.
// The database (and a notification registry) must outlive the repository.
class ZRFACTORYLEGACY_EXPORT ZrSqlDatabaseRepository : public ZrDatabaseRepository
{
public:
    static QSharedPointer<ZrSqlDatabaseRepository> factory(ZrSqlDatabase *database,
                                                           ZrSqlTransaction *transaction = nullptr);
    static QSharedPointer<ZrSqlDatabaseRepository> factoryAutoCommit(ZrSqlDatabase *database);
    // getNotifications hands out notifications through the registry.
    static QSharedPointer<ZrSqlDatabaseRepository> factory(ZrSqlDatabase *database, ZrSqlNotifications *registry);

    ZrSqlDatabaseRepository(const ZrSqlDatabaseRepository &) = delete;
    ZrSqlDatabaseRepository &operator=(const ZrSqlDatabaseRepository &) = delete;
    ~ZrSqlDatabaseRepository() override;

    QSharedPointer<ZrNotifications> getNotifications() override;
    bool hasSharedTransaction() const override;
    void commit() override;
    void rollback() override;
    void setAutoCommit(bool autoCommit) override;
    void execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback) override;
    using ZrDatabaseRepository::execute;
    int genId(const QString &generator) override;

private:
    ZrSqlDatabaseRepository(ZrSqlDatabase *database, ZrSqlTransaction *transaction);

    std::unique_ptr<ZrSqlDatabaseRepositoryPrivate> d;
};
