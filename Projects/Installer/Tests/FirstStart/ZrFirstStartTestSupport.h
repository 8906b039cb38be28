#pragma once

#include "Ibpp.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrPlugInExporter.h"
#include "ZrTestDatabase.h"
#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace ZrFirstStartTest {

// A product database made from the product schema on the fixture's server, a program folder
// with a Workstation.ini naming the AppData folder, and the settings that reach the database.
class ProductDatabase
{
public:
    // An empty script leaves the test schema alone. The database lies at databaseFile when one
    // is given (its folder is made), else in the temporary folder.
    explicit ProductDatabase(const QString &schemaScript = ZrTest::productSchemaScript(),
                             const QString &databaseFile = QString())
        : ProductDatabase(schemaScript.isEmpty() ? QStringList() : QStringList{schemaScript}, databaseFile)
    {
    }

    // The scripts run in order.
    ProductDatabase(const QStringList &scripts, const QString &databaseFile)
    {
        ZrToolsTest::application();
        ZrTest::useFirebirdTestConfiguration();
        m_folder.setAutoRemove(true);
        if (!ZrTest::firebirdServer(m_server, &m_error))
            return;
        m_path = databaseFile.isEmpty() ? m_folder.filePath(QStringLiteral("Data1.fdb")) : databaseFile;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (!ZrTest::createDatabaseFromScripts(m_path, m_server, scripts, &m_error))
            return;
        QDir().mkpath(programPath());
        QFile ini(configFile());
        if (!ini.open(QIODevice::WriteOnly)
            || ini.write(QStringLiteral("[Directories]\r\nAppData=%1\r\n").arg(appDataPath()).toUtf8()) < 0)
            m_error = QStringLiteral("cannot write %1").arg(configFile());
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    const QString &path() const { return m_path; }
    const ZrTest::FirebirdServer &server() const { return m_server; }
    QString programPath() const { return m_folder.filePath(QStringLiteral("Program")); }
    QString appDataPath() const { return m_folder.filePath(QStringLiteral("AppData")); }
    QString configFile() const { return programPath() + QStringLiteral("/Workstation.ini"); }

    ZrDatabaseConnectionSettings settings() const
    {
        return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                            QStringLiteral("UTF8"), QString(), QString(), QString());
    }

    IBPP::Database connect() const
    {
        IBPP::Database db = IBPP::DatabaseFactory(m_server.hostAndPort().toStdString(), m_path.toStdString(),
                                                  m_server.user.toStdString(), m_server.password.toStdString(),
                                                  std::string(), "UTF8", std::string());
        db->Connect();
        return db;
    }

    // Runs the statements, each in order, in one committed transaction.
    void execute(const QStringList &statements) const
    {
        IBPP::Database db = connect();
        IBPP::Transaction transaction = IBPP::TransactionFactory(db);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
        for (const QString &sql : statements)
            statement->Execute(sql.toStdString());
        transaction->Commit();
        db->Disconnect();
    }

    // The rows of the query, each as its columns joined by '|' (NULL as "<null>").
    QStringList rows(const QString &sql) const
    {
        IBPP::Database db = connect();
        IBPP::Transaction transaction = IBPP::TransactionFactory(db, IBPP::amRead);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(db, transaction, sql.toStdString());
        statement->Execute();
        QStringList result;
        while (statement->Fetch()) {
            QStringList columns;
            for (int column = 1; column <= statement->Columns(); ++column) {
                std::string text;
                int64_t number = 0;
                const bool isText = statement->ColumnType(column) == IBPP::sdString;
                const bool isNull = isText ? statement->Get(column, text) : statement->Get(column, number);
                columns << (isNull ? QStringLiteral("<null>")
                                   : isText ? QString::fromStdString(text) : QString::number(number));
            }
            result << columns.join(QLatin1Char('|'));
        }
        transaction->Commit();
        db->Disconnect();
        return result;
    }

private:
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
    QString m_error;
};

// The exporter with its warnings collected instead of shown.
class HeadlessExporter : public ZrPlugInExporter
{
public:
    using ZrPlugInExporter::ZrPlugInExporter;
    QStringList warnings;

protected:
    void showWarning(const QString &text) override { warnings << text; }
};

#define ZR_ASSERT_PRODUCT_DATABASE(db) ASSERT_TRUE((db).ok()) << qPrintable((db).error())

// Settings of a database that no server answers for (a loopback port nobody listens on).
inline ZrDatabaseConnectionSettings unreachableSettings()
{
    return ZrDatabaseConnectionSettings(QStringLiteral("127.0.0.1/1"), QStringLiteral("/nowhere/Data1.fdb"),
                                        QStringLiteral("SYSDBA"), QStringLiteral("secret"), QStringLiteral("UTF8"),
                                        QString(), QString(), QString());
}

} // namespace ZrFirstStartTest
