/*
 * Turns the operations of a statement into requests to the connection's worker thread, each sent
 * by emitting a signal that create has connected to a worker slot. Blocking requests wait for the
 * slot and bring an error back in a local ZrSqlException; queued ones pass a null pointer for it
 * and return at once. An execute called while a fetch runs asks the fetch to stop and calls itself
 * again through the event loop. The stop request is guarded by m_mutex, and m_params keeps the
 * parameter values that params() returns.
 */
#include "ZrSqlStatementImpl.h"

#include "ZrLogger.h"
#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlDatabaseThread.h"
#include "ZrSqlReadAhead_p.h"
#include "ZrSqlTransactionImpl.h"

#include <QMutexLocker>

#include <stdexcept>

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

QString address(const void *pointer)
{
    return QStringLiteral("%1").arg(quintptr(pointer), 8, 16, QLatin1Char('0'));
}

// Thrown by the blocking operations when usable() is false. savePrepareWaiting, isPrepared and
// askSql give false or an empty text instead, and the queued operations return without doing
// anything.
ZrSqlException noConnection()
{
    return ZrSqlException(QStringLiteral("The connection of the statement no longer exists"));
}

// Overloads of the requests and slots, for connect.
using ExecFlag = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, StatementHandle, bool, ZrSqlException *);
using ExecSql = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, StatementHandle, QString, bool, ZrSqlException *);
using ExecParams = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, StatementHandle, ZrSqlRow, bool,
                                                ZrSqlException *);
using ExecSqlParams = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, StatementHandle, QString, ZrSqlRow, bool,
                                                   ZrSqlException *);
using SlotFlag = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, StatementHandle, bool, ZrSqlException *);
using SlotSql = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, StatementHandle, QString, bool, ZrSqlException *);
using SlotParams = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, StatementHandle, ZrSqlRow, bool,
                                                 ZrSqlException *);
using SlotSqlParams = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, StatementHandle, QString, ZrSqlRow, bool,
                                                    ZrSqlException *);

using DeferFlag = void (ZrSqlStatementImpl::*)(bool);
using DeferSql = void (ZrSqlStatementImpl::*)(QString, bool);
using DeferParams = void (ZrSqlStatementImpl::*)(ZrSqlRow, bool);
using DeferSqlParams = void (ZrSqlStatementImpl::*)(QString, ZrSqlRow, bool);

} // namespace

ZrSqlStatementImpl::ZrSqlStatementImpl(QObject *parent, ZrSqlDatabaseImpl *database,
                                       ZrSqlTransactionImpl *transaction)
    : QObject(parent), m_transaction(transaction), m_database(database)
{
    create(nullptr);
}

ZrSqlStatementImpl::ZrSqlStatementImpl(QObject *parent, ZrSqlDatabaseImpl *database,
                                       ZrSqlTransactionImpl *transaction, const QString &sql)
    : QObject(parent), m_transaction(transaction), m_database(database)
{
    create(&sql);
}

