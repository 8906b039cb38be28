/*
 * Exercises ZrSettings against a throwaway platform folder: registry entries, shares, services and
 * program files are put in place first, then a settings object is built or searched and its
 * results are compared. That order matters, because for the install, upgrade and uninstall types
 * the constructor already searches or picks an installation number, while stUnknownType starts
 * with an empty list. The variable ZR_PLATFORM_ROOT chooses the sandbox; the fixture sets it and
 * the numbering test overrides it per case. The port test also holds real TCP ports, and the last
 * test writes an ini file beside the test program, both outside the sandbox.
 */
#include "SetupZrSettings.h"

#include "ZrRegistryStore.h"
#include "ZrServiceManager.h"
#include "ZrShareTable.h"
#include "ZrTestSupport.h"
#include "ZrVersionResource.h"
#include "ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <map>

namespace {

using Setup::ZrSettings;

// Ends in a backslash, so a key name is appended as it stands.
const QString kUninstall = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// A platform sandbox of its own for every test.
class SetupZrSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrToolsTest::application(); }

    // Gives paths inside the folder that m_root announces as the sandbox. An empty argument gives
    // that folder itself; nothing is created here, so callers make the folders they need.
    QString root(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.filePath(QStringLiteral("box")) : m_dir.filePath(QStringLiteral("box/") + relative);
    }

    // An uninstall entry with string values; "Services/<name>" goes to the Services key.
    static void writeEntry(const QString &keyName, const std::map<QString, QString> &values)
    {
        using namespace ZrRegistryStore;
        // createKey is called once per value, also for a key that an earlier value has made, and
        // has to return 0 then too. An empty map writes no key.
        for (const auto &[name, value] : values) {
            const bool service = name.startsWith(QLatin1String("Services/"));
            Key key = 0;
            // On failure ASSERT_EQ leaves just this helper, not the test that called it; it needs
            // a function returning void.
            ASSERT_EQ(createKey(LocalMachine, kUninstall + keyName + (service ? QStringLiteral("\\Services") : QString()),
                                KeyAllAccess, &key),
                      0u);
            // The string is stored as UTF-16 with its terminating zero, hence size plus one, times
            // two bytes: 7.3 becomes 4 units or 8 bytes.
            QByteArray data(reinterpret_cast<const char *>(value.utf16()), (value.size() + 1) * 2);
            // mid(9) cuts off the nine characters of the prefix, so Services/BackendAgentName is
            // stored as BackendAgentName in the Services subkey.
            EXPECT_EQ(setValue(key, service ? name.mid(9) : name, String, data), 0u);
            closeKey(key);
        }
    }

    // The suite's program in the folder, with the file version given.
    static void writeProgram(const QString &folder, const char *version)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/CorvellaRoradi");
        // An empty file is enough as the program; it is closed before the version resource is
        // written to the same path.
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ZrVersionResource resource;
        const QStringList parts = QString::fromLatin1(version).split(QLatin1Char('.'));
        for (int i = 0; i < 4; ++i)
            resource.fileVersion[size_t(i)] = parts[i].toUShort();
        ASSERT_EQ(ZrVersionResource::write(program, resource), 0u);
    }

    // Keeps the order of installations(), so a test can compare the order as well as the names.
    static QStringList displayNames(const ZrSettings &settings)
    {
        QStringList names;
        for (const ZrInstallationInfo &info : settings.installations())
            names.append(info.displayName);
        return names;
    }

    // Declared before m_root, whose initialiser needs its path. Members are destroyed in reverse,
    // so m_root goes first and the folder is deleted after it.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

} // namespace

