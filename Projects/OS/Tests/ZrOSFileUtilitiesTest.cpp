/*
 * These tests run the copy, move, remove and exists functions on real files in temporary folders
 * and judge them by return value, file contents and the code left in ZrWindowsError. Each test
 * builds its own folder, so no state passes between them on disk. Timing is part of the contract:
 * failing calls are measured against a retry period of fifty milliseconds, and a call with nothing
 * to do must return at once. Cases that depend on the machine, such as a second file system or a
 * prompt thread, skip themselves when the condition does not hold.
 */
#include "ZrOSFileUtilities.h"

#include "ZrWindowsError.h"

#include "../../Platform/Tests/ZrChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ZrOS::ZrFileUtilities;

namespace {

// An ASSERT in a helper leaves only the helper, so the calling test goes on after a failed open.
// The data is flushed and the file closed when the QFile goes out of scope, before the caller
// continues.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
// expected contents fails visibly.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ZrOSFileUtilities, CopyReplacesTheTargetAndKeepsTheMode)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(source, "new contents");
    writeFile(target, "old");
    // A file newly made by QFile has no execute bits, so 0750 on the target can only come from the
    // source.
    ASSERT_EQ(chmod(QFile::encodeName(source).constData(), 0750), 0);
    EXPECT_TRUE(CopyFileOverride(source, target));
    EXPECT_EQ(readFile(target), QByteArray("new contents"));
    EXPECT_EQ(readFile(source), QByteArray("new contents"));
    struct stat info{};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

TEST(ZrOSFileUtilities, FailingOperationsRetryForFiftyMillisecondsAndLeaveTheCode)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing"));
    writeFile(existing, "x");
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/file"));
    struct Case
    {
        const char *name;
        // Copy and move share this signature, so one loop can drive both. The codes are Windows
        // ones: 2 for a missing file, 3 for a missing folder on the way, 5 for access denied.
        bool (*operation)(const QString &, const QString &);
        QString source;
        QString target;
        uint32_t code;
    } cases[] = {
        {"copy missing source", CopyFileOverride, missing, existing, 2},
        {"copy into missing folder", CopyFileOverride, existing, inMissingFolder, 3},
        {"copy a folder", CopyFileOverride, dir.path(), missing, 5},
        {"move missing source", MoveFileOverride, missing, existing, 2},
        {"move into missing folder", MoveFileOverride, existing, inMissingFolder, 3},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(c.operation(c.source, c.target)) << c.name;
        // Only a lower bound is checked, since a busy machine can stretch the call by any amount.
        EXPECT_GE(timer.elapsed(), 50) << c.name;
        EXPECT_EQ(ZrWindowsError::getLastError(), c.code) << c.name;
    }
    // The file was source or target in four of the five cases; a failed call must neither truncate
    // the target nor take away the source.
    EXPECT_EQ(readFile(existing), QByteArray("x"));
}

TEST(ZrOSFileUtilities, SourceThatAppearsWithinTheRetriesIsCopied)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("late"));
    const QString target = dir.filePath(QStringLiteral("target"));
    QElapsedTimer timer;
    timer.start();
    std::atomic<qint64> appearedAt{0};
    std::thread writer([&] {
        // The pause lets the first attempt find no source, so success has to come from a later
        // one.
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        // Written under another name and then renamed, the source appears complete in one step,
        // and the copy cannot catch it half written.
        writeFile(source + QStringLiteral(".tmp"), "late");
        rename(QFile::encodeName(source + QStringLiteral(".tmp")).constData(), QFile::encodeName(source).constData());
        appearedAt = timer.elapsed();
    });
    const bool copied = CopyFileOverride(source, target);
    // Joined before any check can leave the test: the thread uses the locals by reference, and
    // destroying a joinable std::thread ends the program.
    writer.join();
    // Beyond 40 ms too little of the fifty millisecond period remains for a fair attempt, so a
    // failure would tell about the machine and not about the copy.
    if (appearedAt > 40)
        GTEST_SKIP() << "the machine is too busy: the file appeared after " << appearedAt << " ms";
    EXPECT_TRUE(copied);
    EXPECT_EQ(readFile(target), QByteArray("late"));
}

TEST(ZrOSFileUtilities, MoveReplacesTheTargetOnOneFileSystem)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(source, "moved");
    writeFile(target, "old");
    EXPECT_TRUE(MoveFileOverride(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(target), QByteArray("moved"));
}

TEST(ZrOSFileUtilities, MoveAcrossFileSystemsCopiesThenRemovesTheSource)
{
    QTemporaryDir dir;
    QTemporaryDir other(QStringLiteral("/dev/shm/zr-move-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (!other.isValid())
        GTEST_SKIP() << "no /dev/shm";
    struct stat a{}, b{};
    // A rename works only within one file system. With equal device numbers the move would not
    // need to copy, and the test would prove nothing.
    stat(QFile::encodeName(dir.path()).constData(), &a);
    stat(QFile::encodeName(other.path()).constData(), &b);
    if (a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = other.filePath(QStringLiteral("target"));
    // Bigger than common buffer sizes: with blocks of 64 KiB it takes five, so a copy that ends
    // after the first block is noticed.
    const QByteArray contents(300000, 'z');
    writeFile(source, contents);
    writeFile(target, "old");
    EXPECT_TRUE(MoveFileOverride(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(target), contents);
    // The one entry is the target; a leftover temporary would make it two.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files).size(), 1);
}

TEST(ZrOSFileUtilities, RemoveAnswersWhetherAFileIsLeft)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    writeFile(file, "x");
    // No pause for a file that is not there; the fastest of a few calls, as a busy machine may
    // hold up any one of them.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        // True means that no file is left at the path, not that something was removed.
        EXPECT_TRUE(RemoveFile(dir.filePath(QStringLiteral("missing"))));
        fastest = std::min(fastest, timer.elapsed());
    }
    EXPECT_LT(fastest, 5);
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A folder is no file: nothing to remove, and it stays.
    EXPECT_TRUE(RemoveFile(dir.path()));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(ZrOSFileUtilities, RemoveFailsAfterTheRetriesWhenTheFileStays)
{
    // Root may remove files from read-only folders: as root, run the case as another user.
    const auto body = []() -> int {
        // The body may run in a child process, where a failed gtest check would not reach this
        // one, so it answers with a number: 0 for success, 2 or 3 for a failed setup, 4 if the
        // file was removed, 5 for a wrong error code.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kept"));
        QFile out(file);
        if (!dir.isValid() || !out.open(QIODevice::WriteOnly))
            return 2;
        out.close();
        // Deleting an entry needs write permission on the folder, not on the file, so 0500 on the
        // folder is what makes the removal fail.
        if (chmod(QFile::encodeName(dir.path()).constData(), 0500) != 0)
            return 3;
        const bool removed = RemoveFile(file);
        const uint32_t error = ZrWindowsError::getLastError();
        // Write permission has to come back, or QTemporaryDir could not delete the folder when it
        // goes out of scope.
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        return removed ? 4 : error == 5 ? 0 : 5;
    };
    EXPECT_EQ(geteuid() == 0 ? ZrTest::runInChild(body, ZrTest::kNobody) : body(), 0);
}

TEST(ZrOSFileUtilities, FileExistsOnlyForFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    writeFile(file, "x");
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    struct Case
    {
        QString path;
        bool expected;
    } cases[] = {
        {file, true},
        {link, true},
        {dir.path(), false},
        {dir.filePath(QStringLiteral("missing")), false},
        {file + QStringLiteral("/below-a-file"), false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path.toStdString();
}
