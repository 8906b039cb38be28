/*
 * Forwards calls on a transaction handle to the state object its copies share. The methods are
 * const because they change that shared state and not the handle, so a start, commit or attach
 * through one copy shows in the others.
 */
#include "ZrNeoSqlTransaction.h"

#include "ZrNeoSqlTransactionPrivate.h"
#include "ZrSqlException.h"

ZrNeoSqlTransaction::ZrNeoSqlTransaction(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                                         ZrSqlTransactionMode mode)
    : d(std::make_shared<ZrNeoSqlTransactionPrivate>(connection, location, mode))
{
}

ZrNeoSqlTransaction::ZrNeoSqlTransaction(const ZrNeoSqlTransaction &other) = default;
// Assigning over the last handle of another transaction destroys that transaction's state, which
// ends it if it was started.
ZrNeoSqlTransaction &ZrNeoSqlTransaction::operator=(const ZrNeoSqlTransaction &other) = default;
ZrNeoSqlTransaction::~ZrNeoSqlTransaction() = default;

void ZrNeoSqlTransaction::startWaiting() const
{
    d->startWaiting();
}

void ZrNeoSqlTransaction::commitWaiting() const
{
    d->commitWaiting();
}

void ZrNeoSqlTransaction::rollBackWaiting() const
{
    d->rollBackWaiting();
}

bool ZrNeoSqlTransaction::getIsStarted() const
{
    return d->getIsStarted();
}

ZrSqlTransactionMode ZrNeoSqlTransaction::getMode() const
{
    return d->mode;
}

const ZrNeoSqlDatabaseConnection &ZrNeoSqlTransaction::getConnection() const
{
    if (d->connections.empty())
        throw ZrSqlException(QStringLiteral("The transaction has no connection"));
    // The reference points into the connection list, so it holds only until the next attach or
    // detach, which may move or erase elements.
    return d->connections.front();
}

void ZrNeoSqlTransaction::attach(const ZrNeoSqlDatabaseConnection &connection) const
{
    d->attach(connection);
}

void ZrNeoSqlTransaction::detach(const ZrNeoSqlDatabaseConnection &connection) const
{
    d->detach(connection);
}

bool ZrNeoSqlTransaction::getIsAttached(const ZrNeoSqlDatabaseConnection &connection) const
{
    return d->getIsAttached(connection);
}
