/*
 * Tests the installation page inside a sandbox: first the configuration writers one by one, then
 * whole runs from showPage to the signal that moves the wizard on. The fixture builds settings,
 * log and page over a temporary folder, and makePage replaces all three when a test needs another
 * setup type or a fresh sandbox. The whole runs need a fixed order: page made, choices set on its
 * settings, signal spy and dialog driver in place, then showPage. Results are read back from what
 * the run leaves behind: file bytes, share entries, access lists, log and recorded message boxes.
 * A last test feeds damaged or absent setup data and checks where the run stopped.
 */
#include "ZrInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrInstallLog.h"
#include "ZrNetworkShares.h"
#include "../Process/ZrProcessTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextCodec>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using ZrProcessTest::readFile;
using ZrProcessTest::writeFile;

namespace {

// The page with its steps and port members open to the tests.
class InstallPage : public ZrInstallPage
{
public:
    using ZrInstallPage::ZrInstallPage;
    using ZrInstallPage::mobileAgentPort;
    using ZrInstallPage::mobileAgentTestPort;
    using ZrInstallPage::registerAndConfigure;
    using ZrInstallPage::textControlClientPort;
    using ZrInstallPage::textControlTestClientPort;
    using ZrInstallPage::textControlTestWorkerPort;
    using ZrInstallPage::textControlWorkerPort;
    using ZrInstallPage::workstationIniText;
    using ZrInstallPage::writeCadIni;
    using ZrInstallPage::writeStandardIni;
    using ZrInstallPage::writeWorkstationIni;
    using ZrInstallPage::writeWorkstationSetupIni;
};

// Writes the file, making its folders.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, bytes);
}

// Returns the access list as getfacl prints it, without the header comment and with absolute paths
// accepted. If the tool cannot run, the text is empty, so a check that an entry is present fails,
// but a check that one is absent passes; pair the two.
QString acl(const QString &path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-pc"), path});
    getfacl.waitForFinished(10000);
    return QString::fromLocal8Bit(getfacl.readAllStandardOutput());
}

// A page over its own wizard state in a sandbox of the platform's folders, registry, shares and
// services; the services only count their starts.
class InstallPageTest : public ::testing::Test
{
protected:
    // Widgets need an application object, and the constructor runs before SetUp builds the first
    // page.
    InstallPageTest() { ZrToolsTest::application(); }

    // Replaces the whole wizard state. The page holds plain pointers to settings and log, so it is
    // destroyed first and built last. Anything a test set on m_settings or connected to it before
    // this call is gone afterwards.
    void makePage(ZrSetupType type, const QString &sandbox)
    {
        m_page.reset();
        m_settings.reset();
        // The old sandbox's variable goes first: made before it went, the new one would be undone
        // by the old one's restore, and the page would work in the machine's own state.
        m_root.reset();
        m_root = std::make_unique<ZrTest::ScopedEnvironment>("ZR_PLATFORM_ROOT", QFile::encodeName(sandbox));
        m_settings = std::make_unique<Setup::ZrSettings>(type);
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_page = std::make_unique<InstallPage>(true, m_settings.get(), ZrSetupTest::wizardTexts(), m_log.get(),
                                               QStringLiteral("Installation"), QString());
        // The run and the writers show messages to the user, so the page gets its texts before a
        // test calls it.
        m_page->retranslateUi();
    }
    void SetUp() override { makePage(stInstall, path(QStringLiteral("box"))); }
    // The folder that makeSetupData sets does not belong to the fixture object and would stay set
    // for the tests that follow.
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Setup.dat with the three archives of a server installation; a broken AppData archive
    // holds an entry that leaves its folder.
    void makeSetupData(bool brokenAppData = false)
    {
        const QString stage = path(QStringLiteral("stage"));
        // The part's name appears twice on purpose: the outer folder is the staging folder handed
        // to tar, the inner one is the archive's top entry. Extracting into ".../C" therefore
        // gives ".../C/Program/CorvellaRoradi".
        put(stage + QStringLiteral("/Program/Program/CorvellaRoradi"), "#!/bin/sh\n");
        put(stage + QStringLiteral("/AppData/AppData/Forms/Standard.ini"), "[Paths]\r\nForms=%1\\Forms\r\n");
        put(stage + QStringLiteral("/Database/Database/Data/Data1.fdb"), "data");
        const QString setup = path(QStringLiteral("setup"));
        QDir().mkpath(setup);
        QList<std::pair<QString, QString>> archives;
        // The order matters to FailedExtractionStopsTheRun: with a broken AppData archive, Program
        // is already extracted and Database must not be.
        for (const QString &name : {QStringLiteral("Program"), QStringLiteral("AppData"), QStringLiteral("Database")}) {
            const QString archive = setup + QLatin1Char('/') + name + QStringLiteral(".tar");
            // The broken archive is written from a Python list of entries, which allows a name
            // with ".." in it. Extracted below ".../D", "AppData/../outside.txt" would end up as
            // ".../D/outside.txt", beside the AppData folder.
            if (brokenAppData && name == QLatin1String("AppData"))
                ZrSetupTest::pyTar(archive, QStringLiteral("[('AppData/../outside.txt', 'file', b'x')]"));
            else
                ZrSetupTest::gnuTar(archive, stage + QLatin1Char('/') + name, {name}, false);
            archives.append({name, archive});
        }
        ZrSetupTest::pack(setup + QStringLiteral("/Setup.dat"), archives);
        setSetupDataFolderForTests(setup);
    }