TEST_F(SetupZrSettingsTest, UninstallKeysQualifyByTheirName)
{
    // Text in front of the name and blanks behind it are accepted, and so is a chain such as -2-3.
    // A hyphen without digits, or a number after a blank, is refused. The X in place of the dot
    // passes too, so the dot is not matched literally.
    const struct
    {
        const char *key;
        int scans; // a key matching both names is scanned twice
    } cases[] = {
        {"Corvella Roradi", 1},      {"Corvella Roradi-2", 1},    {"CorvellaRoradi.org-3", 1},
        {"CorvellaRoradi.org", 1},   {"Corvella Roradi-2-3", 1},  {"Corvella Roradi 7", 0},
        {"Corvella Roradi  ", 1},    {"CorvellaRoradiXorg", 1},   {"Other Corvella Roradi", 1},
        {"Corvella Roradi-", 0},     {"Corvella Roradi-x", 0},    {"Other Product", 0},
        {"Corvella Roradi-1 CorvellaRoradi.org-1", 2},
    };
    // The return value counts scans, the list holds entries: the rows add up to 10 scans but 9
    // names, because the last key is found under both names and listed once.
    int expectedCount = 0;
    QStringList expectedNames;
    for (const auto &c : cases) {
        writeEntry(QLatin1String(c.key), {{QStringLiteral("DisplayName"), QLatin1String(c.key)}});
        expectedCount += c.scans;
        if (c.scans)
            expectedNames.append(QLatin1String(c.key));
    }
    ZrSettings settings(stUnknownType);
    // With stUnknownType the constructor has not searched; the call below fills the list.
    EXPECT_TRUE(settings.installations().isEmpty());
    EXPECT_EQ(settings.searchInstallations(QStringLiteral("7.3"), true, false, {}), expectedCount);
    QStringList names = displayNames(settings);
    // Both lists are sorted, as the order of the entries is not under test here.
    names.sort();
    expectedNames.sort();
    EXPECT_EQ(names, expectedNames);
}

TEST_F(SetupZrSettingsTest, EntriesAreReadAndAcceptedByTheSetupType)
{
    writeEntry(QStringLiteral("Corvella Roradi"),
               {{"DisplayName", "Corvella Roradi"}, {"InstallLocation", "/srv/Corvella Roradi"}, {"DisplayVersion", "7.3"},
                {"AppDataPath", "/srv/data"}, {"DatabasePath", "/srv/db"}, {"FirebirdPath", "/srv/fb"},
                {"FirebirdInstanceName", "CorvellaRoradi"}, {"Services/BackendAgentName", "CorvellaBackend"},
                {"Services/TextControlServerName", "CorvellaTextControlServer"}});
    // The same display name once more: one entry, counted twice.
    writeEntry(QStringLiteral("CorvellaRoradi.org"), {{"DisplayName", "Corvella Roradi"}, {"DisplayVersion", "7.3"}});
    writeEntry(QStringLiteral("Corvella Roradi-1"), {{"DisplayName", "Corvella Roradi-1"}, {"DisplayVersion", "7.4"}});
    // The display name is unlike the key name, so the checks below show that the list carries
    // DisplayName and not the key.
    writeEntry(QStringLiteral("Corvella Roradi-2"), {{"DisplayName", "Workstation-2"}, {"DisplayVersion", "7.3"},
                                                     {"ServerShare", "\\\\server\\CorvellaProgram"}, {"Suffix", "2"}});

    // No search is called here: the constructor has filled the list already. The 7.4 entry and the
    // workstation entry are absent from it.
    ZrSettings server(stUninstall);
    EXPECT_EQ(displayNames(server), QStringList{"Corvella Roradi"});
    const ZrInstallationInfo &info = server.installations().first();
    EXPECT_EQ(info.installLocation, "/srv/Corvella Roradi");
    EXPECT_EQ(info.appDataPath, "/srv/data");
    EXPECT_EQ(info.databasePath, "/srv/db");
    EXPECT_EQ(info.firebirdPath, "/srv/fb");
    EXPECT_EQ(info.firebirdInstanceName, "CorvellaRoradi");
    EXPECT_TRUE(info.workstationLocalPath.isEmpty());
    // The six places are fixed per service. A service without a value leaves an empty string, so
    // the backend agent stays at place 0 and the text control server at place 5.
    EXPECT_EQ(info.serviceNames,
              (QStringList{"CorvellaBackend", "", "", "", "", "CorvellaTextControlServer"}));
    EXPECT_EQ(server.searchInstallations(QStringLiteral("7.3"), true, false, {}), 2);

    // The update takes the product's own version, whatever version is asked.
    ZrSettings update(stUpdate);
    EXPECT_EQ(update.searchInstallations(QStringLiteral("7.3"), true, false, {}), 1);
    EXPECT_EQ(displayNames(update), QStringList{"Corvella Roradi-1"});

    // A workstation entry counts only for the workstation types, with its default local folder.
    ZrSettings workstation(stWorkstationUninstall);
    EXPECT_EQ(displayNames(workstation), QStringList{"Workstation-2"});
    EXPECT_TRUE(workstation.installations().first().workstationLocalPath.isEmpty());
    workstation.setSetupType(stWorkstationUpdate);
    // The entry holds 7.3 and x is asked, yet it is found, so a workstation update with these
    // arguments does not filter by the asked version.
    EXPECT_EQ(workstation.searchInstallations(QStringLiteral("x"), false, false, {}), 1);
    ZrSettings workstationInstall(stWorkstationsInstall);
    ASSERT_EQ(displayNames(workstationInstall), QStringList{"Workstation-2"});
    // The entry names no local folder. For an installation the default is built from the second
    // product name and the number 2, under Documents; for the uninstall above it stays empty.
    EXPECT_EQ(workstationInstall.installations().first().workstationLocalPath, root("Documents/CorvellaRoradi.org-2"));
}

