/*
 * Tests attachments: their figures and users, stored parameters, connecting, creating, dropping
 * and failing. Where it can, a test compares the wrapper's answer with Firebird's own monitoring
 * tables, read by SQL over the same attachment. The parameterized tests run with embedded and
 * server access, while the error test goes through a list of attachments that must fail.
 */
#include "ZrIbppTestSupport.h"

#include <QFileInfo>

#include <algorithm>

using namespace ZrIbppTest;

namespace {

class ZrIbppDatabase : public ::testing::TestWithParam<Access>
{
};

// Returns the first column of the first row, or -1 when there is no row or the value is NULL. The
// transaction is never committed: it is rolled back when its last reference goes at the end of the
// function.
int32_t selectInteger(IBPP::Database database, const std::string &sql)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction, sql);
    statement->Execute();
    int32_t value = -1;
    if (statement->Fetch())
        statement->Get(1, value);
    return value;
}

// Lists one name per attachment, sorted so that two lists can be compared whatever order they came
// in. A new transaction is needed for each call, because the monitoring tables show a snapshot
// that stays the same within a transaction.
std::vector<std::string> monitoredUsers(IBPP::Database database)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilConcurrency);
    transaction->Start();
    // The flag leaves out Firebird's own background attachments, and TRIM removes the padding of
    // the fixed-length name column.
    IBPP::Statement statement = IBPP::StatementFactory(
        database, transaction, "SELECT TRIM(MON$USER) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
    statement->Execute();
    std::vector<std::string> users;
    // Declared outside the loop and overwritten by each Get; push_back stores a copy.
    std::string user;
    while (statement->Fetch()) {
        statement->Get(1, user);
        users.push_back(user);
    }
    std::sort(users.begin(), users.end());
    return users;
}

} // namespace

TEST_P(ZrIbppDatabase, InfoMatchesMonDatabase)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    int ods = 0, odsMinor = 0, pageSize = 0, pages = 0, buffers = 0, sweep = 0;
    bool sync = false, reserve = false;
    // Each figure comes back through its own pointer, in the order in which the query below names
    // its columns.
    db.database()->Info(&ods, &odsMinor, &pageSize, &pages, &buffers, &sweep, &sync, &reserve);

    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(
        db.database(), transaction,
        "SELECT MON$ODS_MAJOR, MON$ODS_MINOR, MON$PAGE_SIZE, MON$PAGES, MON$PAGE_BUFFERS, MON$SWEEP_INTERVAL, "
        "MON$FORCED_WRITES, MON$RESERVE_SPACE FROM MON$DATABASE");
    statement->Execute();
    ASSERT_TRUE(statement->Fetch());
    // The array counts from 0 and the columns from 1, so column i + 1 lands in expected[i].
    int64_t expected[8];
    for (int i = 0; i < 8; ++i) {
        int32_t value = 0;
        statement->Get(i + 1, value);
        expected[i] = value;
    }
    EXPECT_EQ(ods, expected[0]);
    EXPECT_EQ(odsMinor, expected[1]);
    EXPECT_EQ(pageSize, expected[2]);
    // The fixed number catches the case where both sources agree on a wrong value.
    EXPECT_EQ(pageSize, 8192);
    EXPECT_EQ(pages, expected[3]);
    EXPECT_EQ(buffers, expected[4]);
    EXPECT_EQ(sweep, expected[5]);
    // The monitoring table gives a number and Info a bool, so any nonzero number counts as true.
    EXPECT_EQ(sync, expected[6] != 0);
    EXPECT_EQ(reserve, expected[7] != 0);

    // Each output is optional.
    int onlyPageSize = 0;
    // Only the page size is asked for; the null pointers must be skipped, not written through.
    db.database()->Info(nullptr, nullptr, &onlyPageSize, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(onlyPageSize, 8192);
}

TEST_P(ZrIbppDatabase, UsersMatchMonAttachments)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    // These two and the attachment that db already holds make the three expected below.
    IBPP::Database second = db.connect();
    IBPP::Database third = db.connect();
    std::vector<std::string> users;
    db.database()->Users(users);
    // Users promises no order, so its list is sorted before it meets the sorted one.
    std::sort(users.begin(), users.end());
    EXPECT_EQ(users, monitoredUsers(db.database()));
    EXPECT_EQ(users.size(), 3u);

    // The last reference detaches.
    third.clear();
    // The vector still holds three names here. A result of 2 shows that Users replaces the content
    // and does not append to it.
    db.database()->Users(users);
    EXPECT_EQ(users.size(), 2u);
}

