#pragma once

// The shared state behind copies of a ZrNeoSqlTransaction.

#include "Ibpp.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlTransactionMode.h"

#include <boost/container/small_vector.hpp>

class ZrNeoSqlTransactionPrivate
{
public:
    // Connects the connection through the pool and creates the client transaction (not started).
    ZrNeoSqlTransactionPrivate(const ZrNeoSqlDatabaseConnection &connection, const ZrSqlTraceLocation &location,
                               ZrSqlTransactionMode mode);
    // Ends a started transaction: a read transaction commits, a write transaction rolls back.
    ~ZrNeoSqlTransactionPrivate();
    ZrNeoSqlTransactionPrivate(const ZrNeoSqlTransactionPrivate &) = delete;
    ZrNeoSqlTransactionPrivate &operator=(const ZrNeoSqlTransactionPrivate &) = delete;

    bool getIsStarted() const;
    void startWaiting();
    void commitWaiting();
    void rollBackWaiting();
    bool getIsAttached(const ZrNeoSqlDatabaseConnection &connection) const;
    void attach(const ZrNeoSqlDatabaseConnection &connection);
    void detach(const ZrNeoSqlDatabaseConnection &connection);

    // The construction connection first, then the attached ones in order of attachment.
    boost::container::small_vector<ZrNeoSqlDatabaseConnection, 1> connections;
    const ZrSqlTransactionMode mode;
    IBPP::Transaction transaction;
    const ZrSqlTraceLocation location;
};
