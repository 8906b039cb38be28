/*
 * Checks the workstation install page from end to end: a test fills a server share, runs the page
 * in a sandbox, then reads back the local copy, the workstation directory, the uninstall entry,
 * the message boxes and the progress bar. Two tests without a page cover the parts that decide
 * what is copied: the list of entries left out and the refusal of a share. An update is tested by
 * a first run, a change to the share, prepareUpdate() and a second run. That order matters,
 * because prepareUpdate() reads the entry the first run registered and replaces the page, its
 * settings and its log.
 */
#include "ZrWorkstationTestSupport.h"

#include "ZrInstallLogRegistryReader.h"
#include "../Process/ZrProcessTestSupport.h"
#include "ZrProcessStepTools.h"

#include <QDir>
#include <QFileInfo>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZrWorkstationTest;

namespace {

// A share as a server publishes it: programs, the server's own folders and files, and names of
// those deeper down that a workstation does copy.
void fillShare(const QString &share)
{
    // The names uninstall and Updates stand both at the top and under sub, so that a filter
    // matching the bare name at any depth would lose files that s_copied expects. A new entry here
    // needs its counterpart in s_copied unless the ignore list leaves it out.
    const std::map<std::string, std::string> files = {
        {"CorvellaRoradi", "program 1"},
        {"CorvellaRoradi.ico", "icon"},
        {"libZrCore.so", "core"},
        {"Workstation.ini", "[Paths]\n"},
        {"sub/Updates/deep.sql", "deep"},
        {"sub/uninstall", "not the server's"},
        {"Updates/u.sql", "server only"},
        {"Import/i.txt", "server only"},
        {"Firebird_3_0/firebird.conf", "server only"},
        {"uninstall", "server only"},
        {"WorkstationSetup.ini", "server only"},
    };
    for (const auto &[name, content] : files)
        SyncTest::writeFile(path(share) / name, content);
}

// What SyncTest::snapshot() gives for a complete copy of fillShare(). Folders are entries of their
// own, marked "<dir>", so even an empty Updates or Import folder left in the copy would fail the
// comparison.
const std::map<std::string, std::string> s_copied = {
    {"CorvellaRoradi", "program 1"},
    {"CorvellaRoradi.ico", "icon"},
    {"libZrCore.so", "core"},
    {"Workstation.ini", "[Paths]\n"},
    {"sub", "<dir>"},
    {"sub/Updates", "<dir>"},
    {"sub/Updates/deep.sql", "deep"},
    {"sub/uninstall", "not the server's"},
};

class ZrWorkstationInstallPageTest : public WorkstationPageTest
{
protected:
    // The wizard state and install log as the choose-installation page leaves them for an
    // update of the installation listed under the key.
    void prepareUpdate(const QString &keyName)
    {
        // Has to come first: makePage() builds new settings and a new log, and whatever was set
        // before it would be lost.
        makePage();
        m_settings->setUpdateExistingWorkstation(true);
        m_settings->setSetupType(stWorkstationUpdate);
        m_settings->setServerShare(m_share);
        // This path and the program path below are the ones a first run picks for suffix 0, so the
        // update works on the same folders that localProgram() and the tests look at.
        m_settings->setWorkstationLocalPath(box(QStringLiteral("Documents/CorvellaRoradi.org")));
        m_settings->setProgramPath(box(QStringLiteral("opt/Corvella Roradi")));
        m_settings->setSuffix(0);
        ZrInstallLogRegistryReader reader;
        // Needs an entry registered by an earlier run. A failed ASSERT leaves only this helper,
        // not the calling test, which then goes on to run() with the log as it stands.
        ASSERT_TRUE(reader.read(keyName, *m_log));
    }
};

} // namespace

