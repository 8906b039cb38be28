#pragma once

// SQL performance trace: one CSV record per measured transaction or statement operation,
// appended to a file named by SetEnabled. Off until a file is named; then on for the life of
// the process.

#include "ZrSqlDatabaseExport.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class ZrSqlTransactionImpl;
class ZrSqlStatementImpl;

// Source location of a call site. The texts are the caller's string constants; copies share
// them and nothing frees them.
struct ZrSqlTraceLocation
{
    ZrSqlTraceLocation(const char *aFile, int aLine, const char *aFunction)
        : file(aFile), line(aLine), function(aFunction)
    {
    }

    const char *file;
    int line;
    const char *function;
};

// The caller's own file, line and full function signature.
#define ZR_SQL_TRACE_LOCATION ZrSqlTraceLocation(__FILE__, __LINE__, Q_FUNC_INFO)

enum class ZrSqlTraceEvent : int {
    TransactionCreate = 0,
    TransactionDestroy = 1,
    TransactionStart = 2,
    TransactionCommit = 3,
    TransactionCommitRetaining = 4,
    TransactionRollback = 5,
    StatementPrepare = 6,
    StatementExecute = 7,
    StatementFetch = 8,
    TransactionAttachDatabase = 9,
    TransactionDetachDatabase = 10
};

// Start and duration of one traced operation. While it runs, the second field holds the
// high-resolution counter read at the start; stop() replaces it by the elapsed milliseconds.
struct ZRSQLDATABASE_EXPORT ZrSqlTraceEventTime
{
    void start();
    void stop();

    qint64 startMSecsSinceEpoch = 0;
    union {
        qint64 startCounter = 0;
        double elapsedMSecs;
    };
};

ZRSQLDATABASE_EXPORT void startTraceEventTime(ZrSqlTraceEventTime &aTime);
ZRSQLDATABASE_EXPORT void stopTraceEventTime(ZrSqlTraceEventTime &aTime);

namespace ZrSqlPerfTrace {

// Switches the trace on, or over to another file: makes the directory (owner-only access) and
// opens the file for appending (owner-only access). False, and the previous file stays, when
// either fails.
ZRSQLDATABASE_EXPORT bool SetEnabled(const QString &aPath);

// Whether a trace file is set; lock-free, safe from any thread.
ZRSQLDATABASE_EXPORT bool GetEnabled() noexcept;

// Writes one record (when a file is set). Ids are object addresses; aConnectionIds lists every
// connection of a transaction that has two or more.
ZRSQLDATABASE_EXPORT void Trace(ZrSqlTraceEvent aEvent, const ZrSqlTraceEventTime &aTime,
                                quintptr aConnectionId, quintptr aTransactionId,
                                quintptr aStatementId, const ZrSqlTraceLocation &aLocation,
                                const QString &aSql,
                                const std::vector<quintptr> &aConnectionIds = {}) noexcept;

} // namespace ZrSqlPerfTrace

// Records one operation of a threaded transaction or statement; the ids and the location come
// from the requester objects. Nothing happens when the requester is null or the trace is off.
ZRSQLDATABASE_EXPORT void traceThreadedTransactionEvent(ZrSqlTraceEvent aEvent,
                                                        const ZrSqlTraceEventTime &aTime,
                                                        const ZrSqlTransactionImpl *aTransaction) noexcept;
ZRSQLDATABASE_EXPORT void traceThreadedStatementEvent(ZrSqlTraceEvent aEvent,
                                                      const ZrSqlTraceEventTime &aTime,
                                                      const ZrSqlStatementImpl *aStatement,
                                                      const QString &aSql) noexcept;

// Measures one client-layer call of the worker thread, from construction to destruction (also
// while an exception unwinds). With the trace off it costs one pointer test and reads no clock.
class ZRSQLDATABASE_EXPORT ZrSqlTraceScope
{
public:
    ZrSqlTraceScope(ZrSqlTraceEvent aEvent, const ZrSqlTransactionImpl *aTransaction) noexcept;
    ZrSqlTraceScope(ZrSqlTraceEvent aEvent, const ZrSqlStatementImpl *aStatement,
                    const QString &aSql) noexcept;
    ~ZrSqlTraceScope();

    ZrSqlTraceScope(const ZrSqlTraceScope &) = delete;
    ZrSqlTraceScope &operator=(const ZrSqlTraceScope &) = delete;

private:
    ZrSqlTraceEvent m_event;
    bool m_active;
    const ZrSqlTransactionImpl *m_transaction = nullptr;
    const ZrSqlStatementImpl *m_statement = nullptr;
    QString m_sql;
    ZrSqlTraceEventTime m_time;
};
