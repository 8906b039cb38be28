#pragma once

// A database with the test schema on the fixture's loopback server, an application object for
// the queued notifications, and a second attachment through the client layer to look at the
// database from outside the connection under test.

#include "ZrIBPPUtils.h"
#include "ZrTestSupport.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ZrSqlThreadedFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        m_path = m_folder.filePath(QStringLiteral("threaded.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
    }

    std::unique_ptr<ZrSqlDatabase> connection(bool openNow = true)
    {
        return std::make_unique<ZrSqlDatabase>(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                               QStringLiteral("UTF8"), QString(), QString(), QString(), openNow);
    }

    // A second attachment, outside the threaded API.
    IBPP::Database attach()
    {
        IBPP::Database database =
            ZrIBPPUtils::DatabaseFactory(m_server.hostAndPort(), m_path, m_server.user, m_server.password, QString(),
                                         u"UTF8", QString());
        database->Connect();
        return database;
    }

    // Runs sql in its own committed transaction of a second attachment.
    void run(const QString &sql)
    {
        IBPP::Database database = attach();
        IBPP::Transaction transaction = IBPP::TransactionFactory(database);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        ZrIBPPUtils::StatementExecute(statement, sql, ZrIBPPUtils::GetCodec(database));
        transaction->Commit();
    }

    // The first column of the first row of sql, read through a second attachment.
    int scalar(const QString &sql)
    {
        IBPP::Database database = attach();
        IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadCommitted);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
        ZrIBPPUtils::StatementExecute(statement, sql, ZrIBPPUtils::GetCodec(database));
        int value = -1;
        if (statement->Fetch())
            statement->Get(1, value);
        transaction->Commit();
        return value;
    }

    // Every row of a select run with its values on the connection under test.
    static QList<ZrSqlVariantList> select(ZrSqlDatabase &database, const QString &sql,
                                          const ZrSqlVariantList &params = {})
    {
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(database, transaction);
        statement.executeWaiting(sql, params);
        QList<ZrSqlVariantList> rows;
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            rows.append(row);
        transaction.commitWaiting();
        return rows;
    }

    // Processes events until done() or the time is up.
    static bool waitFor(const std::function<bool()> &done, int milliseconds = 20000)
    {
        return ZrTest::waitUntil(done, milliseconds);
    }

    int m_argc = 1;
    char m_name[16] = "ZrSqlThreaded";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
};