    // The user's choices on the location page, below target.
    void choose(const QString &target)
    {
        // Program, data and database get separate parents without the part's name; the run appends
        // it, so ".../C" becomes ".../C/Program". The Firebird path below already contains that
        // folder because it is used as it stands.
        m_settings->setProgramPath(target + QStringLiteral("/C"));
        m_settings->setAppDataPath(target + QStringLiteral("/D"));
        m_settings->setDatabasePath(target + QStringLiteral("/E"));
        m_settings->setFirebirdPath(target + QStringLiteral("/C/Program/Firebird_3_0"));
        m_settings->setInstallFirebird(false);
        m_settings->setFirebirdPort(3051);
        // An upgrade takes these from the installation it upgrades.
        m_settings->setFirebirdInstanceName(QStringLiteral("CorvellaRoradi"), 0, false);
    }

    // Delivers queued events in several rounds, because handling one event can queue the next, as
    // when a message box opens and is then answered.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the page goes before the log and settings it
    // points to, and the temporary folder goes after them all. Keep this order when adding
    // members.
    QTemporaryDir m_dir;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_root;
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<InstallPage> m_page;
    ZrPageTest::FakeServices m_services;
    // Initialised from m_services, which therefore has to be declared before it.
    ZrPageTest::ScopedServiceCalls m_serviceCalls{m_services.calls()};
};

// Encodes expected text as the configuration files are: one byte for each character, for example
// 0xF6 for "ö", where UTF-8 would take two.
QByteArray cp1252(const QString &text)
{
    return QTextCodec::codecForName("Windows-1252")->fromUnicode(text);
}

