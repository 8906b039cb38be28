/*
 * Runs the uninstall page against a sandbox folder that holds files, registry keys, shares and
 * services, and checks what is gone and what remains. makeInstallation builds an installation with
 * another product beside it and writes its install log to the registry; run then shows the page
 * with a fresh log, so the page has to find everything through that entry. Message boxes are
 * collected by a ModalDriver, and signals of ZrSettings are counted to tell a finished run from an
 * aborted one. Tests that need a killed process or a private mount namespace start this program
 * again with a filter for a child test.
 */
#include "ZrDInstallPage.h"

#include "../Process/ZrFirebirdInstallationFixture.h"
#include "../Process/ZrProcessTestSupport.h"
#include "../Process/ZrSandboxTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include "SetupZrSettings.h"
#include "ZrHookPoints.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrRegistry.h"
#include "ZrServiceUtilities.h"
#include "ZrRegistryStore.h"
#include "ZrShareTable.h"

#include <ZrTestSupport.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

#include <cerrno>
#include <cstring>

#include <linux/magic.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

using Setup::ZrSettings;
using ZrProcessTest::FirebirdInstallation;
using ZrProcessTest::keyExists;
using ZrProcessTest::ServicesRemoved;
using ZrProcessTest::writeStandIn;
namespace Services = ZrServiceUtilities;

namespace {

const QString kUninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
// Key name of the installation below kUninstall. On a workstation the page gets the identifier
// from the last part of the program path, so that test gives its program folder this name too.
const QString kEntry = QStringLiteral("CorvellaRoradi.org-1");
const char kPassword[] = "zr-uninstall-pw";

// The page with the command line's identifier given by the test.
class UninstallPage : public ZrDInstallPage
{
public:
    using ZrDInstallPage::ZrDInstallPage;
    // Replaces the arguments of the running process, which here belong to the test program. It has
    // to be set before showPage; left empty it means that no identifier was given.
    QString identifier;

protected:
    QString commandLineIdentifier() const override { return identifier; }
};

// Writes the file, making its folders first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    ZrProcessTest::writeFile(path, bytes);
}

// An empty name addresses the default value of the key, which is where the file type entries below
// keep their class.
void writeKey(ZrIRegistry::WinKeyRoot root, const QString &path, const QString &name, const QString &value)
{
    ASSERT_TRUE(ZrRegistry::writeString(path, name, value, root, ZrIRegistry::KEY_ALL_ACCESS)) << path.toStdString();
}

bool shareExists(const QString &name)
{
    ZrShareInfo share;
    // A result other than 0 counts as no such share.
    return ZrShareTable::get(name, &share) == 0;
}

// Every file below the folder with a hash of its bytes, so that "kept" means byte-identical.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened gets the same marker as a folder, so a file that becomes
        // unreadable also shows up as a difference. The map is sorted by path, which makes two
        // snapshots comparable whatever order the iterator used.
        files.insert(path, it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
                               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                               : QByteArray("dir"));
    }
    return files;
}

class ZrDInstallPageTest : public ::testing::Test
{
protected:
    // Widgets cannot be created before the application object exists. It is static and therefore
    // outlives each fixture.
    ZrDInstallPageTest() { ZrToolsTest::application(); }

    // The paths are put together from m_box on each call, so a test that assigns another m_box
    // moves all of them at once.
    QString box(const QString &relative) const { return m_box + QLatin1Char('/') + relative; }
    QString program() const { return box("opt/Corvella Roradi-1"); }
    QString appData() const { return box("var/corvella/AppData-1"); }
    QString database() const { return box("srv/corvella-db/Roradi-1"); }
    // Lies inside the program folder, so the server's files can only go completely once the server
    // no longer runs from there.
    QString firebird() const { return program() + QStringLiteral("/Firebird"); }
    QString instance() const { return QStringLiteral("CorvellaRoradi-1"); }

    // An empty sandbox for the next round.
    void resetBox()
    {
        // The page and the server are released before the sandbox folder is deleted, so neither
        // still works with files that disappear.
        m_page.reset();
        m_firebird.reset();
        // A temporary of the guard type that the fixture also holds as a member; it clears the
        // services between two rounds of one test.
        ServicesRemoved();
        ASSERT_TRUE(QDir(m_box).removeRecursively());
        // The log is a member too, and the links and keys of the previous round would otherwise be
        // written into the next entry.
        m_log.clearInstallLog();
        m_nextPages = m_aborts = 0;
    }

