#pragma once

// The worker thread of one threaded connection. Every client-layer call of the connection runs
// in its slots; requester objects in other threads reach them through blocking or queued
// signals and get their outcomes back as queued calls.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlException.h"
#include "ZrSqlHandles.h"
#include "ZrSqlReadAhead_p.h"
#include "ZrSqlTransactionMode.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

class QTextCodec;
class QTextDecoder;
class ZrSqlDatabaseImpl;
class ZrSqlEventsImpl;
class ZrSqlStatementImpl;
class ZrSqlTransactionImpl;
enum class ZrSqlTraceEvent : int;

namespace IBPP {
class IDatabase;
class ITransaction;
class IStatement;
template <class T>
class Ptr;
using Database = Ptr<IDatabase>;
using Transaction = Ptr<ITransaction>;
using Statement = Ptr<IStatement>;
}

class ZRSQLDATABASE_EXPORT ZrSqlDatabaseThread : public QThread
{
    Q_OBJECT

public:
    explicit ZrSqlDatabaseThread(const QString &characterSet);
    ~ZrSqlDatabaseThread() override;

    // Any thread: cancels the client-layer call this worker is running, if it runs one.
    void cancelRunningOperation();
    // Owner thread: no further outcome reaches a requester (they may be gone before the
    // worker ends).
    void muteRequesters();
    // Owner thread: queues the release of every handle still held, then the end of the event loop.
    void requestShutdown();

    // How many rows the worker fetches ahead of fetchRow on a SELECT of a read-only transaction,
    // for every connection of the process; 0 fetches each row when it is asked for.
    static void setReadAheadRows(int rows);
    static int readAheadRows();
    // Caller's thread, when a waiting request returns. A thread that runs no event loop (a
    // worker's run()) never receives the notifications its requests queue for it: they would
    // pile up as long as it lives, and every object it destroys would search them all. They are
    // delivered here, as an event loop would deliver them.
    static void deliverNotifications();
    // Caller's thread: queues the next fetch step of a read-ahead whose batch runs low.
    void queueReadAheadStep(StatementHandle handle, const std::shared_ptr<ZrSqlReadAhead> &readAhead);
    // Any thread, when it sends a queued request: rows read ahead are then taken through the
    // worker, after that request.
    void noteQueuedRequest() { ++m_queuedRequests; }
    quint64 queuedRequests() const { return m_queuedRequests.load(); }

public slots:
    void createDatabase(ZrSqlDatabaseImpl *object, QString server, QString database, QString user,
                        QString password, QString characterSet, QString role, QString createParams);
    void createDatabase(ZrSqlDatabaseImpl *object, QString server, QString database, QString user,
                        QString password, QString characterSet, QString role, QString createParams,
                        QString aLibPath);
    void destroyDatabase(DatabaseHandle handle);
    void databaseOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseClose(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseIsOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, bool *result);
    void databaseInfo(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info, QString *result,
                      ZrSqlException *exception);
    void databaseInfoEx(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info, int &result,
                        ZrSqlException *exception);
    void databaseConnectedUsers(ZrSqlDatabaseImpl *object, DatabaseHandle handle, QStringList *result,
                                ZrSqlException *exception);

