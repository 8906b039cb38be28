/*
 * Checks how a mount is sorted into fixed, remote or removable, and how a path finds its mount.
 * The first test feeds made-up mount entries to driveTypeOf and needs no real mounts; the second
 * asks about paths of the running system.
 */
#include "ZrVolumes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace ZrVolumes;

TEST(ZrVolumes, DriveTypeOfMountEntries)
{
    struct Case
    {
        const char *mountPoint;
        const char *type;
        ZrDriveType expected;
    };
    // File system names match exactly and with case: nfs is remote, while NFS and plain fuse fall
    // through to fixed.
    const Case cases[] = {
        {"/", "ext4", DriveFixed},
        {"/", "overlay", DriveFixed},
        {"/tmp", "tmpfs", DriveFixed},
        {"/home", "btrfs", DriveFixed},
        {"/mnt/share", "nfs", DriveRemote},
        {"/mnt/share", "nfs4", DriveRemote},
        {"/srv/office", "cifs", DriveRemote},
        {"/srv/office", "smb3", DriveRemote},
        {"/home/u/remote", "fuse.sshfs", DriveRemote},
        {"/media/u/STICK", "vfat", DriveRemovable},
        {"/run/media/u/DISC", "iso9660", DriveRemovable},
        // A network share mounted where sticks go is still remote.
        {"/media/share", "nfs", DriveRemote},
        // Only mounts below the two folders; a look-alike name is not one.
        {"/media", "ext4", DriveFixed},
        {"/mediadata", "ext4", DriveFixed},
        {"/srv/run/media/x", "ext4", DriveFixed},
        {"/mnt/fuse", "fuse", DriveFixed},
        {"/mnt/share", "NFS", DriveFixed},
    };
    for (const Case &c : cases) {
        ZrMount mount;
        mount.mountPoint = QString::fromLatin1(c.mountPoint);
        mount.fileSystemType = QString::fromLatin1(c.type);
        EXPECT_EQ(driveTypeOf(mount), c.expected) << c.mountPoint << " " << c.type;
    }
}

TEST(ZrVolumes, DriveTypeOfPathsGoesThroughTheirMount)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file system under the temporary folder differs between machines, so the expected type is
    // worked out from its mount instead of being written down.
    const auto mount = mountOf(dir.path());
    // Stops the test here, because the mount is dereferenced below.
    ASSERT_TRUE(mount);
    // A folder still to be made answers as its nearest existing ancestor.
    EXPECT_EQ(driveType(dir.filePath(QStringLiteral("not/yet/there"))), driveTypeOf(*mount));
    EXPECT_EQ(driveType(QStringLiteral("/proc/self")), DriveFixed);
    // An empty path has no ancestor to fall back on and gets its own answer.
    EXPECT_EQ(driveType(QString()), DriveNoRootDir);
}
