/*
 * Checks how an upgrade page rewrites the Workstation ini files: demo configuration into test
 * configuration, database ports, backend section, find server ports and import path. A test writes
 * ini text into the program folder, calls a page method and reads the outcome back from disk, as
 * raw bytes or through ZrIniDocument. Fixture and page share one settings object, so tests feed
 * input through it and, for the find server ports, read results from it. Message boxes count as
 * output too: boxesOf answers and records them, and tests check their number as well as their
 * text.
 */
#include "ZrUpgradeInstallPage.h"

#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrIniDocument.h"
#include "ZrInstallLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>

namespace {

using ZrTest::ModalDriver;
using ZrTest::SeenBox;

// An upgrade page over a program folder of its own; warnings are caught from their boxes.
class ZrUpgradeConfigFilesTest : public ZrPageTest::PageTest
{
protected:
    // The base class goes first because program() builds on m_dir. Settings and log come before
    // the page, which receives plain pointers to both. A failed assertion here keeps the test body
    // from running.
    void SetUp() override
    {
        ZrPageTest::PageTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(program()));
        m_settings = std::make_unique<Setup::ZrSettings>(stUpgrade);
        m_settings->setProgramPath(program());
        // The port tests expect this number in the rewritten entries and in the warnings.
        m_settings->setFirebirdPort(3051);
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_page = std::make_unique<ZrUpgradeInstallPage>(
            true, m_settings.get(), ZrPageTest::wizardTexts(), m_log.get(), QStringLiteral("Title"),
            QStringLiteral("Subtitle"));
    }

    // Without a name this is the folder itself, with no slash at the end, so it can also be
    // compared with a configured path.
    QString program(const QString &name = QString()) const
    {
        return m_dir.filePath(QStringLiteral("program")
                              + (name.isEmpty() ? QString() : QLatin1Char('/') + name));
    }

    // Truncating matters because tests write the same file several times, and a shorter text would
    // otherwise keep the tail of the longer one. The file is closed when the function returns, so
    // the page finds the full content. A failed assertion leaves this helper but not the calling
    // test.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one and shows up
    // readably in a failed comparison.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Parses the file anew on each call, so it reports what is on disk and not what the page holds
    // in memory. An absent key yields the marker text while a present key without text yields an
    // empty string, a difference the backend test depends on.
    static QString value(const QString &file, const QString &section, const QString &key)
    {
        const ZrIniDocument ini(file);
        const QString *found = ini.value(section, key);
        return found ? *found : QStringLiteral("<missing>");
    }

    // Runs the call while answering and recording the boxes it shows.
    template<typename Call>
    QList<SeenBox> boxesOf(Call call)
    {
        // The driver has to exist before the call, because a modal box holds up the call until
        // something answers it.
        ModalDriver driver;
        call();
        return driver.boxes();
    }

    // Members are destroyed in reverse order, so the page goes before the log and the settings it
    // points to. Keep the page last.
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<ZrUpgradeInstallPage> m_page;
};