// Compares the complete file for shares on and off and for two database ports, then checks how the
// folder name selects the ports. The text has no tolerance: a changed blank line, separator or
// line end fails.
TEST_F(InstallPageTest, WorkstationIniByteForByte)
{
    // The umlaut makes the encoding visible in the local paths; the database path stays plain.
    m_settings->setProgramPath(QStringLiteral("/srv/Corvella Rö/Program"));
    m_settings->setAppDataPath(QStringLiteral("/srv/Corvella Rö/AppData"));
    m_settings->setDatabasePath(QStringLiteral("/data/Corvella/Database"));
    m_settings->setProgramShareName(QStringLiteral("CorvellaProgram"));
    m_settings->setAppDataShareName(QStringLiteral("CorvellaAppData"));
    m_settings->setFindServerPort(15050);
    m_settings->setFindServerTestPort(15051);
    // The port members are set directly, so no run has to choose them. All eight ports differ, so
    // a port written under the wrong key shows up in the comparison.
    m_page->mobileAgentPort = 15058;
    m_page->mobileAgentTestPort = 15059;
    m_page->textControlClientPort = 15054;
    m_page->textControlWorkerPort = 15055;
    m_page->textControlTestClientPort = 15056;
    m_page->textControlTestWorkerPort = 15057;
    // The computer name goes into the expected network paths, and an empty one would make them
    // meaningless.
    const QString computer = m_settings->computerName();
    ASSERT_FALSE(computer.isEmpty());

    struct Case
    {
        bool shares;
        int port;
        QString host, program, appData, server;
    };
    // Gives two backslashes, the computer name and one backslash, so that a share name can follow
    // directly.
    const QString unc = QStringLiteral("\\\\") + computer + QLatin1Char('\\');
    // Shares decide between loopback with local paths and the database host with network paths.
    // Port 3050 is Firebird's default and is left out of the host part; 3051 is appended as
    // "/3051".
    const Case cases[] = {
        {false, 3051, "127.0.0.1/3051", "/srv/Corvella Rö/Program/", "/srv/Corvella Rö/AppData/", "127.0.0.1"},
        {false, 3050, "127.0.0.1", "/srv/Corvella Rö/Program/", "/srv/Corvella Rö/AppData/", "127.0.0.1"},
        {true, 3051, "corvella-db/3051", unc + "CorvellaProgram\\", unc + "CorvellaAppData\\", computer},
        {true, 3050, "corvella-db", unc + "CorvellaProgram\\", unc + "CorvellaAppData\\", computer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("shares %1, port %2").arg(c.shares).arg(c.port).toStdString());
        // The host is the same in all cases, so the rows without shares also prove that loopback
        // replaces it.
        m_settings->setDatabaseHost(QStringLiteral("corvella-db"));
        m_settings->setFirebirdPort(c.port);
        // Turning shares off empties the share names; they come back for the next case.
        m_settings->setCreateShares(c.shares);
        // The expected folders carry their trailing separator, but the "AppData=" line is written
        // without one.
        const QString appData = c.appData.chopped(1);
        // All values are put in by one arg call, so a percent sign inside a value is not replaced
        // again. "%5" is the last character of the data folder, which gives "Textfragments/Data"
        // for local paths and "Textfragments\Data" for a share. The database path stays local in
        // either case, since the database server resolves it.
        const QString expected = QStringLiteral(
                                     "[Directories]\r\n"
                                     "Documents=%1:/data/Corvella/Database/Data/Data1.fdb\r\n"
                                     "Files=%1:/data/Corvella/Database/Data/Files.fdb\r\n"
                                     "\r\n"
                                     "PluginPath=%2Plugins\r\n"
                                     "ImportPath=%2Import\r\n"
                                     "Helpfiles=%3Help\r\n"
                                     "Forms=%3Forms\r\n"
                                     "\r\n"
                                     "SearchIndex=%3Textfragments%5Data\r\n"
                                     "Templates=%3Templates\r\n"
                                     "AppData=%4\r\n"
                                     "\r\n"
                                     "[FindEngine]\r\n"
                                     "ServerPort=15050\r\n"
                                     "ServerIP=%6\r\n"
                                     "Version=Server\r\n"
                                     "Database=Data\r\n"
                                     "\r\n"
                                     "[Backend]\r\n"
                                     "ServerPort=15058\r\n"
                                     "ServerIP=%6\r\n"
                                     "\r\n"
                                     "[TextControlServer]\r\n"
                                     "ClientServerIP=127.0.0.1\r\n"
                                     "ClientServerPort=15054\r\n"
                                     "WorkerServerPort=15055\r\n")
                                     .arg(c.host, c.program, c.appData, appData, c.appData.right(1), c.server);
        const QString file = path(QStringLiteral("Workstation.ini"));
        m_page->writeWorkstationIni(file, QStringLiteral("Data"));
        const QByteArray bytes = readFile(file);
        // Reading both sides as Latin-1 maps each byte to exactly one character, so equal strings
        // mean equal bytes.
        EXPECT_EQ(QString::fromLatin1(bytes), QString::fromLatin1(cp1252(expected)));
        // 28 lines, the last one empty.
        EXPECT_EQ(bytes.count("\r\n"), 27);
        // Only the local paths contain the umlaut; with shares the network path takes their place.
        if (!c.shares)
            EXPECT_TRUE(bytes.contains("R\xf6/Program"));
        m_settings->setProgramShareName(QStringLiteral("CorvellaProgram"));
        m_settings->setAppDataShareName(QStringLiteral("CorvellaAppData"));
    }

    // Only "DataTest" itself takes the test ports; the folder name is used as given.
    struct Ports
    {
        const char *folder;
        const char *find, *backend, *client, *worker, *index;
    };
    const Ports ports[] = {
        {"DataTest", "15051", "15059", "15056", "15057", "Textfragments/DataTest"},
        {"datatest", "15050", "15058", "15054", "15055", "Textfragments/datatest"},
        {"Data", "15050", "15058", "15054", "15055", "Textfragments/Data"},
    };
    // Local paths give the simple form of the lines. The loop above left the port at 3050, which
    // is why the "Documents=" line below has no port after 127.0.0.1.
    m_settings->setCreateShares(false);
    for (const Ports &p : ports) {
        SCOPED_TRACE(p.folder);
        const QStringList lines = QString::fromLatin1(m_page->workstationIniText(QLatin1String(p.folder))).split("\r\n");
        // The checks below address lines by fixed index, so a different line count has to end the
        // test before they read.
        ASSERT_EQ(lines.size(), 28);
        EXPECT_EQ(lines[1], QStringLiteral("Documents=127.0.0.1:/data/Corvella/Database/%1/Data1.fdb").arg(p.folder));
        EXPECT_TRUE(lines[9].endsWith(QLatin1String(p.index))) << lines[9].toStdString();
        EXPECT_EQ(lines[14], QStringLiteral("ServerPort=") + p.find);
        EXPECT_EQ(lines[17], QStringLiteral("Database=") + p.folder);
        EXPECT_EQ(lines[20], QStringLiteral("ServerPort=") + p.backend);
        EXPECT_EQ(lines[25], QStringLiteral("ClientServerPort=") + p.client);
        EXPECT_EQ(lines[26], QStringLiteral("WorkerServerPort=") + p.worker);
    }
}

