/*
 * Runs the bootstrapper in child processes and judges it from outside, because it acts on its own
 * program path and may end the event loop. The fixture builds a workstation folder holding this
 * test program, a server folder whose bootstrap program is a shell script, and registry entries
 * that link the two. The child runs a single test and prints its results, which parseChild reads,
 * while the script writes a marker file, which recorded reads. Tests adjust the folders, run the
 * child and then compare both sources with the copied files.
 */
#include "ZrStartBootstrapperAndQuitIfNeeded.h"

#include "ZrLockfile.h"
#include "ZrRegistry.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// These variables reach the child through its environment. The first one turns the child test on,
// the second gives its argv[0], and the third names the file that the script writes.
const char kChild[] = "ZR_TEST_BOOTSTRAP_CHILD";
const char kArgv0[] = "ZR_TEST_BOOTSTRAP_ARGV0";
const char kMarker[] = "ZR_TEST_BOOTSTRAP_MARKER";
const QString kUninstall
    = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
// The two GUIDs differ, so an update is due unless a test rewrites one of the ini files.
const QString kServerGuid = QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}");
const QString kLocalGuid = QStringLiteral("{6fa459ea-ee8a-3ca4-894e-db77e160355e}");
const QString kKey = QStringLiteral("CorvellaRoradi.org-2");

// A number stays at -1 when the child printed no line for it, for example "exec" after a false
// answer.
struct ChildRun
{
    bool finished = false;
    int result = -1; // what the bootstrapper answered
    int exec = -1; // the return code of the event loop after a true answer
    qint64 elapsedMs = -1;
    QString output;
};

ChildRun parseChild(QProcess &child)
{
    ChildRun run;
    // A child that crashes or runs longer than 60 seconds counts as not finished.
    run.finished = child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit;
    run.output = QString::fromUtf8(child.readAll());
    // The output also holds log and test framework lines, so the multiline option lets ^ and $
    // match at every line. For "exec", a line "exec=0" gives 0; without such a line the answer is
    // -1.
    const auto number = [&](const char *name) {
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                 QRegularExpression::MultilineOption)
                  .match(run.output);
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    };
    run.result = int(number("result"));
    run.exec = int(number("exec"));
    run.elapsedMs = number("elapsed");
    return run;
}

} // namespace

// Runs in the copy of this program inside a workstation installation's "Program" folder.
TEST(ZrBootstrapperChild, RunsTheBootstrapper)
{
    // In an ordinary run of the whole test program the variable is not set and this test is
    // skipped.
    if (!qEnvironmentVariableIsSet(kChild))
        GTEST_SKIP() << "runs only in the copied program";
    QByteArray argv0 = qgetenv(kArgv0);
    // The space and the non-ASCII letter show whether an argument arrives in one piece and with
    // its encoding intact.
    QByteArray argument = QStringLiteral("--mode=ä b").toUtf8();
    int argc = 2;
    // QCoreApplication keeps referring to argc and argv, so these arrays have to outlive it.
    char *argv[] = {argv0.data(), argument.data(), nullptr};
    QCoreApplication application(argc, argv);
    QElapsedTimer clock;
    clock.start();
    const bool result = startBootstrapperAndQuitIfNeeded();
    std::printf("elapsed=%lld\nresult=%d\n", static_cast<long long>(clock.elapsed()),
                result ? 1 : 0);
    if (result) {
        // If the expected quit never comes, the loop ends with 99 after 20 seconds. That is well
        // below the 60 seconds the parent waits, so the parent sees a wrong code and not a
        // timeout.
        QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
        std::printf("exec=%d\n", QCoreApplication::exec());
    }
    std::fflush(stdout);
}

