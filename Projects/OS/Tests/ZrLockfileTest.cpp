/*
 * Checks that ZrLockfile admits one holder at a time, removes its file on release and logs real
 * failures with their Windows code. The fixture gives each test its own folder and redirects Qt's
 * critical messages into a global list that the tests count and search. Where a second process
 * matters, the tests fork; children report through a pipe or their exit code, because their failed
 * expectations and their copy of the list never reach the parent.
 */
#include "ZrLockfile.h"

#include "ZrWindowsError.h"

#include "../../Platform/Tests/ZrChildProcess.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Global because Qt's message handler is a plain function without a context pointer. A forked
// child changes only its own copy.
QStringList g_criticals;

void recordCritical(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg)
        g_criticals.append(message);
}

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

class ZrLockfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_criticals.clear();
        m_previousHandler = qInstallMessageHandler(recordCritical);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    // Null until SetUp has installed the recorder. If SetUp stops early, TearDown still runs, and
    // installing null brings back Qt's default handler.
    QtMessageHandler m_previousHandler = nullptr;
};

bool exists(const QString &path)
{
    // lstat looks at the name itself, so a dangling link counts as existing.
    struct stat info{};
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A child process that takes the lock, reports through a pipe and waits to be killed.
pid_t startHolder(const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        qInstallMessageHandler(dropMessage);
        ::close(fds[0]);
        ZrOS::ZrLockfile lock(path);
        // Sent only after the lock attempt is over, so the parent cannot go on before the lock is
        // decided.
        const char state = lock.locked() ? '1' : '0';
        if (write(fds[1], &state, 1) != 1)
            _exit(2);
        // Keeps the lock object alive until the kill, which runs no destructor. The child leaves
        // through _exit so that it never returns into the parent's test run.
        pause();
        _exit(0);
    }
    ::close(fds[1]);
    char state = 0;
    // The parent's own write end is closed by now, so a child that dies without reporting gives
    // end of file here instead of a read that blocks forever.
    const bool reported = read(fds[0], &state, 1) == 1;
    ::close(fds[0]);
    if (!reported || state != '1') {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

TEST_F(ZrLockfileTest, SecondLockOnThePathIsRefusedSilently)
{
    const QString file = path("one.lock");
    ZrOS::ZrLockfile first(file);
    // Both objects live in one process, so a lock that belongs to the process as a whole, like a
    // classic fcntl record lock, would not be enough to refuse the second.
    ZrOS::ZrLockfile second(file);
    EXPECT_TRUE(first.locked());
    EXPECT_FALSE(second.locked());
    EXPECT_EQ(ZrWindowsError::getLastError(), 80u);
    EXPECT_EQ(first.filePath(), file);
    // Losing to another holder is an expected outcome: it sets the last error but, unlike the
    // failures tested below, logs nothing critical.
    EXPECT_TRUE(g_criticals.isEmpty()) << g_criticals.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ZrLockfileTest, DestructionRemovesTheFileAndFreesTheLock)
{
    const QString file = path("scoped.lock");
    {
        ZrOS::ZrLockfile lock(file);
        ASSERT_TRUE(lock.locked());
        EXPECT_TRUE(exists(file));
    }
    EXPECT_FALSE(exists(file));
    ZrOS::ZrLockfile again(file);
    EXPECT_TRUE(again.locked());
}

TEST_F(ZrLockfileTest, CloseRemovesTheFileOnceAndLogsNothing)
{
    const QString file = path("closed.lock");
    ZrOS::ZrLockfile lock(file);
    ASSERT_TRUE(lock.locked());
    lock.close();
    EXPECT_FALSE(lock.locked());
    EXPECT_FALSE(exists(file));
    // A second close must not remove a file that another owner made meanwhile.
    ZrOS::ZrLockfile other(file);
    ASSERT_TRUE(other.locked());
    lock.close();
    EXPECT_TRUE(exists(file));
    EXPECT_TRUE(other.locked());
    EXPECT_TRUE(g_criticals.isEmpty());
}

// The lock file's folder turns read-only while the lock is held (for a user other than root,
// whom folder permissions do not stop), so the file cannot be removed.
TEST_F(ZrLockfileTest, FailedRemovalKeepsTheLockUntilTheObjectGoes)
{
    const QByteArray folder = QFile::encodeName(path("read-only"));
    const QString file = path("read-only/held.lock");
    ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
    const uid_t user = geteuid() == 0 ? ZrTest::kNobody : uid_t(-1);
    if (user != uid_t(-1)) {
        // The child runs as this user and must be able to create the lock file in the folder and
        // change the folder's mode.
        ASSERT_EQ(chown(folder.constData(), user, user), 0);
        // QTemporaryDir creates its folder for the owner alone; the other user has to pass through
        // it.
        ASSERT_EQ(chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    }
    // 1 when another process takes the lock.
    const auto anotherProcessTakesIt = [&] {
        // The temporary object takes the lock and gives it up again within this one expression.
        return ZrTest::runInChild([&] { return ZrOS::ZrLockfile(file).locked() ? 1 : 0; });
    };
    // Each step that fails returns its own number from 10 to 16, so the value printed by the final
    // expectation tells which step it was.
    const int rc = ZrTest::runInChild(
        [&] {
            auto lock = std::make_unique<ZrOS::ZrLockfile>(file);
            if (!lock->locked())
                return 10;
            // Removing a file needs write permission on its folder, not on the file.
            if (chmod(folder.constData(), 0555) != 0)
                return 11;
            g_criticals.clear();
            lock->close();
            if (!lock->locked() || !exists(file))
                return 12;
            if (g_criticals.size() != 1 || !g_criticals[0].contains(QStringLiteral("can not delete lock file: errorcode=5,"))
                || !g_criticals[0].contains(file))
                return 13;
            if (ZrWindowsError::getLastError() != 5)
                return 14;
            if (anotherProcessTakesIt() != 0)
                return 15;
            // The object goes: it says so again and the lock goes with it.
            lock.reset();
            // Another process can lock now although the folder is still read-only: the file was
            // left behind, and opening an existing file does not write to the folder.
            if (g_criticals.size() != 2 || anotherProcessTakesIt() != 1)
                return 16;
            return 0;
        },
        user);
    EXPECT_EQ(rc, 0);
    // Gives back write permission so that the temporary folder can be deleted with its contents.
    chmod(folder.constData(), 0755);
}

TEST_F(ZrLockfileTest, FailuresAreLoggedWithTheirCode)
{
    const QString missingFolder = path("missing/a.lock");
    const QString folder = path("folder");
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    struct Case
    {
        QString path;
        uint32_t code;
    } cases[] = {
        {missingFolder, 3},
        {folder, 5}, // a folder in place of the file
    };
    for (const Case &c : cases) {
        g_criticals.clear();
        ZrOS::ZrLockfile lock(c.path);
        EXPECT_FALSE(lock.locked()) << c.path.toStdString();
        ASSERT_EQ(g_criticals.size(), 1) << c.path.toStdString();
        // The comma ends the number: "errorcode=3," does not match a message with errorcode=32.
        EXPECT_TRUE(g_criticals[0].contains(QStringLiteral("errorcode=%1,").arg(c.code))) << g_criticals[0].toStdString();
        EXPECT_TRUE(g_criticals[0].contains(c.path)) << g_criticals[0].toStdString();
        EXPECT_TRUE(g_criticals[0].contains(QStringLiteral("can not create lock file:")));
    }
}

TEST_F(ZrLockfileTest, SymbolicLinkInPlaceOfTheFileIsNotFollowed)
{
    const QString target = path("target");
    const QString link = path("link.lock");
    // The target does not exist, so an open that followed the link and created the file would make
    // it; its absence below shows that this did not happen.
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    ZrOS::ZrLockfile lock(link);
    EXPECT_FALSE(lock.locked());
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(g_criticals.size(), 1);
}

TEST_F(ZrLockfileTest, LockOfAKilledHolderCanBeTakenAgain)
{
    const QString file = path("killed.lock");
    const pid_t holder = startHolder(file);
    ASSERT_GT(holder, 0);
    {
        ZrOS::ZrLockfile whileHeld(file);
        EXPECT_FALSE(whileHeld.locked());
    }
    kill(holder, SIGKILL);
    // Waits until the process is really gone, and its lock with it, before the lock is tried
    // again.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(exists(file)); // a killed owner leaves its file behind
    ZrOS::ZrLockfile lock(file);
    EXPECT_TRUE(lock.locked());
    EXPECT_TRUE(g_criticals.isEmpty());
}

// Several processes take and release the lock as fast as they can, so files are removed and
// made again between other contenders' open and lock. While holding it each makes a marker
// that must not exist yet: two holders at once would find it.
TEST_F(ZrLockfileTest, TwoHoldersAreNeverPossibleUnderContention)
{
    const QString file = path("contended.lock");
    const QByteArray marker = QFile::encodeName(path("held-by-someone"));
    constexpr int kChildren = 4;
    constexpr int kRounds = 300;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = fork();
        if (pid == 0) {
            qInstallMessageHandler(dropMessage);
            // Only a round that got the lock counts, so the children together take it 4 * 300 =
            // 1200 times, and a loser tries again at once.
            for (int round = 0; round < kRounds;) {
                ZrOS::ZrLockfile lock(file);
                if (!lock.locked())
                    continue;
                // O_EXCL makes creation fail when the marker exists, which turns a second holder
                // into exit code 1.
                const int fd = open(marker.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                if (fd < 0)
                    _exit(1);
                ::close(fd);
                // Must happen before the lock object goes at the end of the round, or the next
                // holder would find this marker.
                unlink(marker.constData());
                ++round;
            }
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // The last holder to finish has removed the lock file too.
    EXPECT_FALSE(exists(file));
}

TEST_F(ZrLockfileTest, FilesystemPathConstructorTakesTheSameLock)
{
    const QString file = path("fs.lock");
    // Built from the encoded bytes of the same name, so both constructors must arrive at one file
    // and filePath must give back the original string.
    ZrOS::ZrLockfile first(std::filesystem::path(QFile::encodeName(file).toStdString()));
    ZrOS::ZrLockfile second(file);
    EXPECT_TRUE(first.locked());
    EXPECT_FALSE(second.locked());
    EXPECT_EQ(first.filePath(), file);
}