// Covers the two smaller writers: the file that names the program share for workstations, and the
// template whose placeholder takes the data folder.
TEST_F(InstallPageTest, WorkstationSetupAndStandardIni)
{
    const QString program = path(QStringLiteral("Program"));
    const QString appData = path(QStringLiteral("AppDätä"));
    QDir().mkpath(program);
    m_settings->setProgramPath(program);
    m_settings->setAppDataPath(appData);
    m_settings->setProgramShareName(QStringLiteral("Corvella Prögram_2"));

    m_page->writeWorkstationSetupIni();
    // The file has no line end after its last line. For a computer named PC the value would be
    // "\\PC\Corvella Prögram_2", with the umlaut as a single byte.
    EXPECT_EQ(readFile(program + QStringLiteral("/WorkstationSetup.ini")),
              cp1252(QStringLiteral("[Directories]\r\nCorvellaRoradiShare=\\\\%1\\Corvella Prögram_2")
                         .arg(m_settings->computerName())));

    // Every "%1" takes the program data folder; a file without one keeps its bytes.
    const QString standard = appData + QStringLiteral("/Forms/Standard.ini");
    QDir().mkpath(appData + QStringLiteral("/Forms"));
    writeFile(standard, "[Paths]\r\nForms=%1\\Forms\r\nTemplates=%1\\Templates\r\nUserData=%1\\UserData\r\n");
    m_page->writeStandardIni(m_settings.get(), QStringLiteral("%1"));
    // The folder goes into the file in the same encoding, with its own slashes kept; the
    // backslashes after it come from the template.
    const QByteArray folder = cp1252(appData);
    EXPECT_EQ(readFile(standard), "[Paths]\r\nForms=" + folder + "\\Forms\r\nTemplates=" + folder + "\\Templates\r\nUserData="
                                      + folder + "\\UserData\r\n");
    // "%2" is no placeholder for this writer, so it has to survive.
    const QByteArray plain = "[Paths]\r\nForms=C:\\Forms %2\r\n";
    writeFile(standard, plain);
    m_page->writeStandardIni(m_settings.get(), QStringLiteral("%1"));
    EXPECT_EQ(readFile(standard), plain);

    // A missing Standard.ini is a warning.
    QFile::remove(standard);
    // Created only now, so that the single box counted below belongs to the missing file; it has
    // to exist before the call that opens the box.
    ZrTest::ModalDriver driver;
    m_page->writeStandardIni(m_settings.get(), QStringLiteral("%1"));
    settle();
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Warning);
    EXPECT_EQ(driver.boxes().first().text, standard + QStringLiteral(" can't be created!"));
}

