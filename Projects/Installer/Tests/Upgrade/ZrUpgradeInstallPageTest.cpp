/*
 * Runs the upgrade wizard page against an older installation built in a temporary platform root,
 * then checks what it left on disk, in the registry and among the services. In the fixture tests
 * makeInstallation comes before any use of m_settings, m_log or m_page, because it creates them.
 * Where showPage is called, makeSetupData or noSetupData goes before it and decides whether the
 * extraction has a Setup.dat to read. The tests then call settle to deliver queued events and
 * judge the run by signal spies, the boxes ModalDriver saw, the page's detail text, registry
 * values and service states.
 */
#include "ZrUpgradeInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrRegistry.h"
#include "ZrRegistryStore.h"
#include "ZrServiceUtilities.h"

#include "../Process/ZrFirebirdInstallationFixture.h"
#include "../Process/ZrProcessTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <ZrTestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>

namespace Services = ZrServiceUtilities;
using ZrProcessTest::FirebirdInstallation;
using ZrProcessTest::readFile;

namespace {

// Serves both as the application name in the old install log and as the subkey name below
// kUninstallPath. The trailing 1 goes with the suffix 1 that makeInstallation sets.
const QString kEntryName = QStringLiteral("Corvella Roradi-1");
const QString kUninstallPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
// Built at start-up from the two constants above. Initialization within one source file follows
// the order of definition, so this line has to stay below them.
const QString kEntryPath = kUninstallPath + kEntryName;
// An instance name is appended to FirebirdServer and FirebirdGuardian to give the names of its two
// services, for example FirebirdServerCorvellaRoradi-1.
const QString kInstance = QStringLiteral("CorvellaRoradi-1");
const QString kAlternativeInstance = QStringLiteral("CorvellaRoradi.org-1");

// The page with the conversion step counted and, when asked, failing.
class UpgradePage : public ZrUpgradeInstallPage
{
public:
    using ZrUpgradeInstallPage::ZrUpgradeInstallPage;
    // Counts calls, failing ones included, so a run whose conversion fails still shows 1.
    int conversions = 0;
    bool conversionFails = false;

protected:
    // Replaces the base step entirely, so no database is converted. A failure is reported through
    // asyncError before false is returned; that text is what the conversion test expects in the
    // message box.
    bool convertStep() override
    {
        ++conversions;
        if (conversionFails) {
            asyncError(QStringLiteral("conversion failed"), ZrErrorLevel(0));
            return false;
        }
        return true;
    }
};

void put(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so callers can name files in folders that do not exist
    // yet. mkpath also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    ZrProcessTest::writeFile(path, bytes);
}

bool keyExists(const QString &path)
{
    ZrRegistryStore::Key key = 0;
    // openKey returns 0 on success. Any other result counts as a missing key, and a key that was
    // opened is closed again at once, so the check holds no handle while the page removes keys.
    if (ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine, path, 0, ZrRegistryStore::KeyRead, &key) != 0)
        return false;
    ZrRegistryStore::closeKey(key);
    return true;
}

QString entryValue(const QString &name, const QString &entry = kEntryName)
{
    // Opens the key anew on each call, so the value is the one in the registry at that moment and
    // not one read before the run.
    return ZrRegistry(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstallPath + entry, ZrIRegistry::KEY_READ).readString(name);
}

// Removes every service of the sandbox when it goes, running ones included.
struct ServicesRemoved
{
    ~ServicesRemoved()
    {
        for (const QString &name : Services::getServiceNames()) {
            // Stopping goes first, while the service can still be addressed by its name. The
            // scripts used as services sleep for 300 seconds and would otherwise outlast the test.
            Services::stopService(name, -1, {});
            Services::uninstallService(name);
        }
    }
};

// installFirebird changes the process's Firebird environment; the tests give it back.
struct EnvironmentKept
{
    // Each variable is set to the value it already has, so nothing changes at construction; what
    // counts is that the destructor puts this value back.
    ZrTest::ScopedEnvironment firebird{"FIREBIRD", qgetenv("FIREBIRD")};
    ZrTest::ScopedEnvironment path{"PATH", qgetenv("PATH")};
};

// An installation of version 7.2 made by the test in a platform sandbox of its own: its
// uninstall entry (with one more recorded key), Workstation.ini, an old Firebird folder with
// the service tool in bin/ whose instances are registered, and the setup data of the new
// version.
class UpgradePageTest : public ::testing::Test
{
protected:
    // Members are initialized before the constructor body, so the application is requested with
    // ZR_PLATFORM_ROOT already pointing into the temporary folder.
    UpgradePageTest() { ZrToolsTest::application(); }
    // The setup data folder is set through a free function and would outlive the fixture, while
    // the folder itself is deleted with m_dir.
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString program() const { return path(QStringLiteral("inst/Program")); }
    QString appData() const { return path(QStringLiteral("inst/AppData")); }
    QString database() const { return path(QStringLiteral("inst/Database")); }
    QString oldFirebird() const { return path(QStringLiteral("inst/Firebird")); }

