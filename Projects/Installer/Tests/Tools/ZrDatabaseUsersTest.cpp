/*
 * Checks the count of attachments to a database, the wait for other users to leave, and the
 * helpers that split database locations and read them from a configuration file. The fixture
 * creates a database on a Firebird server and fills m_settings; its tests add attachments with
 * attach() and let a ModalDriver answer the message boxes, noting them in a list. The driver has
 * to be set up before the call that may open a box, since that call waits for the answer. The path
 * tests need no server.
 */
#include "ZrDatabaseUsers.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrIBPPUtils.h"
#include "ZrTestDatabase.h"
#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace {

class ZrDatabaseUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        QString error;
        // Without a server the tests are skipped, not failed. A skip or a failed assertion in
        // SetUp() also keeps the test body from running with unfilled settings.
        if (!ZrTest::firebirdServer(m_server, &error))
            GTEST_SKIP() << error.toStdString();
        m_path = m_dir.filePath("users.fdb");
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << error.toStdString();
        m_settings = ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                                  "UTF8", QString(), QString(), QString());
    }

    // Another attachment to the database, like a user's program.
    IBPP::Database attach()
    {
        // Builds a separate database object per call, so each attach() raises the server's count
        // by one.
        IBPP::Database database = ZrIBPPUtils::DatabaseFactory(m_settings);
        database->Connect();
        return database;
    }

    QTemporaryDir m_dir;
    ZrTest::FirebirdServer m_server;
    QString m_path;
    ZrDatabaseConnectionSettings m_settings;
};

} // namespace

TEST_F(ZrDatabaseUsersTest, TwoAttachmentsAreFreeAThirdAsksUntilOneCloses)
{
    // Nobody else is attached yet, so the 1 is the attachment the count itself makes.
    EXPECT_EQ(CountDatabaseUsers(m_settings), 1);
    std::vector<IBPP::Database> others{attach()};
    EXPECT_EQ(CountDatabaseUsers(m_settings), 2);
    {
        QList<ZrToolsTest::SeenBox> seen;
        // Retry is on hand only in case a box does appear; the empty list then proves that a count
        // of 2 passes without asking.
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Retry}, seen));
        EXPECT_TRUE(WaitUntilDatabaseUnused(nullptr, m_settings));
        EXPECT_TRUE(seen.isEmpty());
    }

    // Two others plus the counting attachment make 3, the first number that brings up the box.
    others.push_back(attach());
    {
        QList<ZrToolsTest::SeenBox> seen;
        // Runs while the box is open, before Retry takes effect. It closes the newest attachment,
        // so the next count is 2 and the wait ends after a single box.
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Retry}, seen, [&](QMessageBox *) {
            others.back()->Disconnect();
            others.pop_back();
        }));
        EXPECT_TRUE(WaitUntilDatabaseUnused(nullptr, m_settings));
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].title, "Error");
        EXPECT_EQ(seen[0].text,
                  "There are user(s) connected to the database. Please close all applications and click Retry.");
        EXPECT_EQ(seen[0].buttons, QMessageBox::Retry | QMessageBox::Abort);
    }

    others.push_back(attach());
    // Starts as true, so only a false returned on the worker can satisfy the check below.
    bool free = true;
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Abort}, seen));
    // From a worker the box still runs in the GUI thread.
    ZrToolsTest::runOnWorker([&] { free = WaitUntilDatabaseUnused(nullptr, m_settings); });
    // Abort gives up while the third attachment is still open.
    EXPECT_FALSE(free);
    EXPECT_EQ(seen.size(), 1);
    // Closes the attachments before the fixture goes and its temporary folder is removed with the
    // database file.
    for (IBPP::Database &database : others)
        database->Disconnect();
}

TEST_F(ZrDatabaseUsersTest, AClosedPortShowsTheConnectionText)
{
    // The part after the slash is the port; the test counts on nothing listening on port 1.
    ZrDatabaseConnectionSettings closed("127.0.0.1/1", m_path, m_server.user, m_server.password, "UTF8", QString(),
                                        QString(), QString());
    // The count lets the connection error out as an exception, while the wait below turns the same
    // error into a box.
    EXPECT_THROW(CountDatabaseUsers(closed), IBPP::Exception);
    QList<ZrToolsTest::SeenBox> seen;
    // Retry leads to a second attempt, which fails again and opens the second box; Abort then ends
    // the wait with false.
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Retry, QMessageBox::Abort}, seen));
    EXPECT_FALSE(WaitUntilDatabaseUnused(nullptr, closed));
    ASSERT_EQ(seen.size(), 2);
    const QString expected = QString("Failed to connected to database '127.0.0.1/1:%1'!\n\nException-Message: ").arg(m_path);
    EXPECT_TRUE(seen[1].text.startsWith(expected)) << seen[1].text.toStdString();
    // The message after the fixed start comes from the database library, so the test asks only
    // that there is some text.
    EXPECT_GT(seen[1].text.size(), expected.size());
}

