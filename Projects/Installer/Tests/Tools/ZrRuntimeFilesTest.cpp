/*
 * Exercises the installer's file helpers on real files in a temporary folder: copying runtime
 * libraries and the default profile, scheduling trees for deletion at the next boot, detecting
 * locked files, finding illegal path characters, and reading or replacing whole files. The fixture
 * gives each test a fresh folder and points ZR_PLATFORM_ROOT into it, so the list of pending
 * deletes starts empty. Results are read back from the disk or from that list, not only from
 * return values.
 */
#include "ZrRuntimeFiles.h"

#include "ZrPendingDeletes.h"
#include "ZrTestSupport.h"
#include "ZrToolsTestSupport.h"
#include "../../../Platform/Tests/ZrChildProcess.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

class ZrRuntimeFilesTest : public ::testing::Test
{
protected:
    // The order of these members matters: m_root and m_base are initialised from m_dir, and the
    // folder is destroyed last.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath("state"))};
    QDir m_base{m_dir.path()};
};

} // namespace

TEST_F(ZrRuntimeFilesTest, RuntimeCopyReplacesOlderCopiesSkipsMissingFilesAndSchedulesTheCopies)
{
    ASSERT_TRUE(m_base.mkpath("source"));
    ASSERT_TRUE(m_base.mkpath("target"));
    writeFile(m_base.filePath("source/libZrCore.so"), "new core");
    writeFile(m_base.filePath("source/libZrPlatform.so"), "new platform");
    writeFile(m_base.filePath("target/libZrCore.so"), "old core");

    CopyRuntimeFiles(m_base.filePath("source"), m_base.filePath("target"), false);
    EXPECT_EQ(readFile(m_base.filePath("target/libZrCore.so")), "new core");
    EXPECT_EQ(readFile(m_base.filePath("target/libZrPlatform.so")), "new platform");
    // The source folder has no libZrLogger.so, so the copy must carry on without it and create
    // nothing under that name.
    EXPECT_FALSE(QFile::exists(m_base.filePath("target/libZrLogger.so")));
    QStringList scheduled;
    // With false as the last argument nothing may be scheduled; the call with true further down
    // lists exactly the two files it copied.
    ASSERT_EQ(ZrPendingDeletes::scheduled(&scheduled), 0u);
    EXPECT_TRUE(scheduled.isEmpty());

    ASSERT_TRUE(m_base.mkpath("temp"));
    CopyRuntimeFiles(m_base.filePath("source"), m_base.filePath("temp"), true);
    ASSERT_EQ(ZrPendingDeletes::scheduled(&scheduled), 0u);
    EXPECT_EQ(scheduled, (QStringList{m_base.filePath("temp/libZrCore.so"), m_base.filePath("temp/libZrPlatform.so")}));
}

TEST_F(ZrRuntimeFilesTest, TreesAreScheduledDepthFirstAndRemovedAtTheNextBoot)
{
    ASSERT_TRUE(m_base.mkpath("tree/a/b"));
    ASSERT_TRUE(m_base.mkpath("elsewhere/inner"));
    // The link leads out of the tree. A walk that followed it would reach elsewhere/inner, which
    // has to survive.
    ASSERT_TRUE(QFile::link(m_base.filePath("elsewhere"), m_base.filePath("tree/link")));
    ZrPendingDeletes::setBootIdForTesting("this boot");
    EXPECT_TRUE(DeleteDirectoryTreeAtReboot(m_base.filePath("tree")));
    QStringList scheduled;
    ASSERT_EQ(ZrPendingDeletes::scheduled(&scheduled), 0u);
    // Children come before their parents because a folder can only be removed once it is empty;
    // the link is listed as an entry of its own and not entered.
    EXPECT_EQ(scheduled, (QStringList{m_base.filePath("tree/a/b"), m_base.filePath("tree/a"),
                                      m_base.filePath("tree/link"), m_base.filePath("tree")}));

    // Only entries of earlier boots are removed, so changing the boot identifier takes the place
    // of a restart.
    ZrPendingDeletes::setBootIdForTesting("next boot");
    ZrPendingDeletes::removeScheduledOfEarlierBoots();
    ZrPendingDeletes::setBootIdForTesting(QString());
    EXPECT_FALSE(QFileInfo::exists(m_base.filePath("tree")));
    EXPECT_TRUE(QFileInfo::exists(m_base.filePath("elsewhere/inner")));
}