// Text and folder are judged separately. The ini text is converted in each row, but the folder on
// disk is renamed just when both entries carry a port number and name the expected files in the
// same folder. All rows share one program folder and have a data folder of their own.
TEST_F(ZrUpgradeConfigFilesTest, DemoConfigurationBecomesTheTestConfiguration)
{
    struct Case
    {
        const char *name;
        // %D is the data folder, in the form the entries use.
        const char *documents;
        const char *files;
        bool backslashes;
        // True means Demo has become DataTest on disk. When this and the warning flag are both
        // false, the folder must still be there under its old name.
        bool folderRenamed;
        bool warning; // the demo folder is missing
    };
    // The rows after the first three each break one condition for the rename. In "different
    // folders" the files entry points to x/Demo, in "no port number" nothing follows the slash,
    // and in "other file name" the lower-case data1.fdb does not match.
    const Case cases[] = {
        {"slashes", "srv/3050:%D/Demo/Data1.fdb", "srv/3050:%D/Demo/Files.fdb", false, true, false},
        {"backslashes", "srv/3050:%D\\Demo\\Data1.fdb", "srv/3050:%D\\Demo\\Files.fdb", true, true,
         false},
        {"host with slashes", "a/b/3050:%D/Demo/Data1.fdb", "a/b/3050:%D/Demo/Files.fdb", false,
         true, false},
        {"different folders", "srv/3050:%D/Demo/Data1.fdb", "srv/3050:%D/x/Demo/Files.fdb", false,
         false, false},
        {"no port", "%D/Demo/Data1.fdb", "%D/Demo/Files.fdb", false, false, false},
        {"no port number", "srv/:%D/Demo/Data1.fdb", "srv/:%D/Demo/Files.fdb", false, false, false},
        {"other file name", "srv/3050:%D/Demo/data1.fdb", "srv/3050:%D/Demo/Files.fdb", false,
         false, false},
        {"folder missing", "srv/3050:%D/Demo/Data1.fdb", "srv/3050:%D/Demo/Files.fdb", false, false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the row's index, so the first row uses data-0 and the last
        // data-7, and no row meets a folder renamed by an earlier one.
        const QString data = m_dir.filePath(QStringLiteral("data-%1").arg(&c - cases));
        // mkpath creates the data folder together with Demo, so in the warning row neither of them
        // exists.
        if (!c.warning) {
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Demo")));
        }
        // Only the ini entries get backslashes. The variable data keeps its slashes for the checks
        // on disk, so the page has to find the real folder from an entry written the other way.
        QString folder = data;
        if (c.backslashes)
            folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QString documents
            = QString::fromLatin1(c.documents).replace(QStringLiteral("%D"), folder);
        const QString files = QString::fromLatin1(c.files).replace(QStringLiteral("%D"), folder);
        // Passing both paths to one arg() call fills the places in a single pass, so a percent
        // sign inside a path cannot be taken for another place. The key under Other has a forward
        // slash even in the backslash row and must change there too, which shows that the
        // replacement covers the whole text and both separators.
        write(program(QStringLiteral("WorkstationDemo.ini")),
              QStringLiteral(
                  "[Directories]\r\nDocuments=%1\r\nFiles=%2\r\n[Other]\r\nKey=Demo/Data1.fdbx\r\n")
                  .arg(documents, files)
                  .toLocal8Bit());

        const QList<SeenBox> boxes = boxesOf([this] { m_page->convertDemoToTest(); });

        // The demo file disappears in every row, even where the folder stays or is missing.
        EXPECT_FALSE(QFileInfo::exists(program(QStringLiteral("WorkstationDemo.ini"))));
        const QString test = program(QStringLiteral("WorkstationTest.ini"));
        const QString separator = c.backslashes ? QStringLiteral("\\") : QStringLiteral("/");
        const QString testDocuments
            = value(test, QStringLiteral("Directories"), QStringLiteral("Documents"));
        const QString testFiles
            = value(test, QStringLiteral("Directories"), QStringLiteral("Files"));
        // For example srv/3050:%D/Demo/Data1.fdb turns into srv/3050:%D/DataTest/Data1.fdb. The
        // replacement is case-sensitive, so for data1.fdb the expected entry equals the original
        // one.
        EXPECT_EQ(testDocuments,
                  QString(documents).replace(
                      QStringLiteral("Demo") + separator + QStringLiteral("Data1"),
                      QStringLiteral("DataTest") + separator + QStringLiteral("Data1")));
        EXPECT_EQ(testFiles,
                  QString(files).replace(
                      QStringLiteral("Demo") + separator + QStringLiteral("Files"),
                      QStringLiteral("DataTest") + separator + QStringLiteral("Files")));
        EXPECT_EQ(value(test, QStringLiteral("Other"), QStringLiteral("Key")),
                  QStringLiteral("DataTest/Data1.fdbx"));
        EXPECT_EQ(QFileInfo::exists(data + QStringLiteral("/DataTest")), c.folderRenamed);
        // In the row with the missing folder neither name may exist afterwards, so the page must
        // not create one.
        EXPECT_EQ(QFileInfo::exists(data + QStringLiteral("/Demo")),
                  !c.folderRenamed && !c.warning);
        // This has to be an assertion, since boxes[0] below would be out of range on an empty
        // list.
        ASSERT_EQ(boxes.size(), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
            EXPECT_TRUE(boxes[0].text.contains(data + QStringLiteral("/Demo")))
                << boxes[0].text.toStdString();
        }
        // A test configuration left here would stop the next row's conversion, as the next test
        // shows.
        QFile::remove(test);
    }
}

// Bytes are compared instead of values, so a rewrite that kept the entries but changed the layout
// would also be noticed.
TEST_F(ZrUpgradeConfigFilesTest, DemoConversionLeavesExistingFilesAlone)
{
    // Without a demo configuration nothing is made.
    EXPECT_TRUE(boxesOf([this] { m_page->convertDemoToTest(); }).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program(QStringLiteral("WorkstationTest.ini"))));

    // With a test configuration present both files stay as they are.
    const QByteArray demo
        = "[Directories]\nDocuments=srv/3050:/d/Demo/Data1.fdb\nFiles=srv/3050:/d/Demo/Files.fdb\n";
    const QByteArray test = "[Directories]\nDocuments=srv/3050:/d/DataTest/Data1.fdb\n";
    write(program(QStringLiteral("WorkstationDemo.ini")), demo);
    write(program(QStringLiteral("WorkstationTest.ini")), test);
    EXPECT_TRUE(boxesOf([this] { m_page->convertDemoToTest(); }).isEmpty());
    EXPECT_EQ(read(program(QStringLiteral("WorkstationDemo.ini"))), demo);
    EXPECT_EQ(read(program(QStringLiteral("WorkstationTest.ini"))), test);
}

