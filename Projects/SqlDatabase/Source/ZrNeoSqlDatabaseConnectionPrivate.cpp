/*
 * Takes an attachment from the pool or makes a new one, and remembers which in pooled, so that
 * disconnecting can offer it back or close it. Connecting and disconnecting ask getIsConnected
 * first, so repeating either changes nothing. The user count can veto a disconnect. Exceptions go
 * on to the caller, except in the destructor, which logs and drops them.
 */
#include "ZrNeoSqlDatabaseConnectionPrivate.h"

#include "ZrLogger.h"
#include "ZrNeoSqlLogged.h"

#include <QThread>

#include <stdexcept>
#include <string>
#include <vector>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);


ZrNeoSqlDatabaseConnectionPrivate::ZrNeoSqlDatabaseConnectionPrivate(const ZrNeoSqlDatabaseConnectionSettings &aSettings)
    : settings(aSettings)
{
}

ZrNeoSqlDatabaseConnectionPrivate::~ZrNeoSqlDatabaseConnectionPrivate()
{
    // An exception leaving a destructor would terminate the process, so both handlers end here.
    try {
        disconnectWaiting();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlDatabaseConnectionPrivate::~ZrNeoSqlDatabaseConnectionPrivate",
               QStringLiteral("Failed to disconnect database, Error: %1"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlDatabaseConnectionPrivate::~ZrNeoSqlDatabaseConnectionPrivate",
               QStringLiteral("Failed to disconnect database, Error: unknown"));
    }
}

bool ZrNeoSqlDatabaseConnectionPrivate::connectWaiting(bool usePool)
{
    // A live attachment stays even when usePool differs from how it was obtained; pooled then
    // keeps its old value.
    if (getIsConnected())
        return true;
    if (usePool) {
        connection = ZrNeoSqlDatabaseConnectionPool::GetPooledConnection(settings);
        // Set after the call, so that a throw leaves connection and pooled as they were.
        pooled = true;
    } else {
        connection = ZrNeoSqlDatabaseConnectionPool::CreateConnection(settings);
        pooled = false;
    }
    return getIsConnected();
}

bool ZrNeoSqlDatabaseConnectionPrivate::disconnectWaiting()
{
    if (!connection.database || !getIsConnected())
        return true;
    if (m_users > 0) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrNeoSqlDatabaseConnectionPrivate::disconnectWaiting",
               QStringLiteral("Keeping connection to DB in use, Settings: \"%1\", Thread: %2, Users: %3"),
               settings.toString(), reinterpret_cast<quintptr>(QThread::currentThreadId()), int(m_users));
        return false;
    }
    // The record lets go of the attachment even when closing it fails.
    IBPP::Database database = std::move(connection.database);
    // Cleared explicitly because a moved-from handle need not be empty, and getIsConnected reads
    // it below.
    connection.database.clear();
    // An attachment made outside the pool is never offered to it. With 4 idle ones already held
    // for these settings the pool refuses, and this one is closed here.
    if (!pooled || !ZrNeoSqlDatabaseConnectionPool::AddPooledConnection({database, connection.codec, connection.timeStamp},
                                                                        settings))
        database->Disconnect();
    return !getIsConnected();
}

bool ZrNeoSqlDatabaseConnectionPrivate::getIsConnected() const
{
    return zrNeoSqlLogged(s_logger, "ZrNeoSqlDatabaseConnectionPrivate::getIsConnected", "Failed to check database connected, Error: %1",
                  [&] { return connection.database && connection.database->Connected(); });
}

QStringList ZrNeoSqlDatabaseConnectionPrivate::getConnectedUsers() const
{
    return zrNeoSqlLogged(s_logger, "ZrNeoSqlDatabaseConnectionPrivate::getConnectedUsers", "Failed to get connected users, Error: %1",
                  [&] {
                      // Thrown inside the lambda, so it is logged like a failure of the client
                      // library.
                      if (!connection.database)
                          throw std::runtime_error("database not connected");
                      QStringList users;
                      std::vector<std::string> names;
                      connection.database->Users(names);
                      for (const std::string &name : names)
                          users << QString::fromLatin1(name.data(), int(name.size()));
                      return users;
                  });
}
