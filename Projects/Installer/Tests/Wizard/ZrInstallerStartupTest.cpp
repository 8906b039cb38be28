/*
 * Runs the built installer as a child process and judges it from outside: by the log files it
 * writes, its exit code and what /proc tells of running programs. Each case makes an
 * InstallerProcess, starts it with arguments and then polls, because the log and a restarted copy
 * appear at their own pace. The copy is no child of the test, so the restart test looks it up by
 * its program path and hands its pid back for cleanup. The last test calls the key name check
 * directly, without a process.
 */
#include "ZrInstallerStartup.h"

#include "ZrInstallerLogText.h"
#include "ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <csignal>

namespace {

// A folder of its own per run: the program copied under a name, TMPDIR and the platform sandbox.
class InstallerProcess
{
public:
    explicit InstallerProcess(const QString &name)
    {
        m_program = m_dir.filePath(name);
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        // The copy keeps the permissions of the source, so it can be executed under its new name.
        QFile::copy(QString::fromUtf8(ZR_INSTALLER_PROGRAM), m_program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("ZR_PLATFORM_ROOT"), m_dir.filePath(QStringLiteral("box")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp());
        // Leaks of the program are not what these tests look at.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    // Runs before the members are destroyed, so the processes are ended while m_dir still holds
    // their folder.
    ~InstallerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        // A restarted copy is not the process m_process started, so it has to be ended by its pid.
        for (qint64 pid : m_others)
            ::kill(pid_t(pid), SIGKILL);
    }

    QString tmp() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QProcess &process() { return m_process; }
    void start(const QStringList &arguments) { m_process.start(m_program, arguments); }
    // Processes found running from below the folder, to be ended with it.
    void adopt(qint64 pid) { m_others.append(pid); }

    // The text of every log file of the runs under TMPDIR.
    QString logText() const
    {
        return installerLogText(tmp());
    }

    // The first "setupType is …" word logged, or empty after 30 s.
    QString waitForSetupType() const
    {
        // The capture ends at the first character that is not a letter, digit or underscore, so
        // the rest of the log line is left out.
        static const QRegularExpression line(QStringLiteral("setupType is (\\w+)"));
        QDeadlineTimer deadline(30000);
        // Each round reads all logs anew, since a log file may be created or grow between two
        // rounds.
        while (!deadline.hasExpired()) {
            const QRegularExpressionMatch match = line.match(logText());
            if (match.hasMatch())
                return match.captured(1);
            QTest::qWait(50);
        }
        // An empty result equals no expected setup type, so a timeout shows up as a failed
        // comparison in the caller.
        return QString();
    }

private:
    // Declared first and so destroyed last: the folder goes only after the process object.
    QTemporaryDir m_dir;
    QString m_program;
    QProcess m_process;
    QList<qint64> m_others;
};

// The processes whose program lies below the folder.
QList<qint64> processesBelow(const QString &folder)
{
    QList<qint64> pids;
    // The links in /proc hold resolved paths, hence the canonical form. The closing slash keeps
    // neighbours out: "/x/tmp/" does not match "/x/tmp2/Uninstall".
    const QString canonical = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        // Entries such as "self" are no numbers and drop out. A link that cannot be read gives an
        // empty target, which does not match either.
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)).startsWith(canonical))
            pids.append(pid);
    }
    return pids;
}

// Arguments of a process with the program itself first; empty when the process is gone or its file
// cannot be read.
QList<QByteArray> commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Every argument ends with a zero byte, so "a\0b\0" splits into "a", "b" and an empty part.
    // Just that one part is removed, which keeps an empty last argument intact.
    QList<QByteArray> arguments = file.readAll().split('\0');
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

// The case of the letters does not matter, and "update" outranks the workstation word:
// WorkstationSetupUpdate gives Update. The uninstall rows pass -u, the argument that the restart
// test finds on the copy.
TEST(ZrInstallerStartup, ProgramNameChoosesTheSetupType)
{
    ZrToolsTest::application();
    struct Case
    {
        const char *name;
        QStringList arguments;
        const char *setupType;
    };
    const Case cases[] = {
        {"Setup", {}, "Install"},
        {"Install", {}, "Install"},
        {"CorvellaInstaller", {}, "Install"},
        {"Update", {}, "Update"},
        {"ServerUpdate", {}, "Update"},
        {"myupdatetool", {}, "Update"},
        {"WorkstationSetupUpdate", {}, "Update"},
        {"WorkstationSetup", {}, "WorkstationsInstall"},
        {"CorvellaWorkstationSetup", {}, "WorkstationsInstall"},
        {"Setup.exe", {}, "Install"},
        {"WorkstationSetup.exe", {}, "WorkstationsInstall"},
        {"Uninstall", {QStringLiteral("-u")}, "Uninstall"},
        {"uninstall", {QStringLiteral("-U")}, "Uninstall"},
        {"WorkstationUninstall", {QStringLiteral("-u")}, "WorkstationUninstall"},
    };
    for (const Case &c : cases) {
        InstallerProcess run(QString::fromLatin1(c.name));
        run.start(c.arguments);
        ASSERT_TRUE(run.process().waitForStarted(10000)) << c.name;
        EXPECT_EQ(run.waitForSetupType(), QString::fromLatin1(c.setupType))
            << c.name << " " << c.arguments.join(QLatin1Char(' ')).toStdString() << "\n"
            << run.logText().toStdString() << run.process().readAll().toStdString();
        EXPECT_TRUE(run.logText().contains(QLatin1String("starting Corvella installer"))) << c.name;
    }
}