// Gives each test its own workstation, server share, platform state and temporary folder. The
// children take over the variables set by m_root and m_tmp, so parent and child work on the same
// registry state and the same folder for copies.
class ZrBootstrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (::geteuid() != 0)
            GTEST_SKIP()
                << "the uninstall entries are machine-wide registry state, written by root";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(path("tmp")));
        ASSERT_TRUE(QDir().mkpath(path("ws/Program")));
        ASSERT_TRUE(QDir().mkpath(path("server")));
        m_program = path("ws/Program/ZrCoreTests");
        // The link names the running test program. A hard link puts it into the workstation folder
        // without copying the data; a symbolic link would not do, because /proc/self/exe would
        // lead back to the original place. Hard links cannot cross file systems, hence the copy as
        // a second way.
        const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        if (::link(QFile::encodeName(self).constData(), QFile::encodeName(m_program).constData())
            != 0) {
            ASSERT_TRUE(QFile::copy(self, m_program));
        }
        writeFile("ws/Program/CorvellaRoradi.ini",
                  "[General]\nVersionGUID=" + kLocalGuid.toUtf8() + "\n");
        writeFile("server/CorvellaRoradi.ini",
                  "[General]\nVersionGUID=" + kServerGuid.toUtf8() + "\n");
        writeBootstrapProgram("server/CorvellaBootstrap");
        writeFile("server/bootstrapperfiles.dat", "CorvellaBootstrap\n");
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void writeFile(const QString &relative, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        // Truncating matters because several tests write the same file again with shorter content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Stands in for the bootstrap program: records where it runs from and its arguments.
    void writeBootstrapProgram(const QString &relative, bool executable = true)
    {
        // The script writes to a ".part" file and then renames it, so the marker is complete as
        // soon as it exists and recorded cannot read half of it. Its lines are the script's path,
        // the working directory and then one argument each.
        writeFile(
            relative,
            QByteArray("#!/bin/sh\n{ printf '%s\\n' \"$0\"; pwd; printf '%s\\n' \"$@\"; } > \"$")
                + kMarker + ".part\" && mv \"$" + kMarker + ".part\" \"$" + kMarker + "\"\n");
        // Set on every call, because rewriting an existing file keeps its old mode. A test can
        // therefore switch the same program between executable and not executable.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(path(relative), permissions));
    }

    // The name of the root value is a parameter so that a test can write one that must not be
    // recognised.
    void registerInstallation(const QString &name, const QString &root, const QString &share,
                              const QString &rootValueName = QStringLiteral("WorkstationLocalPath"))
    {
        const QString key = kUninstall + QLatin1Char('\\') + name;
        ASSERT_TRUE(ZrRegistry::writeString(key, rootValueName, root,
                                            ZrIRegistry::HKEY_LOCAL_MACHINE,
                                            ZrIRegistry::KEY_ALL_ACCESS));
        ASSERT_TRUE(ZrRegistry::writeString(key, QStringLiteral("ServerShare"), share,
                                            ZrIRegistry::HKEY_LOCAL_MACHINE,
                                            ZrIRegistry::KEY_ALL_ACCESS));
    }
    void registerWorkstation(const QString &name = kKey)
    {
        registerInstallation(name, path("ws"), path("server"));
    }

    // Has to be the path the bootstrapper builds below TMPDIR; for root it ends in
    // "zr-bootstrap-0".
    QString privateFolder() const
    {
        return path(QStringLiteral("tmp/zr-bootstrap-%1").arg(::geteuid()));
    }
    // For tests that put something into the folder before the bootstrapper makes it.
    void makePrivateFolder() const
    {
        ::mkdir(QFile::encodeName(privateFolder()).constData(), 0700);
    }
    // The GUID loses its braces and the key follows without a separator:
    // "1b4e28ba-2fa1-11d2-883f-0016d3cca427CorvellaRoradi.org-2" for the defaults. The GUID is
    // copied first because remove changes the string in place.
    QString copyDir(const QString &guid = kServerGuid, const QString &key = kKey) const
    {
        return privateFolder() + QLatin1Char('/') + QString(guid).remove('{').remove('}') + key;
    }
    // Numbered by run, so a marker from an earlier run is not taken for the current one.
    QString marker() const { return path(QStringLiteral("marker%1.txt").arg(m_runs)); }

    void startChild(QProcess &child, const QString &argv0 = QStringLiteral("Program/ZrCoreTests"))
    {
        // Counted up before marker is called, so the child and a later call of recorded use the
        // same file name.
        ++m_runs;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        environment.insert(QString::fromLatin1(kArgv0), argv0);
        environment.insert(QString::fromLatin1(kMarker), marker());
        child.setProcessEnvironment(environment);
        // Log messages may go to standard error; merging puts them into the output that the tests
        // search.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Without the filter the child would run all the tests again. The program is started by
        // its full path, while argv0 only reaches the QCoreApplication made in the child.
        child.start(m_program, {QStringLiteral("--gtest_filter=ZrBootstrapperChild.*")});
    }
    ChildRun runChild(const QString &argv0 = QStringLiteral("Program/ZrCoreTests"))
    {
        QProcess child;
        startChild(child, argv0);
        return parseChild(child);
    }

    // The lines the stand-in bootstrap program recorded; empty when it did not run.
    QStringList recorded(bool wait = true) const
    {
        // The script runs on its own and may finish after the child has ended, so its marker is
        // awaited for up to 10 seconds. Tests that expect no start pass false and look only once.
        QElapsedTimer clock;
        clock.start();
        while (wait && !QFile::exists(marker()) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QFile file(marker());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Must come before the two variables below, whose values are built from it.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT",
                                     QFile::encodeName(m_dir.filePath("state"))};
    ZrTest::ScopedEnvironment m_tmp{"TMPDIR", QFile::encodeName(m_dir.filePath("tmp"))};
    QString m_program;
    int m_runs = 0;
};

TEST_F(ZrBootstrapperTest, NewerServerCopiesListedFilesStartsCopyAndQuits)
{
    registerWorkstation();
    // Both separators, a subfolder, and files the run does not need.
    writeFile("server/bootstrapperfiles.dat",
              "CorvellaBootstrap\r\nlib\\libZrLogger.so\nPlugins/platforms/libq.so\n");
    writeFile("server/lib/libZrLogger.so", "logger");
    writeFile("server/Plugins/platforms/libq.so", "plugin");
    writeFile("server/unlisted.so", "x");

    const ChildRun run = runChild();
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    // An answer of 1 together with exec 0 means that the quit was queued and ended the loop, since
    // the guard timer would have given 99.
    EXPECT_EQ(run.result, 1) << run.output.toStdString();
    EXPECT_EQ(run.exec, 0) << run.output.toStdString();

    const QString program = m_dir.filePath("ws/Program/ZrCoreTests");
    const QString copiedProgram = copyDir() + QStringLiteral("/CorvellaBootstrap");
    // The script's path and working directory come first, then the options, then the child's own
    // arguments. Its argv[0] is passed on here because it differs from the full program path.
    EXPECT_EQ(recorded(),
              (QStringList{copiedProgram, QDir::currentPath(), "-id", kKey, "-appPath",
                           QFileInfo(program).canonicalFilePath(), "Program/ZrCoreTests",
                           QStringLiteral("--mode=ä b")}));
    EXPECT_TRUE(QFileInfo(copiedProgram).isExecutable());
    {
        // Closed before the next run, which would keep a copy in use.
        QFile copied(copyDir() + QStringLiteral("/Plugins/platforms/libq.so"));
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(copied.readAll(), QByteArray("plugin"));
    }
    EXPECT_TRUE(QFile::exists(copyDir() + QStringLiteral("/lib/libZrLogger.so")));
    EXPECT_FALSE(QFile::exists(copyDir() + QStringLiteral("/unlisted.so")));
    // The lock lies beside the copy folder, not inside it, and is gone once the start is done.
    EXPECT_FALSE(QFile::exists(copyDir() + QStringLiteral(".lock")));

    // The copy lies in a folder of the user's own.
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link to a folder would fail the next check.
    ASSERT_EQ(::lstat(QFile::encodeName(privateFolder()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // A program whose first argument is its full path names it once.
    const QString full = QFileInfo(program).canonicalFilePath();
    const ChildRun again = runChild(full);
    EXPECT_EQ(again.result, 1) << again.output.toStdString();
    // Leaves out the script's path and the working directory, which were compared above.
    EXPECT_EQ(recorded().mid(2),
              (QStringList{"-id", kKey, "-appPath", full, QStringLiteral("--mode=ä b")}));
}

TEST_F(ZrBootstrapperTest, WithoutFileListTheBuiltInFilesAreCopied)
{
    registerWorkstation();
    for (const char *name : {"libZrLogger.so", "libZrOS.so", "libZrPlatform.so"})
        writeFile(QStringLiteral("server/") + name, name);
    writeFile("server/bootstrapperfiles.dat", ""); // empty counts as missing

    const ChildRun run = runChild();
    EXPECT_EQ(run.result, 1) << run.output.toStdString();
    EXPECT_EQ(run.exec, 0);
    EXPECT_EQ(recorded().value(0), copyDir() + QStringLiteral("/CorvellaBootstrap"));
    QDir copy(copyDir());
    // The full listing also shows that the other server files, such as CorvellaRoradi.ini, are not
    // copied.
    EXPECT_EQ(
        copy.entryList(QDir::Files, QDir::Name),
        (QStringList{"CorvellaBootstrap", "libZrLogger.so", "libZrOS.so", "libZrPlatform.so"}));
}

TEST_F(ZrBootstrapperTest, NothingIsStartedWhenThereIsNoUpdate)
{
    // In the first case mid(1, 36) cuts the text between the braces, so both sides hold the same
    // GUID in different notation. In the other two the server gives no usable GUID, which counts
    // as no update.
    struct Case
    {
        const char *what;
        QByteArray serverIni;
        QByteArray localIni;
        bool staleCopyRemoved;
    } cases[] = {
        {"equal GUIDs, braces on one side only", "VersionGUID=" + kServerGuid.toUtf8() + "\n",
         "[General]\nVersionGUID=" + kServerGuid.mid(1, 36).toUtf8() + "\n", true},
        {"server GUID missing", "Other=1\n", "VersionGUID=" + kLocalGuid.toUtf8() + "\n", true},
        {"server GUID no GUID", "VersionGUID=not-a-guid\n", "", true},
    };
    registerWorkstation();
    makePrivateFolder();
    for (const Case &c : cases) {
        writeFile("server/CorvellaRoradi.ini", c.serverIni);
        writeFile("ws/Program/CorvellaRoradi.ini", c.localIni);
        // Takes the text after "=" from the server's ini. What is no GUID becomes the null GUID,
        // and the copy folder named after that one must be cleared as well.
        const QUuid server(QString::fromUtf8(c.serverIni).section('=', 1).trimmed());
        const QString stale = copyDir(server.toString(), kKey);
        // writeFile wants a path relative to m_dir, so the root and the slash after it are cut
        // off.
        writeFile(stale.mid(m_dir.path().size() + 1) + QStringLiteral("/CorvellaBootstrap"), "old");

        const ChildRun run = runChild();
        EXPECT_EQ(run.result, 0) << c.what << run.output.toStdString();
        EXPECT_EQ(QFile::exists(stale), !c.staleCopyRemoved) << c.what;
        EXPECT_TRUE(recorded(false).isEmpty()) << c.what;
    }
}

TEST_F(ZrBootstrapperTest, OnlyTheFirstMatchingInstallationQualifies)
{
    // A name qualifies if it is one of the two product names, alone or followed by "-" and digits
    // only. Case counts, and nothing may follow the digits.
    struct Case
    {
        const char *name;
        bool qualifies;
    } cases[] = {
        {"CorvellaRoradi.org", true},      {"CorvellaRoradi.org-3", true},
        {"Corvella Roradi", true},         {"Corvella Roradi-10", true},
        {"CorvellaRoradi.org-", false},    {"CorvellaRoradi.org-3a", false},
        {"CorvellaRoradi.org-3-4", false}, {"corvellaroradi.org", false},
        {"Corvella Roradi 2", false},
    };
    for (const Case &c : cases) {
        registerWorkstation(QString::fromUtf8(c.name));
        const ChildRun run = runChild();
        EXPECT_EQ(run.result, c.qualifies ? 1 : 0) << c.name << run.output.toStdString();
        if (c.qualifies) {
            EXPECT_EQ(recorded().mid(2, 2), (QStringList{"-id", c.name}));
        }
        // Removed again so that the next name is judged alone.
        ASSERT_TRUE(ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE,
                                           kUninstall + "\\" + c.name,
                                           ZrIRegistry::KEY_ALL_ACCESS));
    }

    // Entries that are no workstation installation of this program come first in the list.
    registerInstallation("CorvellaRoradi.org-5", path("ws"), path("server"),
                         "workstationLocalPath");
    // Entry 5 spells the value name with a small "w", entry 6 names another folder, and entry 7
    // names the Program folder instead of the one above it.
    registerInstallation("CorvellaRoradi.org-6", path("elsewhere"), path("server"));
    registerInstallation("CorvellaRoradi.org-7", path("ws/Program"), path("server"));
    // The root fits here, but the ServerShare value is missing.
    ASSERT_TRUE(ZrRegistry::writeString(
        kUninstall + "\\CorvellaRoradi.org-8", "WorkstationLocalPath", path("ws"),
        ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    EXPECT_EQ(runChild().result, 0);
    // "ws/Program/.." is the same folder as "ws", so it matches although the text differs. Entry
    // 10 matches too, but entry 9 is used; in plain text order "-10" would have come first.
    registerInstallation("CorvellaRoradi.org-9", path("ws/Program/.."), path("server"));
    registerInstallation("CorvellaRoradi.org-10", path("ws"), path("server"));
    const ChildRun run = runChild();
    EXPECT_EQ(run.result, 1) << run.output.toStdString();
    EXPECT_EQ(recorded().mid(2, 2), (QStringList{"-id", "CorvellaRoradi.org-9"}));
}

TEST_F(ZrBootstrapperTest, EntriesLeavingTheFoldersAreRefused)
{
    registerWorkstation();
    const char *entries[] = {
        "../escape", "lib\\..\\..\\escape", "lib/../../escape", "/escape", "\\escape", "C:\\escape",
        ".."};
    // "../escape" seen from the server folder is this existing file, so the refusal cannot come
    // from a missing source. Seen from the copy folder, the same entry would land in the private
    // folder, which is checked at the end of the loop.
    writeFile("escape", "outside");
    for (const char *entry : entries) {
        // The valid entry in front shows that one refused entry stops the whole copy: no copy
        // folder is left.
        writeFile("server/bootstrapperfiles.dat", QByteArray("CorvellaBootstrap\n") + entry + "\n");
        const ChildRun run = runChild();
        EXPECT_EQ(run.result, 0) << entry << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("file list entry refused"))) << entry;
        EXPECT_FALSE(QFile::exists(copyDir())) << entry;
        EXPECT_TRUE(recorded(false).isEmpty()) << entry;
        EXPECT_FALSE(QFile::exists(privateFolder() + QStringLiteral("/escape"))) << entry;
    }
}

TEST_F(ZrBootstrapperTest, FailuresAreLoggedAndTheProgramGoesOn)
{
    registerWorkstation();
    // "message" is searched for in the child's output, so it has to match the logged text letter
    // for letter.
    struct Case
    {
        const char *what;
        QByteArray list;
        bool executable;
        const char *message;
    } cases[] = {
        {"bootstrap program not executable", "CorvellaBootstrap\n", false,
         "faild to start bootstrap: path="},
        {"listed file missing", "CorvellaBootstrap\nmissing.so\n", true, "copy_file"},
        {"empty entry names the share itself", "CorvellaBootstrap\n\n", true, "copy_file"},
    };
    for (const Case &c : cases) {
        // Written again for each case, because the case before may have left it without the right
        // to execute.
        writeBootstrapProgram("server/CorvellaBootstrap", c.executable);
        writeFile("server/bootstrapperfiles.dat", c.list);
        const ChildRun run = runChild();
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.result, 0) << c.what << run.output.toStdString();
        EXPECT_EQ(run.exec, -1) << c.what; // no quit queued, no loop run
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message)))
            << c.what << run.output.toStdString();
        EXPECT_TRUE(recorded(false).isEmpty()) << c.what;
    }

    // A private folder that others may enter is not used.
    writeBootstrapProgram("server/CorvellaBootstrap");
    writeFile("server/bootstrapperfiles.dat", "CorvellaBootstrap\n");
    // The runs above may already have made the folder; mkdir then changes nothing, and the
    // permissions are set either way.
    makePrivateFolder();
    ASSERT_TRUE(QFile::setPermissions(privateFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));
    const ChildRun run = runChild();
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("create_directory")))
        << run.output.toStdString();
    EXPECT_TRUE(recorded(false).isEmpty());
}