TEST_F(SetupZrSettingsTest, UpgradeOffersOlderInstallationsWhoseProgramIsRecentEnough)
{
    const struct
    {
        const char *name;
        const char *version;
        const char *programVersion; // null: no program
    } entries[] = {
        {"Corvella Roradi", "7.2", "7.2.0.79"}, {"Corvella Roradi-1", "7.2", "7.2.0.80"},
        {"Corvella Roradi-2", "7.2", nullptr},  {"Corvella Roradi-3", "7.3", nullptr},
        {"Corvella Roradi-4", "7.4", "7.4.0.1"}, {"Corvella Roradi-5", "7.2", "7.10.0.0"},
    };
    for (const auto &e : entries) {
        const QString location = root(QStringLiteral("programs/") + QLatin1String(e.name));
        // Without a version no folder is made, but InstallLocation is still written and points to
        // a missing folder.
        if (e.programVersion)
            writeProgram(location, e.programVersion);
        writeEntry(QLatin1String(e.name), {{"DisplayName", QLatin1String(e.name)},
                                           {"DisplayVersion", QLatin1String(e.version)},
                                           {"InstallLocation", location}});
    }
    // The order is part of the check: -1 and -5 with version 7.2 come before -3 with 7.3. The
    // program of -5 passes because versions are compared number by number; as text, 7.10 would
    // sort below 7.2.
    const QStringList upgradable = {"Corvella Roradi-1", "Corvella Roradi-5", "Corvella Roradi-3"};
    ZrSettings settings(stUpgrade);
    EXPECT_EQ(displayNames(settings), upgradable);
    EXPECT_EQ(settings.upgradableInstallationCount(), 3);

    ZrSettings install(stInstall);
    install.setProgramPath(QStringLiteral("/kept"));
    // Switching from install to upgrade runs the search and discards the values meant for a new
    // installation: the path set by hand, the program share name and both Firebird ports.
    install.setSetupType(stUpgrade);
    EXPECT_EQ(displayNames(install), upgradable);
    EXPECT_TRUE(install.programPath().isEmpty());
    EXPECT_TRUE(install.programShareName().isEmpty());
    EXPECT_EQ(install.firebirdPort(), 0);
    EXPECT_EQ(install.firebirdEventPort(), 0);
    EXPECT_TRUE(install.installFirebird());

    // The count is kept for the run, even when entries go away.
    ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine, kUninstall + QStringLiteral("Corvella Roradi-1"));
    // One of the three entries is gone from the registry by now, so a fresh count would give 2.
    EXPECT_EQ(settings.upgradableInstallationCount(), 3);
}