// A failed write to the program folder must cost one warning per file and nothing else: the
// writers that follow, whose files lie in the data folder, still have to do their work.
TEST_F(InstallPageTest, ReadOnlyProgramFolderWarnsAndTheRunGoesOn)
{
    const QString program = path(QStringLiteral("Program"));
    const QString appData = path(QStringLiteral("AppData"));
    QDir().mkpath(program);
    QDir().mkpath(appData + QStringLiteral("/Forms"));
    writeFile(appData + QStringLiteral("/Forms/Standard.ini"), "Forms=%1\\Forms\r\n");
    // Known old content shows afterwards whether a failed write damaged the existing file.
    writeFile(program + QStringLiteral("/Workstation.ini"), "old");
    // Only the program folder is closed; the rest stays open to the other user.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    // The data folder needs write permission for the other user because cv.ini is created in it,
    // and Standard.ini because it is rewritten.
    ASSERT_EQ(::chmod(QFile::encodeName(appData).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(appData + QStringLiteral("/Forms")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(appData + QStringLiteral("/Forms/Standard.ini")).constData(), 0666), 0);
    // Without the write bit no entry can be created or replaced in the folder, while it can still
    // be entered and listed. The mode is set back after the run, since the temporary folder could
    // not be removed otherwise.
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0555), 0);
    m_settings->setProgramPath(program);
    m_settings->setAppDataPath(appData);
    m_settings->setProgramShareName(QStringLiteral("CorvellaProgram"));

    ZrTest::ModalDriver driver;
    // As the installation does, on a worker; as root that worker's file access is nobody's.
    ZrAsyncExec([this] {
        // Root ignores mode bits, so the closed folder alone would stop nothing. setfsuid changes
        // the file access of the calling thread only, so the main thread keeps the rights it needs
        // to restore the mode. An ordinary user is already held back by the mode.
        if (::geteuid() == 0)
            ::setfsuid(ZrTest::kNobody);
        m_page->writeWorkstationIni(m_settings->workstationIniPath(), QStringLiteral("Data"));
        m_page->writeWorkstationIni(m_settings->programPath() + QStringLiteral("/WorkstationTest.ini"),
                                    QStringLiteral("DataTest"));
        m_page->writeWorkstationSetupIni();
        m_page->writeStandardIni(m_settings.get(), QStringLiteral("%1"));
        m_page->writeCadIni();
    });
    // The worker's warnings reach the main thread as queued events and are shown and recorded
    // while these are processed.
    settle();
    ::chmod(QFile::encodeName(program).constData(), 0755);

    QStringList warnings;
    for (const ZrTest::SeenBox &box : driver.boxes()) {
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        warnings << box.text;
    }
    // Boxes queued together open inside each other: the order seen is no order of the run.
    warnings.sort();
    // Exactly the three files of the program folder are reported. A dot sorts before letters, so
    // "Workstation.ini" comes first.
    EXPECT_EQ(warnings.join('\n').toStdString(), QStringList({QStringLiteral("Failed to create %1/Workstation.ini!").arg(program),
                                                QStringLiteral("Failed to create %1/WorkstationSetup.ini!").arg(program),
                                                QStringLiteral("Failed to create %1/WorkstationTest.ini!").arg(program)})
                                        .join('\n')
                                        .toStdString());
    EXPECT_EQ(readFile(program + QStringLiteral("/Workstation.ini")), "old");
    EXPECT_EQ(readFile(appData + QStringLiteral("/Forms/Standard.ini")), "Forms=" + cp1252(appData) + "\\Forms\r\n");
    // cv.ini is written last, so it proves that the earlier failures stopped nothing. A missing
    // file has size 0, so this check covers existence as well.
    EXPECT_EQ(QFileInfo(appData + QStringLiteral("/cv.ini")).size(), 9170);
}

