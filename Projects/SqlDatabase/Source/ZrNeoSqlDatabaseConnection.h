#pragma once

#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSqlDatabaseExport.h"

#include <QString>
#include <QStringList>

#include <memory>

class ZrDatabaseConnectionSettings;
class ZrNeoSqlDatabaseConnectionPrivate;
class ZrNeoSqlTransaction;

// A database connection of the synchronous SQL API: every call runs on the caller's thread.
// Copies share one connection; attachments come from a process-wide pool and go back to it
// when the last copy (transactions, statements and events hold copies too) goes away.
class ZRSQLDATABASE_EXPORT ZrNeoSqlDatabaseConnection
{
public:
    // Constructing never connects.
    ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabase database = ZrNeoSqlDataDatabase);
    ZrNeoSqlDatabaseConnection(const ZrDatabaseConnectionSettings &settings);
    ZrNeoSqlDatabaseConnection(const ZrNeoSqlDatabaseConnectionSettings &settings);
    ZrNeoSqlDatabaseConnection(const ZrNeoSqlDatabaseConnection &other);
    // The other handle is left without a connection; only assignment, swap and destruction
    // are allowed on it then.
    ZrNeoSqlDatabaseConnection(ZrNeoSqlDatabaseConnection &&other) noexcept;
    ZrNeoSqlDatabaseConnection &operator=(const ZrNeoSqlDatabaseConnection &other);
    ZrNeoSqlDatabaseConnection &operator=(ZrNeoSqlDatabaseConnection &&other) noexcept;
    ~ZrNeoSqlDatabaseConnection();
    void swap(ZrNeoSqlDatabaseConnection &other) noexcept;

    // Equal when they share one connection.
    bool operator==(const ZrNeoSqlDatabaseConnection &other) const { return d == other.d; }
    bool operator!=(const ZrNeoSqlDatabaseConnection &other) const { return d != other.d; }

    // True when connected afterwards; ZrSqlException when the attachment cannot be made.
    bool connectWaiting(bool usePool) const;
    bool openWaiting() const { return connectWaiting(true); }
    // Gives the attachment back to the pool (or closes an unpooled one); true when none is held
    // afterwards. An attachment that a transaction, statement or events object of another copy
    // still works on is kept (false) and goes back when the last copy goes.
    bool disconnectWaiting() const;
    bool closeWaiting() const { return disconnectWaiting(); }
    bool getIsConnected() const;
    // User names of all attachments of the database; the handle must be connected.
    QStringList getConnectedUsers();
    const ZrNeoSqlDatabaseConnectionSettings &getConnectionSettings() const;

    // Next value of a generator (a Firebird identifier); increment above 0.
    int genId(const QString &generator, int increment) const;
    static int GenId(const ZrNeoSqlDatabaseConnection &connection, const ZrNeoSqlTransaction &transaction,
                     const QString &generator, int increment);
    static int GenId(const ZrNeoSqlDatabaseConnection &connection, const QString &generator, int increment);
    static int GenId(const ZrDatabaseConnectionSettings &settings, const QString &generator, int increment);
    static int GenId(const ZrNeoSqlDatabaseConnectionSettings &settings, const QString &generator, int increment);

    static void InitPooledConnections();
    static void ShutdownPooledConnections(bool purgeAll);

    // The shared state, for the transaction, statement and events of this API. Throws
    // ZrSqlException on a moved-from handle.
    ZrNeoSqlDatabaseConnectionPrivate &privateConnection() const;

private:
    std::shared_ptr<ZrNeoSqlDatabaseConnectionPrivate> d;
};