    // The older installation; its old server's instances registered as the names say.
    void makeInstallation(const QString &version, const QStringList &instances, const QString &entryName = kEntryName)
    {
        // Both files name the database with the loopback host and no port. The demo file matters
        // as well: the whole run expects a WorkstationTest.ini derived from it.
        put(program() + QStringLiteral("/Workstation.ini"),
            "[Directories]\r\nDocuments=127.0.0.1:" + QFile::encodeName(database()) + "/Data/Data1.fdb\r\nFiles=127.0.0.1:"
                + QFile::encodeName(database()) + "/Data/Files.fdb\r\n");
        put(program() + QStringLiteral("/WorkstationDemo.ini"),
            "[Directories]\r\nDocuments=127.0.0.1:" + QFile::encodeName(database()) + "/Demo/Data1.fdb\r\nFiles=127.0.0.1:"
                + QFile::encodeName(database()) + "/Demo/Files.fdb\r\n");
        // The content is a marker. The full installation's archive carries a different text under
        // the same name, so reading this one back proves that the database was not replaced.
        put(database() + QStringLiteral("/Data/Data1.fdb"), "old data");
        put(appData() + QStringLiteral("/UserData/default/profile.ini"), "[Profile]\r\n");
        // This user folder is left without a profile.ini, unlike the default one above. The whole
        // run expects the upgrade to have put one there.
        QDir().mkpath(appData() + QStringLiteral("/UserData/alice"));

        // Free ports are picked for each installation because the whole run starts a real server
        // on the service port, and because the tests recognise the taken-over ports by these
        // values.
        m_servicePort = ZrProcessTest::freeLoopbackPort();
        m_auxPort = ZrProcessTest::freeLoopbackPort();
        put(oldFirebird() + QStringLiteral("/firebird.conf"),
            QStringLiteral("RemoteServicePort = %1\nRemoteAuxPort = %2\nRemoteBindAddress = 127.0.0.1\n")
                .arg(m_servicePort)
                .arg(m_auxPort)
                .toLatin1());
        QDir().mkpath(oldFirebird() + QStringLiteral("/bin"));
        // The tool is linked into the old folder, so it is run from the place where the page finds
        // it. Creating a link fails when the name exists, so a second call in the same test needs
        // the inst folder removed first.
        ASSERT_TRUE(QFile::link(QString::fromUtf8(ZR_INSTSVC), oldTool()));
        for (const QString &instance : instances) {
            // Registers a server together with its guardian under the given name, which is why the
            // tests look for two services per instance. An empty list leaves the installation
            // without any registered server.
            const ZrProcessTest::ToolResult result =
                ZrProcessTest::runTool(oldTool(), {QStringLiteral("i"), QStringLiteral("-g"), QStringLiteral("-n"), instance});
            // A failed ASSERT in a helper returns from the helper alone. Callers therefore wrap
            // makeInstallation in ASSERT_NO_FATAL_FAILURE, or they would go on with a null m_page.
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        }

        // A key the old installation recorded besides its entry.
        ASSERT_TRUE(ZrRegistry(ZrIRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Classes\\.zrold"),
                               ZrIRegistry::KEY_WRITE)
                        .writeString(QString(), QStringLiteral("CorvellaRoradi.Old")));
        // The record is written to the registry and read back into m_log further down, so the page
        // starts from what the registry holds. The application name stays kEntryName even when
        // entryName files the record under another key.
        ZrInstallLog old(QStringLiteral("old"));
        old.setApplicationName(kEntryName);
        old.setVersion(version);
        old.setSuffix(QStringLiteral("1"));
        old.setProgramPath(program());
        old.setAppDataPath(appData());
        old.setDatabasePath(database());
        old.setFirebirdPath(oldFirebird());
        old.setFirebirdInstanceName(kInstance);
        old.setSetupType(stInstall);
        // The recorded form carries the hive name in front, while keyExists and ZrRegistry take
        // the path without it. The disappearance of this key is how the tests recognise that the
        // old installation was dismantled.
        old.addRegistryKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\.zrold"));
        ASSERT_TRUE(ZrInstallLogRegistryWriter().write(entryName, old));

        // The page is handed raw pointers to the settings and the log. On a repeated call the
        // previous page must be gone before these lines replace both objects, so the table tests
        // reset m_page beforehand.
        m_settings = std::make_unique<Setup::ZrSettings>(stUpgrade);
        m_log = std::make_unique<ZrInstallLog>(QStringLiteral("test"));
        m_log->setSetupType(stUpgrade);
        ASSERT_TRUE(ZrInstallLogRegistryReader().read(entryName, *m_log));
        m_settings->setSuffix(1);
        m_settings->setProgramPath(program());
        m_settings->setAppDataPath(appData());
        m_settings->setDatabasePath(database());
        m_settings->setFirebirdPath(oldFirebird());
        m_settings->setFirebirdInstanceName(QStringLiteral("CorvellaRoradi"), 1, false);
        m_settings->setCreateShares(false);
        ZrInstallationInfo installation;
        // Holds the key name under which the entry is filed, which differs from kEntryName in the
        // cases with an older key.
        installation.displayName = entryName;
        installation.installLocation = program();
        installation.displayVersion = version;
        m_settings->loadWorkstationIni(installation);
        m_page = std::make_unique<UpgradePage>(true, m_settings.get(), ZrSetupTest::wizardTexts(), m_log.get(),
                                               QStringLiteral("Upgrade"), QString());
        m_page->retranslateUi();
    }