// What one run leaves behind, by setup type and shares.
namespace {

// One whole run of the page per setup type: the sample package extracted, configured and the
// wizard moved on.
struct RunCase
{
    // Also the name of the case's target folder, so the runs work in paths that contain spaces.
    const char *name;
    ZrSetupType type;
    bool shares;
    // The complete list of "Workstation*.ini" files in name order; an extra file fails the run as
    // much as a missing one.
    QStringList programFiles;
    // Files that must exist in the data folder; others beside them are not reported.
    QStringList appDataFiles;
};

class InstallPageRunTest : public InstallPageTest
{
protected:
    // Carries out one case and checks all its traces. The expectations that depend on the setup
    // type, such as cv.ini and the filled template, are derived from the case's type and not from
    // its file lists.
    void run(const RunCase &c)
    {
        makeSetupData();
        const QString target = path(QString::fromLatin1(c.name));
        // Replaces the page from SetUp, so the choices and the spy have to follow it: they belong
        // to the new settings object.
        makePage(c.type, target + QStringLiteral("/box"));
        choose(target);
        // Comes before the share names, because switching shares off empties them.
        m_settings->setCreateShares(c.shares);
        if (c.shares) {
            m_settings->setProgramShareName(QStringLiteral("CorvellaProgram"));
            m_settings->setAppDataShareName(QStringLiteral("CorvellaAppData"));
        }
        QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
        ZrTest::ModalDriver driver;
        m_page->showPage();
        settle();
        // An upgrade finds the suite's services of the installation it upgrades.
        for (const ZrTest::SeenBox &box : driver.boxes()) {
            // A fresh installation must show no box at all. An upgrade may show warnings or
            // information, but no critical box.
            if (c.type != stUpgrade || box.icon == QMessageBox::Critical)
                ADD_FAILURE() << box.text.toStdString();
        }
        // More than one signal would make the wizard skip a page.
        EXPECT_EQ(next.count(), 1);

        // The chosen folders take their part's name before anything is extracted.
        const QString program = target + QStringLiteral("/C/Program");
        const QString appData = target + QStringLiteral("/D/AppData");
        const QString database = target + QStringLiteral("/E/Database");
        EXPECT_EQ(m_settings->programPath(), program);
        EXPECT_EQ(m_settings->appDataPath(), appData);
        EXPECT_EQ(m_settings->databasePath(), database);
        EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/CorvellaRoradi")));
        EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("/Data/Data1.fdb")));

        QStringList written;
        // Sorted by name, so that the joined text can be compared with the case's list.
        for (const QString &name : QDir(program).entryList({QStringLiteral("Workstation*.ini")}, QDir::Files, QDir::Name))
            written << name;
        EXPECT_EQ(written.join(','), c.programFiles.join(','));
        for (const QString &name : c.appDataFiles)
            EXPECT_TRUE(QFileInfo::exists(appData + QLatin1Char('/') + name)) << name.toStdString();
        // An upgrade leaves the placeholder in place. That the file exists at all is checked by
        // the loop above, since each case lists it.
        const bool standardFilled = !readFile(appData + QStringLiteral("/Forms/Standard.ini")).contains("%1");
        EXPECT_EQ(standardFilled, c.type == stInstall);
        EXPECT_EQ(QFileInfo::exists(appData + QStringLiteral("/cv.ini")), c.type == stInstall);
        const QByteArray workstation = readFile(program + QStringLiteral("/Workstation.ini"));
        // The colon ends the host part, so the check holds for any host and port while pinning the
        // database folder the run settled on.
        EXPECT_TRUE(workstation.contains(":" + QFile::encodeName(database) + "/Data/Data1.fdb\r\n"))
            << workstation.toStdString();

        // The names are asked for in every case, so a run without shares also proves that it
        // created neither.
        EXPECT_EQ(ShareExists(L"CorvellaProgram"), c.shares);
        EXPECT_EQ(ShareExists(L"CorvellaAppData"), c.shares);
        if (c.shares) {
            EXPECT_EQ(m_log->programShare(), QStringLiteral("CorvellaProgram"));
            EXPECT_EQ(m_log->appDataShare(), QStringLiteral("CorvellaAppData"));
        }