// A number is usable if nothing that belongs to it is taken. The search begins at 0, and the
// number found goes into the folder, share and instance names.
TEST_F(SetupZrSettingsTest, InstallationNumberSkipsFoldersSharesServicesAndInstallations)
{
    enum Taken { Folder0, AltFolder0, DocumentsDash1, Folder1, AppDataShare0, Backend2, Installation0, Installation0Sibling };
    // With folders 0 and 1 and service _2 taken, 3 is the first number left; the same service
    // alone changes nothing, because 0 is free before it is reached. In the workstation case the
    // program folder blocks 0 and the Documents folder with a hyphen blocks 1, which gives 2.
    const struct
    {
        const char *label;
        QList<Taken> taken;
        int number;
    } cases[] = {
        {"nothing", {}, 0},
        {"program folder", {Folder0}, 1},
        {"second name's program folder", {AltFolder0}, 1},
        {"AppData share", {AppDataShare0}, 1},
        {"service _2 alone", {Backend2}, 0},
        {"0 and 1 taken, service _2", {Folder0, Folder1, Backend2}, 3},
        {"workstation folder -1", {Folder0, DocumentsDash1}, 2},
        {"installation in Corvella Roradi", {Installation0}, 1},
        {"installation in Corvella Roradi_2 only", {Installation0Sibling}, 0},
    };
    for (const auto &c : cases) {
        // A sandbox per case replaces that of the fixture, so nothing taken by one row reaches the
        // next. The variable is declared after the folder and is therefore destroyed before it.
        QTemporaryDir dir;
        const QString box = dir.filePath(QStringLiteral("box"));
        const ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", QFile::encodeName(box));
        for (Taken taken : c.taken) {
            switch (taken) {
            case Folder0:
                QDir().mkpath(box + QStringLiteral("/opt/Corvella Roradi"));
                break;
            case AltFolder0:
                QDir().mkpath(box + QStringLiteral("/opt/CorvellaRoradi.org"));
                break;
            case Folder1:
                QDir().mkpath(box + QStringLiteral("/opt/Corvella Roradi_1"));
                break;
            case DocumentsDash1:
                QDir().mkpath(box + QStringLiteral("/Documents/CorvellaRoradi.org-1"));
                break;
            // The braces give share a scope of its own; without them the later case labels would
            // jump past its initialisation, which C++ forbids.
            case AppDataShare0: {
                QDir().mkpath(box + QStringLiteral("/shared"));
                ZrShareInfo share;
                share.name = QStringLiteral("CorvellaAppData");
                share.path = box + QStringLiteral("/shared");
                ASSERT_EQ(ZrShareTable::add(share), 0u);
                break;
            }
            // Closing the handles does not remove the service, so it is still registered when the
            // settings are built.
            case Backend2: {
                ZrServiceManager::Handle manager = 0;
                ASSERT_EQ(ZrServiceManager::openManager(ZrServiceManager::ManagerAllAccess, &manager), 0u);
                ZrServiceManager::ZrServiceConfig config;
                config.binaryPathName = QStringLiteral("/bin/true");
                ZrServiceManager::Handle service = 0;
                ASSERT_EQ(ZrServiceManager::createService(manager, QStringLiteral("CorvellaBackend_2"), config,
                                                          ZrServiceManager::ServiceAllAccess, &service),
                          0u);
                ZrServiceManager::closeHandle(service);
                ZrServiceManager::closeHandle(manager);
                break;
            }
            case Installation0:
            case Installation0Sibling:
                // The two cases differ in the location alone. A path below a folder with the
                // product name occupies number 0, a folder ending in _2 does not, so the folder
                // name must match as a whole and not just at its beginning.
                writeEntry(QStringLiteral("Corvella Roradi"),
                           {{"DisplayName", "Corvella Roradi"}, {"DisplayVersion", "7.3"},
                            {"InstallLocation", taken == Installation0 ? "/srv/Corvella Roradi/Data"
                                                                       : "/srv/Corvella Roradi_2"}});
                break;
            }
        }
        // Built last, because the constructor picks the number from what the sandbox holds at that
        // moment.
        ZrSettings settings(stInstall);
        EXPECT_EQ(settings.suffix(), c.number) << c.label;
        // There are two styles of suffix: program folder, data folder and shares take an
        // underscore, the local folder and the Firebird instances a hyphen. Number 2 gives _2 and
        // -2, number 0 gives none.
        const QString u = c.number ? QStringLiteral("_%1").arg(c.number) : QString();
        const QString d = c.number ? QStringLiteral("-%1").arg(c.number) : QString();
        EXPECT_EQ(settings.programPath(), box + QStringLiteral("/opt/Corvella Roradi") + u) << c.label;
        EXPECT_EQ(settings.appDataPath(), box + QStringLiteral("/Documents/Corvella Roradi") + u) << c.label;
        EXPECT_EQ(settings.databasePath(), settings.appDataPath()) << c.label;
        EXPECT_EQ(settings.workstationLocalPath(), box + QStringLiteral("/Documents/Corvella Roradi") + d) << c.label;
        EXPECT_EQ(settings.programShareName(), QStringLiteral("CorvellaProgram") + u) << c.label;
        EXPECT_EQ(settings.appDataShareName(), QStringLiteral("CorvellaAppData") + u) << c.label;
        EXPECT_EQ(settings.firebirdInstanceName(), QStringLiteral("CorvellaRoradi") + d) << c.label;
        EXPECT_EQ(settings.alternativeFirebirdInstanceName(), QStringLiteral("CorvellaRoradi.org") + d) << c.label;
        // A lower bound, since the port found depends on what is in use on the machine: number 3
        // gives 15743 or above. The test port has to lie higher, so the two cannot coincide.
        EXPECT_GE(settings.findServerPort(), 15740 + c.number) << c.label;
        EXPECT_GT(settings.findServerTestPort(), settings.findServerPort()) << c.label;
        EXPECT_EQ(settings.commonDesktopPath(), box + QStringLiteral("/Desktop"));
        EXPECT_EQ(settings.startMenuPath(), box + QStringLiteral("/Start Menu/Programs"));
    }
}