TEST(ZrWorkstationIgnoreListTest, LeavesOutTheServersEntriesAtTheTopOnly)
{
    // A share given with a trailing slash must lead to the same full paths as one without, with no
    // doubled slash in "/srv/p/Updates".
    for (const std::wstring share : {L"/srv/p", L"/srv/p/"}) {
        Sync::IgnoreList list;
        fillIgnoreList(share, list);
        int directories = 0;
        int files = 0;
        // The comma operator counts the entry and then returns 0, on which the walk goes on; the
        // totals below could not be reached if 0 ended it.
        list.forEachDirectory([&](const std::wstring &) { return ++directories, 0; });
        list.forEachFile([&](const std::wstring &) { return ++files, 0; });
        EXPECT_EQ(directories, 5);
        // Only five of the file names are tried below, so the total is what catches a name added
        // to the list or dropped from it.
        EXPECT_EQ(files, 27);
        for (const wchar_t *folder : {L"/srv/p/Firebird", L"/srv/p/Firebird_3_0", L"/srv/p/Updates", L"/srv/p/Import",
                                      L"/srv/p/Backend"})
            EXPECT_TRUE(list.isDirectoryIgnored(folder)) << QString::fromWCharArray(folder).toStdString();
        for (const wchar_t *file : {L"/srv/p/uninstall", L"/srv/p/WorkstationSetup", L"/srv/p/WorkstationSetup.ini",
                                    L"/srv/p/libZrFindEngineWorker.so", L"/srv/p/CorvellaMobileAgent.Config"})
            EXPECT_TRUE(list.isFileIgnoredByNameOrSuffix(file)) << QString::fromWCharArray(file).toStdString();
        // These differ from ignored entries in one respect each: the same name one level deeper,
        // another case ("updates"), or an ordinary program file.
        for (const wchar_t *kept : {L"/srv/p/sub/Updates", L"/srv/p/updates", L"/srv/p/sub/uninstall",
                                    L"/srv/p/CorvellaRoradi", L"/srv/p/libZrCore.so"}) {
            // Each path is asked about as a folder and as a file, since a match in either way
            // would keep it out of the copy.
            EXPECT_FALSE(list.isDirectoryIgnored(kept) || list.isFileIgnoredByNameOrSuffix(kept))
                << QString::fromWCharArray(kept).toStdString();
        }
    }
}

