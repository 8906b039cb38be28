/*
 * Runs the system helpers against the real Unix system: starting programs, finding processes,
 * reading the environment, querying a Windows-style registry and changing file owners. The program
 * tests write a shell script that records its arguments in the file named by ZR_TEST_ARGS_OUT,
 * then read that file back. The registry tests set ZR_PLATFORM_ROOT to a temporary folder before
 * they write keys, and the helpers are then asked about those keys. Checks that need root are
 * skipped for other users.
 */
#include "ZrSystemHelpers.h"

#include "ZrRegistry.h"

#include "ZrRegistryStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ZrTest::exceptionText;

// A program that writes its arguments, one "[argument]" line each, to $ZR_TEST_ARGS_OUT.
QString writeArgumentsProgram(const QTemporaryDir &dir, const char *before = "")
{
    // The blank in the name makes each launch also prove that the program path is not split.
    const QString program = dir.filePath(QStringLiteral("print args"));
    QFile file(program);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The output is written under a .tmp name and renamed when complete, so a reader that finds
    // the final file never sees half of it. The text in before runs ahead of that and serves to
    // delay the output.
    file.write(QByteArray("#!/bin/sh\n") + before
               + "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$ZR_TEST_ARGS_OUT.tmp\"\n"
                 "mv \"$ZR_TEST_ARGS_OUT.tmp\" \"$ZR_TEST_ARGS_OUT\"\n");
    // Closing flushes the script, which has to be complete before it is started.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

QStringList readArguments(const QString &file)
{
    QFile input(file);
    // The marker keeps a program that never wrote its file apart from one that ran without
    // arguments, which gives an empty list.
    if (!input.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    // "[plain]\n[two]\n" splits into "[plain]", "[two]" and an empty rest, which is dropped. An
    // empty file splits into just that rest and so gives no arguments.
    QStringList arguments = QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'));
    arguments.removeLast(); // after the last line end
    // Strips the brackets; "[]" becomes an empty argument, which would be invisible without them.
    for (QString &argument : arguments)
        argument = argument.mid(1, argument.size() - 2);
    return arguments;
}

} // namespace

TEST(ZrSystemHelpers, ExecuteProgramPassesArgumentsExactlyWithoutShell)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    // The started program inherits this variable and learns from it where to write.
    ZrTest::ScopedEnvironment env("ZR_TEST_ARGS_OUT", QFile::encodeName(out));
    const QString program = writeArgumentsProgram(dir);

    // Quotes hold blanks together, \" inside them gives a plain quote, and "" gives an empty
    // argument. Two backslashes outside quotes stay two, and shell characters such as $( ; | &
    // arrive as ordinary text.
    struct Case {
        QString parameters;
        QStringList expected;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("plain two"), {QStringLiteral("plain"), QStringLiteral("two")}},
        {QStringLiteral("\"with blanks\" \"say \\\"hi\\\"\""), {QStringLiteral("with blanks"), QStringLiteral("say \"hi\"")}},
        {QStringLiteral("a\\\\b \"\" $(touch x) ;|&"), {QStringLiteral("a\\\\b"), QString(), QStringLiteral("$(touch"),
                                                        QStringLiteral("x)"), QStringLiteral(";|&")}},
        {QStringLiteral("\"ä ß « »\""), {QStringLiteral("ä ß « »")}},
    };
    for (const Case &c : cases) {
        // Without this, a launch that writes nothing would be judged by the previous case's
        // output.
        QFile::remove(out);
        // This flag makes the call wait for the program to end, so the output can be read straight
        // afterwards.
        EXPECT_TRUE(ExecuteProgram(program, QString(), c.parameters, ZR_SEE_MASK_NOCLOSEPROCESS));
        EXPECT_EQ(readArguments(out), c.expected) << c.parameters.toStdString();
    }
    // A shell would have run "touch x" and left this file in the current directory.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("x"))));
}