// findFreePort moves the port passed by reference up to a free one and returns the number of
// steps, so 0 means that it was free at once. Other programs can hold the needed ports, hence the
// skips.
TEST_F(SetupZrSettingsTest, BusyFirebirdPortMovesServiceAndEventPort)
{
    QTcpServer held3051;
    QTcpServer held3082;
    held3051.listen(QHostAddress::AnyIPv4, 3051); // busy either way
    ZrSettings probe(stUnknownType);
    int free3052 = 3052;
    int free3083 = 3083;
    if (probe.findFreePort(free3052, 0) != 0 || probe.findFreePort(free3083, 0) != 0)
        GTEST_SKIP() << "ports 3052 or 3083 are taken on this machine";

    ZrSettings settings(stUnknownType);
    settings.calcFirebirdPorts();
    EXPECT_EQ(settings.firebirdPort(), 3052);
    // If another program holds 3082, the event port expected below would be wrong for this
    // machine, so the test is skipped.
    int expectedEvent = 3082;
    if (settings.findFreePort(expectedEvent, 3052) != 0)
        GTEST_SKIP() << "port 3082 is taken on this machine";
    EXPECT_EQ(settings.firebirdEventPort(), 3082);

    // The event port moves on to the next free port.
    ASSERT_TRUE(held3082.listen(QHostAddress::AnyIPv4, 3082));
    // The calculation can be repeated on one object: the service port stays at 3052 while the
    // event port steps from 3082 to 3083.
    settings.calcFirebirdPorts();
    EXPECT_EQ(settings.firebirdPort(), 3052);
    EXPECT_EQ(settings.firebirdEventPort(), 3083);

    // The excluded port is stepped over; a Firebird that is installed already keeps its ports.
    int port = 3051;
    // 3051 is busy and 3052 excluded, so 3053 is the earliest result, with 2 as the return value;
    // the excluded port counts as a step.
    const int moved = settings.findFreePort(port, 3052);
    EXPECT_EQ(moved, port - 3051);
    EXPECT_GT(port, 3052);
    QDir().mkpath(root(QStringLiteral("fb")));
    QFile conf(root(QStringLiteral("fb/firebird.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("RemoteServicePort = 3060\nRemoteAuxPort = 3090\n");
    // Closed before the ports are calculated, so that the buffered text is in the file when it is
    // read.
    conf.close();
    settings.setFirebirdPath(root(QStringLiteral("fb")));
    // With false, the Firebird under the path set above is used, so both ports come from its
    // firebird.conf instead of a search for free ones.
    settings.setInstallFirebird(false);
    settings.calcFirebirdPorts();
    EXPECT_EQ(settings.firebirdPort(), 3060);
    EXPECT_EQ(settings.firebirdEventPort(), 3090);
}

TEST_F(SetupZrSettingsTest, DatabaseConnectionHostAddsAnUnusualPort)
{
    const struct
    {
        const char *databaseHost;
        int port;
        const char *host;
        const char *expected;
    } cases[] = {
        {"127.0.0.1", 3051, "", "127.0.0.1/3051"}, {"127.0.0.1", 3050, "", "127.0.0.1"},
        {"127.0.0.1", 0, "", "127.0.0.1"},         {"127.0.0.1", 3051, "server", "server/3051"},
        {"db.local", 3050, "", "db.local"},        {"db.local", 3055, "::1", "::1/3055"},
    };
    ZrSettings settings(stUnknownType);
    for (const auto &c : cases) {
        settings.setDatabaseHost(QLatin1String(c.databaseHost));
        settings.setFirebirdPort(c.port);
        EXPECT_EQ(settings.databaseConnectionHost(QLatin1String(c.host)), QLatin1String(c.expected)) << c.expected;
    }
}

// setFirebirdEnvironment changes the environment of the whole process, so the test first applies
// it for an installed Firebird and then has it taken back.
TEST_F(SetupZrSettingsTest, FirebirdEnvironmentPutsItsBinFolderFirstAndRestoresPath)
{
    const QString firebird = root(QStringLiteral("firebird"));
    ASSERT_TRUE(QDir().mkpath(firebird + QStringLiteral("/bin")));
    QFile tool(firebird + QStringLiteral("/bin/zr-firebird-probe"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    // findExecutable reports files with execute permission only, so the probe would not be found
    // without this.
    tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray startPath = qgetenv("PATH");
    // Set beforehand, so that the test sees the value replaced first and the variable removed at
    // the end, not put back to /elsewhere.
    const ZrTest::ScopedEnvironment firebirdVariable("FIREBIRD", "/elsewhere");

    ZrSettings settings(stUnknownType);
    settings.setFirebirdPath(firebird);
    settings.setInstallFirebird(false);
    settings.setFirebirdEnvironment();
    EXPECT_EQ(qgetenv("FIREBIRD"), QFile::encodeName(firebird));
    EXPECT_EQ(qgetenv("PATH"), QFile::encodeName(firebird + QStringLiteral("/bin:")) + startPath);
    EXPECT_EQ(QStandardPaths::findExecutable(QStringLiteral("zr-firebird-probe")), tool.fileName());
    // The shell is still found, so the old part of the search path stays usable behind the new
    // folder.
    EXPECT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sh")).isEmpty());

    settings.setInstallFirebird(true);
    settings.setFirebirdEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD"));
    EXPECT_EQ(qgetenv("PATH"), startPath);
    EXPECT_TRUE(QStandardPaths::findExecutable(QStringLiteral("zr-firebird-probe")).isEmpty());
}

TEST_F(SetupZrSettingsTest, MessagesSetErrorsAndRelayTheAbort)
{
    ZrSettings settings(stUnknownType);
    // Until setInstallFirebird is called both answers are true; after it, firebirdInstalled is the
    // opposite of the value set.
    EXPECT_TRUE(settings.installFirebird());
    EXPECT_TRUE(settings.firebirdInstalled());
    settings.setInstallFirebird(true);
    EXPECT_FALSE(settings.firebirdInstalled());
    settings.setInstallFirebird(false);
    EXPECT_TRUE(settings.firebirdInstalled());

    QSignalSpy aborts(&settings, &ZrSettings::abortInstall);
    ZrTest::ModalDriver driver;
    EXPECT_TRUE(settings.addMessage(QStringLiteral("w"), elWarning, nullptr, false));
    EXPECT_FALSE(settings.hasErrors());
    // The last argument keeps the error quiet: hasErrors turns true and the result is false, but
    // no box is shown and no abort is sent. The error further down does both.
    EXPECT_FALSE(settings.addMessage(QStringLiteral("quiet"), elError, nullptr, true));
    EXPECT_TRUE(settings.hasErrors());
    EXPECT_EQ(aborts.count(), 0);
    EXPECT_FALSE(settings.addMessage(QStringLiteral("e"), elError, nullptr, false));
    EXPECT_EQ(aborts.count(), 1);
    // Three messages give two boxes, as the quiet one has none. The size is asserted because the
    // next lines index the list.
    ASSERT_EQ(driver.boxes().size(), 2);
    EXPECT_EQ(driver.boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(driver.boxes()[1].icon, QMessageBox::Critical);
}

// The Documents value has the form host/port:path, so server/3055:/data/Data1.fdb gives the host
// server and the port 3055. Address and port of the find server come from the section FindEngine.
TEST_F(SetupZrSettingsTest, WorkstationIniGivesHostPortAndFindServer)
{
    const QString program = root(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(program));
    QFile ini(program + QStringLiteral("/Workstation.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Directories]\r\nDocuments=server/3055:/data/Data1.fdb\r\n[FindEngine]\r\nServerIP=10.0.0.5\r\n"
              "ServerPort=15741\r\n");
    ini.close();
    ZrSettings settings(stUnknownType);
    ZrInstallationInfo chosen;
    chosen.displayName = QStringLiteral("Corvella Roradi");
    chosen.installLocation = program;
    settings.loadWorkstationIni(chosen);
    EXPECT_EQ(settings.selectedInstallation().displayName, chosen.displayName);
    EXPECT_EQ(settings.programPath(), program);
    EXPECT_EQ(settings.databaseHost(), QStringLiteral("server"));
    EXPECT_EQ(settings.firebirdPort(), 3055);
    EXPECT_EQ(settings.findServerIp(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(settings.findServerPort(), 15741);

    // There is no ini in this folder, so loading throws, but the program path has been set by
    // then. A caller that catches the exception finds the new path in the settings.
    chosen.installLocation = root(QStringLiteral("missing"));
    EXPECT_THROW(settings.loadWorkstationIni(chosen), std::runtime_error);
    EXPECT_EQ(settings.programPath(), chosen.installLocation);
}

TEST_F(SetupZrSettingsTest, InstallerIniBesideTheProgramGivesStartProjectAndAppType)
{
    // The ini carries the base name of the running program and lies beside it, here beside the
    // test executable.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                         + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".ini");
    // The test writes and deletes this file, so it stops if one is there already.
    ASSERT_FALSE(QFile::exists(path));
    // The single byte E4 is expected back as the two UTF-8 bytes C3 A4. A comment behind the
    // number is dropped, so 2 remains; a word instead of a number gives 0.
    const struct
    {
        const char *content;
        const char *startProject;
        int appType;
    } cases[] = {
        {"[GlobalSettings]\r\nStartProject=Demo \xE4\r\nAppType=2 ; comment\r\n", "Demo \xC3\xA4", 2},
        {"[GlobalSettings]\r\nAppType=two\r\n", "", 0},
        {"[Other]\r\nStartProject=x\r\nAppType=5\r\n", "", 0}, // another section only
    };
    for (const auto &c : cases) {
        // WriteOnly truncates the file, so the text of the row before is gone.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        ZrSettings settings(stUnknownType);
        settings.loadInstallerIni();
        EXPECT_EQ(settings.startProject(), QString::fromUtf8(c.startProject)) << c.content;
        EXPECT_EQ(settings.appType(), c.appType) << c.content;
    }
    // Removed so that the next run gets past the check for an existing file above.
    QFile::remove(path);
}
