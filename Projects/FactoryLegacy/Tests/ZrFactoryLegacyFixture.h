#pragma once

// A database with the test schema on the fixture's server, an application object for the threaded
// API, and a second attachment that looks at the database from outside the repository under test.

#include "ZrIBPPUtils.h"
#include "ZrTestSupport.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSqlDatabase.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ZrFactoryLegacyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        m_path = m_folder.filePath(QStringLiteral("poco.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
    }

    void TearDown() override { ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true); }

    std::unique_ptr<ZrSqlDatabase> threaded()
    {
        return std::make_unique<ZrSqlDatabase>(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                               QStringLiteral("UTF8"), QString(), QString(), QString(), true);
    }

    ZrNeoSqlDatabaseConnectionSettings settings() const
    {
        return ZrNeoSqlDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password);
    }

    IBPP::Database attach()
    {
        IBPP::Database database = ZrIBPPUtils::DatabaseFactory(m_server.hostAndPort(), m_path, m_server.user,
                                                               m_server.password, QString(), u"UTF8", QString());
        database->Connect();
        return database;
    }

    // Runs sql committed, in a second attachment; a lock held elsewhere fails at once.
    void run(const QString &sql)
    {
        IBPP::Database database = attach();
        IBPP::Transaction transaction =
            IBPP::TransactionFactory(database, IBPP::amWrite, IBPP::ilConcurrency, IBPP::lrNoWait);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        ZrIBPPUtils::StatementExecute(statement, sql, ZrIBPPUtils::GetCodec(database));
        transaction->Commit();
    }

    // The first column of sql's first row in a snapshot of committed data from a second attachment:
    // uncommitted work of others neither shows nor blocks it.
    int scalar(const QString &sql)
    {
        IBPP::Database database = attach();
        IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilConcurrency);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        ZrIBPPUtils::StatementExecute(statement, sql, ZrIBPPUtils::GetCodec(database));
        int value = -1;
        if (statement->Fetch())
            statement->Get(1, value);
        transaction->Commit();
        return value;
    }

    int committedItems() { return scalar(QStringLiteral("select count(*) from items")); }

    // Processes events until done() or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 30000)
    {
        return ZrTest::waitUntil(done, milliseconds);
    }

    int m_argc = 1;
    char m_name[20] = "ZrFactoryLegacy";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
};