    // An installation as the installer leaves it, with things of others beside it.
    void makeInstallation(bool withFirebird)
    {
        writeFile(program() + "/CorvellaRoradi", "program");
        writeFile(program() + "/Plugins/plugin.so", "plugin");
        writeFile(appData() + "/UserData/default/settings.ini", "[a]\nb=1\n");
        writeFile(database() + "/Database/Data/DATA1.FDB", "data");
        writeFile(box("opt/Other Product/keep.txt"), "other");
        QDir().mkpath(box("var/corvella/Other"));

        // Links: a desktop entry and the menu folder holding another, where the installer puts them.
        const QString menu = box("Start Menu/Programs/Corvella Roradi-1");
        writeFile(menu + "/CorvellaRoradi.desktop", "[Desktop Entry]\n");
        writeFile(box("Desktop/Corvella Roradi-1.desktop"), "[Desktop Entry]\n");
        m_log.addLink(box("Desktop/Corvella Roradi-1.desktop"), program() + "/CorvellaRoradi");
        // The menu folder is logged as one entry without a target, while the desktop entry is
        // logged as a single file with the program it starts.
        m_log.addLink(menu, QString());

        // File types of ours and of another product.
        writeKey(ZrIRegistry::HKEY_CLASSES_ROOT, ".Mod", QString(), "CV.Symbol");
        writeKey(ZrIRegistry::HKEY_CLASSES_ROOT, ".Other", QString(), "Other");
        // Only .Mod is logged. The keys .Other and Other Product exist in the registry but not in
        // the log, and must survive.
        m_log.addRegistryKey(ZrIRegistry::HKEY_CLASSES_ROOT, ".Mod");
        writeKey(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstall + "Other Product", "DisplayName", "Other Product");

        // Shares: ours and another one.
        for (const auto &[name, path] : {std::pair<QString, QString>{"CorvellaProgram-1", program()},
                                         {"CorvellaAppData-1", appData()},
                                         {"OtherShare", box("opt/Other Product")}}) {
            ZrShareInfo share;
            share.name = name;
            share.path = path;
            ASSERT_EQ(ZrShareTable::add(share), 0u) << name.toStdString();
        }
        // OtherShare is in the share table but is not named in the log, so expectOthersKept can
        // look for it afterwards.
        m_log.setProgramShare("CorvellaProgram-1");
        m_log.setAppDataShare("CorvellaAppData-1");

        // Database server and product services depending on it; another product's service.
        QStringList dependencies;
        // The server is registered and started before the services that name it as a dependency.
        // Without Firebird the list stays empty and the product services start on their own.
        if (withFirebird) {
            m_firebird = std::make_unique<FirebirdInstallation>(firebird());
            ASSERT_TRUE(m_firebird->registerAndStart(instance(), kPassword));
            dependencies << QStringLiteral("FirebirdServer") + instance();
        }
        writeStandIn(program() + "/CorvellaMailAgent");
        writeStandIn(program() + "/CorvellaFindEngineServer");
        writeStandIn(box("opt/Other Product/daemon"));
        for (const auto &[name, binary] :
             {std::pair<QString, QString>{"CorvellaMailAgent_1", program() + "/CorvellaMailAgent"},
              {"CorvellaFulltextSearch_1", program() + "/CorvellaFindEngineServer"},
              {"OtherProductService", box("opt/Other Product/daemon")}}) {
            // The binary is quoted because the program folder contains a space; unquoted, the
            // command would end after "Corvella".
            ASSERT_TRUE(Services::installService(name, name, Services::AutoStart,
                                                 name.startsWith("Other") ? QStringList() : dependencies, QString(),
                                                 QString(), QLatin1Char('"') + binary + QLatin1Char('"'), QString()));
            ASSERT_TRUE(Services::startService(name)) << name.toStdString();
        }

        m_log.setApplicationName("Corvella Roradi-1");
        m_log.setVersion("7.4");
        m_log.setSuffix("1");
        m_log.setProgramPath(program());
        m_log.setAppDataPath(appData());
        m_log.setDatabasePath(database());
        m_log.setFirebirdPath(firebird());
        m_log.setFirebirdInstanceName(instance());
        m_log.setMailAgentName("CorvellaMailAgent_1");
        m_log.setFindServerName("CorvellaFulltextSearch_1");
        m_log.setSetupType(stInstall);
        // The entry lists its own key among the keys to remove, so the step that removes registry
        // keys also takes away the information a repeated uninstall would need.
        m_log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstall + kEntry);
        // This comes last because it stores the log as it stands now; anything added to m_log
        // later is not part of the entry the page reads.
        ASSERT_TRUE(ZrInstallLogRegistryWriter().write(kEntry, m_log));
    }

    // Runs the page as the wizard shows it; the message boxes that came up.
    QList<ZrTest::SeenBox> run(ZrSetupType setupType, int installType, const QString &identifier,
                                     const QString &chosenProgramPath = QString())
    {
        // The old page holds pointers to the settings and the log, so it has to go before they are
        // replaced.
        m_page.reset();
        m_settings = std::make_unique<ZrSettings>(setupType);
        m_settings->setInstallType(installType);
        // An empty log, separate from m_log, so that the page cannot get at the installation's
        // data except through the registry.
        m_runLog = std::make_unique<ZrInstallLog>(QStringLiteral("uninstall"));
        // What the workstation chooser leaves in the install log.
        if (!chosenProgramPath.isEmpty())
            m_runLog->setProgramPath(chosenProgramPath);
        m_page = std::make_unique<UninstallPage>(true, m_settings.get(), m_texts, m_runLog.get(), "Uninstall",
                                                 QString());
        m_page->retranslateUi();
        m_page->identifier = identifier;
        // The page is the context object, so both connections end with it. The counters are not
        // reset here: a test that calls run more than once has to do that or expect the sum.
        QObject::connect(m_settings.get(), &ZrSettings::sNextPage, m_page.get(), [this] { ++m_nextPages; });
        QObject::connect(m_settings.get(), &ZrSettings::abortInstall, m_page.get(), [this] { ++m_aborts; });
        // Created before showPage because the uninstall runs while the page is being shown and may
        // open modal boxes that need an answer.
        ZrTest::ModalDriver driver;
        m_page->showPage();
        // Work that was queued during showPage is handled before the results are read; a handled
        // event may post another one, hence several rounds.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return driver.boxes();
    }

    void screenshot(const QString &name)
    {
        const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Uninstall");
        QDir().mkpath(folder);
        m_page->resize(620, 440);
        m_page->show();
        // Lets the resize and show events take effect before the page is grabbed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_page->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // What every complete uninstall of makeInstallation leaves.
    void expectUninstalled(bool full)
    {
        EXPECT_FALSE(QFileInfo::exists(program()));
        EXPECT_FALSE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry));
        EXPECT_FALSE(keyExists(ZrRegistryStore::ClassesRoot, ".Mod"));
        EXPECT_FALSE(QFileInfo::exists(box("Desktop/Corvella Roradi-1.desktop")));
        EXPECT_FALSE(QFileInfo::exists(box("Start Menu/Programs/Corvella Roradi-1")));
        EXPECT_FALSE(shareExists("CorvellaProgram-1"));
        EXPECT_FALSE(shareExists("CorvellaAppData-1"));
        // The list is compared as a whole, so the database server's service must be gone as well
        // as the two product services.
        EXPECT_EQ(Services::getServiceNames(), QStringList{"OtherProductService"});
        // With full set both folders must be gone, otherwise both must still be there, which is
        // why existence is compared with the negated flag.
        EXPECT_EQ(QFileInfo::exists(appData()), !full);
        EXPECT_EQ(QFileInfo::exists(database()), !full);
        expectOthersKept();
    }

    void expectOthersKept()
    {
        EXPECT_TRUE(QFileInfo::exists(box("opt/Other Product/keep.txt")));
        EXPECT_TRUE(QFileInfo::exists(box("var/corvella/Other")));
        EXPECT_TRUE(keyExists(ZrRegistryStore::ClassesRoot, ".Other"));
        EXPECT_TRUE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + "Other Product"));
        EXPECT_TRUE(shareExists("OtherShare"));
        // A service that no longer exists gives no status and counts as stopped, so this fails for
        // a removed service as well as for a halted one.
        EXPECT_EQ(Services::getServiceStatus("OtherProductService").value_or(Services::Stopped),
                  Services::Running);
    }

    // Nothing of the installation was touched.
    void expectNothingRemoved()
    {
        // Looks at one or two things of each kind the uninstall removes: files, keys, links,
        // shares and services.
        EXPECT_TRUE(QFileInfo::exists(program() + "/CorvellaRoradi"));
        EXPECT_TRUE(QFileInfo::exists(appData() + "/UserData/default/settings.ini"));
        EXPECT_TRUE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry));
        EXPECT_TRUE(keyExists(ZrRegistryStore::ClassesRoot, ".Mod"));
        EXPECT_TRUE(QFileInfo::exists(box("Desktop/Corvella Roradi-1.desktop")));
        EXPECT_TRUE(shareExists("CorvellaProgram-1"));
        EXPECT_EQ(Services::getServiceStatus("CorvellaMailAgent_1").value_or(Services::Stopped),
                  Services::Running);
        expectOthersKept();
    }

    // Needs m_firebird, so it may only be called after makeInstallation(true) and before that
    // object is released.
    bool serverAnswers() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_firebird->port());
        return socket.waitForConnected(2000);
    }

    // The order of the members is part of the design: m_box is built from m_dir and m_root from
    // m_box. Destruction runs backwards, so the page goes before the log and settings it points
    // to, and the temporary folder goes last.
    QTemporaryDir m_dir;
    QString m_box = m_dir.filePath(QStringLiteral("box"));
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    ServicesRemoved m_servicesRemoved;
    QString m_texts[8] = {QString(), QString(), QString(), QStringLiteral("All done")};
    ZrInstallLog m_log{QStringLiteral("install")};
    std::unique_ptr<FirebirdInstallation> m_firebird;
    std::unique_ptr<ZrSettings> m_settings;
    std::unique_ptr<ZrInstallLog> m_runLog;
    std::unique_ptr<UninstallPage> m_page;
    int m_nextPages = 0;
    int m_aborts = 0;
};

} // namespace

