/*
 * Turns transaction and statement events into performance trace records. A scope object takes the
 * start time in its constructor and the stop time in its destructor, then hands both to the trace
 * function for its kind of object. Objects are identified in the records by their addresses, and a
 * statement's record also carries its transaction and that transaction's connections.
 */
#include "ZrNeoSqlTrace.h"

#include "ZrNeoSqlDatabaseConnectionPrivate.h"
#include "ZrNeoSqlStatementPrivate.h"
#include "ZrNeoSqlTransactionPrivate.h"

#include <vector>

namespace {

quintptr idOf(const void *object)
{
    return reinterpret_cast<quintptr>(object);
}

// The first connection's id, and the ids of all connections when there are two or more.
quintptr connectionIds(const ZrNeoSqlTransactionPrivate &transaction, std::vector<quintptr> &all)
{
    // Stays 0 when the transaction has no connections left.
    quintptr first = 0;
    for (const ZrNeoSqlDatabaseConnection &connection : transaction.connections) {
        const quintptr id = idOf(&connection.privateConnection());
        if (first == 0)
            first = id;
        all.push_back(id);
    }
    // One connection with id 16 returns 16 and leaves the list empty; ids 16 and 32 return 16 and
    // list both.
    if (all.size() < 2)
        all.clear();
    return first;
}

} // namespace

void traceNeoTransactionEvent(ZrSqlTraceEvent event, const ZrSqlTraceEventTime &time,
                              const ZrNeoSqlTransactionPrivate *transaction) noexcept
{
    if (!transaction || !ZrSqlPerfTrace::GetEnabled())
        return;
    try {
        std::vector<quintptr> all;
        const quintptr connection = connectionIds(*transaction, all);
        ZrSqlPerfTrace::Trace(event, time, connection, idOf(transaction), 0, transaction->location, QString(), all);
    } catch (...) {
        // Called while an exception may unwind: a record that cannot be made is lost.
    }
}

void traceNeoStatementEvent(ZrSqlTraceEvent event, const ZrSqlTraceEventTime &time,
                            const ZrNeoSqlStatementPrivate *statement, const QString &sql) noexcept
{
    if (!statement || !ZrSqlPerfTrace::GetEnabled())
        return;
    try {
        // The ids come from the transaction, so the first one may differ from the connection the
        // statement itself was made on.
        const ZrNeoSqlTransactionPrivate &transaction = statement->transaction.privateTransaction();
        std::vector<quintptr> all;
        const quintptr connection = connectionIds(transaction, all);
        ZrSqlPerfTrace::Trace(event, time, connection, idOf(&transaction), idOf(statement), statement->location,
                              sql, all);
    } catch (...) {
    }
}

ZrNeoSqlTraceScope::ZrNeoSqlTraceScope(ZrSqlTraceEvent event, const ZrNeoSqlTransactionPrivate *transaction) noexcept
    : m_event(event)
    , m_active(transaction && ZrSqlPerfTrace::GetEnabled())
    , m_transaction(transaction)
{
    // The decision is taken once, at construction: a trace switched on during the call gives no
    // record, as no start time was taken.
    if (m_active)
        startTraceEventTime(m_time);
}

ZrNeoSqlTraceScope::ZrNeoSqlTraceScope(ZrSqlTraceEvent event, const ZrNeoSqlStatementPrivate *statement,
                                       const QString &sql) noexcept
    : m_event(event)
    , m_active(statement && ZrSqlPerfTrace::GetEnabled())
    , m_statement(statement)
{
    if (m_active) {
        m_sql = sql;
        startTraceEventTime(m_time);
    }
}

ZrNeoSqlTraceScope::~ZrNeoSqlTraceScope()
{
    if (!m_active)
        return;
    // The clock stops before the ids are gathered, so that work is not measured.
    stopTraceEventTime(m_time);
    // Each constructor sets just one of the two pointers, so a null statement here means a
    // transaction event.
    if (m_statement)
        traceNeoStatementEvent(m_event, m_time, m_statement, m_sql);
    else
        traceNeoTransactionEvent(m_event, m_time, m_transaction);
}
