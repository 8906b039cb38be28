/*
 * Checks the store that keeps named JSON documents in two scopes, one for the machine and one per
 * user. Reading gives the whole document; changing goes through update(), which hands the current
 * content to a callback and writes the result when the callback returns 0. The tests cover places
 * and permissions, failed callbacks, corrupt files, a writer killed half way, several writers at
 * once and a user without rights. Those last three use child processes, since locks, signals and
 * user ids cannot be tried faithfully inside one process.
 */
#include "ZrStateStore.h"
#include "ZrStateStore_p.h"

#include "ZrChildProcess.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <sys/stat.h>

namespace {

class ZrStateStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Uses m_dir in its initialiser, so m_dir has to be declared first.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

// Reports a read error as a test failure but still returns, so callers may chain value() on the
// result; the document is then whatever read() left in it.
QJsonObject readDocument(ZrStateStore::Scope scope, const QString &name)
{
    QJsonObject document;
    EXPECT_EQ(ZrStateStore::read(scope, name, &document), 0u);
    return document;
}

// The mask 07777 keeps the sticky bit along with the permissions, which the check for 01777 needs.
// A path that cannot be examined gives 0 and so fails any comparison with a real mode.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST_F(ZrStateStoreTest, LayoutBelowTheRootSeparatesMachineAndUsers)
{
    EXPECT_EQ(ZrStateStore::directory(ZrStateStore::Machine), m_dir.path() + QStringLiteral("/machine"));
    EXPECT_EQ(ZrStateStore::directory(ZrStateStore::User),
              m_dir.path() + QStringLiteral("/users/") + QString::number(::geteuid()));

    ASSERT_EQ(ZrStateStore::update(ZrStateStore::Machine, QStringLiteral("doc"),
                                   [](QJsonObject &d) { d.insert(QStringLiteral("a"), 1); return 0u; }),
              0u);
    ASSERT_EQ(ZrStateStore::update(ZrStateStore::User, QStringLiteral("doc"),
                                   [](QJsonObject &d) { d.insert(QStringLiteral("b"), 2); return 0u; }),
              0u);
    // Both scopes use the same document name, so equal content here would mean that they share a
    // file.
    EXPECT_EQ(readDocument(ZrStateStore::Machine, QStringLiteral("doc")), QJsonObject({{QStringLiteral("a"), 1}}));
    EXPECT_EQ(readDocument(ZrStateStore::User, QStringLiteral("doc")), QJsonObject({{QStringLiteral("b"), 2}}));
    EXPECT_EQ(modeOf(ZrStateStore::directory(ZrStateStore::Machine)), 0755u);
    EXPECT_EQ(modeOf(ZrStateStore::directory(ZrStateStore::Machine) + QStringLiteral("/doc.json")), 0644u);
    // Open to everyone so that each user can create a directory of their own, with the sticky bit
    // so that users cannot remove one another's, as in /tmp.
    EXPECT_EQ(modeOf(m_dir.path() + QStringLiteral("/users")), 01777u);
    EXPECT_EQ(modeOf(ZrStateStore::directory(ZrStateStore::User)), 0700u);
    EXPECT_EQ(modeOf(ZrStateStore::directory(ZrStateStore::User) + QStringLiteral("/doc.json")), 0600u);
}

TEST(ZrStateStore, DefaultPlacesWithoutRoot)
{
    ZrTest::ScopedEnvironment noRoot("ZR_PLATFORM_ROOT", "");
    ZrTest::ScopedEnvironment dataHome("XDG_DATA_HOME", "/home/someone/data");
    EXPECT_EQ(ZrStateStore::directory(ZrStateStore::Machine), QStringLiteral("/var/lib/zr-platform"));
    EXPECT_EQ(ZrStateStore::directory(ZrStateStore::User), QStringLiteral("/home/someone/data/zr-platform"));
    // Replaces the value while the first one is still in scope. The XDG rules say that a relative
    // path is to be ignored, so the default below the home directory applies.
    ZrTest::ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ZrStateStore::directory(ZrStateStore::User), QDir::homePath() + QStringLiteral("/.local/share/zr-platform"));
}

TEST_F(ZrStateStoreTest, MissingDocumentReadsEmptyAndFailedChangeWritesNothing)
{
    EXPECT_TRUE(readDocument(ZrStateStore::User, QStringLiteral("none")).isEmpty());
    // The callback does change the object, but its nonzero result cancels the write and is passed
    // on as the result of update().
    EXPECT_EQ(ZrStateStore::update(ZrStateStore::User, QStringLiteral("none"),
                                   [](QJsonObject &d) { d.insert(QStringLiteral("x"), 1); return 87u; }),
              87u);
    EXPECT_FALSE(QFile::exists(ZrStateStore::directory(ZrStateStore::User) + QStringLiteral("/none.json")));
}