    QString oldTool() const { return oldFirebird() + QStringLiteral("/bin/instsvc"); }

    // Setup.dat with the archives of the sample package: the installation's and the upgrade's.
    // The new server's folder brings its firebird.conf and service tool; the suite's services are
    // stand-ins that wait. A broken Program archive holds an entry leaving its folder.
    void makeSetupData(bool brokenProgram = false)
    {
        // Each archive has its own folder here, and inside it the top folder that goes into the
        // tar. Hence Program/Program, and UpgradeAppData/AppData, whose files unpack into the same
        // AppData folder as those of the full archive.
        const QString stage = path(QStringLiteral("stage"));
        const QString programStage = stage + QStringLiteral("/Program/Program");
        put(programStage + QStringLiteral("/CorvellaRoradi"), "#!/bin/sh\n");
        for (const char *standIn : {"Backend/CorvellaBackend", "CorvellaTextControlServer", "CorvellaFindEngineServer",
                                    "CorvellaMailAgent"}) {
            // With exec the shell is replaced by sleep, so the service is a single process and
            // stopping it leaves no child behind.
            put(programStage + QLatin1Char('/') + QLatin1String(standIn), "#!/bin/sh\nexec sleep 300\n");
            // The archives are packed from these files, so the execute permission has to be set
            // here for the extracted programs to be startable as services.
            QFile::setPermissions(programStage + QLatin1Char('/') + QLatin1String(standIn),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        }
        // The port line is commented out with a fixed number, so the active port setting that the
        // whole run finds in this file must have been written by the upgrade.
        put(programStage + QStringLiteral("/Firebird_3_0/firebird.conf"),
            "#RemoteServicePort = 3050\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = $(this)/security3.fdb\n"
            "ServerMode = Super\nDatabaseAccess = Full\nUdfAccess = None\n");
        // QFile::copy refuses to overwrite, so a tool left from an earlier call is removed first.
        // That there may be none is fine; the result is not looked at.
        QFile::remove(programStage + QStringLiteral("/Firebird_3_0/instsvc"));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_INSTSVC), programStage + QStringLiteral("/Firebird_3_0/instsvc")));
        put(stage + QStringLiteral("/AppData/AppData/Forms/Standard.ini"), "[Paths]\r\nfull installation\r\n");
        // This text would replace the old data if an upgrade unpacked the full Database archive
        // instead of UpgradeDatabase.
        put(stage + QStringLiteral("/Database/Database/Data/Data1.fdb"), "new empty database");
        put(stage + QStringLiteral("/UpgradeAppData/AppData/Forms/Standard.ini"), "[Paths]\r\n");
        put(stage + QStringLiteral("/UpgradeDatabase/Database/Updates/readme.txt"), "scripts");
        const QString setup = path(QStringLiteral("setup"));
        QDir().mkpath(setup);
        QList<std::pair<QString, QString>> archives;
        // Pairs the archive name with the top folder inside it. The two differ for the upgrade
        // archives, whose contents go to the ordinary AppData and Database folders.
        for (const auto &[name, top] : {std::pair<QString, QString>{"Program", "Program"},
                                        {"AppData", "AppData"},
                                        {"Database", "Database"},
                                        {"UpgradeAppData", "AppData"},
                                        {"UpgradeDatabase", "Database"}}) {
            const QString archive = setup + QLatin1Char('/') + name + QStringLiteral(".tar");
            // The entry Program/../outside.txt resolves to a file beside the Program folder, here
            // inst/outside.txt. It is written by name through pyTar, since packing a real folder
            // does not yield such an entry.
            if (brokenProgram && name == QLatin1String("Program"))
                ZrSetupTest::pyTar(archive, QStringLiteral("[('Program/../outside.txt', 'file', b'x')]"));
            else
                ZrSetupTest::gnuTar(archive, stage + QLatin1Char('/') + name, {top}, false);
            archives.append({name, archive});
        }
        ZrSetupTest::pack(setup + QStringLiteral("/Setup.dat"), archives);
        setSetupDataFolderForTests(setup);
    }

    // For the next case of a table: no page, services, installation or setup data left.
    void startAfresh()
    {
        // The page goes before makeInstallation replaces the objects it points to. Services are
        // uninstalled without being stopped, as makeInstallation merely registers them. The
        // registry is left alone: the next makeInstallation writes the same entry and recorded key
        // again.
        TearDown();
        m_page.reset();
        for (const QString &name : Services::getServiceNames())
            Services::uninstallService(name);
        for (const char *folder : {"inst", "stage", "setup"})
            QDir(path(QLatin1String(folder))).removeRecursively();
    }

    // Points the page at an existing folder without a Setup.dat. The steps before the extraction
    // still run and the extraction then fails, which lets a test look at the early steps alone.
    void noSetupData()
    {
        QDir().mkpath(path(QStringLiteral("empty")));
        setSetupDataFolderForTests(path(QStringLiteral("empty")));
    }

    static void settle()
    {
        // Handling one event can queue another, so a single pass may leave some behind. The fixed
        // number of passes keeps the wait bounded.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QString details() const { return m_page->detailText().toPlainText(); }

    // The order of these members matters. m_root takes its value from m_dir, and destruction runs
    // backwards: the page goes before the log and settings it points to, the services are removed
    // while ZR_PLATFORM_ROOT still names this sandbox, and the folder is deleted last.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
    ServicesRemoved m_servicesRemoved;
    EnvironmentKept m_environmentKept;
    std::unique_ptr<Setup::ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_log;
    std::unique_ptr<UpgradePage> m_page;
    int m_servicePort = 0;
    int m_auxPort = 0;
};