TEST(ZrSystemHelpers, ExecuteProgramWaitsOnlyWithNoCloseProcess)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    ZrTest::ScopedEnvironment env("ZR_TEST_ARGS_OUT", QFile::encodeName(out));
    const QString program = writeArgumentsProgram(dir, "sleep 0.4\n");

    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ExecuteProgram(program, QString(), QStringLiteral("waited"), ZR_SEE_MASK_NOCLOSEPROCESS));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(readArguments(out), QStringList{QStringLiteral("waited")});

    // A second folder is needed because the script name is fixed; both scripts write to the same
    // output file.
    QTemporaryDir slowDir;
    const QString slow = writeArgumentsProgram(slowDir, "sleep 2\n");
    // The file left by the waited run would defeat the check below that the detached program has
    // not finished yet.
    QFile::remove(out);
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(OpenFileInProgram(slow, QString(), QStringLiteral("detached")));
    // The limit lies below the script's two seconds of sleep, so a call that waited for it would
    // fail, while a slow start still has room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(QFileInfo::exists(out));
    // Polls for at most 200 * 50 ms = 10 s, then lets the comparison report a missing file.
    for (int i = 0; i < 200 && !QFileInfo::exists(out); ++i)
        QThread::msleep(50);
    EXPECT_EQ(readArguments(out), QStringList{QStringLiteral("detached")});
}

TEST(ZrSystemHelpers, ExecuteProgramOfMissingFileThrowsSystemText)
{
    // An absolute path and a bare name fail with the same text, and they do so even with flags 0,
    // where the call does not wait for the program. The trailing line break is part of the
    // message.
    EXPECT_EQ(exceptionText([] { ExecuteProgram(QStringLiteral("/no/such/program"), QString(), QString(), 0); }),
              "The system cannot find the file specified.\r\n");
    EXPECT_EQ(exceptionText([] { ExecuteProgram(QStringLiteral("zr-no-such-program-anywhere"), QString(), QString(), 0); }),
              "The system cannot find the file specified.\r\n");
}

TEST(ZrSystemHelpers, FindProcessIdComparesTheExactName)
{
    // A program under a name no other process has: parallel test runs share every other name.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The prefix has 8 characters, so with a process id of up to 7 digits the name fits into the
    // 15 characters Linux keeps as a process's short name.
    const QString own = QStringLiteral("zr-find-%1").arg(::getpid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), folder.filePath(own)));
    QProcess child;
    child.start(folder.filePath(own), {QStringLiteral("30")});
    // The process id is valid only once the child has started.
    ASSERT_TRUE(child.waitForStarted());

    EXPECT_EQ(FindProcessId(own.toStdWString()), static_cast<unsigned long>(child.processId()));
    // Case matters, and 0 is the answer when no process matches.
    EXPECT_EQ(FindProcessId(own.toUpper().toStdWString()), 0u);
    EXPECT_EQ(FindProcessId(L"zr-no-such-process"), 0u);
    // Ends the 30 s sleep early and then collects the child, so that it does not outlive the test.
    child.kill();
    child.waitForFinished();
}

TEST(ZrSystemHelpers, SystemQuestions)
{
    EXPECT_TRUE(ZrIsWindows8Point1OrGreater());
    EXPECT_FALSE(ZrIsWindowsServerOS());
    EXPECT_EQ(IsOperationSystem64Bit(), sizeof(void *) == 8);
    EXPECT_EQ(SysErrorMessage(5), QStringLiteral("Access is denied.\r\n"));
    // An unknown code gives an empty text rather than an exception.
    EXPECT_TRUE(SysErrorMessage(999999).isEmpty());

    // The buffer is zeroed and its last byte is withheld from gethostname(), so the name is
    // terminated even if it had to be cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(GetHostName(), QString::fromLatin1(host));

    {
        // Blanks all three variables first, because the tests may themselves be running in an SSH
        // session. One filled variable is then enough for a true answer.
        ZrTest::ScopedEnvironment a("SSH_CONNECTION", "");
        ZrTest::ScopedEnvironment b("SSH_CLIENT", "");
        ZrTest::ScopedEnvironment c("SSH_TTY", "");
        EXPECT_FALSE(IsTerminalServerSession());
        ZrTest::ScopedEnvironment d("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");
        EXPECT_TRUE(IsTerminalServerSession());
    }

    EXPECT_TRUE(ZrSetEnvironmentVariable(QStringLiteral("ZR_TEST_VARIABLE"), QStringLiteral("wert ä")));
    EXPECT_EQ(ZrGetEnvironmentVariable(QStringLiteral("ZR_TEST_VARIABLE")), QStringLiteral("wert ä"));
    // A name containing '=' cannot be stored in the environment, and the failure comes back as
    // false.
    EXPECT_FALSE(ZrSetEnvironmentVariable(QStringLiteral("A=B"), QStringLiteral("x")));
    EXPECT_TRUE(ZrGetEnvironmentVariable(QStringLiteral("ZR_TEST_NOT_SET_ANYWHERE")).isEmpty());
}