// Gets the handle with a blocking request and connects the other requests only once it exists. A
// null sql makes a statement without text. When this throws, the constructor fails and the
// destructor does not run, so no destroyStatement is sent.
void ZrSqlStatementImpl::create(const QString *sql)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlStatementImpl::ZrSqlStatementImpl",
           "ZrSqlStatementImpl::ctor, this: %1, m_handle: %2", address(this), address(m_handle));
    ZrSqlDatabaseImpl *database = m_database.data();
    ZrSqlTransactionImpl *transaction = m_transaction.data();
    if (!database || !transaction)
        throw std::runtime_error("ZrSqlStatementImpl failed to create a handle");
    m_readAhead = std::make_shared<ZrSqlReadAhead>();
    if (!sql)
        connect(this, &ZrSqlStatementImpl::statementExecuted, transaction, &ZrSqlTransactionImpl::statementExecuted);
    ZrSqlDatabaseThread *thread = database->workerThread();
    if (sql) {
        using Create = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, DatabaseHandle, TransactionHandle, QString);
        using Slot = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, DatabaseHandle, TransactionHandle, QString);
        // A blocking queued connection deadlocks when the signal is emitted in the receiver's own
        // thread, so statements must not be created or used with blocking calls on the worker
        // thread.
        connect(this, Create(&ZrSqlStatementImpl::createStatement), thread, Slot(&ZrSqlDatabaseThread::createStatement),
                Qt::BlockingQueuedConnection);
        emit createStatement(this, database->handle(), transaction->handle(), *sql);
    } else {
        using Create = void (ZrSqlStatementImpl::*)(ZrSqlStatementImpl *, DatabaseHandle, TransactionHandle);
        using Slot = void (ZrSqlDatabaseThread::*)(ZrSqlStatementImpl *, DatabaseHandle, TransactionHandle);
        connect(this, Create(&ZrSqlStatementImpl::createStatement), thread, Slot(&ZrSqlDatabaseThread::createStatement),
                Qt::BlockingQueuedConnection);
        emit createStatement(this, database->handle(), transaction->handle());
    }
    // The emit above returned only after the worker slot had finished, so a handle still null here
    // means that creation failed.
    if (!m_handle)
        throw std::runtime_error("ZrSqlStatementImpl failed to create a handle");
    m_thread = thread;

    const auto blocking = Qt::BlockingQueuedConnection;
    const auto queued = Qt::QueuedConnection;
    connect(this, &ZrSqlStatementImpl::destroyStatement, thread, &ZrSqlDatabaseThread::destroyStatement, blocking);
    // The same worker slots serve the queued and the blocking form of prepare and execute. The
    // forms differ in the connection type and in the exception pointer, which is null for queued
    // requests because the caller's local would be gone by the time they run.
    connect(this, &ZrSqlStatementImpl::statementPrepare, thread, &ZrSqlDatabaseThread::statementPrepare, queued);
    connect(this, ExecFlag(&ZrSqlStatementImpl::statementExecute), thread,
            SlotFlag(&ZrSqlDatabaseThread::statementExecute), queued);
    connect(this, ExecSql(&ZrSqlStatementImpl::statementExecute), thread,
            SlotSql(&ZrSqlDatabaseThread::statementExecute), queued);
    connect(this, ExecParams(&ZrSqlStatementImpl::statementExecute), thread,
            SlotParams(&ZrSqlDatabaseThread::statementExecute), queued);
    connect(this, ExecSqlParams(&ZrSqlStatementImpl::statementExecute), thread,
            SlotSqlParams(&ZrSqlDatabaseThread::statementExecute), queued);
    connect(this, &ZrSqlStatementImpl::statementStartFetch, thread, &ZrSqlDatabaseThread::statementStartFetch,
            queued);
    connect(this, &ZrSqlStatementImpl::statementExecuteScript, thread, &ZrSqlDatabaseThread::statementExecuteScript,
            queued);
    connect(this, &ZrSqlStatementImpl::statementPrepareWaiting, thread, &ZrSqlDatabaseThread::statementPrepare,
            blocking);
    connect(this, ExecFlag(&ZrSqlStatementImpl::statementExecuteWaiting), thread,
            SlotFlag(&ZrSqlDatabaseThread::statementExecute), blocking);
    connect(this, ExecSql(&ZrSqlStatementImpl::statementExecuteWaiting), thread,
            SlotSql(&ZrSqlDatabaseThread::statementExecute), blocking);
    connect(this, ExecParams(&ZrSqlStatementImpl::statementExecuteWaiting), thread,
            SlotParams(&ZrSqlDatabaseThread::statementExecute), blocking);
    connect(this, ExecSqlParams(&ZrSqlStatementImpl::statementExecuteWaiting), thread,
            SlotSqlParams(&ZrSqlDatabaseThread::statementExecute), blocking);
    connect(this, &ZrSqlStatementImpl::statementSetParam, thread, &ZrSqlDatabaseThread::statementSetParam, blocking);
    connect(this, &ZrSqlStatementImpl::statementGetSql, thread, &ZrSqlDatabaseThread::statementGetSql, blocking);
    connect(this, &ZrSqlStatementImpl::statementGetAffectedRows, thread,
            &ZrSqlDatabaseThread::statementGetAffectedRows, blocking);
    // Queued, so each row of a running fetch is a separate event and requests already waiting on
    // the worker get their turn between rows.
    connect(this, &ZrSqlStatementImpl::statementFetchNext, thread, &ZrSqlDatabaseThread::statementFetchNext, queued);
    connect(this, &ZrSqlStatementImpl::statementFetchSingleRow, thread, &ZrSqlDatabaseThread::statementFetchSingleRow,
            blocking);
    connect(this, &ZrSqlStatementImpl::statementIsPrepared, thread, &ZrSqlDatabaseThread::statementIsPrepared,
            blocking);
    connect(this, &ZrSqlStatementImpl::statementInfo, thread, &ZrSqlDatabaseThread::statementInfo, blocking);
    connect(this, &ZrSqlStatementImpl::statementValues, thread, &ZrSqlDatabaseThread::statementValues, blocking);
    // fetchRow takes rows read ahead only while no queued request of the connection waits.
    const auto note = [thread] { thread->noteQueuedRequest(); };
    connect(this, &ZrSqlStatementImpl::statementPrepare, thread, note, Qt::DirectConnection);
    connect(this, ExecFlag(&ZrSqlStatementImpl::statementExecute), thread, note, Qt::DirectConnection);
    connect(this, ExecSql(&ZrSqlStatementImpl::statementExecute), thread, note, Qt::DirectConnection);
    connect(this, ExecParams(&ZrSqlStatementImpl::statementExecute), thread, note, Qt::DirectConnection);
    connect(this, ExecSqlParams(&ZrSqlStatementImpl::statementExecute), thread, note, Qt::DirectConnection);
    connect(this, &ZrSqlStatementImpl::statementStartFetch, thread, note, Qt::DirectConnection);
    connect(this, &ZrSqlStatementImpl::statementExecuteScript, thread, note, Qt::DirectConnection);
    connect(this, &ZrSqlStatementImpl::statementFetchNext, thread, note, Qt::DirectConnection);
    // With the default connection type these slots run in the thread this object lives in, even
    // when the worker emits the signals. So m_isFetching changes there and is read without the
    // mutex.
    connect(this, &ZrSqlStatementImpl::fetchFinished, this, &ZrSqlStatementImpl::finished);
    connect(this, &ZrSqlStatementImpl::fetchStarted, this, &ZrSqlStatementImpl::started);
}

