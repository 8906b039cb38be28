#pragma once

// The shared state behind copies of a ZrNeoSqlDatabaseConnection: its settings and, while
// connected, one attachment. Used by the synchronous transaction, statement and events.

#include "ZrNeoSqlDatabaseConnectionPool.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"

#include <QStringList>

#include <atomic>

class ZrNeoSqlDatabaseConnectionPrivate
{
public:
    explicit ZrNeoSqlDatabaseConnectionPrivate(const ZrNeoSqlDatabaseConnectionSettings &settings);
    ~ZrNeoSqlDatabaseConnectionPrivate();
    ZrNeoSqlDatabaseConnectionPrivate(const ZrNeoSqlDatabaseConnectionPrivate &) = delete;
    ZrNeoSqlDatabaseConnectionPrivate &operator=(const ZrNeoSqlDatabaseConnectionPrivate &) = delete;

    bool connectWaiting(bool usePool);
    // True when no attachment is held afterwards. While a transaction, statement or events
    // object still works on the attachment it is kept (false): handing it to the pool would
    // give another thread an attachment in use, closing it would end that work.
    bool disconnectWaiting();
    bool getIsConnected() const;
    QStringList getConnectedUsers() const;

    // Transactions, statements and events register while they use the attachment.
    void addUser() { ++m_users; }
    void removeUser() { --m_users; }
    int users() const { return m_users; }

    const ZrNeoSqlDatabaseConnectionSettings settings;
    ZrNeoSqlPooledConnection connection;
    bool pooled = false;

private:
    std::atomic<int> m_users{0};
};
