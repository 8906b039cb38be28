/*
 * Tests the free functions beneath the page's steps: building a command line, editing a
 * configuration text, judging recorded registry keys and paths before removal, and deleting files
 * and trees. The rules for text and paths are tables of input and expected answer. The two refusal
 * functions return a reason, or an empty string if removal may go on, and the tests compare just
 * that difference. Deleting is tried on real files in a temporary folder. Deletion that fails
 * needs a read-only mount, so the last test starts this program again in a private mount
 * namespace, where ReadOnlyMountChild does its work.
 */
#include "ZrProcessStepTools.h"

#include "ZrProcessTestSupport.h"

#include <ZrTestSupport.h>
#include <ZrWindowsCommandLine.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZrProcessStepTools;

TEST(ZrProcessStepTools, CommandLineSplitsBackIntoItsArguments)
{
    // The fourth list gathers what Windows quoting makes hard: an empty argument, which vanishes
    // unless quoted, quotes inside an argument, and backslashes at the end, which would escape a
    // closing quote if they were not doubled.
    const QList<QStringList> cases = {
        {QStringLiteral("/opt/Corvella Roradi/CorvellaMailAgent")},
        {QStringLiteral("/opt/a b/CorvellaFindEngineServer"), QStringLiteral("/P=/opt/a b/Workstation.ini")},
        {QStringLiteral("/opt/x/CorvellaBackend"), QStringLiteral("--config"), QStringLiteral("/opt/x/Workstation.ini"),
         QStringLiteral("--Logging:EventLog:SourceName"), QStringLiteral("Corvella Backend-2")},
        {QStringLiteral("p"), QString(), QStringLiteral("a\"b"), QStringLiteral("tail\\"), QStringLiteral("two \\\\"),
         QStringLiteral("\\\"quoted\\\""), QStringLiteral("tab\there"), QStringLiteral("C:\\dir\\")},
        {QStringLiteral("/opt/with\\backslash/prog"), QStringLiteral("x")},
    };
    for (const QStringList &arguments : cases) {
        const QString line = commandLine(arguments);
        // split returns an optional, so a line that cannot be split fails here as well as one that
        // splits differently.
        EXPECT_EQ(ZrWindowsCommandLine::split(line), std::optional<QStringList>(arguments)) << line.toStdString();
        EXPECT_TRUE(line.startsWith(QLatin1Char('"'))) << line.toStdString();
    }
    // The program is quoted even without a blank in it, while an argument that needs no quotes
    // stays bare.
    EXPECT_EQ(commandLine({QStringLiteral("/opt/x/CorvellaBackend"), QStringLiteral("--config")}),
              QStringLiteral("\"/opt/x/CorvellaBackend\" --config"));
    EXPECT_TRUE(commandLine({}).isEmpty());
    // Windows splitting knows no escape for a quote within the program name, so such a path has no
    // valid line and the result is empty.
    EXPECT_TRUE(commandLine({QStringLiteral("/opt/a\"b/prog")}).isEmpty());
}

