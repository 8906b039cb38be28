/*
 * Checks the session folder that ZrTempDirectory makes for a process: its name, mode and lock, the
 * file paths inside it, the removal of folders left by dead processes and the fallback when the
 * product folder cannot be used. The fixture points ZR_PLATFORM_ROOT and TMPDIR into a fresh
 * folder and destroys the singleton after each test, so no session carries over. Other sessions
 * come from forked children that live until killed, or are planted as bare folders. Some tests
 * change file owners or switch user, which needs root.
 */
#include "ZrTempDirectory.h"

#include "../../Platform/Tests/ZrChildProcess.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The anchors make the whole name count: lower-case hexadecimal digits and no braces around the
// UUID.
const QRegularExpression kSessionName(QStringLiteral("^session_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// Reports on a link itself rather than on its target, so a link cannot pass for a folder.
struct stat lstatOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A process of its own that makes its session folder, reports it and lives until killed.
class SessionChild
{
public:
    // The default uid_t(-1) keeps the current user. The child sends its path through a pipe, ended
    // by a newline; if anything fails, path() stays empty, which the tests assert against. Start
    // it while the test process has no session, because the fork copies the singleton along with
    // the rest of the memory.
    explicit SessionChild(uid_t user = uid_t(-1))
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // The user goes last: once the process has given up root, it may no longer change its
            // groups.
            if (user != uid_t(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(125);
            const QByteArray path = QFile::encodeName(ZrTempDirectory::instance()->getTemporaryDirectoryPath()) + '\n';
            if (::write(fds[1], path.constData(), path.size()) != path.size())
                ::_exit(1);
            // pause() returns after a handled signal, so the loop is what keeps the process, and
            // with it the session lock, alive.
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        // The parent has closed its own write end, so a child that exits early ends the reading.
        // With that end open the read would block for good.
        QByteArray path;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(fds[0]);
        m_path = QFile::decodeName(path);
    }

    ~SessionChild() { kill(); }

    // SIGKILL cannot be caught, so the child gets no chance to tidy up: its folder and lock file
    // stay behind, while the kernel drops the lock.
    void kill()
    {
        // A pid of 0 or -1 would send the signal to the process group or to every process that can
        // be reached. The check also makes a second call harmless, as when the destructor follows
        // an explicit kill().
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        // Waiting reaps the child and makes sure it has ended, and its lock with it, before the
        // test goes on.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    QString path() const { return m_path; }

private:
    pid_t m_pid = -1;
    QString m_path;
};

class ZrTempDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir gives access to its owner only. Children that run as another user have to
        // pass through this folder to reach the product folder.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
    }

    // The singleton goes as it does when the application object is destroyed.
    void TearDown() override { ZrTempDirectory::instance()->destroy(); }

    QString productFolder() const { return m_dir.filePath(QStringLiteral("state/ProgramData/Corvella")); }
    QString temporaryProductFolder() const { return m_dir.filePath(QStringLiteral("tmp/Corvella")); }

    // Makes a folder named like a session but with no living process behind it, and returns its
    // path.
    QString plantSession(const QString &product, bool withLockFile = false) const
    {
        const QString path =
            product + QStringLiteral("/session_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        EXPECT_TRUE(QDir().mkpath(path));
        if (withLockFile)
            QFile(path + QLatin1Char('/') + QUuid::createUuid().toString() + QStringLiteral(".lock"))
                .open(QIODevice::WriteOnly);
        return path;
    }

    // Declared first because the two variables below are built from its path; it is also destroyed
    // last. TearDown runs before any of them goes, so the singleton can still remove its session.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
    ZrTest::ScopedEnvironment m_tmp{"TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("tmp")))};
};

} // namespace

TEST_F(ZrTempDirectoryTest, SessionFolderIsPrivateLockedAndGoneAtShutdown)
{
    const QString path = ZrTempDirectory::instance()->getTemporaryDirectoryPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).path(), productFolder());
    EXPECT_TRUE(kSessionName.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
    // Asking again gives the same folder, not a new session.
    EXPECT_EQ(ZrTempDirectory::instance()->getTemporaryDirectoryPath(), path);

    const struct stat session = lstatOf(path);
    EXPECT_TRUE(S_ISDIR(session.st_mode));
    // The mask 07777 takes in the setuid, setgid and sticky bits, so none of them may be set here.
    EXPECT_EQ(session.st_mode & 07777, 0700u);
    EXPECT_EQ(session.st_uid, ::geteuid());
    // Every user may create folders here, but the sticky bit lets users delete or rename only what
    // they own, as in /tmp.
    EXPECT_EQ(lstatOf(productFolder()).st_mode & 07777, 01777u);

    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}\\.lock$")).match(entries[0]).hasMatch());
    // Another process cannot take the lock.
    const QByteArray lockFile = QFile::encodeName(path + QLatin1Char('/') + entries[0]);
    // The child opens the file anew. flock belongs to the open file description, so a descriptor
    // inherited through the fork would share the parent's lock and the attempt would succeed.
    EXPECT_EQ(ZrTest::runInChild([&] {
                  const int fd = ::open(lockFile.constData(), O_RDONLY);
                  return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1;
              }),
              0);

    // Only the session goes; the product folder stays, as other processes may have sessions in it.
    ZrTempDirectory::instance()->destroy();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(productFolder()).isDir());
}

