#pragma once

// Private half of a threaded statement: owns the worker's statement handle, sends the
// statement's requests to the connection's worker thread and runs the caller's side of the
// asynchronous execution and fetch loop.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlException.h"
#include "ZrSqlHandles.h"
#include "ZrSqlType.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <memory>

class ZrSqlDatabaseImpl;
class ZrSqlDatabaseThread;
class ZrSqlTransactionImpl;
struct ZrSqlReadAhead;

class ZRSQLDATABASE_EXPORT ZrSqlStatementImpl : public QObject
{
    Q_OBJECT

public:
    // Both create the handle on the worker (blocking) and throw std::runtime_error when it could
    // not be made; the second prepares sql while doing so.
    ZrSqlStatementImpl(QObject *parent, ZrSqlDatabaseImpl *database, ZrSqlTransactionImpl *transaction);
    ZrSqlStatementImpl(QObject *parent, ZrSqlDatabaseImpl *database, ZrSqlTransactionImpl *transaction,
                       const QString &sql);
    ~ZrSqlStatementImpl() override;

    // Blocking operations; they throw ZrSqlException on failure.
    void prepareWaiting(const QString &sql);
    bool savePrepareWaiting(const QString &sql);
    void executeWaiting();
    void executeWaiting(const QString &sql);
    void executeWaiting(const ZrSqlVariantList &params);
    void executeWaiting(const QString &sql, const ZrSqlVariantList &params);
    void setParam(int position, const ZrSqlVariant &value);
    bool fetchRow(ZrSqlVariantList &row);
    void getValues(ZrSqlVariantList &row);
    int affectedRows();
    bool isPrepared();
    QString sql();
    QVariant info(StatementInfo code, const QVariant &parameter);

    ZrSqlVariant param(unsigned int position) const { return m_params.value(int(position)); }
    ZrSqlVariantList params() const;

    // Queued operations; outcomes arrive as signals.
    void prepare(const QString &sql);
    // Runs the statements one after another as one request to the worker: scriptStatementStarted
    // reports each before it runs, executed the end of all, error the first failure, which ends
    // the run. Releasing the statement ends the run before its next statement.
    void executeScript(const QStringList &sql);
    void fetch();
    void stopFetching(bool stop);
    bool isFetching() const { return m_isFetching; }
    bool isStopFetching() const { return m_stopFetching; }

    StatementHandle handle() const { return m_handle; }
    // Worker side: createStatement stores the new handle here while the caller waits.
    void setHandle(StatementHandle handle) { m_handle = handle; }
    ZrSqlTransactionImpl *transactionImpl() const;
    ZrSqlDatabaseImpl *databaseImpl() const;
    bool safePrepare() const { return m_safePrepare; }
    // Worker side: whether the statement is being released while a script runs.
    bool scriptCancelled() const { return m_scriptCancelled.load(); }
    // Worker side: takes the stop request, clearing it.
    bool takeStopRequest();
    // Worker side: the rows read ahead for fetchRow, shared with the worker while it fetches.
    const std::shared_ptr<ZrSqlReadAhead> &readAhead() const { return m_readAhead; }

signals:
    void createStatement(ZrSqlStatementImpl *object, DatabaseHandle database, TransactionHandle transaction);
    void createStatement(ZrSqlStatementImpl *object, DatabaseHandle database, TransactionHandle transaction,
                         QString sql);
    void destroyStatement(StatementHandle handle);
    void statementPrepare(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow params, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, ZrSqlRow params,
                          bool startFetch, ZrSqlException *exception);
    void statementPrepareWaiting(ZrSqlStatementImpl *object, StatementHandle handle, QString sql,
                                 ZrSqlException *exception);
    void statementExecuteWaiting(ZrSqlStatementImpl *object, StatementHandle handle, bool startFetch,
                                 ZrSqlException *exception);
    void statementExecuteWaiting(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, bool startFetch,
                                 ZrSqlException *exception);
    void statementExecuteWaiting(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow params,
                                 bool startFetch, ZrSqlException *exception);
    void statementExecuteWaiting(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, ZrSqlRow params,
                                 bool startFetch, ZrSqlException *exception);
    void statementSetParam(ZrSqlStatementImpl *object, StatementHandle handle, int column, ZrSqlVariant param,
                           ZrSqlException *exception);
    void statementGetSql(ZrSqlStatementImpl *object, StatementHandle handle, QString *sql);
    void statementGetAffectedRows(ZrSqlStatementImpl *object, StatementHandle handle, int *affectedRows,
                                  ZrSqlException *exception);
    void statementStartFetch(ZrSqlStatementImpl *object, StatementHandle handle);
    void statementFetchNext(ZrSqlStatementImpl *object, StatementHandle handle);
    void statementFetchSingleRow(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow *result,
                                 ZrSqlException *exception);
    void statementIsPrepared(ZrSqlStatementImpl *object, StatementHandle handle, bool *result,
                             ZrSqlException *exception);
    void statementInfo(ZrSqlStatementImpl *object, StatementHandle handle, StatementInfo info, QVariant param,
                       QVariant *result, ZrSqlException *exception);
    void statementValues(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlVariantList &values,
                         ZrSqlException *exception);
    void executeSignal(bool startFetch);
    void executeSignal(QString sql, bool startFetch);
    void executeSignal(ZrSqlRow params, bool startFetch);
    void executeSignal(QString sql, ZrSqlRow params, bool startFetch);

    void prepared();
    void preparedWaiting();
    void executed();
    void fetchStarted();
    void fetched(ZrSqlRow row);
    void fetchFinished();
    void error(QString error);
    void aboutToFetch();
    void statementExecuted(QString aSqlStatement);
    void statementExecuteScript(ZrSqlStatementImpl *object, StatementHandle handle, QStringList sql);
    void scriptStatementStarted(int index);

public slots:
    void started();
    void finished();
    void fetchDataset(ZrSqlRow row);
    void emitPrepared();
    void startScriptStatement(int index);
    void execute(bool startFetch);
    void execute(QString sql, bool startFetch);
    void execute(ZrSqlRow params, bool startFetch);
    void execute(QString sql, ZrSqlRow params, bool startFetch);

private:
    void create(const QString *sql);
    // Whether requests can be sent: the connection still exists.
    bool usable() const { return !m_database.isNull(); }
    void setParamCache(const ZrSqlVariantList &params);
    void clearParamCacheWithoutMarkers(const QString &sql);
    QString askSql();
    // An execution sent while no fetch runs drops a stop request that no fetch step took.
    void clearStaleStopRequest();
    void requestStop();

    StatementHandle m_handle = nullptr;
    QMutex m_mutex;
    bool m_stopFetching = false;
    bool m_isFetching = false;
    bool m_safePrepare = false;
    ZrSqlDatabaseThread *m_thread = nullptr;
    QMap<int, ZrSqlVariant> m_params;
    QPointer<ZrSqlTransactionImpl> m_transaction;
    QPointer<ZrSqlDatabaseImpl> m_database;
    // Which executeSignal overloads are connected back to execute (deferred executions).
    QMetaObject::Connection m_deferred[4];
    std::shared_ptr<ZrSqlReadAhead> m_readAhead;
    QStringList m_script;
    std::atomic<bool> m_scriptCancelled{false};
};