TEST(UpgradeConversionFlag, OlderThan73Converts)
{
    const std::pair<const char *, bool> cases[] = {
        {"7.2.9", true}, {"6.5", true}, {"", true}, {"not a version", true}, {"7.2.0.80", true},
        {"7.3", false}, {"7.3.0.0", false}, {"8.0", false}, {"7.3.0.1", false},
    };
    for (const auto &[version, converts] : cases)
        EXPECT_EQ(ZrUpgradeInstallPage::conversionNeeded(QLatin1String(version)), converts) << version;
}

TEST_F(UpgradePageTest, FailedSetupDataCheckDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2.0.80"), {kInstance}));
    makeSetupData();
    // A product service of the installation, running.
    put(program() + QStringLiteral("/CorvellaMailAgent"), "#!/bin/sh\nexec sleep 300\n");
    QFile::setPermissions(program() + QStringLiteral("/CorvellaMailAgent"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program path is put in double quotes inside the command line, so a space in the
    // temporary folder's path would not split it.
    ASSERT_TRUE(Services::installService(m_settings->mailAgentName(), QStringLiteral("mail"), Services::AutoStart, {},
                                         QString(), QString(), QLatin1Char('"') + program() + "/CorvellaMailAgent\"",
                                         QString()));
    ASSERT_TRUE(Services::startService(m_settings->mailAgentName()));
    // The setup data made above is complete, so this state is the one thing that holds the run
    // back.
    m_settings->setSetupDataCheckState(3);

    QSignalSpy abort(m_page.get(), &ZrBasePage::abortInstallation);
    QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
    ZrTest::ModalDriver driver;
    m_page->showPage();
    settle();
    EXPECT_EQ(abort.count(), 1);
    EXPECT_EQ(next.count(), 0);
    EXPECT_TRUE(driver.boxes().isEmpty());
    // A service that was running beforehand shows that not even the stopping of services had
    // begun.
    EXPECT_EQ(Services::getServiceStatus(m_settings->mailAgentName()),
              std::optional<Services::ZrServiceStatus>(Services::Running));
    const QStringList services = Services::getServiceNames();
    EXPECT_TRUE(services.contains(QStringLiteral("FirebirdServer") + kInstance));
    EXPECT_TRUE(keyExists(QStringLiteral("Software\\Classes\\.zrold")));
    EXPECT_EQ(entryValue(QStringLiteral("DisplayVersion")), QStringLiteral("7.2.0.80"));
    // Runs that get further point this path at Firebird_3_0 in the program folder, so the old
    // value shows that the switch did not happen.
    EXPECT_EQ(m_settings->firebirdPath(), QDir::toNativeSeparators(oldFirebird()));
    EXPECT_FALSE(QFileInfo::exists(program() + QStringLiteral("/Firebird_3_0")));
    EXPECT_TRUE(details().isEmpty()) << details().toStdString();
}

// The dismantling and the old server's removal, up to an extraction that fails: nothing after
// it runs and the installation stays listed with its old values.
TEST_F(UpgradePageTest, OldServerTakenApartThenFailedExtractionStops)
{
    struct Case
    {
        const char *name;
        bool oldFolder;
        // An empty name means that the settings know no alternative instance, although
        // makeInstallation registers one in each case.
        QString alternative;
        bool brokenProgram;
        // Compared with the beginning of the box text, so the message may go on with details.
        QString error;
    };
    const Case cases[] = {
        {"both instances", true, kAlternativeInstance, false, "The setup data cannot be read."},
        {"no alternative name", true, QString(), true, "Invalid file name."},
        {"no old folder", false, kAlternativeInstance, false, "The setup data cannot be read."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();

        ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2.0.80"), {kInstance, kAlternativeInstance}));
        // The settings are new after each makeInstallation, so the case's changes have to come
        // after it and before showPage.
        m_settings->setAlternativeFirebirdInstanceName(c.alternative);
        // The folder and its services still exist; the settings merely no longer name it. The page
        // then leaves both instances registered.
        if (!c.oldFolder)
            m_settings->setFirebirdPath(QString());
        if (c.brokenProgram)
            makeSetupData(true);
        else
            noSetupData();

        QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
        ZrTest::ModalDriver driver;
        m_page->showPage();
        settle();
        EXPECT_EQ(next.count(), 0);
        // This has to end the test when no box appeared, because first() must not be called on an
        // empty list.
        ASSERT_FALSE(driver.boxes().isEmpty());
        EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
        EXPECT_TRUE(driver.boxes().first().text.startsWith(c.error)) << driver.boxes().first().text.toStdString();
        EXPECT_EQ(m_page->conversions, 0);

        // The old server's ports are taken over from its firebird.conf.
        if (c.oldFolder) {
            EXPECT_EQ(m_settings->firebirdPort(), m_servicePort);
            EXPECT_EQ(m_settings->firebirdEventPort(), m_auxPort);
        }

        const QString log = details();
        const QStringList services = Services::getServiceNames();
        for (const QString &instance : {kInstance, kAlternativeInstance}) {
            SCOPED_TRACE(instance.toStdString());
            // Without an alternative name this is true for kInstance and false for
            // kAlternativeInstance, so one pair of services goes and the other stays. Without the
            // old folder it is false for both.
            const bool removed = c.oldFolder && (instance == kInstance || !c.alternative.isEmpty());
            EXPECT_EQ(services.contains(QStringLiteral("FirebirdServer") + instance), !removed) << services.join(',').toStdString();
            EXPECT_EQ(services.contains(QStringLiteral("FirebirdGuardian") + instance), !removed);
            EXPECT_EQ(log.contains(QStringLiteral("Remove the instance \"%1\" of the Firebird-Server\n").arg(instance)),
                      removed);
            // The guardian before the server.
            const int guardian = log.indexOf(QStringLiteral("Stop the Guardian \"%1\"").arg(instance));
            const int server = log.indexOf(QStringLiteral("instance \"%1\" of the").arg(instance));
            if (removed) {
                // indexOf gives -1 for text that is absent. Without this check a missing guardian
                // line would pass the comparison below, since any found position is greater than
                // -1.
                EXPECT_GE(guardian, 0);
                EXPECT_GT(server, guardian);
            }
        }
        EXPECT_EQ(log.contains(QStringLiteral("Uninstall: Old Firebird server")), c.oldFolder) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("An instance of the Firebird-Server without a name is not removed")),
                  c.alternative.isEmpty());
        // The tool removed the guardian with its server; the page's own removal of it then fails.
        EXPECT_EQ(log.contains(QStringLiteral("Remove of the service \"FirebirdGuardian%1\" of the Firebird-Server failed")
                                   .arg(kInstance)),
                  c.oldFolder);
        // This is the wording for a failed removal of a server instance. The failure expected
        // above concerns the guardian service and reads differently, so the two checks do not
        // clash.
        EXPECT_FALSE(log.contains(QStringLiteral("Remove of the instance")));

        // Dismantled: the recorded key goes, the entry stays as it was.
        EXPECT_FALSE(keyExists(QStringLiteral("Software\\Classes\\.zrold")));
        EXPECT_EQ(entryValue(QStringLiteral("DisplayVersion")), QStringLiteral("7.2.0.80"));
        EXPECT_EQ(entryValue(QStringLiteral("FirebirdPath")), oldFirebird());
        // Nothing extracted after the failure.
        EXPECT_FALSE(QFileInfo::exists(appData() + QStringLiteral("/Forms")));
        EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral("/Updates")));
        // The place where the entry of the broken archive would land if its name were followed.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("inst/outside.txt"))));
        EXPECT_FALSE(log.contains(QStringLiteral("Update config settings")));
    }
}

