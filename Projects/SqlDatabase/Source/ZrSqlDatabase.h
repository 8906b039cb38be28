#pragma once

// One connection of the threaded SQL API. Every operation runs on the connection's worker
// thread; the Waiting operations and the getters block the caller and throw ZrSqlException on
// failure, open and close return at once and report through signals. Transactions,
// statements and listeners made on a connection must be destroyed before it.

#include "ZrSqlDatabaseExport.h"

#include "ZrDatabaseConnectionSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class ZrSqlDatabaseImpl;

class ZRSQLDATABASE_EXPORT ZrSqlDatabase : public QObject
{
    Q_OBJECT

public:
    // Without a connection until connectDb.
    ZrSqlDatabase();
    ZrSqlDatabase(const QString &server, const QString &database, const QString &user, const QString &password,
                  const QString &characterSet, const QString &role, const QString &createParams,
                  const QString &libPath, bool openNow);
    ZrSqlDatabase(const ZrDatabaseConnectionSettings &settings, bool openNow);
    ~ZrSqlDatabase() override;

    void connectDb(const QString &server, const QString &database, const QString &user, const QString &password,
                   const QString &characterSet, const QString &role, const QString &createParams,
                   const QString &libPath);

    void open();
    void openWaiting();
    void close();
    void closeWaiting();
    bool isOpen();

    QString server();
    QString database();
    QString user();
    QString password();
    QString characterSet();
    QString role();
    QString createParams();
    int ods();
    int odsMinor();
    int pageSize();
    int pageAllocated();
    int bufferAllocated();
    int sweepInterval();
    bool forceWrites();
    bool spaceReserve();

    QStringList connectedUsers();
    // Next value of a generator; the name must be a Firebird identifier and the value must fit
    // 32 bits, else ZrSqlException.
    int genId(const QString &generator, int increment);

    const QString &lastError() const;
    const QString &libPath() const { return m_libPath; }
    ZrDatabaseConnectionSettings getConnectionSettings();

    ZrSqlDatabaseImpl *impl() const { return m_impl; }

    // Process-wide pool of shared connections, one per settings (ZrSqlDatabasePool.cpp). Any
    // thread may call these; a connection belongs to the thread that made it.
    // False for a null connection or settings already pooled (the first entry stays).
    static bool AddPooledConnection(std::shared_ptr<ZrSqlDatabase> connection,
                                    const ZrDatabaseConnectionSettings &settings);
    // The pooled connection of the settings; made and opened (waiting) when there is none,
    // ZrSqlException when that fails. The attach runs without the pool's lock.
    static std::shared_ptr<ZrSqlDatabase> GetPooledConnection(const ZrDatabaseConnectionSettings &settings);
    // Drops the pool's reference; false when the connection is not pooled.
    static bool ShutdownPooledConnection(const std::shared_ptr<ZrSqlDatabase> &connection);
    // Ends the synchronous API's pool, then drops every pooled connection.
    static void ShutdownPooledConnections();

signals:
    void opened();
    void closed();
    void error(QString aErrorMessage);
    void statementExecuted(QString aSqlStatement);

private:
    ZrSqlDatabaseImpl &requireImpl() const;
    void relay();

    QString m_libPath;
    ZrSqlDatabaseImpl *m_impl = nullptr;
};
