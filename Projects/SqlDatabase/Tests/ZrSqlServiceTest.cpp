// The services client against the loopback server of the test fixture, checked with the real gbak.

#include "ZrSqlService.h"

#include "ZrIBPPUtils.h"
#include "ZrTestDatabase.h"
#include "ZrTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include <langinfo.h>
#include <memory>

namespace {

// The client library converts file names from the process locale's character set, which a
// program's QCoreApplication takes from the environment; this test program has none, so the
// locale is set for the whole run before the library's first conversion. It goes back to "C"
// before the process ends: with the embedded engine loaded, LeakSanitizer's exit scan crashed
// when the locale was still set.
class ProcessLocale : public ::testing::Environment
{
public:
    void SetUp() override { setlocale(LC_CTYPE, ""); }
    void TearDown() override { setlocale(LC_CTYPE, "C"); }
};
::testing::Environment *const s_processLocale
    = ::testing::AddGlobalTestEnvironment(new ProcessLocale);

bool localeIsUtf8()
{
    return QByteArray(nl_langinfo(CODESET)) == "UTF-8";
}

class ZrSqlServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        m_path = m_folder.filePath(QStringLiteral("service.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
    }

    IBPP::Database connect(const QString &path, const QString &user, const QString &password) const
    {
        IBPP::Database database = ZrIBPPUtils::DatabaseFactory(
            m_server.hostAndPort(), path, user, password, QString(), u"UTF8", QString());
        database->Connect();
        return database;
    }
    IBPP::Database connect(const QString &path) const
    {
        return connect(path, m_server.user, m_server.password);
    }

    static void execute(const IBPP::Database &database, const std::string &sql)
    {
        IBPP::Transaction transaction = IBPP::TransactionFactory(database);
        transaction->Start();
        IBPP::StatementFactory(database, transaction)->Execute(sql);
        transaction->Commit();
    }

    static QStringList query(const IBPP::Database &database, const std::string &sql)
    {
        IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database, transaction, sql);
        statement->Execute();
        QStringList values;
        while (statement->Fetch()) {
            std::string value;
            statement->Get(1, value);
            values << QString::fromStdString(value);
        }
        return values;
    }

    static QStringList rows(const IBPP::Database &database)
    {
        return query(
            database,
            "SELECT id || '|' || COALESCE(c_varchar_utf8, '-') || '|' || COALESCE(c_bigint, '-') "
            "FROM all_types ORDER BY id");
    }

    void insertRows() const
    {
        IBPP::Database database = connect(m_path);
        execute(database,
                "INSERT INTO all_types (id, c_varchar_utf8, c_bigint) VALUES (1, 'eins', "
                "9007199254740993)");
        execute(database,
                "INSERT INTO all_types (id, c_varchar_utf8) VALUES (2, 'zwei \xc3\xa4\xc3\xb6')");
        execute(database, "INSERT INTO all_types (id) VALUES (3)");
    }

    // gbak with the credentials in its environment: never on its command line.
    int runGbak(const QStringList &arguments, QString *output) const
    {
        ZrTest::ScopedEnvironment user("ISC_USER", m_server.user.toUtf8());
        ZrTest::ScopedEnvironment password("ISC_PASSWORD", m_server.password.toUtf8());
        return ZrTest::runFirebirdTool(ZrTest::gbakProgram(), arguments, QByteArray(), output);
    }

    std::unique_ptr<ZrSqlService> connectedService(bool unloadClient = false) const
    {
        auto service = std::make_unique<ZrSqlService>(m_server.hostAndPort(), m_server.user,
                                                      m_server.password, unloadClient);
        EXPECT_TRUE(service->connect());
        return service;
    }

    static QStringList readOutput(ZrSqlService &service)
    {
        QStringList lines;
        QString line;
        while (service.poll(line))
            lines << line;
        return lines;
    }

    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
};

} // namespace