// Each port the old server's firebird.conf sets is taken over on its own; an unset one is
// calculated as for a new server.
TEST_F(UpgradePageTest, OldServerPortsTakenOverEachOnItsOwn)
{
    struct Case
    {
        const char *name;
        const char *conf; // null: no firebird.conf
        int service;      // 0: calculated
        int aux;
    };
    // A setting that is commented out counts as unset. In the second case the service port is
    // 4052, while the auxiliary port comes from the calculation in spite of its commented line.
    const Case cases[] = {
        {"both", "RemoteServicePort = 4050\nRemoteAuxPort = 4051\n", 4050, 4051},
        {"service port only", "RemoteServicePort = 4052\n#RemoteAuxPort = 0\n", 4052, 0},
        {"auxiliary port only", "#RemoteServicePort = 3050\nRemoteAuxPort = 4053\n", 0, 4053},
        {"none", "#RemoteServicePort = 3050\n", 0, 0},
        {"no firebird.conf", nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2.0.80"), {kInstance}));
        const QString conf = oldFirebird() + QStringLiteral("/firebird.conf");
        // makeInstallation has written a file with both ports; it must go first, or the case
        // without a firebird.conf would still find them.
        QFile::remove(conf);
        if (c.conf)
            put(conf, c.conf);
        // The test runs the calculation itself beforehand to learn the values expected for unset
        // ports.
        m_settings->calcFirebirdPorts();
        const int calculatedService = m_settings->firebirdPort();
        const int calculatedAux = m_settings->firebirdEventPort();
        // Overwrites the results with 1, so that values left over from the test's own calculation
        // cannot pass for the page's work.
        m_settings->setFirebirdPort(1);
        m_settings->setFirebirdEventPort(1);
        // The ports are settled before the extraction, so the run may fail there; ModalDriver
        // deals with the error box.
        noSetupData();

        ZrTest::ModalDriver driver;
        m_page->showPage();
        settle();
        EXPECT_EQ(m_settings->firebirdPort(), c.service ? c.service : calculatedService);
        EXPECT_EQ(m_settings->firebirdEventPort(), c.aux ? c.aux : calculatedAux);
    }
}

// Runs without a server of their own: the conversion runs only for versions before 7.3, and a
// failed one stops the run before anything is installed or published. An entry under an older
// key name goes only once the new one is written.
TEST_F(UpgradePageTest, ConversionByVersionAndItsFailure)
{
    struct Case
    {
        const char *version;
        bool converts;
        bool fails;
        // Rows that leave this out are filed under kEntryName, the key the upgraded installation
        // is written to.
        QString entry = kEntryName;
    };
    const QString olderKey = QStringLiteral("Corvella Roradi 7.2-1");
    const Case cases[] = {
        {"7.2.9", true, false},   {"6.5", true, false},       {"", true, false},
        {"7.3", false, false},    {"7.3.0.0", false, false},  {"8.0", false, false, olderKey},
        {"7.2.0.80", true, true}, {"7.2.0.80", true, true, olderKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        TearDown();
        m_page.reset();
        for (const QString &name : Services::getServiceNames())
            Services::uninstallService(name);
        QDir(path(QStringLiteral("inst"))).removeRecursively();
        QDir(path(QStringLiteral("stage"))).removeRecursively();
        QDir(path(QStringLiteral("setup"))).removeRecursively();
        // Both possible keys are removed because the checks below ask which of them exists, and
        // one left by the previous case would give a wrong answer.
        ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstallPath + olderKey, ZrIRegistry::KEY_ALL_ACCESS);
        ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE, kEntryPath, ZrIRegistry::KEY_ALL_ACCESS);
        ASSERT_NO_FATAL_FAILURE(makeInstallation(QLatin1String(c.version), {}, c.entry));
        makeSetupData();
        m_settings->setInstallFirebird(false);
        // No server here: the suite's services only count their starts.
        ZrPageTest::FakeServices services;
        // Declared after the services it calls, so it is destroyed first and the replaced calls
        // are withdrawn while their target still exists.
        const ZrPageTest::ScopedServiceCalls serviceCalls(services.calls());
        // Set on the page just created by makeInstallation; the flag of an earlier case went with
        // its page.
        m_page->conversionFails = c.fails;

        QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
        ZrTest::ModalDriver driver;
        m_page->showPage();
        settle();
        EXPECT_EQ(m_page->conversions, c.converts ? 1 : 0);
        EXPECT_EQ(next.count(), c.fails ? 0 : 1);
        // Holds for the failing cases too: the settings already point to the new server's folder
        // when the conversion runs.
        EXPECT_EQ(m_settings->firebirdPath(), QDir::toNativeSeparators(program() + QStringLiteral("/Firebird_3_0")));
        EXPECT_EQ(details().contains(QStringLiteral("Update config settings")), !c.fails) << details().toStdString();
        EXPECT_EQ(entryValue(QStringLiteral("DisplayVersion"), c.fails ? c.entry : kEntryName),
                  c.fails ? QString::fromLatin1(c.version) : m_settings->productVersion());
        EXPECT_EQ(keyExists(kUninstallPath + olderKey), c.entry == olderKey && c.fails);
        EXPECT_EQ(keyExists(kEntryPath), !c.fails || c.entry == kEntryName);
        if (c.fails) {
            // One box in all: the page adds no message of its own to the one the failed step
            // reported.
            ASSERT_EQ(driver.boxes().size(), 1);
            EXPECT_EQ(driver.boxes().first().text, QStringLiteral("conversion failed"));
        }
    }
}