        // Database and server folders: owner, root and the administrators' group only.
        for (const QString &folder : {database, m_settings->firebirdPath()}) {
            const QString entries = acl(folder);
            EXPECT_TRUE(entries.contains(QLatin1String("user:root:rwx"))) << entries.toStdString();
            EXPECT_TRUE(entries.contains(QLatin1String("group:sudo:rwx"))) << entries.toStdString();
            // The line break before "other" picks the folder's own entry; without it the text
            // would also match inside "default:other::---". The default entry, checked next, is
            // what new files and folders inherit.
            EXPECT_TRUE(entries.contains(QLatin1String("\nother::---"))) << entries.toStdString();
            EXPECT_TRUE(entries.contains(QLatin1String("default:other::---"))) << entries.toStdString();
        }
        // Program data: full control for the users, nothing more for everyone.
        const QString appDataEntries = acl(appData);
        EXPECT_TRUE(appDataEntries.contains(QLatin1String("group:users:rwx"))) << appDataEntries.toStdString();
        // Not tied to a line start, so it also catches write permission in the default entries.
        EXPECT_FALSE(appDataEntries.contains(QRegularExpression(QStringLiteral("other::.w")))) << appDataEntries.toStdString();
        EXPECT_TRUE(acl(program).contains(QLatin1String("other::r-x")));
    }

    const QStringList m_allWorkstationInis{"Workstation.ini", "WorkstationSetup.ini",
                                           "WorkstationTest.ini"};
};

} // namespace

// With shares, WorkstationSetup.ini is written too, since there is a program share for it to name.
TEST_F(InstallPageRunTest, InstallWithSharesExtractsConfiguresAndMovesOn)
{
    run({"install with shares",
         stInstall,
         true,
         m_allWorkstationInis,
         {"Forms/Standard.ini", "cv.ini"}});
}

// Without shares WorkstationSetup.ini must be absent, which the exact file list checks.
TEST_F(InstallPageRunTest, InstallWithoutSharesExtractsConfiguresAndMovesOn)
{
    run({"install without shares",
         stInstall,
         false,
         {"Workstation.ini", "WorkstationTest.ini"},
         {"Forms/Standard.ini", "cv.ini"}});
}

// An upgrade writes the workstation files anew but creates no cv.ini and does not fill
// Standard.ini; run() derives both from the type.
TEST_F(InstallPageRunTest, UpgradeExtractsConfiguresAndMovesOn)
{
    run({"upgrade", stUpgrade, true, m_allWorkstationInis, {"Forms/Standard.ini"}});
}

// Runs the page on a package whose second archive is refused and on a folder without a package. In
// both cases the wizard must stay on the page with an error recorded.
TEST_F(InstallPageTest, FailedExtractionStopsTheRun)
{
    struct Case
    {
        const char *name;
        bool setupData;
        QString error;
    };
    const Case cases[] = {
        {"broken AppData archive", true, QStringLiteral("Invalid file name.")},
        {"no setup data", false, QStringLiteral("The setup data cannot be read.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own target, so files left by the first cannot satisfy or spoil the
        // checks of the second.
        const QString target = path(QString::fromLatin1(c.name));
        makePage(stInstall, target + QStringLiteral("/box"));
        if (c.setupData) {
            makeSetupData(true);
        } else {
            // The folder itself exists, so what the run fails on is the absent Setup.dat.
            QDir().mkpath(target + QStringLiteral("/empty"));
            setSetupDataFolderForTests(target + QStringLiteral("/empty"));
        }
        choose(target);
        QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
        ZrTest::ModalDriver driver;
        m_page->showPage();
        settle();
        EXPECT_EQ(next.count(), 0);
        // Ends the test when no box was seen, because the checks below read the first one.
        ASSERT_FALSE(driver.boxes().isEmpty());
        EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
        EXPECT_TRUE(driver.boxes().first().text.startsWith(c.error)) << driver.boxes().first().text.toStdString();
        EXPECT_TRUE(m_settings->hasErrors());
        // Nothing after the broken archive: no database, no configuration file.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/E/Database/Data")));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/C/Program/Workstation.ini")));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/D/AppData/cv.ini")));
        // Program is extracted before the broken AppData archive is reached and is not removed
        // again; without setup data nothing is extracted.
        EXPECT_EQ(QFileInfo::exists(target + QStringLiteral("/C/Program/CorvellaRoradi")), c.setupData);
        // This is where the entry with ".." would have landed, one level above the AppData folder.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/D/outside.txt")));
    }
}

} // namespace