TEST_F(ZrDInstallPageTest, FullAndProgramOnlyUninstallRemoveWhatWasInstalledAndNothingElse)
{
    if (!FirebirdInstallation::available())
        GTEST_SKIP() << "no Firebird server";
    // Install type 0 removes everything, type 1 only the program.
    for (const int installType : {0, 1}) {
        SCOPED_TRACE(installType);
        resetBox();
        makeInstallation(true);
        // An ASSERT inside makeInstallation only leaves that function, so the test has to ask for
        // the failure itself before going on.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(serverAnswers());
        const auto keptAppData = snapshot(appData());
        const auto keptDatabase = snapshot(database());

        const auto boxes = run(stUninstall, installType, kEntry);
        // The streamed text is evaluated only when the expectation fails, so first() is not called
        // on an empty list.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.first().text.toStdString();
        EXPECT_EQ(m_nextPages, 1);
        EXPECT_FALSE(m_settings->hasErrors());
        if (installType == 0)
            screenshot("UninstallRun");

        expectUninstalled(installType == 0);
        EXPECT_FALSE(serverAnswers());
        // The folder srv/corvella-db held nothing but Roradi-1 and is empty once that is gone. By
        // contrast var/corvella still contains Other and has to stay, which expectOthersKept
        // checks.
        if (installType == 0) {
            EXPECT_FALSE(QFileInfo::exists(box("srv/corvella-db"))) << "the emptied parent goes too";
            EXPECT_EQ(m_page->uninstallPaths(), QStringList({program(), appData(), database()}));
        } else {
            EXPECT_EQ(snapshot(appData()), keptAppData);
            EXPECT_EQ(snapshot(database()), keptDatabase);
            EXPECT_EQ(m_page->uninstallPaths(), QStringList{program()});
        }

        // Released only now because serverAnswers asks this object for the port.
        m_firebird.reset();
    }
}