// A step that throws ends the run as an error of its own: no later step, nothing published.
TEST_F(UpgradePageTest, ExceptionOfAStepEndsTheRunAsAnError)
{
    ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2.0.80"), {kInstance}));
    makeSetupData();
    // The text-control step changes into the program folder, which is gone.
    m_settings->setProgramPath(path(QStringLiteral("inst/gone")));

    QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
    ZrTest::ModalDriver driver;
    m_page->showPage();
    settle();
    EXPECT_EQ(next.count(), 0);
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
    EXPECT_TRUE(driver.boxes().first().text.startsWith(QStringLiteral("The upgrade stopped: ")))
        << driver.boxes().first().text.toStdString();
    // The path in the message shows that the error came from the missing program folder and not
    // from some other step.
    EXPECT_TRUE(driver.boxes().first().text.contains(QStringLiteral("inst/gone"))) << driver.boxes().first().text.toStdString();
    EXPECT_TRUE(m_settings->hasErrors());
    // The throwing step comes before the removal of the old server, so its instance must still be
    // registered.
    EXPECT_TRUE(Services::getServiceNames().contains(QStringLiteral("FirebirdServer") + kInstance));
    EXPECT_FALSE(details().contains(QStringLiteral("Old Firebird server")));
    EXPECT_EQ(entryValue(QStringLiteral("DisplayVersion")), QStringLiteral("7.2.0.80"));
}

