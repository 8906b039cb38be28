#pragma once

// The shared state behind copies of a ZrNeoSqlStatement.

#include "Ibpp.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlPerfTrace.h"

#include <QString>

class QTextCodec;

class ZrNeoSqlStatementPrivate
{
public:
    // Starts the transaction when it is not started, then creates the client statement when
    // the connection is connected.
    ZrNeoSqlStatementPrivate(const ZrNeoSqlDatabaseConnection &connection, const ZrSqlTraceLocation &location,
                             const ZrNeoSqlTransaction &transaction);
    ~ZrNeoSqlStatementPrivate();
    ZrNeoSqlStatementPrivate(const ZrNeoSqlStatementPrivate &) = delete;
    ZrNeoSqlStatementPrivate &operator=(const ZrNeoSqlStatementPrivate &) = delete;

    const IBPP::Database &database() const;
    const IBPP::Transaction &clientTransaction() const;
    const QTextCodec *codec() const;

    ZrNeoSqlDatabaseConnection connection;
    ZrNeoSqlTransaction transaction;
    IBPP::Statement statement;
    const ZrSqlTraceLocation location;
    QString sql;
};