TEST_F(ZrBootstrapperTest, LockHeldByAnotherProcessIsWaitedForThenNothingStarts)
{
    registerWorkstation();
    makePrivateFolder();
    writeFile(copyDir().mid(m_dir.path().size() + 1) + QStringLiteral("/CorvellaBootstrap"),
              "not ours");

    {
        // Held by this process, so to the child it is the lock of another one.
        ZrOS::ZrLockfile lock(copyDir() + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.locked());
        const ChildRun run = runChild();
        EXPECT_EQ(run.result, 0) << run.output.toStdString();
        // The clock covers only the bootstrapper call. The lower bound shows that it waited for
        // the lock, the upper one that it gave up by itself.
        EXPECT_GE(run.elapsedMs, 4000);
        EXPECT_LT(run.elapsedMs, 20000);
        EXPECT_TRUE(recorded(false).isEmpty());
        // Neither removed nor filled behind the holder's back.
        QFile file(copyDir() + QStringLiteral("/CorvellaBootstrap"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("not ours"));
        file.close();
    }

    // A holder that lets go while the copy waits: the copy is made afresh and started.
    ZrOS::ZrLockfile lock(copyDir() + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.locked());
    QProcess child;
    startChild(child);
    ASSERT_TRUE(child.waitForStarted());
    // Gives the child time to reach the lock. The wait seen above lasts at least 4 seconds, so it
    // should still be waiting when the lock is released after 1.5.
    QThread::msleep(1500);
    lock.close();
    const ChildRun run = parseChild(child);
    EXPECT_EQ(run.result, 1) << run.output.toStdString();
    EXPECT_EQ(run.exec, 0);
    // The script ran from the copy folder, so the "not ours" file there has been replaced.
    EXPECT_EQ(recorded().value(0), copyDir() + QStringLiteral("/CorvellaBootstrap"));
}

TEST_F(ZrBootstrapperTest, CopyInUseByARunningProgramIsKept)
{
    registerWorkstation();
    // The server now has the local GUID, so the run has only the old copy under that GUID to clear
    // away.
    writeFile("server/CorvellaRoradi.ini",
              "VersionGUID=" + kLocalGuid.toUtf8() + "\n"); // no update due
    makePrivateFolder();
    const QString inUse = copyDir(kLocalGuid) + QStringLiteral("/CorvellaBootstrap");
    writeFile(inUse.mid(m_dir.path().size() + 1), "running");
    {
        // An open file in this process is enough for the copy to count as in use: the removal is
        // given up and logged, and the answer stays 0.
        QFile held(inUse);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        const ChildRun run = runChild();
        EXPECT_EQ(run.result, 0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("remove_all"))) << run.output.toStdString();
        EXPECT_TRUE(QFile::exists(inUse));
    }
    // With the file closed, the next run removes the folder that the previous one had to keep.
    EXPECT_EQ(runChild().result, 0);
    EXPECT_FALSE(QFile::exists(copyDir(kLocalGuid)));
}

TEST(ZrBootstrapper, WithoutInstallationNothingIsDone)
{
    QTemporaryDir dir;
    ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(dir.filePath("state")));
    ZrTest::ScopedEnvironment tmp("TMPDIR", QFile::encodeName(dir.path()));
    // Must give false and not rely on an application object, since none exists yet.
    EXPECT_FALSE(startBootstrapperAndQuitIfNeeded()); // no application object
    int argc = 1;
    char name[] = "bootstraptest";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EXPECT_FALSE(startBootstrapperAndQuitIfNeeded());
    // Hidden entries are listed too: neither platform state nor a private folder may have been
    // created.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}