TEST_F(ZrDInstallPageTest, AnUnusableIdentifierRemovesNothing)
{
    // Built once for all rows: no row may change it, and expectNothingRemoved confirms that after
    // each of them.
    makeInstallation(false);
    // The two texts tell two failures apart: no identifier could be determined at all, or there is
    // one but it leads to no readable installation. A workstation path ending in a slash has an
    // empty last part and so belongs to the first kind.
    const QString noIdentifier = QStringLiteral("Error getting to uninstall version!");
    const QString unreadable = QStringLiteral("Failed to read the installation information!");
    const struct
    {
        const char *name;
        ZrSetupType setupType;
        // Identifiers with separators would point beside or below the uninstall key. Other Product
        // is a key that does exist, but makeInstallation gave it only a display name and no
        // install log.
        QString identifier;
        QString loggedProgramPath; // what the workstation chooser left in the install log
        QString message;
    } cases[] = {
        {"missing", stUninstall, QString(), QString(), noIdentifier},
        {"unknown", stUninstall, "CorvellaRoradi.org-7", QString(), unreadable},
        {"parent path", stUninstall, "..\\x", QString(), unreadable},
        {"below a key", stUninstall, "a\\b", QString(), unreadable},
        {"slash", stUninstall, kEntry + "/../Other Product", QString(), unreadable},
        {"another product's key", stUninstall, "Other Product", QString(), unreadable},
        {"workstation, path ends with a separator", stWorkstationUninstall, QString(), program() + "/", noIdentifier},
        {"workstation, folder names no installation", stWorkstationUninstall, QString(), box("opt/Other Product"),
         unreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_nextPages = m_aborts = 0;
        // Type 0 is used because it removes the most, so an identifier accepted by mistake would
        // show clearly.
        const auto boxes = run(c.setupType, 0, c.identifier, c.loggedProgramPath);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.first().text, c.message);
        EXPECT_EQ(m_aborts, 1);
        EXPECT_EQ(m_nextPages, 0);
        EXPECT_TRUE(m_page->uninstallPaths().isEmpty());
        expectNothingRemoved();
    }
}

