#pragma once

// Shared by the tests of the client layer: databases on the fixture's server and embedded ones.

#include "Ibpp.h"
#include "ZrTestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ZrIbppTest {

enum class Access { Embedded, Server };

inline const char *accessName(Access access)
{
    return access == Access::Embedded ? "Embedded" : "Server";
}

// A fresh database with the test schema in a temporary folder, and a connection to it.
class TestDatabase
{
public:
    explicit TestDatabase(Access access, const std::string &charSet = "UTF8")
        : m_access(access)
    {
        ZrTest::useFirebirdTestConfiguration();
        m_folder.setAutoRemove(true);
        m_path = m_folder.filePath(QStringLiteral("test.fdb"));
        QString error;
        if (access == Access::Server && !ZrTest::firebirdServer(m_server, &error)) {
            m_error = error;
            return;
        }
        if (!ZrTest::createTestDatabase(m_path, access == Access::Server ? &m_server : nullptr, &error)) {
            m_error = error;
            return;
        }
        m_database = connect(charSet);
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    const QString &path() const { return m_path; }
    const ZrTest::FirebirdServer &server() const { return m_server; }
    Access access() const { return m_access; }
    IBPP::Database &database() { return m_database; }

    std::string serverName() const
    {
        return m_access == Access::Server ? m_server.hostAndPort().toStdString() : std::string();
    }
    std::string password() const { return m_access == Access::Server ? m_server.password.toStdString() : ""; }

    // A new connection of its own (not yet connected when connect is false).
    IBPP::Database connect(const std::string &charSet = "UTF8", bool open = true) const
    {
        IBPP::Database database = IBPP::DatabaseFactory(serverName(), m_path.toStdString(), "SYSDBA", password(),
                                                        std::string(), charSet, std::string());
        if (open)
            database->Connect();
        return database;
    }

private:
    Access m_access;
    QTemporaryDir m_folder;
    QString m_path;
    ZrTest::FirebirdServer m_server;
    QString m_error;
    IBPP::Database m_database;
};

#define ZR_ASSERT_DATABASE(db) ASSERT_TRUE((db).ok()) << qPrintable((db).error())

// Runs one statement in its own committed transaction.
inline void execute(IBPP::Database database, const std::string &sql)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    statement->Execute(sql);
    transaction->Commit();
}

} // namespace ZrIbppTest
