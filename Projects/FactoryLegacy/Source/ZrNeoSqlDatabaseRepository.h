#pragma once

#include "ZrDatabaseRepository.h"
#include "ZrFactoryLegacyExport.h"
#include "ZrSqlTransactionMode.h"

#include <QSharedPointer>

#include <memory>

class ZrNeoSqlDatabaseConnection;
class ZrNeoSqlDatabaseConnectionSettings;
class ZrNeoSqlTransaction;
class ZrNeoSqlDatabaseRepositoryPrivate;

// A repository over the synchronous pooled SQL API, on the caller's thread. Made by factory, each
// execute runs in a transaction of its own in the given mode and commits it; made by
// factoryNoAutoRollback, it works in the caller's transaction, commits only on commit (or each
// execute with auto-commit) and leaves the transaction to the caller when it goes.
class ZRFACTORYLEGACY_EXPORT ZrNeoSqlDatabaseRepository : public ZrDatabaseRepository
{
public:
    static QSharedPointer<ZrDatabaseRepository> factory(const ZrNeoSqlDatabaseConnectionSettings &settings,
                                                        ZrSqlTransactionMode mode);
    static QSharedPointer<ZrDatabaseRepository> factory(const ZrNeoSqlDatabaseConnection &connection,
                                                        ZrSqlTransactionMode mode);
    static QSharedPointer<ZrDatabaseRepository> factoryNoAutoRollback(const ZrNeoSqlDatabaseConnection &connection,
                                                                      const ZrNeoSqlTransaction &transaction);

    ZrNeoSqlDatabaseRepository(const ZrNeoSqlDatabaseRepository &) = delete;
    ZrNeoSqlDatabaseRepository &operator=(const ZrNeoSqlDatabaseRepository &) = delete;
    ~ZrNeoSqlDatabaseRepository() override;

    // Always empty.
    QSharedPointer<ZrNotifications> getNotifications() override;
    bool hasSharedTransaction() const override;
    void commit() override;
    void rollback() override;
    void setAutoCommit(bool autoCommit) override;
    void execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback) override;
    using ZrDatabaseRepository::execute;
    int genId(const QString &generator) override;

private:
    explicit ZrNeoSqlDatabaseRepository(std::unique_ptr<ZrNeoSqlDatabaseRepositoryPrivate> &&state);

    std::unique_ptr<ZrNeoSqlDatabaseRepositoryPrivate> d;
};