TEST_F(UpgradePageTest, FragmentRemovalTakesOnlyIndexFilesOfTheTwoFolders)
{
    ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2"), {}));
    // Folder names as older setups wrote them.
    const QString data = appData() + QStringLiteral("/Textfragments/Data");
    const QString test = appData() + QStringLiteral("/Textfragments/test");
    // Both endings, .dat and .idx, are covered in the first folder, and C.DAT shows that upper
    // case matches as well.
    const QStringList gone{data + "/a.dat", data + "/b.idx", data + "/C.DAT", test + "/t.idx"};
    // Each path misses one condition: another last ending, as in a.dat.bak, a subfolder of Data, a
    // sibling folder, the parent folder itself, or a Data folder outside Textfragments.
    const QStringList kept{data + "/keep.txt", data + "/a.dat.bak", data + "/sub/x.dat", test + "/notes.dat.txt",
                           appData() + "/Textfragments/Demo/d.dat", appData() + "/Textfragments/top.dat",
                           appData() + "/Other/Data/o.dat"};
    for (const QString &file : gone + kept)
        put(file, "x");

    m_page->removeOldFulltextFragmentFiles();
    settle();
    for (const QString &file : gone)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString &file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(details().contains(QStringLiteral("Remove full text search fragments...")));

    // A missing folder is nothing to do.
    m_page->removeFragmentFiles(appData() + QStringLiteral("/none"));
}

// An abort answer in the product services' question starts it over; then the Firebird services
// of both instance names stop, and no other.
TEST_F(UpgradePageTest, StopServicesAsksAgainAfterAbortAndStopsBothInstances)
{
    ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.2"), {}));
    const QString standIn = path(QStringLiteral("standin"));
    put(standIn, "#!/bin/sh\nexec sleep 300\n");
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two services cover both halves of the rule: a server under the main instance name and a
    // guardian under the alternative one. The third shares the FirebirdServer prefix, so stopping
    // by prefix alone would be noticed.
    const QString server = QStringLiteral("FirebirdServer") + kInstance;
    const QString guardian = QStringLiteral("FirebirdGuardian") + kAlternativeInstance;
    const QString other = QStringLiteral("FirebirdServerOtherProduct");
    for (const QString &name : {server, guardian, other}) {
        ASSERT_TRUE(Services::installService(name, name, Services::DemandStart, {}, QString(), QString(),
                                             QLatin1Char('"') + standIn + QLatin1Char('"'), QString()));
        ASSERT_TRUE(Services::startService(name)) << name.toStdString();
    }

    // The mail agent stops only at the seventh call: five tries, the question, then two more.
    ZrPageTest::FakeServices product;
    product.installed = QStringList{m_settings->mailAgentName()};
    product.callsUntilDone[m_settings->mailAgentName()] = 7;
    // Replaces the calls for the product services alone. The Firebird services installed above are
    // handled by the sandbox's real service functions, which is why their states are read through
    // Services.
    const ZrPageTest::ScopedServiceCalls calls(product.calls());
    int aborts = 0;
    // Looks for the button by its text without the mnemonic mark. Returning false leaves a widget
    // without such a button unanswered. The answered flag lives in the closure, so a repeated
    // visit clicks again without raising aborts a second time.
    const auto abort = [&aborts, answered = false](QWidget *widget) mutable {
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("Abort")) {
                if (!answered)
                    ++aborts;
                answered = true;
                button->click();
                return true;
            }
        }
        return false;
    };
    ZrTest::ModalDriver driver({abort});
    // The result is true in spite of the abort, because the abort repeats the attempt instead of
    // giving up.
    EXPECT_TRUE(m_page->stopServices(true));
    settle();
    EXPECT_EQ(aborts, 1);
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_EQ(product.stopListCalls.size(), 7);

    const auto status = [](const QString &name) { return Services::getServiceStatus(name); };
    EXPECT_EQ(status(server), std::optional<Services::ZrServiceStatus>(Services::Stopped));
    EXPECT_EQ(status(guardian), std::optional<Services::ZrServiceStatus>(Services::Stopped));
    EXPECT_EQ(status(other), std::optional<Services::ZrServiceStatus>(Services::Running));
}