TEST(ZrProcessStepTools, RelaxedAliasCheckingEdits)
{
    // A line with at most one # in front and the value 0 or 1 is switched on in place, unless it
    // is a plain line with 0. That one stays and the setting is added at the end, as it is for the
    // value 2, a missing value, other letter case or a double #. The added text starts with a line
    // feed of its own, so "x\n" ends up with an empty line in between and an empty input begins
    // with one.
    const struct
    {
        const char *input;
        const char *output;
    } cases[] = {
        {"", "\nRelaxedAliasChecking = 1"},
        {"A = 1\n#RelaxedAliasChecking = 0\nB = 2", "A = 1\nRelaxedAliasChecking = 1\nB = 2"},
        {"  RelaxedAliasChecking = 1  \nX", "RelaxedAliasChecking = 1\nX"},
        {"RelaxedAliasChecking=1", "RelaxedAliasChecking=1"},
        {"# RelaxedAliasChecking = 1", "RelaxedAliasChecking = 1"},
        {"#RelaxedAliasChecking", "#RelaxedAliasChecking\nRelaxedAliasChecking = 1"},
        {"RelaxedAliasChecking = 0", "RelaxedAliasChecking = 0\nRelaxedAliasChecking = 1"},
        {"#RelaxedAliasChecking = 2", "#RelaxedAliasChecking = 2\nRelaxedAliasChecking = 1"},
        {"relaxedaliaschecking = 1", "relaxedaliaschecking = 1\nRelaxedAliasChecking = 1"},
        {"##RelaxedAliasChecking = 1", "##RelaxedAliasChecking = 1\nRelaxedAliasChecking = 1"},
        // CR LF files come back with bare line feeds; only the first match counts.
        {"a\r\n#RelaxedAliasChecking = 1\r\n#RelaxedAliasChecking = 0\r\n",
         "a\nRelaxedAliasChecking = 1\n#RelaxedAliasChecking = 0\n"},
        {"x\n", "x\n\nRelaxedAliasChecking = 1"},
        // Bytes above 0x7F survive.
        {"# caf\xe9\n", "# caf\xe9\n\nRelaxedAliasChecking = 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(applyRelaxedAliasChecking(QByteArray(c.input)), QByteArray(c.output)) << c.input;
}

TEST(ZrProcessStepTools, RecordedRegistryKeyShapes)
{
    // An entry is accepted when exactly one name follows one of four parents: the Uninstall key,
    // the event log's Application key, Software\\Classes or HKEY_CLASSES_ROOT. Letter case of the
    // parent does not matter. Software\\Classes\\erp passes, but erp\\shell has one name too many
    // and Uninstall itself has none, so taking it would remove the entries of other programs too.
    // The names . and .. are refused, and so is an entry without its root. No key is created here,
    // so the answer rests on the text alone.
    const struct
    {
        const char *entry;
        bool accepted;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvella Roradi-2", true},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Uninstall\\X", true},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\CorvellaMailAgent", true},
        {"HKEY_LOCAL_MACHINE\\Software\\Classes\\erp", true},
        {"HKEY_CLASSES_ROOT\\.Mod", true},
        {"HKEY_CLASSES_ROOT\\CV.Document", true},
        {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false},
        {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\", false},
        {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\..", false},
        {"HKEY_LOCAL_MACHINE\\Software\\Classes\\.", false},
        {"HKEY_LOCAL_MACHINE\\Software\\Classes\\erp\\shell", false},
        {"HKEY_LOCAL_MACHINE\\Software", false},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\CorvellaMailAgent", false},
        {"HKEY_CLASSES_ROOT\\", false},
        {"HKEY_CLASSES_ROOT\\CLSID\\{x}", false},
        {"HKEY_CURRENT_USER\\Software\\Classes\\erp", false},
        {"Software\\Classes\\erp", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isRecordedRegistryKeyShape(QString::fromLatin1(c.entry)), c.accepted) << c.entry;
}

TEST(ZrProcessStepTools, RemovalRefusals)
{
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("box"));
    const ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", QFile::encodeName(box));
    const QString program = box + QStringLiteral("/opt/Corvella Roradi");
    // Few of the paths in the table are created. Many rows name folders that do not exist, so
    // their answer must come from the path itself. Nothing is deleted in this test.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Bin")));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    // Points at a folder that may not be removed itself, while the link lies outside the sandbox
    // root and may go.
    ASSERT_TRUE(QFile::link(box + QStringLiteral("/opt"), dir.filePath(QStringLiteral("link to opt"))));
    // Leads from inside the installation to a folder outside it. The link may go, but a path that
    // continues below it belongs to the outside folder.
    ASSERT_TRUE(QFile::link(outside, program + QStringLiteral("/escape")));

    const struct
    {
        // Judged after . and .. are resolved: from box/opt/Corvella Roradi, the path /../../opt
        // leads back to box/opt, which is a shared folder and refused.
        QString path;
        // Many refused rows list the path itself or its parent here, so the refusal must come from
        // the rule for shared and system folders. Otherwise the path has to be one of these
        // folders or lie below one, compared by whole names: the folder ending in -old starts with
        // the same text but is not inside. Relative and empty entries are passed over without
        // spoiling the valid one beside them, and an empty list permits nothing.
        QStringList installation; // the recorded folders
        bool refused;
    } cases[] = {
        {QString(), {program}, true},
        {QStringLiteral("opt/Corvella Roradi"), {program}, true},
        {QStringLiteral("/"), {QStringLiteral("/")}, true},
        {QDir::homePath(), {QDir::homePath()}, true},
        {QDir::tempPath(), {QDir::tempPath()}, true},
        {box, {box}, true},
        {box + QStringLiteral("/opt"), {box}, true},
        {box + QStringLiteral("/opt/"), {box}, true},
        {box + QStringLiteral("/ProgramData"), {box}, true},
        {box + QStringLiteral("/Documents"), {box}, true},
        {box + QStringLiteral("/Desktop"), {box}, true},
        {box + QStringLiteral("/Start Menu"), {box}, true},
        {box + QStringLiteral("/machine"), {box}, true},
        {box + QStringLiteral("/users"), {box}, true},
        {program + QStringLiteral("/../../opt"), {box}, true},
        {program, {program}, false},
        {program + QStringLiteral("/Bin"), {program}, false},
        {box + QStringLiteral("/ProgramData/Corvella"), {box + QStringLiteral("/ProgramData/Corvella")}, false},
        {outside, {outside}, false},
        // A link is judged where it lies: removing it removes only the link.
        {dir.filePath(QStringLiteral("link to opt")), {dir.filePath(QStringLiteral("link to opt"))}, false},
        {program + QStringLiteral("/escape"), {program}, false},

        // Only the installation's folders and what lies below them.
        {outside, {program}, true},
        {outside, {}, true},
        {program + QStringLiteral("/escape/sub"), {program}, true}, // below a link that leads out
        {program + QStringLiteral("-old"), {program}, true},
        {program + QStringLiteral("/../Other"), {program}, true},
        {program + QStringLiteral("/Bin"), {QStringLiteral("relative"), QString(), program}, false},

        // The system's folders, even when an entry names them as the installation.
        {QStringLiteral("/etc"), {QStringLiteral("/etc")}, true},
        {QStringLiteral("/usr/lib"), {QStringLiteral("/usr")}, true},
        {QStringLiteral("/boot"), {QStringLiteral("/boot")}, true},
        {QStringLiteral("/srv"), {QStringLiteral("/srv")}, true},
        {QStringLiteral("/srv/data"), {QStringLiteral("/srv/data")}, true},
        {QStringLiteral("/lib64/x"), {QStringLiteral("/lib64/x")}, true},
        {QStringLiteral("/libx32"), {QStringLiteral("/libx32")}, true},
        {QStringLiteral("/var"), {QStringLiteral("/var")}, true},
        {QStringLiteral("/var/lib"), {QStringLiteral("/var/lib")}, true},
        {QStringLiteral("/var/log"), {QStringLiteral("/var/log")}, true},
        {QStringLiteral("/tmp/x"), {QStringLiteral("/tmp/x")}, true},
        {QStringLiteral("/home/nobody-here"), {QStringLiteral("/home/nobody-here")}, true},
        {QStringLiteral("/opt"), {QStringLiteral("/opt")}, true},
        {QStringLiteral("/mnt"), {QStringLiteral("/mnt")}, true},
        {QStringLiteral("/etc/../etc/./ssl"), {QStringLiteral("/etc/ssl")}, true},
        // Where the installer puts an installation by default.
        {QStringLiteral("/opt/Corvella Roradi_1"), {QStringLiteral("/opt/Corvella Roradi_1")}, false},
        {QStringLiteral("/opt/Corvella Roradi_1/Program"), {QStringLiteral("/opt/Corvella Roradi_1/Program")}, false},
        {QStringLiteral("/var/lib/Corvella Roradi_1"), {QStringLiteral("/var/lib/Corvella Roradi_1")}, false},
        {QStringLiteral("/var/lib/Corvella Roradi_1/AppData"), {QStringLiteral("/var/lib/Corvella Roradi_1/AppData")},
         false},
        {QStringLiteral("/srv/corvella/Database"), {QStringLiteral("/srv/corvella/Database")}, false},
    };
    for (const auto &c : cases) {
        // The wording of the reason is left open; what counts is whether there is one. For
        // example, /srv/data is refused although it is recorded, while /srv/corvella/Database
        // gives an empty string.
        EXPECT_EQ(!removalRefusal(c.path, c.installation).isEmpty(), c.refused)
            << c.path.toStdString() << " in " << c.installation.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(ZrProcessStepTools, LinkRemovalRefusals)
{
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("box"));
    const ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", QFile::encodeName(box));
    const QString desktop = box + QStringLiteral("/Desktop");
    // The folders of a single user lie below the number of the effective user, so the test has to
    // build the path with the same number as the code under test.
    const QString userDesktop = box + QStringLiteral("/users/%1/Desktop").arg(::geteuid());
    const QString menu = box + QStringLiteral("/Start Menu/Programs");
    const QString userMenu = box + QStringLiteral("/users/%1/.local/share/applications").arg(::geteuid());
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString temp = box + QStringLiteral("/ProgramData/Corvella");
    // The last folder bears the name of a desktop file. It must be refused, which shows that the
    // ending alone is not enough.
    for (const QString &folder : {desktop, userDesktop, menu + QStringLiteral("/App/sub"), userMenu, outside, temp,
                                  desktop + QStringLiteral("/folder.desktop")})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &file : {desktop + QStringLiteral("/App.desktop"), userDesktop + QStringLiteral("/App.desktop"),
                                menu + QStringLiteral("/App/App.desktop"), userMenu + QStringLiteral("/App.desktop"),
                                desktop + QStringLiteral("/notes.txt"), outside + QStringLiteral("/x.desktop")})
        ZrProcessTest::writeFile(file, "[Desktop Entry]\n");
    // The link lies on the desktop and its target outside. The link may be removed, whereas the
    // target's own path is refused.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/x.desktop"), desktop + QStringLiteral("/linked.desktop")));
    ASSERT_TRUE(QFile::link(outside, desktop + QStringLiteral("/escape")));
    // A pipe has the right ending and the right place but is not a regular file, so it must be
    // refused.
    ASSERT_EQ(::mkfifo(QFile::encodeName(desktop + QStringLiteral("/pipe.desktop")).constData(), 0600), 0);

    const struct
    {
        // In the start menu, a folder directly below Programs may go even though it still has
        // content. Programs itself and a folder one level deeper may not.
        QString path;
        // Folders the installation made elsewhere. The temp folder and the outside folder are
        // accepted when listed here and refused when not; /etc is refused even when listed.
        QStringList ownFolders;
        bool refused;
    } cases[] = {
        // What the installer records.
        {desktop + QStringLiteral("/App.desktop"), {}, false},
        {userDesktop + QStringLiteral("/App.desktop"), {}, false},
        {menu + QStringLiteral("/App"), {}, false},
        {menu + QStringLiteral("/App/App.desktop"), {}, false},
        {userMenu + QStringLiteral("/App.desktop"), {}, false},
        {desktop + QStringLiteral("/linked.desktop"), {}, false}, // the link, not its target
        {temp, {temp}, false},
        {outside, {outside}, false},
        // Anything else.
        {temp, {}, true},
        {desktop + QStringLiteral("/notes.txt"), {}, true},
        {desktop + QStringLiteral("/folder.desktop"), {}, true},
        {desktop + QStringLiteral("/pipe.desktop"), {}, true},
        {desktop + QStringLiteral("/escape/x.desktop"), {}, true},
        {desktop + QStringLiteral("/escape"), {}, true},
        {desktop, {}, true},
        {menu, {}, true},
        {menu + QStringLiteral("/App/sub"), {}, true},
        {outside + QStringLiteral("/x.desktop"), {}, true},
        {outside, {}, true},
        {desktop + QStringLiteral("/missing.desktop"), {}, true},
        {QStringLiteral("Desktop/App.desktop"), {}, true},
        {QString(), {}, true},
        {QStringLiteral("/etc/passwd"), {}, true},
        {QStringLiteral("/etc"), {QStringLiteral("/etc")}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!linkRemovalRefusal(c.path, c.ownFolders).isEmpty(), c.refused) << c.path.toStdString();
}

TEST(ZrProcessStepTools, RemoveTreeTakesLinksNotTheirTargets)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString tree = dir.filePath(QStringLiteral("tree with blanks"));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/keep")));
    ZrProcessTest::writeFile(outside + QStringLiteral("/keep/file"), "x");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/a/b/c")));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/empty")));
    ZrProcessTest::writeFile(tree + QStringLiteral("/top.txt"), "1");
    ZrProcessTest::writeFile(tree + QStringLiteral("/a/b/c/deep.txt"), "2");
    // If the listing left out hidden files, this one would stay behind and keep its folder from
    // being removed.
    ZrProcessTest::writeFile(tree + QStringLiteral("/a/.hidden"), "3");
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/a/folder link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep/file"), tree + QStringLiteral("/file link")));
    // The target is missing, so a test for existence that follows links would overlook this entry
    // and the tree could not be emptied.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), tree + QStringLiteral("/dangling")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree + QStringLiteral("/a/fifo")).constData(), 0600), 0);

    int asked = 0;
    // The callback counts its calls and answers true, which means try again. Nothing in this tree
    // resists, so it must not be called at all, not even for the links or the pipe.
    const RemoveTreeResult result = removeTree(tree, [&asked](const QString &) { return ++asked, true; });
    EXPECT_TRUE(result.filesLeft.isEmpty());
    EXPECT_TRUE(result.directoriesLeft.isEmpty());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep/file")));

    // A path that is a link loses the link only; an empty folder goes at once.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(outside, link));
    // No callback is given, as no file can fail here and no question is due.
    removeTree(link, {});
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep/file")));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    removeTree(empty, {});
    EXPECT_FALSE(QFileInfo::exists(empty));

    // A missing starting point is an error of the caller and throws, unlike a single file that has
    // vanished, which the next test accepts.
    EXPECT_THROW(removeTree(dir.filePath(QStringLiteral("missing")), {}), std::filesystem::filesystem_error);
}

