// The workstation road through the wizard, headless, on a server share made from the sample
// setup package's Program archive (CTest fixture SetupPackage), into a sandbox of its own.
#include "ZrWorkstationTestSupport.h"

#include "ZrInstallLogRegistryReader.h"
#include "ZrInstaller.h"
#include "ZrPlaceholderPage.h"
#include "ZrSetupTestSupport.h"
#include "ZrWizardWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace ZrWorkstationTest;

namespace {

const QString s_package = QString::fromUtf8(ZR_SETUP_PACKAGE_DIR);

// Stands in for the choose-installation page when an existing workstation is updated: on Next
// it stores what that page takes over from the installation and reads its install log.
class ChooseExistingPage : public ZrPlaceholderPage
{
public:
    ChooseExistingPage(Setup::ZrSettings *settings, ZrInstallLog *log, QWidget *parent, QString keyName,
                       QString programPath, QString localPath)
        : ZrPlaceholderPage(true, settings, ZrSetupTest::wizardTexts(), log, QString(), QString(), parent)
        , m_keyName(std::move(keyName))
        , m_programPath(std::move(programPath))
        , m_localPath(std::move(localPath))
    {
    }

    bool saveSettings() override
    {
        const QString share = m_settings->serverShare();
        m_settings->setUpdateExistingWorkstation(true);
        m_settings->setSetupType(stWorkstationUpdate);
        m_settings->setServerShare(share);
        m_settings->setWorkstationLocalPath(m_localPath);
        m_settings->setProgramPath(m_programPath);
        m_settings->setSuffix(0);
        ZrInstallLogRegistryReader reader;
        return reader.read(m_keyName, *m_installLog);
    }

private:
    QString m_keyName;
    QString m_programPath;
    QString m_localPath;
};

class ZrWorkstationRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(QFile::exists(s_package + "/Setup.dat")) << "run the test through ctest (fixture SetupPackage)";
        ASSERT_TRUE(m_dir.isValid());
        // The share: the Program archive as the server installed it, with the server's
        // configuration files and a folder named like a server folder deeper down.
        setSetupDataFolderForTests(s_package);
        ZrTarFileExtractor extractor(ZrSetupTest::wizardTexts());
        ASSERT_FALSE(extractor.open());
        ASSERT_TRUE(QDir().mkpath(m_share));
        ASSERT_EQ(extractor.extract(QStringLiteral("Program"), m_share), ZrFileExtractor::ecNoError);
        SyncTest::writeFile(path(m_share + "/Workstation.ini"), "[Paths]\nMainDB=server:/srv/Data/Data1.fdb\n");
        SyncTest::writeFile(path(m_share + "/CorvellaRoradi.ini"), "[Firebird]\nUserName=SYSDBA\n");
        SyncTest::writeFile(path(m_share + "/Help/Updates/news.txt"), "news");
        ASSERT_TRUE(QFile::exists(m_share + "/Updates"));
        ASSERT_TRUE(QFile::exists(m_share + "/libZrCore.so"));
        // The machine's desktop and start menu exist before any installation.
        ASSERT_TRUE(QDir().mkpath(box(QStringLiteral("Desktop"))));
        ASSERT_TRUE(QDir().mkpath(box(QStringLiteral("Start Menu/Programs"))));
    }
    void TearDown() override
    {
        setSetupDataFolderForTests(QString());
        ZrInstaller::setPageFactoryForTests({});
    }

    // Walks the workstation flow to its finish page; the page ids visited.
    QList<int> walk(const QString &flow)
    {
        const QString folder = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/") + flow;
        ZrTest::ModalDriver driver;
        ZrInstaller installer(stWorkstationsInstall);
        EXPECT_TRUE(installer.init());
        installer.settings().setServerShare(m_share);
        installer.settings().setFilesDatabaseFile(QStringLiteral("server:/srv/Data/Files.fdb"));
        installer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&installer));
        const QList<int> visited = ZrWizardTest::WizardWalk(installer, folder).run({}, 20);
        m_messages.clear();
        // Errors and warnings; the finish page's note on virus scanners is neither.
        for (const ZrTest::SeenBox &seen : driver.boxes()) {
            if (seen.icon == QMessageBox::Critical || seen.icon == QMessageBox::Warning)
                m_messages << seen.text;
        }
        EXPECT_FALSE(installer.settings().hasErrors());
        EXPECT_FALSE(driver.timedOut());
        installer.close();
        return visited;
    }

    QString box(const QString &relative) const { return m_box + '/' + relative; }

    // The share less what a workstation never copies, beside it.
    QString expectedCopy()
    {
        const QString expected = m_dir.filePath(QStringLiteral("expected"));
        QDir(expected).removeRecursively();
        EXPECT_TRUE(runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), m_share, expected}));
        // The server's own folders and programs stay on the server.
        for (const char *name : {"Firebird_3_0", "Updates", "Import", "Backend", "uninstall", "WorkstationSetup",
                                 "CorvellaFindEngineServer", "CorvellaMailAgent", "CorvellaTextControlServer"}) {
            const QString entry = expected + '/' + QLatin1String(name);
            if (QFileInfo(entry).isDir())
                QDir(entry).removeRecursively();
            else
                QFile::remove(entry);
        }
        return expected;
    }

    QTemporaryDir m_dir;
    QString m_share = m_dir.filePath(QStringLiteral("share"));
    QString m_box = m_dir.filePath(QStringLiteral("workstation"));
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    QStringList m_messages;
};

} // namespace