// Link entries are what the entry says; only link files in the desktop and start-menu folders
// and the folders the installer makes may go.
TEST_F(ZrDInstallPageTest, LinkEntriesNeverReachBeyondLinks)
{
    const QString other = box("opt/Other Product");
    writeFile(other + "/keep.txt", "other");
    writeFile(other + "/keep.desktop", "[Desktop Entry]\n");
    const QString linkToOther = box("Desktop/Other.desktop");
    QDir().mkpath(box("Desktop"));
    // A link whose name ends in .desktop but which leads to a foreign folder. The link itself may
    // be removed, its target may not.
    ASSERT_TRUE(QFile::link(other, linkToOther));
    // Makes Desktop/escape/keep.desktop a path that looks like a desktop entry but resolves to the
    // file in the other product's folder.
    ASSERT_TRUE(QFile::link(other, box("Desktop/escape")));
    const struct
    {
        QString path;
        const char *message;
    } refused[] = {
        {QStringLiteral("/"), "The folder '"},
        {QDir::homePath(), "The folder '"},
        {other, "The folder '"},
        {other + "/keep.txt", "The file '"},
        {other + "/keep.desktop", "The file '"},
        {box("Desktop/escape/keep.desktop"), "The file '"}, // in the desktop only by its name
    };
    for (const auto &c : refused)
        m_log.addLink(c.path, QString());
    // These two are not among the refused ones: the link is removed without a warning, and an
    // entry whose file is already gone is passed over silently.
    m_log.addLink(linkToOther, QString());
    m_log.addLink(box("Desktop/gone.desktop"), QString());
    // Called after the addLink calls because it writes m_log to the registry; links added
    // afterwards would not reach the page.
    makeInstallation(false);

    const auto boxes = run(stUninstall, 1, kEntry);
    // One warning for each refused path and none for the others. Warnings do not stop the run, so
    // the next page is still requested once.
    ASSERT_EQ(boxes.size(), int(std::size(refused)));
    QStringList texts;
    for (const auto &seen : boxes) {
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        texts << seen.text;
    }
    // filter finds texts that contain the string, and the closing quote after the path keeps the
    // entry for "/" from matching longer paths. A size of 1 asks for exactly one box per path.
    for (const auto &c : refused)
        EXPECT_EQ(texts.filter(c.message + c.path + "' is not removed").size(), 1) << c.path.toStdString();
    EXPECT_EQ(m_nextPages, 1);
    // isSymLink looks at the link itself, whereas exists would follow it to its target.
    EXPECT_FALSE(QFileInfo(linkToOther).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(other + "/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(other + "/keep.desktop"));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath()));
    expectUninstalled(false);
}

// An entry that names system folders as the installation and a system file as its link, as
// only someone who could write the machine's store could leave it. The child works on an
// overlay of /etc in a mount namespace of its own, so nothing it removes reaches the machine.
TEST_F(ZrDInstallPageTest, ACraftedEntryLeavesTheSystemFoldersAlone)
{
    // The trial run of unshare shows whether a mount namespace can be made. execute returns a
    // negative value if the program cannot be started, so a missing unshare skips the test too.
    if (::geteuid() != 0 || QProcess::execute("unshare", {"--mount", "true"}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    const QByteArray passwd = ZrProcessTest::readFile("/etc/passwd");
    ASSERT_FALSE(passwd.isEmpty());
    // The overlay keeps changes in upper and needs an empty work folder on the same file system,
    // so both lie in the temporary folder.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("overlay/upper")));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("overlay/work")));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZR_UNINSTALL_ETC_OVERLAY", m_dir.filePath("overlay"));
    // The link target names the mount namespace of this process; the child compares it with its
    // own to prove that it really runs in another one.
    environment.insert("ZR_UNINSTALL_PARENT_NAMESPACE", QFile::symLinkTarget("/proc/self/ns/mnt"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's mounts from spreading back to the parent. The link
    // /proc/self/exe is resolved here because inside the started process it would name unshare
    // instead of this program.
    child.start("unshare", {"--mount", "--propagation", "private", QFile::symLinkTarget("/proc/self/exe"),
                            "--gtest_filter=ZrDInstallPageTest.CraftedEntryChild"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child also exits with 0, so the output has to show that one test actually passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_EQ(ZrProcessTest::readFile("/etc/passwd"), passwd);
}

// The child of the test above; skipped when run on its own.
TEST_F(ZrDInstallPageTest, CraftedEntryChild)
{
    const QByteArray overlay = qgetenv("ZR_UNINSTALL_ETC_OVERLAY");
    if (overlay.isEmpty())
        GTEST_SKIP() << "run by ACraftedEntryLeavesTheSystemFoldersAlone";
    // Never on the machine's own mount table.
    const QString parentNamespace = qEnvironmentVariable("ZR_UNINSTALL_PARENT_NAMESPACE");
    ASSERT_FALSE(parentNamespace.isEmpty());
    // Equal names would mean that the mount below covers /etc for the whole machine, so the test
    // ends here before anything is mounted.
    ASSERT_NE(QFile::symLinkTarget("/proc/self/ns/mnt"), parentNamespace);
    const QByteArray options = "lowerdir=/etc,upperdir=" + overlay + "/upper,workdir=" + overlay + "/work";
    // Reads now come from the real /etc as the lower layer, while changes and deletions end up in
    // the upper folder.
    ASSERT_EQ(::mount("overlay", "/etc", "overlay", 0, options.constData()), 0) << std::strerror(errno);
    struct statfs mounted {};
    ASSERT_EQ(::statfs("/etc", &mounted), 0);
    // Checks that /etc really is the overlay now; the uninstall must not start on anything else.
    ASSERT_EQ(mounted.f_type, OVERLAYFS_SUPER_MAGIC);

    const QByteArray passwd = ZrProcessTest::readFile("/etc/passwd");
    ASSERT_FALSE(passwd.isEmpty());
    ASSERT_TRUE(QFileInfo("/etc/ssl").isDir());
    m_log.setSetupType(stInstall);
    m_log.setApplicationName("Corvella Roradi-1");
    // Program and database folder are both /etc, so the three paths name only two different
    // folders. With the two links this makes the four warnings expected below.
    m_log.setProgramPath("/etc");
    m_log.setAppDataPath("/etc/ssl");
    m_log.setDatabasePath("/etc");
    m_log.addLink("/etc/passwd", QString());
    m_log.addLink("/etc/ssl", QString());
    m_log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstall + kEntry);
    ASSERT_TRUE(ZrInstallLogRegistryWriter().write(kEntry, m_log));

    const auto boxes = run(stUninstall, 0, kEntry);
    // Two link entries and the two folders, each refused with a warning.
    EXPECT_EQ(boxes.size(), 4);
    for (const auto &seen : boxes)
        EXPECT_EQ(seen.icon, QMessageBox::Warning) << seen.text.toStdString();
    EXPECT_EQ(m_nextPages, 1);
    EXPECT_EQ(ZrProcessTest::readFile("/etc/passwd"), passwd);
    EXPECT_TRUE(QFileInfo("/etc/ssl").isDir());
    // Refused folders do not keep the entry alive: the run ends normally and removes its key.
    EXPECT_FALSE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry));
}

TEST_F(ZrDInstallPageTest, AShareAlreadyGoneDoesNotStopTheUninstall)
{
    makeInstallation(false);
    // Removed after the log was written, so the entry still names a share that the table no longer
    // has.
    ASSERT_EQ(ZrShareTable::remove("CorvellaAppData-1"), 0u);
    const auto boxes = run(stUninstall, 0, kEntry);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(m_nextPages, 1);
    expectUninstalled(true);
}

// The uninstall of a workstation removes files, links and keys and leaves services alone.
TEST_F(ZrDInstallPageTest, WorkstationUninstallRunsThreeSteps)
{
    // The folder carries the entry's name because no identifier is passed to run below; the page
    // has to take it from this path.
    const QString workstation = box("opt/" + kEntry);
    writeFile(workstation + "/CorvellaRoradi", "program");
    writeFile(box("Desktop/Corvella Roradi-1.desktop"), "[Desktop Entry]\n");
    writeStandIn(box("opt/Other Product/daemon"));
    // The service and the share bear the names a full installation would use but belong to the
    // other product's folder, so a workstation uninstall that went by such names would be noticed.
    ASSERT_TRUE(Services::installService("CorvellaMailAgent_1", "mail", Services::AutoStart, {}, QString(), QString(),
                                         "\"" + box("opt/Other Product/daemon") + "\"", QString()));
    ASSERT_TRUE(Services::startService("CorvellaMailAgent_1"));
    ZrShareInfo share;
    share.name = "CorvellaProgram-1";
    share.path = box("opt/Other Product");
    ASSERT_EQ(ZrShareTable::add(share), 0u);

    m_log.setSetupType(stWorkstationsInstall);
    m_log.setApplicationName("Corvella Roradi-1");
    m_log.setProgramPath(workstation);
    m_log.setServerShare("//server/CorvellaProgram");
    m_log.addLink(box("Desktop/Corvella Roradi-1.desktop"), workstation + "/CorvellaRoradi");
    m_log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, kUninstall + kEntry);
    ASSERT_TRUE(ZrInstallLogRegistryWriter().write(kEntry, m_log));

    // Created before the run so that the lines the page logs about its steps are captured.
    ZrProcessTest::LogCapture capture("ZrDInstallPage.cpp");
    const auto boxes = run(stWorkstationUninstall, 0, QString(), workstation);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(m_nextPages, 1);
    EXPECT_FALSE(QFileInfo::exists(workstation));
    EXPECT_TRUE(QFileInfo::exists(box("opt"))) << "no parent clean-up on a workstation";
    EXPECT_FALSE(QFileInfo::exists(box("Desktop/Corvella Roradi-1.desktop")));
    EXPECT_FALSE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry));
    EXPECT_TRUE(shareExists("CorvellaProgram-1"));
    EXPECT_EQ(Services::getServiceStatus("CorvellaMailAgent_1").value_or(Services::Stopped),
              Services::Running);
    const QStringList lines = capture.lines();
    const QStringList called = lines.filter("calling function ");
    QStringList steps;
    for (const QString &line : called) {
        // The prefix "calling function " is 17 characters long; a line such as "calling function
        // removeFiles()" is cut to "removeFiles" by dropping the prefix and all from the first
        // parenthesis on.
        const QString name = line.mid(17).section('(', 0, 0);
        // Other logged calls are ignored; only these eight steps are compared, so a full
        // uninstall's steps would show up here if they ran on a workstation.
        if (QStringList{"ZrBaseProcessPage::stopServices", "unregisterServices", "unregisterTxTextControl",
                        "deinstallFirebird", "removeFiles", "removeRegistryEntries", "removeShares",
                        "removeEmptyParentDirectory"}
                .contains(name))
            steps << name;
    }
    // The order counts as well: the registry entries go last, because the uninstall entry is one
    // of them.
    EXPECT_EQ(steps, QStringList({"unregisterTxTextControl", "removeFiles", "removeRegistryEntries"}));
}

// The uninstall ended by a hook after step k (a process of its own, killed where it stands)
// and run again ends as one uninterrupted run.
TEST_F(ZrDInstallPageTest, AnUninstallStoppedAfterAnyStepCompletesWhenRunAgain)
{
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        resetBox();
        makeInstallation(false);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child works on this test's sandbox and not on one of its own, so the state it leaves
        // behind is what the second run finds.
        environment.insert("ZR_UNINSTALL_CHILD_BOX", m_box);
        environment.insert("ZR_UNINSTALL_STOP_AFTER", QString::number(k));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ZrDInstallPageTest.ChildUninstallStopsAfterAStep"});
        ASSERT_TRUE(child.waitForFinished(120000));
        // 42 comes from the hook. A child that was skipped exits with 0, and one that ran past the
        // chosen step ends with 1.
        ASSERT_EQ(child.exitCode(), 42) << child.readAllStandardOutput().toStdString()
                                        << child.readAllStandardError().toStdString();
        EXPECT_TRUE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry)) << "the entry goes last";

        // The second run happens in this process without a hook, and must cope quietly with things
        // the child already removed.
        const auto boxes = run(stUninstall, 0, kEntry);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.first().text.toStdString();
        EXPECT_EQ(m_nextPages, 1);
        expectUninstalled(true);
        m_nextPages = 0;
    }
}

