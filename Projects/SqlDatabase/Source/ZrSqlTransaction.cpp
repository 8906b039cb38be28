/*
 * Forwards the public transaction calls to a private object that talks to the worker thread, and
 * re-emits that object's started, commited, rolledBack and error signals. The private object is a
 * QObject child of this one, so the base destructor deletes it, and its own destructor then ends
 * the transaction.
 */
#include "ZrSqlTransaction.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlTransactionImpl.h"

ZrSqlTransaction::ZrSqlTransaction(ZrSqlDatabase &database, ZrSqlTraceLocation &&traceLocation,
                                   ZrSqlTransactionMode mode)
    : m_impl(new ZrSqlTransactionImpl(this, database.impl(), traceLocation, mode))
{
    connect(m_impl, &ZrSqlTransactionImpl::started, this, &ZrSqlTransaction::started);
    connect(m_impl, &ZrSqlTransactionImpl::commited, this, &ZrSqlTransaction::commited);
    connect(m_impl, &ZrSqlTransactionImpl::rolledBack, this, &ZrSqlTransaction::rolledBack);
    connect(m_impl, &ZrSqlTransactionImpl::error, this, &ZrSqlTransaction::error);
}

ZrSqlTransaction::~ZrSqlTransaction() = default;

void ZrSqlTransaction::start() { m_impl->start(); }
void ZrSqlTransaction::startWaiting() { m_impl->startWaiting(); }

void ZrSqlTransaction::commit()
{
    // Even this queued commit blocks for the isStarted round trip. A start() queued earlier from
    // the same thread is handled first, so start() followed by commit() does commit.
    if (isStarted())
        m_impl->commit();
}

void ZrSqlTransaction::commitWaiting()
{
    if (isStarted())
        m_impl->commitWaiting();
}

void ZrSqlTransaction::commitRetaining() { m_impl->commitRetaining(); }
void ZrSqlTransaction::commitRetainingWaiting() { m_impl->commitRetainingWaiting(); }
void ZrSqlTransaction::rollBack() { m_impl->rollBack(); }
void ZrSqlTransaction::rollBackWaiting() { m_impl->rollBackWaiting(); }
bool ZrSqlTransaction::isStarted() { return m_impl->isStarted(); }
ZrSqlTransactionMode ZrSqlTransaction::mode() const { return m_impl->mode(); }
bool ZrSqlTransaction::autoCommit() const { return m_impl->autoCommit(); }
void ZrSqlTransaction::setAutoCommit(bool autoCommit) { m_impl->setAutoCommit(autoCommit); }