// The whole upgrade against the real service tool and database server.
TEST_F(UpgradePageTest, WholeRunRegistersTheNewServerAndMovesOn)
{
    if (!FirebirdInstallation::available())
        GTEST_SKIP() << "Debian's Firebird server is not installed";
    // The apostrophe has to be escaped in SQL and shell text, so the login at the end also covers
    // the quoting on the way to the server. The process id makes the password differ between runs.
    const QString password = QStringLiteral("upgrade'Test%1").arg(::getpid());
    const ZrTest::ScopedEnvironment defaultPassword("ZR_DEFAULT_DATABASE_PASSWORD", password.toUtf8());
    // 7.3.2 is not older than 7.3, so this run goes without a conversion, which the conversion
    // test covers.
    ASSERT_NO_FATAL_FAILURE(makeInstallation(QStringLiteral("7.3.2"), {kInstance, kAlternativeInstance}));
    makeSetupData();
    m_settings->setInstallFirebird(true);

    QSignalSpy next(m_settings.get(), &Setup::ZrSettings::sNextPage);
    QList<NextButtonTyp> renamed;
    // Collects each rename, so the comparison below proves that there was exactly one and that it
    // was to nbNext.
    QObject::connect(m_settings.get(), &Setup::ZrSettings::renameNextButton, [&](NextButtonTyp type) { renamed << type; });
    ZrTest::ModalDriver driver;
    m_page->showPage();
    settle();
    // Each box becomes a failure with its own text, which tells more about a broken run than a
    // wrong count.
    for (const ZrTest::SeenBox &box : driver.boxes())
        ADD_FAILURE() << box.text.toStdString();
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(renamed, QList<NextButtonTyp>{nbNext});
    // The demo set's configuration became the test set's, on the new server's port.
    const QByteArray test = readFile(program() + QStringLiteral("/WorkstationTest.ini"));
    EXPECT_TRUE(test.contains("/" + QByteArray::number(m_servicePort) + ":" + QFile::encodeName(database())
                              + "/DataTest/Data1.fdb"))
        << test.toStdString();

    // The new server in the program folder, on the old server's port.
    const QString folder = program() + QStringLiteral("/Firebird_3_0");
    EXPECT_EQ(m_settings->firebirdPath(), QDir::toNativeSeparators(folder));
    const QStringList services = Services::getServiceNames();
    // Both old instances were removed, but the new server is registered under the main name alone,
    // so the alternative one must not come back.
    EXPECT_FALSE(services.contains(QStringLiteral("FirebirdServer") + kAlternativeInstance));
    EXPECT_EQ(Services::getServiceStatus(QStringLiteral("FirebirdServer") + kInstance),
              std::optional<Services::ZrServiceStatus>(Services::Running));
    const QByteArray conf = readFile(folder + QStringLiteral("/firebird.conf"));
    EXPECT_TRUE(conf.contains("RemoteServicePort = " + QByteArray::number(m_servicePort))) << conf.toStdString();
    FirebirdInstallation client(folder, false);
    // Logs in with the password set through the environment, so an answer shows both that the
    // server listens on the old port and that the upgrade gave it this password.
    const ZrProcessTest::ToolResult answer = client.query(quint16(m_servicePort), password);
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-answer"))) << answer.out.toStdString();

    // The entry written again in place with the new values; the recorded key is gone.
    EXPECT_EQ(entryValue(QStringLiteral("DisplayVersion")), m_settings->productVersion());
    EXPECT_EQ(entryValue(QStringLiteral("FirebirdPath")), QDir::toNativeSeparators(folder));
    EXPECT_EQ(entryValue(QStringLiteral("FirebirdInstanceName")), kInstance);
    EXPECT_EQ(entryValue(QStringLiteral("InstallLocation")), QDir::toNativeSeparators(program()));
    ZrInstallLog entry(QStringLiteral("read"));
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(kEntryName, entry));
    // Guards first() below, which needs a list with at least one element. The entry's own key is
    // expected to lead the list.
    ASSERT_FALSE(entry.registryKeys().isEmpty());
    EXPECT_EQ(entry.registryKeys().first(), QStringLiteral("HKEY_LOCAL_MACHINE\\") + kEntryPath);
    EXPECT_FALSE(entry.registryKeys().contains(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\.zrold")));
    EXPECT_FALSE(keyExists(QStringLiteral("Software\\Classes\\.zrold")));

    // Extracted: the program, the upgrade's program data and database archives.
    EXPECT_TRUE(QFileInfo::exists(program() + QStringLiteral("/CorvellaRoradi")));
    EXPECT_TRUE(QFileInfo::exists(appData() + QStringLiteral("/Forms/Standard.ini")));
    // makeInstallation created this user folder empty, so the file can only stem from the run.
    EXPECT_TRUE(QFileInfo::exists(appData() + QStringLiteral("/UserData/alice/profile.ini")));
    EXPECT_EQ(readFile(database() + QStringLiteral("/Updates/readme.txt")), "scripts");
    // The full installation's archives are not taken: the databases stay.
    EXPECT_EQ(readFile(database() + QStringLiteral("/Data/Data1.fdb")), "old data");

    m_page->showDetail();
    // The pictures go to a folder given by the build and not to the temporary one, so they remain
    // after the test.
    const QString screenshots = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Upgrade");
    QDir().mkpath(screenshots);
    m_page->resize(620, 440);
    m_page->show();
    // Lets the show and layout events be handled before the page is grabbed at its fixed size.
    settle();
    EXPECT_TRUE(m_page->grab().save(screenshots + QStringLiteral("/upgrade-install-page.png")));
}

} // namespace