// The child of the test above; skipped when run on its own.
TEST_F(ZrDInstallPageTest, ChildUninstallStopsAfterAStep)
{
    const QByteArray childBox = qgetenv("ZR_UNINSTALL_CHILD_BOX");
    if (childBox.isEmpty())
        GTEST_SKIP() << "run by AnUninstallStoppedAfterAnyStepCompletesWhenRunAgain";
    m_box = QFile::decodeName(childBox);
    // The fixture has already pointed the variable to its own folder, so it is set again together
    // with m_box, before the page is created.
    qputenv("ZR_PLATFORM_ROOT", childBox);
    const int stopAfter = qEnvironmentVariableIntValue("ZR_UNINSTALL_STOP_AFTER");
    ZrHookPoints::set(ZrHookPoints::UninstallStepDone, [stopAfter](const QString &, qint64 step) {
        if (step == stopAfter) {
            // _exit does not flush the stdio buffers, so this is needed for the parent to see the
            // child's output.
            fflush(nullptr);
            // Ends the process without running destructors. The fixture therefore clears nothing
            // away, and the sandbox stays as the step left it, as after a kill.
            _exit(42);
        }
    });
    run(stUninstall, 0, kEntry);
    // Reached only if the hook did not end the process; the code differs from 42, so the parent
    // notices.
    _exit(1);
}

