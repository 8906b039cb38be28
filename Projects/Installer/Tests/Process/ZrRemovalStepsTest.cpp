/*
 * Runs the page's removal steps on folder trees, recorded registry keys and text control
 * components. A test places what a step may take next to what it must leave, and checks both
 * afterwards. Some outcomes show up as message boxes or dialogs, handled by ModalDriver, others as
 * logged lines, gathered by LogCapture, so these objects have to exist before the step runs. As in
 * the tests of the step functions, files that cannot be deleted need a read-only mount, so that
 * case runs in a child process started by the last test.
 */
#include "ZrProcessPageFixture.h"
#include "ZrProcessTestSupport.h"

#include "ZrProcessesDialog.h"
#include "ZrRegistry.h"
#include "ZrSystemHelpers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>

#include <sys/mount.h>
#include <unistd.h>

using ZrProcessTest::LogCapture;
using ZrProcessTest::ProcessPageTest;
using ZrProcessTest::writeFile;

TEST_F(ProcessPageTest, RefusedFoldersStayWithAWarning)
{
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Bin")));
    writeFile(program + QStringLiteral("/Bin/prog"), "x");
    const QString other = box(QStringLiteral("opt/Other Product"));
    ASSERT_TRUE(QDir().mkpath(other));
    writeFile(other + QStringLiteral("/keep"), "x");
    // This setting makes the program folder part of the installation. The other product lies right
    // beside it and is not covered.
    m_settings->setProgramPath(program);
    ZrTest::ModalDriver driver;
    // A shared folder, the sandbox root, an empty path, a relative path and a folder of another
    // product: five refusals, so five warnings are counted below.
    for (const QString &path : {box(QStringLiteral("opt")), box(), QString(), QStringLiteral("relative"), other}) {
        m_page->removeDirTree(path);
        // Lets calls queued by one removal run before the next begins.
        settle();
    }
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/Bin/prog")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/keep"))) << "not a folder of the installation";
    ASSERT_EQ(driver.boxes().size(), 5);
    for (const ZrTest::SeenBox &seen : driver.boxes())
        EXPECT_EQ(seen.icon, QMessageBox::Warning) << seen.text.toStdString();
    // A refusal warns the user but does not mark the whole run as failed.
    EXPECT_FALSE(m_settings->hasErrors());

    // The same page still removes the folder that belongs to the installation, so the refusals
    // before it did not block later work.
    m_page->removeDirTree(program);
    EXPECT_FALSE(QFileInfo::exists(program));
    EXPECT_TRUE(m_page->detailText().toPlainText().endsWith(QStringLiteral("Uninstall: '%1'...").arg(program)));
}

TEST_F(ProcessPageTest, RecordedRegistryKeysAreRemoved)
{
    const auto hklm = ZrIRegistry::HKEY_LOCAL_MACHINE;
    const QString uninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    // The uninstall entry of the running installation, handed to the step as the one to keep. The
    // log below spells it in lower case, so it has to be recognised without regard to case.
    const QString own = QStringLiteral("HKEY_LOCAL_MACHINE\\") + uninstall + QStringLiteral("Corvella Roradi");
    const struct
    {
        const char *key; // below HKEY_LOCAL_MACHINE
        // What the log holds, which may differ from the key that is checked.
        // HKEY_CLASSES_ROOT\\.Mod stands for Software\\Classes\\.Mod of the machine. Where the
        // entry names a parent, the key lies below it and shows that the parent was not taken.
        const char *entry;
        bool removed;
    } cases[] = {
        {"Software\\Classes\\erp", "HKEY_LOCAL_MACHINE\\Software\\Classes\\erp", true},
        {"Software\\Classes\\.Mod", "HKEY_CLASSES_ROOT\\.Mod", true},
        {"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\CorvellaMailAgent",
         "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\CorvellaMailAgent", true},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvella Roradi",
         "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion\\uninstall\\corvella roradi", false},
        {"Software\\Classes\\zrofile", "Software\\Classes\\zrofile", false},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
         "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false},
        {"Software\\Corvella\\Corvella Roradi", "HKEY_LOCAL_MACHINE\\Software\\Corvella", false},
        {"Software\\Classes\\CLSID\\{x}", "HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{x}", false},
    };
    for (const auto &c : cases) {
        // The value is written to a subkey, so a key that is to go has a child and must be removed
        // together with it.
        ASSERT_TRUE(ZrRegistry::writeString(QString::fromLatin1(c.key) + QStringLiteral("\\shell"), QStringLiteral("v"),
                                            QStringLiteral("1"), hklm, ZrIRegistry::KEY_WRITE));
        m_log->addRegistryKey(QString::fromLatin1(c.entry));
    }
    LogCapture log("ZrBaseProcessPage.cpp");
    m_page->removeRegistryEntries(*m_log, own);
    for (const auto &c : cases)
        EXPECT_EQ(RegistryKeyExists(hklm, QString::fromLatin1(c.key), ZrIRegistry::KEY_READ), !c.removed) << c.key;
    // The step works from the list without changing it; the entries stay recorded even after their
    // keys are gone.
    EXPECT_EQ(m_log->registryKeys().size(), int(std::size(cases)));
    // Of the eight entries, the installation's own is passed over before the removal function is
    // called, which leaves 7 calls. Three of those remove a key, and 7 - 3 = 4 are skipped because
    // of their shape.
    EXPECT_EQ(log.lines().filter(QStringLiteral("registry entry skipped")).size(), 4) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines().filter(QStringLiteral("calling function removeRegistryEntry")).size(), 7);
}