TEST(ZrProcessStepTools, VanishedFileCountsAsRemoved)
{
    QTemporaryDir dir;
    int asked = 0;
    // The file never existed, which looks the same as one that another process deleted first. The
    // aim is reached, so the result is true and the user is not asked.
    EXPECT_TRUE(removeFileAsking(dir.filePath(QStringLiteral("gone")), [&asked](const QString &) {
        return ++asked, true;
    }));
    EXPECT_EQ(asked, 0);
}

// Runs in a child of its own mount namespace (see ReadOnlyTreeIsLeftWithinItsBudget): a tmpfs
// tree remounted read-only can lose nothing.
TEST(ZrProcessStepTools, ReadOnlyMountChild)
{
    // Serves both as the switch and as the mount point. Without it the test skips, so a normal run
    // of the program mounts nothing.
    const QByteArray base = qgetenv("ZR_TEST_READONLY_MOUNT");
    if (base.isEmpty())
        GTEST_SKIP() << "runs as the child of ReadOnlyTreeIsLeftWithinItsBudget";
    const QString mountPoint = QFile::decodeName(base);
    ASSERT_EQ(::mount("none", base.constData(), "tmpfs", 0, "size=1m"), 0);
    const QString tree = mountPoint + QStringLiteral("/tree");
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/a/b")));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/c")));
    ZrProcessTest::writeFile(tree + QStringLiteral("/a/b/f1"), "1");
    ZrProcessTest::writeFile(tree + QStringLiteral("/f2"), "2");
    // Permission bits would not stop root from deleting, but a read-only file system does. The
    // tree has to be complete before this call.
    ASSERT_EQ(::mount("none", base.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    // The mount point is refused even as the recorded folder, while the tree below it is accepted,
    // so the removal below works on a path that the rules permit.
    EXPECT_FALSE(removalRefusal(mountPoint, {mountPoint}).isEmpty());
    EXPECT_TRUE(removalRefusal(tree, {tree}).isEmpty());

    // Retry is tried three times in all, ignore gives up at once.
    int asked = 0;
    // Try, ask, try, ask, try: three attempts have two questions between them, and after the third
    // the function returns false without asking again.
    EXPECT_FALSE(removeFileAsking(tree + QStringLiteral("/f2"), [&asked](const QString &) { return ++asked, true; }));
    EXPECT_EQ(asked, 2);

    // Must exist before removeTree runs, since the order of the attempts is read from the logged
    // lines.
    ZrProcessTest::LogCapture log("ZrProcessStepTools.cpp");
    QStringList questions;
    // The answer false means ignore, so each file is asked about once. The 5 limits the further
    // attempts for the whole tree, and the pause of one millisecond keeps the test short.
    const RemoveTreeResult result = removeTree(
        tree, [&questions](const QString &file) { return questions.append(file), false; }, 5,
        std::chrono::milliseconds(1));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(result.filesLeft.size(), 2);
    // The folders a, a/b and c, and the root of the tree itself.
    EXPECT_EQ(result.directoriesLeft.size(), 4);

    // Files first, then folders deepest first and the root last; then the shared budget of 5.
    QStringList removals;
    for (const QString &line : log.lines()) {
        // Takes the path between the first pair of quotes and cuts off the tree's own path, so the
        // root shows up as an empty string.
        if (line.startsWith(QStringLiteral("error while removing")))
            removals.append(line.section(QLatin1Char('"'), 1, 1).mid(tree.size()));
    }
    // Two files, one first attempt for each of the four folders, and five further attempts shared
    // by them: 11 lines. A budget per folder would give more.
    ASSERT_EQ(removals.size(), 2 + 4 + 5) << removals.join(QLatin1Char('|')).toStdString();
    // mid(2, 4) passes over the two files. What matters is that a folder comes after those inside
    // it: /a/b before /a, and the root at the end. /c may stand ahead of /a/b, since neither
    // contains the other.
    EXPECT_EQ(QStringList(removals.mid(2, 4)),
              QStringList({QStringLiteral("/c"), QStringLiteral("/a/b"), QStringLiteral("/a"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("/a/b/f1")));
    ::umount(base.constData());
}

TEST(ZrProcessStepTools, ReadOnlyTreeIsLeftWithinItsBudget)
{
    // Being root is checked first, so unshare is not even started for other users. The trial run
    // with true finds out whether a namespace can be made here, for example inside a container.
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_TEST_READONLY_MOUNT"), dir.path());
    child.setProcessEnvironment(environment);
    // Puts both output channels into one stream, so that readAll below also has the error output
    // for the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's mounts out of this process's namespace. The link
    // /proc/self/exe is resolved here, because in the started process it would name unshare and
    // not the test program.
    child.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                            QStringLiteral("private"), QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                            QStringLiteral("--gtest_filter=ZrProcessStepTools.ReadOnlyMountChild")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also ends with exit code 0, so the count of passed tests is needed to show
    // that the child really did its work.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
