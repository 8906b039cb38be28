/*
 * Adds non-blocking calls to the statement by passing them to the queued operations of the same
 * ZrSqlStatementImpl and re-emitting its signals as its own. Those connections belong to one
 * implementation object, so forward has to run once for each: in the constructors and after every
 * reset.
 */
#include "ZrSqlStatementAsync.h"

#include "ZrSqlStatementImpl.h"

ZrSqlStatementAsync::ZrSqlStatementAsync(ZrSqlDatabase &database, ZrSqlTransaction &transaction)
    : ZrSqlStatement(database, transaction)
{
    forward();
}

ZrSqlStatementAsync::ZrSqlStatementAsync(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql)
    : ZrSqlStatement(database, transaction, sql)
{
    // The base constructor has already prepared sql, so signals emitted during that prepare are
    // not relayed; a failure shows as the constructor's exception.
    forward();
}

ZrSqlStatementAsync::~ZrSqlStatementAsync() = default;

void ZrSqlStatementAsync::forward()
{
    connect(m_impl, &ZrSqlStatementImpl::prepared, this, &ZrSqlStatementAsync::prepared);
    connect(m_impl, &ZrSqlStatementImpl::executed, this, &ZrSqlStatementAsync::executed);
    connect(m_impl, &ZrSqlStatementImpl::fetchStarted, this, &ZrSqlStatementAsync::fetchStarted);
    connect(m_impl, &ZrSqlStatementImpl::fetchFinished, this, &ZrSqlStatementAsync::fetchFinished);
    connect(m_impl, &ZrSqlStatementImpl::fetched, this, &ZrSqlStatementAsync::fetched);
    connect(m_impl, &ZrSqlStatementImpl::aboutToFetch, this, &ZrSqlStatementAsync::aboutToFetch);
    connect(m_impl, &ZrSqlStatementImpl::error, this, &ZrSqlStatementAsync::error);
}

void ZrSqlStatementAsync::prepare(const QString &sql)
{
    m_impl->prepare(sql);
    m_sql = sql;
}

void ZrSqlStatementAsync::execute(const QString &sql, const ZrSqlVariantList &params, bool startFetch)
{
    // Set at once, before the worker has run anything, so paramCount already refers to the new
    // text; a later failure does not restore the old one.
    m_sql = sql;
    m_impl->execute(sql, params, startFetch);
}

void ZrSqlStatementAsync::execute(const QString &sql, bool startFetch)
{
    m_sql = sql;
    m_impl->execute(sql, startFetch);
}

void ZrSqlStatementAsync::execute(const ZrSqlVariantList &params, bool startFetch)
{
    m_impl->execute(params, startFetch);
}

void ZrSqlStatementAsync::execute()
{
    m_impl->execute(false);
}

void ZrSqlStatementAsync::executeAndFetch()
{
    m_impl->execute(true);
}

void ZrSqlStatementAsync::fetch()
{
    m_impl->fetch();
}

void ZrSqlStatementAsync::stopFetching(bool stop)
{
    m_impl->stopFetching(stop);
}

bool ZrSqlStatementAsync::isFetching() const
{
    return m_impl->isFetching();
}

bool ZrSqlStatementAsync::isStopFetching() const
{
    return m_impl->isStopFetching();
}

void ZrSqlStatementAsync::reset()
{
    // The base call has to come first: it puts the new implementation into m_impl, and forward
    // would otherwise connect the one being replaced.
    ZrSqlStatement::reset();
    forward();
}
