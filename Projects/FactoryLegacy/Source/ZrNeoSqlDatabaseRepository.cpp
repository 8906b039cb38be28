/*
 * Runs SQL synchronously in one of two ways, chosen by the factory used. Without a stored
 * transaction, each execute makes one, commits it after the rows are read and lets it go, so
 * commit and rollback have nothing to act on. With a stored copy of the caller's transaction,
 * execute works in that one and leaves its end to commit, rollback or auto-commit.
 */
#include "ZrNeoSqlDatabaseRepository.h"

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseRepositoryPrivate.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrNotifications.h"

#include <optional>

QSharedPointer<ZrDatabaseRepository> ZrNeoSqlDatabaseRepository::factory(
    const ZrNeoSqlDatabaseConnectionSettings &settings, ZrSqlTransactionMode mode)
{
    // The local connection may end with this call, since the repository's state keeps a copy.
    const ZrNeoSqlDatabaseConnection connection(settings);
    return factory(connection, mode);
}

QSharedPointer<ZrDatabaseRepository> ZrNeoSqlDatabaseRepository::factory(const ZrNeoSqlDatabaseConnection &connection,
                                                                         ZrSqlTransactionMode mode)
{
    // The values follow the member order of the private class: connection, transaction, mode,
    // autoCommit, autoRollback. Reordering those members would silently swap the two flags.
    auto state = std::make_unique<ZrNeoSqlDatabaseRepositoryPrivate>(
        ZrNeoSqlDatabaseRepositoryPrivate {connection, nullptr, mode, false, true});
    return QSharedPointer<ZrDatabaseRepository>(new ZrNeoSqlDatabaseRepository(std::move(state)));
}

QSharedPointer<ZrDatabaseRepository>
ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(const ZrNeoSqlDatabaseConnection &connection,
                                                  const ZrNeoSqlTransaction &transaction)
{
    // The mode is taken from the transaction itself, and the last false keeps the destructor from
    // rolling back the caller's work.
    auto state = std::make_unique<ZrNeoSqlDatabaseRepositoryPrivate>(
        ZrNeoSqlDatabaseRepositoryPrivate {connection, std::make_unique<ZrNeoSqlTransaction>(transaction),
                                           transaction.getMode(), false, false});
    return QSharedPointer<ZrDatabaseRepository>(new ZrNeoSqlDatabaseRepository(std::move(state)));
}

ZrNeoSqlDatabaseRepository::ZrNeoSqlDatabaseRepository(std::unique_ptr<ZrNeoSqlDatabaseRepositoryPrivate> &&state)
    : d(std::move(state))
{
}

ZrNeoSqlDatabaseRepository::~ZrNeoSqlDatabaseRepository()
{
    if (d->autoRollback) {
        try {
            rollback();
        } catch (...) {
            // The transaction's last copy rolls a started write back all the same.
        }
    }
}

QSharedPointer<ZrNotifications> ZrNeoSqlDatabaseRepository::getNotifications()
{
    return {};
}

bool ZrNeoSqlDatabaseRepository::hasSharedTransaction() const
{
    return d->transaction != nullptr;
}

void ZrNeoSqlDatabaseRepository::commit()
{
    // A transaction that has not started has nothing to commit, so the call is skipped.
    if (d->transaction && d->transaction->getIsStarted())
        d->transaction->commitWaiting();
}

void ZrNeoSqlDatabaseRepository::rollback()
{
    if (d->transaction && d->transaction->getIsStarted())
        d->transaction->rollBackWaiting();
}

void ZrNeoSqlDatabaseRepository::setAutoCommit(bool autoCommit)
{
    d->autoCommit = autoCommit;
}

void ZrNeoSqlDatabaseRepository::execute(const QString &sql, const ZrSqlVariantList &params,
                                         const RowCallback &callback)
{
    // Optional, because the transaction is built in one of two ways and then used alike below.
    std::optional<ZrNeoSqlTransaction> transaction;
    if (d->transaction)
        transaction.emplace(*d->transaction);
    else
        transaction.emplace(d->connection, ZR_SQL_TRACE_LOCATION, d->mode);
    {
        // The enclosing block destroys the statement before the commit that follows it.
        const ZrNeoSqlStatement statement(d->connection, ZR_SQL_TRACE_LOCATION, *transaction);
        statement.prepareWaiting(sql);
        statement.setParams(params);
        statement.executeWaiting();
        if (callback) {
            // One list is refilled for each row, so its content lasts only until the next fetch.
            ZrSqlVariantList row;
            while (statement.fetchRow(row)) {
                // Stopped: no commit; a transaction of this call ends as its last copy does.
                if (!callback(row))
                    return;
            }
        }
    }
    // A transaction made by this call is committed even without auto-commit, as no later commit
    // could reach it. An exception from a step above skips this line.
    if (d->autoCommit || !d->transaction)
        transaction->commitWaiting();
}

int ZrNeoSqlDatabaseRepository::genId(const QString &generator)
{
    // The step of 1 takes one new id. The request goes to the connection and does not pass the
    // stored transaction along.
    return d->connection.genId(generator, 1);
}