TEST_F(ZrWorkstationRoadTest, InstallsAWorkstationAndAnUpdateFollowsTheShare)
{
    // The choose-installation and share pages may skip themselves; the run page never.
    const QList<int> visited = walk(QStringLiteral("workstation-road"));
    EXPECT_EQ(visited.mid(0, 2), QList<int>({1, 2}));
    EXPECT_EQ(visited.mid(visited.size() - 2), QList<int>({33, 12}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('|').toStdString();

    const QString local = box(QStringLiteral("Documents/Corvella Roradi"));
    const QString program = local + QStringLiteral("/Program");
    const QString workstation = box(QStringLiteral("opt/Corvella Roradi"));
    QByteArray differences;
    EXPECT_TRUE(runProgram(QStringLiteral("diff"), {QStringLiteral("-r"), QStringLiteral("--no-dereference"), expectedCopy(), program},
                           &differences))
        << differences.toStdString();
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/Updates")));
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/Help/Updates/news.txt")));

    // The uninstall entry, the file types and protocols, and the links.
    const QString key = QStringLiteral("Corvella Roradi");
    EXPECT_EQ(uninstallValue(key, L"UninstallString"),
              QStringLiteral("\"%1/WorkstationUninstall\" /GUID=\"%2\"").arg(workstation, key));
    EXPECT_EQ(uninstallValue(key, L"WorkstationLocalPath"), local);
    EXPECT_EQ(uninstallValue(key, L"ServerShare"), m_share);
    ZrInstallLog log(QStringLiteral("read"));
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(key, log));
    for (const char *entry : {"HKEY_CLASSES_ROOT\\.Ruv", "HKEY_CLASSES_ROOT\\CV.Document",
                              "HKEY_LOCAL_MACHINE\\Software\\Classes\\erp", "HKEY_LOCAL_MACHINE\\Software\\Classes\\zrofile"})
        EXPECT_TRUE(log.registryKeys().contains(QLatin1String(entry))) << entry;
    ZrRegistryKey command(ZrRegistryStore::LocalMachine, L"SOFTWARE\\Classes\\erp\\shell\\open\\command",
                          ZrRegistryStore::KeyRead);
    const ZrRegistryValue *open = command.value(L"");
    ASSERT_TRUE(open && std::holds_alternative<std::wstring>(*open));
    EXPECT_EQ(QString::fromStdWString(std::get<std::wstring>(*open)),
              QStringLiteral("\"%1/CorvellaRoradi\" /URL=\"%2\"").arg(program, QStringLiteral("%1")));
    int desktopFiles = 0;
    for (const QString &link : log.links()) {
        if (link.endsWith(QLatin1String(".desktop"))) {
            ++desktopFiles;
            EXPECT_TRUE(QFileInfo(link).isFile()) << link.toStdString();
        }
    }
    EXPECT_GE(desktopFiles, 2);
    EXPECT_TRUE(log.links().contains(local));
    EXPECT_TRUE(runProgram(QStringLiteral("cmp"),
                           {QCoreApplication::applicationFilePath(), workstation + QStringLiteral("/WorkstationUninstall")}));
    EXPECT_TRUE(QFileInfo(workstation + QStringLiteral("/WorkstationUninstall")).isExecutable());

    // An update after one share file changed brings the copy level with the share again.
    SyncTest::writeFile(path(m_share + "/Workstation.ini"), "[Paths]\nMainDB=server:/srv/Data/Data2.fdb\n");
    ZrInstaller::setPageFactoryForTests([&](int pageId, bool, Setup::ZrSettings *settings, const QString *,
                                            ZrInstallLog *installLog, QWidget *parent) -> ZrBasePage * {
        if (pageId != 30)
            return nullptr;
        return new ChooseExistingPage(settings, installLog, parent, key, workstation, local);
    });
    const QList<int> update = walk(QStringLiteral("workstation-road-update"));
    EXPECT_EQ(update.mid(0, 3), QList<int>({1, 2, 30}));
    EXPECT_EQ(update.mid(update.size() - 2), QList<int>({33, 12}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('|').toStdString();
    EXPECT_TRUE(runProgram(QStringLiteral("diff"), {QStringLiteral("-r"), QStringLiteral("--no-dereference"), expectedCopy(), program},
                           &differences))
        << differences.toStdString();
    EXPECT_EQ(uninstallValue(key, L"DisplayName"), key);
    EXPECT_FALSE(uninstallValue(QStringLiteral("Corvella Roradi-1"), L"DisplayName"));
}