// Both database entries must end up with the port from the settings, while host and path stay as
// written. The warning depends on the two old entries disagreeing: 3050 and 3052 give one, whereas
// 3050 in both is changed to 3051 silently.
TEST_F(ZrUpgradeConfigFilesTest, DatabasePortsFollowTheNewServer)
{
    struct Case
    {
        const char *name;
        const char *documents;
        const char *files;
        // When this is null, expectedFiles is not looked at.
        const char *expectedDocuments; // null: the file keeps its bytes
        const char *expectedFiles;
        const char *warning; // start of the warning, or null
    };
    const Case cases[] = {
        {"same port", "srv/3051:/d/Data/Data1.fdb", "srv/3051:/d/Data/Files.fdb", nullptr, nullptr,
         nullptr},
        {"different ports", "srv/3050:/d/Data/Data1.fdb", "srv/3052:/d/Data/Files.fdb",
         "srv/3051:/d/Data/Data1.fdb", "srv/3051:/d/Data/Files.fdb", "Your databases in '"},
        {"host name ending in the port", "db3050/3050:/d/Data/Data1.fdb",
         "db3050/3050:/d/Data/Files.fdb", "db3050/3051:/d/Data/Data1.fdb",
         "db3050/3051:/d/Data/Files.fdb", nullptr},
        {"local paths", "/d/Data/Data1.fdb", "/d/Data/Files.fdb",
         "127.0.0.1/3051:/d/Data/Data1.fdb", "127.0.0.1/3051:/d/Data/Files.fdb", nullptr},
        {"host without port", "srv:/d/Data/Data1.fdb", "srv:/d/Data/Files.fdb",
         "srv/3051:/d/Data/Data1.fdb", "srv/3051:/d/Data/Files.fdb", nullptr},
        {"port not a number", "srv/x1:/d/Data/Data1.fdb", "srv/3051:/d/Data/Files.fdb",
         "srv/3051:/d/Data/Data1.fdb", "srv/3051:/d/Data/Files.fdb", "Your databases in '"},
        {"windows path", "srv/3050:C:\\Data\\Data1.fdb", "srv/3050:C:\\Data\\Files.fdb",
         "srv/3051:C:\\Data\\Data1.fdb", "srv/3051:C:\\Data\\Files.fdb", nullptr},
    };
    const QString file = program(QStringLiteral("Workstation.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The comment line and the ImportPath entry are there to be preserved. The comment and the
        // line ends are checked through the byte comparison of the first row, ImportPath through
        // its value in the others.
        const QByteArray before
            = QStringLiteral(
                  "; kept\r\n[Directories]\r\nDocuments=%1\r\nFiles=%2\r\nImportPath=/i\r\n")
                  .arg(QLatin1String(c.documents), QLatin1String(c.files))
                  .toLatin1();
        write(file, before);
        // Starts as false so that a true result has to come from the call.
        bool result = false;
        const QList<SeenBox> boxes
            = boxesOf([&] { result = m_page->updatePortsInConfigFile(file); });
        EXPECT_TRUE(result);
        if (!c.expectedDocuments) {
            EXPECT_EQ(read(file), before);
        } else {
            EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("Documents")),
                      QLatin1String(c.expectedDocuments));
            EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("Files")),
                      QLatin1String(c.expectedFiles));
            EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("ImportPath")),
                      QStringLiteral("/i"));
        }
        // A mismatch ends the whole test, not just this row, because boxes[0] is used next.
        ASSERT_EQ(boxes.size(), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
            EXPECT_TRUE(boxes[0].text.contains(QLatin1String(c.warning) + file
                                               + QStringLiteral("' uses different ports")))
                << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("port '3051'")));
        }
    }

    // A missing file: a warning, true, and no file made.
    const QString missing = program(QStringLiteral("WorkstationTest.ini"));
    bool result = false;
    const QList<SeenBox> boxes
        = boxesOf([&] { result = m_page->updatePortsInConfigFile(missing); });
    // True therefore does not tell a caller that the file was changed.
    EXPECT_TRUE(result);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(
        QStringLiteral("'%1' can't be opened by this assistent! Please change the database "
                       "ports manually to '3051'.")
            .arg(missing)))
        << boxes[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The old section goes with all its keys, and Backend gets the port and host passed in, not the
// old 4711. FindEngine has a ServerPort key as well, which shows that the change is bound to the
// section and not to the key name.
TEST_F(ZrUpgradeConfigFilesTest, MobileAgentGivesWayToBackend)
{
    const QString file = program(QStringLiteral("Workstation.ini"));
    write(file,
          "[Directories]\r\nDocuments=srv/3051:/d/"
          "Data1.fdb\r\n[MobileAgent]\r\nServerPort=4711\r\nServerIP=old\r\n"
          "Extra=1\r\n[FindEngine]\r\nServerPort=15000\r\n");
    EXPECT_TRUE(boxesOf([&] {
                    EXPECT_TRUE(
                        m_page->updateBackendInConfigFile(file, 7801, QStringLiteral("dbhost")));
                }).isEmpty());
    const ZrIniDocument ini(file);
    EXPECT_EQ(ini.sections().count(QStringLiteral("MobileAgent")), 0u);
    EXPECT_EQ(value(file, QStringLiteral("Backend"), QStringLiteral("ServerPort")),
              QStringLiteral("7801"));
    EXPECT_EQ(value(file, QStringLiteral("Backend"), QStringLiteral("ServerIP")),
              QStringLiteral("dbhost"));
    EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("Documents")),
              QStringLiteral("srv/3051:/d/Data1.fdb"));
    EXPECT_EQ(value(file, QStringLiteral("FindEngine"), QStringLiteral("ServerPort")),
              QStringLiteral("15000"));

    // An empty host is written as an empty value, not taken for a removal.
    EXPECT_TRUE(m_page->updateBackendInConfigFile(file, 7802, QString()));
    // An absent key would read as the marker text, so equality with an empty string proves that
    // the key was written. This second call also works on a file that already has a Backend
    // section, and replaces its values.
    EXPECT_EQ(value(file, QStringLiteral("Backend"), QStringLiteral("ServerIP")), QString());
}

