/*
 * Drives the server's service connection, through which a client asks for backup, restore,
 * shutdown and restart, against a live server. Backups cross over between this layer and gbak in
 * both directions, and a row with id 77 serves as the marker that the data survived. An action is
 * started by one call and then followed by reading its output to the end, which is also how the
 * tests wait for it and learn of its errors. The later tests cover refused calls, failed
 * connections and the unloading of the client library.
 */
#include "ZrIbppTestSupport.h"
#include "ZrTestSupport.h"

#include <QFileInfo>

#include <functional>

using namespace ZrIbppTest;

namespace {

IBPP::Service connectService(const ZrTest::FirebirdServer &server)
{
    IBPP::Service service = IBPP::ServiceFactory(server.hostAndPort().toStdString(), server.user.toStdString(),
                                                 server.password.toStdString());
    service->Connect();
    return service;
}

// Reads until WaitMsg() gives null, the end of the action. Call it even when the lines don't
// matter: the files of a backup or restore are complete only after that, and a failure of the
// running action is thrown from here.
std::vector<std::string> readOutput(IBPP::Service &service)
{
    std::vector<std::string> lines;
    while (const char *line = service->WaitMsg())
        lines.emplace_back(line);
    return lines;
}

// gbak on the server, with the password in the environment rather than on the command line.
int runGbak(const ZrTest::FirebirdServer &server, const QStringList &arguments, QString *output)
{
    // Both variables have to stay set until the tool has ended, so the objects live to the end of
    // the function.
    ZrTest::ScopedEnvironment user("ISC_USER", server.user.toUtf8());
    ZrTest::ScopedEnvironment password("ISC_PASSWORD", server.password.toUtf8());
    return ZrTest::runFirebirdTool(ZrTest::gbakProgram(), arguments, QByteArray(), output);
}

int32_t markerRows(IBPP::Database database)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    IBPP::Statement statement =
        IBPP::StatementFactory(database, transaction, "SELECT COUNT(*) FROM all_types WHERE id = 77");
    statement->Execute();
    statement->Fetch();
    // Starts at -1, so a value that was never filled in can't pass for a count of 0 or 1.
    int32_t count = -1;
    statement->Get(1, count);
    return count;
}

// Reads the mode over a connection of its own, which is gone again on return. It logs in as
// SYSDBA, who can still attach while a database is shut down for maintenance. 0 means online.
int32_t shutdownMode(const TestDatabase &db)
{
    IBPP::Database database = db.connect();
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    IBPP::Statement statement =
        IBPP::StatementFactory(database, transaction, "SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE");
    statement->Execute();
    statement->Fetch();
    int32_t mode = -1;
    statement->Get(1, mode);
    return mode;
}

} // namespace

TEST(ZrIbppService, BackupThroughTheLayerRestoresWithGbak)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    // execute() commits, so the row is visible to the backup, which reads the database over
    // another attachment.
    execute(db.database(), "INSERT INTO all_types (id) VALUES (77)");
    const QString backup = db.path() + QStringLiteral(".fbk");

    IBPP::Service service = connectService(db.server());
    EXPECT_TRUE(service->Connected());
    std::string version;
    service->GetVersion(version);
    EXPECT_FALSE(version.empty());
    service->StartBackup(db.path().toStdString(), backup.toStdString(), IBPP::brVerbose);
    const std::vector<std::string> lines = readOutput(service);
    EXPECT_GT(lines.size(), 5u);
    // Asking again after the end gives null once more instead of waiting or throwing.
    EXPECT_EQ(service->WaitMsg(), nullptr);
    service->Disconnect();
    EXPECT_FALSE(service->Connected());

    const QString restored = db.path() + QStringLiteral("-restored.fdb");
    QString output;
    // gbak itself reads the backup file, while the restored database is created through the
    // server. That works with one path for both because server and test share a machine.
    ASSERT_EQ(runGbak(db.server(), {QStringLiteral("-c"), backup, db.server().connectionString(restored)}, &output), 0)
        << qPrintable(output);
    IBPP::Database database = IBPP::DatabaseFactory(db.serverName(), restored.toStdString(), "SYSDBA", db.password());
    database->Connect();
    EXPECT_EQ(markerRows(database), 1);
}

TEST(ZrIbppService, GbakBackupRestoresThroughTheLayer)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    execute(db.database(), "INSERT INTO all_types (id) VALUES (77)");
    const QString backup = db.path() + QStringLiteral(".fbk");
    QString output;
    ASSERT_EQ(runGbak(db.server(), {QStringLiteral("-b"), db.server().connectionString(db.path()), backup}, &output), 0)
        << qPrintable(output);

    const QString restored = db.path() + QStringLiteral("-restored.fdb");
    IBPP::Service service = connectService(db.server());
    // Combining two flags with | gives an int, hence the cast back to BRF. The page size is given
    // explicitly and checked below through Info().
    service->StartRestore(backup.toStdString(), restored.toStdString(), 16384,
                          IBPP::BRF(IBPP::brVerbose | IBPP::brNoShadow));
    EXPECT_GT(readOutput(service).size(), 5u);
    IBPP::Database database = IBPP::DatabaseFactory(db.serverName(), restored.toStdString(), "SYSDBA", db.password());
    database->Connect();
    int pageSize = 0;
    database->Info(nullptr, nullptr, &pageSize, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(pageSize, 16384);
    EXPECT_EQ(markerRows(database), 1);
    // The restore with brReplace further down needs the file to itself, and an open attachment
    // would stand in its way.
    database->Disconnect();

    // Over an existing file only with brReplace.
    service->StartRestore(backup.toStdString(), restored.toStdString(), 0, IBPP::brVerbose);
    // The error shows up while reading the output and not in StartRestore(), which merely sets the
    // action going.
    EXPECT_THROW(readOutput(service), IBPP::SQLException);
    // The next restore begins on a new service attachment, not on the one whose action has failed.
    service->Disconnect();
    service->Connect();
    service->StartRestore(backup.toStdString(), restored.toStdString(), 0, IBPP::BRF(IBPP::brReplace));
    // Without brVerbose a good restore prints nothing, yet the call is needed: it waits until the
    // database can be connected to.
    EXPECT_TRUE(readOutput(service).empty());
    database->Connect();
    EXPECT_EQ(markerRows(database), 1);
}