TEST(ZrInstallerStartup, UninstallRestartsFromAPrivateCopyWithAnArgumentVector)
{
    ZrToolsTest::application();
    struct Case
    {
        QString value;
        QList<QByteArray> expected; // the copy's arguments after its path
    };
    // 255 characters is the longest key name that gets through; the last row adds one more and the
    // copy receives -u alone.
    const QString longest(255, QLatin1Char('k'));
    const Case cases[] = {
        {QStringLiteral("Corvella Roradi-2"), {"-u", "/GUID=Corvella Roradi-2"}},
        {QStringLiteral("Corvella Roradi\" -x; rm -rf"), {"-u", "/GUID=Corvella Roradi\" -x; rm -rf"}},
        {longest, {"-u", "/GUID=" + longest.toLatin1()}},
        {QString(), {"-u"}},
        {QStringLiteral("Corvella\x01Roradi"), {"-u"}},
        {QStringLiteral("Corvella\nRoradi"), {"-u"}},
        {QStringLiteral("..\\Roradi"), {"-u"}},
        {QStringLiteral("../Roradi"), {"-u"}},
        {longest + QLatin1Char('k'), {"-u"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        InstallerProcess run(QStringLiteral("Uninstall"));
        // A null value starts the program without arguments; the other rows pass the value in one
        // piece.
        run.start(c.value.isNull() ? QStringList() : QStringList{QStringLiteral("/GUID=") + c.value});
        // Waits for the first process only; the copy must outlive it.
        ASSERT_TRUE(run.process().waitForFinished(30000));
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process().exitCode(), 0) << run.process().readAll().toStdString();

        QList<qint64> copies;
        QDeadlineTimer deadline(20000);
        while (copies.isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(50);
            // The first program lies beside the tmp folder, not in it, so only a copy can be found
            // here.
            copies = processesBelow(run.tmp());
        }
        // Adopted before the count is asserted, so that the processes are ended even when the
        // assertion leaves the test.
        for (qint64 pid : copies)
            run.adopt(pid);
        ASSERT_EQ(copies.size(), 1);

        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(copies.first()));
        const QFileInfo folder(QFileInfo(program).absolutePath());
        // The copy's folder must lie directly in TMPDIR; both sides are resolved so that links in
        // the path do not matter.
        EXPECT_EQ(folder.absoluteDir().canonicalPath(), QFileInfo(run.tmp()).canonicalFilePath());
        EXPECT_TRUE(folder.fileName().startsWith(QLatin1String("Corvella_uninstall_"))) << folder.fileName().toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &status), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so the folder must
        // have exactly the owner's rights.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_EQ(QFileInfo(program).fileName(), QStringLiteral("Uninstall"));

        QList<QByteArray> arguments = commandLineOf(copies.first());
        ASSERT_FALSE(arguments.isEmpty());
        // The first entry is the program path, which the expected lists leave out.
        arguments.removeFirst();
        // Comparing whole lists shows that quotes, blanks and semicolons in a key name stay inside
        // one argument.
        EXPECT_EQ(arguments, c.expected);
        // The copy goes on as the uninstaller.
        EXPECT_EQ(run.waitForSetupType(), QStringLiteral("Uninstall"));
    }
}

TEST(ZrInstallerStartup, UninstallKeyNames)
{
    struct Case
    {
        QString name;
        bool valid;
    };
    // The length limit is tested on both sides, 255 and 256. Control characters, here the tab and
    // 0x7f, and both slashes are refused; blanks, hyphens and braces are allowed.
    const Case cases[] = {
        {QStringLiteral("Corvella Roradi"), true},
        {QStringLiteral("Corvella Roradi-2"), true},
        {QString(255, QLatin1Char('x')), true},
        {QString(256, QLatin1Char('x')), false},
        {QString(), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a\x7f"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("{9A1C-77}"), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrInstallerStartup::isValidUninstallKeyName(c.name), c.valid) << c.name.toStdString();
}

} // namespace
