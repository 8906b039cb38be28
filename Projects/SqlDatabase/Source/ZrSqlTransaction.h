#pragma once

// A transaction of the threaded SQL API. It lives in the caller's thread; the client-layer
// transaction lives on the connection's worker thread. Waiting operations and isStarted block
// and throw ZrSqlException; the others are queued and report through signals. Destroying an
// uncommitted transaction rolls it back (unless auto-commit is set).

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlTransactionMode.h"

#include <QObject>
#include <QString>

class ZrSqlDatabase;
class ZrSqlTransactionImpl;

class ZRSQLDATABASE_EXPORT ZrSqlTransaction : public QObject
{
    Q_OBJECT

public:
    ZrSqlTransaction(ZrSqlDatabase &database, ZrSqlTraceLocation &&traceLocation, ZrSqlTransactionMode mode);
    ~ZrSqlTransaction() override;

    void start();
    void startWaiting();
    // Both do nothing when the transaction is not started.
    void commit();
    void commitWaiting();
    void commitRetaining();
    void commitRetainingWaiting();
    void rollBack();
    void rollBackWaiting();
    bool isStarted();
    ZrSqlTransactionMode mode() const;
    bool autoCommit() const;
    void setAutoCommit(bool autoCommit);

    ZrSqlTransactionImpl *impl() const { return m_impl; }

signals:
    void started();
    void commited();
    void rolledBack();
    void error(QString aErrorMessage);
    void statementExecuted(QString aSqlStatement);

private:
    ZrSqlTransactionImpl *m_impl;
};
