#pragma once

// SQL performance trace of the synchronous API's transactions and statements.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlPerfTrace.h"

#include <QString>

class ZrNeoSqlTransactionPrivate;
class ZrNeoSqlStatementPrivate;

// Write one record when the trace is on and the object is given; never throw.
ZRSQLDATABASE_EXPORT void traceNeoTransactionEvent(ZrSqlTraceEvent event, const ZrSqlTraceEventTime &time,
                                                   const ZrNeoSqlTransactionPrivate *transaction) noexcept;
ZRSQLDATABASE_EXPORT void traceNeoStatementEvent(ZrSqlTraceEvent event, const ZrSqlTraceEventTime &time,
                                                 const ZrNeoSqlStatementPrivate *statement,
                                                 const QString &sql) noexcept;

// Measures one client call from construction to destruction, also while an exception unwinds.
// With the trace off it reads no clock and copies no text.
class ZrNeoSqlTraceScope
{
public:
    ZrNeoSqlTraceScope(ZrSqlTraceEvent event, const ZrNeoSqlTransactionPrivate *transaction) noexcept;
    ZrNeoSqlTraceScope(ZrSqlTraceEvent event, const ZrNeoSqlStatementPrivate *statement,
                       const QString &sql) noexcept;
    ~ZrNeoSqlTraceScope();
    ZrNeoSqlTraceScope(const ZrNeoSqlTraceScope &) = delete;
    ZrNeoSqlTraceScope &operator=(const ZrNeoSqlTraceScope &) = delete;

private:
    ZrSqlTraceEvent m_event;
    bool m_active;
    const ZrNeoSqlTransactionPrivate *m_transaction = nullptr;
    const ZrNeoSqlStatementPrivate *m_statement = nullptr;
    QString m_sql;
    ZrSqlTraceEventTime m_time;
};
