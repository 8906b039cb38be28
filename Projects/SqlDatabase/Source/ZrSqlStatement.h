#pragma once

// A blocking statement of the threaded SQL API: every operation is a request to the
// connection's worker thread that the caller waits for; failures throw ZrSqlException with
// the client layer's text. Indexes and positions count from 0.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlType.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QObject>
#include <QString>

class ZrSqlDatabase;
class ZrSqlTransaction;
class ZrSqlStatementImpl;

class ZRSQLDATABASE_EXPORT ZrSqlStatement : public QObject
{
    Q_OBJECT

public:
    ZrSqlStatement(ZrSqlDatabase &database, ZrSqlTransaction &transaction);
    // Prepares sql; a failure leaves the constructor as ZrSqlException.
    ZrSqlStatement(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql);
    ~ZrSqlStatement() override;

    void prepareWaiting(const QString &sql);
    // Prepares without throwing and without an error signal; true on success.
    bool savePrepareWaiting(const QString &sql);
    void executeWaiting();
    void executeWaiting(const QString &sql);
    void executeWaiting(const ZrSqlVariantList &params);
    void executeWaiting(const QString &sql, const ZrSqlVariantList &params);

    void setParam(int position, const ZrSqlVariant &value);
    void setParams(const ZrSqlVariantList &values);
    ZrSqlVariant param(unsigned int position);
    ZrSqlVariantList params();
    // Every '?' of the text counts, also inside literals.
    int paramCount() const;

    // False, with row emptied, when no row is left.
    bool fetchRow(ZrSqlVariantList &row);
    void getValues(ZrSqlVariantList &row) const;
    ZrSqlVariant fieldByName(const ZrSqlVariantList &row, const QString &columnName);
    int affectedRows();

    bool isPrepared() const;
    QString sql();
    QString plan();
    QString columnName(int index);
    QString columnAlias(int index);
    QString columnTable(int index);
    QString columnTableAlias(int index);
    ZrSqlType columnType(int index);
    int columnSubType(int index);
    int columnSize(int index);
    int columnScale(int index);
    int columnCount();
    int columnIndex(const QString &columnName);

    ZrSqlDatabase &database() const { return *m_database; }
    ZrSqlTransaction &transaction() const { return *m_transaction; }

    // A fresh handle in place of the old one (released from the event loop).
    virtual void reset();

signals:
    void preparedWaiting();

protected:
    ZrSqlStatementImpl *m_impl;
    QString m_sql;

private:
    ZrSqlDatabase *m_database;
    ZrSqlTransaction *m_transaction;
};