TEST(ZrWorkstationShareCheckTest, RefusesWhatOthersCanChangeOrWhatLeadsOut)
{
    struct Case
    {
        const char *name;
        // Gets the filled share and a folder beside it that stands for everything outside the
        // share.
        std::function<void(const fs::path &share, const fs::path &outside)> change;
        const char *refused; // relative path named in the refusal, "" for none, "." for the root
    };
    const Case cases[] = {
        {"clean", [](const fs::path &, const fs::path &) {}, ""},
        {"root writable by all",
         [](const fs::path &s, const fs::path &) { fs::permissions(s, fs::perms::others_write, fs::perm_options::add); },
         "."},
        {"file writable by all",
         [](const fs::path &s, const fs::path &) {
             // The file of this name at the top is left out, but this one is copied, so its
             // permissions count.
             fs::permissions(s / "sub/uninstall", fs::perms::others_write, fs::perm_options::add);
         },
         "sub/uninstall"},
        {"sticky folder writable by all",
         [](const fs::path &s, const fs::path &) {
             // The sticky bit only keeps users from deleting or renaming each other's files.
             // Anyone could still add a file to the folder, so it is refused like any other
             // writable one.
             fs::permissions(s / "sub", fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
         },
         "sub"},
        {"left-out entries are not looked at",
         [](const fs::path &s, const fs::path &) {
             fs::permissions(s / "Updates", fs::perms::all, fs::perm_options::replace);
             fs::permissions(s / "WorkstationSetup.ini", fs::perms::others_write, fs::perm_options::add);
             // Would be refused as a link out of the share anywhere else; below the ignored Import
             // folder it must not even be looked at.
             fs::create_symlink("/etc/passwd", s / "Import/passwd");
         },
         ""},
        {"file link out",
         [](const fs::path &s, const fs::path &o) { fs::create_symlink(o / "secret", s / "sub/secret"); },
         "sub/secret"},
        {"folder link out", [](const fs::path &s, const fs::path &o) { fs::create_directory_symlink(o, s / "tools"); },
         "tools"},
        {"links inside", [](const fs::path &s, const fs::path &) {
             // A relative target is resolved from the folder of the link: sub/../CorvellaRoradi is
             // the program at the top of the share.
             fs::create_symlink("../CorvellaRoradi", s / "sub/main");
             // Resolves to sub/Updates, which is copied, and not to the ignored Updates at the
             // top.
             fs::create_directory_symlink("Updates", s / "sub/more");
         },
         ""},
        {"linked file writable by all",
         [](const fs::path &s, const fs::path &) {
             // The target lies in an ignored folder, but the link itself is at the top under a
             // name that is not ignored. The permissions of the target therefore count, and the
             // refusal names the link and not the file it leads to.
             fs::create_symlink("Updates/u.sql", s / "u.sql");
             fs::permissions(s / "Updates/u.sql", fs::perms::others_write, fs::perm_options::add);
         },
         "u.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A share of its own for each case, so that permissions and links of one case do not reach
        // the next.
        QTemporaryDir dir;
        const QString share = dir.filePath(QStringLiteral("share"));
        fillShare(share);
        SyncTest::writeFile(path(dir.filePath(QStringLiteral("outside/secret"))), "secret");
        c.change(path(share), path(dir.filePath(QStringLiteral("outside"))));
        Sync::IgnoreList list;
        fillIgnoreList(share.toStdWString(), list);
        const QString refusal = shareRefusal(share.toStdWString(), list);
        const std::string refused = c.refused;
        if (refused.empty()) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        } else {
            // The closing quote is part of the comparison, so the refusal must name exactly this
            // entry: for "sub", a message about 'share/sub/uninstall' does not pass, nor does one
            // about the share itself.
            const QString named = refused == "." ? share : share + '/' + QString::fromStdString(refused);
            EXPECT_TRUE(refusal.startsWith(QLatin1Char('\'') + named + QLatin1Char('\''))) << refusal.toStdString();
        }
    }
}

TEST_F(ZrWorkstationInstallPageTest, InstallsFromTheShareAndAnUpdateRunFollowsTheShare)
{
    fillShare(m_share);
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    // The local copy is the share less the server's own entries.
    EXPECT_EQ(SyncTest::snapshot(path(localProgram())), s_copied);
    const QString local = box(QStringLiteral("Documents/CorvellaRoradi.org"));
    // makePage() left this path empty, so the value shows that the page chose the default folder
    // and wrote it back to the wizard state.
    EXPECT_EQ(m_settings->workstationLocalPath(), local);
    // This setting holds the local directory itself, without the Program folder below it that
    // localProgram() names.
    EXPECT_EQ(m_settings->localProgramPath(), local);
    EXPECT_TRUE(m_log->links().contains(local));
    // The suite's users share the local folder; others may not change it.
    QByteArray acl;
    // With -p getfacl keeps the leading slash and prints no notice about removing it. The ASSERT
    // matters for the checks below: an empty output would pass the one for "other::rwx" without
    // proving anything.
    ASSERT_TRUE(runProgram(QStringLiteral("getfacl"), {QStringLiteral("-p"), local}, &acl));
    // A default entry is inherited by what is created in the folder later, so files made by one
    // user stay open to the group.
    EXPECT_TRUE(acl.contains("default:group:users:rwx")) << acl.toStdString();
    // The text also occurs within "default:other::rwx", so this covers both the folder and what
    // will be created in it.
    EXPECT_FALSE(acl.contains("other::rwx")) << acl.toStdString();
    // Every copied file is shown, also without debug logging.
    EXPECT_TRUE(m_page->detailText().toPlainText().contains(QStringLiteral("Update: ") + localProgram() +
                                                            QStringLiteral("/sub/Updates/deep.sql")));

    // The workstation directory holds the uninstaller (this program), the icon and the libraries.
    const QString workstation = box(QStringLiteral("opt/Corvella Roradi"));
    EXPECT_EQ(m_settings->programPath(), workstation);
    // cmp exits with 0 only if both files are the same byte for byte, and runProgram() returns
    // false for any other exit code. The page copies the running program, which here is the test
    // binary.
    EXPECT_TRUE(runProgram(QStringLiteral("cmp"),
                           {QCoreApplication::applicationFilePath(), workstation + QStringLiteral("/WorkstationUninstall")}));
    EXPECT_TRUE(QFileInfo(workstation + QStringLiteral("/WorkstationUninstall")).isExecutable());
    EXPECT_EQ(SyncTest::readFile(path(workstation + QStringLiteral("/CorvellaRoradi.ico"))), "icon");
    EXPECT_EQ(SyncTest::readFile(path(workstation + QStringLiteral("/libZrCore.so"))), "core");

    // The uninstall entry names the local program directory and the uninstaller.
    const QString key = QStringLiteral("Corvella Roradi");
    // The program path stands in quotes because it contains a space; unquoted, the command would
    // break off after "opt/Corvella".
    EXPECT_EQ(uninstallValue(key, L"UninstallString"),
              QStringLiteral("\"%1/WorkstationUninstall\" /GUID=\"%2\"").arg(workstation, key));
    EXPECT_EQ(uninstallValue(key, L"ServerShare"), m_share);
    EXPECT_EQ(uninstallValue(key, L"WorkstationLocalPath"), local);
    EXPECT_EQ(m_page->progressBar().maximum(), 100);
    EXPECT_EQ(m_page->progressBar().value(), 100);
    EXPECT_TRUE(m_page->statusLabel().text().contains(QStringLiteral("Finished")));

    // An update run copies every file again and takes new ones; the entry is written again.
    writeShareFile(QStringLiteral("CorvellaRoradi"), "program 2");
    writeShareFile(QStringLiteral("sub/new.txt"), "new");
    // Nothing in the share or the page's own files has this name, so it can only disappear if the
    // update clears the workstation directory before filling it.
    SyncTest::writeFile(path(workstation + QStringLiteral("/stale")), "stale");
    prepareUpdate(key);
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    std::map<std::string, std::string> expected = s_copied;
    expected["CorvellaRoradi"] = "program 2";
    expected["sub/new.txt"] = "new";
    EXPECT_EQ(SyncTest::snapshot(path(localProgram())), expected);
    EXPECT_FALSE(QFile::exists(workstation + QStringLiteral("/stale")));
    EXPECT_EQ(uninstallValue(key, L"ServerShare"), m_share);
    EXPECT_EQ(uninstallValue(key, L"DisplayName"), key);
}

TEST_F(ZrWorkstationInstallPageTest, DebugLoggingTracesTheStepsAndTheSynchronisation)
{
    fillShare(m_share);
    // Has to exist before run(), as the lines are written while the page works.
    ZrProcessTest::LogCapture log("ZrWorkstationInstallPage.cpp");
    run();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    const QStringList lines = log.lines();
    for (const QString &expected :
         {QStringLiteral("enter ZrWorkstationInstallPage::showPage()"),
          QStringLiteral("DirectoryIgnored: path=\"%1/Updates\"").arg(m_share),
          QStringLiteral("FileIgnored: path=\"%1/uninstall\"").arg(m_share),
          QStringLiteral("FileCopied: path=\"%1/sub/uninstall\"").arg(localProgram()),
          QStringLiteral("strLocalProgramPath=\"%1\"").arg(localProgram()),
          QStringLiteral("calling function sync.execute()"),
          QStringLiteral("returned from function registerApplication() -> (void)")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
}

TEST_F(ZrWorkstationInstallPageTest, ExceptionOfAStepIsReportedAndStopsTheRun)
{
    fillShare(m_share);
    // The shared temporary folder cannot be made below a file.
    SyncTest::writeFile(path(box(QStringLiteral("ProgramData"))), "not a folder");
    run();
    ASSERT_EQ(errors().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(errors().first().startsWith(QStringLiteral("The installation stopped: "))) << errors().first().toStdString();
    // uninstallValue() returns nothing only when the entry itself is missing. An entry without a
    // DisplayName would give an empty string, which counts as a value and fails here.
    EXPECT_FALSE(uninstallValue(QStringLiteral("Corvella Roradi"), L"DisplayName"));
    EXPECT_NE(m_page->progressBar().value(), 100);
}

TEST_F(ZrWorkstationInstallPageTest, LocalDirectoryComesFromTheStateOrTheDocumentsFolder)
{
    fillShare(m_share);
    struct Case
    {
        QString localPath;
        int suffix;
        QString expectedLocal;
    };
    // Suffix 0 adds nothing to the default folder and 2 adds "_2". A path already in the state is
    // taken as it is, with its trailing slash.
    const Case cases[] = {
        {QString(), 0, box(QStringLiteral("Documents/CorvellaRoradi.org"))},
        {QString(), 2, box(QStringLiteral("Documents/CorvellaRoradi.org_2"))},
        {box(QStringLiteral("ws/local/")), 0, box(QStringLiteral("ws/local/"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expectedLocal.toStdString());
        // Settings, log and page are new for each case, while the sandbox and its registry are
        // shared; the cases stay apart by their different local folders.
        makePage();
        m_settings->setSuffix(c.suffix);
        m_settings->setWorkstationLocalPath(c.localPath);
        run();
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        EXPECT_EQ(m_settings->workstationLocalPath(), c.expectedLocal);
        // Avoids a doubled slash for the third case, where "ws/local/" must become
        // "ws/local/Program".
        const QString program = c.expectedLocal.endsWith('/') ? c.expectedLocal + QStringLiteral("Program")
                                                              : c.expectedLocal + QStringLiteral("/Program");
        EXPECT_EQ(SyncTest::snapshot(path(program)), s_copied);
    }
}

TEST_F(ZrWorkstationInstallPageTest, RefusedShareCopiesAndRegistersNothing)
{
    fillShare(m_share);
    // libZrCore.so is one of the files that get copied; the same permission on an ignored entry
    // would not lead to a refusal.
    fs::permissions(path(share(QStringLiteral("libZrCore.so"))), fs::perms::others_write, fs::perm_options::add);
    run();
    ASSERT_EQ(errors().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(errors().first().contains(share(QStringLiteral("libZrCore.so")))) << errors().first().toStdString();
    EXPECT_TRUE(SyncTest::snapshot(path(localProgram())).empty());
    EXPECT_FALSE(uninstallValue(QStringLiteral("Corvella Roradi"), L"DisplayName"));
    EXPECT_FALSE(QFile::exists(box(QStringLiteral("opt/Corvella Roradi/WorkstationUninstall"))));
    EXPECT_NE(m_page->progressBar().value(), 100);
    EXPECT_FALSE(m_page->statusLabel().text().contains(QStringLiteral("Finished")));
}

TEST_F(ZrWorkstationInstallPageTest, EntriesThatFailStopBeforeRegistrationAndKeepTheEarlierEntry)
{
    fillShare(m_share);
    run();
    ASSERT_TRUE(errors().isEmpty());
    const QString key = QStringLiteral("Corvella Roradi");

    // A folder where a file must go cannot be replaced; the rest is copied.
    writeShareFile(QStringLiteral("Workstation.ini"), "[Paths]\nnew\n");
    writeShareFile(QStringLiteral("CorvellaRoradi.ico"), "icon 2");
    // The file has to go first, since mkpath() cannot make a folder where a file of that name
    // exists. The folder gets one inside it, so that a plain rmdir would not clear the way either.
    QFile::remove(localProgram() + QStringLiteral("/CorvellaRoradi"));
    QDir().mkpath(localProgram() + QStringLiteral("/CorvellaRoradi/in-the-way"));
    prepareUpdate(key);
    run();
    ASSERT_EQ(errors().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(errors().first().contains(QStringLiteral("The program files of the share ") + m_share))
        << errors().first().toStdString();
    // Only the blocked program counts as failed, although two other files changed as well.
    EXPECT_TRUE(errors().first().contains(QStringLiteral("1 entries failed"))) << errors().first().toStdString();
    EXPECT_TRUE(errors().first().contains(share(QStringLiteral("CorvellaRoradi")))) << errors().first().toStdString();
    // One failed entry does not end the copying: the changed file has arrived in spite of it.
    EXPECT_EQ(SyncTest::readFile(path(localProgram() + QStringLiteral("/Workstation.ini"))), "[Paths]\nnew\n");
    // Not registered again: the earlier entry and workstation directory stay as they were.
    EXPECT_EQ(uninstallValue(key, L"DisplayName"), key);
    // The share already holds "icon 2", so the old content shows that the workstation directory
    // was not filled again.
    EXPECT_EQ(SyncTest::readFile(path(box(QStringLiteral("opt/Corvella Roradi/CorvellaRoradi.ico")))), "icon");
    EXPECT_NE(m_page->progressBar().value(), 100);

    // Once the obstacle is gone the update completes.
    QDir(localProgram() + QStringLiteral("/CorvellaRoradi")).removeRecursively();
    prepareUpdate(key);
    run();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    // The program in the share was never changed in this test, hence still "program 1"; the icon
    // below is the one that brings new content.
    EXPECT_EQ(SyncTest::readFile(path(localProgram() + QStringLiteral("/CorvellaRoradi"))), "program 1");
    EXPECT_EQ(SyncTest::readFile(path(box(QStringLiteral("opt/Corvella Roradi/CorvellaRoradi.ico")))), "icon 2");
    EXPECT_EQ(m_page->progressBar().value(), 100);
}

TEST_F(ZrWorkstationInstallPageTest, LocalFileInUseIsMovedAsideAndReplaced)
{
    fillShare(m_share);
    run();
    ASSERT_TRUE(errors().isEmpty());
    writeShareFile(QStringLiteral("libZrCore.so"), "core 2");
    {
        // Keeps the installed library in use for the whole run; the block ends the hold before the
        // results are read.
        SyncTest::FileHolder holder(path(localProgram() + QStringLiteral("/libZrCore.so")));
        prepareUpdate(QStringLiteral("Corvella Roradi"));
        run();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    EXPECT_EQ(SyncTest::readFile(path(localProgram() + QStringLiteral("/libZrCore.so"))), "core 2");
    // The content held open lives on under the name with ".del", while the new file takes the old
    // name.
    EXPECT_EQ(SyncTest::readFile(path(localProgram() + QStringLiteral("/libZrCore.so.del"))), "core");
}

TEST_F(ZrWorkstationInstallPageTest, WorkstationDirectoryThatCannotBeMadeOrClearedStopsTheRun)
{
    fillShare(m_share);
    // Never let a broken guard near the real root or home.
    ASSERT_FALSE(ZrProcessStepTools::removalRefusal(QStringLiteral("/"), {QStringLiteral("/")}).isEmpty());
    const QString home = m_dir.filePath(QStringLiteral("home"));
    SyncTest::writeFile(path(home + QStringLiteral("/keep")), "keep");
    // Makes the test's folder the home directory, so that the refusal to clear a home can be tried
    // without the real one. It must be set before the check below.
    ZrTest::ScopedEnvironment homeVariable("HOME", QFile::encodeName(home));
    ASSERT_FALSE(ZrProcessStepTools::removalRefusal(home, {home}).isEmpty());
    SyncTest::writeFile(path(box(QStringLiteral("file"))), "a file");

    // The first cannot be made because its parent is a file. The root and the home directory exist
    // but must not be cleared, and the last is an empty path.
    for (const QString &directory : {box(QStringLiteral("file/workstation")), QStringLiteral("/"), home, QString()}) {
        SCOPED_TRACE(directory.toStdString());
        makePage();
        m_settings->setProgramPath(directory);
        run();
        ASSERT_EQ(errors().size(), 1) << messages().join('|').toStdString();
        EXPECT_TRUE(errors().first().contains(QStringLiteral("Error while creating ") + directory))
            << errors().first().toStdString();
        EXPECT_FALSE(uninstallValue(QStringLiteral("Corvella Roradi"), L"DisplayName"));
        // For the empty path QDir stands for the working directory, so this also shows that
        // nothing was written there.
        EXPECT_FALSE(QFile::exists(QDir(directory).filePath(QStringLiteral("WorkstationUninstall"))));
        // Checked for each case because an empty directory followed by "/WorkstationUninstall"
        // would name a file in the root.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/WorkstationUninstall")));
    }
    EXPECT_EQ(SyncTest::readFile(path(home + QStringLiteral("/keep"))), "keep");
    EXPECT_EQ(SyncTest::readFile(path(box(QStringLiteral("file")))), "a file");
}

TEST_F(ZrWorkstationInstallPageTest, FullLocalVolumeStopsBeforeRegistrationAndTheRerunCompletes)
{
    // Running "true" under unshare is a trial of whether this system allows a new mount namespace;
    // it is made only for root.
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this variable the child test skips itself.
    environment.insert(QStringLiteral("ZR_TEST_FULL_VOLUME_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's mounts out of the namespace of this process. The path
    // of the test binary is resolved here, because /proc/self/exe read by unshare would name
    // unshare.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 QStringLiteral("--gtest_filter=ZrWorkstationInstallPageTest.FullLocalVolumeChild")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a skipped test or a filter that matches nothing also ends with 0,
    // but neither reports one passed test.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Runs in a child of its own mount namespace (see FullLocalVolumeStopsBeforeRegistration...):
// the local documents folder is a small tmpfs.
TEST_F(ZrWorkstationInstallPageTest, FullLocalVolumeChild)
{
    // In an ordinary run of the whole test program this must not go on, as the mount below would
    // then take place outside a private namespace.
    if (qgetenv("ZR_TEST_FULL_VOLUME_CHILD").isEmpty())
        GTEST_SKIP() << "runs as the child of FullLocalVolumeStopsBeforeRegistrationAndTheRerunCompletes";
    const QByteArray documents = QFile::encodeName(box(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir().mkpath(box(QStringLiteral("Documents"))));
    // 1 MiB holds the few bytes of fillShare(), so the first installation succeeds. The folder has
    // to exist before it can serve as a mount point.
    ASSERT_EQ(::mount("none", documents.constData(), "tmpfs", 0, "size=1m"), 0);
    fillShare(m_share);
    run();
    ASSERT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    const QString key = QStringLiteral("Corvella Roradi");
    ASSERT_EQ(uninstallValue(key, L"DisplayName"), key);

    // The share grows beyond the volume.
    writeShareFile(QStringLiteral("big.bin"), std::string(3 << 20, 'x'));
    writeShareFile(QStringLiteral("Workstation.ini"), "[Paths]\nnew\n");
    prepareUpdate(key);
    // Set after prepareUpdate(), which puts in the share without the slash. The error below must
    // still name big.bin with a single slash, and the ServerShare value without one shows that the
    // entry was not rewritten.
    m_settings->setServerShare(m_share + QStringLiteral("/"));
    run();
    ASSERT_EQ(errors().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(errors().first().contains(QStringLiteral("1 entries failed"))) << errors().first().toStdString();
    EXPECT_TRUE(errors().first().contains(share(QStringLiteral("big.bin")))) << errors().first().toStdString();
    // No partly written file may stay behind under the final name.
    EXPECT_FALSE(QFile::exists(localProgram() + QStringLiteral("/big.bin")));
    // The earlier entry is intact.
    EXPECT_EQ(uninstallValue(key, L"DisplayName"), key);
    EXPECT_EQ(uninstallValue(key, L"ServerShare"), m_share);

    // A remount changes the limit and keeps the files, so the rerun meets the state the failed
    // update left; 16 MiB has room for the 3 MiB file.
    ASSERT_EQ(::mount("none", documents.constData(), nullptr, MS_REMOUNT, "size=16m"), 0);
    prepareUpdate(key);
    run();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
    // Compares sizes only, so a mismatch prints two numbers and not the whole content.
    EXPECT_EQ(SyncTest::readFile(path(localProgram() + QStringLiteral("/big.bin")))->size(), size_t(3 << 20));
    EXPECT_EQ(m_page->progressBar().value(), 100);
    ::umount(documents.constData());
}
