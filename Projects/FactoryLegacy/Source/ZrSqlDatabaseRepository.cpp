/*
 * Runs each statement by preparing it, binding its parameters, executing it and passing the rows
 * to a callback, in either the transaction handed over at creation or one made for that call. The
 * private object holds the choice, which is fixed in the constructor. Commit and rollback act on
 * the handed-over transaction and do nothing without one. Notifications exist just for a
 * repository made with a registry; otherwise the pointer handed out is empty.
 */
#include "ZrSqlDatabaseRepository.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlDatabaseNotifications.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

class ZrSqlDatabaseRepositoryPrivate
{
public:
    ZrSqlDatabase *database = nullptr;
    ZrSqlTransaction *transaction = nullptr;
    bool hasTransaction = false;
    bool autoCommit = false;
    QSharedPointer<ZrNotifications> notifications;
};

QSharedPointer<ZrSqlDatabaseRepository> ZrSqlDatabaseRepository::factory(ZrSqlDatabase *database,
                                                                          ZrSqlTransaction *transaction)
{
    // The constructor is private, so the object is made with a plain new here instead of through
    // QSharedPointer's create.
    return QSharedPointer<ZrSqlDatabaseRepository>(new ZrSqlDatabaseRepository(database, transaction));
}

QSharedPointer<ZrSqlDatabaseRepository> ZrSqlDatabaseRepository::factoryAutoCommit(ZrSqlDatabase *database)
{
    // The cast picks the transaction overload; a bare nullptr would fit the registry overload
    // equally well and not compile.
    QSharedPointer<ZrSqlDatabaseRepository> repository = factory(database, static_cast<ZrSqlTransaction *>(nullptr));
    repository->setAutoCommit(true);
    return repository;
}

QSharedPointer<ZrSqlDatabaseRepository> ZrSqlDatabaseRepository::factory(ZrSqlDatabase *database,
                                                                          ZrSqlNotifications *registry)
{
    QSharedPointer<ZrSqlDatabaseRepository> repository = factory(database, static_cast<ZrSqlTransaction *>(nullptr));
    repository->d->notifications = QSharedPointer<ZrNotifications>(new ZrSqlDatabaseNotifications(registry));
    return repository;
}

ZrSqlDatabaseRepository::ZrSqlDatabaseRepository(ZrSqlDatabase *database, ZrSqlTransaction *transaction)
    : d(std::make_unique<ZrSqlDatabaseRepositoryPrivate>())
{
    d->database = database;
    d->transaction = transaction;
    d->hasTransaction = transaction != nullptr;
}

ZrSqlDatabaseRepository::~ZrSqlDatabaseRepository()
{
    if (d->transaction) {
        // A destructor must not throw: a failed rollback still ends with the transaction's own.
        try {
            if (d->transaction->isStarted())
                d->transaction->rollBackWaiting();
        } catch (...) {
        }
        delete d->transaction;
    }
}

QSharedPointer<ZrNotifications> ZrSqlDatabaseRepository::getNotifications()
{
    return d->notifications;
}

bool ZrSqlDatabaseRepository::hasSharedTransaction() const
{
    return d->hasTransaction;
}

void ZrSqlDatabaseRepository::commit()
{
    if (d->transaction)
        d->transaction->commitWaiting();
}

void ZrSqlDatabaseRepository::rollback()
{
    if (d->transaction)
        d->transaction->rollBackWaiting();
}

void ZrSqlDatabaseRepository::setAutoCommit(bool autoCommit)
{
    // The flag matters just with a handed-over transaction, since execute commits a transaction of
    // its own anyway.
    d->autoCommit = autoCommit;
}

void ZrSqlDatabaseRepository::execute(const QString &sql, const ZrSqlVariantList &params,
                                      const RowCallback &callback)
{
    // Declared outside the block so that it outlives the statement using it, also when a stopped
    // callback or an exception leaves early.
    std::unique_ptr<ZrSqlTransaction> own;
    ZrSqlTransaction *transaction = d->transaction;
    if (!d->hasTransaction) {
        own = std::make_unique<ZrSqlTransaction>(*d->database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction = own.get();
    }
    {
        // The inner block destroys the statement before the commit below.
        ZrSqlStatement statement(*d->database, *transaction);
        statement.prepareWaiting(sql);
        statement.setParams(params);
        statement.executeWaiting();
        if (callback) {
            ZrSqlVariantList row;
            while (statement.fetchRow(row)) {
                // Stopped: no commit; a transaction of this call goes uncommitted.
                if (!callback(row))
                    return;
            }
        }
    }
    // A handed-over transaction without auto-commit stays open here, and later calls add to it
    // until commit or rollback.
    if (d->autoCommit || !d->hasTransaction)
        transaction->commitWaiting();
}

int ZrSqlDatabaseRepository::genId(const QString &generator)
{
    return d->database->genId(generator, 1);
}