TEST(ZrDatabasePaths, SplitHostAndDataDirectory)
{
    // The host is what stands before the colon, unless that is a single drive letter or nothing;
    // then the location stays whole and the host is 127.0.0.1. "server/3051:/srv/docs.fdb" gives
    // "server/3051" and leaves "/srv/docs.fdb".
    struct Split
    {
        QString location;
        QString server;
        QString path;
    } splits[] = {
        {"SERVER:C:\\Corvella\\Data\\docs.fdb", "SERVER", "C:\\Corvella\\Data\\docs.fdb"},
        {"C:\\Corvella\\Data\\docs.fdb", "127.0.0.1", "C:\\Corvella\\Data\\docs.fdb"},
        {"/var/lib/corvella/docs.fdb", "127.0.0.1", "/var/lib/corvella/docs.fdb"},
        {"server/3051:/srv/docs.fdb", "server/3051", "/srv/docs.fdb"},
        {":x", "127.0.0.1", ":x"},
        {"", "127.0.0.1", ""},
    };
    for (const Split &c : splits) {
        // A copy, because the call cuts the host off the string it is given.
        QString location = c.location;
        EXPECT_EQ(SplitDatabaseHost(location), c.server) << c.location.toStdString();
        EXPECT_EQ(location, c.path) << c.location.toStdString();
    }

    // The result is the file's folder, less a last part whose name starts with "Data" in upper or
    // lower case: DataTest is dropped, MyData stays. A .gdb file, a file directly in the root and
    // a drive without a folder give an empty string.
    struct Directory
    {
        QString file;
        QString expected;
    } directories[] = {
        {"C:\\Corvella\\Data\\docs.fdb", "C:\\Corvella"},
        {"C:\\Corvella\\dATA\\docs.FDB", "C:\\Corvella"},
        {"C:\\Corvella\\DataTest\\docs.fdb", "C:\\Corvella"},
        {"C:\\Elsewhere\\docs.fdb", "C:\\Elsewhere"},
        {"C:\\Corvella\\MyData\\docs.fdb", "C:\\Corvella\\MyData"},
        {"C:\\Corvella\\Data\\docs.gdb", ""},
        {"/opt/corvella/Data/docs.fdb", "/opt/corvella"},
        {"/srv/DataTest/docs.fdb", "/srv"},
        {"C:docs.fdb", ""},
        {"/docs.fdb", ""},
    };
    for (const Directory &c : directories)
        EXPECT_EQ(DatabaseDirectoryFromFile(c.file), c.expected) << c.file.toStdString();
}

TEST(ZrDatabasePaths, WorkstationDirectoriesFromTheConfigurationFile)
{
    ZrToolsTest::application();
    QTemporaryDir dir;
    const QString path = dir.filePath("Workstation.ini");
    QFile file(path);
    // Opened without text mode, so the line ends and the single byte 0xe4 reach the file as
    // written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Documents key under [General] is a decoy: only [Directories] may be read. The r after
    // \xe4 isn't a hex digit, so the escape ends there.
    file.write("[General]\r\nDocuments=wrong\r\n[Directories]\r\nDocuments=SRV:/srv/B\xe4r/Data/docs.fdb\r\n"
               "Files=C:\\Files\\files.fdb\r\n");
    // Writes out the buffer; the reader opens the file by its path.
    file.close();
    QString documentsServer, documentsPath, filesServer, filesPath;
    EXPECT_TRUE(ReadWorkstationDirectories(nullptr, path, documentsServer, documentsPath, filesServer, filesPath));
    EXPECT_EQ(documentsServer, "SRV");
    EXPECT_EQ(documentsPath, QString("/srv/B") + QChar(0xe4) + "r/Data/docs.fdb");
    EXPECT_EQ(filesServer, "127.0.0.1");
    EXPECT_EQ(filesPath, "C:\\Files\\files.fdb");

    const QString other = dir.filePath("Other.ini");
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("[General]\r\nDocuments=x\r\n");
    otherFile.close();
    {
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
        // The variables still hold the first file's values, so the checks show that a file without
        // the section resets them: empty paths, the default host, and no box.
        EXPECT_FALSE(ReadWorkstationDirectories(nullptr, other, documentsServer, documentsPath, filesServer, filesPath));
        EXPECT_TRUE(documentsPath.isEmpty());
        EXPECT_TRUE(filesPath.isEmpty());
        EXPECT_EQ(documentsServer, "127.0.0.1");
        EXPECT_TRUE(seen.isEmpty());
    }

    QList<ZrToolsTest::SeenBox> seen;

    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
    // A marker: when the file can't be loaded, the function reports it in a box and leaves the
    // caller's path as it was.
    documentsPath = "kept";
    EXPECT_FALSE(ReadWorkstationDirectories(nullptr, dir.filePath("missing.ini"), documentsServer, documentsPath,
                                            filesServer, filesPath));
    EXPECT_EQ(documentsPath, "kept");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, QString("Could not load the configuration file %1.").arg(dir.filePath("missing.ini")));
}