TEST_F(ZrSqlServiceTest, WithoutServerObjectConnectFailsAndOperationsStaySafe)
{
    {
        ZrSqlService service(QString(), m_server.user, m_server.password, true);
        EXPECT_FALSE(service.connect());
        QString line = QStringLiteral("kept");
        EXPECT_FALSE(service.poll(line));
        EXPECT_EQ(line, QStringLiteral("kept"));
        EXPECT_NO_THROW(service.disconnect());
        EXPECT_THROW(
            service.startBackup(m_path, m_path + QStringLiteral(".fbk"), ZrSqlService::Verbose),
            IBPP::LogicException);
        EXPECT_THROW(service.shutdownDatabase(m_path, ZrSqlService::ForceShutdown, 0),
                     IBPP::LogicException);
        EXPECT_THROW(service.restartDatabase(m_path), IBPP::LogicException);
    }
    // Wrong credentials: the server's error, and the text does not carry the password.
    const QString wrong
        = QStringLiteral("not-the-password-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    ZrSqlService service(m_server.hostAndPort(), m_server.user, wrong, false);
    try {
        service.connect();
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const IBPP::SQLException &e) {
        EXPECT_EQ(e.EngineCode(), 335544472); // isc_login
        EXPECT_FALSE(QString::fromLocal8Bit(e.what()).contains(wrong));
    }
    // Not connected: the task is refused, not started.
    EXPECT_THROW(service.startRestore(m_path + QStringLiteral(".fbk"), m_path, {}),
                 IBPP::LogicException);
}

TEST_F(ZrSqlServiceTest, BackupRestoresWithGbakWithTheSameRowsAndReportsLineByLine)
{
    insertRows();
    const QStringList expected = rows(connect(m_path));
    ASSERT_EQ(expected.size(), 3);
    // A non-ASCII name reaches the file that Qt and gbak give that name.
    const QString backup
        = m_folder.filePath(localeIsUtf8() ? QString::fromUtf8("Sicherung-\xc3\xa4\xc5\x82.fbk")
                                           : QStringLiteral("Sicherung.fbk"));

    std::unique_ptr<ZrSqlService> service = connectedService(true);
    service->startBackup(m_path, backup, ZrSqlService::Verbose);
    QStringList lines;
    QString line;
    while (service->poll(line)) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << qPrintable(line);
        lines << line;
    }
    EXPECT_GT(lines.size(), 5);
    EXPECT_FALSE(lines.filter(QStringLiteral("ALL_TYPES"), Qt::CaseInsensitive).isEmpty())
        << qPrintable(lines.join('\n'));
    // After the last line poll keeps answering false and leaves the line alone.
    EXPECT_EQ(line, lines.last());
    EXPECT_FALSE(service->poll(line));
    EXPECT_EQ(line, lines.last());
    service.reset(); // disconnects and unloads the client library
    ASSERT_TRUE(QFileInfo::exists(backup));

    const QString restored = m_folder.filePath(QStringLiteral("restored.fdb"));
    QString output;
    ASSERT_EQ(runGbak({QStringLiteral("-c"), backup, m_server.connectionString(restored)}, &output),
              0)
        << qPrintable(output);
    EXPECT_EQ(rows(connect(restored)), expected);
}

TEST_F(ZrSqlServiceTest, GbakBackupRestoresThroughTheServiceWithItsPageSize)
{
    insertRows();
    const QStringList expected = rows(connect(m_path));
    const QString backup = m_folder.filePath(QStringLiteral("gbak.fbk"));
    QString output;
    ASSERT_EQ(runGbak({QStringLiteral("-b"), m_server.connectionString(m_path), backup}, &output),
              0)
        << qPrintable(output);

    const QString restored = m_folder.filePath(QStringLiteral("restored.fdb"));
    std::unique_ptr<ZrSqlService> service = connectedService();
    service->startRestore(backup, restored, ZrSqlService::Verbose | ZrSqlService::NoShadow);
    EXPECT_GT(readOutput(*service).size(), 5);
    {
        IBPP::Database database = connect(restored);
        EXPECT_EQ(rows(database), expected);
        // The test database was made with 8192-byte pages.
        EXPECT_EQ(query(database, "SELECT CAST(mon$page_size AS VARCHAR(10)) FROM mon$database"),
                  QStringList{QStringLiteral("16384")});
        execute(database, "DELETE FROM all_types");
    }

    // Over an existing file only with Replace; the failed task ends the attachment to the
    // manager, and a second connect replaces it.
    service->startRestore(backup, restored, ZrSqlService::NoShadow);
    EXPECT_THROW(readOutput(*service), IBPP::SQLException);
    EXPECT_TRUE(rows(connect(restored)).isEmpty());
    ASSERT_TRUE(service->connect());
    service->startRestore(backup, restored, ZrSqlService::Replace | ZrSqlService::NoShadow);
    EXPECT_TRUE(readOutput(*service).isEmpty());
    EXPECT_EQ(rows(connect(restored)), expected);
}

TEST_F(ZrSqlServiceTest, ShutdownBlocksNewAttachmentsAndRestartAllowsThem)
{
    // The owner and SYSDBA may still attach to a shut-down database: another user shows the effect.
    const QString user = QStringLiteral("ZR_SERVICE_%1").arg(QCoreApplication::applicationPid());
    const QString password = QUuid::createUuid().toString(QUuid::Id128).left(20);
    execute(connect(m_path),
            QStringLiteral("CREATE OR ALTER USER %1 PASSWORD %2")
                .arg(user, ZrTest::sqlLiteral(password))
                .toStdString());
    struct DropUser
    {
        std::function<void()> drop;
        ~DropUser() { drop(); }
    } dropUser{[this, user] {
        try {
            execute(connect(m_path), "DROP USER " + user.toStdString());
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }};
    EXPECT_NO_THROW(connect(m_path, user, password));

    const ZrSqlService::ZrDatabaseShutdownMode modes[] = {
        ZrSqlService::ForceShutdown, ZrSqlService::DenyTransactions, ZrSqlService::DenyAttachments};
    std::unique_ptr<ZrSqlService> service = connectedService();
    for (ZrSqlService::ZrDatabaseShutdownMode mode : modes) {
        SCOPED_TRACE(int(mode));
        service->shutdownDatabase(m_path, mode, 0);
        try {
            connect(m_path, user, password);
            ADD_FAILURE() << "attached to a shut-down database";
        } catch (const IBPP::SQLException &e) {
            EXPECT_EQ(e.EngineCode(), 335544528) << e.what(); // isc_shutdown
        }
        service->restartDatabase(m_path);
        EXPECT_NO_THROW(connect(m_path, user, password));
    }

    // A refusing shutdown is thrown while another attachment outlives its timeout.
    IBPP::Database attached = connect(m_path, user, password);
    EXPECT_THROW(service->shutdownDatabase(m_path, ZrSqlService::DenyAttachments, 0),
                 IBPP::SQLException);
    EXPECT_NO_THROW(connect(m_path, user, password));
}