TEST_P(ZrIbppDatabase, KeepsItsParametersAndConnectsOnRequest)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    // The creation parameters only have to come back as given: the database exists already, and
    // this test calls Connect, not Create.
    IBPP::Database database = IBPP::DatabaseFactory(db.serverName(), db.path().toStdString(), "SYSDBA",
                                                    db.password(), "", "UTF8", "PAGE_SIZE 4096");
    EXPECT_EQ(std::string(database->ServerName()), db.serverName());
    EXPECT_EQ(std::string(database->DatabaseName()), db.path().toStdString());
    EXPECT_EQ(std::string(database->Username()), "SYSDBA");
    EXPECT_EQ(std::string(database->UserPassword()), db.password());
    EXPECT_EQ(std::string(database->RoleName()), "");
    EXPECT_EQ(std::string(database->CharSet()), "UTF8");
    EXPECT_EQ(std::string(database->CreateParams()), "PAGE_SIZE 4096");
    // The factory only stores its arguments; the attachment is made by Connect.
    EXPECT_FALSE(database->Connected());
    database->Connect();
    EXPECT_TRUE(database->Connected());
    EXPECT_EQ(database->Dialect(), 3);
    database->Disconnect();
    EXPECT_FALSE(database->Connected());
    std::vector<std::string> users;
    // Without an attachment the call is refused as wrong use of the object, not as an error of the
    // server.
    EXPECT_THROW(database->Users(users), IBPP::LogicException);
    // The same object can attach again with the parameters it kept.
    database->Connect();
    EXPECT_EQ(selectInteger(database, "SELECT 5 FROM rdb$database"), 5);
}

TEST_P(ZrIbppDatabase, CreatesAndDropsADatabase)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    // Lies beside the test database under a name of its own, so the file cannot exist before
    // Create.
    const std::string path = db.path().toStdString() + "-created.fdb";
    IBPP::Database created = IBPP::DatabaseFactory(db.serverName(), path, "SYSDBA", db.password(), "", "UTF8",
                                                   "PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8");
    // The argument is the SQL dialect. Create leaves the object connected, with no separate
    // Connect.
    created->Create(3);
    ASSERT_TRUE(created->Connected());
    int pageSize = 0;
    created->Info(nullptr, nullptr, &pageSize, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Differs from the 8192 of the test database, so the value must have come from the creation
    // parameters.
    EXPECT_EQ(pageSize, 16384);
    // Ends the attachment and deletes the file, and both effects are checked below.
    created->Drop();
    EXPECT_FALSE(created->Connected());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

INSTANTIATE_TEST_SUITE_P(Access, ZrIbppDatabase, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access> &info) { return accessName(info.param); });

// Takes three attachments that must fail, each for one cause, and checks that the exception
// carries Firebird's code, its text and the name of the failing call.
TEST(ZrIbppDatabaseErrors, FailedAttachmentsGiveFirebirdsCodesAndTexts)
{
    ZrTest::useFirebirdTestConfiguration();
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    QTemporaryDir folder;
    // All cases share this missing path. The wrong password and the dead port fail before the file
    // is looked for, so each still gives its own code.
    const std::string missing = folder.filePath(QStringLiteral("missing.fdb")).toStdString();
    // The label goes into the failure messages and tells which case went wrong.
    struct Case
    {
        const char *what;
        std::string server;
        std::string password;
        int engineCode;
    };
    const Case cases[] = {
        // isc_login: wrong user name or password
        {"wrong password", server.hostAndPort().toStdString(), "wrong-password", 335544472},
        // isc_network_error: nobody listens on the port
        {"unreachable port", "127.0.0.1/1", server.password.toStdString(), 335544721},
        // isc_io_error: no such file
        {"missing file", server.hostAndPort().toStdString(), server.password.toStdString(), 335544344},
    };
    for (const Case &c : cases) {
        IBPP::Database database = IBPP::DatabaseFactory(c.server, missing, "SYSDBA", c.password);
        try {
            database->Connect();
            // Connecting without an exception is a failure too; without this line it would pass
            // the try block unnoticed.
            ADD_FAILURE() << c.what << ": connected";
        } catch (const IBPP::SQLException &e) {
            EXPECT_EQ(e.EngineCode(), c.engineCode) << c.what << ": " << e.what();
            // The engine's message must be part of the full text. An empty one would be found in
            // any string, so the next check rules that out.
            EXPECT_NE(std::string(e.what()).find(e.EngineMessage()), std::string::npos);
            EXPECT_STRNE(e.EngineMessage(), "") << c.what;
            EXPECT_STREQ(e.Origin(), "Database::Connect");
        }
        // A failed Connect must not leave the object believing it is attached.
        EXPECT_FALSE(database->Connected()) << c.what;
    }
    // Both kinds are std::exception.
    IBPP::Database empty = IBPP::DatabaseFactory("", "", "SYSDBA", "");
    // An empty database name is refused too; the test asks only for some std::exception.
    EXPECT_THROW(empty->Connect(), std::exception);
    // This handle holds no object at all, so the arrow operator itself has to throw.
    IBPP::Database none;
    EXPECT_THROW(none->Connect(), IBPP::LogicException);
}