TEST(ZrIbppService, ShutsDownAndRestartsADatabase)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    // With a timeout of 0 the gentler modes fail as long as somebody is attached, so the test's
    // own connection has to go first.
    db.database()->Disconnect();
    IBPP::Service service = connectService(db.server());
    const IBPP::DSM modes[] = {IBPP::dsForce, IBPP::dsDenyTrans, IBPP::dsDenyAttach};
    for (IBPP::DSM mode : modes) {
        service->Shutdown(db.path().toStdString(), mode, 0);
        // The exact mode is left open; what counts is that it differs from 0 now and is 0 again
        // after Restart().
        EXPECT_NE(shutdownMode(db), 0) << "mode " << mode;
        service->Restart(db.path().toStdString());
        EXPECT_EQ(shutdownMode(db), 0) << "mode " << mode;
    }
    // Refusing new attachments cannot wait out an existing one in no time.
    IBPP::Database attached = db.connect();
    EXPECT_THROW(service->Shutdown(db.path().toStdString(), IBPP::dsDenyAttach, 0), IBPP::SQLException);
    // The refused shutdown must leave the database online.
    EXPECT_EQ(shutdownMode(db), 0);
    // A forced shutdown ends it.
    service->Shutdown(db.path().toStdString(), IBPP::dsForce, 0);
    service->Restart(db.path().toStdString());
    // The handle still exists, but its attachment was cut on the server. Bringing the database
    // back online doesn't revive it.
    EXPECT_THROW(markerRows(attached), IBPP::SQLException);
}

TEST(ZrIbppService, ShutdownAndRestartRefuseADatabasePathOverTheServersLimit)
{
    ZrTest::useFirebirdTestConfiguration();
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    IBPP::Service service = connectService(server);
    // "/tmp/" has 5 bytes and 250 more follow, which makes 255; one more "x" gives the 256 that
    // must be refused.
    const std::string atLimit = "/tmp/" + std::string(250, 'd');
    const std::string overLimit = atLimit + "x";
    ASSERT_EQ(atLimit.size(), 255u);
    const std::function<void()> calls[] = {
        [&] { service->Shutdown(overLimit, IBPP::dsForce, 0); },
        [&] { service->Restart(overLimit); },
    };
    // The message text is compared because an error from the server would be an exception too;
    // this wording shows that the layer's own length check stopped the call.
    for (const auto &call : calls)
        EXPECT_NE(ZrTest::exceptionText(call).find("Database path longer than 255 bytes: the server's shutdown and "
                                                   "online actions cannot take it"),
                  std::string::npos);
    // A path at the limit reaches the server, which does not find the file.
    EXPECT_THROW(service->Restart(atLimit), IBPP::SQLException);
    // Neither the refused calls nor the server's error may cost the service its connection.
    EXPECT_TRUE(service->Connected());
}

TEST(ZrIbppService, WrongPasswordAndUnreachablePortGiveClearErrors)
{
    ZrTest::useFirebirdTestConfiguration();
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    struct Case
    {
        std::string server;
        std::string password;
        int engineCode;
    };
    const Case cases[] = {
        {server.hostAndPort().toStdString(), "wrong-password", 335544472}, // isc_login
        {"127.0.0.1/1", server.password.toStdString(), 335544721},        // isc_network_error
    };
    for (const Case &c : cases) {
        IBPP::Service service = IBPP::ServiceFactory(c.server, "SYSDBA", c.password);
        try {
            service->Connect();
            ADD_FAILURE() << c.server << " connected";
        } catch (const IBPP::SQLException &e) {
            EXPECT_EQ(e.EngineCode(), c.engineCode) << e.what();
            EXPECT_STRNE(e.EngineMessage(), "");
        }
        EXPECT_FALSE(service->Connected());
        // Without a connection the layer refuses by itself with a LogicException, so the two names
        // need not be real files.
        EXPECT_THROW(service->StartBackup("a", "b"), IBPP::LogicException);
    }
    // Pins the flags as numbers, so that a renumbered enum fails here.
    EXPECT_EQ(static_cast<int>(IBPP::brVerbose), 0x1);
    EXPECT_EQ(static_cast<int>(IBPP::brReplace), 0x10000);
    EXPECT_EQ(static_cast<int>(IBPP::brNoShadow), 0x40000);
    EXPECT_EQ(static_cast<int>(IBPP::dsDenyAttach), 2);
}

TEST(ZrIbppService, UnloadsTheClientLibraryOnlyWhenNoObjectIsLeft)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    // The connection held by db counts as an object in use, so the library must stay loaded.
    EXPECT_FALSE(IBPP::UnloadClientLibrary());
    // Drops the last handle. db itself keeps path and server, which is why it can open a new
    // connection afterwards.
    db.database().clear();
    EXPECT_TRUE(IBPP::UnloadClientLibrary());
    // The next use loads it again.
    IBPP::Database database = db.connect();
    EXPECT_EQ(markerRows(database), 0);
}
