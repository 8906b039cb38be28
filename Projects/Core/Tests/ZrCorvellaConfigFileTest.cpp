/*
 * Writes INI files into a temporary directory, opens them with ZrCorvellaConfigFile and compares
 * the getters with the expected text. The fixture owns the directory, and writeFile returns a path
 * that goes straight into open. FullFile is the shared input for the tests that need a filled
 * object before they reopen, copy or assign it. The last two tests work as a pair: the fixture
 * test copies the running executable, puts a Workstation.ini beside the copy and starts it, and
 * the child test inside that process prints the value it read.
 */
#include "ZrCorvellaConfigFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The escapes are single-byte Western codes, not UTF-8: FC is ü, AB is «, DF is ß and BB is ». The
// literal must be split after DF, because a hex escape swallows each hex digit that follows and
// the next letter is an e.
const QByteArray FullFile = "[Directories]\r\n"
                            "Documents = db-host/3050:C:\\Data\\M\xfcller.fdb ; main\r\n"
                            "Files=db-host:/srv/\xab"
                            "Stra\xdf"
                            "e\xbb.fdb\r\n"
                            "AppData=D:\\AppData\r\n"
                            "PluginPath=D:\\Plugins\r\n"
                            "Helpfiles=D:\\Help\r\n"
                            "SearchIndex=D:\\Index\r\n"
                            "Templates=D:\\Templates\r\n"
                            "\r\n"
                            "[FindEngine]\r\n"
                            "ServerPort=8080\r\n"
                            "ServerIP=10.0.0.1\r\n"
                            "Version=2\r\n"
                            "Database=find\r\n"
                            "[Backend]\r\n"
                            "ServerPort=9090\r\n"
                            "ServerIP=10.0.0.2\r\n";

class ZrCorvellaConfigFileTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a directory that
    // was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Replaces a file of the same name, since WriteOnly truncates. QFile closes on return, so the
    // content is on disk before the caller opens the path. The check is EXPECT because ASSERT
    // needs a function returning void.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ZrCorvellaConfigFileTest, OpenReadsEveryValueAndDecodesWindowsWestern)
{
    ZrCorvellaConfigFile config;
    ASSERT_TRUE(config.open(writeFile(QString::fromUtf8("Workstation \xc3\xa4.ini"), FullFile)));
    // The text from the blank before the semicolon onwards is not part of the value, while the
    // colons and backslashes within it stay.
    EXPECT_EQ(config.mainDbPath(), QString::fromUtf8("db-host/3050:C:\\Data\\Müller.fdb"));
    EXPECT_EQ(config.filesDbPath(), QString::fromUtf8("db-host:/srv/«Straße».fdb"));
    EXPECT_EQ(config.appDataPath(), "D:\\AppData");
    EXPECT_EQ(config.pluginPath(), "D:\\Plugins");
    EXPECT_EQ(config.helpPath(), "D:\\Help");
    EXPECT_EQ(config.searchIndexPath(), "D:\\Index");
    EXPECT_EQ(config.templatePath(), "D:\\Templates");
    EXPECT_EQ(config.findServerPort(), "8080");
    EXPECT_EQ(config.findServerIp(), "10.0.0.1");
    EXPECT_EQ(config.findServerVersion(), "2");
    EXPECT_EQ(config.findServerDatabase(), "find");
    EXPECT_EQ(config.backendServerPort(), "9090");
    EXPECT_EQ(config.backendServerIp(), "10.0.0.2");
    // FullFile has no section for the mobile server; its getters are expected to give the
    // [Backend] values.
    EXPECT_EQ(config.mobileServerPort(), "9090");
    EXPECT_EQ(config.mobileServerIp(), "10.0.0.2");
}