TEST(ZrSystemHelpers, AdminPrivilegesFollowTheEffectiveUser)
{
    // This comparison holds for any user; the rest of the test needs root.
    EXPECT_EQ(HasAdminPrivileges() != 0, ::geteuid() == 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop the effective user";
    // Only the effective user counts: a root process that dropped it has no rights.
    const pid_t pid = ::fork();
    // The child drops the user so that the test process keeps root for later tests. Its exit code
    // carries the result: 2 if the switch failed, 1 if rights were still reported, 0 if all is
    // well. _exit() leaves without running the test framework's cleanup a second time.
    if (pid == 0)
        ::_exit(::seteuid(65534) != 0 ? 2 : HasAdminPrivileges() != 0 ? 1 : 0);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code means something only if the child ended normally, so that is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

class ZrSystemRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running.
        if (::geteuid() != 0)
            GTEST_SKIP() << "machine-wide registry needs root";
    }

    static void writeDword(const QString &path, const QString &name, int value)
    {
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(ZrRegistry::writeInt32(path, name, value, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    }
    static void writeText(const QString &path, const QString &name, const QString &value)
    {
        ASSERT_TRUE(ZrRegistry::writeString(path, name, value, ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    }

    // Must be declared before m_root, whose initializer reads its path. In reverse, the folder is
    // removed only after m_root is gone.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

TEST_F(ZrSystemRegistryTest, DotNetVersionsFollowTheirKeys)
{
    const QString ndp = QStringLiteral("Software\\Microsoft\\NET Framework Setup\\NDP\\");
    // Version 3.0 is marked by "InstallSuccess" in a Setup subkey, unlike the others, which use
    // "Install" in their own key.
    writeDword(ndp + "v3.0\\Setup", "InstallSuccess", 1);
    writeText(ndp + "v3.0\\Setup", "Version", "3.0.4506.30");
    writeDword(ndp + "v3.5", "Install", 1);
    writeText(ndp + "v3.5", "Version", "3.5.30729.1");
    // Differs from v4\Client below only in its version text: 4.0.30318.9 is expected to count as
    // not installed, 4.8 as installed, although "Install" is 1 in both.
    writeDword(ndp + "v4\\Full", "Install", 1);
    writeText(ndp + "v4\\Full", "Version", "4.0.30318.9");
    writeDword(ndp + "v4\\Client", "Install", 1);
    writeText(ndp + "v4\\Client", "Version", "4.8");

    // 2.0 lacks "Install": 3.0 and 3.5 depend on it.
    EXPECT_FALSE(IsDotNetFrameworkInstalled(ZrDotNet35));
    // This one value turns the answer for 3.5 from false to true.
    writeDword(ndp + "v2.0.50727", "Install", 1);
    // 1.0 and 1.1 have no keys here, and a number cast to the enum must give false as well.
    struct Case {
        ZrDotNetVersion version;
        bool expected;
    } cases[] = {
        {ZrDotNet10, false},     {ZrDotNet11, false},      {ZrDotNet20, true},
        {ZrDotNet30, true},      {ZrDotNet35, true},       {ZrDotNet4Client, true},
        {ZrDotNet4Full, false},  {ZrDotNetVersion(7), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsDotNetFrameworkInstalled(c.version), c.expected) << c.version;
}

TEST_F(ZrSystemRegistryTest, PendingRestartFromAnyOfItsKeys)
{
    const QString sessionManager = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    EXPECT_FALSE(MustWindowsRestartedBeforeChangeSystem());
    // Blanks alone do not count as an entry.
    writeText(sessionManager, "SetupExecute", "   ");
    EXPECT_FALSE(MustWindowsRestartedBeforeChangeSystem());
    writeText(sessionManager, "SetupExecute", "autocheck");
    EXPECT_TRUE(MustWindowsRestartedBeforeChangeSystem());
    // Each source is put back to a value that does not count before the next is tried, so a true
    // answer can only come from the one just written.
    writeText(sessionManager, "SetupExecute", "");

    // A rename list of several entries counts too.
    ASSERT_TRUE(ZrRegistry::writeStringMultiRow(sessionManager, "PendingFileRenameOperations",
                                                {QStringLiteral("\\??\\C:\\old"), QString()},
                                                ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    EXPECT_TRUE(MustWindowsRestartedBeforeChangeSystem());
    // A list counts only if some entry has more than blanks in it.
    ASSERT_TRUE(ZrRegistry::writeStringMultiRow(sessionManager, "PendingFileRenameOperations",
                                                {QStringLiteral(" "), QString()},
                                                ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    EXPECT_FALSE(MustWindowsRestartedBeforeChangeSystem());

    // Here the number decides: 2 asks for a restart, 0 does not.
    writeDword(QStringLiteral("SOFTWARE\\Microsoft\\Updates\\UpdateExeVolatile"), "Flags", 2);
    EXPECT_TRUE(MustWindowsRestartedBeforeChangeSystem());
    writeDword(QStringLiteral("SOFTWARE\\Microsoft\\Updates\\UpdateExeVolatile"), "Flags", 0);
    EXPECT_FALSE(MustWindowsRestartedBeforeChangeSystem());

    const QString reboot = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired");
    EXPECT_FALSE(RegistryKeyExists(ZrRegistryStore::LocalMachine, reboot, ZrIRegistry::KEY_READ));
    // For this key mere existence counts, so the value's name and content are arbitrary; writing
    // it creates the key. It comes last because the key is not removed again.
    writeDword(reboot, "x", 1);
    EXPECT_TRUE(RegistryKeyExists(ZrRegistryStore::LocalMachine, reboot, ZrIRegistry::KEY_READ));
    EXPECT_TRUE(MustWindowsRestartedBeforeChangeSystem());
}

TEST(ZrSystemHelpers, TakePossessionOfFileMapsWellKnownSids)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing owners needs root";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("owned"));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    // Starts from an owner and group other than root, so the changes below are visible.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);

    // This SID stands for the Windows system account and is mapped to user id 0.
    TakePossessionOfFile(file, QStringLiteral("S-1-5-18"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    // Not every system has a group "users"; without it this mapping is not checked. The SID
    // changes the file's group, not its user.
    if (const group *users = ::getgrnam("users")) {
        TakePossessionOfFile(file, QStringLiteral("S-1-5-32-545"));
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_gid, users->gr_gid);
    }

    // Errors carry the system text followed by the SID or file concerned.
    EXPECT_EQ(exceptionText([&] { TakePossessionOfFile(file, QStringLiteral("S-1-9-nonsense")); }),
              "The security ID structure is invalid.\r\n\r\nSID: S-1-9-nonsense");
    // Only the SID line is checked here; the system text before it is left open.
    EXPECT_NE(exceptionText([&] { TakePossessionOfFile(file, QStringLiteral("S-1-1-0")); }).find("\r\nSID: S-1-1-0"),
              std::string::npos);
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(exceptionText([&] { TakePossessionOfFile(missing, QStringLiteral("S-1-5-18")); }),
              "The system cannot find the file specified.\r\n\r\nFile: " + missing.toStdString());
}

TEST(ZrSystemHelpers, SleepBlocksTheCallingThread)
{
    const auto start = std::chrono::steady_clock::now();
    ZrSleep(60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    ZrSleep(0);
    // Read as an unsigned 32-bit number, -5 would mean a sleep of about 49 days, so returning at
    // all is the check.
    ZrSleep(-5); // nothing to wait for
}