ZrSqlTransactionImpl *ZrSqlStatementImpl::transactionImpl() const
{
    return m_transaction.data();
}

ZrSqlDatabaseImpl *ZrSqlStatementImpl::databaseImpl() const
{
    return m_database.data();
}

ZrSqlStatementImpl::~ZrSqlStatementImpl()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlStatementImpl::~ZrSqlStatementImpl",
           "ZrSqlStatementImpl::dtor, this: %1, m_handle: %2", address(this), address(m_handle));
    // A script still running stops before its next statement instead of holding the release.
    m_scriptCancelled = true;
    // Blocks until the worker has released the handle. Requests queued earlier are handled first,
    // while this object and its handle still exist for them.
    if (m_handle && usable())
        emit destroyStatement(m_handle);
}

// Blocking operations -------------------------------------------------------------------------

void ZrSqlStatementImpl::prepareWaiting(const QString &sql)
{
    if (!usable())
        throw noConnection();
    // The worker writes its error into this local, which outlives the request because the emit
    // blocks. raise comes last, so preparedWaiting and the pending notifications go out even when
    // the prepare failed.
    ZrSqlException exception;
    emit statementPrepareWaiting(this, m_handle, sql, &exception);
    emit preparedWaiting();
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
}

bool ZrSqlStatementImpl::savePrepareWaiting(const QString &sql)
{
    if (!usable())
        return false;
    ZrSqlException exception;
    // Set only for the length of the blocking request, so later prepares are not affected. The
    // error is not raised but turned into the return value.
    m_safePrepare = true;
    emit statementPrepareWaiting(this, m_handle, sql, &exception);
    m_safePrepare = false;
    ZrSqlDatabaseThread::deliverNotifications();
    return !exception.hasMessage();
}

