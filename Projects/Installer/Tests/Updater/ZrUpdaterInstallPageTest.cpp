#include "ZrUpdaterInstallPage.h"

#include "../Process/ZrFirebirdInstallationFixture.h"
#include "../Process/ZrProcessTestSupport.h"
#include "../Process/ZrSandboxTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrInstallationInfo.h"
#include "ZrRegistry.h"
#include "ZrServiceUtilities.h"
#include "ZrSetupDataLocation.h"

#include <ZrTestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using Setup::ZrSettings;
using ZrProcessTest::FirebirdInstallation;
using ZrProcessTest::readFile;
namespace Services = ZrServiceUtilities;

namespace {

const QString kUninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
// The entry of installation number 0, as the page writes it.
const QString kEntry = QStringLiteral("Corvella Roradi");
const char kPassword[] = "zr-update-pw";

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    ZrProcessTest::writeFile(path, bytes);
}

QString entryValue(const QString &name, const QString &entry = kEntry)
{
    return ZrRegistry::readString(kUninstall + entry, name, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
}

// The active port lines of a firebird.conf.
QStringList portLines(const QString &file)
{
    QStringList lines;
    for (const QString &line : QString::fromLatin1(readFile(file)).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RemoteServicePort")) || line.startsWith(QLatin1String("RemoteAuxPort")))
            lines << line;
    return lines;
}

// An installation of the current version made by the test in a platform sandbox, updated by the
// page from setup data of the same layout as the product's (Program and AppData archives).
class ZrUpdaterInstallPageTest : public ::testing::Test
{
protected:
    ZrUpdaterInstallPageTest()
    {
        ZrToolsTest::application();
        qRegisterMetaType<NextButtonTyp>("NextButtonTyp");
    }
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    QString box(const QString &relative) const { return m_box + QLatin1Char('/') + relative; }
    QString program() const { return box("opt/Corvella Roradi"); }
    QString appData() const { return box("var/corvella/AppData"); }
    QString database() const { return box("srv/corvella/Database"); }
    QString firebird() const { return program() + QStringLiteral("/Firebird_3_0"); }

    // The server configuration the setup data brings, as the package script makes it.
    QByteArray packageFirebirdConf() const
    {
        return QStringLiteral("#RemoteServicePort = 3050\n#RemoteAuxPort = 0\nRemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %1/security3.fdb\nServerMode = Super\nDatabaseAccess = Full\n"
                              "UdfAccess = None\n#WireCrypt = Required\n#RelaxedAliasChecking = 0\n")
            .arg(firebird())
            .toLocal8Bit();
    }

    // Setup.dat with Program and AppData; a broken Program archive holds an entry that leaves its
    // folder after a good one, a broken AppData archive is cut short.
    void makeSetupData(bool brokenProgram = false, bool brokenAppData = false)
    {
        const QString stage = m_dir.filePath(QStringLiteral("stage"));
        put(stage + "/Program/Program/CorvellaRoradi", "#!/bin/sh\necho new\n");
        put(stage + "/Program/Program/CorvellaRoradi.ini", "[General]\nEdited=package\nAdded=package\n");
        put(stage + "/Program/Program/Firebird_3_0/firebird.conf", packageFirebirdConf());
        ZrProcessTest::writeStandIn(stage + "/Program/Program/Backend/CorvellaBackend",
                                    "echo \"$0 $*\" >>'" + QFile::encodeName(box("starts.log")) + "'\n");
        put(stage + "/AppData/AppData/System.ini", "[General]\nLanguage=de\nTheme=light\n");
        put(stage + "/AppData/AppData/Forms/Invoice.txt", "new form\n");
        const QString setup = m_dir.filePath(QStringLiteral("setup"));
        QDir().mkpath(setup);
        QList<std::pair<QString, QString>> archives;
        for (const QString &name : {QStringLiteral("Program"), QStringLiteral("AppData")}) {
            const QString archive = setup + QLatin1Char('/') + name + QStringLiteral(".tar");
            if (brokenProgram && name == QLatin1String("Program"))
                ZrSetupTest::pyTar(archive, QStringLiteral("[('Program/', 'dir', b''), ('Program/CorvellaRoradi', 'file', b'new'), "
                                                           "('Program/../outside.txt', 'file', b'x')]"));
            else if (brokenAppData && name == QLatin1String("AppData")) {
                // The archive ends within the data of its file.
                ZrSetupTest::pyTar(archive, QStringLiteral("[('AppData/', 'dir', b''), ('AppData/Forms/', 'dir', b''), "
                                                           "('AppData/Forms/Invoice.txt', 'file', b'new form')]"));
                QFile::resize(archive, 4 * 512 - 100);
            } else
                ZrSetupTest::gnuTar(archive, stage + QLatin1Char('/') + name, {name}, false);
            archives.append({name, archive});
        }
        ZrSetupTest::pack(setup + QStringLiteral("/Setup.dat"), archives);
        setSetupDataFolderForTests(setup);
    }

    // The installation's files, its uninstall entry (version 7.3) and services. The Firebird
    // services are stand-ins unless a real server is asked for; every service start is logged.
    void makeInstallation(const QString &instance, const QByteArray &firebirdConf, const QString &documentsHost,
                          bool realServer)
    {
        put(program() + "/CorvellaRoradi", "#!/bin/sh\necho old\n");
        put(program() + "/CorvellaRoradi.ini", "[General]\nEdited=user\n");
        put(program() + "/Workstation.ini",
            QStringLiteral("[Directories]\r\nDocuments=%1:%2/Data/Data1.fdb\r\n").arg(documentsHost, database()).toLocal8Bit());
        put(appData() + "/System.ini", "[General]\nLanguage=en\n");
        put(appData() + "/UserData/default/User.ini", "[User]\nName=default\n");
        put(database() + "/Data/Data1.fdb", "data");
        const QByteArray logStart = "echo \"$0 $*\" >>'" + QFile::encodeName(box("starts.log")) + "'\n";
        ZrProcessTest::writeStandIn(program() + "/Backend/CorvellaBackend", logStart);

        m_firebird = std::make_unique<FirebirdInstallation>(firebird(), false);
        if (!firebirdConf.isNull())
            put(firebird() + "/firebird.conf", firebirdConf);
        if (realServer) {
            put(firebird() + "/firebird.conf", packageFirebirdConf());
            ASSERT_TRUE(m_firebird->registerAndStart(instance, kPassword));
        } else {
            for (const QString &name : {"FirebirdGuardian" + instance, "FirebirdServer" + instance}) {
                const QString binary = box("fb/") + name;
                ZrProcessTest::writeStandIn(binary, logStart);
                ASSERT_TRUE(Services::installService(name, name, Services::AutoStart,
                                                     name.startsWith("FirebirdServer")
                                                         ? QStringList{"FirebirdGuardian" + instance}
                                                         : QStringList(),
                                                     QString(), QString(), QLatin1Char('"') + binary + '"', QString()));
                ASSERT_TRUE(Services::startService(name)) << name.toStdString();
            }
        }
        for (const QString &name : {QStringLiteral("CorvellaBackend"), QStringLiteral("CorvellaBackendTest")}) {
            ASSERT_TRUE(Services::installService(name, name, Services::AutoStart, {"FirebirdServer" + instance},
                                                 QString(), QString(),
                                                 QLatin1Char('"') + program() + "/Backend/CorvellaBackend\" " + name,
                                                 QString()));
            ASSERT_TRUE(Services::startService(name)) << name.toStdString();
        }
        writeStandInKeys();

        ZrInstallLog log(QStringLiteral("install"));
        log.setApplicationName(kEntry);
        log.setVersion(QStringLiteral("7.3"));
        log.setSuffix(QStringLiteral("0"));
        log.setProgramPath(program());
        log.setAppDataPath(appData());
        log.setDatabasePath(database());
        log.setFirebirdPath(firebird());
        log.setFirebirdInstanceName(instance);
        log.setBackendAgentName(QStringLiteral("CorvellaBackend"));
        log.setBackendTestAgentName(QStringLiteral("CorvellaBackendTest"));
        log.setSetupType(stInstall);
        log.addRegistryKey(ZrIRegistry::HKEY_CLASSES_ROOT, QStringLiteral(".Mod"));
        ASSERT_TRUE(ZrInstallLogRegistryWriter().write(m_entryKey, log));
        m_instance = instance;
    }

    // A file type of ours as the installation registered it, and another product's entry.
    void writeStandInKeys()
    {
        ASSERT_TRUE(ZrRegistry::writeString(".Mod", QString(), "CV.Symbol", ZrIRegistry::HKEY_CLASSES_ROOT,
                                            ZrIRegistry::KEY_ALL_ACCESS));
        ASSERT_TRUE(ZrRegistry::writeString(kUninstall + "Other Product", "DisplayName", "Other Product",
                                            ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    }

    // The wizard state as the chooser leaves it for the installation, then the page's run.
    QList<ZrTest::SeenBox> run(const std::function<void()> &beforeShow = {})
    {
        m_page.reset();
        m_settings = std::make_unique<ZrSettings>(stUpdate);
        m_runLog = std::make_unique<ZrInstallLog>(QStringLiteral("update"));
        EXPECT_TRUE(ZrInstallLogRegistryReader().read(m_entryKey, *m_runLog));
        ZrInstallationInfo installation;
        installation.installLocation = program();
        m_settings->loadWorkstationIni(installation);
        m_settings->setAppDataPath(appData());
        m_settings->setDatabasePath(database());
        m_settings->setFirebirdPath(firebird());
        m_settings->setFirebirdInstanceName(m_instance, 0, false);
        m_settings->setBackendAgentName(QStringLiteral("CorvellaBackend"));
        m_settings->setBackendTestAgentName(QStringLiteral("CorvellaBackendTest"));
        m_page = std::make_unique<ZrUpdaterInstallPage>(true, m_settings.get(), ZrSetupTest::wizardTexts(),
                                                        m_runLog.get(), QStringLiteral("Update"), QString());
        m_page->retranslateUi();
        m_next = std::make_unique<QSignalSpy>(m_page.get(), &ZrBasePage::changeNextButton);
        m_back = std::make_unique<QSignalSpy>(m_page.get(), &ZrBasePage::changeBackButton);
        m_cancel = std::make_unique<QSignalSpy>(m_page.get(), &ZrBasePage::changeCancelButton);
        m_rename = std::make_unique<QSignalSpy>(m_page.get(), &ZrBasePage::triggerRenameNextButton);
        m_aborts = std::make_unique<QSignalSpy>(m_settings.get(), &ZrSettings::abortInstall);
        if (beforeShow)
            beforeShow();
        ZrTest::ModalDriver driver;
        m_page->showPage();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(driver.timedOut());
        return driver.boxes();
    }

    // How often each program logged a start.
    int starts(const QString &what) const
    {
        return QString::fromLocal8Bit(readFile(box("starts.log"))).count(what);
    }

    QString zrofileCommand() const
    {
        return ZrRegistry::readDefault(QStringLiteral("Software\\Classes\\zrofile\\shell\\open\\command"),
                                       ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_READ);
    }

    static QList<bool> values(const QSignalSpy &spy)
    {
        QList<bool> list;
        for (const QList<QVariant> &call : spy)
            list << call.at(0).toBool();
        return list;
    }

    void screenshot(const QString &name)
    {
        const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Updater");
        QDir().mkpath(folder);
        m_page->resize(620, 440);
        m_page->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_page->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir m_dir;
    QString m_box = m_dir.filePath(QStringLiteral("box"));
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    ZrProcessTest::ServicesRemoved m_servicesRemoved;
    std::unique_ptr<FirebirdInstallation> m_firebird;
    QString m_instance;
    QString m_entryKey = kEntry;
    std::unique_ptr<ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_runLog;
    std::unique_ptr<ZrUpdaterInstallPage> m_page;
    std::unique_ptr<QSignalSpy> m_next, m_back, m_cancel, m_rename, m_aborts;
};

} // namespace

// The ports firebird.conf and the files database's connection string receive: what the old
// firebird.conf sets wins, a port it lacks keeps the one the installation knows, never 0. The
// stand-in services are named after the installation's instance.
TEST_F(ZrUpdaterInstallPageTest, PortsComeFromTheOldConfigurationOrTheInstallation)
{
    struct Case
    {
        const char *name;
        const char *oldConf; // nullptr: no firebird.conf
        const char *documentsHost; // of Workstation.ini
        int service, aux;
    };
    const Case cases[] = {
        {"both set", "RemoteServicePort = 3061\nRemoteAuxPort = 3091\n", "127.0.0.1/3052", 3061, 3091},
        {"only the service port", "RemoteServicePort = 3061\n#RemoteAuxPort = 0\n", "127.0.0.1/3052", 3061, 3081},
        {"none set", "#RemoteServicePort = 3050\n#RemoteAuxPort = 0\n", "127.0.0.1/3052", 3050, 3081},
        {"unreadable", nullptr, "127.0.0.1/3052", 3052, 3081},
        {"unreadable, no known port", nullptr, "127.0.0.1", 3050, 3081},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_page.reset();
        ZrProcessTest::ServicesRemoved();
        m_firebird.reset();
        ASSERT_TRUE(QDir(m_box).removeRecursively() || !QFileInfo::exists(m_box));
        makeSetupData();
        makeInstallation(QStringLiteral("Roradi2"), c.oldConf ? QByteArray(c.oldConf) : QByteArray(),
                         QLatin1String(c.documentsHost), false);
        ASSERT_FALSE(HasFatalFailure());

        const auto boxes = run();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.first().text.toStdString();
        EXPECT_EQ(m_settings->firebirdPort(), c.service);
        EXPECT_EQ(m_settings->firebirdEventPort(), c.aux);
        EXPECT_EQ(portLines(firebird() + "/firebird.conf"),
                  QStringList({QStringLiteral("RemoteServicePort = %1").arg(c.service),
                               QStringLiteral("RemoteAuxPort = %1").arg(c.aux)}));
        // The update's wizard state learns the computer's name for it.
        ASSERT_FALSE(m_settings->computerName().isEmpty());
        EXPECT_TRUE(zrofileCommand().contains(QStringLiteral(" load %1/%2:%3/Data/Files.fdb ")
                                                  .arg(m_settings->computerName())
                                                  .arg(c.service)
                                                  .arg(database())))
            << zrofileCommand().toStdString();
        // Stopped and started again under the instance's names.
        EXPECT_EQ(starts("FirebirdGuardianRoradi2"), 2);
        EXPECT_EQ(starts("FirebirdServerRoradi2"), 2);
        EXPECT_EQ(Services::getServiceStatus("FirebirdServerRoradi2").value_or(Services::Stopped), Services::Running);
    }
}

// An archive that cannot be extracted stops the run: the program data is not extracted, nothing
// is configured or registered, the entry keeps its values and the wizard does not go on.
TEST_F(ZrUpdaterInstallPageTest, ExtractionErrorInProgramStopsTheRun)
{
    makeSetupData(true);
    makeInstallation(QStringLiteral("Roradi2"), "RemoteServicePort = 3061\n", "127.0.0.1/3052", false);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray conf = readFile(firebird() + "/firebird.conf");
    ZrInstallLog before(QStringLiteral("before"));
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(kEntry, before));

    const auto boxes = run();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
    EXPECT_EQ(m_aborts->count(), 1);
    EXPECT_TRUE(m_settings->hasErrors());
    EXPECT_FALSE(QFileInfo::exists(box("opt/outside.txt")));
    EXPECT_FALSE(QFileInfo::exists(appData() + "/System.ini.new"));
    EXPECT_FALSE(QFileInfo::exists(appData() + "/Forms/Invoice.txt"));
    EXPECT_EQ(readFile(firebird() + "/firebird.conf"), conf);
    EXPECT_TRUE(zrofileCommand().isEmpty());
    EXPECT_EQ(entryValue("DisplayVersion"), QStringLiteral("7.3"));
    ZrInstallLog after(QStringLiteral("after"));
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(kEntry, after));
    EXPECT_EQ(after.registryKeys(), before.registryKeys());
    EXPECT_EQ(values(*m_next), QList<bool>{false});
    EXPECT_EQ(values(*m_back), QList<bool>{false});
    EXPECT_TRUE(m_rename->isEmpty());
    // The Firebird services were stopped before the extraction and are not started again.
    EXPECT_EQ(starts("FirebirdServerRoradi2"), 1);
}

// An extraction that fails after the setup data's firebird.conf replaced the installation's puts
// the installation's back: its server comes up on its ports until a rerun completes the update.
TEST_F(ZrUpdaterInstallPageTest, ExtractionErrorInAppDataPutsTheServerConfigurationBack)
{
    makeSetupData(false, true);
    makeInstallation(QStringLiteral("Roradi2"), "RemoteServicePort = 3061\nRemoteAuxPort = 3091\nWireCrypt = Enabled\n",
                     "127.0.0.1/3052", false);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray conf = readFile(firebird() + "/firebird.conf");

    const auto boxes = run();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
    EXPECT_EQ(readFile(program() + "/CorvellaRoradi"), QByteArray("#!/bin/sh\necho new\n"));
    EXPECT_EQ(readFile(firebird() + "/firebird.conf"), conf);
    EXPECT_EQ(entryValue("DisplayVersion"), QStringLiteral("7.3"));
    EXPECT_TRUE(m_rename->isEmpty());
}

// Without readable setup data the run ends with the error and touches nothing.
TEST_F(ZrUpdaterInstallPageTest, UnreadableSetupDataIsAnError)
{
    makeInstallation(QStringLiteral("Roradi2"), "RemoteServicePort = 3061\n", "127.0.0.1/3052", false);
    ASSERT_FALSE(HasFatalFailure());
    const QString setup = m_dir.filePath(QStringLiteral("setup"));
    put(setup + "/Setup.dat", QByteArray(4096, 'x'));
    setSetupDataFolderForTests(setup);

    const auto boxes = run();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().text, QStringLiteral("The setup data cannot be read."));
    EXPECT_EQ(entryValue("DisplayVersion"), QStringLiteral("7.3"));
    EXPECT_EQ(readFile(program() + "/CorvellaRoradi"), QByteArray("#!/bin/sh\necho old\n"));
    EXPECT_TRUE(m_rename->isEmpty());
}

// The whole update against the installation's own database server, registered through the
// service tool: services stopped and started again, the user's ini files kept with the new
// ones beside them, the entry rewritten in place, Next enabled while Back and Cancel stay off.
TEST_F(ZrUpdaterInstallPageTest, WholeUpdateOverARunningInstallation)
{
    if (!FirebirdInstallation::available())
        GTEST_SKIP() << "no Firebird server";
    makeSetupData();
    makeInstallation(QStringLiteral("CorvellaRoradi"), QByteArray(), QStringLiteral("127.0.0.1"), true);
    ASSERT_FALSE(HasFatalFailure());
    const quint16 port = m_firebird->port();
    ASSERT_EQ(m_firebird->query(port, kPassword).exitCode, 0);

    const auto boxes = run();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.first().text.toStdString();
    EXPECT_FALSE(m_settings->hasErrors());
    screenshot("UpdateCompleted");

    // Files: the program replaced; the installation's ini files keep their values and receive
    // the keys they lack from the new ones, which go once merged.
    EXPECT_EQ(readFile(program() + "/CorvellaRoradi"), QByteArray("#!/bin/sh\necho new\n"));
    const QByteArray programIni = readFile(program() + "/CorvellaRoradi.ini");
    EXPECT_TRUE(programIni.contains("Edited=user")) << programIni.toStdString();
    EXPECT_TRUE(programIni.contains("Added=package")) << programIni.toStdString();
    EXPECT_TRUE(programIni.contains("VersionGUID")) << programIni.toStdString();
    const QByteArray systemIni = readFile(appData() + "/System.ini");
    EXPECT_TRUE(systemIni.contains("Language=en")) << systemIni.toStdString();
    EXPECT_TRUE(systemIni.contains("Theme=light")) << systemIni.toStdString();
    EXPECT_FALSE(QFileInfo::exists(program() + "/CorvellaRoradi.ini.new"));
    EXPECT_FALSE(QFileInfo::exists(appData() + "/System.ini.new"));
    EXPECT_TRUE(QFileInfo::exists(appData() + "/Forms/Invoice.txt"));

    // The new firebird.conf keeps the server's port; the server runs and answers on it.
    const QByteArray conf = readFile(firebird() + "/firebird.conf");
    EXPECT_TRUE(conf.contains("RemoteServicePort = " + QByteArray::number(port))) << conf.toStdString();
    EXPECT_TRUE(conf.contains("RelaxedAliasChecking = 1"));
    EXPECT_TRUE(conf.contains("\nWireCrypt = Enabled"));
    EXPECT_EQ(m_firebird->query(port, kPassword).exitCode, 0);
    for (const QString &name : {"FirebirdGuardianCorvellaRoradi", "FirebirdServerCorvellaRoradi", "CorvellaBackend"})
        EXPECT_EQ(Services::getServiceStatus(name).value_or(Services::Stopped), Services::Running) << name.toStdString();
    // The backends depend on the server: stopped with it and started again.
    EXPECT_EQ(starts("CorvellaBackend CorvellaBackendTest"), 2);
    EXPECT_EQ(starts("CorvellaBackend CorvellaBackend\n"), 2);

    // The entry rewritten in place with the new version; no second entry; others untouched.
    EXPECT_EQ(entryValue("DisplayVersion"), m_settings->productVersion());
    ZrInstallLog published(QStringLiteral("published"));
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(kEntry, published));
    EXPECT_TRUE(published.registryKeys().contains("HKEY_CLASSES_ROOT\\.Mod"));
    EXPECT_TRUE(published.registryKeys().contains("HKEY_LOCAL_MACHINE\\Software\\Classes\\zrofile"));
    EXPECT_TRUE(published.registryKeys().contains("HKEY_LOCAL_MACHINE\\" + kUninstall + kEntry));
    EXPECT_EQ(published.version(), m_settings->productVersion());
    EXPECT_EQ(entryValue("DisplayName"), kEntry);
    EXPECT_EQ(ZrRegistry::readString(kUninstall + "Other Product", "DisplayName", ZrIRegistry::HKEY_LOCAL_MACHINE,
                                     ZrIRegistry::KEY_READ),
              QStringLiteral("Other Product"));

    // The wizard waits for Next.
    EXPECT_EQ(values(*m_next), QList<bool>({false, true}));
    EXPECT_EQ(values(*m_back), QList<bool>{false});
    EXPECT_EQ(values(*m_cancel), QList<bool>{false});
    ASSERT_EQ(m_rename->count(), 1);
    EXPECT_EQ(m_rename->first().at(0).toInt(), 0);
    EXPECT_EQ(m_page->statusLabel().text(), QStringLiteral("Update completed"));
    EXPECT_EQ(m_page->progressBar().value(), m_page->progressBar().maximum());
}