// The search begins one above the production port. Three stages cover a free first candidate, a
// taken one and a missing Workstation.ini; freePort is carried from the first stage to the last.
TEST_F(ZrUpgradeConfigFilesTest, TestDataSetGetsTheNextFreeFindServerPort)
{
    const QString workstation = program(QStringLiteral("Workstation.ini"));
    const QString test = program(QStringLiteral("WorkstationTest.ini"));
    const auto findEnginePort
        = [&] { return value(test, QStringLiteral("FindEngine"), QStringLiteral("ServerPort")); };

    // A free port above the production port.
    quint16 freePort = 0;
    {
        // Port 0 lets the system pick a free port. The inner scope closes the socket again, so the
        // page finds that port free.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::AnyIPv4, 0));
        freePort = probe.serverPort();
    }
    // If the probe got 40001, the production port becomes 40000 and the first candidate is 40001,
    // which the page must choose.
    write(workstation,
          QStringLiteral("[FindEngine]\nServerPort=%1\n").arg(freePort - 1).toLatin1());
    write(test, "[Directories]\nDocuments=srv/3051:/d/DataTest/Data1.fdb\n");
    EXPECT_TRUE(boxesOf([this] { m_page->updateFindServerPortsInConfigFiles(); }).isEmpty());
    // The production port travels from the ini file into the settings, and the chosen test port
    // goes both into the settings and into the test file, where the section did not exist before.
    EXPECT_EQ(m_settings->findServerPort(), freePort - 1);
    EXPECT_EQ(m_settings->findServerTestPort(), freePort);
    EXPECT_EQ(findEnginePort(), QString::number(freePort));
    EXPECT_EQ(value(test, QStringLiteral("Directories"), QStringLiteral("Documents")),
              QStringLiteral("srv/3051:/d/DataTest/Data1.fdb"));
    EXPECT_EQ(value(workstation, QStringLiteral("FindEngine"), QStringLiteral("ServerPort")),
              QString::number(freePort - 1));

    // 15001 taken by a listening socket (ours, or whoever holds it already).
    QTcpServer holder;
    // The socket stays open until the test ends, so the port is still taken while the page
    // searches.
    holder.listen(QHostAddress::AnyIPv4, 15001);
    write(workstation, "[FindEngine]\nServerPort=15000\n");
    EXPECT_TRUE(boxesOf([this] { m_page->updateFindServerPortsInConfigFiles(); }).isEmpty());
    EXPECT_EQ(m_settings->findServerPort(), 15000);
    // Just a lower bound is checked, because 15002 and later ports may be in use on the machine
    // too.
    EXPECT_GT(m_settings->findServerTestPort(), 15001);
    EXPECT_EQ(findEnginePort(), QString::number(m_settings->findServerTestPort()));

    // No Workstation.ini: a warning, and the wizard state's port decides.
    QFile::remove(workstation);
    // With the test file gone as well, the port read at the end must come from a file that the
    // call itself created.
    QFile::remove(test);
    // The previous stage left 15000 in the settings, so a fresh value is needed to show which port
    // the search starts from.
    m_settings->setFindServerPort(freePort - 1);
    const QList<SeenBox> boxes = boxesOf([this] { m_page->updateFindServerPortsInConfigFiles(); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].text.contains(
        QStringLiteral("'%1' can't be opened by this assistent!").arg(workstation)));
    EXPECT_EQ(m_settings->findServerPort(), freePort - 1);
    // Not an exact match, as another process may have taken the port since it was probed.
    EXPECT_GE(m_settings->findServerTestPort(), int(freePort));
    EXPECT_EQ(findEnginePort(), QString::number(m_settings->findServerTestPort()));
}

