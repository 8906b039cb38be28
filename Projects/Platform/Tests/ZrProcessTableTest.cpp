/*
 * Checks the process table against facts the test process knows about itself: its ids, its image
 * and the files it holds at a given moment. The holder tests move one file through its states,
 * from not held to open, open and mapped, only mapped and free again, and ask after the changes
 * whether the table notices. Each query must therefore see the present state and not an earlier
 * one.
 */
#include "ZrProcessTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(ZrProcessTable, OwnProcessHasItsImageParentAndStartTime)
{
    const auto self = ZrProcessTable::process(static_cast<uint32_t>(getpid()));
    ASSERT_TRUE(self.has_value());
    const QString image = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    EXPECT_EQ(self->executablePath, image);
    // Without a slash, lastIndexOf gives -1 and the whole path counts as the name.
    EXPECT_EQ(self->name, image.mid(image.lastIndexOf(QLatin1Char('/')) + 1));
    EXPECT_EQ(self->parentProcessId, static_cast<uint32_t>(getppid()));
    EXPECT_EQ(self->userId, static_cast<uint32_t>(geteuid()));
    EXPECT_FALSE(self->kernelThread);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A second of slack allows for a start time computed slightly ahead of the clock. The lower
    // bound takes for granted that the test program has run for less than an hour.
    EXPECT_LE(self->startTime, now.addSecs(1));
    EXPECT_GT(self->startTime, now.addSecs(-3600));

    const auto all = ZrProcessTable::processes();
    EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [](const auto &p) { return p.processId == uint32_t(getpid()); }));
    EXPECT_TRUE(std::is_sorted(all.cbegin(), all.cend(), [](const auto &a, const auto &b) { return a.processId < b.processId; }));
    EXPECT_FALSE(ZrProcessTable::process(0).has_value());
}

TEST(ZrProcessTable, HoldersAreFoundByOpenDescriptorMappingAndOtherNames)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("held"));
    const QString link = dir.filePath(QStringLiteral("hard-link"));
    {
        // The inner scope closes the file; otherwise this process would already hold it at the
        // first check.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // A hard link is a second name for the same inode, so whoever holds one name holds the other,
    // though the paths differ.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    const uint32_t self = static_cast<uint32_t>(getpid());
    const auto holds = [](const QString &path) { return ZrProcessTable::processesHoldingFiles({path}); };

    EXPECT_TRUE(holds(file).isEmpty());
    EXPECT_TRUE(holds(dir.filePath(QStringLiteral("missing"))).isEmpty());

    const int fd = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(holds(file), QVector<uint32_t>{self});
    EXPECT_EQ(holds(link), QVector<uint32_t>{self});

    // Still held through the mapping once the descriptor is closed.
    void *mapping = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    close(fd);
    EXPECT_EQ(holds(file), QVector<uint32_t>{self});
    munmap(mapping, 4096);
    // The descriptor was closed before, so unmapping ends the last hold.
    EXPECT_TRUE(holds(file).isEmpty());
}

TEST(ZrProcessTable, HeldFilesHoldOpenAndMappedFilesFromOneScan)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("held")));
    {
        QFile f(QFile::decodeName(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    struct stat info{};
    ASSERT_EQ(::stat(file.constData(), &info), 0);
    // Device and inode identify the file whatever name it was opened by.
    const ZrProcessTable::ZrFileIdentity identity{info.st_dev, info.st_ino};
    // Scans again on every call; a set kept from before would miss the changes below.
    const auto isHeld = [&] { return ZrProcessTable::heldFiles().count(identity) > 0; };

    EXPECT_FALSE(isHeld());
    const int fd = open(file.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(isHeld());
    void *mapping = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    close(fd);
    EXPECT_TRUE(isHeld());
    munmap(mapping, 4096);
    EXPECT_FALSE(isHeld());

    // The program's own image is mapped, whichever device the mapping shows.
    ASSERT_EQ(::stat("/proc/self/exe", &info), 0);
    // On some file systems, Btrfs among them, the device shown for a mapping differs from the one
    // stat gives, so comparing the two directly would miss the image.
    EXPECT_EQ(ZrProcessTable::heldFiles().count({info.st_dev, info.st_ino}), 1u);
}