TEST_F(ZrStateStoreTest, CorruptDocumentIsReportedAndNotOverwritten)
{
    // No update has run yet in this test, so the directory has to be made before a file can be
    // placed in it by hand.
    ASSERT_EQ(ZrStateStore::ensureDirectory(ZrStateStore::User), 0u);
    const QString path = ZrStateStore::directory(ZrStateStore::User) + QStringLiteral("/bad.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    QJsonObject document;
    EXPECT_EQ(ZrStateStore::read(ZrStateStore::User, QStringLiteral("bad"), &document), uint32_t(ZrWindowsError::InvalidData));
    // The callback would return 0, so the error comes from reading the document first. Treating it
    // as empty would have replaced the damaged text and made recovery impossible.
    EXPECT_EQ(ZrStateStore::update(ZrStateStore::User, QStringLiteral("bad"), [](QJsonObject &) { return 0u; }),
              uint32_t(ZrWindowsError::InvalidData));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{ not json"));
}

TEST_F(ZrStateStoreTest, WriterKilledBeforeRenameLeavesTheOldDocument)
{
    const QString name = QStringLiteral("doc");
    ASSERT_EQ(ZrStateStore::update(ZrStateStore::User, name,
                                   [](QJsonObject &d) { d.insert(QStringLiteral("v"), QStringLiteral("old")); return 0u; }),
              0u);
    const int result = ZrTest::runInChild([&] {
        // The hook runs when the new content has been written but not yet moved into place. It is
        // set in the child, so the parent's own update further down is not hit, and SIGKILL leaves
        // no chance to tidy up.
        ZrStateStorePrivate::setBeforeRenameHook([] { ::raise(SIGKILL); });
        ZrStateStore::update(ZrStateStore::User, name,
                             [](QJsonObject &d) { d.insert(QStringLiteral("v"), QStringLiteral("new")); return 0u; });
        return 0;
    });
    // A child ended by a signal is reported as 128 plus its number, here 128 + 9 = 137. This
    // proves that the hook was reached.
    ASSERT_EQ(result, 128 + SIGKILL);

    const QDir dir(ZrStateStore::directory(ZrStateStore::User));
    EXPECT_EQ(readDocument(ZrStateStore::User, name).value(QStringLiteral("v")).toString(), QStringLiteral("old"));
    // The temporary file starts with a dot, so it is listed only with QDir::Hidden. Finding one
    // shows that the kill came between writing and renaming.
    EXPECT_EQ(dir.entryList({QStringLiteral(".doc.json.*")}, QDir::Files | QDir::Hidden).size(), 1);

    // The next writer goes ahead and clears what the killed one left.
    ASSERT_EQ(ZrStateStore::update(ZrStateStore::User, name,
                                   [](QJsonObject &d) { d.insert(QStringLiteral("v"), QStringLiteral("next")); return 0u; }),
              0u);
    EXPECT_EQ(readDocument(ZrStateStore::User, name).value(QStringLiteral("v")).toString(), QStringLiteral("next"));
    EXPECT_TRUE(dir.entryList({QStringLiteral(".doc.json.*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Reading, changing and writing have to be one step across processes. If two processes could both
// read 10, both would write 11 and one increment would be lost.
TEST_F(ZrStateStoreTest, ConcurrentProcessesLoseNoUpdate)
{
    constexpr int kProcesses = 3;
    constexpr int kRounds = 25;
    const auto increment = [] {
        for (int i = 0; i < kRounds; ++i) {
            const uint32_t code = ZrStateStore::update(ZrStateStore::Machine, QStringLiteral("counter"), [](QJsonObject &d) {
                d.insert(QStringLiteral("n"), d.value(QStringLiteral("n")).toInt() + 1);
                return 0u;
            });
            if (code)
                return 1;
        }
        return 0;
    };
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        // Ends the child right here. If it ran on into the rest of the test, its copy of the
        // fixture would remove the temporary directory that its siblings still use.
        if (pid == 0)
            ::_exit(increment());
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 3 processes with 25 rounds each have to arrive at exactly 75.
    EXPECT_EQ(readDocument(ZrStateStore::Machine, QStringLiteral("counter")).value(QStringLiteral("n")).toInt(),
              kProcesses * kRounds);
}

TEST_F(ZrStateStoreTest, NonRootProcessCannotWriteMachineState)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    // The temporary directory is private to root at first; the child must be able to pass through
    // it but not write there.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_EQ(ZrStateStore::update(ZrStateStore::Machine, QStringLiteral("doc"),
                                   [](QJsonObject &d) { d.insert(QStringLiteral("v"), 1); return 0u; }),
              0u);
    // Run as root, this creates the common "users" directory with its open mode, so that the child
    // can add its own directory below it.
    ASSERT_EQ(ZrStateStore::ensureDirectory(ZrStateStore::User), 0u);

    // Each exit code from 1 to 4 stands for one failed check, as assertions made in the child
    // would not reach the parent's test result.
    const int result = ZrTest::runInChild(
        [] {
            QJsonObject document;
            if (ZrStateStore::read(ZrStateStore::Machine, QStringLiteral("doc"), &document) != 0
                || document.value(QStringLiteral("v")).toInt() != 1)
                return 1; // machine state must stay readable
            if (ZrStateStore::isWritable(ZrStateStore::Machine))
                return 2;
            if (ZrStateStore::update(ZrStateStore::Machine, QStringLiteral("doc"),
                                     [](QJsonObject &d) { d.insert(QStringLiteral("v"), 2); return 0u; })
                != ZrWindowsError::AccessDenied)
                return 3;
            // The user's own state is writable.
            if (ZrStateStore::update(ZrStateStore::User, QStringLiteral("doc"),
                                     [](QJsonObject &d) { d.insert(QStringLiteral("v"), 3); return 0u; })
                != 0)
                return 4;
            return 0;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    // The child tried to write 2, so 1 confirms that the refused update left the document
    // untouched.
    EXPECT_EQ(readDocument(ZrStateStore::Machine, QStringLiteral("doc")).value(QStringLiteral("v")).toInt(), 1);
}