TEST_F(ZrTempDirectoryTest, FilePathsStayInsideTheSessionFolder)
{
    ZrTempDirectory *temp = ZrTempDirectory::instance();
    const QString session = temp->getTemporaryDirectoryPath();

    // An empty name asks for a generated one, which differs from call to call.
    const QString html1 = temp->getTemporaryFilePath(QString(), QStringLiteral("html"));
    const QString html2 = temp->getTemporaryFilePath(QString(), QStringLiteral("html"));
    EXPECT_NE(html1, html2);
    for (const QString &html : {html1, html2}) {
        EXPECT_TRUE(html.endsWith(QLatin1String(".html")));
        EXPECT_EQ(QFileInfo(html).path(), session);
    }
    // An empty suffix adds no full stop either.
    EXPECT_EQ(temp->getTemporaryFilePath(QStringLiteral("report"), QString()), session + QStringLiteral("/report"));

    // A separator in the name or in the suffix is refused, and so are the names "." and "..". Both
    // methods answer with an empty path.
    struct Case
    {
        const char *name;
        const char *suffix;
    } refused[] = {{"../escape", ""}, {"a/b", "txt"}, {"report", "../../x"}, {"..", ""}, {".", ""}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(temp->getTemporaryFilePath(QLatin1String(c.name), QLatin1String(c.suffix)).isEmpty());
        EXPECT_TRUE(temp->saveTemporaryFile("x", QLatin1String(c.name), QLatin1String(c.suffix)).isEmpty());
    }
    // "../escape" taken from the session folder would have landed here.
    EXPECT_FALSE(QFileInfo::exists(productFolder() + QStringLiteral("/escape")));

    const QString saved = temp->saveTemporaryFile("<html/>", QStringLiteral("page"), QStringLiteral("html"));
    ASSERT_EQ(saved, session + QStringLiteral("/page.html"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<html/>"));
}

TEST_F(ZrTempDirectoryTest, CleanUpRemovesOnlyOwnDeadSessions)
{
    // A stale folder that holds a link to something outside, which must survive.
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile(outside + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly);

    // Both children start before the folders below are planted, since their own first call could
    // already clear those away.
    SessionChild live;
    SessionChild killed;
    ASSERT_FALSE(live.path().isEmpty());
    ASSERT_FALSE(killed.path().isEmpty());
    // Removing the dead session has to delete this link without following it, or keep.txt would go
    // too.
    ASSERT_TRUE(QFile::link(outside, killed.path() + QStringLiteral("/link")));
    killed.kill();
    ASSERT_TRUE(QFileInfo(killed.path()).isDir()); // its lock file is left, but free

    const QString noLock = plantSession(productFolder());
    // The braces break the name pattern, so the folder does not count as a session and stays.
    const QString otherName = productFolder() + QStringLiteral("/session_{") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('}');
    ASSERT_TRUE(QDir().mkpath(otherName));
    const QString unrelated = productFolder() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(unrelated));
    const QString foreign = plantSession(productFolder());
    // A matching name is not enough: the folder must also belong to the current user.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), ZrTest::kNobody, ZrTest::kNobody), 0);
    // A link with a valid session name, which is neither followed nor removed.
    const QString linked = productFolder() + QStringLiteral("/session_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QFile::link(outside, linked));
    // The clean-up also covers the fallback location, although this process has its own session
    // elsewhere.
    const QString inTemp = plantSession(temporaryProductFolder());

    // This first request is what sets off the clean-up, so everything above has to be in place by
    // now.
    const QString own = ZrTempDirectory::instance()->getTemporaryDirectoryPath();
    ASSERT_FALSE(own.isEmpty());

    struct Expectation
    {
        QString path;
        bool kept;
    } expectations[] = {
        {live.path(), true},   {killed.path(), false}, {noLock, false}, {otherName, true}, {unrelated, true},
        {foreign, true},       {linked, true},         {inTemp, false}, {own, true},
        {outside + QStringLiteral("/keep.txt"), true},
    };
    for (const Expectation &e : expectations) {
        SCOPED_TRACE(e.path.toStdString());
        // exists() follows links and would report a link with a missing target as gone;
        // isSymLink() looks at the link itself.
        EXPECT_EQ(QFileInfo(e.path).exists() || QFileInfo(e.path).isSymLink(), e.kept);
    }
}

TEST_F(ZrTempDirectoryTest, EachUserHasOwnSessionFolders)
{
    // The product folder comes first from root, as an installation would make it.
    ASSERT_FALSE(ZrTempDirectory::instance()->getTemporaryDirectoryPath().isEmpty());
    // Ends root's session before the fork, so that the child makes one of its own.
    ZrTempDirectory::instance()->destroy();
    const QString rootStale = plantSession(productFolder());
    ASSERT_EQ(::chmod(QFile::encodeName(rootStale).constData(), 0700), 0);

    SessionChild nobody(ZrTest::kNobody);
    ASSERT_FALSE(nobody.path().isEmpty());
    EXPECT_EQ(QFileInfo(nobody.path()).path(), productFolder());
    EXPECT_EQ(lstatOf(nobody.path()).st_uid, ZrTest::kNobody);
    EXPECT_EQ(lstatOf(nobody.path()).st_mode & 07777, 0700u);
    EXPECT_TRUE(QFileInfo(rootStale).isDir()); // not nobody's to remove
    nobody.kill();

    // Root has the right to delete any folder, so the survival of the other user's dead session
    // shows that the owner decides, not the permission.
    ASSERT_FALSE(ZrTempDirectory::instance()->getTemporaryDirectoryPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(rootStale));
    EXPECT_TRUE(QFileInfo(nobody.path()).isDir()); // not root's to remove
}

TEST_F(ZrTempDirectoryTest, UnsafeProductFolderFallsBackToTheTemporaryFolder)
{
    // Each case puts something unfit at the product path, and each time the session must land
    // below TMPDIR instead.
    struct Case
    {
        const char *what;
        std::function<void(const QString &product)> make;
    } cases[] = {
        {"link", [this](const QString &product) {
             // The target is an ordinary folder of the same user; the link alone is the reason to
             // turn it down.
             QDir().mkpath(m_dir.filePath(QStringLiteral("elsewhere")));
             QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), product);
         }},
        {"another user's", [](const QString &product) {
             QDir().mkpath(product);
             ::chown(QFile::encodeName(product).constData(), ZrTest::kNobody, ZrTest::kNobody);
         }},
        {"writable by all, not sticky", [](const QString &product) {
             // Without the sticky bit any user could rename or delete the sessions of others.
             QDir().mkpath(product);
             ::chmod(QFile::encodeName(product).constData(), 0777);
         }},
        {"not creatable", [this](const QString &) {
             ZrTempDirectory::instance()->destroy();
             QDir(m_dir.filePath(QStringLiteral("state"))).removeRecursively();
             // A plain file in place of the parent folder stops even root, whom permission bits
             // would not hold back.
             QFile(m_dir.filePath(QStringLiteral("state"))).open(QIODevice::WriteOnly);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The singleton has to forget its session first, or it would not choose a folder again.
        ZrTempDirectory::instance()->destroy();
        // The path may be a folder or a file, depending on the case before. Removing both forms
        // lets the cases stand in any order.
        QDir(m_dir.filePath(QStringLiteral("state"))).removeRecursively();
        QFile::remove(m_dir.filePath(QStringLiteral("state")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("state/ProgramData"))));
        c.make(productFolder());

        const QString path = ZrTempDirectory::instance()->getTemporaryDirectoryPath();
        EXPECT_EQ(QFileInfo(path).path(), temporaryProductFolder());
        // Nothing may have been written through the link.
        EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("elsewhere"))).isEmpty());
    }
}
