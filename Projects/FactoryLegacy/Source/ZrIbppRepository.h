#pragma once

// The one class above the SQL layer that works on the Firebird client layer's handles.

#include "Ibpp.h"
#include "ZrDatabaseRepository.h"
#include "ZrFactoryLegacyExport.h"

#include <QSharedPointer>

#include <memory>

class ZrIbppRepositoryPrivate;

// A repository on a database handle of the Firebird client layer, on the caller's thread. Its
// transaction (its own, or the caller's when given) is started by the first execute and stays
// started until commit, or is committed by each execute with auto-commit. Its own transaction is
// rolled back when the repository goes; the caller's is left as it is.
class ZRFACTORYLEGACY_EXPORT ZrIbppRepository : public ZrDatabaseRepository
{
public:
    static QSharedPointer<ZrIbppRepository> factory(IBPP::Database database);
    static QSharedPointer<ZrIbppRepository> factory(IBPP::Database database, IBPP::Transaction transaction);

    ZrIbppRepository(const ZrIbppRepository &) = delete;
    ZrIbppRepository &operator=(const ZrIbppRepository &) = delete;
    ~ZrIbppRepository() override;

    // Throws std::logic_error: this back-end has no notifications.
    QSharedPointer<ZrNotifications> getNotifications() override;
    bool hasSharedTransaction() const override;
    void commit() override;
    void rollback() override;
    void setAutoCommit(bool autoCommit) override;
    void execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback) override;
    using ZrDatabaseRepository::execute;
    // Runs in the repository's transaction, which must be started; 0 when no row comes back.
    int genId(const QString &generator) override;

private:
    explicit ZrIbppRepository(IBPP::Database database);
    ZrIbppRepository(IBPP::Database database, IBPP::Transaction transaction);

    std::unique_ptr<ZrIbppRepositoryPrivate> d;
};