void ZrSqlStatementImpl::executeWaiting()
{
    // The four executeWaiting overloads keep one order: announce the text, drop an old stop
    // request, execute, deliver notifications, raise, update the parameter cache. So
    // statementExecuted is sent before the run and also for one that fails, while a failure leaves
    // the cache as it was.
    if (!usable())
        throw noConnection();
    const QString sql = askSql();
    emit statementExecuted(sql);
    ZrSqlException exception;
    clearStaleStopRequest();
    emit statementExecuteWaiting(this, m_handle, false, &exception);
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
    clearParamCacheWithoutMarkers(askSql());
}

void ZrSqlStatementImpl::executeWaiting(const QString &sql)
{
    if (!usable())
        throw noConnection();
    emit statementExecuted(sql);
    ZrSqlException exception;
    clearStaleStopRequest();
    emit statementExecuteWaiting(this, m_handle, sql, false, &exception);
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
    clearParamCacheWithoutMarkers(sql);
}

void ZrSqlStatementImpl::executeWaiting(const ZrSqlVariantList &params)
{
    if (!usable())
        throw noConnection();
    // The caller gave no text, so the one to announce is asked from the worker.
    emit statementExecuted(askSql());
    ZrSqlException exception;
    clearStaleStopRequest();
    emit statementExecuteWaiting(this, m_handle, params, false, &exception);
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
    setParamCache(params);
}

void ZrSqlStatementImpl::executeWaiting(const QString &sql, const ZrSqlVariantList &params)
{
    if (!usable())
        throw noConnection();
    emit statementExecuted(sql);
    ZrSqlException exception;
    clearStaleStopRequest();
    emit statementExecuteWaiting(this, m_handle, sql, params, false, &exception);
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
    setParamCache(params);
}

void ZrSqlStatementImpl::setParam(int position, const ZrSqlVariant &value)
{
    if (!usable())
        throw noConnection();
    ZrSqlException exception;
    emit statementSetParam(this, m_handle, position, value, &exception);
    exception.raise();
    // Cached only after the worker has accepted the value; a rejected one leaves the earlier entry
    // in place.
    m_params[position] = value;
}

bool ZrSqlStatementImpl::fetchRow(ZrSqlVariantList &row)
{
    if (!usable())
        throw noConnection();
    ZrSqlException exception;
    QString failure;
    bool wantStep = false;
    // Answers from the rows read ahead where possible, without a round trip to the worker. Only
    // Ask leaves the switch and goes on to the blocking request below.
    switch (m_readAhead->take(row, failure, wantStep, m_thread->queuedRequests())) {
    case ZrSqlReadAhead::Take::Row:
        // A further step is queued only when take asks for one, and is given the same buffer
        // object that take reads from.
        if (wantStep)
            m_thread->queueReadAheadStep(m_handle, m_readAhead);
        return true;
    case ZrSqlReadAhead::Take::NoRow:
        return false;
    case ZrSqlReadAhead::Take::Failure:
        // A failure met while reading ahead reaches the caller here, as the exception a direct
        // request would have raised.
        exception.setExceptionMessage(failure);
        exception.raise();
        return false;
    case ZrSqlReadAhead::Take::Ask:
        break;
    }
    emit statementFetchSingleRow(this, m_handle, &row, &exception);
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
    // The worker reports the end of the rows by leaving the row empty, not by an error.
    return !row.isEmpty();
}

void ZrSqlStatementImpl::getValues(ZrSqlVariantList &row)
{
    if (!usable())
        throw noConnection();
    ZrSqlException exception;
    emit statementValues(this, m_handle, row, &exception);
    exception.raise();
}

int ZrSqlStatementImpl::affectedRows()
{
    if (!usable())
        throw noConnection();
    ZrSqlException exception;
    // Stays -1 if the worker reports no count and no error.
    int result = -1;
    emit statementGetAffectedRows(this, m_handle, &result, &exception);
    exception.raise();
    return result;
}

bool ZrSqlStatementImpl::isPrepared()
{
    bool result = false;
    if (usable()) {
        // An error from this request is dropped, so false can also mean that the question failed.
        ZrSqlException exception;
        emit statementIsPrepared(this, m_handle, &result, &exception);
    }
    return result;
}

QString ZrSqlStatementImpl::sql()
{
    return askSql();
}

