/*
 * Real child processes hold temporary files open, and the tests check that a session names them as
 * blocking. Files enter a session through the constructor or registerFiles, and
 * getBlockingProcesses is then asked, in one test both before and after the holder ends. The
 * expected details come from /proc and ps. Holder starts and ends the children, and its
 * constructor returns only once the child runs its own program or a time limit has passed.
 */
#include "ZrRestartManagerSession.h"

#include "ZrWindowsError.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; it hands the child the environment of
// the test.
extern char **environ;

namespace {

// A "sleep" process whose standard input is the given file, so it holds the file open.
class Holder
{
public:
    explicit Holder(const QString &file)
    {
        const QByteArray path = QFile::encodeName(file);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child opens the file itself as descriptor 0, so the test process never holds it and
        // cannot turn up as a holder.
        posix_spawn_file_actions_addopen(&actions, 0, path.constData(), O_RDONLY, 0);
        // The argument vector takes pointers to non-const char, so the strings are writable arrays
        // and not literals.
        char program[] = "sleep";
        char seconds[] = "60";
        char *argv[] = {program, seconds, nullptr};
        // The call returns an error number and may leave the pid unspecified, so it is set back to
        // the value that stop() ignores.
        if (posix_spawnp(&m_pid, program, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The open happens in the child before exec; wait until the image is sleep's.
        for (int i = 0; m_pid > 0 && i < 500; ++i) {
            if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(m_pid)).endsWith(QLatin1String("/sleep")))
                break;
            // 500 rounds of 2 ms limit the wait to about a second.
            usleep(2000);
        }
    }
    ~Holder() { stop(); }
    // Two copies would both kill and reap the same pid, and by the second time it could belong to
    // another process.
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

    uint32_t pid() const { return static_cast<uint32_t>(m_pid); }
    // Reaping matters as much as killing: until waitpid the child stays in the process table as a
    // zombie. Resetting the pid lets the destructor follow an explicit stop, and the check keeps
    // -1 away from kill, where it would mean every process the user may signal.
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

// The file is closed again on return, so only a Holder keeps it open.
QString makeFile(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("data");
    return path;
}

// The result points into the list, so it is valid only while the list lives unchanged. With a
// temporary list it may be compared with nullptr in the same expression but not kept.
const ZrRestartManagerSessionProcessInfo *find(const ZrRestartManagerSessionProcessInfos &list, uint32_t pid)
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [pid](const auto &info) { return info.processId == pid; });
    return it == list.cend() ? nullptr : &*it;
}

// The start time as ps shows it, to the second, in UTC.
QDateTime psStartTime(uint32_t pid)
{
    QProcess ps;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // UTC and the C locale fix both the clock and the English day and month names that the parser
    // below expects.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ps.setProcessEnvironment(environment);
    ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("lstart="), QStringLiteral("-p"), QString::number(pid)});
    ps.waitForFinished();
    // ps pads one-digit days with a second blank; simplified() removes it so that the format
    // matches.
    const QString text = QString::fromLocal8Bit(ps.readAllStandardOutput()).simplified();
    QDateTime time = QLocale::c().toDateTime(text, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    // The text carries no zone and is parsed as local time. This changes the label to UTC and
    // keeps the clock reading.
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

TEST(ZrRestartManagerSession, ListsAChildThatHoldsTheFileUntilItEnds)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "held.txt");
    Holder child(file);
    ASSERT_GT(child.pid(), 0u);

    const ZrRestartManagerSession session(QStringList{file});
    const ZrRestartManagerSessionProcessInfos list = session.getBlockingProcesses();
    const ZrRestartManagerSessionProcessInfo *info = find(list, child.pid());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->appName, QStringLiteral("sleep"));
    EXPECT_EQ(info->executablePath, QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child.pid())));
    EXPECT_EQ(info->appStatus, 1u); // running
    EXPECT_TRUE(info->serviceShortName.isEmpty());
    EXPECT_EQ(info->startTime.timeSpec(), Qt::UTC);
    const QDateTime expected = psStartTime(child.pid());
    ASSERT_TRUE(expected.isValid());
    // ps drops the fraction of a second: a start at 12:00:05.700 is shown as 12:00:05, which is
    // 700 ms off and still right.
    EXPECT_LE(std::abs(info->startTime.msecsTo(expected)), 1000) << info->startTime.toString(Qt::ISODateWithMs).toStdString()
                                                                << " vs " << expected.toString(Qt::ISODate).toStdString();

    child.stop();
    // The same session is asked again, so the list has to reflect the processes of the moment and
    // not those at registration.
    EXPECT_EQ(find(session.getBlockingProcesses(), child.pid()), nullptr);
}

TEST(ZrRestartManagerSession, FilesNobodyHoldsGiveAnEmptyList)
{
    QTemporaryDir dir;
    const QString idle = makeFile(dir, "idle.txt");
    // A file that does not exist may be registered too; it adds no process and raises no error.
    const ZrRestartManagerSession session(QStringList{idle, dir.filePath(QStringLiteral("missing.txt"))});
    EXPECT_TRUE(session.getBlockingProcesses().isEmpty());
}

TEST(ZrRestartManagerSession, RegisteringAddsToTheSession)
{
    QTemporaryDir dir;
    const QString first = makeFile(dir, "first.txt");
    const QString second = makeFile(dir, "second.txt");
    Holder holdsFirst(first);
    Holder holdsSecond(second);
    ZrRestartManagerSession session;
    session.registerFiles({first});
    EXPECT_EQ(session.getBlockingProcesses().size(), 1);
    // The second call must add to the first file, not replace it, or only one holder would be
    // listed.
    session.registerFiles({second});
    const auto list = session.getBlockingProcesses();
    EXPECT_EQ(list.size(), 2);
    EXPECT_NE(find(list, holdsFirst.pid()), nullptr);
    EXPECT_NE(find(list, holdsSecond.pid()), nullptr);
}

TEST(ZrRestartManagerSession, MoreThanThirtyTwoHoldersAreAllListed)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "popular.txt");
    // A Holder can be neither copied nor moved, so the vector keeps pointers.
    std::vector<std::unique_ptr<Holder>> holders;
    for (int i = 0; i < 40; ++i)
        holders.push_back(std::make_unique<Holder>(file));
    const ZrRestartManagerSession session(QStringList{file});
    const auto list = session.getBlockingProcesses();
    EXPECT_EQ(list.size(), 40);
    for (const auto &holder : holders)
        EXPECT_NE(find(list, holder->pid()), nullptr) << holder->pid();
}

TEST(ZrRestartManagerSession, MovedSessionBelongsToTheTarget)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "moved.txt");
    Holder child(file);
    ZrRestartManagerSession source(QStringList{file});
    ZrRestartManagerSession target;
    // The target already has a session of its own, so this is move assignment over a live object,
    // not construction.
    target = std::move(source);
    EXPECT_NE(find(target.getBlockingProcesses(), child.pid()), nullptr);
    try {
        // A moved-from session must throw instead of returning an empty list, which would read as
        // nobody holding the file.
        source.getBlockingProcesses();
        FAIL() << "a moved-from session answered";
    } catch (const std::system_error &error) {
        EXPECT_EQ(error.code(), ZrWindowsError::makeErrorCode(ZrWindowsError::InvalidHandle));
    }
}
