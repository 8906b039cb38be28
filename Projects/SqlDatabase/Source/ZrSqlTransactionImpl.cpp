/*
 * Turns transaction calls into signals that run slots on the connection's worker thread. Each
 * operation has a queued signal and a blocking one, both leading to the same slot, and the
 * constructor wires them before it asks the worker for a handle. Later requests pass through
 * waiting() or queued(), which first check that the handle and the connection still exist. The
 * destructor commits if asked to, then has the worker release the handle.
 */
#include "ZrSqlTransactionImpl.h"

#include "ZrLogger.h"
#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlDatabaseThread.h"

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

// Builds the exception without throwing it, so that waiting() can throw it while queued() only
// logs its text.
ZrSqlException unusable(bool hasConnection)
{
    return ZrSqlException(hasConnection ? QStringLiteral("The transaction has no handle")
                                        : QStringLiteral("The connection of the transaction no longer exists"));
}

} // namespace

ZrSqlTransactionImpl::ZrSqlTransactionImpl(QObject *parent, ZrSqlDatabaseImpl *database,
                                           const ZrSqlTraceLocation &traceLocation, ZrSqlTransactionMode mode)
    : QObject(parent), m_mode(mode), m_database(database), m_traceLocation(traceLocation)
{
    ZrSqlTraceScope trace(ZrSqlTraceEvent::TransactionCreate, this);
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlTransactionImpl::ZrSqlTransactionImpl",
               "Failed to create transaction, Error: %1", QStringLiteral("no connection"));
        // Leaves the handle null and nothing connected, so later waiting requests throw, queued
        // ones are logged and isStarted() answers false.
        return;
    }
    ZrSqlDatabaseThread *thread = database->workerThread();
    using Request = void (ZrSqlTransactionImpl::*)(ZrSqlTransactionImpl *, TransactionHandle, ZrSqlException *);
    using Slot = void (ZrSqlDatabaseThread::*)(ZrSqlTransactionImpl *, TransactionHandle, ZrSqlException *);
    const struct
    {
        Request queued;
        Request waiting;
        Slot slot;
    } steps[] = {
        {&ZrSqlTransactionImpl::transactionStart, &ZrSqlTransactionImpl::transactionStartWaiting,
         &ZrSqlDatabaseThread::transactionStart},
        {&ZrSqlTransactionImpl::transactionCommit, &ZrSqlTransactionImpl::transactionCommitWaiting,
         &ZrSqlDatabaseThread::transactionCommit},
        {&ZrSqlTransactionImpl::transactionCommitRetaining,
         &ZrSqlTransactionImpl::transactionCommitRetainingWaiting, &ZrSqlDatabaseThread::transactionCommitRetaining},
        {&ZrSqlTransactionImpl::transactionRollBack, &ZrSqlTransactionImpl::transactionRollBackWaiting,
         &ZrSqlDatabaseThread::transactionRollBack},
    };
    connect(this, &ZrSqlTransactionImpl::statementExecuted, database, &ZrSqlDatabaseImpl::statementExecuted);
    // Blocking connections make the emit return only after the slot has run. Emitting such a
    // signal from the worker thread itself would deadlock.
    connect(this, &ZrSqlTransactionImpl::createTransaction, thread, &ZrSqlDatabaseThread::createTransaction,
            Qt::BlockingQueuedConnection);
    connect(this, &ZrSqlTransactionImpl::destroyTransaction, thread, &ZrSqlDatabaseThread::destroyTransaction,
            Qt::BlockingQueuedConnection);
    for (const auto &step : steps) {
        connect(this, step.queued, thread, step.slot, Qt::QueuedConnection);
        // Runs inside the emit on the caller's thread, after the request has been posted, because
        // slots run in the order they were connected.
        connect(this, step.queued, thread, [thread] { thread->noteQueuedRequest(); }, Qt::DirectConnection);
        connect(this, step.waiting, thread, step.slot, Qt::BlockingQueuedConnection);
    }
    connect(this, &ZrSqlTransactionImpl::transactionIsStarted, thread, &ZrSqlDatabaseThread::transactionIsStarted,
            Qt::BlockingQueuedConnection);
    // Must follow the connections above, or the request would reach no one. If the worker stores
    // no handle, construction still succeeds and usable() stays false.
    emit createTransaction(this, database->handle(), mode);
}

ZrSqlTransactionImpl::~ZrSqlTransactionImpl()
{
    ZrSqlTraceScope trace(ZrSqlTraceEvent::TransactionDestroy, this);
    if (m_autoCommit && usable()) {
        // Nothing may leave a destructor: a failed commit is logged, and the release below
        // rolls the transaction back.
        try {
            if (isStarted())
                commitWaiting();
        } catch (const std::exception &e) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlTransactionImpl::~ZrSqlTransactionImpl",
                   "Failed to commit transaction, Error: %1", QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlTransactionImpl::~ZrSqlTransactionImpl",
                   "Failed to commit transaction, Error: unknown");
        }
    }
    // This blocks, and the worker takes requests in the order they were posted. Those queued
    // earlier from this thread, which carry a raw pointer to this object, are therefore handled
    // before it goes away.
    if (usable())
        emit destroyTransaction(m_handle);
}

ZrSqlDatabaseImpl *ZrSqlTransactionImpl::databaseImpl() const
{
    return m_database.data();
}

bool ZrSqlTransactionImpl::usable() const
{
    return m_handle && !m_database.isNull();
}

void ZrSqlTransactionImpl::waiting(Request request)
{
    if (!usable())
        throw unusable(!m_database.isNull());
    // Lives on this stack frame, so its address may only go to a blocking signal.
    ZrSqlException exception;
    emit(this->*request)(this, m_handle, &exception);
    // Comes before raise(), so that it also happens when the request failed.
    ZrSqlDatabaseThread::deliverNotifications();
    exception.raise();
}

void ZrSqlTransactionImpl::queued(Request request)
{
    if (!usable()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlTransactionImpl::queued", "Request not sent, Error: %1",
               unusable(!m_database.isNull()).detailedMessage());
        return;
    }
    // Passes no exception object, because this call returns before the worker runs and a local one
    // would be gone by then.
    emit(this->*request)(this, m_handle, nullptr);
}

void ZrSqlTransactionImpl::start() { queued(&ZrSqlTransactionImpl::transactionStart); }
void ZrSqlTransactionImpl::startWaiting() { waiting(&ZrSqlTransactionImpl::transactionStartWaiting); }
void ZrSqlTransactionImpl::commit() { queued(&ZrSqlTransactionImpl::transactionCommit); }
void ZrSqlTransactionImpl::commitWaiting() { waiting(&ZrSqlTransactionImpl::transactionCommitWaiting); }
void ZrSqlTransactionImpl::commitRetaining() { queued(&ZrSqlTransactionImpl::transactionCommitRetaining); }
void ZrSqlTransactionImpl::commitRetainingWaiting()
{
    waiting(&ZrSqlTransactionImpl::transactionCommitRetainingWaiting);
}
void ZrSqlTransactionImpl::rollBack() { queued(&ZrSqlTransactionImpl::transactionRollBack); }
void ZrSqlTransactionImpl::rollBackWaiting() { waiting(&ZrSqlTransactionImpl::transactionRollBackWaiting); }

bool ZrSqlTransactionImpl::isStarted()
{
    // Stays false when no request can be sent, so a lost connection reads as not started rather
    // than raising an error.
    bool result = false;
    if (usable())
        emit transactionIsStarted(this, m_handle, &result);
    return result;
}
