#pragma once

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlType.h"

#include <QString>

#include <memory>

class ZrNeoSqlDatabaseConnection;
class ZrNeoSqlStatementPrivate;
class ZrNeoSqlTransaction;
class ZrSqlVariant;
class ZrSqlVariantList;

// A statement of the synchronous SQL API, on the caller's thread. Copies share it. Making one
// starts its transaction when that is not started. Indexes count from 0. Failures of the
// client calls are logged by the client helpers and thrown on.
class ZRSQLDATABASE_EXPORT ZrNeoSqlStatement
{
public:
    ZrNeoSqlStatement(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                      const ZrNeoSqlTransaction &transaction);
    // Prepares sql as well.
    ZrNeoSqlStatement(const ZrNeoSqlDatabaseConnection &connection, ZrSqlTraceLocation &&location,
                      const ZrNeoSqlTransaction &transaction, const QString &sql);
    ZrNeoSqlStatement(const ZrNeoSqlStatement &other);
    ZrNeoSqlStatement &operator=(const ZrNeoSqlStatement &other);
    ~ZrNeoSqlStatement();

    void prepareWaiting(const QString &sql) const;
    // Prepares and runs sql in one call.
    void executeWaiting(const QString &sql) const;
    void executeWaiting(const QString &sql, const ZrSqlVariantList &params) const;
    void executeWaiting(const ZrSqlVariantList &params) const;
    // Runs the prepared statement.
    void executeWaiting() const;
    // False at the end of the result; values are left untouched then.
    bool fetchRow(ZrSqlVariantList &values) const;
    void getValues(ZrSqlVariantList &values) const;
    void setParam(int index, const ZrSqlVariant &value) const;
    void setParams(const ZrSqlVariantList &params) const;

    int affectedRows() const;
    int getColumnCount() const;
    int columnCount() const { return getColumnCount(); }
    QString getColumnAlias(int index) const;
    QString columnAlias(int index) const { return getColumnAlias(index); }
    ZrSqlType getColumnType(int index) const;
    ZrSqlType columnType(int index) const { return getColumnType(index); }
    int getParamCount() const;
    ZrSqlType getParameterType(int index) const;
    ZrSqlType parameterType(int index) const { return getParameterType(index); }
    bool getIsPrepared() const;
    bool isPrepared() const { return getIsPrepared(); }

    const ZrNeoSqlDatabaseConnection &getConnection() const;
    const ZrNeoSqlTransaction &getTransaction() const;

private:
    std::shared_ptr<ZrNeoSqlStatementPrivate> d;
};