TEST_F(ZrRuntimeFilesTest, DefaultProfileIsCopiedIntoEveryOtherProfile)
{
    ASSERT_TRUE(m_base.mkpath("install/UserData/default/Settings"));
    // Differs from default only in case. It counts as one of the four profile folders below, yet
    // must not receive the template.
    ASSERT_TRUE(m_base.mkpath("install/UserData/DEFAULT"));
    ASSERT_TRUE(m_base.mkpath("install/UserData/anna"));
    ASSERT_TRUE(m_base.mkpath("install/UserData/ben"));
    writeFile(m_base.filePath("install/UserData/default/Settings/a.ini"), "template");
    writeFile(m_base.filePath("install/UserData/ben/b.ini"), "own");

    CopyDefaultUserProfile(m_base.filePath("install"), false);
    EXPECT_EQ(readFile(m_base.filePath("install/UserData/anna/Settings/a.ini")), "template");
    EXPECT_EQ(readFile(m_base.filePath("install/UserData/ben/Settings/a.ini")), "template");
    EXPECT_EQ(readFile(m_base.filePath("install/UserData/ben/b.ini")), "own");
    EXPECT_FALSE(QFile::exists(m_base.filePath("install/UserData/DEFAULT/Settings/a.ini")));
    EXPECT_EQ(UserProfileDirectories(m_base.filePath("install"), QDir::Name).size(), 4);

    const std::string expected = "The user folder not exists in the given folder!\nGiven folder: " +
                                 m_base.filePath("source").toStdString();
    // Each test has its own folder, so source does not exist here, and both functions must report
    // the same text.
    EXPECT_EQ(ZrTest::exceptionText([&] { UserProfileDirectories(m_base.filePath("source"), QDir::Unsorted); }), expected);
    EXPECT_EQ(ZrTest::exceptionText([&] { CopyDefaultUserProfile(m_base.filePath("source"), true); }), expected);
}

TEST_F(ZrRuntimeFilesTest, AFileHeldByAnotherProcessIsLocked)
{
    const QString file = m_base.filePath("held.txt");
    writeFile(file, "x");
    EXPECT_TRUE(IsFileNotLocked(wide(file).c_str()));
    // A missing file in an existing folder counts as not locked, whereas a missing parent folder,
    // or a folder given as the file, does not pass.
    EXPECT_TRUE(IsFileNotLocked(wide(m_base.filePath("missing.txt")).c_str()));
    EXPECT_FALSE(IsFileNotLocked(wide(m_base.filePath("missing/file.txt")).c_str()));
    EXPECT_FALSE(IsFileNotLocked(wide(m_base.path()).c_str()));

    QProcess holder;
    // The child has the file open as its standard input for as long as it sleeps, which is enough
    // to count as held.
    holder.setStandardInputFile(file);
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    EXPECT_FALSE(IsFileNotLocked(wide(file).c_str()));
    holder.kill();
    // The descriptor is closed only when the process has ended, so the last check has to wait for
    // that.
    holder.waitForFinished();
    EXPECT_TRUE(IsFileNotLocked(wide(file).c_str()));
}

TEST(ZrRuntimeFiles, IllegalPathCharacters)
{
    // The expected numbers are zero-based positions. In the third row C, colon and backslash take
    // 0 to 2, the question mark is at 3, a and b follow, and the tab is at 6, which gives 3 and 6.
    // The last row covers 0x7f, a character beyond ASCII and a control character.
    struct Case
    {
        QString path;
        QList<int> expected;
    } cases[] = {
        {"C:\\Programs\\Corvella", {}},
        {"/opt/corvella data/x*:;!#=@{}", {}},
        {"C:\\?ab\tc", {3, 6}},
        {"a\"b<c>d|e~f", {1, 3, 5, 7, 9}},
        {QString("a") + QChar(0x7f) + QChar(0xe4) + QChar(0x1f), {1, 2, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindIllegalPathCharacters(c.path), c.expected) << c.path.toStdString();
}

TEST_F(ZrRuntimeFilesTest, WholeFilesReadAndReplaceAtomically)
{
    // The result holds either the bytes or an error, so the alternative is checked first; std::get
    // throws on the wrong one.
    const auto missing = ReadWholeFile(m_base.filePath("missing"));
    ASSERT_TRUE(std::holds_alternative<QFileDevice::FileError>(missing));
    EXPECT_EQ(std::get<QFileDevice::FileError>(missing), QFileDevice::OpenError);

    const QString path = m_base.filePath("firebird.conf");
    writeFile(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_EQ(WriteWholeFile(path, "new content"), QFileDevice::NoError);
    const auto read = ReadWholeFile(path);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
    EXPECT_EQ(std::get<QByteArray>(read), "new content");
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A write that fails half-way (the file-size limit) leaves the old content and mode.
    const int result = ZrTest::runInChild([&] {
        // Without this the signal would kill the process when the limit is exceeded; ignored, it
        // lets the write fail with an error that WriteWholeFile can return.
        std::signal(SIGXFSZ, SIG_IGN);
        // A limit of 16 bytes stops the 4096-byte write. It is set in the child because it applies
        // to the whole process and a lowered hard limit cannot normally be raised again.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports 0 for the expected failure and 1 if the write went through.
        return WriteWholeFile(path, QByteArray(4096, 'x')) == QFileDevice::NoError ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), "new content");
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Neither the successful nor the failed write may leave a temporary file beside the target.
    EXPECT_EQ(m_base.entryList(QDir::Files), QStringList{"firebird.conf"});

    EXPECT_EQ(WriteWholeFile(m_base.filePath("missing/x"), "x"), QFileDevice::OpenError);
    EXPECT_FALSE(SpecialFolderPath(35).isEmpty());
    EXPECT_TRUE(SpecialFolderPathW(-1).empty());
}
