#pragma once

// Private half of a threaded connection: owns the connection's worker thread and its database
// handle, and sends the connection's own requests to the worker.

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlException.h"
#include "ZrSqlHandles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ZrSqlDatabaseThread;

class ZRSQLDATABASE_EXPORT ZrSqlDatabaseImpl : public QObject
{
    Q_OBJECT

public:
    // Starts the worker and makes the database handle there; with openNow also opens it (a
    // failure leaves as ZrSqlException, after the worker has been stopped).
    ZrSqlDatabaseImpl(const QString &server, const QString &database, const QString &user, const QString &password,
                      const QString &characterSet, const QString &role, const QString &createParams,
                      const QString &libPath, bool openNow);
    // Cancels what the worker runs, releases its handles and stops it; a worker that does not
    // end in time is left to end and delete itself.
    ~ZrSqlDatabaseImpl() override;

    DatabaseHandle handle() const { return m_handle; }
    ZrSqlDatabaseThread *workerThread() const { return m_thread; }

    void open();
    void close();
    void openWaiting();
    void closeWaiting();
    bool isOpen();
    QString info(DatabaseInfo item);
    int infoEx(DatabaseInfo item);
    QStringList connectedUsers();
    int genId(const QString &generator, int increment);
    const QString &lastError() const { return m_lastError; }

    // Whether name is a Firebird identifier: a regular one (letter, then letters, digits, '_',
    // '$') or a quoted one with inner quotes doubled.
    static bool isValidIdentifier(const QString &name);

    // Worker side: createDatabase stores the new handle here while the caller waits.
    void setHandle(DatabaseHandle handle) { m_handle = handle; }

signals:
    void createHandle(ZrSqlDatabaseImpl *object, QString server, QString database, QString user, QString password,
                      QString characterSet, QString role, QString createParams);
    void createHandle(ZrSqlDatabaseImpl *object, QString server, QString database, QString user, QString password,
                      QString characterSet, QString role, QString createParams, QString aLibPath);
    void destroyHandle(DatabaseHandle handle);
    void databaseOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseClose(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseOpenWaiting(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseCloseWaiting(ZrSqlDatabaseImpl *object, DatabaseHandle handle, ZrSqlException *exception);
    void databaseIsOpen(ZrSqlDatabaseImpl *object, DatabaseHandle handle, bool *result);
    void databaseInfo(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info, QString *result,
                      ZrSqlException *exception);
    void databaseInfoEx(ZrSqlDatabaseImpl *object, DatabaseHandle handle, DatabaseInfo info, int &result,
                        ZrSqlException *exception);
    void databaseConnectedUsers(ZrSqlDatabaseImpl *object, DatabaseHandle handle, QStringList *result,
                                ZrSqlException *exception);

    void opened();
    void closed();
    void error(QString aErrorMessage);
    void statementExecuted(QString aSqlStatement);

public slots:
    void databaseOpened();
    void databaseClosed();

private slots:
    void setLastError(QString aError);

private:
    struct Reaper;

    void stopWorker();

    DatabaseHandle m_handle = nullptr;
    QString m_lastError;
    ZrSqlDatabaseThread *m_thread = nullptr;
    std::shared_ptr<Reaper> m_reaper;
};