    void createTransaction(ZrSqlTransactionImpl *object, DatabaseHandle database, ZrSqlTransactionMode mode);
    void destroyTransaction(TransactionHandle handle);
    void transactionStart(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionCommit(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionCommitRetaining(ZrSqlTransactionImpl *object, TransactionHandle handle,
                                    ZrSqlException *exception);
    void transactionRollBack(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception);
    void transactionIsStarted(ZrSqlTransactionImpl *object, TransactionHandle handle, bool *result);

    void createStatement(ZrSqlStatementImpl *object, DatabaseHandle database, TransactionHandle transaction);
    void createStatement(ZrSqlStatementImpl *object, DatabaseHandle database, TransactionHandle transaction,
                         QString sql);
    void destroyStatement(StatementHandle handle);
    void statementPrepare(ZrSqlStatementImpl *object, StatementHandle handle, QString sql,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow params, bool startFetch,
                          ZrSqlException *exception);
    void statementExecute(ZrSqlStatementImpl *object, StatementHandle handle, QString sql, ZrSqlRow params,
                          bool startFetch, ZrSqlException *exception);
    // Each statement prepared and executed in turn, all as one request (see executeScript).
    void statementExecuteScript(ZrSqlStatementImpl *object, StatementHandle handle, QStringList sql);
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

    void createEvents(ZrSqlEventsImpl *aObject, DatabaseHandle aDbHandle);
    void destroyEvents(EventsHandle aHandle);
    void eventAdd(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName);
    void eventDrop(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QString aEventName);
    void eventList(ZrSqlEventsImpl *aObject, EventsHandle aHandle, QStringList *aList);
    void eventClear(ZrSqlEventsImpl *aObject, EventsHandle aHandle);
    void eventDispatch(ZrSqlEventsImpl *aObject, EventsHandle aHandle);

protected:
    bool event(QEvent *event) override;

private slots:
    void shutdown();

private:
    // Queues a call of a requester's signal or slot to the requester's thread, unless muted.
    template <typename... Args>
    void notify(QObject *requester, const char *member, Args &&...args);
    void notifyError(QObject *requester, const QString &text);
    // The error path of a request: the text into the caller's exception, and "error" with
    // signalText (the text itself when null) unless emitError is false.
    void fail(QObject *requester, const char *function, const QString &text, ZrSqlException *exception,
              bool emitError = true, const QString &signalText = QString());
    template <typename Record>
    void release(Record *record);
    void releaseAll();

    // The records of live handles; a handle this worker does not hold throws.
    const IBPP::Database &databaseOf(DatabaseHandle handle) const;
    const IBPP::Transaction &transactionOf(TransactionHandle handle) const;
    const IBPP::Statement &statementOf(StatementHandle handle) const;
    bool hasEvents(EventsHandle handle) const;

    QString traceSql(const IBPP::Statement &statement) const;
    void transactionStep(ZrSqlTransactionImpl *object, TransactionHandle handle, ZrSqlException *exception,
                         ZrSqlTraceEvent step);
    void startImplicitly(ZrSqlStatementImpl *object, const IBPP::Statement &statement);
    void startFetching(ZrSqlStatementImpl *object, StatementHandle handle);
    // The next row of the asynchronous fetch: from the rows read ahead while there are any,
    // otherwise a traced fetch of the client layer.
    bool fetchNextRow(ZrSqlStatementImpl *object, StatementHandle handle, ZrSqlRow &row);

    // Read-ahead of fetchRow; every step runs here, on the worker.
    void startReadAhead(ZrSqlStatementImpl *object, StatementHandle handle, const ZrSqlRow &row);
    void readAheadStep(StatementHandle handle, const std::shared_ptr<ZrSqlReadAhead> &readAhead,
                       quint64 generation);
    // Stops the read-ahead and takes its next row or end; Ask when none is left.
    ZrSqlReadAhead::Take takeReadAhead(StatementHandle handle, ZrSqlRow &row, QString &failure);
    // No further fetch; the rows already read stay for the caller.
    void haltReadAhead(StatementHandle handle);
    // The statement is executed, prepared or freed again: the rows not taken are gone.
    void dropReadAhead(StatementHandle handle);
    // Before the end of transaction (every transaction when null) or of the attachment: the
    // caller would have found the cursor open, so it finds it closed by that end.
    void settleReadAheads(const IBPP::ITransaction *transaction);

    std::vector<EventsHandle> m_events;
    QTextCodec *m_codec = nullptr;
    std::unique_ptr<QTextDecoder> m_decoder;

    // Every record this worker made and has not released, so that shutdown can release them and
    // a stale or repeated destroy request is ignored.
    DatabaseHandle m_database = nullptr;
    std::unordered_set<TransactionHandle> m_transactions;
    std::unordered_set<StatementHandle> m_statements;

    // Cross-thread cancel and muting.
    QMutex m_crossThreadMutex;
    std::atomic<int> m_busy{0};
    // Once muted (the connection is going), requesters may be freed at any time: queued
    // requests still run against the client layer but never touch a requester again.
    std::atomic<bool> m_muted{false};
    std::atomic<quint64> m_queuedRequests{0};
    template <typename T>
    T *live(T *requester) const
    {
        return m_muted.load() ? nullptr : requester;
    }
};
