/*
 * Checks which mode and owner a file has after its content was replaced. One table-driven test
 * prepares a target and a second file named outside in a temporary folder, calls
 * ZrReplaceFileContent on the target, then compares content, mode, owner and folder listing. In
 * each row outside must keep its bytes, whichever kind of link leads to it. Giving files to
 * another user with chown needs root rights.
 */
#include "ZrReplaceFile.h"

#include "../../../Platform/Tests/ZrChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat status(const QString &path)
{
    struct stat st = {};
    // lstat does not follow links, so finding S_IFREG later proves that a link was itself replaced
    // by a regular file.
    EXPECT_EQ(::lstat(encoded(path).constData(), &st), 0) << path.toStdString();
    return st;
}

} // namespace

// Mode and owner come from the regular file replaced, never from what a link names; nothing
// found at the temporary name is written into.
TEST(ZrReplaceFile, ModeComesOnlyFromTheRegularFileReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString outside = dir.filePath("outside");
    const QString target = dir.filePath("target");
    // The mask can only be read by setting it, so it is put back at once. With 022 the link row
    // expects 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const auto own = [&](const QString &file, uid_t owner, mode_t mode) {
        ASSERT_EQ(::chown(encoded(file).constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(encoded(file).constData(), mode), 0);
    };
    const struct Case
    {
        const char *what;
        std::function<void()> prepare;
        mode_t mode;
        uid_t owner;
    } cases[] = {
        {"regular file",
         [&] {
             writeFile(target, "old");
             own(target, ZrTest::kNobody, 0640);
         },
         0640, ZrTest::kNobody},
        {"link", [&] { ASSERT_TRUE(QFile::link(outside, target)); }, 0666 & ~mask, ::geteuid()},
        {"planted hard link",
         [&] {
             writeFile(target, "old");
             own(target, ::geteuid(), 0604);
             // This hard link shares its inode with outside, so writing into the temporary name
             // instead of a fresh file would change outside.
             ASSERT_EQ(::link(encoded(outside).constData(), encoded(target + ".$$$").constData()), 0);
         },
         0604, ::geteuid()},
    };
    for (const Case &c : cases) {
        QFile::remove(target);
        QFile::remove(target + ".$$$");
        writeFile(outside, "outside");
        own(outside, ZrTest::kNobody, 0600);
        c.prepare();
        ASSERT_TRUE(ZrReplaceFileContent(encoded(target), "new")) << c.what;
        EXPECT_EQ(readFile(target), "new") << c.what;
        EXPECT_EQ(readFile(outside), "outside") << c.what;
        const struct stat st = status(target);
        EXPECT_EQ(st.st_mode, mode_t(S_IFREG | c.mode)) << c.what;
        EXPECT_EQ(st.st_uid, c.owner) << c.what;
        // The temporary name must be gone from the listing, also where it was planted.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"outside", "target"}))
            << c.what;
    }
}