QVariant ZrSqlStatementImpl::info(StatementInfo code, const QVariant &parameter)
{
    if (!usable())
        throw noConnection();
    ZrSqlException exception;
    // If the worker sets nothing, the result stays an invalid QVariant, which the callers' toInt
    // and toString turn into 0 and an empty text.
    QVariant result;
    emit statementInfo(this, m_handle, code, parameter, &result, &exception);
    exception.raise();
    return result;
}

ZrSqlVariantList ZrSqlStatementImpl::params() const
{
    // Lists only the positions that hold a value and leaves no gaps: with positions 0 and 2 set,
    // the list has two entries, so an index in it need not be the parameter's position.
    ZrSqlVariantList list;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        list.append(it.value());
    return list;
}

QString ZrSqlStatementImpl::askSql()
{
    // Blocks like the other requests, but gives an empty text instead of throwing when there is no
    // connection.
    QString text;
    if (usable())
        emit statementGetSql(this, m_handle, &text);
    return text;
}

void ZrSqlStatementImpl::setParamCache(const ZrSqlVariantList &params)
{
    // Replaces the whole cache: after values for 0, 1 and 2, a list of two leaves just positions 0
    // and 1.
    m_params.clear();
    for (unsigned int i = 0; i < params.count(); ++i)
        m_params.insert(int(i), params[i]);
}

void ZrSqlStatementImpl::clearParamCacheWithoutMarkers(const QString &sql)
{
    // A text with a '?' keeps the values set by setParam, since they belong to its markers. The
    // test is on characters alone, so a '?' inside a literal keeps them too.
    if (!sql.contains(QLatin1Char('?')))
        m_params.clear();
}

// Queued operations ---------------------------------------------------------------------------

void ZrSqlStatementImpl::prepare(const QString &sql)
{
    // The null pointer tells the worker that no caller waits for the error.
    if (usable())
        emit statementPrepare(this, m_handle, sql, nullptr);
}

void ZrSqlStatementImpl::fetch()
{
    if (!usable())
        return;
    clearStaleStopRequest();
    emit statementStartFetch(this, m_handle);
}

void ZrSqlStatementImpl::stopFetching(bool stop)
{
    // Only leaves a request; m_isFetching stays true until fetchFinished has arrived, so the fetch
    // may deliver more rows after this call.
    QMutexLocker lock(&m_mutex);
    m_stopFetching = stop;
}

bool ZrSqlStatementImpl::takeStopRequest()
{
    // Reads and clears under one lock, so a request is used up by the one who takes it and a
    // request set just afterwards is not lost.
    QMutexLocker lock(&m_mutex);
    const bool stop = m_stopFetching;
    m_stopFetching = false;
    return stop;
}

void ZrSqlStatementImpl::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_stopFetching = true;
}

void ZrSqlStatementImpl::clearStaleStopRequest()
{
    // During a fetch the request is meant for that fetch and must stay. Without one it is left
    // over from earlier and would end the next fetch too soon.
    if (m_isFetching)
        return;
    QMutexLocker lock(&m_mutex);
    m_stopFetching = false;
}

void ZrSqlStatementImpl::started()
{
    m_isFetching = true;
}

void ZrSqlStatementImpl::finished()
{
    m_isFetching = false;
}

void ZrSqlStatementImpl::fetchDataset(ZrSqlRow row)
{
    // Slots connected directly have handled the row before the next one is asked for. Since such a
    // slot may have closed the connection, usable() is tested again.
    emit fetched(row);
    if (usable())
        emit statementFetchNext(this, m_handle);
}

void ZrSqlStatementImpl::emitPrepared()
{
    emit prepared();
}

void ZrSqlStatementImpl::executeScript(const QStringList &sql)
{
    if (!usable())
        return;
    // Kept because the worker reports progress only as an index, which startScriptStatement turns
    // back into the text.
    m_script = sql;
    clearStaleStopRequest();
    emit statementExecuteScript(this, m_handle, sql);
}

void ZrSqlStatementImpl::startScriptStatement(int index)
{
    // Ignores an index outside the script sent last: with three statements, only 0 to 2 pass.
    if (index < 0 || index >= m_script.size())
        return;
    const QString sql = m_script.at(index);
    emit statementExecuted(sql);
    // The cache is brought up to date before scriptStatementStarted, so its receivers see params()
    // as it stands for this statement.
    clearParamCacheWithoutMarkers(sql);
    emit scriptStatementStarted(index);
}