// An exception that leaves a step ends the run as an error: nothing is published.
TEST_F(ZrUpdaterInstallPageTest, ExceptionOfAStepIsAnErrorAndKeepsTheEntry)
{
    makeSetupData();
    makeInstallation(QStringLiteral("Roradi2"), "RemoteServicePort = 3061\n", "127.0.0.1/3052", false);
    ASSERT_FALSE(HasFatalFailure());
    // The text controls are unregistered from inside the program folder, which is gone.
    const auto boxes = run([this] { ASSERT_TRUE(QDir(program()).removeRecursively()); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.first().text.contains(QStringLiteral("changing the current directory")))
        << boxes.first().text.toStdString();
    EXPECT_TRUE(m_settings->hasErrors());
    EXPECT_EQ(entryValue("DisplayVersion"), QStringLiteral("7.3"));
    EXPECT_FALSE(QFileInfo::exists(appData() + "/Forms/Invoice.txt"));
    EXPECT_TRUE(m_rename->isEmpty());
    EXPECT_EQ(values(*m_next), QList<bool>{false});
}

// An entry of the older key form is replaced by the entry the update writes, and only once
// that one is there.
TEST_F(ZrUpdaterInstallPageTest, EntryOfTheOlderKeyFormGoesAfterTheNewOneIsWritten)
{
    makeSetupData();
    m_entryKey = QStringLiteral("CorvellaRoradi.org");
    makeInstallation(QStringLiteral("Roradi2"), "RemoteServicePort = 3061\n", "127.0.0.1/3052", false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(entryValue("DisplayVersion", m_entryKey), QStringLiteral("7.3"));

    const auto boxes = run();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.first().text.toStdString();
    EXPECT_EQ(entryValue("DisplayVersion"), m_settings->productVersion());
    EXPECT_FALSE(ZrProcessTest::keyExists(ZrRegistryStore::LocalMachine, kUninstall + m_entryKey));
    EXPECT_TRUE(ZrProcessTest::keyExists(ZrRegistryStore::LocalMachine, kUninstall + "Other Product"));
}