TEST_F(ZrCorvellaConfigFileTest, SecondOpenReplacesEveryValueAndAFailedOpenChangesNothing)
{
    ZrCorvellaConfigFile config;
    ASSERT_TRUE(config.open(writeFile("full.ini", FullFile)));
    ASSERT_TRUE(config.open(writeFile("partial.ini", "[Directories]\nFiles=other\n")));
    // Keys absent from partial.ini must come back empty, not keep what full.ini had set.
    EXPECT_EQ(config.mainDbPath(), "");
    EXPECT_EQ(config.filesDbPath(), "other");
    EXPECT_EQ(config.findServerPort(), "");
    EXPECT_EQ(config.backendServerPort(), "");
    EXPECT_EQ(config.backendServerIp(), "");
    EXPECT_EQ(config.mobileServerPort(), "");
    EXPECT_EQ(config.mobileServerIp(), "");

    EXPECT_FALSE(config.open(m_dir.filePath("missing.ini")));
    EXPECT_EQ(config.filesDbPath(), "other");
}

TEST_F(ZrCorvellaConfigFileTest, ValueLongerThanTheBufferIsLeftEmpty)
{
    ZrCorvellaConfigFile config;
    // Tests both sides of the limit: 259 characters arrive whole, 260 give an empty value and not
    // a shortened one. The key after the overlong line is still read.
    ASSERT_TRUE(config.open(writeFile("long.ini",
                                      "[Directories]\nDocuments=" + QByteArray(260, 'x')
                                          + "\nFiles=" + QByteArray(259, 'y') + "\n")));
    EXPECT_EQ(config.mainDbPath(), "");
    EXPECT_EQ(config.filesDbPath(), QString(259, 'y'));
}

TEST_F(ZrCorvellaConfigFileTest, AssignedCopiesAreIndependent)
{
    ZrCorvellaConfigFile first;
    ASSERT_TRUE(first.open(writeFile("full.ini", FullFile)));
    ZrCorvellaConfigFile second;
    second = first;
    EXPECT_EQ(second.findServerIp(), "10.0.0.1");

    ASSERT_TRUE(second.open(writeFile("empty.ini", "")));
    EXPECT_EQ(second.findServerIp(), "");
    EXPECT_EQ(first.findServerIp(), "10.0.0.1");

    ASSERT_TRUE(first.open(writeFile("other.ini", "[FindEngine]\nServerIP=10.9.9.9\n")));
    // Goes through a temporary copy, then reopens first with an empty file, so second passes only
    // if it holds its own values.
    second = ZrCorvellaConfigFile(first);
    ASSERT_TRUE(first.open(writeFile("empty.ini", "")));
    EXPECT_EQ(second.findServerIp(), "10.9.9.9");
}

// Runs in a copy of the test program that has a "Workstation.ini" beside it.
TEST(ZrCorvellaConfigFileChild, EmptyPathReadsWorkstationIniBesideTheProgram)
{
    // An ordinary run of the whole program skips this test, as nothing has put a Workstation.ini
    // beside it.
    if (!qEnvironmentVariableIsSet("ZR_CONFIG_FILE_CHILD"))
        GTEST_SKIP() << "runs only in the copied program";
    int argc = 1;
    // QCoreApplication refers to argc and argv for as long as it lives, so they are declared
    // before it.
    char name[] = "child";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ZrCorvellaConfigFile config;
    ASSERT_TRUE(config.open(QString()));
    std::printf("mainDbPath=%s\n", config.mainDbPath().toUtf8().constData());
}

TEST_F(ZrCorvellaConfigFileTest, EmptyPathReadsWorkstationIniBesideTheProgram)
{
    char self[4096];
    // readlink writes no terminator; one byte is held back for the zero added below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const QString program = m_dir.filePath("program");
    ASSERT_TRUE(QFile::copy(QFile::decodeName(self), program));
    writeFile("Workstation.ini", "[Directories]\nDocuments=beside \xe4\n");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZR_CONFIG_FILE_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The filter is essential: without it the copy would run this test as well and start further
    // copies of itself.
    child.start(program, {"--gtest_filter=ZrCorvellaConfigFileChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the child test is skipped, so only this line proves that the
    // file was read.
    EXPECT_TRUE(output.contains(QString::fromUtf8("mainDbPath=beside ä\n")))
        << output.toStdString();
}
