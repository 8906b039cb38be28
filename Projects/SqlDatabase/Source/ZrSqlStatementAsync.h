#pragma once

// The non-blocking statement: prepare, execute and fetch are queued to the connection's worker
// thread and report through signals; rows arrive one by one as fetched while the caller's
// thread stays responsive. The blocking operations of ZrSqlStatement stay available.

#include "ZrSqlStatement.h"

class ZRSQLDATABASE_EXPORT ZrSqlStatementAsync : public ZrSqlStatement
{
    Q_OBJECT

public:
    ZrSqlStatementAsync(ZrSqlDatabase &database, ZrSqlTransaction &transaction);
    ZrSqlStatementAsync(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql);
    ~ZrSqlStatementAsync() override;

    void prepare(const QString &sql);
    void execute(const QString &sql, const ZrSqlVariantList &params, bool startFetch);
    void execute(const QString &sql, bool startFetch);
    void execute(const ZrSqlVariantList &params, bool startFetch);
    void execute();
    void executeAndFetch();
    void fetch();
    // true asks the running fetch to end; false withdraws that request.
    void stopFetching(bool stop);
    bool isFetching() const;
    bool isStopFetching() const;

    void reset() override;

signals:
    void prepared();
    void executed();
    void fetchStarted();
    void fetchFinished();
    void fetched(ZrSqlRow row);
    void aboutToFetch();
    void error(QString errorMessage);

private:
    // A script sends runs of its statements as one request.
    friend class ZrSqlScript;

    void forward();
};
