/*
 * Runs SQL through ZrIBPPUtils on a state object that copies of a statement share. The usual path
 * is prepare, set parameters, execute, then fetch rows until fetchRow returns false. Prepare,
 * execute and fetch run inside a trace scope that carries the SQL text. That text is remembered in
 * the state, because later calls without a text need it for their own trace.
 */
#include "ZrNeoSqlStatement.h"

#include "ZrIBPPUtils.h"
#include "ZrNeoSqlStatementPrivate.h"
#include "ZrNeoSqlTrace.h"
#include "ZrSqlVariantList.h"

ZrNeoSqlStatement::ZrNeoSqlStatement(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                                     const ZrNeoSqlTransaction &transaction)
    : d(std::make_shared<ZrNeoSqlStatementPrivate>(connection, location, transaction))
{
}

ZrNeoSqlStatement::ZrNeoSqlStatement(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                                     const ZrNeoSqlTransaction &transaction, const QString &sql)
    : ZrNeoSqlStatement(connection, std::move(location), transaction)
{
    // The delegated constructor has finished by now, so if preparing throws, the destructor still
    // runs and releases the state.
    prepareWaiting(sql);
}

// A copy shares the state: preparing or fetching through one copy moves the others too. The
// methods can be const because they change only that state.
ZrNeoSqlStatement::ZrNeoSqlStatement(const ZrNeoSqlStatement &other) = default;
ZrNeoSqlStatement &ZrNeoSqlStatement::operator=(const ZrNeoSqlStatement &other) = default;
ZrNeoSqlStatement::~ZrNeoSqlStatement() = default;

void ZrNeoSqlStatement::prepareWaiting(const QString &sql) const
{
    {
        ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::StatementPrepare, d.get(), sql);
        ZrIBPPUtils::StatementPrepare(d->statement, sql, d->codec());
    }
    // Reached only on success, so a failed prepare leaves the former text in place.
    d->sql = sql;
}

void ZrNeoSqlStatement::executeWaiting(const QString &sql) const
{
    {
        // The inner block ends the trace scope before the text is stored.
        ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, d.get(), sql);
        ZrIBPPUtils::StatementExecute(d->statement, sql, d->codec());
    }
    d->sql = sql;
}

void ZrNeoSqlStatement::executeWaiting(const QString &sql, const ZrSqlVariantList &params) const
{
    // Parameters belong to a prepared statement, so preparing comes first.
    prepareWaiting(sql);
    executeWaiting(params);
}

void ZrNeoSqlStatement::executeWaiting(const ZrSqlVariantList &params) const
{
    setParams(params);
    executeWaiting();
}

void ZrNeoSqlStatement::executeWaiting() const
{
    // Traces the text of the last successful prepare or direct execution.
    ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::StatementExecute, d.get(), d->sql);
    ZrIBPPUtils::StatementExecute(d->statement);
}

bool ZrNeoSqlStatement::fetchRow(ZrSqlVariantList &values) const
{
    bool fetched;
    {
        ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::StatementFetch, d.get(), d->sql);
        fetched = ZrIBPPUtils::StatementFetch(d->statement);
    }
    // Values are read after the trace scope has ended, so it covers the fetch alone. Without a
    // row, values is left untouched.
    if (fetched)
        ZrIBPPUtils::GetStatementColumnValues(d->database(), d->clientTransaction(), d->statement, values, d->codec());
    return fetched;
}

void ZrNeoSqlStatement::getValues(ZrSqlVariantList &values) const
{
    // Reads the current row without advancing, so it can follow a fetchRow to read the same row
    // again.
    ZrIBPPUtils::GetStatementColumnValues(d->database(), d->clientTransaction(), d->statement, values, d->codec());
}

void ZrNeoSqlStatement::setParam(int index, const ZrSqlVariant &value) const
{
    ZrIBPPUtils::SetStatementParameterValue(d->database(), d->clientTransaction(), d->statement, index, value,
                                            d->codec());
}

void ZrNeoSqlStatement::setParams(const ZrSqlVariantList &params) const
{
    // Binds by position from 0: a list of three sets parameters 0, 1 and 2. The list alone sets
    // the number of calls, and an empty one sets nothing.
    for (unsigned int i = 0; i < params.count(); ++i)
        setParam(int(i), params[i]);
}

int ZrNeoSqlStatement::affectedRows() const
{
    return ZrIBPPUtils::GetStatementAffectedRows(d->statement);
}

int ZrNeoSqlStatement::getColumnCount() const
{
    return ZrIBPPUtils::GetStatementColumnCount(d->statement);
}

QString ZrNeoSqlStatement::getColumnAlias(int index) const
{
    return ZrIBPPUtils::GetStatementColumnAlias(d->statement, index);
}

ZrSqlType ZrNeoSqlStatement::getColumnType(int index) const
{
    return ZrIBPPUtils::GetStatementColumnType(d->statement, index);
}

int ZrNeoSqlStatement::getParamCount() const
{
    return ZrIBPPUtils::GetStatementParameterCount(d->statement);
}

ZrSqlType ZrNeoSqlStatement::getParameterType(int index) const
{
    return ZrIBPPUtils::GetStatementParameterType(d->statement, index);
}

bool ZrNeoSqlStatement::getIsPrepared() const
{
    return ZrIBPPUtils::GetStatementPrepared(d->statement);
}

const ZrNeoSqlDatabaseConnection &ZrNeoSqlStatement::getConnection() const
{
    // The reference points into the shared state and is valid only while some copy of the
    // statement holds it.
    return d->connection;
}

const ZrNeoSqlTransaction &ZrNeoSqlStatement::getTransaction() const
{
    return d->transaction;
}