// The execute slots run the requests now when no fetch is running; otherwise they ask the
// fetch to stop and come back through the event loop until it has finished.

void ZrSqlStatementImpl::execute(bool startFetch)
{
    if (!usable())
        return;
    const QString sql = askSql();
    if (!m_isFetching) {
        // Now that the call goes through, the connection used for waiting is no longer needed. The
        // stop request has to go as well: a waiting pass may have set it again after the old fetch
        // had already taken it, and it would then hit the new fetch.
        disconnect(m_deferred[0]);
        clearStaleStopRequest();
        emit statementExecuted(sql);
        emit statementExecute(this, m_handle, startFetch, nullptr);
        // The text of a statement executed without text does not change.
        clearParamCacheWithoutMarkers(sql);
        return;
    }
    requestStop();
    // Each overload has its own entry in m_deferred: 0 for the flag alone, 1 for text, 2 for
    // parameters, 3 for both. The old connection is dropped before a new one is made, since with
    // two of them a single emit would post the call twice.
    disconnect(m_deferred[0]);
    m_deferred[0] = connect(this, DeferFlag(&ZrSqlStatementImpl::executeSignal), this,
                            DeferFlag(&ZrSqlStatementImpl::execute), Qt::QueuedConnection);
    emit statementExecuted(sql);
    // Posts this same call to the event loop. If the fetch is still running when it arrives, the
    // call ends up here again; once finished() has cleared m_isFetching it takes the branch above.
    // The thread therefore needs a running event loop.
    emit executeSignal(startFetch);
}

void ZrSqlStatementImpl::execute(QString sql, bool startFetch)
{
    if (!usable())
        return;
    // While a fetch runs, even one already asked to stop, the execution waits for its end: run
    // now, the stale stop would cut the new fetch short after its first row.
    if (!m_isFetching) {
        disconnect(m_deferred[1]);
        clearStaleStopRequest();
        emit statementExecuted(sql);
        emit statementExecute(this, m_handle, sql, startFetch, nullptr);
        clearParamCacheWithoutMarkers(sql);
        return;
    }
    requestStop();
    disconnect(m_deferred[1]);
    m_deferred[1] = connect(this, DeferSql(&ZrSqlStatementImpl::executeSignal), this,
                            DeferSql(&ZrSqlStatementImpl::execute), Qt::QueuedConnection);
    emit statementExecuted(sql);
    emit executeSignal(sql, startFetch);
}

void ZrSqlStatementImpl::execute(ZrSqlRow params, bool startFetch)
{
    if (!usable())
        return;
    if (!m_isFetching) {
        disconnect(m_deferred[2]);
        clearStaleStopRequest();
        emit statementExecuted(askSql());
        emit statementExecute(this, m_handle, params, startFetch, nullptr);
        // Filled as soon as the request is queued, before the worker has run it, so unlike in
        // executeWaiting a later failure does not keep the old values.
        setParamCache(params);
        return;
    }
    requestStop();
    disconnect(m_deferred[2]);
    m_deferred[2] = connect(this, DeferParams(&ZrSqlStatementImpl::executeSignal), this,
                            DeferParams(&ZrSqlStatementImpl::execute), Qt::QueuedConnection);
    emit statementExecuted(askSql());
    emit executeSignal(params, startFetch);
}

void ZrSqlStatementImpl::execute(QString sql, ZrSqlRow params, bool startFetch)
{
    if (!usable())
        return;
    if (!m_isFetching) {
        disconnect(m_deferred[3]);
        clearStaleStopRequest();
        emit statementExecuted(sql);
        emit statementExecute(this, m_handle, sql, params, startFetch, nullptr);
        setParamCache(params);
        return;
    }
    requestStop();
    disconnect(m_deferred[3]);
    m_deferred[3] = connect(this, DeferSqlParams(&ZrSqlStatementImpl::executeSignal), this,
                            DeferSqlParams(&ZrSqlStatementImpl::execute), Qt::QueuedConnection);
    emit statementExecuted(sql);
    // Text and values travel as copies in the queued call, so the caller may change or destroy its
    // own while the execution waits.
    emit executeSignal(sql, params, startFetch);
}