TEST_F(ZrDInstallPageTest, AFailingStepIsAnErrorAndKeepsTheEntry)
{
    makeInstallation(false);
    // The hook is called after each step, and the exception thrown after the second one plays the
    // part of a failing step. The scoped object limits the hook to this test.
    const ZrHookPoints::ScopedHook hook(ZrHookPoints::UninstallStepDone, [](const QString &, qint64 step) {
        if (step == 2)
            throw std::runtime_error("the disk went away");
    });
    const auto boxes = run(stUninstall, 0, kEntry);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.first().text, "the disk went away");
    EXPECT_TRUE(m_settings->hasErrors());
    EXPECT_EQ(m_nextPages, 0);
    // The run stopped before the files were removed, and with the entry still in place the
    // uninstall can be started again.
    EXPECT_TRUE(QFileInfo::exists(program() + "/CorvellaRoradi"));
    EXPECT_TRUE(keyExists(ZrRegistryStore::LocalMachine, kUninstall + kEntry));
}

// The server tool is run as a program with its arguments, and only where it can be the tool.
TEST_F(ZrDInstallPageTest, TheServerToolRunsOnlyFromAnAbsoluteFirebirdFolder)
{
    // A shell script takes the place of the server tool. It appends the value of FIREBIRD and then
    // each argument in brackets, so an instance name with quotes shows as one argument, [Corvella
    // "Roradi"-1]. It exits with 3 to give the log a recognisable return code.
    const QString folder = box("fb");
    const QString calls = box("calls.txt");
    writeFile(folder + "/instsvc",
              QStringLiteral("#!/bin/sh\n{ echo \"FIREBIRD=${FIREBIRD-unset}\"; for a in \"$@\"; do echo \"[$a]\"; done; }"
                             " >> '%1'\nexit 3\n")
                  .arg(calls)
                  .toLocal8Bit());
    QFile::setPermissions(folder + "/instsvc", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(box("rel"));
    const struct
    {
        const char *name;
        QString firebirdPath;
        QString instance;
        bool runs;
    } cases[] = {
        {"tool and instance", folder, "Corvella \"Roradi\"-1", true},
        {"empty folder", QString(), "CorvellaRoradi", false},
        {"relative folder", "fb", "CorvellaRoradi", false},
        {"no tool in the folder", box("rel"), "CorvellaRoradi", false},
        {"empty instance", folder, QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The script appends to the file, so calls of an earlier row have to be cleared first.
        QFile::remove(calls);
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(m_box); // "fb" relative to here would name the tool
        // Set on purpose: the script prints "unset" only if the variable is absent, which shows
        // that the page takes it out of the tool's environment.
        ZrTest::ScopedEnvironment firebird{"FIREBIRD", "/somewhere"};
        m_settings = std::make_unique<ZrSettings>(stUninstall);
        m_settings->setFirebirdPath(c.firebirdPath);
        m_settings->setFirebirdInstanceName(c.instance, 0, false);
        m_settings->setProgramPath(box("opt/Corvella Roradi-1"));
        UninstallPage page(true, m_settings.get(), m_texts, &m_log, "Uninstall", QString());
        ZrProcessTest::LogCapture capture("ZrDInstallPage.cpp");
        // Called directly and without showPage, so the folder and instance come from the settings
        // above and not from a registry entry.
        page.deinstallFirebird();
        QDir::setCurrent(previousDir);
        // Two calls are expected, first stop and then r, each with -n and the instance. The second
        // one is made although the first returned 3.
        const QByteArray expected = "FIREBIRD=unset\n[stop]\n[-n]\n[" + c.instance.toUtf8() + "]\nFIREBIRD=unset\n[r]\n[-n]\n["
                                    + c.instance.toUtf8() + "]\n";
        QFile file(calls);
        // If the tool did not run there is no file, and the empty result is what those rows
        // expect.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), c.runs ? expected : QByteArray());
        const QStringList lines = capture.lines();
        // Both calls leave a line of their own in the log, so each row has either two return codes
        // or two notes that the tool was not run.
        EXPECT_EQ(lines.filter("return code from process: 3").size(), c.runs ? 2 : 0);
        EXPECT_EQ(lines.filter("server tool not run").size(), c.runs ? 0 : 2);
    }
}