TEST_F(ProcessPageTest, TextControlsAreUnregisteredByAbsolutePath)
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "no C compiler for the stand-in components";
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    const struct
    {
        const char *component;
        // The value the component returns: 0 is success, 1 is logged as still in use by other
        // processes, and other values such as -5 are logged as unknown with their number.
        int status;
        const char *logged;
    } cases[] = {
        {"tx4ole13.ocx", 0, "unregistered text control \"tx4ole13.ocx\""},
        {"TextControl/tx4ole27.ocx", 1,
         "unregistered text control \"TextControl/tx4ole27.ocx\", but other processes are still using it!"},
        {"TextControlLegacy/tx4ole13.ocx", -5,
         "unregistered text control \"TextControlLegacy/tx4ole13.ocx\", with unknown error code: -5"},
    };
    const QString source = m_dir.filePath(QStringLiteral("component.c"));
    for (const auto &c : cases) {
        const QString target = program + QLatin1Char('/') + QLatin1String(c.component);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        // Builds a real shared library whose DllUnregisterServer returns the wanted status, so
        // that loading and calling are tested too. The source file is overwritten for each case.
        writeFile(source, QByteArray("int DllUnregisterServer(void) { return ") + QByteArray::number(c.status) + "; }\n");
        ASSERT_EQ(QProcess::execute(compiler, {QStringLiteral("-shared"), QStringLiteral("-fPIC"), QStringLiteral("-o"),
                                               target, source}),
                  0);
    }
    // The current folder belongs to the whole process, so the step must leave it as it was. This
    // is checked after success, after finding no component and after the exception.
    const QString before = QDir::currentPath();
    {
        LogCapture log("ZrBaseProcessPage.cpp");
        m_page->unregisterTxTextControl(program);
        // Picks the opening line for the path and the result line of each component from the log:
        // 1 + 3 = 4. The results must come in the order of the table.
        QStringList lines = log.lines().filter(QRegularExpression(QStringLiteral("^unregister(ed)? text control(s for| \")")));
        ASSERT_EQ(lines.size(), 4) << log.lines().join('\n').toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("unregister text controls for path \"%1\"").arg(program));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i + 1], QLatin1String(cases[i].logged));
        // Two lines for each of the three components.
        EXPECT_EQ(log.lines().filter(QStringLiteral("dllUnregisterServer")).size(), 6);
    }
    EXPECT_EQ(QDir::currentPath(), before);

    // Without the components only the first line; a missing folder throws.
    const QString empty = box(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    {
        LogCapture log("ZrBaseProcessPage.cpp");
        m_page->unregisterTxTextControl(empty);
        EXPECT_EQ(log.lines().filter(QRegularExpression(QStringLiteral("^unregister(ed)? text control(s for| \")"))).size(), 1);
    }
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_THROW(m_page->unregisterTxTextControl(box(QStringLiteral("missing"))), std::filesystem::filesystem_error);
    EXPECT_EQ(QDir::currentPath(), before);
}

// Runs in a child of its own mount namespace (see ReadOnlyTreeIsLeftAfterIgnore): the user
// answers Ignore for each file of a tree that can lose nothing.
TEST_F(ProcessPageTest, ReadOnlyMountPageChild)
{
    // The mount point comes from the parent's temporary folder. This process has a sandbox of its
    // own in its own m_dir, which stays writable; only the tree to be removed lies on the
    // read-only mount.
    const QByteArray base = qgetenv("ZR_TEST_READONLY_PAGE_MOUNT");
    if (base.isEmpty())
        GTEST_SKIP() << "runs as the child of ReadOnlyTreeIsLeftAfterIgnore";
    ASSERT_EQ(::mount("none", base.constData(), "tmpfs", 0, "size=1m"), 0);
    const QString tree = QFile::decodeName(base) + QStringLiteral("/Corvella Roradi");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/Bin")));
    writeFile(tree + QStringLiteral("/Bin/a"), "1");
    writeFile(tree + QStringLiteral("/b"), "2");
    ASSERT_EQ(::mount("none", base.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    // Clicks Ignore in a ZrProcessesDialog. For another widget it reports false and clicks
    // nothing, so an unexpected window is not taken for the question about a file.
    const auto ignore = [](QWidget *widget) {
        auto *dialog = qobject_cast<ZrProcessesDialog *>(widget);
        if (!dialog)
            return false;
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ignore)->click();
        return true;
    };
    // One answer for each of the two files, Bin/a and b. A third question would find no step
    // waiting, and a missing one would leave a step undone.
    ZrTest::ModalDriver driver({ignore, ignore});
    LogCapture log("ZrProcessStepTools.cpp");
    m_settings->setProgramPath(tree);
    // Without the small budget and the pause of one millisecond, the step would use its own
    // defaults for the attempts on the folders.
    m_page->removeDirTree(tree, 3, std::chrono::milliseconds(1));
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_FALSE(driver.timedOut());
    // The tree is the recorded program folder, so no refusal may appear, and files left behind on
    // the user's word bring no extra message.
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("/Bin/a")));
    // One line for each file, then a single summary for the tree.
    EXPECT_EQ(log.lines().filter(QStringLiteral("file left:")).size(), 2);
    EXPECT_EQ(log.lines().filter(QStringLiteral("left below")).size(), 1);
    ::umount(base.constData());
}

TEST_F(ProcessPageTest, ReadOnlyTreeIsLeftAfterIgnore)
{
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_TEST_READONLY_PAGE_MOUNT"), m_dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                            QStringLiteral("private"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                            QStringLiteral("--gtest_filter=ProcessPageTest.ReadOnlyMountPageChild")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 would also come from a skipped test, so the line with one passed test is
    // required as well.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
