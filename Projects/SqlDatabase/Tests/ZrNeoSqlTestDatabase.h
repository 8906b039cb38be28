#pragma once

// A test database on the fixture's server for the synchronous SQL API, with the attachment
// count the server's monitoring tables show.

#include "ZrIBPPUtils.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrTestDatabase.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// User attachments of the monitor's database other than the monitor's own.
inline int ZrNeoSqlCountUserAttachments(IBPP::Database &monitor)
{
    // Every transaction sees a new snapshot of the monitoring tables.
    IBPP::Transaction transaction = IBPP::TransactionFactory(monitor, IBPP::amRead, IBPP::ilConcurrency);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(monitor, transaction);
    statement->Execute("select count(*) from mon$attachments where mon$system_flag = 0 "
                       "and mon$attachment_id <> current_connection");
    int64_t count = -1;
    statement->Fetch();
    statement->Get(1, count);
    transaction->Commit();
    return int(count);
}

class ZrNeoSqlServerDatabase
{
public:
    // Creates the database file name in a folder of its own; false with the reason in error.
    bool create(const QString &name, QString *error)
    {
        ZrTest::useFirebirdTestConfiguration();
        if (!ZrTest::firebirdServer(m_server, error))
            return false;
        m_path = m_folder.filePath(name);
        return ZrTest::createTestDatabase(m_path, &m_server, error);
    }

    const QString &path() const { return m_path; }
    const ZrTest::FirebirdServer &server() const { return m_server; }

    ZrNeoSqlDatabaseConnectionSettings settings() const
    {
        return ZrNeoSqlDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password);
    }

    // User attachments of the database other than the one asking.
    int attachments()
    {
        if (!m_monitor) {
            m_monitor = ZrIBPPUtils::DatabaseFactory(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                                     QString(), u"UTF8", QString());
            m_monitor->Connect();
        }
        return ZrNeoSqlCountUserAttachments(m_monitor);
    }

    // The count once it settles at expected (a detach may show a moment later), else the last.
    int attachmentsSettlingAt(int expected)
    {
        int count = attachments();
        for (int i = 0; i < 40 && count != expected; ++i) {
            QThread::msleep(50);
            count = attachments();
        }
        return count;
    }

    // Runs an isql-fb script on the database; the password goes through standard input.
    int runIsql(const QString &script, QString *output = nullptr) const
    {
        const QString text = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\n%4\n")
                                 .arg(ZrTest::sqlLiteral(m_server.connectionString(m_path)),
                                      ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password), script);
        return ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                       text.toUtf8(), output);
    }

private:
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
    IBPP::Database m_monitor;
};
