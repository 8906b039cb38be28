#pragma once

// Private half of a threaded transaction: owns the worker's transaction handle and sends the
// transaction's requests to the connection's worker thread.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlException.h"
#include "ZrSqlHandles.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlTransactionMode.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ZrSqlDatabaseImpl;

class ZRSQLDATABASE_EXPORT ZrSqlTransactionImpl : public QObject
{
    Q_OBJECT

public:
    // Creates the transaction on the worker (blocking); it is not started.
    ZrSqlTransactionImpl(QObject *parent, ZrSqlDatabaseImpl *database, const ZrSqlTraceLocation &traceLocation,
                         ZrSqlTransactionMode mode);
    // Commits first when auto-commit is on (a failure is logged), then releases the handle;
    // the client layer rolls back what is still started.
    ~ZrSqlTransactionImpl() override;

    void start();
    void startWaiting();
    void commit();
    void commitWaiting();
    void commitRetaining();
    void commitRetainingWaiting();
    void rollBack();
    void rollBackWaiting();
    bool isStarted();
    ZrSqlTransactionMode mode() const { return m_mode; }
    bool autoCommit() const { return m_autoCommit; }
    void setAutoCommit(bool autoCommit) { m_autoCommit = autoCommit; }

    TransactionHandle handle() const { return m_handle; }
    // Worker side: createTransaction stores the new handle here while the caller waits.
    void setHandle(TransactionHandle handle) { m_handle = handle; }
    const ZrSqlTraceLocation &traceLocation() const { return m_traceLocation; }
    // Null once the connection is gone.
    ZrSqlDatabaseImpl *databaseImpl() const;

signals:
    void createTransaction(ZrSqlTransactionImpl *object, DatabaseHandle database, ZrSqlTransactionMode mode);
    void destroyTransaction(TransactionHandle handle);
    void transactionStart(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionCommit(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionCommitRetaining(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                    ZrSqlException *exception);
    void transactionRollBack(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionStartWaiting(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionCommitWaiting(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                  ZrSqlException *exception);
    void transactionCommitRetainingWaiting(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                           ZrSqlException *exception);
    void transactionRollBackWaiting(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                    ZrSqlException *exception);
    void transactionIsStarted(ZrSqlTransactionImpl *object, TransactionHandle handle, bool *result);

    void started();
    void commited();
    void rolledBack();
    void error(QString error);
    void statementExecuted(QString aSqlStatement);

private:
    // Whether requests can be sent: the connection exists and the worker made the handle.
    bool usable() const;
    using Request = void (ZrSqlTransactionImpl::*)(ZrSqlTransactionImpl *, TransactionHandle, ZrSqlException *);
    void waiting(Request request);
    void queued(Request request);

    TransactionHandle m_handle = nullptr;
    bool m_autoCommit = false;
    ZrSqlTransactionMode m_mode;
    QPointer<ZrSqlDatabaseImpl> m_database;
    ZrSqlTraceLocation m_traceLocation;
};
