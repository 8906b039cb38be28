#pragma once

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlTransactionMode.h"

#include <memory>

class ZrNeoSqlDatabaseConnection;
class ZrNeoSqlTransactionPrivate;

// A transaction of the synchronous SQL API, on the caller's thread. Copies share it. It begins
// on the server with startWaiting or the first statement made on it; when the last copy goes,
// a started read transaction is committed and a started write transaction rolled back.
// Further connections can be attached, so that one transaction spans several databases.
class ZRSQLDATABASE_EXPORT ZrNeoSqlTransaction
{
public:
    // Connects the connection through the pool; ZrSqlException when that fails.
    ZrNeoSqlTransaction(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                        ZrSqlTransactionMode mode);
    ZrNeoSqlTransaction(const ZrNeoSqlTransaction &other);
    ZrNeoSqlTransaction &operator=(const ZrNeoSqlTransaction &other);
    ~ZrNeoSqlTransaction();

    void startWaiting() const;
    // Commit and roll back do nothing on a transaction that is not started.
    void commitWaiting() const;
    void rollBackWaiting() const;
    bool getIsStarted() const;
    bool isStarted() const { return getIsStarted(); }
    ZrSqlTransactionMode getMode() const;

    // The first connection of the transaction; ZrSqlException when all were detached.
    const ZrNeoSqlDatabaseConnection &getConnection() const;
    void attach(const ZrNeoSqlDatabaseConnection &connection) const;
    void detach(const ZrNeoSqlDatabaseConnection &connection) const;
    bool getIsAttached(const ZrNeoSqlDatabaseConnection &connection) const;

    // The shared state, for the statements and the trace of this API.
    ZrNeoSqlTransactionPrivate &privateTransaction() const { return *d; }

private:
    std::shared_ptr<ZrNeoSqlTransactionPrivate> d;
};