TEST_F(ZrUpgradeConfigFilesTest, ImportPathNamesTheProgramShareOrFolder)
{
    const QString workstation = program(QStringLiteral("Workstation.ini"));
    const QString test = program(QStringLiteral("WorkstationTest.ini"));
    for (const bool shares : {true, false}) {
        SCOPED_TRACE(shares ? "shares" : "no shares");
        // One file has an old ImportPath to replace and the other has none, so both changing and
        // adding are covered. Writing them anew in each round keeps the first round's result from
        // satisfying the second.
        write(workstation, "[Directories]\nImportPath=old\nPluginPath=p\n");
        write(test, "[Directories]\nPluginPath=p\n");
        m_settings->setCreateShares(shares);
        m_settings->setProgramShareName(QStringLiteral("CorvellaProgram"));
        m_page->writeImportPathInConfigFiles();
        const QString expected = shares
            ? m_settings->programShareUncPath() + QStringLiteral("\\Import")
            : program() + QStringLiteral("/Import");
        // The expected value comes from the settings' own function, so its form is checked
        // separately here: two leading backslashes, then the share name and Import at the end.
        if (shares) {
            EXPECT_TRUE(expected.startsWith(QStringLiteral("\\\\")));
            EXPECT_TRUE(expected.endsWith(QStringLiteral("\\CorvellaProgram\\Import")));
        }
        for (const QString &file : {workstation, test}) {
            EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("ImportPath")),
                      expected);
            EXPECT_EQ(value(file, QStringLiteral("Directories"), QStringLiteral("PluginPath")),
                      QStringLiteral("p"));
        }
    }
}

} // namespace
