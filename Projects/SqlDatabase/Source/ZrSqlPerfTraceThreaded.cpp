/*
 * Turns transaction and statement objects into the ids and the call-site location that
 * ZrSqlPerfTrace::Trace writes. A ZrSqlTraceScope decides at construction whether it measures; its
 * destructor stops the clock and hands the objects to one of the two trace functions, which check
 * the trace state again. The scope keeps bare pointers, so the objects must outlive it.
 */
#include "ZrSqlPerfTrace.h"

#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlTransactionImpl.h"

namespace {

quintptr idOf(const void *aObject)
{
    return reinterpret_cast<quintptr>(aObject);
}

// Used for a statement without a transaction; Trace turns the null texts into empty fields.
const ZrSqlTraceLocation s_noLocation(nullptr, 0, nullptr);

} // namespace

void traceThreadedTransactionEvent(ZrSqlTraceEvent aEvent, const ZrSqlTraceEventTime &aTime,
                                   const ZrSqlTransactionImpl *aTransaction) noexcept
{
    if (!aTransaction || !ZrSqlPerfTrace::GetEnabled())
        return;
    ZrSqlPerfTrace::Trace(aEvent, aTime, idOf(aTransaction->databaseImpl()), idOf(aTransaction), 0,
                          aTransaction->traceLocation(), QString());
}

void traceThreadedStatementEvent(ZrSqlTraceEvent aEvent, const ZrSqlTraceEventTime &aTime,
                                 const ZrSqlStatementImpl *aStatement, const QString &aSql) noexcept
{
    if (!aStatement || !ZrSqlPerfTrace::GetEnabled())
        return;
    const ZrSqlTransactionImpl *transaction = aStatement->transactionImpl();
    ZrSqlPerfTrace::Trace(aEvent, aTime, idOf(aStatement->databaseImpl()),
                          idOf(transaction), idOf(aStatement),
                          transaction ? transaction->traceLocation() : s_noLocation, aSql);
}

ZrSqlTraceScope::ZrSqlTraceScope(ZrSqlTraceEvent aEvent,
                                 const ZrSqlTransactionImpl *aTransaction) noexcept
    : m_event(aEvent), m_active(ZrSqlPerfTrace::GetEnabled())
{
    if (Q_LIKELY(!m_active))
        return;
    m_transaction = aTransaction;
    m_time.start();
}

ZrSqlTraceScope::ZrSqlTraceScope(ZrSqlTraceEvent aEvent, const ZrSqlStatementImpl *aStatement,
                                 const QString &aSql) noexcept
    : m_event(aEvent), m_active(ZrSqlPerfTrace::GetEnabled())
{
    if (Q_LIKELY(!m_active))
        return;
    m_statement = aStatement;
    m_sql = aSql;
    // Started last, so that copying the text is not part of the measured time.
    m_time.start();
}

ZrSqlTraceScope::~ZrSqlTraceScope()
{
    if (Q_LIKELY(!m_active))
        return;
    // Stopped first, so that building and writing the record is not measured. With both pointers
    // null the transaction branch writes nothing.
    m_time.stop();
    if (m_statement)
        traceThreadedStatementEvent(m_event, m_time, m_statement, m_sql);
    else
        traceThreadedTransactionEvent(m_event, m_time, m_transaction);
}
